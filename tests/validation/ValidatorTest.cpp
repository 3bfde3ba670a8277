// The triangle, edge and reach tests of the validator on hand-made selections.

#include "ValidationFixtures.h"

#include <tqtools3d/validation/TUVIKValidationStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::METRE_SCALE;
using tqtest::ValidationFixture;
using Point = ValidationFixture::Point;
using Report = TUVIKValidationReport;
using Bias = TUVIKSoundingSuppression::Bias_Type;

namespace {

// Fills the unused slots of a reported triple. The expected triples put it last because the test
// sorts the reported ones in ascending order, so it must compare above every real kept index.
constexpr std::uint32_t NO = Report::NO_KEPT;

// One dropped sounding set against a handful of kept ones. Depths are written for the low bias,
// where a smaller z is shoaler; the test derives the high bias run by negating them. A dropped 5
// among kept 10, 10, 10 fails the triangle test, but with one vertex at 4 it passes, since that
// vertex is already shoaler.
struct TriangleEdgeCase {
    const char *name;
    std::vector<Point> kept;
    Point dropped;
    bool failsTriangle;
    bool failsEdge;
    // Indices into `kept`, in ascending order. Cases without a triangle failure leave it {}, which
    // makes three zeros that are not compared with anything.
    std::array<std::uint32_t, 3> triangle; ///< expected kept soundings when it fails the triangle test
};

// A right triangle with legs of 10 m. The point (2, 2) used by many cases lies inside and 2 m from
// both legs, well over the 0.5 m tolerance, so there the triangle test decides alone. Moving the
// dropped point to y = 0.3 brings the edge test in as well.
const std::vector<Point> TRIANGLE = {{0, 0, 10}, {10, 0, 10}, {0, 10, 10}};
// Three kept soundings on one line span no triangle, so these cases reach the edge test alone,
// except where the dropped sounding sits exactly on a kept one.
const std::vector<Point> LINE = {{0, 0, 10}, {10, 0, 10}, {20, 0, 10}};

// Edge tolerance 0.5 mm at 1 : 1000, so 0.5 m.
const std::vector<TriangleEdgeCase> TRIANGLE_EDGE_CASES = {
    {"shoal inside", TRIANGLE, {2, 2, 5}, true, false, {0, 1, 2}},
    {"deeper inside", TRIANGLE, {2, 2, 12}, false, false, {}},
    {"as deep as the shoalest vertex", TRIANGLE, {2, 2, 10}, false, false, {}},
    {"one vertex shoaler", {{0, 0, 4}, {10, 0, 10}, {0, 10, 10}}, {2, 2, 5}, false, false, {}},
    {"on an edge", TRIANGLE, {5, 0, 5}, true, true, {0, 1, 2}},
    {"inside near an edge", TRIANGLE, {5, 0.3, 5}, true, true, {0, 1, 2}},
    {"outside within the tolerance", TRIANGLE, {5, -0.4, 5}, false, true, {}},
    {"outside beyond the tolerance", TRIANGLE, {5, -0.6, 5}, false, false, {}},
    {"outside near a shoaler end", {{0, 0, 4}, {10, 0, 10}, {0, 10, 10}}, {5, -0.4, 5}, false, false, {}},
    {"at a kept position, shoaler", TRIANGLE, {0, 0, 5}, true, true, {0, NO, NO}},
    {"at a kept position, deeper", TRIANGLE, {0, 0, 15}, false, false, {}},
    {"collinear kept, near the line", LINE, {5, 0.3, 5}, false, true, {}},
    {"collinear kept, off the line", LINE, {5, 0.7, 5}, false, false, {}},
    {"collinear kept, beyond the last", LINE, {20.4, 0, 5}, false, true, {}},
    {"collinear kept, at a kept position", LINE, {10, 0, 5}, true, true, {1, NO, NO}},
    {"duplicate kept, the shoaler counts",
     {{0, 0, 10}, {0, 0, 3}, {10, 0, 10}, {0, 10, 10}},
     {2, 2, 5},
     false,
     false,
     {}},
    {"duplicate kept, both deeper",
     {{0, 0, 10}, {0, 0, 8}, {10, 0, 10}, {0, 10, 10}},
     {2, 2, 5},
     true,
     false,
     {1, 2, 3}},
    {"two kept, near their edge", {{0, 0, 10}, {10, 0, 10}}, {5, 0.4, 5}, false, true, {}},
    {"one kept, near it", {{0, 0, 10}}, {0.3, 0, 5}, false, false, {}},
    {"one kept, at it", {{0, 0, 10}}, {0, 0, 5}, true, false, {0, NO, NO}},
    {"none kept", {}, {0, 0, 5}, false, false, {}},
};

// Reads the counter of the type, with the enum value as index, and not the list of failures, which
// the test checks separately.
bool hasFailure(const Report &report, Report::Failure_Type type)
{
    return report.numFailures[static_cast<std::size_t>(type)] != 0;
}

// Runs each case under both biases. Negating every z turns shoaler into deeper, and the bias turns
// it back, so both runs must give the same failures and one table serves for both.
TEST(SelectionValidator, TriangleAndEdgeTestsOnHandMadeSelections)
{
    for (const TriangleEdgeCase &c : TRIANGLE_EDGE_CASES)
        for (const Bias bias : {TUVIKSoundingSuppression::LOW_Z_BIAS, TUVIKSoundingSuppression::HIGH_Z_BIAS}) {
            const bool high = bias == TUVIKSoundingSuppression::HIGH_Z_BIAS;
            SCOPED_TRACE(std::string(c.name) + (high ? ", high bias" : ", low bias"));
            // The same mirroring that `negated` does for the kept soundings. Negating only one of
            // the two sets would change which sounding is shoaler and so the expected result.
            const std::vector<Point> dropped = {high ? Point{c.dropped.x, c.dropped.y, -c.dropped.z} : c.dropped};
            ValidationFixture fixture(high ? tqtest::negated(c.kept) : c.kept, dropped);
            TUVIKSelectionValidator validator(fixture.source, bias, METRE_SCALE);
            ASSERT_EQ(validator.getStatus(), 0);
            // The default tolerance is 0.5 chart millimetres; at 1 : 1000 that is 0.5 m, the limit
            // the distances in the table are built around: 0.4 is within, 0.6 is beyond.
            EXPECT_DOUBLE_EQ(validator.getEdgeTolerance(), 0.5);
            Report report;
            ASSERT_EQ(validator.validate(fixture.kept, report), 0);

            EXPECT_EQ(report.numKeptSoundings, c.kept.size());
            EXPECT_EQ(report.numDroppedSoundings, 1u);
            EXPECT_EQ(report.numUnmatchedKept, 0u);
            // No radius mode has been set, so the reach test does not run and cannot add failures
            // to those counted below.
            EXPECT_FALSE(report.reachTested);
            EXPECT_EQ(hasFailure(report, Report::TRIANGLE_FAILURE), c.failsTriangle);
            EXPECT_EQ(hasFailure(report, Report::EDGE_FAILURE), c.failsEdge);
            EXPECT_EQ(report.passes(), !c.failsTriangle && !c.failsEdge);
            for (const Report::Failure &f : report.failures) {
                // The fixture numbers the kept soundings from 0 and the dropped one after them, so
                // its identifier equals the number of kept ones: 3 for a plain triangle, 0 when
                // none is kept.
                EXPECT_EQ(f.sounding.id, static_cast<std::int64_t>(c.kept.size()));
                if (f.type == Report::TRIANGLE_FAILURE) {
                    // The order in which a triangle's vertices are reported is left open, so a
                    // copy is sorted before the comparison; the report itself is const here.
                    std::array<std::uint32_t, 3> kept = f.kept;
                    std::sort(kept.begin(), kept.end());
                    EXPECT_EQ(kept, c.triangle);
                } else {
                    EXPECT_EQ(f.type, Report::EDGE_FAILURE);
                    // An edge needs two kept soundings, so the second slot must be filled. That is
                    // why the case with one kept sounding 0.3 m away expects no edge failure.
                    EXPECT_NE(f.kept[1], NO);
                    EXPECT_LE(f.distance, 0.5);
                }
            }
        }
}

// The dropped sounding lies 0.8 m outside the edge from kept 0 to kept 1. It passes at the default
// 0.5 m and fails once the tolerance is 1.0 m, which also shows that a validator can be set anew
// and run again on the same report.
TEST(SelectionValidator, EdgeToleranceFollowsTheChartMillimetres)
{
    ValidationFixture fixture(TRIANGLE, {{5, -0.8, 5}});
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    Report report;
    ASSERT_EQ(validator.validate(fixture.kept, report), 0);
    EXPECT_TRUE(report.passes());

    // The argument is in chart millimetres while the getter answers in units of the source. The
    // two numbers agree here only because the scale is 1 : 1000.
    ASSERT_EQ(validator.setEdgeTolerance(1.0), 0);
    EXPECT_DOUBLE_EQ(validator.getEdgeTolerance(), 1.0);
    ASSERT_EQ(validator.validate(fixture.kept, report), 0);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].type, Report::EDGE_FAILURE);
    EXPECT_NEAR(report.failures[0].distance, 0.8, 1e-9);
    // Either order of the two ends is accepted. Among different indices only 0 and 1 add up to 1.
    EXPECT_EQ(report.failures[0].kept[0] + report.failures[0].kept[1], 1u); // kept 0 and 1

    // The default of 0.5 mm is tied to the chart, so halving the scale to 1 : 2000 doubles it on
    // the ground to 1.0 m.
    TUVIKSelectionValidator atSmallerScale(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, 2 * METRE_SCALE);
    EXPECT_DOUBLE_EQ(atSmallerScale.getEdgeTolerance(), 1.0);
}

