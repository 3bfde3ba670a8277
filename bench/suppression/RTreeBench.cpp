// The R-tree of kept soundings beside Boost.Geometry's R-tree with the same
// kind of linear split: inserts, window queries and the selection loop, listing
// every hit and stopping at the first.
#include "RTreeBenchData.h"
#include "support/BenchSupport.h"

#include <tqtools3d/suppression/TUVIKRTree.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeRadLeaf.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cstdint>
#include <iterator>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Tree = TUVIKPP_3_12_0::TUVIKRTree<double, 2>;
// Radius leaves overlap a query exactly where their boxes do: the tree tests them from the box it keeps.
constexpr Tree::LeafOverlap BY_BOX = Tree::LeafOverlap::BOX;
using Internal = TUVIKPP_3_12_0::TUVIKRTreeInternal<double, 2>;
using Leaf = TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2>;
using LeafHandle = TUVIKPP_3_12_0::TUVIKType<Leaf>;
using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
using tqbench::Point;
using TQTIN_3_12_0::TUVIKSoundingRTreeRadLeaf;

using BoostPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;
using BoostInline = bgi::rtree<BoostBox, bgi::linear<50, 25>>;

// Boost holding pointers to leaves whose box comes from a virtual call, as ours are.
struct VirtualBox {
    using result_type = BoostBox;
    // Boost calls this whenever it needs a leaf's box, on insertion as in a query, so a test must
    // follow the pointer and make the virtual call before it can compare coordinates. The inline
    // variant reads the box straight from the node.
    BoostBox operator()(const Leaf *leaf) const
    {
        // One getBox call serves all four coordinates; asking for each coordinate separately would
        // repeat the virtual call and weigh this variant down.
        const Box box = leaf->getBox();
        return BoostBox(BoostPoint(box.getMin(0), box.getMin(1)), BoostPoint(box.getMax(0), box.getMax(1)));
    }
};
using BoostPointer = bgi::rtree<const Leaf *, bgi::linear<50, 25>, VirtualBox>;

// The same 50 as in the bgi::linear<50, 25> types above. Change them together, or the ratios
// compare node sizes instead of implementations.
constexpr unsigned int capacity = 50;
// A window meets a box when their centres lie within 1e-4 of each other on both axes. With a
// million uniform points that is about 1e6 * (2e-4)^2 = 0.04 hits a query, and 0.4 with ten
// million, so most searches come back empty.
constexpr float windowHalfSide = 5e-5f;    // boxes and windows of side 1e-4
constexpr float selectionHalfSide = 5e-4f; // candidates of the selection loop, side 1e-3

// Unscoped, because the values index orderNames and convert to the int in the cache key of
// positions.
enum Order { RANDOM, HILBERT };
// Entries follow the values of Order. The names also become part of the benchmark names, which
// main spells out again for its ratios.
const char *const orderNames[] = {"random", "hilbert"};

// The large count bypasses tqbench::sized; registerAll leaves the large cases out of a smoke run
// instead.
std::size_t leafCount(bool large) { return large ? 10000000 : tqbench::sized(1000000, 100000); }
std::size_t queryCount() { return tqbench::sized(1000000, 10000); }

// Makes a set of points on first use and keeps it for the rest of the run. Both orders start from
// the same seed, so they hold the same points and differ only in insertion order. The returned
// reference stays valid when other sets are added, because a std::map does not move its entries.
const std::vector<Point> &positions(bool large, Order order)
{
    static std::map<std::pair<bool, int>, std::vector<Point>> cache;
    std::vector<Point> &points = cache[{large, order}];
    if (points.empty()) {
        points = tqbench::randomPoints(leafCount(large), 20261222);
        if (order == HILBERT)
            points = tqbench::hilbertOrder(std::move(points));
    }
    return points;
}

