/*
 * Reads soundings from vector layers, delimited text and rasters into a memory source, and checks
 * the positions, the sign of the depths, the coordinate system, the scaler and the summary of the
 * read. A suite-wide folder is filled once with small input files, and the fixture's read helper
 * runs a new reader on one of them and keeps its summary for the checks that follow. Failures have
 * to give a specific status and leave no source. One test feeds the result to the sounding
 * suppression, and the last reads real sample data if it is there.
 */
#include "GdalFixtures.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/selection/TUVIKSelectionStatus.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <gdal_priv.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace TQTIN_3_12_0;
using namespace tqgdaltest;
using Reader = TUVIKSoundingFileReader;
using Sounding = TUVIKSoundingSource::SoundingStruct;

// Sorts a copy by id, so the tests can index soundings in a known order without relying on the
// order in which the source stores them.
std::vector<Sounding> byId(const TUVIKMemorySoundingSource &source)
{
    std::vector<Sounding> soundings = source.soundings();
    std::sort(soundings.begin(), soundings.end(), [](const Sounding &a, const Sounding &b) { return a.id < b.id; });
    return soundings;
}

// Shares one folder of input files between the tests, because writing the GeoPackage and the
// raster again for each would be wasted work. Tests may add files but must use new names, since
// the others depend on the content written here.
class SoundingFileReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new TempFolder();
        writeFixtureGeoPackage(folder->file("fixture.gpkg"));
        writeFixtureGeoTiff(folder->file("grid.tif"));
        // The separator is a semicolon and the headings are not the usual ones, so this file needs
        // its columns named in the options. The next one does without.
        writeText(folder->file("soundings.csv"), "east;north;sounding;name\n"
                                                 "1000.5;2000.25;12.5;a\n"
                                                 "1001;2001;-0.75;b\n"
                                                 "1002;2003;7;c\n");
        writeText(folder->file("plain.csv"), "x,y,depth\n5,6,7\n8,9,10\n");
        // One small file mixes what the text reader must accept: a comment, a heading, a blank
        // line, spaces, tabs and commas as separators, a CRLF line end and a leading plus sign.
        // Only three lines hold soundings.
        writeText(folder->file("survey.xyz"), "# a survey\n"
                                              "x y z\n"
                                              "74213.51 374655.78 -3.21\n"
                                              "\n"
                                              "74223.57\t374657.45\t-6.72\r\n"
                                              "+74231.64,374659.19,-8.98\n");
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    // The summary is overwritten by each call, failed ones included, so a check on it refers to
    // the latest read and must come before the next one.
    static long read(const std::string &name, std::unique_ptr<TUVIKMemorySoundingSource> &source,
                     const Reader::Options &options = {})
    {
        Reader reader(options);
        const long status = reader.read(folder->file(name).c_str(), source);
        summary = reader.getSummary();
        return status;
    }

    // Both members are static because the suite's set-up runs before any test object exists; the
    // pointer is valid only between set-up and tear-down.
    static TempFolder *folder;
    static Reader::Summary summary;
};

TempFolder *SoundingFileReaderTest::folder = nullptr;
Reader::Summary SoundingFileReaderTest::summary;

TEST_F(SoundingFileReaderTest, PointLayerGivesItsPointsWithZAsDepth)
{
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    Reader::Options options;
    options.layer = "spots";
    ASSERT_EQ(read("fixture.gpkg", source, options), 0);
    const std::vector<FixtureLayers::Spot> &spots = fixtureLayers().spots;
    // Sorting by id lines the soundings up with the fixture's spots, which the loop then compares
    // index by index. Equality is exact because a GeoPackage stores coordinates as doubles.
    const std::vector<Sounding> soundings = byId(*source);
    ASSERT_EQ(soundings.size(), spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        EXPECT_EQ(soundings[i].position.x, spots[i].position.x);
        EXPECT_EQ(soundings[i].position.y, spots[i].position.y);
        EXPECT_EQ(soundings[i].position.z, spots[i].position.z);
    }
    EXPECT_EQ(summary.driver, "GPKG");
    EXPECT_TRUE(summary.coordSystemFromFile);
    EXPECT_FALSE(summary.negated);

    // A named field instead of z, and elevations turned into depths.
    options.depthField = "height";
    // With this convention the field holds elevations, so a height h must come back as the depth
    // -h.
    options.convention = Reader::Z_NEGATIVE_DOWN;
    ASSERT_EQ(read("fixture.gpkg", source, options), 0);
    const std::vector<Sounding> fromField = byId(*source);
    for (std::size_t i = 0; i < spots.size(); ++i)
        EXPECT_EQ(fromField[i].position.z, -spots[i].height);
}

