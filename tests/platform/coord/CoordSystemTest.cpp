/*
 * Exercises coordinate systems built from EPSG numbers, definition strings or a bare local unit,
 * and the transformations between them. Failures come back as status codes, both from construction
 * and from each call, so the tests assert that a system is usable before they trust its numbers.
 * Tuples go longitude first into and out of EPSG:4326, and projected results are fed straight into
 * later calls. Further tests cover state that outlives a single call: the scaler a system carries,
 * its copies, and the last transformation it remembers.
 */
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKScaler;
namespace Status = TUVIKPP_3_12_0::TUVIKPlatformStatus;

TEST(TUVIKCoordSystem, GeographicToUtmOfAKnownPointToTheCentimetre)
{
    const TUVIKCoordSystem wgs84(4326);
    const TUVIKCoordSystem utm10("EPSG:32610");
    ASSERT_EQ(wgs84.getStatus(), 0);
    ASSERT_EQ(utm10.getStatus(), 0);

    // Longitude first, although EPSG:4326 itself puts latitude first. Expected
    // values from PROJ's own command-line transformer.
    struct Case {
        double lon, lat, easting, northing;
    };
    const Case cases[] = {{-122.5, 47.25, 537835.08, 5233067.54}, {-122.45, 47.28, 541595.07, 5236426.93}};
    TUVIKArray<double> out;
    for (const Case &c : cases) {
        ASSERT_EQ(wgs84.transform(utm10, TUVIKArray<double>{c.lon, c.lat}, out), 0);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_NEAR(out[0], c.easting, 0.01);
        EXPECT_NEAR(out[1], c.northing, 0.01);
    }

    // And back, with a height carried along.
    TUVIKArray<double> back;
    // This relies on out still holding the last case of the loop, so the expected longitude and
    // latitude below are those of the second point.
    ASSERT_EQ(utm10.transform(wgs84, TUVIKArray<double>{out[0], out[1], 12.5}, back), 0);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_NEAR(back[0], -122.45, 1e-9);
    EXPECT_NEAR(back[1], 47.28, 1e-9);
    EXPECT_NEAR(back[2], 12.5, 1e-6);
}

TEST(TUVIKCoordSystem, GroundFactorFollowsTheLinearOrAngularUnit)
{
    struct Case {
        const char *definition;
        double expected;
    };
    const double degreesPerMetreAtEquator = 180.0 / (3.14159265358979323846 * 6378137.0);
    // Each expected value is one millimetre in metres divided by the metres in one unit, so for
    // feet 0.001 / 0.3048 gives about 0.00328. For degrees the equatorial radius supplies the
    // conversion.
    const Case cases[] = {
        {"EPSG:32610", 0.001},
        {"+proj=tmerc +lon_0=0 +ellps=GRS80 +units=ft", 0.001 / 0.3048},
        {"EPSG:2227", 0.001 / (1200.0 / 3937.0)}, // US survey foot
        {"EPSG:4326", 0.001 * degreesPerMetreAtEquator},
    };
    for (const Case &c : cases) {
        const TUVIKCoordSystem system(c.definition);
        ASSERT_EQ(system.getStatus(), 0) << c.definition;
        // Comparing the ratio with 1 keeps the tolerance relative. The degree factor is only about
        // 9e-9, so an absolute tolerance of 1e-12 would be far looser for it than for metres.
        EXPECT_NEAR(system.mmOnGroundToUserFactor() / c.expected, 1.0, 1e-12) << c.definition;
    }
    EXPECT_TRUE(TUVIKCoordSystem(4326).isGeographic());
    EXPECT_FALSE(TUVIKCoordSystem(32610).isGeographic());
    EXPECT_DOUBLE_EQ(TUVIKCoordSystem::makeLocal().mmOnGroundToUserFactor(), 0.001);
    EXPECT_DOUBLE_EQ(TUVIKCoordSystem::makeLocal(0.3048).mmOnGroundToUserFactor(), 0.001 / 0.3048);
}

