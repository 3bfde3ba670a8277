/*
 * Checks the sounding source that holds its points in memory: its extent, its counts and its
 * fetches within a box, and the input it refuses. The helpers repeat a box query as a plain scan
 * over the soundings, and the main test compares both ways on random data. The other tests pin
 * single rules with one or two soundings, such as closed box edges, the empty source and positions
 * that are not finite. Construction does not report trouble directly, so a test asks getStatus
 * afterwards.
 */
#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/partition/TUVIKPartitionStatus.h>
#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using TQTIN_3_12_0::TUVIKMemorySoundingSource;
using TQTIN_3_12_0::TUVIKSoundingSource;
using TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKnBox;
using TUVIKPP_3_12_0::TUVIKScaler;
using Sounding = TUVIKSoundingSource::SoundingStruct;
using Box = TUVIKnBox<double, 2>;

// All four edges belong to the box, which is the rule the source has to follow as well.
bool inside(const Sounding &s, const Box &box)
{
    return s.position.x >= box.getMin(0) && s.position.x <= box.getMax(0) && s.position.y >= box.getMin(1) &&
           s.position.y <= box.getMax(1);
}

std::vector<std::int64_t> idsInside(const std::vector<Sounding> &soundings, const Box &box)
{
    std::vector<std::int64_t> ids;
    for (const Sounding &s : soundings)
        if (inside(s, box))
            ids.push_back(s.id);
    // Sorted so that the comparison does not depend on the order in which soundings are found.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::int64_t> fetchedIds(const TUVIKMemorySoundingSource &source, const Box &box)
{
    // The set stores positions through this scaler. Its origin lies below the coordinates used in
    // these tests, and its step of 0.001 divides the lattice steps of 0.5 and 0.25 evenly.
    SoundingSet set(TUVIKScaler(-1000.0, -1000.0, 0.0, 0.001, 0.001, 0.001));
    unsigned long group = 0;
    EXPECT_EQ(source.getSoundings(group, box, set), 0);
    std::vector<std::int64_t> ids;
    for (const auto &s : set.soundings)
        ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Counts and fetches over random boxes agree with a brute-force scan, on
// positions of a coarse lattice so that many soundings lie on box edges and
// many share a position.
TEST(MemorySoundingSource, BoxQueriesAgreeWithBruteForce)
{
    // The sizes include the empty source, a single sounding and both sides of 32. The seed follows
    // from the size, so a failure can be repeated from the printed number.
    for (const std::size_t n : {0u, 1u, 31u, 32u, 33u, 1000u, 20000u}) {
        const unsigned seed = 17 + static_cast<unsigned>(n);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> lattice(0, 200);
        std::vector<Sounding> soundings;
        // x runs from 0 to 100 in steps of 0.5 and y from 0 to 50 in steps of 0.25. These values
        // are exact in binary, so a sounding on a box edge compares equal. The shifted identifiers
        // pass 32 bits from i = 4096 on, so a truncated one would show up.
        for (std::size_t i = 0; i < n; ++i)
            soundings.push_back({{lattice(random) * 0.5, lattice(random) * 0.25, static_cast<double>(i) * 0.01},
                                 std::int64_t(i) << 20});
        const TUVIKMemorySoundingSource source(TUVIKCoordSystem::makeLocal(), soundings);
        ASSERT_EQ(source.getStatus(), 0);
        ASSERT_EQ(source.size(), n);

        Box extent;
        source.getExtent(extent);
        // For n = 0 nothing is added, so the source must report the same bounds as a default box.
        Box expected;
        for (const Sounding &s : soundings)
            expected.expand(Box(s.position.x, s.position.y, s.position.x, s.position.y));
        for (std::size_t axis = 0; axis < 2; ++axis) {
            EXPECT_EQ(extent.getMin(axis), expected.getMin(axis)) << "n " << n;
            EXPECT_EQ(extent.getMax(axis), expected.getMax(axis)) << "n " << n;
        }

        for (int query = 0; query < 200; ++query) {
            // The offsets are whole lattice steps, which keeps the box edges on possible positions
            // while letting boxes reach beyond the data. Draws of 200 and 0 give x0 = 95 and x1 =
            // 5, hence the swaps.
            double x0 = lattice(random) * 0.5 - 5.0, x1 = lattice(random) * 0.5 + 5.0;
            double y0 = lattice(random) * 0.25 - 2.0, y1 = lattice(random) * 0.25 + 2.0;
            if (x1 < x0)
                std::swap(x0, x1);
            if (y1 < y0)
                std::swap(y0, y1);
            const Box box(x0, y0, x1, y1);
            const std::vector<std::int64_t> want = idsInside(soundings, box);
            // A value that is not expected back, so the check for 0 proves that the call wrote the
            // status.
            long status = -7;
            EXPECT_EQ(source.getNumSoundings(box, status), want.size()) << "seed " << seed << " query " << query;
            EXPECT_EQ(status, 0);
            EXPECT_EQ(fetchedIds(source, box), want) << "seed " << seed << " query " << query;
        }
    }
}

TEST(MemorySoundingSource, ASoundingOnTheBoxEdgeIsInside)
{
    const TUVIKMemorySoundingSource source(TUVIKCoordSystem::makeLocal(), {{{1.0, 2.0, 3.0}, 9}});
    long status = 0;
    // A box without area still holds the sounding that lies exactly on it.
    EXPECT_EQ(source.getNumSoundings(Box(1.0, 2.0, 1.0, 2.0), status), 1u);
    EXPECT_EQ(source.getNumSoundings(Box(0.0, 0.0, 1.0, 1.9999), status), 0u);
    // Here the sounding touches the lower x edge and the upper y edge at once.
    EXPECT_EQ(fetchedIds(source, Box(1.0, 0.0, 5.0, 2.0)), std::vector<std::int64_t>{9});
}

TEST(MemorySoundingSource, AnEmptySourceReportsTheEmptyExtent)
{
    const TUVIKMemorySoundingSource source(TUVIKCoordSystem::makeLocal(), {});
    // Starts as a filled box, so the source has to overwrite it and can't just leave it alone.
    Box extent(0.0, 0.0, 1.0, 1.0);
    source.getExtent(extent);
    EXPECT_TRUE(extent.isEmpty());
    long status = -7;
    EXPECT_EQ(source.getNumSoundings(Box(-1e300, -1e300, 1e300, 1e300), status), 0u);
    EXPECT_EQ(status, 0);
}

TEST(MemorySoundingSource, RefusesSoundingsThatAreNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One bad value for each axis, z included, although box queries look at x and y alone. A good
    // sounding comes first, so the check must go beyond the first element.
    for (const TUVIKCompGeom::TUVIKVector3D &bad :
         {TUVIKCompGeom::TUVIKVector3D{nan, 0.0, 0.0}, TUVIKCompGeom::TUVIKVector3D{0.0, inf, 0.0},
          TUVIKCompGeom::TUVIKVector3D{0.0, 0.0, -inf}}) {
        const TUVIKMemorySoundingSource source(TUVIKCoordSystem::makeLocal(), {{{1.0, 1.0, 1.0}, 1}, {bad, 2}});
        EXPECT_EQ(source.getStatus(), TQTIN_3_12_0::TUVIKPartitionStatus::SOUNDING_NOT_FINITE);
    }
}

TEST(MemorySoundingSource, AFetchThatDoesNotFitTheSetEndsWithItsStatus)
{
    const TUVIKMemorySoundingSource source(TUVIKCoordSystem::makeLocal(), {{{0.0, 0.0, 1e9}, 1}});
    // At a z step of 0.0001, the height of 1e9 lies 1e13 steps above the origin, which is more
    // than the set can store. The box does hold the sounding, so the failure comes from storing
    // it.
    SoundingSet set(TUVIKScaler(0.0, 0.0, 0.0, 1.0, 1.0, 0.0001));
    unsigned long group = 0;
    EXPECT_EQ(source.getSoundings(group, Box(-1.0, -1.0, 1.0, 1.0), set),
              TQTIN_3_12_0::TUVIKPartitionStatus::SOUNDING_OUT_OF_RANGE);
}

} // namespace