TEST_F(SoundingFileReaderTest, CsvWithNamedColumns)
{
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    Reader::Options options;
    options.xField = "east";
    options.yField = "north";
    options.depthField = "sounding";
    ASSERT_EQ(read("soundings.csv", source, options), 0);
    const std::vector<Sounding> soundings = byId(*source);
    ASSERT_EQ(soundings.size(), 3u);
    EXPECT_EQ(soundings[0].position.x, 1000.5);
    EXPECT_EQ(soundings[0].position.y, 2000.25);
    EXPECT_EQ(soundings[0].position.z, 12.5);
    // The value keeps its sign: CSV values count as depths unless the options say otherwise,
    // unlike the xyz text in the next test.
    EXPECT_EQ(soundings[1].position.z, -0.75);
    EXPECT_EQ(summary.driver, "CSV");

    // The usual column names need no options.
    ASSERT_EQ(read("plain.csv", source), 0);
    // The same pointer still held the three soundings of the first file. A size of 2 shows that a
    // read replaces the source and does not add to it.
    ASSERT_EQ(source->size(), 2u);
    EXPECT_EQ(byId(*source)[1].position.z, 10.0);
}

TEST_F(SoundingFileReaderTest, XyzTextHoldsElevations)
{
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    ASSERT_EQ(read("survey.xyz", source), 0);
    const std::vector<Sounding> soundings = byId(*source);
    ASSERT_EQ(soundings.size(), 3u);
    EXPECT_EQ(soundings[0].position.x, 74213.51);
    EXPECT_EQ(soundings[1].position.y, 374657.45);
    EXPECT_EQ(soundings[2].position.x, 74231.64);
    // The line holds -8.98, and xyz text is taken as elevations by default, so the sign is turned.
    EXPECT_EQ(soundings[2].position.z, 8.98); // positive down
    EXPECT_TRUE(summary.negated);
    EXPECT_TRUE(source->getCoordSystem().isLocal());

    // The same file read with the opposite convention keeps -3.21 as it stands, and the stated
    // system replaces the local one used when nothing is known.
    Reader::Options asDepths;
    asDepths.convention = Reader::Z_POSITIVE_DOWN;
    asDepths.coordSystem = "EPSG:28992";
    ASSERT_EQ(read("survey.xyz", source, asDepths), 0);
    EXPECT_EQ(byId(*source)[0].position.z, -3.21);
    EXPECT_FALSE(source->getCoordSystem().isLocal());

    // Columns named as for CSV.
    writeText(folder->file("named.txt"), "depth north east\n3.5 2 1\n");
    Reader::Options named;
    named.xField = "east";
    named.yField = "north";
    named.depthField = "depth";
    named.convention = Reader::Z_POSITIVE_DOWN;
    ASSERT_EQ(read("named.txt", source, named), 0);
    ASSERT_EQ(source->size(), 1u);
    EXPECT_EQ(source->soundings()[0].position.x, 1.0);
    EXPECT_EQ(source->soundings()[0].position.y, 2.0);
    EXPECT_EQ(source->soundings()[0].position.z, 3.5);
}

TEST_F(SoundingFileReaderTest, ScalerFromTheExtentOrAsStated)
{
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    ASSERT_EQ(read("survey.xyz", source), 0);
    // 18 m wide, 9 m either side of the middle: 1e-8 is the finest power of ten that fits 32 bits.
    EXPECT_EQ(summary.resolution, 1e-8);
    const TUVIKPP_3_12_0::TUVIKScaler *scaler = source->getCoordSystem().getScaler();
    ASSERT_NE(scaler, nullptr);
    double rx = 0, ry = 0, rz = 0;
    scaler->getResolution(rx, ry, rz);
    EXPECT_EQ(rx, summary.resolution);
    EXPECT_EQ(ry, summary.resolution);
    EXPECT_EQ(rz, summary.zResolution);

    Reader::Options stated;
    stated.resolution = 0.01;
    stated.zResolution = 0.1;
    ASSERT_EQ(read("survey.xyz", source, stated), 0);
    source->getCoordSystem().getScaler()->getResolution(rx, ry, rz);
    EXPECT_EQ(rx, 0.01);
    EXPECT_EQ(rz, 0.1);

    // A stated resolution is taken as it is or refused, never coarsened to fit. The source still
    // held the previous result, so the null check below also shows that a failed read clears it.
    stated.resolution = 1e-9;
    EXPECT_EQ(read("survey.xyz", source, stated), TUVIKGdalStatus::EXTENT_TOO_LARGE);
    EXPECT_EQ(source, nullptr);
}

