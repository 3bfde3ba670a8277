// The validator's tests against brute force over the same triangulation:
// every triangle and edge examined for every dropped sounding, and every pair
// of kept soundings for legibility, on random
// selections with integer positions, so that soundings on edges, at kept
// positions, collinear and cocircular kept soundings all occur.

#include "ValidationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::METRE_SCALE;
using tqtest::ValidationFixture;
using Point = ValidationFixture::Point;
using Report = TUVIKValidationReport;

namespace {

constexpr double EDGE_TOLERANCE = 0.37;  // metres at 1 : 1000; no squared distance of the grid equals it
constexpr double MATCH_TOLERANCE = 0.01; // the source's resolution
constexpr int SIDE = 20;

double orientation(const Point &a, const Point &b, const Point &c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); // exact on these small integers
}

bool inClosedTriangle(const Point &p, const Point &a, const Point &b, const Point &c)
{
    const double o1 = orientation(a, b, p), o2 = orientation(b, c, p), o3 = orientation(c, a, p);
    return (o1 >= 0 && o2 >= 0 && o3 >= 0) || (o1 <= 0 && o2 <= 0 && o3 <= 0);
}

double squaredDistanceToSegment(const Point &p, const Point &a, const Point &b)
{
    const double ux = b.x - a.x, uy = b.y - a.y, length2 = ux * ux + uy * uy;
    const double t = std::clamp(((p.x - a.x) * ux + (p.y - a.y) * uy) / length2, 0.0, 1.0);
    const double dx = p.x - a.x - t * ux, dy = p.y - a.y - t * uy;
    return dx * dx + dy * dy;
}

// Whole radii put kept soundings exactly on one another's rim (3-4-5).
double radiusFor(double z) { return z < 5 ? 2.0 : 5.0; }