// The dropped soundings have identifiers 3 to 6, in the order of the list. Number 3 is 3 m from
// the shoaler kept 0, and 6 is 4 m from the equally deep kept 2, so both are covered. Number 4,
// about 3.2 m from kept 0, is shoaler than it: an inversion. Number 5 is 20 m from its nearest
// kept sounding and stays uncovered.
TEST(SelectionValidator, ReachTestsAndLegibilityInTheRadiusMode)
{
    // Radius 5 m for every z. Kept 0 and 1 are 4 m apart: 1 lies within the
    // radius of 0, which competes first. Kept 2 is far from both.
    ValidationFixture fixture({{0, 0, 10}, {4, 0, 12}, {0, 40, 10}}, {
                                                                         {-3, 0, 11},  // covered by kept 0
                                                                         {-3, 1, 8},   // only deeper ones near
                                                                         {-20, 0, 12}, // none near
                                                                         {0, 36, 10},  // as deep as kept 2
                                                                     });
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    // With `false` the radius is in chart millimetres, so 5 means 5 m at 1 : 1000.
    ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-1e9, 1e9, 5}}), false), 0);
    Report report;
    ASSERT_EQ(validator.validate(fixture.kept, report), 0);
    EXPECT_TRUE(report.reachTested);
    EXPECT_EQ(report.numFailures[Report::UNCOVERED], 1u);
    EXPECT_EQ(report.numFailures[Report::SHOAL_INVERSION], 1u);
    for (const Report::Failure &f : report.failures) {
        if (f.type == Report::UNCOVERED) {
            EXPECT_EQ(f.sounding.id, 5);
        } else {
            EXPECT_EQ(f.type, Report::SHOAL_INVERSION);
            EXPECT_EQ(f.sounding.id, 4);
            // Kept 1 is more than 7 m from this sounding, so kept 0 is the only one whose 5 m
            // radius reaches it.
            EXPECT_EQ(f.kept[0], 0u);
        }
    }
    // The conflict names the sounding that competes first, kept 0 at depth 10, before the one
    // within its radius, kept 1 at depth 12.
    ASSERT_EQ(report.legibilityConflicts.size(), 1u);
    EXPECT_EQ(report.legibilityConflicts[0].first, 0u);
    EXPECT_EQ(report.legibilityConflicts[0].second, 1u);
    // One uncovered sounding over three kept ones, times 100.
    EXPECT_NEAR(report.failuresPer100Kept(Report::UNCOVERED), 100.0 / 3.0, 1e-9);

    // Ground radii: 5 m on the ground whatever the scale.
    TUVIKSelectionValidator onGround(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, 50 * METRE_SCALE);
    // At 1 : 50000 a chart radius of 5 mm would be 250 m, and kept 0 would then cover sounding 5.
    // The count of one uncovered sounding therefore holds only if the radius is taken on the
    // ground.
    ASSERT_EQ(onGround.setRadiusMode(tqtest::radiusTable({{-1e9, 1e9, 5}}), true), 0);
    Report groundReport;
    ASSERT_EQ(onGround.validate(fixture.kept, groundReport), 0);
    EXPECT_EQ(groundReport.numFailures[Report::UNCOVERED], 1u);
    EXPECT_EQ(groundReport.legibilityConflicts.size(), 1u);
}

