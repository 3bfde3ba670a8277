// Random trees against a linear scan over every inserted box: search lists
// every overlapping leaf, searchAny stops at the first one its test accepts.
#include "RTreeInvariants.h"
#include "TestLeaves.h"

#include <tqtools3d/suppression/TUVIKRTree.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using namespace tqtest;
using Tree = TUVIKPP_3_12_0::TUVIKRTree<double, 2>;
using Internal = TUVIKPP_3_12_0::TUVIKRTreeInternal<double, 2>;

// Cover trees take leaves from coverLeaf and insert them as BOX, Box trees take BoxLeaf objects
// under OWN_TEST, and Mixed trees draw the class and the overlap rule afresh for each insert.
enum class Kind { Cover, Box, Mixed };

struct Config {
    unsigned int capacity;
    int count;
    Kind kind;
    bool checkEveryInsert;
};

// Record of one insert. Its index in the vector equals the leaf's identifier, which lets the
// linear scan name leaves without touching the tree.
struct Inserted {
    Box box;
    bool hidden;
};

// Points, thin slivers, small and large boxes, and repeats of earlier boxes.
Box randomBox(std::mt19937_64 &random, const std::vector<Inserted> &earlier)
{
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    std::uniform_real_distribution<double> small(0.0, 5.0);
    std::uniform_real_distribution<double> large(0.0, 300.0);
    const double x = coordinate(random);
    const double y = coordinate(random);
    // Out of ten draws, three give points, one a horizontal sliver, one a vertical sliver, one a
    // large box, one a repeat and three a small box.
    switch (random() % 10) {
    case 0:
    case 1:
    case 2:
        return Box(x, y, x, y);
    case 3:
        return Box(x, y, x + large(random), y);
    case 4:
        return Box(x, y, x, y + large(random));
    case 5:
        return Box(x, y, x + large(random), y + large(random));
    case 6:
        // Guards the first insert, where a modulo by the empty vector's size would divide by zero;
        // that draw falls through to a small box.
        if (!earlier.empty())
            return earlier[random() % earlier.size()].box;
        [[fallthrough]];
    default:
        return Box(x, y, x + small(random), y + small(random));
    }
}

bool closedOverlap(const Box &a, const Box &b)
{
    // Closed intervals, so touching counts: [0, 10] and [10, 20] overlap at 10.
    return a.getMin(0) <= b.getMax(0) && b.getMin(0) <= a.getMax(0) && a.getMin(1) <= b.getMax(1) &&
           b.getMin(1) <= a.getMax(1);
}

// The depth-first order through each child's own intersects, not the boxes a node keeps.
void depthFirst(const Internal &node, const Box &query, std::vector<std::int64_t> &ids)
{
    for (std::size_t i = 0; i < node.getNumChildren(); ++i) {
        const Node *child = node.getChild(i);
        if (!child->intersects(query))
            continue;
        // A child that is not an internal node must be a leaf, which is why the other branch can
        // use a static cast.
        if (const auto *internal = dynamic_cast<const Internal *>(child))
            depthFirst(*internal, query, ids);
        else
            ids.push_back(leafId(static_cast<const Leaf *>(child)));
    }
}

// Which leaves a searchAny test accepts, by identifier.
struct Acceptance {
    const char *name;
    // Gets the whole expected order as well as the identifier, so that a test can depend on a
    // leaf's place in it.
    bool (*accepts)(std::int64_t id, const std::vector<std::int64_t> &order);
};

// These cover a search that runs to the end empty-handed, one that stops at once, one that stops
// somewhere between (ids 3, 10, 17 and so on) and one that succeeds at the final leaf.
const Acceptance ACCEPTANCES[] = {
    {"none", [](std::int64_t, const std::vector<std::int64_t> &) { return false; }},
    {"every leaf", [](std::int64_t, const std::vector<std::int64_t> &) { return true; }},
    {"one id in seven", [](std::int64_t id, const std::vector<std::int64_t> &) { return id % 7 == 3; }},
    {"the last in order",
     [](std::int64_t id, const std::vector<std::int64_t> &order) { return !order.empty() && id == order.back(); }},
};

// searchAny asks about the leaves of `order` one by one and stops at the first accepted.
void checkSearchAny(const Tree &tree, const Box &query, const std::vector<std::int64_t> &order)
{
    for (const Acceptance &acceptance : ACCEPTANCES) {
        SCOPED_TRACE(acceptance.name);
        std::vector<std::int64_t> expectedAsked;
        // Means nothing found; it cannot clash with a leaf, since identifiers start at 0.
        std::int64_t expectedFound = -1;
        for (const std::int64_t id : order) {
            expectedAsked.push_back(id);
            if (acceptance.accepts(id, order)) {
                expectedFound = id;
                break;
            }
        }
        std::vector<std::int64_t> asked;
        const Leaf *found = tree.searchAny(query, [&](const Leaf &leaf) {
            asked.push_back(leafId(&leaf));
            return acceptance.accepts(asked.back(), order);
        });
        // Comparing the questions as well as the result pins both the order and the early stop.
        // With order {5, 10, 4} and one id in seven, 5 is refused and 10 accepted, so 4 must not
        // be asked about.
        ASSERT_EQ(asked, expectedAsked);
        ASSERT_EQ(found == nullptr ? -1 : leafId(found), expectedFound);
    }
}

