#include <tqtools3d/partition/TUVIKSoundingPartition.h>

#include <tqtools3d/partition/TUVIKPartitionStatus.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::TUVIKnBox;

namespace {

constexpr double BYTES_PER_MEGABYTE = 1048576.0;
constexpr std::uint32_t MAX_POINTS_CAP = 100000000;

// The midpoint of the cover along the split axis: the half-extent added to
// the lower edge. Any axis value other than 1 cuts along x.
double splitPoint(double x0, double y0, double x1, double y1, int axis)
{
    if (axis == 1)
        return (y1 - y0) * 0.5 + y0;
    return (x1 - x0) * 0.5 + x0;
}

// The split axis of a cover: y when it is strictly taller than wide, else x.
int longerAxis(double x0, double y0, double x1, double y1) { return (y1 - y0) > (x1 - x0) ? 1 : 0; }

// Counts of a partition are 32-bit; a larger count (possible only for a
// partition accepted by size) is held at the largest 32-bit value.
unsigned int narrowCount(unsigned long count)
{
    constexpr unsigned long largest = std::numeric_limits<std::uint32_t>::max();
    return static_cast<unsigned int>(count < largest ? count : largest);
}

} // namespace

TUVIKSoundingPartition::TUVIKSoundingPartition(const TUVIKSoundingSource &source, unsigned int memoryBudgetMB)
    : m_Source(source), m_MaxNumPoints(0), m_MemoryBudget(memoryBudgetMB)
{
}

TUVIKSoundingPartition::~TUVIKSoundingPartition() = default;

long TUVIKSoundingPartition::calcMaxPartitionSize()
{
    const double elementSize = getElementSize();
    if (!(elementSize > 0.0) || !std::isfinite(elementSize))
        return TUVIKPartitionStatus::ELEMENT_SIZE_INVALID;
    // Any 32-bit budget in bytes stays below 2^53, so the double is exact;
    // the cap comes before the narrowing to 32 bits.
    const double points = std::floor(static_cast<double>(m_MemoryBudget) * BYTES_PER_MEGABYTE / elementSize);
    setMaxNumPoints(points < static_cast<double>(MAX_POINTS_CAP) ? static_cast<unsigned long>(points) : MAX_POINTS_CAP);
    return 0;
}

long TUVIKSoundingPartition::init()
{
    const long status = calcMaxPartitionSize();
    if (status != 0)
        return status;
    return calcPartitions();
}

unsigned long TUVIKSoundingPartition::getNumPartitions() const { return m_Partitions.size(); }

unsigned long TUVIKSoundingPartition::getTotalNumPoints() const
{
    unsigned long total = 0;
    for (const TUVIKPartition &partition : m_Partitions)
        total += partition.getNumValidPoints();
    return total;
}

unsigned long TUVIKSoundingPartition::getMaxNumPoints() const { return m_MaxNumPoints; }

const TUVIKSoundingSource &TUVIKSoundingPartition::getSoundingSource() const { return m_Source; }

TUVIKSoundingPartition::const_iterator TUVIKSoundingPartition::begin() const { return m_Partitions.begin(); }

TUVIKSoundingPartition::const_iterator TUVIKSoundingPartition::end() const { return m_Partitions.end(); }

void TUVIKSoundingPartition::setMaxNumPoints(unsigned long maxNumPoints)
{
    m_MaxNumPoints = static_cast<std::uint32_t>(maxNumPoints);
}

