// A small in-memory sounding source decoded from the input (clusters, exact
// repeats, adjacent doubles, signed zeros, denormals, huge and non-finite
// coordinates, an honest or a decoded extent, closed or open box edges, huge
// counts, a failing count), an element size, a budget and a buffer. init() is
// checked against a direct recursion of the halving, box for box and count for
// count, and the accepted covers must tile the extent. Inputs whose halving
// would accept more than kMaxPartitions partitions are skipped before the run.
#include <tqtools3d/partition/TUVIKPartitionStatus.h>
#include <tqtools3d/partition/TUVIKSoundingPartition.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include "support/FuzzInput.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

using tqfuzz::check;
using tqfuzz::Reader;
using tqfuzz::same;

using TQTIN_3_12_0::TUVIKPartition;
using TQTIN_3_12_0::TUVIKSoundingPartition;
using TQTIN_3_12_0::TUVIKSoundingSource;
using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
using Cover = std::array<double, 4>; // min x, min y, max x, max y
namespace Status = TQTIN_3_12_0::TUVIKPartitionStatus;

constexpr std::size_t kMaxSoundings = 3000;
constexpr std::size_t kMaxPartitions = 20000;
constexpr double kBytesPerMegabyte = 1048576.0;
constexpr std::uint32_t kMaxPointsCap = 100000000;

bool sameBox(const Box &a, const Box &b)
{
    return same(a.getMin(0), b.getMin(0)) && same(a.getMin(1), b.getMin(1)) && same(a.getMax(0), b.getMax(0)) &&
           same(a.getMax(1), b.getMax(1));
}

// Finite doubles that break arithmetic, the non-finite ones when allowed,
// small multiples of a quarter, and raw bits.
double readCoordinate(Reader &in, bool nonFinite)
{
    static const double kSpecial[] = {0.0,      -0.0, 5e-324, -5e-324, 1e-310, DBL_MIN,  1e300,     -1e300, DBL_MAX,
                                      -DBL_MAX, 1.0,  -1.0,   0.5,     1e15,   INFINITY, -INFINITY, NAN};
    constexpr std::size_t kFinite = 14;
    const std::uint8_t kind = in.next();
    if (kind < 48)
        return kSpecial[kind % (nonFinite ? sizeof(kSpecial) / sizeof(kSpecial[0]) : kFinite)];
    if (kind < 240)
        return static_cast<std::int8_t>(in.next()) / 4.0;
    const double value = in.raw<double>();
    return nonFinite || std::isfinite(value) ? value : 0.0;
}

// Steps a coordinate by a few representable doubles either way.
double adjacent(double value, std::uint8_t steps)
{
    const double towards = (steps & 1) != 0 ? -INFINITY : INFINITY;
    for (int i = 0; i <= (steps >> 1) % 4; ++i)
        value = std::nextafter(value, towards);
    return value;
}

// Brute-force source over a vector. Soundings with a NaN coordinate are in no
// box and not in the extent. Every count is recorded; the `failAt`-th fails,
// and a count past `countLimit` is a finding (the partitioner examines more
// partitions than the halving has).
class FuzzSource : public TUVIKSoundingSource {
public:
    FuzzSource() : TUVIKSoundingSource(TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0)) {}

    bool inside(const Box &box, const SoundingStruct &s) const
    {
        const double x = s.position.x, y = s.position.y;
        if (openEdges)
            return x > box.getMin(0) && x < box.getMax(0) && y > box.getMin(1) && y < box.getMax(1);
        return x >= box.getMin(0) && x <= box.getMax(0) && y >= box.getMin(1) && y <= box.getMax(1);
    }
    unsigned long countInside(const Box &box) const
    {
        unsigned long count = 0;
        for (const SoundingStruct &s : soundings)
            if (inside(box, s))
                ++count;
        return count * countWeight;
    }
    unsigned long getNumSoundings(const Box &box, long &status) const override
    {
        countBoxes.push_back(box);
        check(countBoxes.size() <= countLimit);
        if (countBoxes.size() == failAt) {
            status = failure;
            return 0;
        }
        return countInside(box);
    }
    long getSoundings(unsigned long &, const Box &,
                      TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &) const override
    {
        return 0;
    }
    void getExtent(Box &extent) const override
    {
        if (useExtentOverride) {
            extent = extentOverride;
            return;
        }
        extent = Box();
        for (const SoundingStruct &s : soundings)
            extent.expand(Box(s.position.x, s.position.y, s.position.x, s.position.y));
    }

    std::vector<SoundingStruct> soundings;
    bool openEdges = false;
    unsigned long countWeight = 1; ///< every sounding stands for this many
    bool useExtentOverride = false;
    Box extentOverride;
    std::size_t failAt = 0; ///< 1-based number of the failing count; 0 never
    long failure = 0;
    std::size_t countLimit = std::numeric_limits<std::size_t>::max();
    mutable std::vector<Box> countBoxes;
};