TEST(TUVIKCoordSystem, BadDefinitionsAreReportedByStatus)
{
    for (const char *bad : {"", "EPSG:0", "EPSG:99999999", "+proj=nonsense", "GEOGCS[broken", "not a system"}) {
        const TUVIKCoordSystem system(bad);
        EXPECT_EQ(system.getStatus(), Status::CS_BAD_DEFINITION) << bad;
        TUVIKArray<double> out;
        // A system that failed to build answers later calls with CS_IN_ERROR, not with the status
        // that says why it failed.
        EXPECT_EQ(system.transform(TUVIKCoordSystem(4326), TUVIKArray<double>{1.0, 2.0}, out), Status::CS_IN_ERROR);
    }
    EXPECT_EQ(TUVIKCoordSystem(nullptr).getStatus(), Status::CS_BAD_DEFINITION);
    EXPECT_EQ(TUVIKCoordSystem::makeLocal(0.0).getStatus(), Status::CS_BAD_DEFINITION);
    EXPECT_EQ(TUVIKCoordSystem::makeLocal(std::nan("")).getStatus(), Status::CS_BAD_DEFINITION);
}

TEST(TUVIKCoordSystem, TransformFailuresAreStatusesNotCrashes)
{
    const TUVIKCoordSystem wgs84(4326);
    const TUVIKCoordSystem utm10(32610);
    TUVIKArray<double> out;
    // A tuple holds two or three numbers; one or four is refused before the values matter.
    EXPECT_EQ(wgs84.transform(utm10, TUVIKArray<double>{1.0}, out), Status::CS_BAD_TUPLE);
    EXPECT_EQ(wgs84.transform(utm10, TUVIKArray<double>{1.0, 2.0, 3.0, 4.0}, out), Status::CS_BAD_TUPLE);
    EXPECT_EQ(wgs84.transform(utm10, TUVIKArray<double>{std::nan(""), 2.0}, out), Status::CS_TRANSFORM_FAILED);
    EXPECT_EQ(utm10.transform(wgs84, TUVIKArray<double>{1e30, 1e30}, out), Status::CS_TRANSFORM_FAILED);
    // A local system knows its unit but not its place on the earth, so nothing links it to a UTM
    // zone.
    EXPECT_EQ(TUVIKCoordSystem::makeLocal().transform(utm10, TUVIKArray<double>{1.0, 2.0}, out),
              Status::CS_NO_TRANSFORMATION);
}

TEST(TUVIKCoordSystem, LocalSystemsRescaleBetweenUnits)
{
    const TUVIKCoordSystem metres = TUVIKCoordSystem::makeLocal();
    const TUVIKCoordSystem feet = TUVIKCoordSystem::makeLocal(0.3048);
    TUVIKArray<double> out;
    // Only the planar values change unit: 3.048 / 0.3048 is 10 and -30.48 / 0.3048 is -100, while
    // the third value passes through untouched and can be compared exactly.
    ASSERT_EQ(metres.transform(feet, TUVIKArray<double>{3.048, -30.48, 7.0}, out), 0);
    EXPECT_NEAR(out[0], 10.0, 1e-12);
    EXPECT_NEAR(out[1], -100.0, 1e-12);
    EXPECT_EQ(out[2], 7.0);
}

TEST(TUVIKCoordSystem, CopiesAreIndependent)
{
    TUVIKCoordSystem original(32610);
    original.setScaler(TUVIKScaler(500000.0, 5000000.0, 0.0, 0.01, 0.01, 0.001));
    TUVIKCoordSystem copy(original);
    // Removing the scaler from the original after the copy shows that the copy has its own; a
    // shared one would vanish from both.
    original.removeScaler();
    ASSERT_NE(copy.getScaler(), nullptr);
    EXPECT_EQ(copy.getScaler()->m_OriginX, 500000.0);
    EXPECT_EQ(original.getScaler(), nullptr);

    TUVIKCoordSystem assigned(4326);
    // The target already holds a geographic system, so assignment has to replace the definition
    // and the geographic flag as well as whatever drives the transformation.
    assigned = copy;
    {
        const TUVIKCoordSystem gone(copy); // a copy that dies must not take the others' state along
    }
    TUVIKArray<double> out;
    ASSERT_EQ(assigned.transform(TUVIKCoordSystem(4326), TUVIKArray<double>{541595.07, 5236426.93}, out), 0);
    EXPECT_NEAR(out[0], -122.45, 1e-6);
    EXPECT_STREQ(assigned.getDefinition(), "EPSG:32610");
    EXPECT_FALSE(assigned.isGeographic());
}

