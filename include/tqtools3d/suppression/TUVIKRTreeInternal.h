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
/// A search tests leaves of the sounding leaf classes from that copy, and
/// every other leaf through its own intersects.
template <> class TQTOOLS3D_EXPORT TUVIKRTreeInternal<double, 2> : public TUVIKRTreeNode<double, 2> {
public:
    using Node = TUVIKRTreeNode<double, 2>;
    using Leaf = TUVIKRTreeLeaf<double, 2>;
    using Box = TUVIKnBox<double, 2>;
    using LeafList = std::vector<const Leaf *>;
    /// Asked by searchAny about each overlapping leaf: true ends the search there.
    using LeafTest = bool (*)(const Leaf &leaf, void *context);

    /// An empty node: empty box, no children, room reserved for `capacity` children.
    explicit TUVIKRTreeInternal(unsigned int capacity);
    /// The same, with the room for the children in the node's own block of
    /// memory, so that a visit of the node touches one block. The tree makes
    /// its nodes this way.
    static TUVIKType<TUVIKRTreeInternal> create(unsigned int capacity);
    /// Deep copy: the box, the reservation and a clone of every child, in order.
    /// Throws std::bad_alloc when a child cannot be cloned.
    TUVIKRTreeInternal(const TUVIKRTreeInternal &other);
    TUVIKRTreeInternal &operator=(const TUVIKRTreeInternal &) = delete;
    ~TUVIKRTreeInternal() override;

    // Nodes made by create() occupy a larger block than the object: every
    // node is allocated and freed by the unsized global operators.
    static void *operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void *block) { ::operator delete(block); }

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

    /// Appends a leaf; the box becomes the leaf's box when the node was empty,
    /// else grows to include it.
    void addChild(TUVIKType<Leaf> child);
    /// Appends an internal node, likewise.
    void addChild(TUVIKType<TUVIKRTreeInternal> child);

    /// Inserts `leaf`, whose box is `box`, into this subtree of node capacity
    /// `capacity`. Returns the new sibling when this node had to split, else an
    /// empty handle. An empty handle for `leaf` inserts nothing.
    TUVIKType<TUVIKRTreeInternal> insert(TUVIKType<Leaf> leaf, const Box &box, unsigned int capacity);
    /// Divides the children and `entry` between this node and a new node of
    /// capacity `capacity` by the linear split; returns the new node.
    TUVIKType<TUVIKRTreeInternal> split(TUVIKType<Node> entry, unsigned int capacity);
    /// Appends every leaf below this node whose box overlaps `query`, depth
    /// first, children in insertion order. The node's own box is not tested.
    void search(const Box &query, LeafList &list) const;
    /// Visits the leaves that search would append, in the same order, asking
    /// `test` with `context` about each; returns the first leaf it accepts, or
    /// null when it accepts none. The node's own box is not tested.
    const Leaf *searchAny(const Box &query, LeafTest test, void *context) const;

    /// Number of children.
    std::size_t getNumChildren() const { return m_Count; }
    /// Child `index` (unchecked), owned by this node.
    const Node *getChild(std::size_t index) const { return m_Slots[index].node; }
    /// Number of child slots reserved.
    std::size_t getReservedCapacity() const { return m_Reserved; }

private:
    void clearChildren();
    std::size_t chooseSubtree(const Box &box) const;
    bool holdsOnlyInternal() const { return m_InternalCount == m_Count; }
    bool childIsInternal(std::size_t index) const;

    // A child on its way through a split, with what this node keeps about it.
    struct Entry {
        Node *node;
        Box box;
        bool internal;
        bool boxOverlap;
    };
    Entry entryAt(std::size_t index) const;
    TUVIKType<TUVIKRTreeInternal> splitWith(const Entry &entry, unsigned int capacity);
    void pickSeeds(std::vector<Entry> &work, const Box &cover, TUVIKRTreeInternal &b);
    void pickNext(std::vector<Entry> &work, TUVIKRTreeInternal &b);
    // Appends a child with its box; `internal` tells its kind and `boxOverlap`
    // whether its own intersects is exactly the closed overlap of that box.
    void append(const Entry &entry);

    // One child: its box, kept beside the pointer so that a scan reads both at once.
    struct Slot {
        Box box;
        Node *node;
    };

    struct InlineSlots {};
    TUVIKRTreeInternal(unsigned int capacity, InlineSlots);
    // Appends a slot, moving the slots to a larger heap block when they are full.
    void pushSlot(const Slot &slot);
    void freeSlots();

    Box m_Box;
    Slot *m_Slots = nullptr;      // the children in insertion order, owned
    std::uint32_t m_Count = 0;    // children held
    std::uint32_t m_Reserved = 0; // room for children in m_Slots
    bool m_InlineSlots = false;   // m_Slots lies in the node's own block

    std::size_t m_InternalCount = 0;   // children that are internal nodes
    std::size_t m_BoxOverlapCount = 0; // leaf children tested from their cached box
};

} // namespace TUVIKPP_3_12_0
