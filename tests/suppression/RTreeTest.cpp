// Insertion, split and search rules of the R-tree, on small trees whose shape is known.
#include "RTreeInvariants.h"
#include "TestLeaves.h"

#include <tqtools3d/suppression/TUVIKRTree.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeLeaf.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace tqtest;
using Tree = TUVIKPP_3_12_0::TUVIKRTree<double, 2>;
using Internal = TUVIKPP_3_12_0::TUVIKRTreeInternal<double, 2>;
using InternalHandle = TUVIKPP_3_12_0::TUVIKType<Internal>;
constexpr Tree::LeafOverlap BY_BOX = Tree::LeafOverlap::BOX;

// Valid just for a node whose children are leaves, because the static cast does not check. The
// order is that of the children in the node.
std::vector<std::int64_t> leafIds(const Internal &node)
{
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < node.getNumChildren(); ++i)
        ids.push_back(leafId(static_cast<const Leaf *>(node.getChild(i))));
    return ids;
}

const Internal &internalChild(const Internal &node, std::size_t index)
{
    // The cast to a reference throws std::bad_cast when the child is a leaf, so a tree of
    // unexpected shape fails the test instead of being misread.
    return dynamic_cast<const Internal &>(*node.getChild(index));
}

// Identifiers come back in the order search lists them; callers that care about the set alone sort
// them first.
std::vector<std::int64_t> searchIds(const Tree &tree, const Box &query)
{
    Tree::LeafList found;
    tree.search(query, found);
    std::vector<std::int64_t> ids;
    for (const Leaf *leaf : found)
        ids.push_back(leafId(leaf));
    return ids;
}

TEST(TUVIKRTree, NewTreeFindsNothingAndItsRootHasTheEmptyBox)
{
    const Tree tree(50);
    EXPECT_EQ(tree.getCount(), 0u);
    // An inverted box, with minimum above maximum, is the neutral start for growing: joined with a
    // first box it becomes exactly that box.
    EXPECT_EQ(tree.getRoot().getBox(), Box(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX));
    EXPECT_TRUE(searchIds(tree, Box(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX)).empty());
    EXPECT_EQ(tree.searchAny(Box(-DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX), [](const Leaf &) { return true; }), nullptr);
    EXPECT_EQ(tree.getRoot().getReservedCapacity(), 50u);
}

TEST(TUVIKRTree, LeafFiftyOneSplitsTheRootIntoTwentyFiveAndTwentySix)
{
    Tree tree(50);
    for (int id = 0; id < 50; ++id)
        tree.insert(coverLeaf(Box(id, id % 7, id + 0.5, id % 7 + 0.5), id));
    // Depth 1 means the root holds the leaves itself, filled exactly to its capacity.
    EXPECT_EQ(tree.getDepth(), 1u);
    EXPECT_EQ(tree.getRoot().getNumChildren(), 50u);

    EXPECT_EQ(tree.insert(coverLeaf(Box(25, 3, 25, 3), 50)), 51u);
    EXPECT_EQ(tree.getDepth(), 2u);
    const Internal &root = tree.getRoot();
    ASSERT_EQ(root.getNumChildren(), 2u);
    const std::size_t first = internalChild(root, 0).getNumChildren();
    const std::size_t second = internalChild(root, 1).getNumChildren();
    // Half of 50 is the least a node may hold, so 51 entries can end as 25 and 26. Which side gets
    // the larger share is left open.
    EXPECT_EQ(std::min(first, second), 25u);
    EXPECT_EQ(first + second, 51u);
    EXPECT_EQ(checkInvariants(tree), "");
}