TEST(TUVIKCoordSystem, ATargetReplacedAtTheSameAddressIsNotConfused)
{
    // The source caches its last transformation; a new target object must not reuse it.
    const TUVIKCoordSystem wgs84(4326);
    TUVIKArray<double> out;
    {
        // The inner scope ends this object's life before zone11 is created, so the new target may
        // land at the same address. A cache keyed on the address alone would then return the zone
        // 10 easting of about 537835.
        const TUVIKCoordSystem zone10(32610);
        ASSERT_EQ(wgs84.transform(zone10, TUVIKArray<double>{-122.5, 47.25}, out), 0);
    }
    const TUVIKCoordSystem zone11(32611);
    ASSERT_EQ(wgs84.transform(zone11, TUVIKArray<double>{-122.5, 47.25}, out), 0);
    // Zone 11 is centred on -117 degrees with 500000 m added to its eastings. The point lies 5.5
    // degrees west, about 416 km at this latitude, which leaves an easting near 84000.
    EXPECT_LT(out[0], 200000.0); // far west of zone 11's central meridian
}

TEST(TUVIKCoordSystem, ScaleFactorsOfProjectionsAtAPoint)
{
    const TUVIKCoordSystem wgs84(4326);
    struct Case {
        const char *definition;
        double lon, lat;
        double expected; // parallel scale
        double tolerance;
    };
    const double degree = 3.14159265358979323846 / 180.0;
    const Case cases[] = {
        // Web Mercator: about 1 / cos(latitude) (a sphere's projection seen from the ellipsoid).
        {"EPSG:3857", 4.0, 51.5, 1.0 / std::cos(51.5 * degree), 0.01},
        {"EPSG:3857", 4.0, 0.0, 1.0, 0.01},
        // UTM: 0.9996 on its central meridian.
        {"EPSG:32610", -123.0, 47.0, 0.9996, 1e-9},
        {"EPSG:2227", -120.5, 37.0, 1.0, 1e-3},    // US survey feet: a ratio, whatever the unit
        {"EPSG:2193", 173.0, -41.0, 0.9996, 1e-9}, // northing first
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.definition);
        const TUVIKCoordSystem projected(c.definition);
        TUVIKArray<double> at;
        ASSERT_EQ(wgs84.transform(projected, TUVIKArray<double>{c.lon, c.lat}, at), 0);
        double meridional = 0.0, parallel = 0.0;
        // Scale factors are asked for at projected coordinates, in the system's own unit. Passing
        // both values on as transform wrote them keeps the two calls in the same axis order.
        ASSERT_EQ(projected.getScaleFactors(at[0], at[1], meridional, parallel), 0);
        EXPECT_NEAR(parallel, c.expected, c.tolerance);
        // These projections are conformal or nearly so, which is why one expected value serves
        // both directions.
        EXPECT_NEAR(meridional, c.expected, c.tolerance);
    }
    double meridional = 0.0, parallel = 0.0;
    // A local system has no projection to distort distances, so it succeeds with a factor of
    // exactly 1 whatever its unit.
    EXPECT_EQ(TUVIKCoordSystem::makeLocal(0.3).getScaleFactors(5.0, 5.0, meridional, parallel), 0);
    EXPECT_EQ(parallel, 1.0);
    EXPECT_EQ(wgs84.getScaleFactors(5.0, 5.0, meridional, parallel), Status::CS_NOT_PROJECTED);
    EXPECT_EQ(TUVIKCoordSystem("EPSG:0").getScaleFactors(5.0, 5.0, meridional, parallel), Status::CS_IN_ERROR);
}