void runOracle(const Config &config, std::uint64_t seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", capacity " << config.capacity << ", " << config.count
                                    << " leaves");
    std::mt19937_64 random(seed);
    Tree tree(config.capacity);
    std::vector<Inserted> inserted;
    for (int id = 0; id < config.count; ++id) {
        const Box box = randomBox(random, inserted);
        const bool asBoxLeaf = config.kind == Kind::Box || (config.kind == Kind::Mixed && random() % 2 == 0);
        // Hidden leaves are BoxLeaf objects under OWN_TEST here, never tested by their box, so the
        // scan can simply leave them out.
        const bool hidden = asBoxLeaf && random() % 20 == 0;
        // Cover leaves go in to be tested by their box; in mixed trees some
        // are asked their own intersects, beside the leaves of the other class.
        const bool byBox = !asBoxLeaf && (config.kind != Kind::Mixed || random() % 2 == 0);
        inserted.push_back({box, hidden});
        const std::uint32_t count =
            tree.insert(asBoxLeaf ? LeafHandle(new BoxLeaf(box, id, hidden)) : coverLeaf(box, id),
                        byBox ? Tree::LeafOverlap::BOX : Tree::LeafOverlap::OWN_TEST);
        ASSERT_EQ(count, static_cast<std::uint32_t>(id + 1));
        // True for counts 1, 2, 4, 8 and so on: id 7 gives 8 & 7 = 0, while id 6 gives 7 & 6 = 6.
        // Large trees are thus checked at a few sizes and once more at the end.
        const bool powerOfTwo = ((id + 1) & id) == 0;
        if (config.checkEveryInsert || powerOfTwo || id + 1 == config.count) {
            ASSERT_EQ(checkInvariants(tree), "") << "after insert " << id;
        }
    }

    std::vector<Box> queries;
    for (int i = 0; i < 150; ++i)
        queries.push_back(randomBox(random, inserted));
    // The root's box reaches each leaf; the next query lies wholly below the coordinate range,
    // which starts at 0, and must find nothing.
    queries.push_back(tree.getRoot().getBox());
    queries.push_back(Box(-10, -10, -1, -1));
    Tree::LeafList found;
    for (const Box &query : queries) {
        std::vector<std::int64_t> expected;
        for (std::size_t id = 0; id < inserted.size(); ++id)
            if (!inserted[id].hidden && closedOverlap(inserted[id].box, query))
                expected.push_back(static_cast<std::int64_t>(id));
        std::vector<std::int64_t> order;
        depthFirst(tree.getRoot(), query, order);

        // search appends, so leaves of the previous query would otherwise be counted again.
        found.clear();
        tree.search(query, found);
        std::vector<std::int64_t> ids;
        for (const Leaf *leaf : found)
            ids.push_back(leafId(leaf));
        // The order is compared before sorting destroys it. The sorted list is then held against
        // the scan, which collects identifiers in ascending order, so a leaf listed twice fails
        // too.
        ASSERT_EQ(ids, order) << "not in depth-first order";
        std::sort(ids.begin(), ids.end());
        ASSERT_EQ(ids, expected);
        checkSearchAny(tree, query, order);
    }
}

class TUVIKRTreeOracle : public testing::TestWithParam<Config> {};

TEST_P(TUVIKRTreeOracle, SearchAndSearchAnyMatchALinearScan)
{
    for (const std::uint64_t seed : {1u, 7u, 42u, 2026u})
        runOracle(GetParam(), seed);
}

// The three small trees are checked after each insert; from 10000 leaves on, walking the whole
// tree that often would cost too much.
INSTANTIATE_TEST_SUITE_P(CapacitiesAndLeafKinds, TUVIKRTreeOracle,
                         testing::Values(Config{2, 800, Kind::Cover, true}, Config{3, 1000, Kind::Mixed, true},
                                         Config{50, 2000, Kind::Cover, true}, Config{4, 20000, Kind::Cover, false},
                                         Config{8, 20000, Kind::Box, false}, Config{7, 10000, Kind::Mixed, false},
                                         Config{50, 30000, Kind::Mixed, false},
                                         Config{50, 100000, Kind::Cover, false}));

} // namespace
