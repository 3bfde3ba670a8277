/*
 * Feeds points to an importer, through a ListExporter or by direct calls to point, and checks what
 * it has stored. Vertices go through the optional coordinate transform and are appended to the
 * list returned by getPoints, in arrival order; a vertex with fewer than three values is skipped.
 * Starting an import does not empty the list, so a caller that wants only new points clears it
 * first. A failed transform stops the export, and its status comes back to the caller.
 */
#include "support/ListExporter.h"

#include <tqtools3d/import/TUVIK3DPointImporter.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using tqtest::ListExporter;
using TQTIN_3_12_0::TUVIK3DPointImporter;
using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using Kind = ListExporter::Kind;

namespace {

std::vector<TUVIKVector3D> pointsOf(TUVIK3DPointImporter &importer)
{
    std::vector<TUVIKVector3D> points;
    for (std::uint32_t i = 0; i < importer.getPoints().size(); ++i)
        points.push_back(importer.getPoints()[i]);
    return points;
}

} // namespace

TEST(TUVIK3DPointImporter, CollectsThreeValueVerticesOfEveryFeatureInArrivalOrder)
{
    ListExporter exporter;
    exporter.features = {
        {Kind::Line, {{1, 2, 3}, {4, 5, 6}}, {}},
        {Kind::Sounding, {{7, 8}}, {}},            // two values: skipped
        {Kind::SpotHeight, {{9, 10, 11, 12}}, {}}, // four values: the first three
        {Kind::Polygon, {{0, 0, 1}, {1, 0, 2}, {1, 1}}, {{{0.5, 0.5, 3}}}},
        {Kind::Symbol, {{20, 21, 22}}, {}},
    };
    TUVIK3DPointImporter importer;
    ASSERT_EQ(exporter.exportTo(importer), 0);
    // Two of the nine vertices have only two values and drop out; the polygon's own vertices come
    // before those of its nested ring.
    const std::vector<TUVIKVector3D> expected = {{1, 2, 3}, {4, 5, 6},     {9, 10, 11}, {0, 0, 1},
                                                 {1, 0, 2}, {0.5, 0.5, 3}, {20, 21, 22}};
    EXPECT_EQ(pointsOf(importer), expected);

    EXPECT_EQ(importer.point(TUVIKVector3D(-1, -2, -3)), 0);
    // An array too short for a point is not an error: it returns 0 and stores nothing, so only the
    // call before it raises the count from 7 to 8.
    EXPECT_EQ(importer.point(TUVIKArray<double>{}), 0);
    EXPECT_EQ(importer.getPoints().size(), 8u);
    EXPECT_EQ(importer.getPoints()[7], TUVIKVector3D(-1, -2, -3));
}

TEST(TUVIK3DPointImporter, SuccessiveExportsAccumulate)
{
    TUVIK3DPointImporter importer;
    for (int i = 0; i < 10; ++i)
        importer.point(TUVIKVector3D(i, i, i));
    // Keeps the ten points already stored; each export below adds two more, giving 14.
    EXPECT_EQ(importer.startImport(), 0);
    EXPECT_EQ(importer.getPoints().size(), 10u);

    ListExporter exporter;
    exporter.features = {{Kind::Line, {{100, 101, 102}, {103, 104, 105}}, {}}};
    ASSERT_EQ(exporter.exportTo(importer), 0);
    ASSERT_EQ(exporter.exportTo(importer), 0);
    ASSERT_EQ(importer.getPoints().size(), 14u);
    EXPECT_EQ(importer.getPoints()[9], TUVIKVector3D(9, 9, 9));
    EXPECT_EQ(importer.getPoints()[10], TUVIKVector3D(100, 101, 102));
    EXPECT_EQ(importer.getPoints()[13], TUVIKVector3D(103, 104, 105));

    // getPoints gives access to the importer's own list, so clearing it here resets what the next
    // export adds to.
    importer.getPoints().clear();
    ASSERT_EQ(exporter.exportTo(importer), 0);
    EXPECT_EQ(importer.getPoints().size(), 2u);
}

