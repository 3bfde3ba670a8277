// Validation and repair of soundings given in longitude and latitude: the
// tests measure in metres on the ground, and reports keep the input's degrees.

#include "ValidationFixtures.h"

#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::METRE_SCALE;
using tqtest::SANITIZED;
using tqtest::ValidationFixture;
using Point = ValidationFixture::Point;
using Report = TUVIKValidationReport;

namespace {

// Near 60 N on WGS 84 a degree of longitude is 55 800 m on the ground and one
// of latitude 111 412 m.
constexpr double LONGITUDE = 5.0, LATITUDE = 60.0;
constexpr double METRES_PER_DEGREE_EAST = 55800.0, METRES_PER_DEGREE_NORTH = 111412.0;

// The point `east` and `north` metres on the ground from the fixture's origin, in degrees.
Point at(double east, double north, double z)
{
    return {LONGITUDE + east / METRES_PER_DEGREE_EAST, LATITUDE + north / METRES_PER_DEGREE_NORTH, z};
}

TUVIKPP_3_12_0::TUVIKCoordSystem degrees(double resolution = 1e-9)
{
    TUVIKPP_3_12_0::TUVIKCoordSystem system("EPSG:4326");
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, resolution, resolution, 0.01));
    return system;
}

// Deep kept soundings 20 m apart on the ground; the edge tolerance is 0.5 m at METRE_SCALE.
const std::vector<Point> KEPT = {at(0, 0, 10), at(20, 0, 10), at(0, 20, 10)};
const std::vector<Point> DROPPED = {
    at(5, 5, 5),     // 3: inside the triangle
    at(-0.4, 10, 6), // 4: 0.4 m west of the edge along the meridian, 7.2e-6 degrees
    at(10, -0.7, 6), // 5: 0.7 m south of the edge along the parallel, nearer in degrees (6.3e-6)
};

