#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>
#include <tqtools3d/platform/geometry/TUVIKRTreeLeaf.h>
#include <tqtools3d/platform/geometry/TUVIKRTreeNode.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace TUVIKPP_3_12_0 {

template <typename T, std::size_t N> class TUVIKRTreeInternal;

/// Internal node of the two-dimensional R-tree: a box and up to M children,
/// all leaves or all internal nodes, in insertion order.
///
/// The node owns its children and deletes them with itself. Beside each child
/// pointer it keeps a copy of the child's box, so that a scan of the children
/// needs no virtual call; a leaf's box is fixed while it is in the tree, and
/// the box of an internal child is refreshed whenever this node inserts into it.
/// A search asks every leaf its own intersects, unless the leaf was handed
/// over as one whose intersects is exactly the closed overlap of its box
/// (LeafOverlap::BOX): such a leaf is tested from the kept box.
template <> class TQTOOLS3D_EXPORT TUVIKRTreeInternal<double, 2> : public TUVIKRTreeNode<double, 2> {
public:
    using Node = TUVIKRTreeNode<double, 2>;
    using Leaf = TUVIKRTreeLeaf<double, 2>;
    using Box = TUVIKnBox<double, 2>;
    using LeafList = std::vector<const Leaf *>;
    /// Asked by searchAny about each overlapping leaf: true ends the search there.
    using LeafTest = bool (*)(const Leaf &leaf, void *context);
    /// How a search decides whether a leaf overlaps the query, as the inserter says.
    enum class LeafOverlap : std::uint8_t {
        OWN_TEST, ///< the leaf's own intersects decides
        BOX       ///< its intersects is the closed overlap of its getBox(): the kept box decides
    };

    /// An empty node: empty box, no children, room reserved for `capacity` children.
    explicit TUVIKRTreeInternal(unsigned int capacity);
    /// Deep copy: the box, the reservation and a clone of every child, in order.
    /// Throws std::bad_alloc when a child cannot be cloned.
    TUVIKRTreeInternal(const TUVIKRTreeInternal &other);
    TUVIKRTreeInternal &operator=(const TUVIKRTreeInternal &) = delete;
    ~TUVIKRTreeInternal() override;

    TUVIKType<Node> clone() const override;
    Box getBox() const final { return m_Box; }
    /// "I_" and the box values times 100, rounded, lower x, lower y, upper x, upper y.
    void getDotName(std::string &name) const override;
    /// Axis 0 is x; every other axis is y.
    double getMin(unsigned int axis) const override { return m_Box.getMin(axis == 0 ? 0 : 1); }
    double getMax(unsigned int axis) const override { return m_Box.getMax(axis == 0 ? 0 : 1); }
    /// The node object itself plus the getMemSize of every child.
    unsigned int getMemSize() const override;
    bool isLeaf() const override { return false; }
    bool intersects(const Box &query) const final { return m_Box.intersects(query); }
    /// The node's record with one port per reserved child slot, then every
    /// child's statements and the edge to it.
    void toDot(std::ostream &out) const override;

    /// Appends a leaf, tested in searches as `overlap` says; the box becomes
    /// the leaf's box when the node was empty, else grows to include it.
    void addChild(TUVIKType<Leaf> child, LeafOverlap overlap = LeafOverlap::OWN_TEST);
    /// Appends an internal node, likewise.
    void addChild(TUVIKType<TUVIKRTreeInternal> child);

    /// Inserts `leaf`, whose box is `box`, into this subtree of node capacity
    /// `capacity`, tested in searches as `overlap` says. Returns the new
    /// sibling when this node had to split, else an empty handle. An empty
    /// handle for `leaf` inserts nothing.
    TUVIKType<TUVIKRTreeInternal> insert(TUVIKType<Leaf> leaf, const Box &box, unsigned int capacity,
                                         LeafOverlap overlap = LeafOverlap::OWN_TEST);
    /// Divides the children and `entry` between this node and a new node of
    /// capacity `capacity` by the linear split; returns the new node. A leaf
    /// entry answers searches through its own intersects.
    TUVIKType<TUVIKRTreeInternal> split(TUVIKType<Node> entry, unsigned int capacity);
    /// Appends every leaf below this node whose box overlaps `query`, depth
    /// first, children in insertion order. The node's own box is not tested.
    void search(const Box &query, LeafList &list) const;
    /// Visits the leaves that search would append, in the same order, asking
    /// `test` with `context` about each; returns the first leaf it accepts, or
    /// null when it accepts none. The node's own box is not tested.
    const Leaf *searchAny(const Box &query, LeafTest test, void *context) const;

    /// Number of children.
    std::size_t getNumChildren() const { return m_Slots.size(); }
    /// Child `index` (unchecked), owned by this node.
    const Node *getChild(std::size_t index) const { return m_Slots[index].node(); }
    /// Number of child slots reserved.
    std::size_t getReservedCapacity() const { return m_Slots.capacity(); }

private:
    // What a node keeps about a child besides its box.
    enum class ChildKind : std::uintptr_t {
        BOX_LEAF = 0,      // a leaf tested from the kept box
        OWN_TEST_LEAF = 1, // a leaf asked through its own intersects
        INTERNAL = 2       // an internal node
    };
    static constexpr std::uintptr_t KIND_BITS = 3;

    // One child: its box beside its address, so that a scan reads both at
    // once. The kind sits in the two low bits of the address, which the
    // alignment of every node leaves zero.
    struct Slot {
        Box box;
        std::uintptr_t child;

        static Slot make(const Box &box, Node *node, ChildKind kind)
        {
            return Slot{box, reinterpret_cast<std::uintptr_t>(node) | static_cast<std::uintptr_t>(kind)};
        }
        Node *node() const { return reinterpret_cast<Node *>(child & ~KIND_BITS); }
        ChildKind kind() const { return static_cast<ChildKind>(child & KIND_BITS); }
        const TUVIKRTreeInternal *internal() const { return static_cast<const TUVIKRTreeInternal *>(node()); }
        const Leaf *leaf() const { return static_cast<const Leaf *>(node()); }
    };

    static ChildKind leafKind(LeafOverlap overlap)
    {
        return overlap == LeafOverlap::BOX ? ChildKind::BOX_LEAF : ChildKind::OWN_TEST_LEAF;
    }

    void clearChildren();
    std::size_t chooseSubtree(const Box &box) const;
    bool holdsOnlyInternal() const { return m_InternalCount == m_Slots.size(); }

    TUVIKType<TUVIKRTreeInternal> splitWith(const Slot &entry, unsigned int capacity);
    void pickSeeds(std::vector<Slot> &work, const Box &cover, TUVIKRTreeInternal &b);
    void pickNext(std::vector<Slot> &work, TUVIKRTreeInternal &b);
    // Appends a child, growing the box to include it.
    void append(const Slot &slot);

    Box m_Box;
    std::vector<Slot> m_Slots;         // the children in insertion order, owned
    std::uint32_t m_InternalCount = 0; // children that are internal nodes
    std::uint32_t m_BoxLeafCount = 0;  // leaf children tested from their kept box
};

} // namespace TUVIKPP_3_12_0
