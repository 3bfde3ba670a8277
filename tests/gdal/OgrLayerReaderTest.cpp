/*
 * Checks that vector layers read through OGR arrive with their geometry and attributes intact. A
 * layer goes from the file through the reader into a file layer, and an exporter streams that into
 * a CollectingImporter, whose features are compared with fixtureLayers(). The suite shares one
 * GeoPackage and the summary of the latest load, which sets the tolerance of the comparisons. A
 * separate test counts the features of a real chart cell and is skipped when the cell is absent.
 */
#include "CollectingImporter.h"
#include "GdalFixtures.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/gdal/TUVIKOgrLayerReader.h>
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace TQTIN_3_12_0;
using namespace tqgdaltest;
using Reader = TUVIKOgrLayerReader;
using TUVIKPP_3_12_0::TUVIKFileLayer;

// The static summary belongs to the latest load(), so geometry has to be checked with expectRing()
// before another layer or resolution is loaded.
class OgrLayerReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Written once before the first test; the tests only read the GeoPackage, so their order
        // does not matter.
        folder = new TempFolder();
        writeFixtureGeoPackage(folder->file("fixture.gpkg"));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    /// Loads `layer` of the fixture and streams it (or, with an attribute, its points) into `importer`.
    static long load(Reader::Options options, const char *layer, CollectingImporter &importer,
                     const char *attribute = "")
    {
        // options is a copy, so the caller can use the same options again for another load.
        options.layer = layer;
        Reader reader(options);
        std::unique_ptr<TUVIKFileLayer> loaded;
        const long status = reader.load(folder->file("fixture.gpkg").c_str(), loaded);
        // Taken before the status is looked at, so it always describes this load and not an
        // earlier one, even after a failure.
        summary = reader.getSummary();
        // The exporter below dereferences the loaded layer, which is null after a failure.
        if (status != 0)
            return status;
        TUVIKLayerExporter exporter(*loaded);
        return exporter.exportTo(importer, TUVIKPP_3_12_0::TUVIKUString(attribute));
    }

    // Every vertex within half the reported resolution of the fixture's.
    static void expectRing(const std::vector<std::vector<double>> &got, const std::vector<XYZ> &expected)
    {
        // Stops before the loop would index past the shorter ring; it ends this helper alone, not
        // the calling test. Just x and y are compared, as the fixture's lines and polygons are
        // written without z.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i][0], expected[i].x, summary.resolution / 2 + 1e-9) << i;
            EXPECT_NEAR(got[i][1], expected[i].y, summary.resolution / 2 + 1e-9) << i;
        }
    }

    // Both statics are defined below the class; the folder exists from SetUpTestSuite to
    // TearDownTestSuite.
    static TempFolder *folder;
    static Reader::Summary summary;
};

TempFolder *OgrLayerReaderTest::folder = nullptr;
Reader::Summary OgrLayerReaderTest::summary;

TEST_F(OgrLayerReaderTest, LinesOneFeaturePerPart)
{
    CollectingImporter importer;
    ASSERT_EQ(load({}, "roads", importer), 0);
    // The summary counts features as they stand in the file, two, while the export gives three
    // lines, because the multi line is split into its parts.
    EXPECT_EQ(summary.features, 2u);
    // 110 m are 1.1e9 steps of 1e-7. A resolution of 1e-8 would need 1.1e10, which
    // BadInputIsAStatusAndNoLayer expects to be refused for this layer.
    EXPECT_EQ(summary.resolution, 1e-7); // the finest power of ten at which 110 m either side fit
    const std::vector<CollectingImporter::Feature> lines = importer.ofKind("line");
    ASSERT_EQ(lines.size(), 3u);
    const FixtureLayers &fixture = fixtureLayers();
    expectRing(lines[0].rings[0], fixture.roads[0][0]);
    expectRing(lines[1].rings[0], fixture.roads[1][0]);
    expectRing(lines[2].rings[0], fixture.roads[1][1]);

    // A stated resolution is kept and the coordinates are rounded to it.
    CollectingImporter coarse;
    Reader::Options options;
    options.resolution = 0.5;
    ASSERT_EQ(load(options, "roads", coarse), 0);
    EXPECT_EQ(summary.resolution, 0.5);
    // The summary now holds 0.5, so expectRing accepts a shift of up to 0.25 m per coordinate.
    expectRing(coarse.ofKind("line")[0].rings[0], fixture.roads[0][0]);
}

TEST_F(OgrLayerReaderTest, PolygonsKeepTheirHolesAsIslands)
{
    CollectingImporter importer;
    ASSERT_EQ(load({}, "areas", importer), 0);
    const std::vector<CollectingImporter::Feature> polygons = importer.ofKind("poly");
    // Flattens the fixture from features to polygons, since a multi polygon is exported as
    // separate ones: 1 + 2 gives three polygons, with 3, 2 and 1 rings.
    std::vector<std::vector<std::vector<XYZ>>> expected;
    for (const auto &feature : fixtureLayers().areas)
        expected.insert(expected.end(), feature.begin(), feature.end());
    ASSERT_EQ(polygons.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        // Fatal, so the loop below cannot index a missing ring. The index r also checks the order:
        // the outer ring first, then the islands as in the file.
        ASSERT_EQ(polygons[p].rings.size(), expected[p].size()) << "polygon " << p;
        for (std::size_t r = 0; r < expected[p].size(); ++r)
            expectRing(polygons[p].rings[r], expected[p][r]);
    }
}

