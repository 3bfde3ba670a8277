#pragma once

#include <tqtools3d/suppression/TUVIKRTree.h>

#include <string>

namespace tqtest {

/// Checks the shape of a tree: every leaf at one depth, every node's box
/// containing its children's boxes, no node above the capacity, every node
/// but the root at least half full, children of one kind per node, and the
/// leaf count. Returns an empty text when all hold, else the first fault.
std::string checkInvariants(const TUVIKPP_3_12_0::TUVIKRTree<double, 2> &tree);

} // namespace tqtest
