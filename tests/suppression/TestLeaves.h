#pragma once

#include <tqtools3d/platform/geometry/TUVIKRTreeLeaf.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeCoverLeaf.h>

#include <cstdint>

namespace tqtest {

using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
using Node = TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2>;
using Leaf = TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2>;
using NodeHandle = TUVIKPP_3_12_0::TUVIKType<Node>;
using LeafHandle = TUVIKPP_3_12_0::TUVIKType<Leaf>;

/// A leaf of a class the tree does not know: it answers intersects itself,
/// and a hidden leaf never overlaps anything.
class BoxLeaf : public Leaf {
public:
    BoxLeaf(const Box &box, int id, bool hidden = false) : m_Box(box), m_Id(id), m_Hidden(hidden) {}

    NodeHandle clone() const override { return NodeHandle(new BoxLeaf(*this)); }
    Box getBox() const override { return m_Box; }
    double getMin(unsigned int axis) const override { return m_Box.getMin(axis); }
    double getMax(unsigned int axis) const override { return m_Box.getMax(axis); }
    unsigned int getMemSize() const override { return sizeof(BoxLeaf); }
    bool intersects(const Box &query) const override { return !m_Hidden && m_Box.intersects(query); }

    Box m_Box;
    int m_Id;
    bool m_Hidden;
};

/// A cover leaf whose identifier is `id`: the tree's own fast kind of leaf.
inline LeafHandle coverLeaf(const Box &box, std::int64_t id)
{
    TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct sounding{};
    sounding.id = id;
    return LeafHandle(new TQTIN_3_12_0::TUVIKSoundingRTreeCoverLeaf(sounding, box, true));
}

/// The identifier of a leaf made by coverLeaf or of a BoxLeaf.
inline std::int64_t leafId(const Leaf *leaf)
{
    if (const auto *cover = dynamic_cast<const TQTIN_3_12_0::TUVIKSoundingRTreeLeaf *>(leaf))
        return cover->m_Sounding.id;
    return static_cast<const BoxLeaf *>(leaf)->m_Id;
}

} // namespace tqtest