class FuzzPartitioner : public TUVIKSoundingPartition {
public:
    FuzzPartitioner(const TUVIKSoundingSource &source, unsigned int budget, double elementSize, double buffer)
        : TUVIKSoundingPartition(source, budget), m_ElementSize(elementSize), m_Buffer(buffer)
    {
    }
    double getElementSize() const override { return m_ElementSize; }
    double getBufferSize() const override { return m_Buffer; }

private:
    double m_ElementSize;
    double m_Buffer;
};

Box grown(const Cover &c, double b) { return Box(c[0] - b, c[1] - b, c[2] + b, c[3] + b); }

int longerAxis(const Cover &c) { return c[3] - c[1] > c[2] - c[0] ? 1 : 0; }

unsigned int storedCount(unsigned long n)
{
    return static_cast<unsigned int>(std::min<unsigned long>(n, std::numeric_limits<std::uint32_t>::max()));
}

// The halving, depth first, lower half first, with a list of its own: a
// tiny buffer over a vast extent halves thousands of times, too deep for the
// call stack. A partition is accepted when it is smaller than the buffer both
// ways, when its buffered count is below the maximum, or when its midpoint
// along the split axis is one of its edges (it cannot be halved into smaller
// covers).
struct Oracle {
    const FuzzSource &source;
    double b;
    unsigned long maxPoints;
    std::vector<Box> examined;
    std::vector<Cover> accepted;
    std::vector<int> axes;
    std::vector<unsigned long> counts;
    bool failed = false;
    bool tooMany = false;

    // False once the run stops: at the source's failing count or at the bound.
    bool visit(const Cover &whole, int wholeAxis)
    {
        std::vector<std::pair<Cover, int>> pending{{whole, wholeAxis}};
        while (!pending.empty()) {
            const Cover c = pending.back().first;
            const int axis = pending.back().second;
            pending.pop_back();
            if (accepted.size() >= kMaxPartitions) {
                tooMany = true;
                return false;
            }
            examined.push_back(grown(c, b));
            if (examined.size() == source.failAt) {
                failed = true;
                return false;
            }
            const unsigned long n = source.countInside(examined.back());
            const double w = c[2] - c[0], h = c[3] - c[1];
            const double m = axis == 1 ? h * 0.5 + c[1] : w * 0.5 + c[0];
            const bool halvable = axis == 1 ? c[1] < m && m < c[3] : c[0] < m && m < c[2];
            if ((w < b && h < b) || n < maxPoints || !halvable) {
                accepted.push_back(c);
                axes.push_back(axis);
                counts.push_back(n);
                continue;
            }
            const Cover lower = axis == 1 ? Cover{c[0], c[1], c[2], m} : Cover{c[0], c[1], m, c[3]};
            const Cover upper = axis == 1 ? Cover{c[0], m, c[2], c[3]} : Cover{m, c[1], c[2], c[3]};
            pending.emplace_back(upper, longerAxis(upper));
            pending.emplace_back(lower, longerAxis(lower));
        }
        return true;
    }
};

// Element sizes: mostly one megabyte a point (the maximum is the budget),
// the 36 bytes of the suppression, and values that are not usable.
double readElementSize(Reader &in)
{
    static const double kSpecial[] = {0.0, -0.0, -36.0, NAN, INFINITY, -INFINITY, 5e-324, 1e300, DBL_MAX, 0.3};
    const std::uint8_t kind = in.next();
    if (kind < 180)
        return kBytesPerMegabyte;
    if (kind < 210)
        return 36.0;
    if (kind < 240)
        return kSpecial[kind % (sizeof(kSpecial) / sizeof(kSpecial[0]))];
    return in.raw<double>();
}

unsigned int readBudget(Reader &in)
{
    const std::uint8_t kind = in.next();
    if (kind < 230)
        return kind % 40;
    return kind < 245 ? in.raw<std::uint32_t>() : 4294967295u;
}

// Buffers: zero, a power-of-two fraction of the extent's longer side (known
// only once the soundings are read), and values that are negative, tiny,
// huge or not finite.
struct BufferChoice {
    double value = 0.0;
    int fractionShift = -1; ///< when not negative, the buffer is side / 2^fractionShift
    double of(const Box &extent) const
    {
        if (fractionShift < 0)
            return value;
        const double side = std::max(extent.getMax(0) - extent.getMin(0), extent.getMax(1) - extent.getMin(1));
        return std::ldexp(std::isfinite(side) && side > 0 ? side : 1.0, -fractionShift);
    }
};

