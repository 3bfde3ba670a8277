/*
 * Tells from a leaf's exact run-time class whether it is one of the two sounding leaves that a
 * plain box test can stand for.
 */
#include "BoxOverlapLeaves.h"

#include <tqtools3d/suppression/TUVIKSoundingRTreeCoverLeaf.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeRadLeaf.h>

#include <typeinfo>

namespace TQTIN_3_12_0 {

bool intersectsByBox(const TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2> &leaf)
{
    // Through a reference, typeid yields the run-time class; a dynamic_cast would also accept
    // derived classes.
    const std::type_info &type = typeid(leaf);
    return type == typeid(TUVIKSoundingRTreeRadLeaf) || type == typeid(TUVIKSoundingRTreeCoverLeaf);
}

} // namespace TQTIN_3_12_0