TEST_F(SoundingFileReaderTest, TheSourceIsReadyForTheSuppression)
{
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    Reader::Options options;
    options.layer = "spots";
    ASSERT_EQ(read("fixture.gpkg", source, options), 0);
    TUVIKSoundingSuppression suppression(*source, TUVIKSoundingSuppression::LOW_Z_BIAS, 16, nullptr);
    // 25 m on the ground: B, 21.9 m from the shallower A, yields; C and D are farther from every kept one.
    const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> radii{
        TUVIKPP_3_12_0::TUVIKArray<double>{-1e9, 1e9, 25.0}};
    // The order matters: the radii have to be set before process(), and the kept soundings can be
    // asked for only after it. The single row gives one radius of 25 for depths from -1e9 to 1e9.
    ASSERT_EQ(suppression.setRadiusMode(radii, 10000.0, true), 0);
    ASSERT_EQ(suppression.process(), 0);
    std::vector<Sounding> kept;
    ASSERT_EQ(suppression.getAllSoundings(kept), 0);
    std::vector<std::int64_t> ids;
    for (const Sounding &s : kept)
        ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    // Id 1 is the sounding called B above, the only one that has to yield.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{0, 2, 3}));
}

TEST_F(SoundingFileReaderTest, RasterGivesEveryCellCentreWithAValue)
{
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    ASSERT_EQ(read("grid.tif", source), 0);
    EXPECT_EQ(summary.driver, "GTiff");
    // Cells are looked up by id, which is row * 4 + column with row 0 in the north. Row 1, column
    // 2 is therefore id 6, centred at (1025, 1992.5).
    std::map<std::int64_t, Sounding> cells;
    for (const Sounding &s : source->soundings())
        cells[s.id] = s;
    ASSERT_EQ(cells.size(), 11u); // 4 x 3 cells, one of them without a value
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const double value = fixtureCell(row, column);
            const auto found = cells.find(row * 4 + column);
            // A cell must be present exactly when the fixture has a value for it, so both a lost
            // cell and an invented one fail here.
            ASSERT_EQ(found != cells.end(), !std::isnan(value)) << row << " " << column;
            if (found == cells.end())
                continue;
            EXPECT_EQ(found->second.position.x, 1000.0 + 10.0 * (column + 0.5));
            EXPECT_EQ(found->second.position.y, 2000.0 - 5.0 * (row + 0.5));
            EXPECT_EQ(found->second.position.z, -value); // elevations by default
        }
    // The index answers box queries over what was read.
    long status = -1;
    EXPECT_EQ(source->getNumSoundings(TUVIKPP_3_12_0::TUVIKnBox<double, 2>(1000, 1995, 1020, 2000), status), 2u);
    EXPECT_EQ(status, 0);
}

// Has to return void, because the ASSERT macros leave the function with a plain return. A failure
// in here therefore ends only this helper and not the calling test.
void writeRasterWithoutGeotransform(const std::string &path)
{
    GDALAllRegister();
    GDALDataset *dataset =
        GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.c_str(), 2, 2, 1, GDT_Float32, nullptr);
    ASSERT_NE(dataset, nullptr);
    const float cells[4] = {1, 2, 3, 4};
    ASSERT_EQ(dataset->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, 2, 2, const_cast<float *>(cells), 2, 2, GDT_Float32,
                                                  0, 0, nullptr),
              CE_None);
    // Closing writes the raster out to disk, so it has to happen before the reader opens the file.
    GDALClose(dataset);
}