BufferChoice readBuffer(Reader &in)
{
    static const double kSpecial[] = {0.0, -0.0, -1.0, NAN, INFINITY, -INFINITY, 5e-324, 1e-300, 1e300, DBL_MAX};
    const std::uint8_t kind = in.next();
    BufferChoice choice;
    if (kind < 64)
        return choice;
    if (kind < 200)
        choice.fractionShift = kind % 24;
    else if (kind < 245)
        choice.value = kSpecial[kind % (sizeof(kSpecial) / sizeof(kSpecial[0]))];
    else
        choice.value = in.raw<double>();
    return choice;
}

void readSoundings(Reader &in, FuzzSource &source, bool nonFinite)
{
    double clusterX = 0, clusterY = 0, clusterStep = 1;
    while (!in.done() && source.soundings.size() < kMaxSoundings) {
        TUVIKSoundingSource::SoundingStruct s{};
        s.id = static_cast<std::int64_t>(source.soundings.size());
        const std::uint8_t kind = in.next() % 8;
        const bool havePrevious = !source.soundings.empty();
        const TUVIKSoundingSource::SoundingStruct previous =
            havePrevious ? source.soundings[in.next() % source.soundings.size()] : s;
        std::size_t copies = 1;
        if (kind < 3 || !havePrevious) {
            s.position.x = readCoordinate(in, nonFinite);
            s.position.y = readCoordinate(in, nonFinite);
        } else if (kind == 3) {
            // A pile of exact repeats.
            s.position = previous.position;
            copies = 1 + in.next();
        } else if (kind == 4) {
            s.position = previous.position;
            const std::uint8_t steps = in.next();
            if ((steps & 8) != 0)
                s.position.x = adjacent(s.position.x, steps);
            else
                s.position.y = adjacent(s.position.y, steps);
        } else if (kind == 5) {
            clusterX = previous.position.x;
            clusterY = previous.position.y;
            clusterStep = std::ldexp(1.0, static_cast<int>(in.next() % 64) - 48);
            s.position = previous.position;
        } else {
            s.position.x = clusterX + static_cast<std::int8_t>(in.next()) * clusterStep;
            s.position.y = clusterY + static_cast<std::int8_t>(in.next()) * clusterStep;
        }
        copies = std::min(copies, kMaxSoundings - source.soundings.size());
        for (std::size_t i = 0; i < copies; ++i) {
            source.soundings.push_back(s);
            ++s.id;
        }
    }
}

// The refusals init() may give before it counts anything; several can apply at once.
std::vector<long> expectedRefusals(double elementSize, const Box &extent, unsigned long maxPoints, double b)
{
    if (!(elementSize > 0.0) || !std::isfinite(elementSize))
        return {Status::ELEMENT_SIZE_INVALID};
    if (std::isnan(b) || b < 0.0)
        return {Status::BUFFER_INVALID};
    std::vector<long> refusals;
    const double x0 = extent.getMin(0), y0 = extent.getMin(1), x1 = extent.getMax(0), y1 = extent.getMax(1);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
        !std::isfinite(x1 - x0) || !std::isfinite(y1 - y0))
        refusals.push_back(Status::EXTENT_NOT_FINITE);
    if (x1 < x0 || y1 < y0)
        refusals.push_back(Status::EXTENT_EMPTY);
    if (maxPoints == 0 && b == 0.0)
        refusals.push_back(Status::BUDGET_TOO_SMALL);
    return refusals;
}

std::vector<Cover> coversOf(const TUVIKSoundingPartition &partitioner)
{
    std::vector<Cover> covers;
    for (const TUVIKPartition &p : partitioner) {
        Cover c;
        p.getCover().getBox(c[0], c[1], c[2], c[3]);
        covers.push_back(c);
    }
    return covers;
}

