#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <cstddef>
#include <iosfwd>
#include <string>

namespace TUVIKPP_3_12_0 {

/// Abstract node of an R-tree over N-dimensional boxes with coordinates of type T.
///
/// Internal nodes and leaves share this contract. A node owns its subtree and
/// destroys it with itself; `clone` makes a deep, independent copy. The
/// virtual operations are declared in the order of their slots.
template <typename T, std::size_t N> class TQPLATFORM_EXPORT TUVIKRTreeNode {
public:
    /// A deep copy of the node and its subtree; an empty handle when it cannot be made.
    virtual TUVIKType<TUVIKRTreeNode> clone() const = 0;
    virtual ~TUVIKRTreeNode() = default;
    /// The node's box.
    virtual TUVIKnBox<T, N> getBox() const = 0;
    /// Replaces `name` with the node's name in a DOT dump.
    virtual void getDotName(std::string &name) const = 0;
    /// Lower edge of the box on `axis` (0 = x, 1 = y).
    virtual T getMin(unsigned int axis) const = 0;
    /// Upper edge of the box on `axis`.
    virtual T getMax(unsigned int axis) const = 0;
    /// Bytes occupied by the node and its subtree.
    virtual unsigned int getMemSize() const = 0;
    /// True for leaves, false for internal nodes.
    virtual bool isLeaf() const = 0;
    /// Whether the node overlaps the closed query box.
    virtual bool intersects(const TUVIKnBox<T, N> &query) const = 0;
    /// Writes the node and its subtree as DOT statements.
    virtual void toDot(std::ostream &out) const = 0;

protected:
    TUVIKRTreeNode() = default;
    TUVIKRTreeNode(const TUVIKRTreeNode &) = default;
    TUVIKRTreeNode &operator=(const TUVIKRTreeNode &) = default;
};

extern template class TUVIKRTreeNode<double, 2>;

} // namespace TUVIKPP_3_12_0
