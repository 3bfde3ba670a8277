// The selection as a host calls it: ground radii in every coordinate system,
// the z convention, the radius bands and the refusals.
#include "support/MemorySoundingSource.h"

#include <tqtools3d/selection/TUVIKSelectionStatus.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using TQTIN_3_12_0::TUVIKSoundingSelection;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;
namespace Status = TQTIN_3_12_0::TUVIKSelectionStatus;

namespace {

constexpr double PI = 3.14159265358979323846;
// Semi-major axis in metres and, below, the squared first eccentricity of the WGS 84 ellipsoid.
// Web Mercator uses the same axis as the radius of its sphere, so the one constant serves both
// formulas.
constexpr double WGS84_A = 6378137.0;
constexpr double WGS84_E2 = 0.00669437999014;

// The id can be 0 throughout because results name soundings by index. Tests that compare ids set
// their own.
Sounding at(double x, double y, double z) { return Sounding{TUVIKCompGeom::TUVIKVector3D(x, y, z), 0}; }

// One band from minus to plus infinity gives the same radius at each depth, so no sounding can
// fall outside the bands.
TUVIKSoundingSelection::Options groundRadius(double metres)
{
    TUVIKSoundingSelection::Options options;
    options.radii = {{-HUGE_VAL, HUGE_VAL, metres}};
    options.radiusUnit = TUVIKSoundingSelection::GROUND_METRES;
    return options;
}

// The seed makes a survey repeatable with a given standard library. The standard leaves the
// algorithm of uniform_real_distribution open, so the tests check relations between results rather
// than exact counts of kept soundings.
std::vector<Sounding> randomSurvey(unsigned seed, std::size_t n, double side, double zMin, double zMax)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> position(0.0, side), depth(zMin, zMax);
    std::vector<Sounding> soundings;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = position(random);
        soundings.push_back(at(x, position(random), depth(random)));
    }
    return soundings;
}

} // namespace

TEST(SoundingSelection, RadiiAreGroundDistancesInEveryCoordinateSystem)
{
    // Two soundings east-west of each other, 8 m or 12 m apart on the ground,
    // against a radius of 10 m: the near pair is thinned, the far pair kept.
    const struct {
        const char *name;
        const char *system;
        double latitude;
    } cases[] = {
        {"web_mercator_equator", "EPSG:3857", 0.0},
        {"web_mercator_60N", "EPSG:3857", 60.0},
        {"geographic_equator", "EPSG:4326", 0.0},
        {"geographic_60N", "EPSG:4326", 60.0},
        {"utm_in_feet", "+proj=utm +zone=31 +datum=WGS84 +units=ft", 45.0},
    };
    for (const auto &c : cases) {
        const TUVIKCoordSystem system(c.system);
        ASSERT_EQ(system.getStatus(), 0) << c.system;
        const double phi = c.latitude * PI / 180.0;
        for (const double metres : {8.0, 12.0}) {
            SCOPED_TRACE(std::string(c.name) + (metres < 10.0 ? " near" : " far"));
            std::vector<Sounding> pair;
            if (system.isGeographic()) {
                // Degrees of longitude per metre along the parallel of the ellipsoid.
                const double n = WGS84_A / std::sqrt(1.0 - WGS84_E2 * std::sin(phi) * std::sin(phi));
                // 8 m is about 0.0000719 degrees at the equator but 0.000143 degrees at 60 N, so a
                // fixed number of degrees per metre could not pass both cases.
                const double degrees = metres / (n * std::cos(phi)) * 180.0 / PI;
                pair = {at(3.0, c.latitude, 5.0), at(3.0 + degrees, c.latitude, 6.0)};
            } else if (std::string(c.system) == "EPSG:3857") {
                const double y = WGS84_A * std::log(std::tan(PI / 4.0 + phi / 2.0));
                // Mercator stretches by 1 / cos(latitude): at 60 N, 8 m becomes 16 projected units
                // and 12 m becomes 24. A radius of 10 taken in projected units would wrongly keep
                // the near pair.
                pair = {at(1000.0, y, 5.0), at(1000.0 + metres / std::cos(phi), y, 6.0)};
            } else {
                // Near the central meridian UTM's scale is 0.9996; feet are 0.3048 m.
                const double feet = metres * 0.9996 / 0.3048;
                // 1640420 ft is about 500 000 m, the easting of UTM's central meridian. The pairs
                // are about 26.2 ft and 39.4 ft apart, on either side of the radius of about 32.8
                // ft.
                pair = {at(1640420.0, 16404200.0, 5.0), at(1640420.0 + feet, 16404200.0, 6.0)};
            }
            TUVIKSoundingSelection::Result result;
            ASSERT_EQ(TUVIKSoundingSelection::select(pair, system, groundRadius(10.0), result), 0);
            // The survivor of the near pair is index 0, the shoaler one at depth 5.
            EXPECT_EQ(result.kept, (metres < 10.0 ? std::vector<std::size_t>{0} : std::vector<std::size_t>{0, 1}));
            EXPECT_EQ(result.numPartitions, 1u);
        }
    }
}