TEST(TUVIKRTree, BoxesThatOnlyTouchTheQueryAreFound)
{
    // Seven boxes exceed the capacity of 4, so the root has split and touching must also count for
    // the boxes of inner nodes on the way down.
    Tree tree(4);
    const Box query(10, 10, 20, 20);
    const Box boxes[] = {
        Box(0, 0, 10, 10),    // corner
        Box(20, 15, 30, 16),  // right edge
        Box(12, 0, 13, 10),   // lower edge
        Box(15, 20, 15, 20),  // point on the upper edge
        Box(20.5, 0, 30, 30), // just beyond
        Box(0, 20.25, 9, 30), // just beyond
        Box(10, 10, 20, 20),  // the query itself
    };
    for (std::size_t i = 0; i < sizeof boxes / sizeof boxes[0]; ++i)
        tree.insert(coverLeaf(boxes[i], static_cast<std::int64_t>(i)));
    std::vector<std::int64_t> ids = searchIds(tree, query);
    std::sort(ids.begin(), ids.end());
    // Box 4 starts at x = 20.5 and box 5 at y = 20.25, both past the query's edge at 20. The rest
    // share at least one point with it.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{0, 1, 2, 3, 6}));
}

// A leaf is asked its own intersects unless its inserter said that the box
// decides; a hidden leaf said to be tested by its box is then found.
TEST(TUVIKRTree, SearchAppendsToTheListAndTestsEachLeafAsItsInserterSaid)
{
    Tree tree(4);
    tree.insert(coverLeaf(Box(0, 0, 1, 1), 0), BY_BOX);
    tree.insert(LeafHandle(new BoxLeaf(Box(0, 0, 1, 1), 1, true)));
    tree.insert(LeafHandle(new BoxLeaf(Box(0, 0, 1, 1), 2)));
    tree.insert(LeafHandle(new BoxLeaf(Box(0, 0, 1, 1), 3, true)), BY_BOX);
    // The null entry already in the list shows that search neither clears nor reads what it is
    // given. Four leaves fit one node, so the hits follow in insertion order, without leaf 1,
    // which is hidden and asked its own test.
    Tree::LeafList found{nullptr};
    tree.search(Box(0.5, 0.5, 0.5, 0.5), found);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], nullptr);
    EXPECT_EQ(leafId(found[1]), 0);
    EXPECT_EQ(leafId(found[2]), 2);
    EXPECT_EQ(leafId(found[3]), 3);
}

// A node with one internal child per box, each holding one leaf of that box;
// the point is inserted and the child that received it is reported.
std::size_t childChosenFor(const std::vector<Box> &children, const Box &point)
{
    Internal node(4);
    for (std::size_t i = 0; i < children.size(); ++i) {
        InternalHandle child(new Internal(4));
        // The leaf goes in before the child joins the node, so the child already has its box when
        // the node takes it.
        child->addChild(coverLeaf(children[i], static_cast<std::int64_t>(i)));
        node.addChild(child);
    }
    // False means no split: the chosen child goes from one leaf to two, well within 4. That count
    // of two is what gives the choice away below.
    EXPECT_FALSE(node.insert(coverLeaf(point, 99), point, 4));
    for (std::size_t i = 0; i < children.size(); ++i)
        if (internalChild(node, i).getNumChildren() == 2)
            return i;
    // An index past the end, which matches no expected choice, when no child received the point.
    return children.size();
}