long TUVIKSoundingPartition::calcPartitions()
{
    // A buffer that is not a number counts no sounding anywhere, and a
    // negative one misses those near the edges: either would accept covers
    // on counts that are wrong.
    const double buffer = getBufferSize();
    if (std::isnan(buffer) || buffer < 0.0)
        return TUVIKPartitionStatus::BUFFER_INVALID;
    TUVIKnBox<double, 2> extent;
    m_Source.getExtent(extent);
    const double x0 = extent.getMin(0), y0 = extent.getMin(1);
    const double x1 = extent.getMax(0), y1 = extent.getMax(1);
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1))
        return TUVIKPartitionStatus::EXTENT_NOT_FINITE;
    if (x1 < x0 || y1 < y0)
        return TUVIKPartitionStatus::EXTENT_EMPTY;
    if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
        return TUVIKPartitionStatus::EXTENT_NOT_FINITE;
    // With no room for a single sounding only the size rule accepts, and it
    // needs a positive buffer; otherwise halving would run down to the
    // spacing of representable coordinates around every sounding.
    if (m_MaxNumPoints == 0 && buffer == 0.0)
        return TUVIKPartitionStatus::BUDGET_TOO_SMALL;

    TUVIKPartition first;
    (void)first.m_Cover.setBox(x0, y0, x1, y1);
    first.setSplitAxis(longerAxis(x0, y0, x1, y1));

    // Depth first: the back of the vector is the front of the work list.
    std::vector<TUVIKPartition> work;
    work.push_back(first);
    while (!work.empty()) {
        TUVIKPartition partition = work.back();
        work.pop_back();
        long status = 0;
        const bool tooMuch = isTooMuchData(partition, status);
        if (status != 0)
            return status;
        if (tooMuch) {
            TUVIKPartition lower;
            TUVIKPartition upper;
            (void)partitionCoverage(partition, lower, upper);
            work.push_back(upper);
            work.push_back(lower);
        } else {
            m_Partitions.push_back(partition);
        }
    }
    return 0;
}

long TUVIKSoundingPartition::partitionCoverage(const TUVIKPartition &partition, TUVIKPartition &lower,
                                               TUVIKPartition &upper) const
{
    double x0, y0, x1, y1;
    partition.getCover().getBox(x0, y0, x1, y1);
    const double m = splitPoint(x0, y0, x1, y1, partition.getSplitAxis());
    if (partition.getSplitAxis() == 1) {
        (void)lower.m_Cover.setBox(x0, y0, x1, m);
        (void)upper.m_Cover.setBox(x0, m, x1, y1);
        lower.setSplitAxis(longerAxis(x0, y0, x1, m));
        upper.setSplitAxis(longerAxis(x0, m, x1, y1));
    } else {
        (void)lower.m_Cover.setBox(x0, y0, m, y1);
        (void)upper.m_Cover.setBox(m, y0, x1, y1);
        lower.setSplitAxis(longerAxis(x0, y0, m, y1));
        upper.setSplitAxis(longerAxis(m, y0, x1, y1));
    }
    return 0;
}

bool TUVIKSoundingPartition::isTooMuchData(TUVIKPartition &partition, long &status)
{
    double x0, y0, x1, y1;
    partition.getCover().getBox(x0, y0, x1, y1);
    const double b = getBufferSize();
    const TUVIKnBox<double, 2> query(x0 - b, y0 - b, x1 + b, y1 + b);
    const double w = x1 - x0;
    const double h = y1 - y0;
    const unsigned long n = m_Source.getNumSoundings(query, status);
    if (status != 0)
        return false;

    bool accept = (w < b && h < b) || n < m_MaxNumPoints;
    if (!accept) {
        // A cover whose midpoint falls on one of its edges cannot be halved
        // into smaller representable halves: splitting it again would repeat
        // it forever, so it is accepted with its count and no sounding is lost.
        const int axis = partition.getSplitAxis();
        const double m = splitPoint(x0, y0, x1, y1, axis);
        accept = axis == 1 ? !(y0 < m && m < y1) : !(x0 < m && m < x1);
    }
    if (!accept)
        return true;
    const unsigned int count = narrowCount(n);
    partition.setNumValidPoints(count);
    partition.setTotalPoints(count);
    partition.setPixelRows(count / 2);
    return false;
}

} // namespace TQTIN_3_12_0