TEST(SoundingSelection, ReportsTheGroundFactor)
{
    // Web Mercator at 51.5 N: 1.6 projected metres per metre on the ground.
    const double y = WGS84_A * std::log(std::tan(PI / 4.0 + 51.5 * PI / 360.0));
    TUVIKSoundingSelection::Result result;
    ASSERT_EQ(TUVIKSoundingSelection::select({at(0.0, y, 1.0), at(100.0, y + 100.0, 2.0)},
                                             TUVIKCoordSystem("EPSG:3857"), groundRadius(1.0), result),
              0);
    // 1 / cos(51.5 degrees) is about 1.606. Web Mercator applies spherical formulas to ellipsoidal
    // latitudes, so the true scale is about 1.603 east-west and 1.607 north-south; the tolerance
    // of 0.01 admits both.
    EXPECT_NEAR(result.groundFactor, 1.0 / std::cos(51.5 * PI / 180.0), 0.01);
    EXPECT_LE(result.groundFactorMin, result.groundFactor);
    EXPECT_GE(result.groundFactorMax, result.groundFactor);
}

TEST(SoundingSelection, ElevationsSelectTheSoundingsOfTheSameDepths)
{
    // The range starts at -3 so that the survey also holds values of the other sign, which
    // negation has to treat correctly.
    const std::vector<Sounding> depths = randomSurvey(7, 3000, 500.0, -3.0, 40.0);
    std::vector<Sounding> elevations = depths;
    for (Sounding &s : elevations)
        s.position.z = -s.position.z;
    TUVIKSoundingSelection::Options options = groundRadius(12.0);
    TUVIKSoundingSelection::Result fromDepths, fromElevations;
    ASSERT_EQ(TUVIKSoundingSelection::select(depths, TUVIKCoordSystem::makeLocal(), options, fromDepths), 0);
    options.z = TUVIKSoundingSelection::ELEVATION;
    ASSERT_EQ(TUVIKSoundingSelection::select(elevations, TUVIKCoordSystem::makeLocal(), options, fromElevations), 0);
    // Both runs see the same positions in the same order, so the index lists can be compared
    // directly.
    EXPECT_EQ(fromDepths.kept, fromElevations.kept);
    // Guards against a selection that keeps nearly everything, which would meet the coverage check
    // below trivially.
    EXPECT_LT(fromDepths.kept.size(), depths.size() / 2);
    // The shoalest sounding has the smallest z among depths and the largest z among elevations, so
    // the direction of processing flips with the convention.
    EXPECT_TRUE(fromDepths.lowZFirst);
    EXPECT_FALSE(fromElevations.lowZFirst);

    // Every dropped sounding has a kept one within the radius that is at least as shoal.
    std::vector<bool> kept(depths.size());
    for (std::size_t i : fromDepths.kept)
        kept[i] = true;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        if (kept[i])
            continue;
        bool covered = false;
        for (std::size_t k : fromDepths.kept) {
            const double dx = depths[k].position.x - depths[i].position.x;
            const double dy = depths[k].position.y - depths[i].position.y;
            // The extra 0.02 m allows for positions held in steps of 1 cm: rounding two points by
            // up to half a step in x and y changes their distance by at most about 0.014 m.
            covered = covered || (std::hypot(dx, dy) <= 12.0 + 0.02 && depths[k].position.z <= depths[i].position.z);
        }
        EXPECT_TRUE(covered) << "sounding " << i;
    }
}

TEST(SoundingSelection, WarnsWhenTheDepthsLookLikeElevations)
{
    TUVIKSoundingSelection::Result result;
    // Values from -30 to 1 read as depths are nearly all negative. The call still succeeds,
    // because the sign convention is only doubted, not refused.
    ASSERT_EQ(TUVIKSoundingSelection::select(randomSurvey(3, 100, 100.0, -30.0, 1.0), TUVIKCoordSystem::makeLocal(),
                                             groundRadius(5.0), result),
              0);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].kind, TUVIKSoundingSelection::MOSTLY_NEGATIVE_DEPTHS);
}