TEST_F(OgrLayerReaderTest, KeyedPointsSplitByAFieldOfTheFile)
{
    Reader::Options options;
    options.pointKind = Reader::POINTS_AS_SPOTHEIGHTS;
    options.keyField = "name";
    CollectingImporter whole;
    ASSERT_EQ(load(options, "spots", whole), 0);
    const std::vector<FixtureLayers::Spot> &spots = fixtureLayers().spots;
    const std::vector<CollectingImporter::Feature> points = whole.ofKind("spot");
    ASSERT_EQ(points.size(), spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // Each spot arrives as a feature of its own, with one vertex in one ring.
        ASSERT_EQ(points[i].rings[0].size(), 1u);
        EXPECT_NEAR(points[i].rings[0][0][2], spots[i].position.z, summary.zResolution / 2 + 1e-9);
    }

    // The attribute export gives each spot the value of its height field.
    CollectingImporter split;
    ASSERT_EQ(load(options, "spots", split, "height"), 0);
    // Looks the values up by position, so the check does not depend on the order or grouping in
    // which the split export delivers the spots. Spot A at x 504000.25 is found under 504000.
    std::map<double, double> heightAtX;
    for (const CollectingImporter::Feature &feature : split.ofKind("spot"))
        for (const std::vector<double> &vertex : feature.rings[0])
            heightAtX[std::round(vertex[0])] = vertex[2];
    // Two spots falling on the same key, or one left out, would make the map smaller than the
    // fixture.
    ASSERT_EQ(heightAtX.size(), spots.size());
    // Compared exactly, unlike the z values above: spot A must give its field value 12.5, not its
    // z of 101.5.
    for (const FixtureLayers::Spot &spot : spots)
        EXPECT_EQ(heightAtX[std::round(spot.position.x)], spot.height) << spot.name;
}

TEST_F(OgrLayerReaderTest, BadInputIsAStatusAndNoLayer)
{
    struct Case {
        const char *file;
        const char *layer;
        const char *keyField;
        double resolution;
        long status;
    };
    namespace S = TUVIKGdalStatus;
    // Each row has one thing wrong and names the status for it. In "broken" the bad coordinate
    // sits in the second point of a multipoint, behind valid points, so the reader has to look at
    // all of them.
    const Case cases[] = {
        {"missing.gpkg", "roads", "", 0.0, S::FILE_NOT_FOUND},
        {"fixture.gpkg", "", "", 0.0, S::LAYER_NOT_CHOSEN},
        {"fixture.gpkg", "lakes", "", 0.0, S::LAYER_NOT_FOUND},
        {"fixture.gpkg", "spots", "label", 0.0, S::FIELD_NOT_FOUND},
        {"fixture.gpkg", "nothing", "", 0.0, S::LAYER_EMPTY},
        {"fixture.gpkg", "broken", "", 0.0, S::COORDINATE_NOT_FINITE},
        {"fixture.gpkg", "roads", "", -1.0, S::RESOLUTION_NOT_POSITIVE},
        {"fixture.gpkg", "roads", "", 1e-8, S::EXTENT_TOO_LARGE},
    };
    for (const Case &c : cases) {
        Reader::Options options;
        options.layer = c.layer;
        options.keyField = c.keyField;
        options.resolution = c.resolution;
        Reader reader(options);
        std::unique_ptr<TUVIKFileLayer> layer;
        EXPECT_EQ(reader.load(folder->file(c.file).c_str(), layer), c.status) << c.file << " " << c.layer;
        // A failed load must not hand out a partly filled layer.
        EXPECT_EQ(layer, nullptr) << c.layer;
    }
    std::vector<std::string> names;
    ASSERT_EQ(Reader::listLayers(folder->file("fixture.gpkg").c_str(), names), 0);
    // Sorted so that the test does not depend on the order in which the file lists its layers. The
    // list includes the empty layer and the one that cannot be loaded.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"areas", "broken", "nothing", "roads", "spots"}));
}

// The real chart cell, when present.
TEST(OgrLayerReaderData, ChartCellSoundingsAndDepthAreas)
{
    const std::string cell = std::string(TQTOOLS3D_DATA_DIR) + "/US5WA22M.000";
    if (!std::filesystem::exists(cell))
        GTEST_SKIP() << "no chart cell at " << cell;
    std::unique_ptr<TUVIKFileLayer> layer;
    // No options are given, so the reader picks the layer itself; the summary tells that it took
    // SOUNDG.
    Reader soundings;
    ASSERT_EQ(soundings.load(cell.c_str(), layer), 0);
    EXPECT_EQ(soundings.getSummary().layer, "SOUNDG");
    CollectingImporter importer;
    ASSERT_EQ(TUVIKLayerExporter(*layer).exportTo(importer), 0);
    // One sounding feature can hold many points, so the vertices are counted, not the features.
    std::size_t points = 0;
    for (const CollectingImporter::Feature &feature : importer.ofKind("sounding"))
        points += feature.rings[0].size();
    EXPECT_EQ(points, 978u);

    Reader::Options options;
    options.layer = "DEPARE";
    Reader areas(options);
    // Loads into the same pointer, which is possible here because the soundings have already been
    // exported and counted.
    ASSERT_EQ(areas.load(cell.c_str(), layer), 0);
    CollectingImporter depthAreas;
    ASSERT_EQ(TUVIKLayerExporter(*layer).exportTo(depthAreas), 0);
    const std::vector<CollectingImporter::Feature> polygons = depthAreas.ofKind("poly");
    std::size_t holes = 0;
    // The first ring is the outer one and the rest are holes. The importer starts each feature
    // with one ring, so the subtraction cannot wrap below zero.
    for (const CollectingImporter::Feature &polygon : polygons)
        holes += polygon.rings.size() - 1;
    EXPECT_EQ(polygons.size(), 365u);
    EXPECT_EQ(holes, 66u);
}

} // namespace