Box squareAround(const Point &point, float halfSide)
{
    // This is the float value that radiusLeaf also receives, widened to double, so the Boost boxes
    // and the windows start from the same rounded half side as the leaves.
    const double r = halfSide;
    return Box(point.x - r, point.y - r, point.x + r, point.y + r);
}

BoostBox boostBox(const Box &box)
{
    return BoostBox(BoostPoint(box.getMin(0), box.getMin(1)), BoostPoint(box.getMax(0), box.getMax(1)));
}

// Makes the leaf that stands for squareAround(point, radius) in the trees of leaves. Pass the same
// half side to both functions, or the variants index different squares and their hit counts part.
// The position gets z = 0, since the trees work in x and y only.
LeafHandle radiusLeaf(const Point &point, std::int64_t id, float radius)
{
    TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct sounding;
    sounding.position = TUVIKCompGeom::TUVIKVector3D(point.x, point.y, 0.0);
    sounding.id = id;
    return LeafHandle(new TUVIKSoundingRTreeRadLeaf(sounding, radius));
}

const std::vector<Box> &queries()
{
    // Seed 77 differs from the one in positions, so windows fall independently of the leaves. With
    // the same seed each window would be centred on a leaf and hit at least that one.
    static const std::vector<Box> windows = [] {
        std::vector<Box> result;
        for (const Point &point : tqbench::randomPoints(queryCount(), 77))
            result.push_back(squareAround(point, windowHalfSide));
        return result;
    }();
    return windows;
}

// --- building -------------------------------------------------------------

std::unique_ptr<Tree> buildOurs(const std::vector<Point> &points)
{
    auto tree = std::make_unique<Tree>(capacity);
    std::int64_t id = 0;
    for (const Point &point : points)
        tree->insert(radiusLeaf(point, id++, windowHalfSide), BY_BOX);
    return tree;
}

std::unique_ptr<BoostInline> buildBoostInline(const std::vector<Point> &points)
{
    auto tree = std::make_unique<BoostInline>();
    for (const Point &point : points)
        tree->insert(boostBox(squareAround(point, windowHalfSide)));
    return tree;
}

// Boost over pointers: the tree plus the leaves it points to, which it does not own.
struct PointerTree {
    // Declared before the tree so that it is destroyed after it: the tree holds raw pointers to
    // these leaves.
    std::vector<std::unique_ptr<Leaf>> leaves;
    BoostPointer tree;
};

std::unique_ptr<PointerTree> buildBoostPointer(const std::vector<Point> &points)
{
    auto result = std::make_unique<PointerTree>();
    // Spares the timed build the regrowth of this vector. The tree's pointers do not depend on it,
    // since regrowth moves the unique_ptrs and not the leaves.
    result->leaves.reserve(points.size());
    std::int64_t id = 0;
    for (const Point &point : points) {
        // The unique_ptr takes over the pointer that release returns, and the tree then gets a
        // plain copy of it.
        result->leaves.emplace_back(radiusLeaf(point, id++, windowHalfSide).release());
        result->tree.insert(result->leaves.back().get());
    }
    return result;
}

// Builds a new tree in each iteration through `build`, which returns a unique_ptr. Callers pass
// positions(...) as an argument, so the points are generated before the loop starts and never
// inside the timing.
template <typename Build> void timeInsert(benchmark::State &state, const std::vector<Point> &points, Build build)
{
    for (auto _ : state) {
        auto tree = build(points);
        benchmark::DoNotOptimize(tree.get());
        // The tree is destroyed with the clock stopped. Left to the end of the scope, its
        // destructor would run after ResumeTiming and count as insertion.
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["leaves"] = static_cast<double>(points.size());
}

void insertOurs(benchmark::State &state, bool large, Order order)
{
    timeInsert(state, positions(large, order), buildOurs);
}
void insertBoostInline(benchmark::State &state, bool large, Order order)
{
    timeInsert(state, positions(large, order), buildBoostInline);
}
void insertBoostPointer(benchmark::State &state, bool large, Order order)
{
    timeInsert(state, positions(large, order), buildBoostPointer);
}

// Resident memory with the heap's free memory handed back first, so that a
// difference measures what a tree occupies.
std::size_t residentNow()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return tqbench::currentResidentBytes();
}

