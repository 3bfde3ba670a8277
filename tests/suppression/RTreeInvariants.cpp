/*
 * Walks an R-tree depth first and gathers every broken structural rule as text, so an empty string
 * means that none was found. Walk checks each internal node against its direct children and
 * carries the leaf count and leaf depth through the recursion. checkInvariants then compares those
 * two totals with what the tree reports about itself.
 */
#include "RTreeInvariants.h"

#include <sstream>

namespace tqtest {

namespace {

using Internal = TUVIKPP_3_12_0::TUVIKRTreeInternal<double, 2>;

struct Walk {
    explicit Walk(unsigned int nodeCapacity) : capacity(nodeCapacity) {}
    unsigned int capacity;
    // -1 means that no leaf has been met; the first one sets the depth that later leaves must
    // share.
    int leafDepth = -1;
    unsigned long leaves = 0;
    std::ostringstream fault;

    void node(const Internal &internal, int depth, bool root)
    {
        const std::size_t count = internal.getNumChildren();
        if (count > capacity)
            fault << "node at depth " << depth << " holds " << count << " > " << capacity << "; ";
        // The minimum is half the capacity rounded down, 2 for a capacity of 5. The root is
        // exempt, as a small tree cannot fill it.
        if (!root && count < capacity / 2)
            fault << "node at depth " << depth << " holds " << count << " < " << capacity / 2 << "; ";
        bool internalKind = false;
        for (std::size_t i = 0; i < count; ++i) {
            const auto *child = internal.getChild(i);
            const auto *childInternal = dynamic_cast<const Internal *>(child);
            // The first child decides the kind, and its siblings must all be leaves or all
            // internal nodes.
            if (i == 0)
                internalKind = childInternal != nullptr;
            else if (internalKind != (childInternal != nullptr))
                fault << "mixed children at depth " << depth << "; ";
            // Tests containment, not tightness: a box larger than its children need passes.
            if (!internal.getBox().contains(child->getBox()))
                fault << "box at depth " << depth << " does not contain child " << i << "; ";
            // The two answers must be opposite, so equality is the fault.
            if (child->isLeaf() == (childInternal != nullptr))
                fault << "isLeaf wrong at depth " << depth + 1 << "; ";
            if (childInternal != nullptr) {
                node(*childInternal, depth + 1, false);
            } else {
                ++leaves;
                // Children lie one level below this node, so leaves directly under the root are at
                // depth 1.
                if (leafDepth < 0)
                    leafDepth = depth + 1;
                else if (leafDepth != depth + 1)
                    fault << "leaf at depth " << depth + 1 << " and at " << leafDepth << "; ";
            }
        }
    }
};

} // namespace

std::string checkInvariants(const TUVIKPP_3_12_0::TUVIKRTree<double, 2> &tree)
{
    Walk walk(tree.getCapacity());
    walk.node(tree.getRoot(), 0, true);
    if (walk.leaves != tree.getCount())
        walk.fault << walk.leaves << " leaves below the root, count " << tree.getCount() << "; ";
    // Skipped for an empty tree, where leafDepth is still -1 and would turn into a huge unsigned
    // number.
    if (walk.leaves > 0 && static_cast<unsigned int>(walk.leafDepth) != tree.getDepth())
        walk.fault << "leaves at depth " << walk.leafDepth << ", getDepth " << tree.getDepth() << "; ";
    return walk.fault.str();
}

} // namespace tqtest
