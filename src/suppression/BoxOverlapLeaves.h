#pragma once

#include <tqtools3d/platform/geometry/TUVIKRTreeNode.h>

namespace TQTIN_3_12_0 {

/// True when the leaf's own intersects is exactly the closed overlap of its
/// box, so that a node may test the leaf from the box it keeps: the case for
/// the sounding leaves themselves, not for classes derived from them.
bool intersectsByBox(const TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2> &leaf);

} // namespace TQTIN_3_12_0