TEST(SoundingSelection, RefusesRadiusBandsThatDoNotMeet)
{
    using Bands = std::vector<TUVIKSoundingSelection::RadiusBand>;
    const struct {
        const char *name;
        Bands bands;
        long status;
        std::size_t band;
    } cases[] = {
        {"gap", {{10.0, 20.0, 4.0}, {-HUGE_VAL, 9.0, 3.0}, {20.0, HUGE_VAL, 6.0}}, Status::RADIUS_BANDS_GAP, 0},
        {"overlap", {{-HUGE_VAL, 11.0, 3.0}, {10.0, HUGE_VAL, 6.0}}, Status::RADIUS_BANDS_OVERLAP, 1},
        {"reversed", {{-HUGE_VAL, 10.0, 3.0}, {20.0, 10.0, 6.0}}, Status::RADIUS_BAND_BAD, 1},
        {"negative_radius", {{-HUGE_VAL, HUGE_VAL, -1.0}}, Status::RADIUS_BAND_BAD, 0},
        {"depth_outside", {{0.0, 10.0, 3.0}}, Status::DEPTH_OUTSIDE_BANDS, TUVIKSoundingSelection::NO_INDEX},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TUVIKSoundingSelection::Options options;
        options.radii = c.bands;
        TUVIKSoundingSelection::Result result;
        // The depths are 5 and 15, so the band from 0 to 10 of the last case holds the first
        // sounding but not the second.
        EXPECT_EQ(TUVIKSoundingSelection::select({at(0, 0, 5.0), at(1, 0, 15.0)}, TUVIKCoordSystem::makeLocal(),
                                                 options, result),
                  c.status);
        // A depth outside the bands is the fault of no single band, so that case expects NO_INDEX
        // here and the sounding's index below.
        EXPECT_EQ(result.problemBand, c.band);
        if (c.status == Status::DEPTH_OUTSIDE_BANDS) {
            EXPECT_EQ(result.problemSounding, 1u);
        }
    }
}

TEST(SoundingSelection, KeepsEverySoundingWithoutCompetition)
{
    const std::vector<Sounding> survey = {at(0, 0, 5), at(0.5, 0, 6), at(1, 0, 7)};
    TUVIKSoundingSelection::Options none;
    none.mode = TUVIKSoundingSelection::NONE;
    // Competition can be switched off by the mode or by a radius of zero. The soundings are 0.5 m
    // apart, so under the default radius the first would suppress the others.
    for (const TUVIKSoundingSelection::Options &options : {none, groundRadius(0.0)}) {
        TUVIKSoundingSelection::Result result;
        ASSERT_EQ(TUVIKSoundingSelection::select(survey, TUVIKCoordSystem::makeLocal(), options, result), 0);
        EXPECT_EQ(result.kept, (std::vector<std::size_t>{0, 1, 2}));
    }
}

TEST(SoundingSelection, RefusesWhatTheCompetitionCannotHold)
{
    TUVIKSoundingSelection::Result result;
    // A span of 10^12 m needs steps of 1 km, not 1 cm.
    EXPECT_EQ(TUVIKSoundingSelection::select({at(1, 1, 5), at(1e12, 1e12, 6)}, TUVIKCoordSystem::makeLocal(),
                                             groundRadius(5.0), result),
              Status::EXTENT_TOO_LARGE);
    // The refused call still reports the step that would hold the extent, so a host can tell the
    // user what is needed.
    EXPECT_EQ(result.resolution, 1000.0);

    // A no-data depth of 10^6: the default depth step grows with a warning,
    // an explicit one is refused and the sounding named.
    const std::vector<Sounding> withNoData = {at(0, 0, 5), at(100, 0, 1e6)};
    ASSERT_EQ(TUVIKSoundingSelection::select(withNoData, TUVIKCoordSystem::makeLocal(), groundRadius(5.0), result), 0);
    // The two soundings are 100 m apart with a radius of 5 m, so both stay whatever their depths.
    EXPECT_EQ(result.kept.size(), 2u);
    EXPECT_EQ(result.depthResolution, 0.001);
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].kind, TUVIKSoundingSelection::DEPTHS_COARSENED);
    TUVIKSoundingSelection::Options explicitStep = groundRadius(5.0);
    // At a step of 0.001 a depth of 10^6 is 10^9 steps and is held; at 0.0001 it would be 10^10
    // and is refused. A step the caller chose is not changed silently.
    explicitStep.depthResolution = 0.0001;
    EXPECT_EQ(TUVIKSoundingSelection::select(withNoData, TUVIKCoordSystem::makeLocal(), explicitStep, result),
              Status::DEPTH_NOT_HELD);
    EXPECT_EQ(result.problemSounding, 1u);

    TUVIKSoundingSelection::Options badScale;
    badScale.scale = -1.0;
    EXPECT_EQ(TUVIKSoundingSelection::select(withNoData, TUVIKCoordSystem::makeLocal(), badScale, result),
              Status::BAD_OPTION);
    // The option is named by its field name as text, so a host can point at the setting to
    // correct.
    EXPECT_EQ(result.problemOption, "scale");

    EXPECT_EQ(TUVIKSoundingSelection::select({at(0, NAN, 5)}, TUVIKCoordSystem::makeLocal(), groundRadius(5.0), result),
              Status::SOUNDING_NOT_FINITE);
    // The same Result goes through all these calls. The index was 1 after the earlier refusal, so
    // reading 0 shows that this call wrote it anew.
    EXPECT_EQ(result.problemSounding, 0u);
}

