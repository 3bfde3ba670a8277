/*
 * Writes small point sets through the OGR point writer and opens the results again with GDAL
 * itself, so an error in the writer cannot be hidden by a matching error in a reader of the same
 * library. Most tests work in their own temporary folder: they write a file there, pass its path
 * to the read-back helper and compare the counts, coordinates, values and ids it returns. The
 * folder listing is checked as well, because a write may leave neither scratch files nor a partial
 * target behind.
 */
#include "GdalFixtures.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace TQTIN_3_12_0;
using namespace tqgdaltest;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using Writer = TUVIKOgrPointWriter;

const std::vector<Writer::Point> &points()
{
    // The ids 7, 8 and 42 do not follow the order of the points, so a feature number cannot pass
    // for an id. The z values are exact in binary, which allows comparing them without a
    // tolerance.
    static const std::vector<Writer::Point> made = {
        {541595.07, 5236426.93, 12.5, 7}, {541600.5, 5236430.25, -0.75, 8}, {541610.0, 5236440.0, 3.0, 42}};
    return made;
}

struct ReadBack {
    std::size_t count = 0;
    std::vector<Writer::Point> points;
    std::vector<double> values;
    bool hasSrs = false;
    bool isUtm10 = false;
};

ReadBack readBack(const std::string &path, const char *valueField = "DEPTH")
{
    ReadBack back;
    GDALAllRegister();
    // A CSV file has no geometry of its own. These open options make GDAL build points from the
    // columns; without them the features would have no geometry and be skipped below.
    const char *const csvOptions[] = {"X_POSSIBLE_NAMES=X", "Y_POSSIBLE_NAMES=Y", "Z_POSSIBLE_NAMES=Z", nullptr};
    // The length test comes first because size() - 4 would wrap around for a shorter path.
    const bool csv = path.size() > 4 && path.compare(path.size() - 4, 4, ".csv") == 0;
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr,
                                                   csv ? csvOptions : nullptr, nullptr));
    // A file that cannot be opened, or holds other than one layer, comes back as a count of 0,
    // which the callers' count checks catch.
    if (!dataset || dataset->GetLayerCount() != 1)
        return back;
    OGRLayer *layer = dataset->GetLayer(0);
    if (const OGRSpatialReference *srs = layer->GetSpatialRef()) {
        back.hasSrs = true;
        OGRSpatialReference utm;
        utm.importFromEPSG(32610);
        back.isUtm10 = srs->IsSame(&utm) != 0;
    }
    for (auto &feature : *layer) {
        const OGRPoint *point = feature->GetGeometryRef() ? feature->GetGeometryRef()->toPoint() : nullptr;
        if (!point)
            continue;
        back.points.push_back({point->getX(), point->getY(), point->getZ(), feature->GetFieldAsInteger64("id")});
        back.values.push_back(feature->GetFieldAsDouble(valueField));
    }
    back.count = back.points.size();
    return back;
}

TEST(OgrPointWriter, EachFormatReadsBackWithZValueIdAndCoordinateSystem)
{
    TempFolder folder;
    const TUVIKCoordSystem utm("EPSG:32610");
    ASSERT_EQ(utm.getStatus(), 0);
    for (const char *name : {"a.gpkg", "b.shp", "c.geojson", "d.csv"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Writer().write(folder.file(name).c_str(), utm, points()), 0);
        const ReadBack back = readBack(folder.file(name));
        // This must stop the test on a mismatch, since the loop below indexes the expected points
        // with the count read back.
        ASSERT_EQ(back.count, points().size());
        for (std::size_t i = 0; i < back.count; ++i) {
            EXPECT_NEAR(back.points[i].x, points()[i].x, 1e-6);
            EXPECT_NEAR(back.points[i].y, points()[i].y, 1e-6);
            EXPECT_EQ(back.points[i].z, points()[i].z);
            EXPECT_EQ(back.values[i], points()[i].z);
            EXPECT_EQ(back.points[i].id, points()[i].id);
        }
        // The CSV output carries no coordinate system, so the flag must be false for it and true
        // for the other three.
        const bool csv = std::string(name).find(".csv") != std::string::npos;
        EXPECT_EQ(back.isUtm10, !csv);
    }
    // Only the outputs are left: no scratch files.
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"a.gpkg", "b.dbf", "b.prj", "b.shp", "b.shx", "c.geojson", "d.csv"}));
}

