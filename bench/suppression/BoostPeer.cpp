/*
 * Thins soundings with two greedy competitions, each against an R-tree of what has been kept so
 * far. Both first round and sort the caller's vector, so the lowest z is served first, then take
 * the soundings one at a time: query the tree, drop the sounding on a hit, otherwise insert its
 * shape and record its id. The radius version compares positions with the circles of kept
 * soundings, the overplot version compares label boxes. Since a dropped sounding never enters the
 * tree, it suppresses nothing, and the result depends on the order.
 */
#include "BoostPeer.h"

#include <tqtools3d/platform/display/TUVIKSoundingSymbolizer.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tqbench {

namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using BoostPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;

// The box encloses the circle and is what the tree indexes; the centre and radius serve the exact
// test.
struct KeptRadius {
    BoostBox box;
    double x, y;
    float radius;
    std::int64_t id;
};

struct KeptLabel {
    BoostBox box;
    std::int64_t id;
};

// Tells the tree which part of a value to index. It returns a reference into the value, so no box
// is copied.
template <typename Value> struct BoxOf {
    using result_type = const BoostBox &;
    result_type operator()(const Value &value) const { return value.box; }
};

template <typename Value> struct SameId {
    bool operator()(const Value &a, const Value &b) const { return a.id == b.id; }
};

// Depths to the suppression's stored resolution of 0.1 mm, which its labels
// show and its order uses; then its order: z, then y, then x, ascending.
void storeAndSortLowZFirst(std::vector<Sounding> &soundings)
{
    // Changes the caller's depths: 12.34567 becomes 123457 steps, or 12.3457. This must precede
    // the sort, because depths that become equal are then ordered by y and x.
    for (Sounding &s : soundings)
        s.position.z = std::round(s.position.z / 0.0001) * 0.0001;
    std::sort(soundings.begin(), soundings.end(), [](const Sounding &a, const Sounding &b) {
        return std::tie(a.position.z, a.position.y, a.position.x) < std::tie(b.position.z, b.position.y, b.position.x);
    });
}

// Whether any kept value meets `predicates`: query() with an output iterator
// that drops the values, so that no query allocates.
template <typename Tree, typename Predicates> bool anyFound(const Tree &tree, const Predicates &predicates)
{
    // query returns the number of matches, so anything but 0 means a hit.
    return tree.query(predicates, boost::make_function_output_iterator([](const auto &) {})) != 0;
}

BoostBox square(double x, double y, double half)
{
    return BoostBox(BoostPoint(x - half, y - half), BoostPoint(x + half, y + half));
}

} // namespace

void boostRadiusCompetition(std::vector<Sounding> &soundings, const std::vector<RadiusRow> &rows, double resolution,
                            std::vector<std::int64_t> &kept)
{
    kept.clear();
    storeAndSortLowZFirst(soundings);
    bgi::rtree<KeptRadius, bgi::linear<50, 25>, BoxOf<KeptRadius>, SameId<KeptRadius>> tree;
    const double half = 0.5 * resolution;
    for (const Sounding &s : soundings) {
        const double x = s.position.x, y = s.position.y;
        // The kept sounding's radius decides, not the candidate's, and its edge counts as inside.
        // With radius 10 around (0, 0), a candidate at (6, 8) is dropped as 100 <= 100, while (8,
        // 8) lies in the box but has 128 and passes this test.
        const auto within = [x, y](const KeptRadius &other) {
            const double dx = x - other.x, dy = y - other.y, r = static_cast<double>(other.radius);
            return dx * dx + dy * dy <= r * r;
        };
        if (anyFound(tree, bgi::intersects(square(x, y, half)) && bgi::satisfies(within)))
            continue;
        // The first matching row wins. A depth outside all rows ends up with the radius of the
        // last row, and an empty table gives 0.
        double radius = 0.0;
        for (const RadiusRow &row : rows) {
            radius = row.radius;
            if (row.zFrom <= s.position.z && s.position.z < row.zTo)
                break;
        }
        // Narrowed before the box is built, so that the box and the exact test use the same
        // radius.
        const auto r = static_cast<float>(radius);
        tree.insert(KeptRadius{square(x, y, static_cast<double>(r)), x, y, r, s.id});
        kept.push_back(s.id);
    }
}

bool boostOverplotCompetition(std::vector<Sounding> &soundings, const LabelSetting &labels,
                              std::vector<std::int64_t> &kept)
{
    kept.clear();
    storeAndSortLowZFirst(soundings);
    bgi::rtree<KeptLabel, bgi::linear<50, 25>, BoxOf<KeptLabel>, SameId<KeptLabel>> tree;
    TUVIKPP_3_12_0::TUVIKArray<double> position(3);
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> first, second;
    for (const Sounding &s : soundings) {
        position[0] = s.position.x;
        position[1] = s.position.y;
        // The label is measured from the magnitude, while the order above still uses the signed
        // depth.
        position[2] = std::fabs(s.position.z);
        // A failure ends the whole competition; kept then holds just the soundings accepted so
        // far.
        if (TUVIKPP_3_12_0::TUVIKSoundingSymbolizer::getCovers(
                position, true, labels.scale, labels.scale, *labels.system, *labels.symbols, *labels.font,
                *labels.attributes, 0.0, 0, *labels.rounding, first, second) != 0)
            return false;
        // Corners 0 and 2 are passed as the minimum and maximum corners of the box. A label may
        // have a second footprint, and an empty array means it has one.
        BoostBox boxes[2] = {BoostBox(BoostPoint(first[0][0], first[0][1]), BoostPoint(first[2][0], first[2][1])),
                             BoostBox()};
        const int count = second.empty() ? 1 : 2;
        if (count == 2)
            boxes[1] = BoostBox(BoostPoint(second[0][0], second[0][1]), BoostPoint(second[2][0], second[2][1]));
        // All footprints are tested before any is inserted, so a label cannot be suppressed by its
        // own other part.
        bool suppressed = false;
        for (int i = 0; i < count && !suppressed; ++i)
            suppressed = anyFound(tree, bgi::intersects(boxes[i]));
        if (suppressed)
            continue;
        for (int i = 0; i < count; ++i)
            tree.insert(KeptLabel{boxes[i], s.id});
        kept.push_back(s.id);
    }
    return true;
}

} // namespace tqbench