TEST(SoundingSelection, ChoosesABudgetOfOnePartitionAndWarnsOfSeveral)
{
    const std::vector<Sounding> survey = randomSurvey(11, 60000, 5000.0, 0.0, 50.0);
    TUVIKSoundingSelection::Options options = groundRadius(20.0);
    TUVIKSoundingSelection::Result oneBudget, smallBudget;
    // No budget is set here, so the selection picks one itself, large enough for a single
    // partition.
    ASSERT_EQ(TUVIKSoundingSelection::select(survey, TUVIKCoordSystem::makeLocal(), options, oneBudget), 0);
    EXPECT_EQ(oneBudget.numPartitions, 1u);
    EXPECT_TRUE(oneBudget.warnings.empty());
    // The 60 000 soundings are more than twice that number, so one partition cannot hold them.
    options.budgetMB = 1; // 29 127 soundings a partition
    ASSERT_EQ(TUVIKSoundingSelection::select(survey, TUVIKCoordSystem::makeLocal(), options, smallBudget), 0);
    EXPECT_GT(smallBudget.numPartitions, 1u);
    // Splitting is a warning and not an error: the call above still returned 0 with a selection.
    ASSERT_EQ(smallBudget.warnings.size(), 1u);
    EXPECT_EQ(smallBudget.warnings[0].kind, TUVIKSoundingSelection::SEVERAL_PARTITIONS);
}

TEST(SoundingSelection, SelectsFromASourceOfSeveralGroupsAsFromItsSoundings)
{
    const std::vector<Sounding> survey = randomSurvey(19, 2000, 800.0, 0.0, 30.0);
    tqtest::MemorySoundingSource source(TUVIKCoordSystem("EPSG:32631"));
    // Sounding i goes to group i % 3, so neighbours in the survey array end up in different
    // groups.
    source.numGroups = 3;
    std::vector<Sounding> shifted;
    for (std::size_t i = 0; i < survey.size(); ++i) {
        // Half-metre positions in UTM, read back exactly at the source's step.
        const double x = 500000.0 + std::round(2.0 * survey[i].position.x) / 2.0;
        const double y = 5200000.0 + std::round(2.0 * survey[i].position.y) / 2.0;
        const double z = std::round(100.0 * survey[i].position.z) / 100.0;
        // The ids tie a sounding to its place in survey, since reading by group may return the
        // soundings in another order.
        source.add(x, y, z, static_cast<std::int64_t>(1000 + i), i % 3);
        shifted.push_back(Sounding{TUVIKCompGeom::TUVIKVector3D(x, y, z), static_cast<std::int64_t>(1000 + i)});
    }
    const TUVIKSoundingSelection::Options options = groundRadius(25.0);
    TUVIKSoundingSelection::Result fromSource, fromArrays;
    std::vector<Sounding> read;
    // This overload also fills read, and the kept indices refer to that vector, not to survey.
    ASSERT_EQ(TUVIKSoundingSelection::select(source, options, fromSource, read), 0);
    ASSERT_EQ(read.size(), survey.size());
    ASSERT_EQ(TUVIKSoundingSelection::select(shifted, TUVIKCoordSystem("EPSG:32631"), options, fromArrays), 0);
    std::vector<std::int64_t> idsFromSource, idsFromArrays;
    for (std::size_t k : fromSource.kept)
        idsFromSource.push_back(read[k].id);
    for (std::size_t k : fromArrays.kept)
        idsFromArrays.push_back(shifted[k].id);
    // Only this list is sorted. In shifted the ids rise with the index, so the comparison also
    // requires kept to list its indices in ascending order.
    std::sort(idsFromSource.begin(), idsFromSource.end());
    EXPECT_EQ(idsFromSource, idsFromArrays);
    EXPECT_LT(idsFromArrays.size(), survey.size() / 2);
}

