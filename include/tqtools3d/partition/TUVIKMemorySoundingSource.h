#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// A sounding source over soundings held in memory, with a spatial index.
///
/// The soundings are arranged once, at construction, as a k-d tree over the
/// positions (buckets of a few dozen soundings, each node with the box of its
/// soundings), so that a box query visits only the nodes that meet the box and
/// takes whole the subtrees that lie inside it: counts cost O(log n) for a box
/// that holds whole subtrees, fetches O(log n + k). A sounding on a box edge
/// counts as inside. One group. The order of soundings() is the index's, not
/// the order given; identifiers travel unchanged.
///
/// A sounding whose x, y or z is not a finite number puts the source in error
/// (TUVIKPartitionStatus::SOUNDING_NOT_FINITE); such a source answers no
/// query usefully and the host checks getStatus() after construction.
class TQTOOLS3D_EXPORT TUVIKMemorySoundingSource : public TUVIKSoundingSource {
public:
    TUVIKMemorySoundingSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem,
                              std::vector<SoundingStruct> soundings);
    TUVIKMemorySoundingSource(const TUVIKMemorySoundingSource &) = delete;
    TUVIKMemorySoundingSource &operator=(const TUVIKMemorySoundingSource &) = delete;
    ~TUVIKMemorySoundingSource() override;

    unsigned long getNumSoundings(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, long &status) const override;
    /// Appends the soundings inside `box` through SoundingSet::add; group 0 only.
    long getSoundings(unsigned long &group, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box,
                      TUVIKSuppressedSoundings::SoundingSet &set) const override;
    /// The box around all soundings; the empty box when there are none.
    void getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const override;

    /// Number of soundings held.
    std::size_t size() const { return m_Soundings.size(); }
    /// All soundings, in the order of the index.
    const std::vector<SoundingStruct> &soundings() const { return m_Soundings; }

    /// Calls `visit(const SoundingStruct &)` for every sounding inside `box`.
    template <typename Visit> void forEachInside(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, Visit visit) const
    {
        if (!m_Nodes.empty())
            visitNode(0, box, visit);
    }

private:
    struct Node {
        TUVIKPP_3_12_0::TUVIKnBox<double, 2> box; ///< box of the soundings below
        std::uint32_t begin;                      ///< first sounding
        std::uint32_t end;                        ///< one past the last sounding
        std::uint32_t lower;                      ///< first child; 0 for a bucket
        std::uint32_t upper;                      ///< second child; 0 for a bucket
    };

    std::uint32_t build(std::uint32_t begin, std::uint32_t end);
    static bool inside(const SoundingStruct &s, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box)
    {
        return s.position.x >= box.getMin(0) && s.position.x <= box.getMax(0) && s.position.y >= box.getMin(1) &&
               s.position.y <= box.getMax(1);
    }
    static bool contains(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &outer,
                         const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &inner)
    {
        return outer.getMin(0) <= inner.getMin(0) && inner.getMax(0) <= outer.getMax(0) &&
               outer.getMin(1) <= inner.getMin(1) && inner.getMax(1) <= outer.getMax(1);
    }

    template <typename Visit>
    void visitNode(std::uint32_t index, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, Visit &visit) const
    {
        const Node &node = m_Nodes[index];
        if (!node.box.intersects(box))
            return;
        if (node.lower == 0 || contains(box, node.box)) {
            const bool all = contains(box, node.box);
            for (std::uint32_t i = node.begin; i < node.end; ++i)
                if (all || inside(m_Soundings[i], box))
                    visit(m_Soundings[i]);
            return;
        }
        visitNode(node.lower, box, visit);
        visitNode(node.upper, box, visit);
    }

    std::vector<SoundingStruct> m_Soundings;
    std::vector<Node> m_Nodes; ///< node 0 is the root; empty when there are no soundings
};

} // namespace TQTIN_3_12_0
