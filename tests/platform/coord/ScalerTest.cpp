/*
 * Checks that a scaler turns stored integers into real coordinates, derives a planar tolerance
 * from its steps, and reports unusable values through its status.
 */
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <gtest/gtest.h>

#include <cmath>

using TUVIKPP_3_12_0::TUVIKScaler;

TEST(TUVIKScaler, MapsStoredIntegersAndReportsItsValues)
{
    const TUVIKScaler scaler(1000.0, 2000.0, -5.0, 0.01, 0.02, 0.001);
    EXPECT_EQ(scaler.getStatus(), 0);
    // The second argument picks the axis, whose origin and step apply: 1000 + 250 * 0.01 is
    // 1002.5.
    EXPECT_DOUBLE_EQ(scaler.toReal(250, 0), 1002.5);
    EXPECT_DOUBLE_EQ(scaler.toReal(-100, 1), 1998.0);
    EXPECT_DOUBLE_EQ(scaler.toReal(5000, 2), 0.0);
    double x, y, z;
    scaler.getResolution(x, y, z);
    EXPECT_EQ(x, 0.01);
    EXPECT_EQ(y, 0.02);
    EXPECT_EQ(z, 0.001);
    EXPECT_EQ(scaler.getPlanarTolerance(), 0.02); // the larger planar resolution
}

TEST(TUVIKScaler, PlanarToleranceFollowsTheFlag)
{
    TUVIKScaler scaler(0, 0, 0, 0.5, 0.25, 0);
    scaler.m_PlanarToleranceIsX = true;
    EXPECT_EQ(scaler.getPlanarTolerance(), 0.5);
    scaler.setPlanarTolerance(0.125);
    // An explicitly set tolerance wins over the x step, although the flag was turned on earlier.
    EXPECT_EQ(scaler.getPlanarTolerance(), 0.125);
}

TEST(TUVIKScaler, UnusableValuesPutItInError)
{
    const double nan = std::nan("");
    // Each row spoils one value: a zero x step, a negative y or z step, a NaN origin, an infinite
    // y step.
    const double values[][6] = {
        {0, 0, 0, 0, 1, 1}, {0, 0, 0, 1, -1, 1}, {0, 0, 0, 1, 1, -1}, {nan, 0, 0, 1, 1, 1}, {0, 0, 0, 1, INFINITY, 1}};
    for (const auto &v : values)
        EXPECT_EQ(TUVIKScaler(v[0], v[1], v[2], v[3], v[4], v[5]).getStatus(),
                  TUVIKPP_3_12_0::TUVIKPlatformStatus::SCALER_BAD_VALUES);
    EXPECT_EQ(TUVIKScaler(0, 0, 0, 1, 1, 0).getStatus(), 0); // a 2-D layer may have no z step
}
