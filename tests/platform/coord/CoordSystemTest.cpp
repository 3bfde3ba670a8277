#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <gtest/gtest.h>

#include <cmath>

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
    const Case cases[] = {
        {"EPSG:32610", 0.001},
        {"+proj=tmerc +lon_0=0 +ellps=GRS80 +units=ft", 0.001 / 0.3048},
        {"EPSG:2227", 0.001 / (1200.0 / 3937.0)}, // US survey foot
        {"EPSG:4326", 0.001 * degreesPerMetreAtEquator},
    };
    for (const Case &c : cases) {
        const TUVIKCoordSystem system(c.definition);
        ASSERT_EQ(system.getStatus(), 0) << c.definition;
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
    EXPECT_EQ(wgs84.transform(utm10, TUVIKArray<double>{1.0}, out), Status::CS_BAD_TUPLE);
    EXPECT_EQ(wgs84.transform(utm10, TUVIKArray<double>{1.0, 2.0, 3.0, 4.0}, out), Status::CS_BAD_TUPLE);
    EXPECT_EQ(wgs84.transform(utm10, TUVIKArray<double>{std::nan(""), 2.0}, out), Status::CS_TRANSFORM_FAILED);
    EXPECT_EQ(utm10.transform(wgs84, TUVIKArray<double>{1e30, 1e30}, out), Status::CS_TRANSFORM_FAILED);
    EXPECT_EQ(TUVIKCoordSystem::makeLocal().transform(utm10, TUVIKArray<double>{1.0, 2.0}, out),
              Status::CS_NO_TRANSFORMATION);
}

TEST(TUVIKCoordSystem, LocalSystemsRescaleBetweenUnits)
{
    const TUVIKCoordSystem metres = TUVIKCoordSystem::makeLocal();
    const TUVIKCoordSystem feet = TUVIKCoordSystem::makeLocal(0.3048);
    TUVIKArray<double> out;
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
    original.removeScaler();
    ASSERT_NE(copy.getScaler(), nullptr);
    EXPECT_EQ(copy.getScaler()->m_OriginX, 500000.0);
    EXPECT_EQ(original.getScaler(), nullptr);

    TUVIKCoordSystem assigned(4326);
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
        const TUVIKCoordSystem zone10(32610);
        ASSERT_EQ(wgs84.transform(zone10, TUVIKArray<double>{-122.5, 47.25}, out), 0);
    }
    const TUVIKCoordSystem zone11(32611);
    ASSERT_EQ(wgs84.transform(zone11, TUVIKArray<double>{-122.5, 47.25}, out), 0);
    EXPECT_LT(out[0], 200000.0); // far west of zone 11's central meridian
}