TEST(SelectionValidator, GroundLengthsFollowTheProjectionScale)
{
    // Web Mercator near 51.5 N: about 1.606 projected metres per ground metre,
    // so a 10 m ground radius reaches about 16.06 projected metres.
    TUVIKPP_3_12_0::TUVIKCoordSystem mercator("EPSG:3857");
    ASSERT_EQ(mercator.getStatus(), 0);
    // The validator refuses a source whose coordinate system has no scaler, so this system needs
    // one before it is used.
    mercator.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, 0.01, 0.01, 0.01));
    constexpr double X = -12000.0, Y = 6710219.0;
    struct Case {
        double projectedApart;
        bool conflict;
    };
    // 12 projected metres are 7.5 on the ground; 17 projected are 10.6.
    for (const Case c : {Case{12.0, true}, Case{17.0, false}})
        for (const bool groundRadii : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.projectedApart << " m apart, ground radii " << groundRadii);
            tqtest::MemorySoundingSource source(mercator);
            source.add(X, Y, 10.0, 0);
            source.add(X + c.projectedApart, Y, 12.0, 1);
            const std::vector<TUVIKSoundingSource::SoundingStruct> kept = {{{X, Y, 10.0}, 0},
                                                                           {{X + c.projectedApart, Y, 12.0}, 1}};
            // Chart millimetres at METRE_SCALE are ground metres.
            TUVIKSelectionValidator validator(source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
            ASSERT_EQ(validator.getStatus(), 0);
            // Half a ground metre is about 0.803 projected metres, so the tolerance is in
            // projected units. The margin allows for the rounded factor 1.606.
            EXPECT_NEAR(validator.getEdgeTolerance(), 0.5 * 1.606, 0.005);
            ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-1e9, 1e9, 10}}), groundRadii), 0);
            Report report;
            ASSERT_EQ(validator.validate(kept, report), 0);
            EXPECT_EQ(report.legibilityConflicts.size(), c.conflict ? 1u : 0u);
        }
}

