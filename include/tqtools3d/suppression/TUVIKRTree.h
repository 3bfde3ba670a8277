#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>
#include <tqtools3d/platform/geometry/TUVIKRTreeLeaf.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>
#include <tqtools3d/suppression/TUVIKRTreeInternal.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace TUVIKPP_3_12_0 {

template <typename T, std::size_t N> class TUVIKRTree;

/// Two-dimensional R-tree with the linear split: it owns every leaf inserted
/// into it and destroys them with itself. There is no removal.
template <> class TQTOOLS3D_EXPORT TUVIKRTree<double, 2> {
public:
    using Leaf = TUVIKRTreeLeaf<double, 2>;
    using Box = TUVIKnBox<double, 2>;
    using LeafList = TUVIKRTreeInternal<double, 2>::LeafList;
    using LeafTest = TUVIKRTreeInternal<double, 2>::LeafTest;
    using LeafOverlap = TUVIKRTreeInternal<double, 2>::LeafOverlap;

    /// An empty tree whose nodes hold at most `capacity` entries (at least 2:
    /// a smaller capacity is raised to 2, below which splits cannot shrink a node).
    explicit TUVIKRTree(unsigned int capacity);
    TUVIKRTree(const TUVIKRTree &) = delete;
    TUVIKRTree &operator=(const TUVIKRTree &) = delete;
    virtual ~TUVIKRTree();

    /// Takes ownership of `leaf` and inserts it; returns the number of leaves.
    /// Searches test the leaf as `overlap` says: a leaf whose intersects is
    /// exactly the closed overlap of its box (as the sounding leaves' are) may
    /// be inserted with LeafOverlap::BOX and is then tested without a call.
    /// An empty handle inserts nothing.
    std::uint32_t insert(TUVIKType<Leaf> leaf, LeafOverlap overlap = LeafOverlap::OWN_TEST);
    /// Appends every leaf whose box overlaps `query` to `list`, which is not
    /// cleared; the pointers stay owned by the tree.
    void search(const Box &query, LeafList &list) const;
    /// Asks `test` with `context` about every leaf whose box overlaps `query`,
    /// in the order search lists them, and stops at the first it accepts:
    /// returns that leaf, or null when it accepts none.
    const Leaf *searchAny(const Box &query, LeafTest test, void *context) const;
    /// The same with a callable taking a `const Leaf &` and returning bool.
    template <typename Test> const Leaf *searchAny(const Box &query, Test &&test) const
    {
        using Callable = std::remove_reference_t<Test>;
        void *context = const_cast<void *>(static_cast<const void *>(std::addressof(test)));
        return searchAny(
            query, [](const Leaf &leaf, void *callable) -> bool { return (*static_cast<Callable *>(callable))(leaf); },
            context);
    }

    /// The root node, never null; its box is the box of the whole tree.
    const TUVIKRTreeInternal<double, 2> &getRoot() const { return *m_Root; }
    /// Number of leaves inserted.
    std::uint32_t getCount() const { return m_Count; }
    /// Most entries a node holds.
    std::uint32_t getCapacity() const { return m_Capacity; }
    /// Number of levels of internal nodes above the leaves (1 for a root of leaves).
    unsigned int getDepth() const;

private:
    TUVIKType<TUVIKRTreeInternal<double, 2>> m_Root;
    std::uint32_t m_Count = 0;
    std::uint32_t m_Capacity;
};

} // namespace TUVIKPP_3_12_0