TEST(TUVIK3DPointImporter, TransformCarriesPointsIntoTheSecondSystem)
{
    const TUVIKCoordSystem wgs84(4326);
    const TUVIKCoordSystem utm10(32610);
    TUVIK3DPointImporter importer;
    EXPECT_FALSE(importer.getTransformPoint());
    importer.setTransformPoint(true, wgs84, utm10);
    EXPECT_TRUE(importer.getTransformPoint());

    ListExporter exporter;
    // Longitude comes first, then latitude. The second sounding has two values and is skipped with
    // the transform on as well.
    exporter.features = {{Kind::Sounding, {{-122.5, 47.25, 12.5}}, {}}, {Kind::Sounding, {{1, 2}}, {}}};
    ASSERT_EQ(exporter.exportTo(importer), 0);
    ASSERT_EQ(importer.point(TUVIKVector3D(-122.5, 47.25, -3.0)), 0);
    ASSERT_EQ(importer.getPoints().size(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(importer.getPoints()[i].x, 537835.08, 0.01);
        EXPECT_NEAR(importer.getPoints()[i].y, 5233067.54, 0.01);
    }
    // Only x and y change between these systems; z must come through exactly, hence no tolerance.
    EXPECT_EQ(importer.getPoints()[0].z, 12.5);
    EXPECT_EQ(importer.getPoints()[1].z, -3.0);

    // A copy refers to the same systems and transforms the same way.
    TUVIK3DPointImporter copy(importer);
    EXPECT_TRUE(copy.getTransformPoint());
    copy.getPoints().clear();
    ASSERT_EQ(copy.point(TUVIKArray<double>{-122.5, 47.25, 0.0}), 0);
    EXPECT_NEAR(copy.getPoints()[0].x, 537835.08, 0.01);

    // With the flag off, points are stored as they arrive.
    importer.setTransformPoint(false, wgs84, utm10);
    EXPECT_FALSE(importer.getTransformPoint());
    ASSERT_EQ(importer.point(TUVIKArray<double>{-122.5, 47.25, 1.0}), 0);
    // The two earlier points are still stored, so this one lands at index 2.
    EXPECT_EQ(importer.getPoints()[2], TUVIKVector3D(-122.5, 47.25, 1.0));
}

TEST(TUVIK3DPointImporter, FailingTransformEndsTheExportWithItsStatus)
{
    const TUVIKCoordSystem wgs84(4326);
    const TUVIKCoordSystem utm10(32610);
    TUVIK3DPointImporter importer;
    importer.setTransformPoint(true, wgs84, utm10);

    ListExporter exporter;
    // Only the middle vertex is bad. The third is valid yet is not stored, because the export
    // stops at the failing status.
    exporter.features = {{Kind::Line, {{-122.5, 47.25, 1}, {std::nan(""), 47.0, 2}, {-122.4, 47.2, 3}}, {}}};
    EXPECT_EQ(exporter.exportTo(importer), TUVIKPP_3_12_0::TUVIKPlatformStatus::CS_TRANSFORM_FAILED);
    EXPECT_EQ(importer.getPoints().size(), 1u); // the failing vertex and those after it are not stored
    EXPECT_EQ(importer.point(TUVIKVector3D(std::nan(""), 0, 0)),
              TUVIKPP_3_12_0::TUVIKPlatformStatus::CS_TRANSFORM_FAILED);
    EXPECT_EQ(importer.getPoints().size(), 1u);
}

TEST(TUVIK3DPointImporter, CopiesAndAssignmentsAreIndependent)
{
    TUVIK3DPointImporter original;
    for (int i = 0; i < 1000; ++i)
        original.point(TUVIKVector3D(i, -i, 0.5 * i));
    original.startSounding();

    TUVIK3DPointImporter copy(original);
    ASSERT_EQ(copy.getPoints().size(), 1000u);
    for (std::uint32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(copy.getPoints()[i], original.getPoints()[i]) << i;
    // A write through the copy must not show in the original, which rules out shared storage.
    copy.getPoints()[0] = TUVIKVector3D(9, 9, 9);
    EXPECT_EQ(original.getPoints()[0], TUVIKVector3D(0, 0, 0));

    const TUVIKCoordSystem metres = TUVIKCoordSystem::makeLocal();
    const TUVIKCoordSystem feet = TUVIKCoordSystem::makeLocal(0.3048);
    TUVIK3DPointImporter assigned;
    // Gives the target a transform and, next, a point of its own; the assignment has to replace
    // both, so the size becomes 1000 and not 1001.
    assigned.setTransformPoint(true, metres, feet);
    assigned.point(TUVIKVector3D(1, 1, 1));
    assigned = original;
    EXPECT_FALSE(assigned.getTransformPoint());
    ASSERT_EQ(assigned.getPoints().size(), 1000u);
    EXPECT_EQ(assigned.getPoints()[999], TUVIKVector3D(999, -999, 499.5));
    const TUVIK3DPointImporter &same = assigned;
    // Self-assignment has to keep the points; emptying the target before copying would lose all
    // 1000.
    assigned = same;
    EXPECT_EQ(assigned.getPoints().size(), 1000u);

    original.setTransformPoint(true, metres, feet);
    assigned = original;
    EXPECT_TRUE(assigned.getTransformPoint());
    // The flag and both systems came over with the assignment: 3.048 metres divided by 0.3048 is
    // 10 feet. The small tolerance covers rounding in the conversion.
    ASSERT_EQ(assigned.point(TUVIKVector3D(3.048, 0, 7)), 0);
    EXPECT_NEAR(assigned.getPoints()[1000].x, 10.0, 1e-12);
}