// The dropped soundings get identifiers 3 and 4. Number 4, at depth 1, is the shoalest of all
// five, so the first run must report the shoalest as not kept.
TEST(SelectionValidator, ShoalestAndMatchingOfKeptSoundings)
{
    ValidationFixture fixture(TRIANGLE, {{2, 2, 5}, {30, 30, 1}});
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    Report report;
    ASSERT_EQ(validator.validate(fixture.kept, report), 0);
    EXPECT_FALSE(report.shoalestKept);
    EXPECT_EQ(report.shoalest.id, 4);
    EXPECT_EQ(report.numSourceSoundings, 5u);

    // A kept sounding moved by the rounding of a suppression still stands
    // for its source sounding; one with another identifier does not.
    std::vector<TUVIKSoundingSource::SoundingStruct> kept = fixture.kept;
    // Off by 0.004 in x and y and 0.00004 in z, less than half the 0.01 resolution, so it still
    // matches source 4.
    kept.push_back({{30.004, 29.996, 1.00004}, 4});
    kept[1].id = 99;
    ASSERT_EQ(validator.validate(kept, report), 0);
    EXPECT_TRUE(report.shoalestKept);
    EXPECT_EQ(report.shoalest.id, 4);
    EXPECT_EQ(report.numUnmatchedKept, 1u);
    EXPECT_EQ(report.numDroppedSoundings, 2u); // source 1, which kept 1 no longer stands for, and (2, 2)
}

