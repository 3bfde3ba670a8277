/*
 * Defines a tree leaf for a sounding that claims a circle around its position. The tree sees just
 * the square enclosing that circle; whether a point lies within the radius is left to whoever
 * receives the leaf.
 */
#include <tqtools3d/suppression/TUVIKSoundingRTreeRadLeaf.h>

namespace TQTIN_3_12_0 {

TUVIKSoundingRTreeRadLeaf::TUVIKSoundingRTreeRadLeaf(const TUVIKSoundingSource::SoundingStruct &sounding,
                                                     const float &radius)
    : TUVIKSoundingRTreeLeaf(sounding, RADIUS), m_Radius(radius)
{
}

TUVIKSoundingRTreeRadLeaf::TUVIKSoundingRTreeRadLeaf(const TUVIKSoundingRTreeRadLeaf &other) = default;

TUVIKSoundingRTreeRadLeaf::~TUVIKSoundingRTreeRadLeaf() = default;

TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2>> TUVIKSoundingRTreeRadLeaf::clone() const
{
    return TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2>>(new TUVIKSoundingRTreeRadLeaf(*this));
}

// The position (10, 20) with radius 2 gives the box (8, 18, 12, 22). The radius is widened to
// double before the arithmetic.
TUVIKSoundingRTreeLeaf::Box TUVIKSoundingRTreeRadLeaf::getBox() const
{
    const double r = m_Radius;
    const double x = m_Sounding.position.x;
    const double y = m_Sounding.position.y;
    return Box(x - r, y - r, x + r, y + r);
}

// Gives the same edge as getBox without building the box.
double TUVIKSoundingRTreeRadLeaf::getMin(unsigned int axis) const
{
    const double r = m_Radius;
    return (axis == 0 ? m_Sounding.position.x : m_Sounding.position.y) - r;
}

double TUVIKSoundingRTreeRadLeaf::getMax(unsigned int axis) const
{
    const double r = m_Radius;
    return (axis == 0 ? m_Sounding.position.x : m_Sounding.position.y) + r;
}

// Tests the square, not the circle: with radius 1 around the origin, a query at (0.9, 0.9) matches
// although it is about 1.27 away. Touching edges match too.
bool TUVIKSoundingRTreeRadLeaf::intersects(const Box &query) const
{
    const double r = m_Radius;
    const double x = m_Sounding.position.x;
    const double y = m_Sounding.position.y;
    if (x + r < query.getMin(0))
        return false;
    if (x - r > query.getMax(0))
        return false;
    if (y + r < query.getMin(1))
        return false;
    if (y - r > query.getMax(1))
        return false;
    return true;
}

// Position and radius must both agree exactly, and a leaf of another kind is unequal.
bool TUVIKSoundingRTreeRadLeaf::isEqual(const Leaf &other) const
{
    const auto *radius = dynamic_cast<const TUVIKSoundingRTreeRadLeaf *>(&other);
    return radius != nullptr && radius->m_Sounding.position == m_Sounding.position && radius->m_Radius == m_Radius;
}

} // namespace TQTIN_3_12_0