// --- queries --------------------------------------------------------------

// Every variant must find the same number of hits on the same data.
void checkHits(benchmark::State &state, const std::string &data, std::size_t hits)
{
    // Lives across benchmarks: emplace stores the count of the first variant that ran on `data`
    // and leaves it alone afterwards. If tq finds 40000 hits on "random", the Boost variants must
    // find 40000 there too.
    static std::map<std::string, std::size_t> seen;
    const auto found = seen.emplace(data, hits);
    if (found.first->second != hits)
        state.SkipWithError("a variant found a different number of hits");
    state.counters["hits"] = static_cast<double>(hits);
}

std::string dataName(bool large, Order order) { return std::string(large ? "10M/" : "") + orderNames[order]; }

// Leaf boxes a search tests: the children of every leaf-level node it visits.
std::size_t leafTests(const Internal &node, const Box &query)
{
    std::size_t tests = 0;
    for (std::size_t i = 0; i < node.getNumChildren(); ++i) {
        const auto *child = dynamic_cast<const Internal *>(node.getChild(i));
        // A child that is no internal node marks the leaf level. Leaves and internal nodes do not
        // share a parent, so this happens at the first child, before anything has been added to
        // `tests`.
        if (child == nullptr)
            return node.getNumChildren();
        if (child->intersects(query))
            tests += leafTests(*child, query);
    }
    return tests;
}

void queryOurs(benchmark::State &state, bool large, Order order)
{
    // The baseline comes before the build, and the peak is reset after it, so both differences
    // below cover the build alone. Points that an earlier case has cached are already in the
    // baseline.
    const std::size_t before = residentNow();
    tqbench::resetPeakResident();
    const std::unique_ptr<Tree> tree = buildOurs(positions(large, order));
    const std::size_t peak = tqbench::peakResidentBytes() - before;
    const std::size_t resident = residentNow() - before;
    std::size_t hits = 0;
    Tree::LeafList found;
    for (auto _ : state) {
        // Restarted in each pass, so that the count is that of one pass and does not depend on how
        // many iterations the benchmark library chooses.
        hits = 0;
        for (const Box &query : queries()) {
            found.clear();
            tree->search(query, found);
            hits += found.size();
        }
    }
    checkHits(state, dataName(large, order), hits);
    std::size_t tests = 0;
    // The walk runs after the timed loop and on at most the first 10000 windows, enough for an
    // average; the counter divides by the same `sample`.
    const std::size_t sample = std::min<std::size_t>(queries().size(), 10000);
    for (std::size_t i = 0; i < sample; ++i)
        tests += leafTests(tree->getRoot(), queries()[i]);
    // Held as double so that the per-leaf divisions below keep their fractions.
    const double leaves = tree->getCount();
    state.counters["leaves"] = leaves;
    state.counters["levels"] = tree->getDepth();
    state.counters["leafTests/query"] = static_cast<double>(tests) / static_cast<double>(sample);
    state.counters["memSize/leaf"] = tree->getRoot().getMemSize() / leaves;
    state.counters["resident/leaf"] = static_cast<double>(resident) / leaves;
    state.counters["peak/leaf"] = static_cast<double>(peak) / leaves;
}

void queryBoostInline(benchmark::State &state, bool large, Order order)
{
    const std::size_t before = residentNow();
    tqbench::resetPeakResident();
    const std::unique_ptr<BoostInline> tree = buildBoostInline(positions(large, order));
    const std::size_t peak = tqbench::peakResidentBytes() - before;
    const std::size_t resident = residentNow() - before;
    std::size_t hits = 0;
    std::vector<BoostBox> found;
    for (auto _ : state) {
        hits = 0;
        for (const Box &query : queries()) {
            // The back_inserter appends, so without this each query would count the hits of the
            // earlier ones again. Clearing keeps the vector's capacity, which spares later queries
            // the allocation.
            found.clear();
            tree->query(bgi::intersects(boostBox(query)), std::back_inserter(found));
            hits += found.size();
        }
    }
    checkHits(state, dataName(large, order), hits);
    state.counters["resident/leaf"] = static_cast<double>(resident) / static_cast<double>(tree->size());
    state.counters["peak/leaf"] = static_cast<double>(peak) / static_cast<double>(tree->size());
}