// Settings are refused through status codes. A refusal in the constructor stays with the object,
// while one in a setter leaves the earlier setting in force.
TEST(SelectionValidator, RefusesUnusableSettings)
{
    ValidationFixture fixture(TRIANGLE, {});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(TUVIKSelectionValidator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, 0.0).getStatus(),
              TUVIKValidationStatus::BAD_SCALE);
    EXPECT_EQ(TUVIKSelectionValidator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, nan).getStatus(),
              TUVIKValidationStatus::BAD_SCALE);
    EXPECT_EQ(TUVIKSelectionValidator(fixture.source, static_cast<Bias>(7), METRE_SCALE).getStatus(),
              TUVIKValidationStatus::BAD_BIAS);
    tqtest::MemorySoundingSource unscaled(TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0));
    unscaled.add(0, 0, 5, 0);
    TUVIKSelectionValidator noScaler(unscaled, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    EXPECT_EQ(noScaler.getStatus(), TUVIKValidationStatus::NO_SCALER);
    Report report;
    // Once construction has failed, the later calls give back the same status and not one of their
    // own.
    EXPECT_EQ(noScaler.validate(fixture.kept, report), TUVIKValidationStatus::NO_SCALER);
    EXPECT_EQ(noScaler.setRadiusMode(tqtest::radiusTable({{0, 1, 2}}), false), TUVIKValidationStatus::NO_SCALER);

    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    EXPECT_EQ(validator.setEdgeTolerance(-1.0), TUVIKValidationStatus::BAD_EDGE_TOLERANCE);
    EXPECT_EQ(validator.setEdgeTolerance(nan), TUVIKValidationStatus::BAD_EDGE_TOLERANCE);
    // Both refused values have left the default tolerance as it was.
    EXPECT_DOUBLE_EQ(validator.getEdgeTolerance(), 0.5);
    // The first table has a row of two numbers where the accepted ones have three; the second has
    // a negative radius. After both the mode must still be SUPPRESS_NONE.
    EXPECT_EQ(validator.setRadiusMode(tqtest::radiusTable({{0, 1}}), false), TUVIKValidationStatus::BAD_RADIUS_TABLE);
    EXPECT_EQ(validator.setRadiusMode(tqtest::radiusTable({{0, 1, -2}}), false),
              TUVIKValidationStatus::BAD_RADIUS_TABLE);
    EXPECT_EQ(validator.getMode(), TUVIKSoundingSuppression::SUPPRESS_NONE);

    std::vector<TUVIKSoundingSource::SoundingStruct> kept = fixture.kept;
    // One NaN depth is enough to refuse the whole selection. It is set in a copy, so the fixture
    // stays usable.
    kept[0].position.z = nan;
    EXPECT_EQ(validator.validate(kept, report), TUVIKValidationStatus::KEPT_NOT_FINITE);
}

} // namespace