TEST(TUVIKCoordSystem, LocalConformalSystemIsCentredAndTrueToScaleThere)
{
    const TUVIKCoordSystem wgs84(4326);
    for (const double lat : {0.0, 60.0, -45.0}) {
        SCOPED_TRACE(lat);
        const TUVIKCoordSystem local = wgs84.makeLocalConformal(10.0, lat);
        ASSERT_EQ(local.getStatus(), 0);
        EXPECT_FALSE(local.isGeographic());
        TUVIKArray<double> centre, north, east;
        // The centre given to makeLocalConformal becomes the origin, so it must map to zero in
        // both axes.
        ASSERT_EQ(wgs84.transform(local, TUVIKArray<double>{10.0, lat}, centre), 0);
        EXPECT_NEAR(centre[0], 0.0, 1e-6);
        EXPECT_NEAR(centre[1], 0.0, 1e-6);
        double meridional = 0.0, parallel = 0.0;
        ASSERT_EQ(local.getScaleFactors(0.0, 0.0, meridional, parallel), 0);
        EXPECT_NEAR(meridional, 1.0, 1e-9);
        EXPECT_NEAR(parallel, 1.0, 1e-9);
        // A thousandth of a degree east is about 111.3 m times cos(latitude) on the ground.
        ASSERT_EQ(wgs84.transform(local, TUVIKArray<double>{10.001, lat}, east), 0);
        // The expected length is 111.32 m on the equator, 55.66 m at 60 degrees and about 78.7 m
        // at -45. Dividing by it makes the 0.01 a one percent tolerance at each latitude.
        EXPECT_NEAR(east[0] / (111.32 * std::cos(lat * 3.14159265358979323846 / 180.0)), 1.0, 0.01);
        EXPECT_NEAR(east[1], 0.0, 0.01);
        // Copies keep the definition.
        const TUVIKCoordSystem copy(local);
        // Here north receives the same eastern point, carried through the copy, so its first value
        // has to match east[0].
        ASSERT_EQ(wgs84.transform(copy, TUVIKArray<double>{10.001, lat}, north), 0);
        EXPECT_DOUBLE_EQ(north[0], east[0]);
    }
    // Only a geographic system can be the base; projected and local ones yield a result whose
    // status says so. A centre on the pole is refused as a bad definition instead.
    EXPECT_EQ(TUVIKCoordSystem(32610).makeLocalConformal(0.0, 0.0).getStatus(), Status::CS_NOT_GEOGRAPHIC);
    EXPECT_EQ(TUVIKCoordSystem::makeLocal().makeLocalConformal(0.0, 0.0).getStatus(), Status::CS_NOT_GEOGRAPHIC);
    EXPECT_EQ(wgs84.makeLocalConformal(0.0, 90.0).getStatus(), Status::CS_BAD_DEFINITION);
}

TEST(TUVIKCoordSystem, TransformsManyPointsInPlaceAsOneByOne)
{
    const TUVIKCoordSystem wgs84(4326);
    const TUVIKCoordSystem utm10(32610);
    struct Point {
        double x, y, z;
        long id;
    };
    std::vector<Point> points;
    for (int i = 0; i < 50; ++i)
        points.push_back({-123.0 + 0.01 * i, 47.0 + 0.003 * i, 1.0, i});
    // The call below overwrites x and y where they stand, so the untouched input is kept for the
    // one-by-one comparison.
    const std::vector<Point> original = points;
    std::size_t failed = 99;
    // The steps are in bytes from one value to the next. Using sizeof(Point) for both lets the
    // call walk through the structs and leave z alone.
    ASSERT_EQ(
        wgs84.transformPoints(utm10, &points[0].x, sizeof(Point), &points[0].y, sizeof(Point), points.size(), failed),
        0);
    TUVIKArray<double> one;
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(wgs84.transform(utm10, TUVIKArray<double>{original[i].x, original[i].y}, one), 0);
        EXPECT_DOUBLE_EQ(points[i].x, one[0]);
        EXPECT_DOUBLE_EQ(points[i].y, one[1]);
        EXPECT_EQ(points[i].z, 1.0);
    }
    // Separate arrays, and a point that cannot be carried.
    std::vector<double> xs{-123.0, -123.0, -123.0}, ys{47.0, 47.0, 91.0};
    EXPECT_EQ(wgs84.transformPoints(utm10, xs.data(), sizeof(double), ys.data(), sizeof(double), 3, failed),
              Status::CS_TRANSFORM_FAILED);
    // The index counts from zero: the first two points are valid, and the third has latitude 91.
    EXPECT_EQ(failed, 2u);
    // Local systems rescale.
    std::vector<double> lx{2.0}, ly{4.0};
    // Values are multiplied by the source unit and divided by the target unit, so 2.0 * 1.0 / 0.5
    // gives 4.0, and 4.0 becomes 8.0. The step of 8 is the size of one double.
    ASSERT_EQ(TUVIKCoordSystem::makeLocal(1.0).transformPoints(TUVIKCoordSystem::makeLocal(0.5), lx.data(), 8,
                                                               ly.data(), 8, 1, failed),
              0);
    EXPECT_EQ(lx[0], 4.0);
    EXPECT_EQ(ly[0], 8.0);
    EXPECT_EQ(wgs84.transformPoints(TUVIKCoordSystem::makeLocal(), lx.data(), 8, ly.data(), 8, 1, failed),
              Status::CS_NO_TRANSFORMATION);
}