TEST(OgrPointWriter, ProfilesAndSoundingsAndANamedValueField)
{
    TempFolder folder;
    const TUVIKCoordSystem utm("EPSG:32610");
    TUVIKPP_3_12_0::TUVIKArray<TUVIKCompGeom::TUVIKVector3D> profile;
    profile.append(TUVIKCompGeom::TUVIKVector3D(1.0, 2.0, 3.0));
    profile.append(TUVIKCompGeom::TUVIKVector3D(4.0, 5.0, 6.0));
    Writer::Options options;
    options.valueField = "HEIGHT";
    ASSERT_EQ(Writer(options).write(folder.file("profile.gpkg").c_str(), utm, profile), 0);
    ReadBack back = readBack(folder.file("profile.gpkg"), "HEIGHT");
    ASSERT_EQ(back.count, 2u);
    // Profile points have no id, so the writer numbers them from 0 and the second reads back as 1.
    // Soundings keep their own, as the 99 below shows.
    EXPECT_EQ(back.points[1].id, 1);
    EXPECT_EQ(back.values[1], 6.0);

    const std::vector<TUVIKSoundingSource::SoundingStruct> soundings = {{{7.0, 8.0, 9.5}, 99}};
    ASSERT_EQ(Writer().write(folder.file("one.geojson").c_str(), utm, soundings), 0);
    back = readBack(folder.file("one.geojson"));
    ASSERT_EQ(back.count, 1u);
    EXPECT_EQ(back.points[0].id, 99);
    EXPECT_EQ(back.values[0], 9.5);
}

TEST(OgrPointWriter, FailedWriteLeavesNothingUnderTheTargetName)
{
    TempFolder folder;
    const TUVIKCoordSystem utm("EPSG:32610");
    std::vector<Writer::Point> withNaN = points();
    withNaN[1].z = std::numeric_limits<double>::quiet_NaN();
    Writer::Options clash; // a value field named like the id field: the layer cannot be made
    clash.valueField = "id";
    namespace S = TUVIKGdalStatus;

    // The four failures strike at different stages: the data, the layer, the choice of format and
    // the creation of the file. One listing afterwards covers them all.
    EXPECT_EQ(Writer().write(folder.file("out.gpkg").c_str(), utm, withNaN), S::COORDINATE_NOT_FINITE);
    EXPECT_EQ(Writer(clash).write(folder.file("out.gpkg").c_str(), utm, points()), S::WRITE_FAILED);
    EXPECT_EQ(Writer().write(folder.file("out.kml2").c_str(), utm, points()), S::FORMAT_UNKNOWN);
    EXPECT_EQ(Writer().write(folder.file("no/such/folder/out.gpkg").c_str(), utm, points()), S::CANNOT_CREATE);
    EXPECT_TRUE(folder.names().empty());

    // An older output stays as it was when its replacement fails.
    ASSERT_EQ(Writer().write(folder.file("out.gpkg").c_str(), utm, points()), 0);
    EXPECT_EQ(Writer(clash).write(folder.file("out.gpkg").c_str(), utm, points()), S::WRITE_FAILED);
    EXPECT_EQ(readBack(folder.file("out.gpkg")).count, points().size());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.gpkg"});

    // A replacement that succeeds replaces it.
    ASSERT_EQ(Writer().write(folder.file("out.gpkg").c_str(), utm, std::vector<Writer::Point>(1, points()[0])), 0);
    EXPECT_EQ(readBack(folder.file("out.gpkg")).count, 1u);
}

TEST(OgrPointWriter, FormatByEnding)
{
    const std::pair<const char *, const char *> cases[] = {{"a.gpkg", "GPKG"},
                                                           {"a.SHP", "ESRI Shapefile"},
                                                           {"a.geojson", "GeoJSON"},
                                                           {"a.json", "GeoJSON"},
                                                           {"dir.d/a.csv", "CSV"},
                                                           {"a.txt", ""},
                                                           {"a", ""}};
    for (const auto &[path, expected] : cases) {
        std::string format;
        // The first character of the expected name selects the status: "GPKG" starts with a
        // non-zero character and wants 0, while "" wants FORMAT_UNKNOWN and an empty format.
        EXPECT_EQ(Writer::formatForPath(path, format), *expected ? 0 : TUVIKGdalStatus::FORMAT_UNKNOWN) << path;
        EXPECT_EQ(format, expected) << path;
    }
}

} // namespace
