// Operation sequences on an R-tree, checked against a linear scan: inserts of
// small-grid boxes (so that duplicates, points and touching edges are common),
// window searches, early-exit searches and clones of the root.
#include <tqtools3d/suppression/TUVIKRTree.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeCoverLeaf.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeRadLeaf.h>

#include "support/FuzzInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Tree = TUVIKPP_3_12_0::TUVIKRTree<double, 2>;
using Internal = TUVIKPP_3_12_0::TUVIKRTreeInternal<double, 2>;
using Leaf = TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2>;
using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
using tqfuzz::check;
using tqfuzz::Reader;
using TQTIN_3_12_0::TUVIKSoundingRTreeLeaf;

// Takes three bytes: a corner on whole numbers from 0 to 63, then a width in the low four bits and
// a height in the high four, both in half units up to 7.5. Bytes 70, 3 and 0x25 give the box from
// (6, 3) to (8.5, 4). Halves are exact in a double, so edges meant to touch compare equal.
Box readBox(Reader &in)
{
    const double x = in.next() % 64;
    const double y = in.next() % 64;
    const std::uint8_t extent = in.next();
    return Box(x, y, x + (extent & 15) / 2.0, y + (extent >> 4) / 2.0);
}

// Sorted because a search's order depends on the tree's shape. Duplicates stay in, so a leaf
// reported twice fails the comparison. The cast needs every inserted leaf to derive from
// TUVIKSoundingRTreeLeaf.
std::vector<std::int64_t> ids(const Tree::LeafList &leaves)
{
    std::vector<std::int64_t> result;
    for (const Leaf *leaf : leaves)
        result.push_back(static_cast<const TUVIKSoundingRTreeLeaf *>(leaf)->m_Sounding.id);
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in{data, size};
    Tree tree(in.next() % 10);
    std::vector<Box> boxes;
    while (!in.done()) {
        const std::uint8_t op = in.next() % 8;
        if (op < 6) {
            TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct sounding{};
            // The id is the index its box is about to take in `boxes`, so each branch below must
            // push exactly one box.
            sounding.id = static_cast<std::int64_t>(boxes.size());
            const Box box = readBox(in);
            if (op == 5) {
                // A radius leaf: the box is its square.
                const float radius = static_cast<float>((box.getMax(0) - box.getMin(0)) / 2);
                // Only the width sets the radius, so the read height is dropped: a width of 2.5 at
                // (6, 3) gives radius 1.25 and centre (7.25, 4.25).
                sounding.position = TUVIKCompGeom::TUVIKVector3D(box.getMin(0) + radius, box.getMin(1) + radius, 0);
                auto *leaf = new TQTIN_3_12_0::TUVIKSoundingRTreeRadLeaf(sounding, radius);
                boxes.push_back(leaf->getBox());
                tree.insert(TUVIKPP_3_12_0::TUVIKType<Leaf>(leaf), Tree::LeafOverlap::BOX);
            } else {
                // Cover leaves both ways: tested from the kept box, and asked themselves.
                boxes.push_back(box);
                // Ops 0 and 1 use OWN_TEST, 2 to 4 BOX. The scan below expects the same hits from
                // both, so a cover leaf's own test must agree with Box::intersects.
                tree.insert(
                    TUVIKPP_3_12_0::TUVIKType<Leaf>(new TQTIN_3_12_0::TUVIKSoundingRTreeCoverLeaf(sounding, box, true)),
                    op < 2 ? Tree::LeafOverlap::OWN_TEST : Tree::LeafOverlap::BOX);
            }
            check(tree.getCount() == boxes.size());
        } else if (op == 6) {
            const Box query = readBox(in);
            Tree::LeafList found;
            tree.search(query, found);
            // Filled in rising id order, so it compares with the sorted ids as it stands.
            std::vector<std::int64_t> expected;
            for (std::size_t id = 0; id < boxes.size(); ++id)
                if (boxes[id].intersects(query))
                    expected.push_back(static_cast<std::int64_t>(id));
            check(ids(found) == expected);

            // searchAny asks about the same leaves in the same order and
            // stops at the first whose id is a multiple of the divisor.
            const std::int64_t divisor = in.next() % 8 + 1;
            std::size_t asked = 0;
            const Leaf *first = tree.searchAny(query, [&](const Leaf &leaf) {
                check(asked < found.size() && &leaf == found[asked]);
                ++asked;
                return static_cast<const TUVIKSoundingRTreeLeaf &>(leaf).m_Sounding.id % divisor == 0;
            });
            const auto accepted = std::find_if(found.begin(), found.end(), [divisor](const Leaf *leaf) {
                return static_cast<const TUVIKSoundingRTreeLeaf *>(leaf)->m_Sounding.id % divisor == 0;
            });
            // With found ids 5, 3, 8, 4 and divisor 4, the search must return leaf 8 after asking
            // three leaves. When nothing matches, it must return null after asking all of them, or
            // none if `found` is empty.
            check(accepted == found.end()
                      ? first == nullptr && asked == found.size()
                      : first == *accepted && asked == static_cast<std::size_t>(accepted - found.begin()) + 1);
        } else {
            const auto copy = tree.getRoot().clone();
            check(static_cast<bool>(copy));
            Tree::LeafList fromCopy;
            Tree::LeafList fromTree;
            const Box all = tree.getRoot().getBox();
            static_cast<const Internal &>(*copy).search(all, fromCopy);
            tree.search(all, fromTree);
            // Compares ids, not addresses, so the check holds whether or not the clone has leaves
            // of its own. An empty tree runs both searches but their results are not compared.
            check(tree.getCount() == 0 || ids(fromCopy) == ids(fromTree));
        }
    }
    return 0;
}