TEST(TUVIKRTreeInternal, ChoosesLeastEnlargementThenLeastAreaThenTheFirst)
{
    struct Case {
        const char *what;
        std::vector<Box> children;
        Box point;
        std::size_t chosen;
    };
    // In the last case the unit box would grow from area 1 to 5 * 1.5 = 7.5, by 6.5, and the large
    // one from 100 to 10 * 10.5 = 105, by 5, so the larger box wins. In the two tie cases both
    // boxes have area 4 and would grow to 5.
    const Case cases[] = {
        {"a point on a box's edge costs no enlargement", {Box(0, 0, 10, 10), Box(20, 0, 21, 1)}, Box(10, 5, 10, 5), 0},
        {"a point inside costs no enlargement", {Box(20, 0, 21, 1), Box(0, 0, 10, 10)}, Box(3, 3, 3, 3), 1},
        {"equal enlargement: the smaller area", {Box(0, 0, 10, 10), Box(0, 0, 5, 5)}, Box(2, 2, 2, 2), 1},
        {"equal enlargement and area: the first", {Box(0, 0, 2, 2), Box(3, 0, 5, 2)}, Box(2.5, 1, 2.5, 1), 0},
        {"equal enlargement and area: the first", {Box(3, 0, 5, 2), Box(0, 0, 2, 2)}, Box(2.5, 1, 2.5, 1), 0},
        {"least enlargement beats least area", {Box(0, 0, 1, 1), Box(0, 2, 10, 12)}, Box(5, 1.5, 5, 1.5), 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(childChosenFor(c.children, c.point), c.chosen) << c.what;
}

TEST(TUVIKRTreeInternal, LinearSplitFollowsItsSeedTieAndStopRules)
{
    struct Case {
        const char *what;
        unsigned int capacity;
        std::vector<Box> boxes; // in insertion order; the last one splits the root
        std::vector<std::int64_t> oldNode;
        std::vector<std::int64_t> newNode;
    };
    const Box p(1, 1, 1, 1);
    const Box unit(0, 0, 1, 1);
    const Box far(10, 10, 11, 11);
    const Box nearFar(9, 9, 10, 10);
    // Each expected list starts with the node's seed, followed by the remaining entries taken from
    // the highest identifier down. In the second case the x separation is 5 - 1 = 4 and the y
    // separation 10 - 1 = 9; relative to the full extents that is 4/6 against 9/11, so y wins
    // either way. In the third, leaves 3 and 2 join seed 4, after which seed 0 must get leaf 1 to
    // reach two entries, although leaf 1 lies nearer the other node.
    const Case cases[] = {
        {"all equal: seeds are the first two, the last entry goes to the new node on equal counts",
         3,
         {p, p, p, p},
         {0, 2},
         {1, 3}},
        {"y replaces the x seeds only with a strictly greater separation",
         2,
         {Box(0, 0, 1, 1), Box(5, 0, 6, 1), Box(2, 10, 3, 11)},
         {2},
         {0, 1}},
        {"the new node takes the rest once it needs all of them",
         4,
         {unit, nearFar, nearFar, nearFar, far},
         {4, 3, 2},
         {0, 1}},
        {"the old node takes the rest when it is below the minimum",
         4,
         {unit, unit, unit, unit, far},
         {4, 1},
         {0, 3, 2}},
    };
    for (const Case &c : cases) {
        Tree tree(c.capacity);
        // Each case has one box more than its capacity, so exactly the last insert splits the
        // root.
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            tree.insert(coverLeaf(c.boxes[i], static_cast<std::int64_t>(i)));
        const Internal &root = tree.getRoot();
        // Stops here if there was no split, since the lines below read both children.
        ASSERT_EQ(root.getNumChildren(), 2u) << c.what;
        EXPECT_EQ(leafIds(internalChild(root, 0)), c.oldNode) << c.what;
        EXPECT_EQ(leafIds(internalChild(root, 1)), c.newNode) << c.what;
    }
}

TEST(TUVIKRTree, CapacitiesBelowTwoAreRaisedToTwo)
{
    for (const unsigned int capacity : {0u, 1u}) {
        Tree tree(capacity);
        EXPECT_EQ(tree.getCapacity(), 2u);
        // Boxes repeat after 37 * 11 = 407 identifiers, so the splits also meet equal boxes.
        for (int id = 0; id < 1000; ++id)
            tree.insert(coverLeaf(Box(id % 37, id % 11, id % 37 + 1, id % 11 + 1), id));
        EXPECT_EQ(checkInvariants(tree), "");
        // At capacity 2 half full is a single entry, so the invariants alone would accept long
        // chains of one-child nodes. A thousand leaves need at least 10 levels, as 2^10 = 1024.
        EXPECT_LE(tree.getDepth(), 30u); // not a level per insert
        EXPECT_EQ(searchIds(tree, tree.getRoot().getBox()).size(), 1000u);
    }
}

TEST(TUVIKRTree, EmptyHandlesInsertNothing)
{
    Tree tree(4);
    // The return value is the unchanged leaf count, 0 here and 1 after the real leaf below.
    EXPECT_EQ(tree.insert(LeafHandle()), 0u);
    tree.insert(coverLeaf(Box(0, 0, 1, 1), 0));
    EXPECT_EQ(tree.insert(LeafHandle()), 1u);
    Internal node(4);
    EXPECT_FALSE(node.insert(LeafHandle(), Box(0, 0, 1, 1), 4));
    EXPECT_FALSE(node.split(NodeHandle(), 4));
    EXPECT_EQ(node.getNumChildren(), 0u);
}

TEST(TUVIKRTreeInternal, AnEmptyNodeTakesItsFirstEntryWithoutSplitting)
{
    // Even a capacity of 0 must not split an empty node: a split needs two entries to part, and
    // there is just the new one.
    for (const unsigned int capacity : {4u, 0u}) {
        Internal inserted(4);
        EXPECT_FALSE(inserted.insert(coverLeaf(Box(0, 0, 1, 1), 0), Box(0, 0, 1, 1), capacity)) << capacity;
        EXPECT_EQ(inserted.getNumChildren(), 1u) << capacity;
    }
    Internal split(4);
    // Calling split directly on an empty node likewise just adds the entry and takes over its box.
    EXPECT_FALSE(split.split(coverLeaf(Box(2, 2, 3, 3), 1), 4));
    EXPECT_EQ(split.getNumChildren(), 1u);
    EXPECT_EQ(split.getBox(), Box(2, 2, 3, 3));
}

TEST(TUVIKRTreeInternal, ANodeGrowsBeyondItsReservationWhenGivenMore)
{
    Internal node(2);
    // The limit is the capacity passed with each call, 50 here, not the 2 reserved at
    // construction, so nine leaves stay in one node.
    for (int id = 0; id < 9; ++id)
        EXPECT_FALSE(node.insert(coverLeaf(Box(id, 0, id, 1), id), Box(id, 0, id, 1), 50));
    EXPECT_EQ(node.getNumChildren(), 9u);
    // A lower bound, as the amount by which the storage grows is not part of the rule.
    EXPECT_GE(node.getReservedCapacity(), 9u);
    EXPECT_EQ(node.getBox(), Box(0, 0, 8, 1));
    Tree::LeafList found;
    node.search(Box(2, 0.5, 4, 0.5), found);
    // The query spans x from 2 to 4 and meets the segments at 2, 3 and 4, listed in insertion
    // order.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(leafId(found[0]), 2);
    EXPECT_EQ(leafId(found[2]), 4);
    NodeHandle copy = node.clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(dynamic_cast<const Internal &>(*copy).getNumChildren(), 9u);
}

TEST(TUVIKRTree, MemSizeGrowsByAtLeastEachLeaf)
{
    Tree tree(4);
    unsigned int previous = tree.getRoot().getMemSize();
    EXPECT_EQ(previous, sizeof(Internal));
    for (int id = 0; id < 300; ++id) {
        tree.insert(coverLeaf(Box(id % 13, id % 17, id % 13 + 1, id % 17 + 1), id));
        const unsigned int size = tree.getRoot().getMemSize();
        // Also a lower bound: an insert that splits a node adds the new node's size on top of the
        // leaf's.
        ASSERT_GE(size, previous + TQTIN_3_12_0::TUVIKSoundingRTreeLeaf::MEM_SIZE) << "after leaf " << id;
        previous = size;
    }
    // Three leaves under capacity 4 cause no split, so the size can be given exactly: one node
    // plus 3 * 48 = 144 bytes.
    Tree small(4);
    for (int id = 0; id < 3; ++id)
        small.insert(coverLeaf(Box(0, 0, 1, 1), id));
    EXPECT_EQ(small.getRoot().getMemSize(), sizeof(Internal) + 3 * 48);
}

TEST(TUVIKRTreeInternal, CloneIsDeepAndIndependent)
{
    // Cover leaves tested by their box, and hidden leaves, half of them said
    // to be tested by their box: a clone tests each leaf as the original does.
    auto original = std::make_unique<Tree>(5);
    // Counts the leaves a search over everything must return: the 266 ordinary ones and the 67
    // hidden ones inserted by box, 333 of 400. The other 67 hidden leaves refuse by their own
    // test.
    std::size_t visible = 0;
    for (int id = 0; id < 400; ++id) {
        // The moduli scatter the leaves over x from 0 to 100 and y from 0 to 96, which the query
        // up to 200 used below covers entirely.
        const double x = (id * 37) % 101;
        const double y = (id * 53) % 97;
        if (id % 3 == 0) {
            const bool byBox = id % 2 == 0;
            original->insert(LeafHandle(new BoxLeaf(Box(x, y, x + 2, y + 1), id, true)),
                             byBox ? BY_BOX : Tree::LeafOverlap::OWN_TEST);
            visible += byBox ? 1 : 0;
        } else {
            original->insert(coverLeaf(Box(x, y, x, y), id), BY_BOX);
            ++visible;
        }
    }
    NodeHandle copy = original->getRoot().clone();
    ASSERT_TRUE(copy);
    const auto &cloned = dynamic_cast<const Internal &>(*copy);
    EXPECT_EQ(cloned.getBox(), original->getRoot().getBox());
    EXPECT_EQ(cloned.getMemSize(), original->getRoot().getMemSize());
    EXPECT_EQ(cloned.getReservedCapacity(), 5u);

    const Box queries[] = {Box(10, 10, 30, 40), Box(0, 0, 0, 0), original->getRoot().getBox()};
    for (const Box &query : queries) {
        Tree::LeafList fromOriginal;
        Tree::LeafList fromClone;
        original->search(query, fromOriginal);
        cloned.search(query, fromClone);
        ASSERT_EQ(fromClone.size(), fromOriginal.size());
        for (std::size_t i = 0; i < fromClone.size(); ++i) {
            // Different addresses with equal identifiers at equal places show that the leaves
            // themselves were copied and the child order kept.
            EXPECT_NE(fromClone[i], fromOriginal[i]);
            EXPECT_EQ(leafId(fromClone[i]), leafId(fromOriginal[i]));
        }
    }
    // Destroying the clone must leave the original whole. The reference cloned dangles from here
    // on and must not be used again.
    copy.reset();
    EXPECT_EQ(searchIds(*original, Box(0, 0, 200, 200)).size(), visible);

    NodeHandle second = original->getRoot().clone();
    // The reverse case: the clone must own its leaves, since the original and its leaves are gone
    // before the search.
    original.reset();
    Tree::LeafList found;
    dynamic_cast<const Internal &>(*second).search(Box(0, 0, 200, 200), found);
    EXPECT_EQ(found.size(), visible);
}

// A leaf that cannot be copied: a clone of a subtree holding it fails as a whole.
class UncopyableLeaf : public BoxLeaf {
public:
    using BoxLeaf::BoxLeaf;
    // An empty handle is how a clone reports failure.
    NodeHandle clone() const override { return NodeHandle(); }
};

TEST(TUVIKRTreeInternal, CloneOfASubtreeWithAnUncopyableLeafIsEmpty)
{
    // With 21 leaves and at most three per node the tree has at least three levels, so the failure
    // must be passed up through inner nodes to the root.
    Tree tree(3);
    for (int id = 0; id < 20; ++id)
        tree.insert(coverLeaf(Box(id, 0, id, 0), id));
    tree.insert(LeafHandle(new UncopyableLeaf(Box(5, 0, 5, 0), 20)));
    EXPECT_FALSE(tree.getRoot().clone());
    // The failed clone leaves the tree usable: the search returns leaves 0 to 19 and the
    // uncopyable one at x = 5.
    EXPECT_EQ(searchIds(tree, Box(0, 0, 30, 0)).size(), 21u);
}

} // namespace
