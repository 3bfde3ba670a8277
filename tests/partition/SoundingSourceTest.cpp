/*
 * Checks how a sounding source holds its coordinate system and how a sounding set turns real
 * coordinates into whole grid steps. The source tests compare addresses as well as contents,
 * because copying or assigning hands the same coordinate system object to the new holder, while
 * the status is copied. The set tests push values through the scaler given at construction and
 * read the stored integers back directly.
 */
#include "support/MemorySoundingSource.h"

#include <tqtools3d/partition/TUVIKPartitionStatus.h>
#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using tqtest::MemorySoundingSource;
using TQTIN_3_12_0::TUVIKPartitionStatus::SOUNDING_OUT_OF_RANGE;
using TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKScaler;

TEST(SoundingSource, KeepsItsOwnCopyOfTheCoordinateSystem)
{
    const MemorySoundingSource source(TUVIKCoordSystem("EPSG:32631"));
    EXPECT_EQ(source.getStatus(), 0);
    EXPECT_STREQ(source.getCoordSystem().getDefinition(), "EPSG:32631");
    EXPECT_EQ(source.getNumSoundingGroups(), 1u);
}

TEST(SoundingSource, ConstructionReportsTheStatusOfACopyInError)
{
    const TUVIKCoordSystem broken = TUVIKCoordSystem::makeLocal(-1.0);
    ASSERT_NE(broken.getStatus(), 0);
    const MemorySoundingSource source(broken);
    EXPECT_EQ(source.getStatus(), broken.getStatus());
}

TEST(SoundingSource, CopyConstructionMovesTheCoordinateSystemAndCopiesTheStatus)
{
    MemorySoundingSource a(TUVIKCoordSystem::makeLocal(-1.0)); // status non-zero
    // The address is taken before the copy, since equal contents alone could not tell a hand-over
    // from a duplicate.
    const TUVIKCoordSystem *held = &a.getCoordSystem();
    MemorySoundingSource b(a);
    EXPECT_EQ(&b.getCoordSystem(), held);
    EXPECT_EQ(b.getStatus(), a.getStatus());
    EXPECT_NE(b.getStatus(), 0);
    // The moved-from source answers with a system in error, never its old one.
    EXPECT_NE(&a.getCoordSystem(), held);
    EXPECT_NE(a.getCoordSystem().getStatus(), 0);
}

TEST(SoundingSource, AssignmentMovesTheCoordinateSystemAndCopiesTheStatus)
{
    MemorySoundingSource a(TUVIKCoordSystem::makeLocal(-1.0));
    MemorySoundingSource b(TUVIKCoordSystem("EPSG:32631"));
    const TUVIKCoordSystem *held = &a.getCoordSystem();
    b = a;
    EXPECT_EQ(&b.getCoordSystem(), held);
    EXPECT_EQ(b.getStatus(), a.getStatus());
    EXPECT_NE(&a.getCoordSystem(), held);
}

TEST(SoundingSource, SelfAssignmentKeepsTheCoordinateSystem)
{
    MemorySoundingSource a(TUVIKCoordSystem("EPSG:32631"));
    const TUVIKCoordSystem *held = &a.getCoordSystem();
    MemorySoundingSource &alias = a;
    // Source and target hold the same system here, so an assignment that released the target's
    // system before taking the source's would lose it.
    a = alias;
    EXPECT_EQ(&a.getCoordSystem(), held);
    EXPECT_STREQ(a.getCoordSystem().getDefinition(), "EPSG:32631");
}

TEST(SoundingSet, ScalesThroughItsScalerAndKeepsTheIdentifier)
{
    SoundingSet set(TUVIKScaler(1000.0, 2000.0, 0.0, 0.01, 0.001, 0.0001));
    // Near the 64-bit minimum a double can only hold multiples of 1024, and 12345 is not one, so
    // an identifier that passed through a double would come back changed.
    const std::int64_t id = std::numeric_limits<std::int64_t>::min() + 12345;
    ASSERT_EQ(set.add(1000.123, 2000.5, -3.25, id), 0);
    ASSERT_EQ(set.soundings.size(), 1u);
    EXPECT_EQ(set.soundings[0].x, 12); // 0.123 / 0.01 rounds to 12
    EXPECT_EQ(set.soundings[0].y, 500);
    EXPECT_EQ(set.soundings[0].z, -32500);
    EXPECT_EQ(set.soundings[0].id, id);
    set.clear();
    EXPECT_TRUE(set.soundings.empty());
    // Zero capacity means clear gives the memory back, where a plain vector clear would keep it.
    EXPECT_EQ(set.soundings.capacity(), 0u);
}

TEST(SoundingSet, RefusesValuesOutsideTheGrid)
{
    struct Case {
        double x, y, z;
    };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Besides NaN and the infinities, the finite values are too large once scaled: 1e9 / 0.001 is
    // 1e12 steps and 1e6 / 0.0001 is 1e10, both past the 32-bit integer range.
    const Case cases[] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}, {1e9, 0, 0}, {0, 0, 1e6}, {-1e9, 0, 0}};
    for (const Case &c : cases) {
        SoundingSet set(TUVIKScaler(0.0, 0.0, 0.0, 0.001, 0.001, 0.0001));
        EXPECT_EQ(set.add(c.x, c.y, c.z, 1), SOUNDING_OUT_OF_RANGE) << c.x << ' ' << c.y << ' ' << c.z;
        EXPECT_TRUE(set.soundings.empty());
    }
}

} // namespace
