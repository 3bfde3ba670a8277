/*
 * Holds one tile of a partitioning: its cover, the axis of its next cut and its counts.
 * TUVIKSoundingPartition sets cover and axis when it halves a tile, and the counts once it accepts
 * one. The setters store values unchecked, and changing the cover does not update the rest.
 */
#include <tqtools3d/partition/TUVIKPartition.h>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::TUVIKArray;

// Axis 1 cuts along y; TUVIKSoundingPartition takes any other value as x.
TUVIKPartition::TUVIKPartition() : m_Cover(2), m_SplitAxis(1), m_NumValidPoints(0), m_TotalPoints(0), m_PixelRows(0) {}

// The status is deliberately not copied: a copy starts good.
TUVIKPartition::TUVIKPartition(const TUVIKPartition &other)
    : TUVIKObject(), m_Cover(other.m_Cover), m_SplitAxis(other.m_SplitAxis), m_NumValidPoints(other.m_NumValidPoints),
      m_TotalPoints(other.m_TotalPoints), m_PixelRows(other.m_PixelRows)
{
}

// The status of the target stays as it was.
TUVIKPartition &TUVIKPartition::operator=(const TUVIKPartition &other)
{
    if (this == &other)
        return *this;
    m_Cover = other.m_Cover;
    m_SplitAxis = other.m_SplitAxis;
    m_NumValidPoints = other.m_NumValidPoints;
    m_TotalPoints = other.m_TotalPoints;
    m_PixelRows = other.m_PixelRows;
    return *this;
}

TUVIKPartition::~TUVIKPartition() = default;

const TUVIKCompGeom::TUVIKAxisAlignedBox &TUVIKPartition::getCover() const { return m_Cover; }

void TUVIKPartition::getCover(TUVIKArray<double> &lower, TUVIKArray<double> &upper) const
{
    // Element 0 is x and element 1 is y; the arrays are not sized here.
    m_Cover.getBox(lower[0], lower[1], upper[0], upper[1]);
}

void TUVIKPartition::setCover(const TUVIKArray<double> &lower, const TUVIKArray<double> &upper)
{
    (void)m_Cover.setBox(lower[0], lower[1], upper[0], upper[1]);
}

int TUVIKPartition::getSplitAxis() const { return m_SplitAxis; }
void TUVIKPartition::setSplitAxis(int axis) { m_SplitAxis = axis; }

unsigned int TUVIKPartition::getNumValidPoints() const { return m_NumValidPoints; }
// The count stored by isTooMuchData includes the buffer around the cover, so neighbouring tiles
// can count the same sounding.
void TUVIKPartition::setNumValidPoints(unsigned int count) { m_NumValidPoints = count; }

unsigned int TUVIKPartition::getTotalPoints() const { return m_TotalPoints; }
void TUVIKPartition::setTotalPoints(unsigned int count) { m_TotalPoints = count; }

unsigned int TUVIKPartition::getPixelRows() const { return m_PixelRows; }
// isTooMuchData passes half the point count, rounded down: 7 points give 3.
void TUVIKPartition::setPixelRows(unsigned int rows) { m_PixelRows = rows; }

} // namespace TQTIN_3_12_0