TEST(GeographicValidation, TestsMeasureInMetresOnTheGround)
{
    ValidationFixture fixture(KEPT, DROPPED, degrees());
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    ASSERT_EQ(validator.getStatus(), 0);
    EXPECT_DOUBLE_EQ(validator.getEdgeTolerance(), 0.5);
    Report report;
    ASSERT_EQ(validator.validate(fixture.kept, report), 0);
    EXPECT_EQ(report.numUnmatchedKept, 0u);
    // Measured in degrees, no tolerance could fail 4 and pass 5.
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(report.failures[0].type, Report::TRIANGLE_FAILURE);
    EXPECT_EQ(report.failures[0].sounding.id, 3);
    EXPECT_EQ(report.failures[1].type, Report::EDGE_FAILURE);
    EXPECT_EQ(report.failures[1].sounding.id, 4);
    EXPECT_NEAR(report.failures[1].distance, 0.4, 0.01);
    // Failing soundings are named in degrees, as read.
    EXPECT_NEAR(report.failures[1].sounding.position.x, DROPPED[1].x, 1e-9);
    EXPECT_NEAR(report.failures[1].sounding.position.y, DROPPED[1].y, 1e-9);
    EXPECT_NEAR(report.shoalest.position.x, DROPPED[0].x, 1e-9);

    // Reach is metres too: 3 m reaches none from a sounding 5 m east of a kept one.
    ValidationFixture far(KEPT, {at(25, 0, 12)}, degrees());
    TUVIKSelectionValidator reach(far.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    ASSERT_EQ(reach.setRadiusMode(tqtest::radiusTable({{-1e9, 1e9, 3}}), true), 0);
    ASSERT_EQ(reach.validate(far.kept, report), 0);
    EXPECT_EQ(report.numFailures[Report::UNCOVERED], 1u);
    EXPECT_TRUE(report.legibilityConflicts.empty());
}

TEST(GeographicValidation, RepairReportsSoundingsInTheInputsDegrees)
{
    ValidationFixture fixture(KEPT, DROPPED, degrees());
    TUVIKSelectionValidator validator(fixture.source, TUVIKSoundingSuppression::LOW_Z_BIAS, METRE_SCALE);
    TUVIKRepairReport repaired;
    ASSERT_EQ(validator.repair(fixture.kept, false, repaired), 0);
    EXPECT_TRUE(repaired.validation.passes());
    ASSERT_EQ(repaired.added.size(), 2u);
    EXPECT_EQ(repaired.added[0].id, 3);
    EXPECT_EQ(repaired.added[1].id, 4);
    ASSERT_EQ(repaired.soundings.size(), 5u);
    // Kept soundings come back exactly as given, added ones as read.
    for (std::size_t i = 0; i < KEPT.size(); ++i) {
        EXPECT_EQ(repaired.soundings[i].position.x, fixture.kept[i].position.x);
        EXPECT_EQ(repaired.soundings[i].position.y, fixture.kept[i].position.y);
    }
    for (const TUVIKSoundingSource::SoundingStruct &added : repaired.added) {
        const Point &given = DROPPED[static_cast<std::size_t>(added.id) - KEPT.size()];
        EXPECT_NEAR(added.position.x, given.x, 1e-9);
        EXPECT_NEAR(added.position.y, given.y, 1e-9);
    }

    // The repaired selection, given back in degrees, passes afresh.
    Report again;
    ASSERT_EQ(validator.validate(repaired.soundings, again), 0);
    EXPECT_TRUE(again.passes());
    EXPECT_EQ(again.numUnmatchedKept, 0u);
}

TEST(GeographicValidation, AgreesWithTheSelectionOnARealShipTrack)
{
    // Ship-track soundings over ten degrees, elevations: select them as the
    // selection facade does, in its local conformal plane, then validate the
    // selection in degrees. Measuring as the selection did, the validator
    // finds every dropped sounding within the radius of a kept one no deeper.
    const std::string path = std::string(TQTOOLS3D_DATA_DIR) + "/tut_ship.xyz";
    if (SANITIZED || !std::ifstream(path))
        GTEST_SKIP() << "no sample data at " << path << " (or under the sanitizers)";
    tqtest::MemorySoundingSource source(degrees(1e-7));
    std::ifstream in(path);
    std::vector<TUVIKSoundingSource::SoundingStruct> soundings;
    double x, y, z;
    while (in >> x >> y >> z) {
        soundings.push_back({{x, y, z}, static_cast<std::int64_t>(soundings.size())});
        source.add(x, y, z, soundings.back().id);
    }
    ASSERT_GT(soundings.size(), 80000u);
    TUVIKSoundingSelection::Options options;
    options.scale = 250000.0;
    options.z = TUVIKSoundingSelection::ELEVATION;
    TUVIKSoundingSelection::Result selection;
    ASSERT_EQ(TUVIKSoundingSelection::select(soundings, source.getCoordSystem(), options, selection), 0);
    std::vector<TUVIKSoundingSource::SoundingStruct> kept;
    for (const std::size_t i : selection.kept)
        kept.push_back(soundings[i]);

    TUVIKSelectionValidator validator(source, TUVIKSoundingSuppression::HIGH_Z_BIAS, options.scale);
    ASSERT_EQ(validator.setRadiusMode(tqtest::radiusTable({{-HUGE_VAL, HUGE_VAL, 6}}), false), 0);
    Report before;
    ASSERT_EQ(validator.validate(kept, before), 0);
    EXPECT_EQ(before.numUnmatchedKept, 0u);
    EXPECT_EQ(before.numFailures[Report::UNCOVERED], 0u);
    EXPECT_EQ(before.numFailures[Report::SHOAL_INVERSION], 0u);
    EXPECT_TRUE(before.legibilityConflicts.empty());
    TUVIKRepairReport repaired;
    ASSERT_EQ(validator.repair(kept, true, repaired), 0);
    EXPECT_TRUE(repaired.validation.passes());
    std::cout << "tut_ship.xyz 1:250000: " << kept.size() << " kept, " << before.numFailingSoundings
              << " failing; added " << repaired.added.size() << ", dropped " << repaired.dropped.size() << "\n";
}

} // namespace