TEST(SelectionValidatorOracle, AgreesWithBruteForceOverTheTriangulation)
{
    for (unsigned int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> coordinate(0, SIDE), depth(0, 10);
        const int numKept = std::uniform_int_distribution<int>(3, 40)(random);
        std::vector<Point> kept, dropped;
        for (int i = 0; i < numKept; ++i)
            kept.push_back({double(coordinate(random)), double(coordinate(random)), double(depth(random))});
        for (int i = 0; i < 300; ++i) {
            // Half-integer positions too: on edges of unit slopes, inside cells.
            const double x = 0.5 * std::uniform_int_distribution<int>(-2, 2 * SIDE + 2)(random);
            const double y = 0.5 * std::uniform_int_distribution<int>(-2, 2 * SIDE + 2)(random);
            dropped.push_back({x, y, double(depth(random))});
        }
        ValidationFixture fixture(kept, dropped);
        TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
        ASSERT_EQ(validator.setEdgeTolerance(EDGE_TOLERANCE), 0);
        ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-1e9, 5, 2.0}, {5, 1e9, 5.0}}), false), 0);
        std::vector<TUVIKSelectionValidator::Triangle> triangles;
        ASSERT_EQ(validator.triangulate(fixture.kept, triangles), 0);
        if (triangles.empty())
            continue; // all collinear
        Report report;
        ASSERT_EQ(validator.validate(fixture.kept, report), 0);

        // A vertex stands for every kept sounding at its position, at the shoalest depth there.
        std::map<std::pair<double, double>, double> depthAt;
        for (const Point &k : kept) {
            const auto at = depthAt.emplace(std::make_pair(k.x, k.y), k.z).first;
            at->second = std::min(at->second, k.z);
        }
        const auto vertexDepth = [&](std::uint32_t i) { return depthAt.at({kept[i].x, kept[i].y}); };
        std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
        for (const auto &t : triangles)
            for (int i = 0; i < 3; ++i)
                edges.insert(std::minmax(t[static_cast<std::size_t>(i)], t[static_cast<std::size_t>((i + 1) % 3)]));

        std::map<std::int64_t, std::set<int>> expected, found;
        for (std::size_t i = 0; i < dropped.size(); ++i) {
            const Point &p = dropped[i];
            const auto id = static_cast<std::int64_t>(kept.size() + i);
            const auto at = depthAt.find({p.x, p.y});
            bool triangle = false;
            if (at != depthAt.end()) {
                triangle = p.z < at->second;
            } else {
                for (const auto &t : triangles)
                    triangle = triangle || (inClosedTriangle(p, kept[t[0]], kept[t[1]], kept[t[2]]) &&
                                            p.z < std::min({vertexDepth(t[0]), vertexDepth(t[1]), vertexDepth(t[2])}));
            }
            bool edge = false;
            for (const auto &e : edges)
                edge = edge ||
                       (squaredDistanceToSegment(p, kept[e.first], kept[e.second]) <= EDGE_TOLERANCE * EDGE_TOLERANCE &&
                        p.z < std::min(vertexDepth(e.first), vertexDepth(e.second)));
            bool reached = false, covered = false;
            for (const Point &k : kept) {
                const double r = radiusFor(k.z) + MATCH_TOLERANCE;
                if ((k.x - p.x) * (k.x - p.x) + (k.y - p.y) * (k.y - p.y) <= r * r) {
                    reached = true;
                    covered = covered || k.z <= p.z;
                }
            }
            if (triangle)
                expected[id].insert(Report::TRIANGLE_FAILURE);
            if (edge)
                expected[id].insert(Report::EDGE_FAILURE);
            if (!reached)
                expected[id].insert(Report::UNCOVERED);
            else if (!covered)
                expected[id].insert(Report::SHOAL_INVERSION);
        }
        for (const Report::Failure &f : report.failures) {
            found[f.sounding.id].insert(f.type);
            if (f.type != Report::TRIANGLE_FAILURE || f.kept[1] == Report::NO_KEPT)
                continue;
            // The triangle named holds the sounding, and all its vertices are deeper.
            const Point p{f.sounding.position.x, f.sounding.position.y, f.sounding.position.z};
            EXPECT_TRUE(inClosedTriangle(p, kept[f.kept[0]], kept[f.kept[1]], kept[f.kept[2]]));
            for (const std::uint32_t k : f.kept)
                EXPECT_LT(p.z, vertexDepth(k));
        }
        EXPECT_EQ(found, expected);
        EXPECT_EQ(report.numFailingSoundings, expected.size());

        // Legibility: j lies within i's radius and competes after it (shoaler
        // first, then by y, by x and by index), listed by i and then j.
        const auto competesBefore = [&](std::size_t i, std::size_t j) {
            return std::make_tuple(kept[i].z, kept[i].y, kept[i].x, i) <
                   std::make_tuple(kept[j].z, kept[j].y, kept[j].x, j);
        };
        std::vector<std::pair<std::uint32_t, std::uint32_t>> expectedConflicts, foundConflicts;
        for (std::uint32_t i = 0; i < kept.size(); ++i)
            for (std::uint32_t j = 0; j < kept.size(); ++j) {
                const double dx = kept[j].x - kept[i].x, dy = kept[j].y - kept[i].y, r = radiusFor(kept[i].z);
                if (i != j && competesBefore(i, j) && dx * dx + dy * dy <= r * r)
                    expectedConflicts.emplace_back(i, j);
            }
        for (const Report::Conflict &c : report.legibilityConflicts)
            foundConflicts.emplace_back(c.first, c.second);
        EXPECT_EQ(foundConflicts, expectedConflicts);
    }
}

TEST(SelectionValidatorOracle, LegibilityOfACrowdedSelectionAgreesWithBruteForce)
{
    // Thousands of kept soundings with hundreds within each one's radius:
    // long lists of partners, and more kept soundings than one digit of the
    // sort of their indices holds. Whole depths tie often.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0.0, 100.0);
    std::uniform_int_distribution<int> depth(0, 10);
    std::vector<Point> kept;
    for (int i = 0; i < 2500; ++i)
        kept.push_back({coordinate(random), coordinate(random), double(depth(random))});
    ValidationFixture fixture(kept, {});
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-1e9, 5, 12.0}, {5, 1e9, 25.0}}), false), 0);
    Report report;
    ASSERT_EQ(validator.validate(fixture.kept, report), 0);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected, found;
    for (std::uint32_t i = 0; i < kept.size(); ++i)
        for (std::uint32_t j = 0; j < kept.size(); ++j) {
            const double dx = kept[j].x - kept[i].x, dy = kept[j].y - kept[i].y, r = kept[i].z < 5 ? 12.0 : 25.0;
            const bool after = std::make_tuple(kept[i].z, kept[i].y, kept[i].x, i) <
                               std::make_tuple(kept[j].z, kept[j].y, kept[j].x, j);
            if (i != j && after && dx * dx + dy * dy <= r * r)
                expected.emplace_back(i, j);
        }
    for (const Report::Conflict &c : report.legibilityConflicts)
        found.emplace_back(c.first, c.second);
    std::vector<std::size_t> partners(kept.size());
    for (const auto &pair : expected)
        ++partners[pair.first];
    EXPECT_GT(*std::max_element(partners.begin(), partners.end()), 200u);
    EXPECT_EQ(found, expected);
}

} // namespace
