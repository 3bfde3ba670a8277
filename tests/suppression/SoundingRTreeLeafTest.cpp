// The radius and cover leaves that carry kept soundings.
#include <tqtools3d/suppression/TUVIKSoundingRTreeCoverLeaf.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeRadLeaf.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using TQTIN_3_12_0::TUVIKSoundingRTreeCoverLeaf;
using TQTIN_3_12_0::TUVIKSoundingRTreeRadLeaf;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;
using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;

// The default id serves tests in which identity plays no part; tests that check equality or
// cloning pass their own.
Sounding sounding(double x, double y, double z, std::int64_t id = 7)
{
    Sounding s;
    s.position = TUVIKCompGeom::TUVIKVector3D(x, y, z);
    s.id = id;
    return s;
}

TEST(TUVIKSoundingRTreeLeaf, NameIsTheFixedPositionWithPointsWrittenAsP)
{
    struct Case {
        Sounding at;
        const char *name;
    };
    // Six decimals are written and the sign survives rounding to zero, so -0.0000004 becomes
    // -0P000000. Neither input with a 5 in the seventh decimal is exact in binary, so they round
    // in different directions: 123456.7890125 ends in 012 and 2.0000005 in 001.
    const Case cases[] = {
        {sounding(1.5, -2.25, 10), "1P500000_-2P250000_10P000000"},
        {sounding(0, -0.0000004, 123456.7890125), "0P000000_-0P000000_123456P789012"},
        {sounding(-1e6, 2.0000005, 0.1), "-1000000P000000_2P000001_0P100000"},
    };
    for (const Case &c : cases) {
        // Starting from a filled string shows that getLeafName replaces the content and does not
        // append to it.
        std::string name = "previous content";
        TUVIKSoundingRTreeRadLeaf(c.at, 1.0f).getLeafName(name);
        EXPECT_EQ(name, c.name);
    }
}

TEST(TUVIKSoundingRTreeRadLeaf, OccupiesTheSquareOfItsRadiusNarrowedToFloat)
{
    const double radius = 0.1;
    const TUVIKSoundingRTreeRadLeaf leaf(sounding(3, 4, 5), static_cast<float>(radius));
    // The expected box must use the float widened back to double. 0.1f is about 0.1000000015, so
    // bounds computed from 0.1 itself would fail the exact comparisons below.
    const double r = static_cast<float>(radius);
    // Guards the choice of radius: a value such as 0.5 is the same in both precisions and would
    // not show the narrowing.
    EXPECT_NE(r, radius);
    EXPECT_EQ(leaf.getBox(), Box(3 - r, 4 - r, 3 + r, 4 + r));
    EXPECT_EQ(leaf.getMin(0), 3 - r);
    EXPECT_EQ(leaf.getMax(1), 4 + r);
    EXPECT_EQ(leaf.getMin(7), 4 - r); // any axis but 0 is y
    EXPECT_EQ(leaf.getMemSize(), 48u);
    EXPECT_TRUE(leaf.isLeaf());
}

TEST(TUVIKSoundingRTreeRadLeaf, OverlapIsClosed)
{
    // Radius 0 gives a box that is the single point (1, 1), which still meets a query that
    // contains or touches it.
    const TUVIKSoundingRTreeRadLeaf point(sounding(1, 1, 0), 0.0f);
    const TUVIKSoundingRTreeRadLeaf square(sounding(0, 0, 0), 1.0f);
    struct Case {
        const TUVIKSoundingRTreeRadLeaf &leaf;
        Box query;
        bool overlaps;
    };
    // Contact along an edge counts as overlap: Box(1, -5, 2, 5) shares only x = 1 with the square
    // from -1 to 1. Both axes must meet, so Box(1, 0, 3, 0.5) misses the point although it touches
    // it in x, because y = 1 lies above 0.5.
    const Case cases[] = {
        {point, Box(0, 0, 2, 2), true},     {point, Box(1, 1, 1, 1), true},        {point, Box(1, 0, 3, 0.5), false},
        {point, Box(-1, 1, 1, 5), true},    {square, Box(1, -5, 2, 5), true},      {square, Box(-3, 1, 3, 4), true},
        {square, Box(1.5, 0, 2, 0), false}, {square, Box(0, -9, 0, -1.25), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.leaf.intersects(c.query), c.overlaps);
        EXPECT_EQ(c.leaf.getBox().intersects(c.query), c.overlaps);
    }
}

