#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/geometry/TUVIKRTreeNode.h>

#include <cstddef>
#include <iosfwd>
#include <string>

namespace TUVIKPP_3_12_0 {

/// Base of every R-tree leaf: the entry a tree stores and reports.
///
/// It supplies isLeaf (true) and the DOT output; a concrete leaf supplies its
/// box, its overlap test, clone and its size. A leaf's box must not change
/// while the leaf is in a tree.
template <typename T, std::size_t N> class TQPLATFORM_EXPORT TUVIKRTreeLeaf : public TUVIKRTreeNode<T, N> {
public:
    ~TUVIKRTreeLeaf() override = default;

    /// "L_" and the leaf's address in hexadecimal: distinct for every live leaf.
    void getDotName(std::string &name) const override;
    bool isLeaf() const override { return true; }
    /// One node statement: the name, then the box as its label.
    void toDot(std::ostream &out) const override;

protected:
    TUVIKRTreeLeaf() = default;
    TUVIKRTreeLeaf(const TUVIKRTreeLeaf &) = default;
    TUVIKRTreeLeaf &operator=(const TUVIKRTreeLeaf &) = default;
};

extern template class TUVIKRTreeLeaf<double, 2>;

} // namespace TUVIKPP_3_12_0
