// Repair of hand-made and random selections: failing soundings are added back
// shoalest first until every test passes, and thinning drops only what can go.

#include "ValidationFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::METRE_SCALE;
using tqtest::ValidationFixture;
using Point = ValidationFixture::Point;
using Report = TUVIKValidationReport;

namespace {

std::vector<std::int64_t> idsOf(const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings)
{
    std::vector<std::int64_t> ids;
    for (const auto &s : soundings)
        ids.push_back(s.id);
    return ids;
}

struct RepairCase {
    const char *name;
    std::vector<Point> kept;
    std::vector<Point> dropped;
    std::vector<std::int64_t> added; ///< the fewest additions, in order
};

const std::vector<Point> TRIANGLE = {{0, 0, 10}, {10, 0, 10}, {0, 10, 10}};

const std::vector<RepairCase> REPAIR_CASES = {
    {"nothing fails", TRIANGLE, {{2, 2, 12}, {20, 20, 11}}, {}},
    // Once (2, 2) is kept, the deeper shoals inside lie in triangles with it.
    {"one shoal covers the others", TRIANGLE, {{3, 3, 6}, {2, 2, 5}, {6, 1, 7}}, {4}},
    {"on an edge", TRIANGLE, {{5, 0, 5}, {5, 0.2, 6}}, {3}},
    {"outside within the tolerance", TRIANGLE, {{5, -0.4, 5}, {11, 11, 20}}, {3}},
    {"two apart", TRIANGLE, {{1, 1, 5}, {11, 11, 20}, {20, -0.3, 1}}, {5, 3}},
    {"collinear kept", {{0, 0, 10}, {10, 0, 10}, {20, 0, 10}}, {{5, 0.3, 5}, {15, 0.2, 4}}, {4, 3}},
    {"fewer than three kept", {{0, 0, 10}}, {{0, 0, 5}}, {1}},
    {"none kept", {}, {{0, 0, 5}, {3, 0, 7}}, {0}},
};

TEST(SelectionRepair, ReachesZeroFailuresWithTheFewestAdditions)
{
    for (const RepairCase &c : REPAIR_CASES) {
        SCOPED_TRACE(c.name);
        ValidationFixture fixture(c.kept, c.dropped);
        TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
        TUVIKRepairReport repaired;
        ASSERT_EQ(validator.repair(fixture.kept, false, repaired), 0);
        EXPECT_EQ(idsOf(repaired.added), c.added);
        EXPECT_TRUE(repaired.dropped.empty());
        EXPECT_TRUE(repaired.validation.passes());
        EXPECT_TRUE(repaired.validation.shoalestKept);
        EXPECT_EQ(repaired.soundings.size(), c.kept.size() + c.added.size());

        // The repaired selection passes when validated afresh.
        Report report;
        ASSERT_EQ(validator.validate(repaired.soundings, report), 0);
        EXPECT_TRUE(report.passes());
        EXPECT_EQ(report.numKeptSoundings, repaired.soundings.size());
    }
}

TEST(SelectionRepair, ThinDropsKeptSoundingsAnAddedShoalerOneConflictsWith)
{
    // Radius 3 m. The suppression kept (0, 0) and (10, 0) at 10 but missed the
    // shoal (1, 0) at 2 (a partition edge, say). Once it is added, kept (0, 0)
    // lies within its radius and can go; (10, 0) is out of its reach and stays.
    ValidationFixture fixture({{0, 0, 10}, {10, 0, 10}, {5, 8, 10}}, {{1, 0, 2}});
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-1e9, 1e9, 3}}), false), 0);

    TUVIKRepairReport unthinned;
    ASSERT_EQ(validator.repair(fixture.kept, false, unthinned), 0);
    EXPECT_EQ(idsOf(unthinned.added), std::vector<std::int64_t>{3});
    EXPECT_TRUE(unthinned.validation.passes());
    ASSERT_EQ(unthinned.validation.legibilityConflicts.size(), 1u); // repair never hides it
    EXPECT_EQ(unthinned.validation.legibilityConflicts[0].first, 3u);
    EXPECT_EQ(unthinned.validation.legibilityConflicts[0].second, 0u);

    TUVIKRepairReport thinned;
    ASSERT_EQ(validator.repair(fixture.kept, true, thinned), 0);
    EXPECT_EQ(idsOf(thinned.added), std::vector<std::int64_t>{3});
    EXPECT_EQ(idsOf(thinned.dropped), std::vector<std::int64_t>{0});
    EXPECT_EQ(idsOf(thinned.soundings), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(thinned.validation.passes());
    EXPECT_TRUE(thinned.validation.legibilityConflicts.empty());
}

TEST(SelectionRepair, ThinKeepsWhatAnotherTestNeeds)
{
    // Kept (0, 0) at 4 conflicts with the added (1, 0) at 2 but is the only
    // shoal-enough corner for the dropped (-2, 0) at 5, beyond reach of (1, 0).
    ValidationFixture fixture({{0, 0, 4}, {10, 0, 10}}, {{1, 0, 2}, {-2, 0, 5}});
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-1e9, 1e9, 2.5}}), false), 0);
    TUVIKRepairReport thinned;
    ASSERT_EQ(validator.repair(fixture.kept, true, thinned), 0);
    EXPECT_EQ(idsOf(thinned.added), std::vector<std::int64_t>{2});
    EXPECT_TRUE(thinned.dropped.empty());
    EXPECT_TRUE(thinned.validation.passes());
    EXPECT_EQ(thinned.validation.legibilityConflicts.size(), 1u);
}

TEST(SelectionRepair, RandomSelectionsPassAfterRepairAndThin)
{
    // Scattered positions, and whole metres on a small square, where added
    // soundings land on edges, at kept positions and on common circles.
    for (const bool whole : {false, true})
        for (unsigned int seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (whole ? ", whole metres" : ""));
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> uniform(0.0, 100.0), depth(0.0, 30.0);
            const auto coordinate = [&](std::mt19937 &r) { return whole ? std::floor(uniform(r) / 5.0) : uniform(r); };
            std::vector<Point> kept, dropped;
            for (int i = 0; i < 30; ++i)
                kept.push_back({coordinate(random), coordinate(random), depth(random)});
            for (int i = 0; i < 400; ++i)
                dropped.push_back({coordinate(random), coordinate(random), depth(random)});
            ValidationFixture fixture(kept, dropped);
            TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
            ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-1e9, 1e9, 6}}), false), 0);
            for (const bool thin : {false, true}) {
                TUVIKRepairReport repaired;
                ASSERT_EQ(validator.repair(fixture.kept, thin, repaired), 0);
                EXPECT_TRUE(repaired.validation.passes());
                EXPECT_TRUE(repaired.validation.shoalestKept);
                EXPECT_EQ(repaired.soundings.size(), kept.size() + repaired.added.size() - repaired.dropped.size());
                Report report;
                ASSERT_EQ(validator.validate(repaired.soundings, report), 0);
                EXPECT_TRUE(report.passes());
                // The first addition is the shoalest failing sounding.
                for (const auto &a : repaired.added)
                    EXPECT_LE(repaired.added.front().position.z, a.position.z);
            }
        }
}

} // namespace
