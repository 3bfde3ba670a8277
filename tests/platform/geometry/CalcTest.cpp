/*
 * Checks sine, cosine and arctangent in degrees, with exact results demanded at multiples of 90
 * degrees.
 */
#include <tqtools3d/platform/geometry/TUVIKCalc.h>

#include <gtest/gtest.h>

#include <cmath>

using TUVIKCompGeom::TUVIKCalc;

TEST(TUVIKCalc, DegreeTrigonometryIsExactOnQuadrants)
{
    struct Case {
        double degrees, sine, cosine;
    };
    const Case cases[] = {{0, 0, 1},   {90, 1, 0},   {180, 0, -1}, {270, -1, 0},
                          {360, 0, 1}, {-90, -1, 0}, {450, 1, 0},  {-180, 0, -1}};
    for (const Case &c : cases) {
        // Compared without tolerance on purpose: std::sin of pi in radians gives about 1.2e-16,
        // not 0, so a plain conversion to radians would fail here.
        EXPECT_EQ(TUVIKCalc::SinD(c.degrees), c.sine) << c.degrees;
        EXPECT_EQ(TUVIKCalc::CosD(c.degrees), c.cosine) << c.degrees;
    }
    EXPECT_NEAR(TUVIKCalc::SinD(30), 0.5, 1e-15);
    EXPECT_NEAR(TUVIKCalc::CosD(60), 0.5, 1e-15);
    EXPECT_NEAR(TUVIKCalc::SinD(-135), -std::sqrt(0.5), 1e-15);
    EXPECT_TRUE(std::isnan(TUVIKCalc::SinD(INFINITY)));
}

TEST(TUVIKCalc, ATan2DGivesTheAngleOfAVector)
{
    EXPECT_EQ(TUVIKCalc::ATan2D(0, 1), 0.0);
    // The order is y before x, as in std::atan2, so (1, 0) points straight up.
    EXPECT_EQ(TUVIKCalc::ATan2D(1, 0), 90.0);
    EXPECT_EQ(TUVIKCalc::ATan2D(0, -1), 180.0);
    EXPECT_NEAR(TUVIKCalc::ATan2D(-1, -1), -135.0, 1e-12);
    EXPECT_NEAR(TUVIKCalc::ATan2D(4, 3), 53.13010235415598, 1e-12);
}