TEST_F(SoundingFileReaderTest, BadInputIsAStatusAndNoSource)
{
    writeRasterWithoutGeotransform(folder->file("nowhere.tif"));
    writeText(folder->file("garbage.gpkg"), "this is not a GeoPackage\n");
    writeText(folder->file("bad.xyz"), "1 2 3\n4 5\n");
    writeText(folder->file("nan.xyz"), "1 2 3\nnan 5 6\n");
    writeText(folder->file("nodepth.xyz"), "1 2 inf\n");
    writeText(folder->file("empty.xyz"), "# nothing\n");
    writeText(folder->file("nodepth.csv"), "x,y,name\n1,2,a\n");

    struct Case {
        const char *file;
        std::string layer, depthField;
        int band;
        long status;
    };
    namespace S = TUVIKGdalStatus;
    // The empty layer name is refused for the GeoPackage because it has several layers to choose
    // from. Bands count from 1, so both 0 and 2 miss the single band of the grid. Errors inside a
    // text file use the selection status codes, while a missing or empty one reports the GDAL
    // codes like other formats.
    const Case cases[] = {
        {"missing.gpkg", "", "", 1, S::FILE_NOT_FOUND},
        {"missing.xyz", "", "", 1, S::FILE_NOT_FOUND},
        {"garbage.gpkg", "", "", 1, S::FORMAT_NOT_RECOGNISED},
        {"fixture.gpkg", "", "", 1, S::LAYER_NOT_CHOSEN},
        {"fixture.gpkg", "lakes", "", 1, S::LAYER_NOT_FOUND},
        {"fixture.gpkg", "spots", "sounding", 1, S::FIELD_NOT_FOUND},
        {"fixture.gpkg", "nothing", "", 1, S::LAYER_EMPTY},
        {"fixture.gpkg", "broken", "", 1, S::COORDINATE_NOT_FINITE},
        {"fixture.gpkg", "roads", "", 1, S::GEOMETRY_NOT_SUPPORTED},
        {"nodepth.csv", "", "", 1, S::NO_DEPTH},
        {"grid.tif", "", "", 2, S::NO_SUCH_BAND},
        {"grid.tif", "", "", 0, S::NO_SUCH_BAND},
        {"nowhere.tif", "", "", 1, S::NO_GEOTRANSFORM},
        {"bad.xyz", "", "", 1, TUVIKSelectionStatus::TEXT_FIELD_COUNT},
        {"nan.xyz", "", "", 1, TUVIKSelectionStatus::TEXT_NOT_FINITE},
        {"nodepth.xyz", "", "", 1, TUVIKSelectionStatus::TEXT_NOT_FINITE},
        {"empty.xyz", "", "", 1, S::LAYER_EMPTY},
    };
    for (const Case &c : cases) {
        Reader::Options options;
        options.layer = c.layer;
        options.depthField = c.depthField;
        options.band = c.band;
        std::unique_ptr<TUVIKMemorySoundingSource> source;
        EXPECT_EQ(read(c.file, source, options), c.status) << c.file << " " << c.layer;
        EXPECT_EQ(source, nullptr) << c.file;
    }
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    // Read once more on its own because the loop has overwritten the summary. The second line has
    // two fields instead of three, and lines count from 1.
    ASSERT_EQ(read("bad.xyz", source), TUVIKSelectionStatus::TEXT_FIELD_COUNT);
    EXPECT_EQ(summary.failedLine, 2u);
}

// The real chart cell and grids, when present.
TEST(SoundingFileReaderData, ChartCellAndGrids)
{
    const std::string data = TQTOOLS3D_DATA_DIR;
    // Only the chart cell decides whether the test runs; the grid read further down is expected in
    // the same folder.
    if (!std::filesystem::exists(data + "/US5WA22M.000"))
        GTEST_SKIP() << "no sample data in " << data;
    std::unique_ptr<TUVIKMemorySoundingSource> source;
    Reader reader;
    ASSERT_EQ(reader.read((data + "/US5WA22M.000").c_str(), source), 0);
    EXPECT_EQ(reader.getSummary().layer, "SOUNDG");
    ASSERT_EQ(source->size(), 978u);
    // The starting values lie far outside any depth, so the first sounding replaces both.
    double shallowest = 1e9, deepest = -1e9;
    for (const Sounding &s : source->soundings()) {
        shallowest = std::min(shallowest, s.position.z);
        deepest = std::max(deepest, s.position.z);
        EXPECT_GT(s.position.x, -123.0); // longitude first
        EXPECT_LT(s.position.x, -122.0);
    }
    EXPECT_NEAR(shallowest, 0.1, 1e-9);
    EXPECT_GT(deepest, 100.0);

    ASSERT_EQ(reader.read((data + "/JD211_public_Release_1-4_UTM.bag").c_str(), source), 0);
    EXPECT_EQ(reader.getSummary().driver, "BAG");
    EXPECT_GT(source->size(), 100000u);
    // The grid has 1707 x 1478 = 2522946 cells, which is an upper limit only, since cells without
    // a value give no sounding.
    EXPECT_LE(source->size(), 1707u * 1478u);
    // Both limits are positive, so depths with the wrong sign fail. ASSERT stops at the first bad
    // cell instead of printing a message for each of a great many.
    for (const Sounding &s : source->soundings())
        ASSERT_TRUE(s.position.z > 50.9 && s.position.z < 53.0) << s.position.z;
}

} // namespace