// The covers lie in the extent, their measures (area, or length along the
// only axis the extent has, as fractions of the extent's) sum to the
// extent's, no two share interior, and every sounding in the extent lies in
// one of them (edges included).
void checkTiling(const std::vector<Cover> &covers, const Cover &extent, const FuzzSource &source)
{
    const bool wide[2] = {extent[2] > extent[0], extent[3] > extent[1]};
    double measure = 0;
    for (const Cover &c : covers) {
        check(extent[0] <= c[0] && c[0] <= c[2] && c[2] <= extent[2]);
        check(extent[1] <= c[1] && c[1] <= c[3] && c[3] <= extent[3]);
        double fraction = 1;
        for (std::size_t axis = 0; axis < 2; ++axis)
            if (wide[axis])
                fraction *= (c[axis + 2] - c[axis]) / (extent[axis + 2] - extent[axis]);
        measure += fraction;
    }
    check(!wide[0] && !wide[1] ? covers.size() == 1 : std::fabs(measure - 1.0) < 1e-9);
    if (covers.size() <= 400) {
        for (std::size_t i = 0; i < covers.size(); ++i)
            for (std::size_t j = i + 1; j < covers.size(); ++j) {
                const Cover &a = covers[i], &c = covers[j];
                bool overlap = true;
                for (std::size_t axis = 0; axis < 2; ++axis)
                    if (wide[axis])
                        overlap = overlap && a[axis] < c[axis + 2] && c[axis] < a[axis + 2];
                check(!overlap);
            }
    }
    for (const TUVIKSoundingSource::SoundingStruct &s : source.soundings) {
        const double x = s.position.x, y = s.position.y;
        if (!(extent[0] <= x && x <= extent[2] && extent[1] <= y && y <= extent[3]))
            continue;
        check(std::any_of(covers.begin(), covers.end(),
                          [x, y](const Cover &c) { return c[0] <= x && x <= c[2] && c[1] <= y && y <= c[3]; }));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in{data, size};
    const std::uint8_t flags = in.next();
    const bool nonFinite = (flags & 3) == 0;
    FuzzSource source;
    source.openEdges = (flags & 4) != 0;
    source.useExtentOverride = (flags & 0x18) == 0x18;
    static const unsigned long kWeights[] = {1, 1000003, 1ul << 31, (1ul << 32) + 1};
    source.countWeight = (flags & 0x20) != 0 ? kWeights[in.next() % 4] : 1;
    if ((flags & 0x40) != 0) {
        source.failAt = 1 + in.next();
        static const long kFailures[] = {-1, 1, 4711, std::numeric_limits<long>::min()};
        source.failure = kFailures[in.next() % 4];
    }
    const bool twice = (flags & 0x80) != 0 && source.failAt == 0;
    const double elementSize = readElementSize(in);
    const unsigned int budget = readBudget(in);
    const BufferChoice buffer = readBuffer(in);
    if (source.useExtentOverride) {
        const double x0 = readCoordinate(in, true), y0 = readCoordinate(in, true);
        const double x1 = readCoordinate(in, true), y1 = readCoordinate(in, true);
        source.extentOverride = Box(x0, y0, x1, y1);
    }
    readSoundings(in, source, nonFinite);

    Box extentBox;
    source.getExtent(extentBox);
    const double b = buffer.of(extentBox);

    unsigned long maxPoints = 0;
    if (elementSize > 0.0 && std::isfinite(elementSize)) {
        const double quotient = std::trunc(static_cast<double>(budget) * kBytesPerMegabyte / elementSize);
        maxPoints = quotient < kMaxPointsCap ? static_cast<unsigned long>(quotient) : kMaxPointsCap;
    }
    const std::vector<long> refusals = expectedRefusals(elementSize, extentBox, maxPoints, b);
    const Cover extent{extentBox.getMin(0), extentBox.getMin(1), extentBox.getMax(0), extentBox.getMax(1)};

    Oracle oracle{source, b, maxPoints, {}, {}, {}, {}};
    if (refusals.empty()) {
        oracle.visit(extent, longerAxis(extent));
        if (oracle.tooMany)
            return 0;
        source.countLimit = oracle.examined.size();
    }

    FuzzPartitioner partitioner(source, budget, elementSize, b);
    const long status = partitioner.init();
    if (!refusals.empty()) {
        check(std::find(refusals.begin(), refusals.end(), status) != refusals.end());
        check(partitioner.getNumPartitions() == 0 && source.countBoxes.empty());
        return 0;
    }
    check(partitioner.getMaxNumPoints() == maxPoints);
    check(status == (oracle.failed ? source.failure : 0));
    check(source.countBoxes.size() == oracle.examined.size());
    for (std::size_t i = 0; i < oracle.examined.size(); ++i)
        check(sameBox(source.countBoxes[i], oracle.examined[i]));

    const std::vector<Cover> covers = coversOf(partitioner);
    check(covers == oracle.accepted);
    std::uint32_t total = 0;
    std::size_t i = 0;
    for (const TUVIKPartition &p : partitioner) {
        const unsigned int n = storedCount(oracle.counts[i]);
        check(p.getSplitAxis() == oracle.axes[i]);
        check(p.getNumValidPoints() == n && p.getTotalPoints() == n && p.getPixelRows() == n / 2);
        total += n;
        ++i;
    }
    check(static_cast<std::uint32_t>(partitioner.getTotalNumPoints()) == total);
    if (oracle.failed)
        return 0;
    check(source.countBoxes.size() == 2 * covers.size() - 1);
    checkTiling(covers, extent, source);

    if (twice && covers.size() < 2000) {
        source.countLimit = 2 * oracle.examined.size();
        check(partitioner.init() == 0);
        std::vector<Cover> doubled = covers;
        doubled.insert(doubled.end(), covers.begin(), covers.end());
        check(coversOf(partitioner) == doubled);
    }
    return 0;
}