void queryBoostPointer(benchmark::State &state, bool large, Order order)
{
    const std::unique_ptr<PointerTree> tree = buildBoostPointer(positions(large, order));
    std::size_t hits = 0;
    std::vector<const Leaf *> found;
    for (auto _ : state) {
        hits = 0;
        for (const Box &query : queries()) {
            found.clear();
            tree->tree.query(bgi::intersects(boostBox(query)), std::back_inserter(found));
            hits += found.size();
        }
    }
    checkHits(state, dataName(large, order), hits);
}

// --- the selection loop: a query per candidate, an insert when nothing overlaps ---

const std::vector<Point> &candidates() { return positions(false, RANDOM); }

// One selection per pass: `offer` decides on each candidate and inserts it into
// the tree when nothing kept overlaps; the tree is destroyed outside the timing.
template <typename MakeTree, typename Offer, typename Count>
void runSelection(benchmark::State &state, MakeTree makeTree, Offer offer, Count count)
{
    std::size_t kept = 0;
    for (auto _ : state) {
        auto tree = makeTree();
        // Advances for rejected candidates too, so a kept leaf's id is its index in candidates().
        std::int64_t id = 0;
        for (const Point &point : candidates())
            offer(*tree, point, id++);
        kept = count(*tree);
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    // All selection variants share this key, so listing the hits and stopping at the first must
    // keep equally many.
    checkHits(state, "selection", kept);
}

auto makeOurs() { return std::make_unique<Tree>(capacity); }
auto makeBoostInline() { return std::make_unique<BoostInline>(); }
std::size_t countOurs(const Tree &tree) { return tree.getCount(); }
std::size_t countBoost(const BoostInline &tree) { return tree.size(); }

void selectOurs(benchmark::State &state)
{
    // Declared outside the lambda and captured by reference, so one list serves all candidates.
    Tree::LeafList found;
    runSelection(
        state, makeOurs,
        [&found](Tree &tree, const Point &point, std::int64_t id) {
            found.clear();
            tree.search(squareAround(point, selectionHalfSide), found);
            if (found.empty())
                tree.insert(radiusLeaf(point, id, selectionHalfSide), BY_BOX);
        },
        countOurs);
}

void selectBoostInline(benchmark::State &state)
{
    std::vector<BoostBox> found;
    runSelection(
        state, makeBoostInline,
        [&found](BoostInline &tree, const Point &point, std::int64_t) {
            // One box serves as query and as inserted value, so what is tested is exactly what is
            // kept.
            const BoostBox box = boostBox(squareAround(point, selectionHalfSide));
            found.clear();
            tree.query(bgi::intersects(box), std::back_inserter(found));
            if (found.empty())
                tree.insert(box);
        },
        countBoost);
}

// The same loop asking only whether anything overlaps: the search stops at the first hit.
void selectAnyOurs(benchmark::State &state)
{
    runSelection(
        state, makeOurs,
        [](Tree &tree, const Point &point, std::int64_t id) {
            // The predicate accepts whatever leaf it is offered, so the first overlap ends the
            // search, and nullptr means that nothing overlaps.
            if (tree.searchAny(squareAround(point, selectionHalfSide), [](const Leaf &) { return true; }) == nullptr)
                tree.insert(radiusLeaf(point, id, selectionHalfSide), BY_BOX);
        },
        countOurs);
}

void selectAnyBoostInline(benchmark::State &state)
{
    runSelection(
        state, makeBoostInline,
        [](BoostInline &tree, const Point &point, std::int64_t) {
            const BoostBox box = boostBox(squareAround(point, selectionHalfSide));
            // A query iterator searches lazily: qbegin advances to the first match only, and
            // equals qend when there is none.
            if (tree.qbegin(bgi::intersects(box)) == tree.qend())
                tree.insert(box);
        },
        countBoost);
}

// The names built here are the keys that main's ratios refer to; rename them in both places.
void registerAll()
{
    const auto ms = benchmark::kMillisecond;
    for (const Order order : {RANDOM, HILBERT}) {
        const std::string name = orderNames[order];
        // The arguments after the function are stored and passed on behind the state: `false`
        // selects the normal size, `true` the ten million.
        benchmark::RegisterBenchmark(("insert/" + name + "/tq").c_str(), insertOurs, false, order)->Unit(ms);
        benchmark::RegisterBenchmark(("insert/" + name + "/boost_inline").c_str(), insertBoostInline, false, order)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("insert/" + name + "/boost_pointer").c_str(), insertBoostPointer, false, order)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("query/" + name + "/tq").c_str(), queryOurs, false, order)->Unit(ms);
        benchmark::RegisterBenchmark(("query/" + name + "/boost_inline").c_str(), queryBoostInline, false, order)
            ->Unit(ms);
        benchmark::RegisterBenchmark(("query/" + name + "/boost_pointer").c_str(), queryBoostPointer, false, order)
            ->Unit(ms);
    }
    benchmark::RegisterBenchmark("select/tq", selectOurs)->Unit(ms);
    benchmark::RegisterBenchmark("select/boost_inline", selectBoostInline)->Unit(ms);
    benchmark::RegisterBenchmark("select_any/tq", selectAnyOurs)->Unit(ms);
    benchmark::RegisterBenchmark("select_any/boost_inline", selectAnyBoostInline)->Unit(ms);
    if (!tqbench::smokeRun()) {
        benchmark::RegisterBenchmark("insert10M/random/tq", insertOurs, true, RANDOM)->Unit(ms);
        benchmark::RegisterBenchmark("insert10M/random/boost_inline", insertBoostInline, true, RANDOM)->Unit(ms);
        benchmark::RegisterBenchmark("query10M/random/tq", queryOurs, true, RANDOM)->Unit(ms);
        benchmark::RegisterBenchmark("query10M/random/boost_inline", queryBoostInline, true, RANDOM)->Unit(ms);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // This only registers the cases; the builds below still come before any measurement.
    registerAll();
    // One build of each kind first, so that the first measured variant does
    // not alone pay for the heap's first growth.
    buildOurs(positions(false, RANDOM)).reset();
    buildBoostInline(positions(false, RANDOM)).reset();
    std::vector<tqbench::Ratio> ratios;
    for (const std::string order : {"random", "hilbert"}) {
        ratios.push_back({"insert/" + order + "/tq", "insert/" + order + "/boost_inline", 1.25, "insert"});
        ratios.push_back({"query/" + order + "/tq", "query/" + order + "/boost_inline", 1.5, "query, inline values"});
        // The same tq query is set against both Boost variants, so its name appears in two ratios.
        ratios.push_back(
            {"query/" + order + "/tq", "query/" + order + "/boost_pointer", 0.5, "query, pointers to virtual leaves"});
    }
    ratios.push_back({"select/tq", "select/boost_inline", 1.5, "selection loop"});
    ratios.push_back({"select_any/tq", "select_any/boost_inline", 1.5, "selection loop, stopping at the first hit"});
    ratios.push_back({"insert10M/random/tq", "insert10M/random/boost_inline", 1.25, "insert, 10 million"});
    ratios.push_back({"query10M/random/tq", "query10M/random/boost_inline", 1.5, "query, 10 million"});
    return tqbench::runAndReportRatios(argc, argv, ratios);
}