// The tree tests the sounding leaves from their box: their own test must agree with it exactly.
TEST(TUVIKSoundingRTreeLeaf, IntersectsIsExactlyTheOverlapOfTheBox)
{
    std::mt19937_64 random(5);
    // Corners in -2 to 2 with sizes up to 1 give a mix of overlapping and separate boxes, so
    // agreement is tested for both answers.
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    std::uniform_real_distribution<float> radius(0.0f, 1.0f);
    for (int i = 0; i < 20000; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        const TUVIKSoundingRTreeRadLeaf rad(sounding(x, y, 0), radius(random));
        // The order in which the two radius draws of one argument list are made is unspecified.
        // This does no harm, since only the agreement of two answers about the same boxes is
        // checked, not the answers themselves.
        const TUVIKSoundingRTreeCoverLeaf cover(sounding(x, y, 0), Box(x, y, x + radius(random), y + radius(random)),
                                                true);
        const double qx = coordinate(random);
        const double qy = coordinate(random);
        const Box query(qx, qy, qx + radius(random), qy + radius(random));
        ASSERT_EQ(rad.intersects(query), rad.getBox().intersects(query)) << i;
        ASSERT_EQ(cover.intersects(query), cover.getBox().intersects(query)) << i;
    }
}

TEST(TUVIKSoundingRTreeLeaf, EqualityComparesWhatEachClassStandsFor)
{
    const Box footprint(0, 0, 2, 1);
    // Cover leaves are equal when their footprints are: ofB differs from this one in sounding and
    // flag yet counts as equal, while secondOfA carries the same sounding on another footprint and
    // does not.
    const TUVIKSoundingRTreeCoverLeaf firstOfA(sounding(1, 1, 5, 1), footprint, true);
    const TUVIKSoundingRTreeCoverLeaf ofB(sounding(8, 8, 9, 2), footprint, false);
    const TUVIKSoundingRTreeCoverLeaf secondOfA(sounding(1, 1, 5, 1), Box(0, 1, 2, 2), false);
    const TUVIKSoundingRTreeRadLeaf radius(sounding(1, 1, 5, 1), static_cast<float>(1.0));
    // Floats near 1 are about 1e-7 apart, so 1 + 1e-12 narrows to exactly 1.0f. The different id
    // shows that identifiers take no part in the comparison.
    const TUVIKSoundingRTreeRadLeaf nearlySame(sounding(1, 1, 5, 3), static_cast<float>(1.0 + 1e-12));
    const TUVIKSoundingRTreeRadLeaf larger(sounding(1, 1, 5, 1), 1.5f);
    // Only z differs here, so depth counts as part of the position.
    const TUVIKSoundingRTreeRadLeaf elsewhere(sounding(1, 1, 6, 1), 1.0f);
    EXPECT_TRUE(firstOfA.isEqual(ofB));
    EXPECT_FALSE(firstOfA.isEqual(secondOfA));
    EXPECT_TRUE(radius.isEqual(nearlySame));
    EXPECT_FALSE(radius.isEqual(larger));
    EXPECT_FALSE(radius.isEqual(elsewhere));
    // Leaves of different classes are unequal from either side, even with the same sounding.
    EXPECT_FALSE(radius.isEqual(firstOfA));
    EXPECT_FALSE(firstOfA.isEqual(radius));
    // The base compares positions only.
    EXPECT_TRUE(firstOfA.TQTIN_3_12_0::TUVIKSoundingRTreeLeaf::isEqual(radius));
}

TEST(TUVIKSoundingRTreeCoverLeaf, OccupiesItsFootprintAndClonesEveryMember)
{
    // The sounding lies far outside its footprint, so the bounds checked below can only come from
    // the footprint.
    const TUVIKSoundingRTreeCoverLeaf leaf(sounding(50, 60, 3.5, 99), Box(1, 2, 3, 4), false);
    EXPECT_EQ(leaf.getBox(), Box(1, 2, 3, 4));
    EXPECT_EQ(leaf.getMin(0), 1);
    EXPECT_EQ(leaf.getMin(1), 2);
    EXPECT_EQ(leaf.getMax(0), 3);
    EXPECT_EQ(leaf.getMax(2), 4);
    EXPECT_EQ(leaf.getMemSize(), 48u);
    // The query meets the footprint only at its corner (3, 4).
    EXPECT_TRUE(leaf.intersects(Box(3, 4, 5, 5)));
    EXPECT_FALSE(leaf.intersects(Box(3.5, 0, 5, 5)));

    const auto copy = leaf.clone();
    // The cast proves that clone keeps the concrete class; a copy made as the base class would
    // give null here.
    const auto *cover = dynamic_cast<const TUVIKSoundingRTreeCoverLeaf *>(copy.get());
    ASSERT_NE(cover, nullptr);
    EXPECT_NE(cover, &leaf);
    EXPECT_EQ(cover->m_Cover, leaf.m_Cover);
    EXPECT_FALSE(cover->m_First);
    EXPECT_EQ(cover->m_Sounding.id, 99);
    EXPECT_EQ(cover->m_Sounding.position, leaf.m_Sounding.position);

    const TUVIKSoundingRTreeRadLeaf radius(sounding(1, 2, 3, 4), 0.25f);
    const auto radiusCopy = radius.clone();
    const auto *rad = dynamic_cast<const TUVIKSoundingRTreeRadLeaf *>(radiusCopy.get());
    ASSERT_NE(rad, nullptr);
    EXPECT_EQ(rad->m_Radius, 0.25f);
    EXPECT_EQ(rad->m_Sounding.id, 4);
    EXPECT_TRUE(rad->isEqual(radius));
}

} // namespace
