/*
 * Defines a tree leaf for a sounding that occupies a rectangle given at construction. Bounds,
 * overlap and equality all work on that rectangle, not on the sounding's position.
 */
#include <tqtools3d/suppression/TUVIKSoundingRTreeCoverLeaf.h>

namespace TQTIN_3_12_0 {

// A sounding with several rectangles gets one leaf for each, and first marks the one through which
// it is reported.
TUVIKSoundingRTreeCoverLeaf::TUVIKSoundingRTreeCoverLeaf(const TUVIKSoundingSource::SoundingStruct &sounding,
                                                         const Box &cover, const bool &first)
    : TUVIKSoundingRTreeLeaf(sounding, COVER), m_Cover(cover), m_First(first)
{
}

TUVIKSoundingRTreeCoverLeaf::TUVIKSoundingRTreeCoverLeaf(const TUVIKSoundingRTreeCoverLeaf &other) = default;

TUVIKSoundingRTreeCoverLeaf::~TUVIKSoundingRTreeCoverLeaf() = default;

TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2>> TUVIKSoundingRTreeCoverLeaf::clone() const
{
    return TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2>>(new TUVIKSoundingRTreeCoverLeaf(*this));
}

// Axis 0 is x and any other value reads y, so no index is out of range.
double TUVIKSoundingRTreeCoverLeaf::getMin(unsigned int axis) const { return m_Cover.getMin(axis == 0 ? 0 : 1); }

double TUVIKSoundingRTreeCoverLeaf::getMax(unsigned int axis) const { return m_Cover.getMax(axis == 0 ? 0 : 1); }

// Edges count as part of the rectangle, which matches the box test tree nodes apply to their
// slots.
bool TUVIKSoundingRTreeCoverLeaf::intersects(const Box &query) const
{
    if (m_Cover.getMax(0) < query.getMin(0))
        return false;
    if (m_Cover.getMin(0) > query.getMax(0))
        return false;
    if (m_Cover.getMax(1) < query.getMin(1))
        return false;
    if (m_Cover.getMin(1) > query.getMax(1))
        return false;
    return true;
}

// A leaf of another kind is unequal. The sounding and the first mark are not compared.
bool TUVIKSoundingRTreeCoverLeaf::isEqual(const Leaf &other) const
{
    const auto *cover = dynamic_cast<const TUVIKSoundingRTreeCoverLeaf *>(&other);
    return cover != nullptr && cover->m_Cover == m_Cover;
}

} // namespace TQTIN_3_12_0