TEST(SoundingSelection, PartitionCoresTileTheSoundingsInTheInputCoordinates)
{
    // A small budget splits the survey; the cores come back one per partition,
    // in the coordinates the soundings were given in.
    const std::vector<Sounding> square = randomSurvey(23, 60000, 5000.0, 0.0, 50.0);
    // The factor 1 / 90000 turns the 5000 m square into about 0.056 degrees a side. It lies
    // between the degrees per metre along the meridian and along the parallel at 47 N.
    const struct {
        const char *name;
        const char *system;
        double x0, y0, unitsPerMetre;
        bool boxes;           // the corners are exactly those of a box
        double areaTolerance; // geographic cores are quadrilaterals, measured by their boxes
    } cases[] = {
        {"utm", "EPSG:32631", 500000.0, 5200000.0, 1.0, true, 1e-6},
        {"geographic", "EPSG:4326", 3.0, 47.0, 1.0 / 90000.0, false, 1e-2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Sounding> survey;
        for (const Sounding &s : square)
            survey.push_back(
                at(c.x0 + s.position.x * c.unitsPerMetre, c.y0 + s.position.y * c.unitsPerMetre, s.position.z));
        // The radius stays in ground metres for both systems, although the second survey is given
        // in degrees.
        TUVIKSoundingSelection::Options options = groundRadius(20.0);
        options.budgetMB = 1;
        TUVIKSoundingSelection::Result result;
        ASSERT_EQ(TUVIKSoundingSelection::select(survey, TUVIKCoordSystem(c.system), options, result), 0);
        ASSERT_GT(result.numPartitions, 1u);
        // There has to be one core for each partition counted.
        ASSERT_EQ(result.partitions.size(), result.numPartitions);

        // Each core's box; in a projected system the corners are exactly a box.
        struct Box {
            double minX, minY, maxX, maxY;
        };
        std::vector<Box> boxes;
        double area = 0.0;
        for (const TUVIKSoundingSelection::PartitionCore &core : result.partitions) {
            // The box is taken over all four corners because a geographic core is a quadrilateral
            // whose sides need not follow the axes.
            const auto [loX, hiX] = std::minmax_element(core.x, core.x + 4);
            const auto [loY, hiY] = std::minmax_element(core.y, core.y + 4);
            boxes.push_back(Box{*loX, *loY, *hiX, *hiY});
            area += (*hiX - *loX) * (*hiY - *loY);
            if (c.boxes) {
                // The corners run around the box: 0 and 3 share one x, 1 and 2 the other, while 0
                // and 1 share one y, and 2 and 3 the other.
                EXPECT_EQ(core.x[0], core.x[3]);
                EXPECT_EQ(core.x[1], core.x[2]);
                EXPECT_EQ(core.y[0], core.y[1]);
                EXPECT_EQ(core.y[2], core.y[3]);
            }
        }
        // Together the cores cover the extent once: every sounding lies in a
        // core, and their areas add up to the extent's.
        const double tolerance = 0.05 * c.unitsPerMetre;
        for (std::size_t i = 0; i < survey.size(); ++i) {
            const double x = survey[i].position.x, y = survey[i].position.y;
            const bool inside = std::any_of(boxes.begin(), boxes.end(), [&](const Box &b) {
                return x >= b.minX - tolerance && x <= b.maxX + tolerance && y >= b.minY - tolerance &&
                       y <= b.maxY + tolerance;
            });
            // Stops at the first uncovered sounding, so a misplaced core does not produce
            // thousands of messages.
            ASSERT_TRUE(inside) << "sounding " << i;
        }
        const TUVIKSoundingSelection::Extent &e = result.extent;
        const double extentArea = (e.maxX - e.minX) * (e.maxY - e.minY);
        // The check above finds soundings left out but not cores that overlap; overlap would push
        // the summed area above the extent's. The tolerance is relative, 1e-6 for exact boxes and
        // 1% where boxes stand for quadrilaterals.
        EXPECT_NEAR(area, extentArea, c.areaTolerance * extentArea);
    }
}
