/*
 * Checks the height source that reads rasters through GDAL against a 4 by 3 GeoTIFF whose cells
 * are known from fixtureCell(). The suite writes the file once into a shared temporary folder, and
 * each fixture test opens its own source on it. The tests cover placement, nearest and bilinear
 * heights, block reads, and the statuses for unusable files; one compares thousands of heights
 * with an in-memory grid of the same cells. A separate test reads real survey grids and is skipped
 * when the sample data is absent.
 */
#include "GdalFixtures.h"

#include <tqtools3d/gdal/TUVIKGdalRastHeightSource.h>
#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/height/TUVIKGridHeightSource.h>
#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <gdal_priv.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace TQTIN_3_12_0;
using namespace tqgdaltest;
using Source = TUVIKGdalRastHeightSource;

// Differs from the file's no-data value -9999 and lies outside the heights 0 to 203, so a test can
// tell a translated missing height from a raw one.
constexpr double DUMMY = -32767.0;

// Shares one folder among its tests. They read grid.tif without changing it, and files a test adds
// need names of their own.
class GdalRastHeightSourceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once before the first test of the suite, so the raster is written a single time;
        // TearDownTestSuite deletes the folder and its files after the last test.
        folder = new TempFolder();
        writeFixtureGeoTiff(folder->file("grid.tif"));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static std::unique_ptr<Source> open(Source::Interpolation_Type interpolation)
    {
        Source::Options options;
        options.interpolation = interpolation;
        options.dummyValue = DUMMY;
        std::unique_ptr<Source> source;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The caller has to allow for a null source after a failure.
        EXPECT_EQ(Source::open(folder->file("grid.tif").c_str(), options, source), 0);
        return source;
    }

    static double height(const Source &source, double x, double y)
    {
        // Starting at -1 makes the check below fail if getHeight leaves the status untouched.
        long status = -1;
        const double h = source.getHeight(x, y, status);
        EXPECT_EQ(status, 0);
        return h;
    }

    // The centre of the fixture's cell (row from the top, column).
    static double centreX(int column) { return 1000.0 + 10.0 * (column + 0.5); }
    // Row 0 is the northernmost, so y falls by 5 per row: 1997.5, 1992.5, 1987.5.
    static double centreY(int row) { return 2000.0 - 5.0 * (row + 0.5); }

    static TempFolder *folder;
};

TempFolder *GdalRastHeightSourceTest::folder = nullptr;

TEST_F(GdalRastHeightSourceTest, ShapeAndPlacementFromTheGeotransform)
{
    const std::unique_ptr<Source> source = open(Source::NEAREST);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getNumCols(), 4u);
    EXPECT_EQ(source->getNumRows(), 3u);
    double px = 0, py = 0;
    source->getPixelSize(px, py);
    EXPECT_EQ(px, 10.0);
    EXPECT_EQ(py, 5.0);
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
    ASSERT_EQ(source->getExtent(extent), 0);
    EXPECT_EQ(extent.getMin(0), 1000.0);
    // The extent reaches the outer edges of the cells, not their centres: 2000 - 3 * 5 = 1985
    // here, and 1000 + 4 * 10 = 1040 for the largest x.
    EXPECT_EQ(extent.getMin(1), 1985.0);
    EXPECT_EQ(extent.getMax(0), 1040.0);
    EXPECT_EQ(extent.getMax(1), 2000.0);
    EXPECT_TRUE(source->isPixelCentered());
    EXPECT_FALSE(source->getCoordSystem().isLocal());
    bool has = false;
    // The value stored in the file is reported, not the dummy value given in the options.
    EXPECT_EQ(source->getNoDataValue(has), -9999.0);
    EXPECT_TRUE(has);
}

TEST_F(GdalRastHeightSourceTest, NearestHeightsAtCellsAndNoDataAsDummy)
{
    const std::unique_ptr<Source> source = open(Source::NEAREST);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const double expected = std::isnan(fixtureCell(row, column)) ? DUMMY : fixtureCell(row, column);
            // the centre, and a point near the cell's corner
            EXPECT_EQ(height(*source, centreX(column), centreY(row)), expected) << row << " " << column;
            // A cell reaches 5 to either side of its centre in x and 2.5 in y, so this point is
            // still inside, near the south-east corner. For row 0, column 0 it is (1009.9,
            // 1995.1).
            EXPECT_EQ(height(*source, centreX(column) + 4.9, centreY(row) - 2.4), expected) << row << " " << column;
        }
    // Half a unit beyond the eastern edge at 1040. A place outside the raster is no error: the
    // height is the dummy value, the status 0, and x comes back unchanged.
    double x = 1040.5, y = 1990.0;
    long status = -1;
    EXPECT_EQ(source->getHeight(x, y, status), DUMMY); // outside
    EXPECT_EQ(status, 0);
    EXPECT_EQ(x, 1040.5);
}

TEST_F(GdalRastHeightSourceTest, BilinearBetweenCentresAndDummyNextToNoData)
{
    const std::unique_ptr<Source> source = open(Source::BILINEAR);
    struct Case {
        double x, y, expected;
    };
    // Heights grow by 1 per column and 100 per row, so the expected value follows from the
    // fractions of a cell moved. The last case lies midway between rows 1 and 2 of column 3 and
    // gives 153, although column 2 beside it has no data in row 1.
    const Case cases[] = {
        {centreX(0), centreY(0), 0.0},
        {centreX(0) + 5.0, centreY(0), 0.5},               // half way to column 1
        {centreX(0) + 2.5, centreY(0) - 2.5, 0.25 + 50.0}, // a quarter across, half way down
        {1000.0, 2000.0, 0.0},                             // the corner: clamped to the first centre
        {centreX(3) + 5.0, centreY(2) - 2.5, 203.0},       // the far corner
        {centreX(1) + 5.0, centreY(1), DUMMY},             // next to the no-data cell
        {centreX(0), centreY(1), 100.0},                   // a zero weight on the no-data side
        {centreX(3), centreY(1) - 2.5, 0.5 * (103.0 + 203.0)},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, for the rounding of the weighted sum.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(height(*source, c.x, c.y), c.expected) << c.x << " " << c.y;
}

TEST_F(GdalRastHeightSourceTest, SameHeightsAsTheInMemoryGridOfTheSameCells)
{
    // The fixture as a grid source: rows from the south.
    TUVIKPP_3_12_0::TUVIKArray<float> values(12);
    // The in-memory grid starts with the southern row and the file with the northern one, hence 2
    // - row: grid row 0 receives file row 2, the heights 200 to 203.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const double v = fixtureCell(2 - row, column);
            values[static_cast<std::uint32_t>(row * 4 + column)] = std::isnan(v) ? -9999.0f : static_cast<float>(v);
        }
    TUVIKGridHeightSource::Layout layout;
    layout.numRows = 3;
    layout.numCols = 4;
    layout.originX = 1000;
    // The grid is placed by its southern edge, 2000 - 3 * 5, where the GeoTIFF is placed by its
    // northern one.
    layout.originY = 1985;
    layout.pixelSizeX = 10;
    layout.pixelSizeY = 5;
    // The cast below needs both classes to number the two interpolation kinds alike.
    for (const auto kind : {Source::NEAREST, Source::BILINEAR}) {
        const std::unique_ptr<Source> source = open(kind);
        const TUVIKGridHeightSource grid(source->getCoordSystem(), layout, values, -9999.0f,
                                         static_cast<TUVIKGridHeightSource::Interpolation_Type>(kind), DUMMY);
        ASSERT_EQ(grid.getStatus(), 0);
        // The fixed seed repeats the same points on each run of a build, so the point number in a
        // failure message can be found again.
        std::mt19937 random(15);
        // The ranges go 5 beyond the raster on each side, so the two sources are also compared
        // outside it and along its edges.
        std::uniform_real_distribution<double> x(995.0, 1045.0), y(1980.0, 2005.0);
        for (int i = 0; i < 2000; ++i) {
            // Each source gets its own copy of the point, so a change made by one call could not
            // reach the other.
            double px = x(random), py = y(random), gx = px, gy = py;
            long status = -1, gridStatus = -1;
            const double h = source->getHeight(px, py, status);
            ASSERT_NEAR(h, grid.getHeight(gx, gy, gridStatus), 1e-9)
                << "seed 15, point " << i << " " << px << " " << py;
            ASSERT_EQ(status, gridStatus);
        }
    }
}

TEST_F(GdalRastHeightSourceTest, ReadRasterFromTheSouthAndExactMinMax)
{
    const std::unique_ptr<Source> source = open(Source::NEAREST);
    float block[6] = {};
    // Two rows of three columns, from the lowest row and column 1. Missing cells arrive as the raw
    // -9999 of the file, not as DUMMY.
    ASSERT_EQ(source->readRaster(0, 1, 2, 3, block, 6, 3, 0), 0);
    // the lowest row first: file rows 2, then 1 (whose column 2 holds no data)
    const float expected[6] = {201, 202, 203, 101, -9999, 103};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(block[i], expected[i]) << i;
    namespace H = TUVIKHeightStatus;
    // Each call breaks one limit: rows 2 and 3 of a raster with three rows, eight cells for a
    // buffer of six, and a second band in a file with one.
    EXPECT_EQ(source->readRaster(2, 0, 2, 1, block, 6, 1, 0), H::READ_OUTSIDE_RASTER);
    EXPECT_EQ(source->readRaster(0, 0, 2, 4, block, 6, 4, 0), H::READ_BAD_BUFFER);
    EXPECT_EQ(source->readRaster(0, 0, 1, 1, block, 6, 1, 1), H::READ_NO_SUCH_BAND);

    // The cell without data takes no part; otherwise the minimum would be -9999 or DUMMY instead
    // of 0.
    double min = 0, max = 0;
    ASSERT_EQ(source->getMinMaxHeight(min, max), 0);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 203.0);
}

// Makes a raster of 2 by 2 cells for tests that look at the placement alone; the cells are not
// filled. A null transform leaves the file without a geotransform.
void writeRaster(const std::string &path, const double *transform)
{
    GDALAllRegister();
    GDALDataset *dataset =
        GetGDALDriverManager()->GetDriverByName("GTiff")->Create(path.c_str(), 2, 2, 1, GDT_Float32, nullptr);
    ASSERT_NE(dataset, nullptr);
    if (transform)
        dataset->SetGeoTransform(const_cast<double *>(transform));
    GDALClose(dataset);
}

TEST_F(GdalRastHeightSourceTest, BadInputIsAStatusAndNoSource)
{
    // The third and fifth values are the rotation terms; 0.1 there tilts the grid. The next
    // transform has none, but its negative pixel width runs the columns westwards, and the same
    // status is expected for it.
    const double rotated[6] = {0, 1, 0.1, 0, 0.1, -1};
    const double eastToWest[6] = {0, -1, 0, 0, 0, -1};
    writeRaster(folder->file("rotated.tif"), rotated);
    writeRaster(folder->file("mirrored.tif"), eastToWest);
    writeRaster(folder->file("nowhere.tif"), nullptr);
    writeText(folder->file("text.tif"), "not a raster");
    namespace S = TUVIKGdalStatus;
    // missing.tif is deliberately not written above, while text.tif exists but holds plain text;
    // the two must give different statuses.
    const std::pair<const char *, long> cases[] = {
        {"missing.tif", S::FILE_NOT_FOUND},       {"text.tif", S::FORMAT_NOT_RECOGNISED},
        {"rotated.tif", S::GEOTRANSFORM_ROTATED}, {"mirrored.tif", S::GEOTRANSFORM_ROTATED},
        {"nowhere.tif", S::NO_GEOTRANSFORM},
    };
    for (const auto &[file, status] : cases) {
        // A new pointer for each file, so the null check speaks for this call and not for an
        // earlier one.
        std::unique_ptr<Source> source;
        EXPECT_EQ(Source::open(folder->file(file).c_str(), {}, source), status) << file;
        EXPECT_EQ(source, nullptr);
    }
    Source::Options secondBand;
    secondBand.band = 2;
    std::unique_ptr<Source> source;
    EXPECT_EQ(Source::open(folder->file("grid.tif").c_str(), secondBand, source), S::NO_SUCH_BAND);
    EXPECT_EQ(source, nullptr);
}

// The real survey grids, when present.
TEST(GdalRastHeightSourceData, BagAndNetCdfGrids)
{
    const std::string data = TQTOOLS3D_DATA_DIR;
    // The BAG stands for the whole sample folder: when it is present, bathy_1m.nc is expected to
    // open as well.
    if (!std::filesystem::exists(data + "/JD211_public_Release_1-4_UTM.bag"))
        GTEST_SKIP() << "no sample data in " << data;
    std::unique_ptr<Source> bag;
    Source::Options nearest;
    nearest.interpolation = Source::NEAREST;
    ASSERT_EQ(Source::open((data + "/JD211_public_Release_1-4_UTM.bag").c_str(), nearest, bag), 0);
    EXPECT_EQ(bag->getNumCols(), 1707u);
    EXPECT_EQ(bag->getNumRows(), 1478u);
    double px = 0, py = 0;
    bag->getPixelSize(px, py);
    EXPECT_EQ(px, 2.0);
    EXPECT_EQ(py, 2.0);
    double min = 0, max = 0;
    ASSERT_EQ(bag->getMinMaxHeight(min, max), 0);
    EXPECT_NEAR(min, -52.96, 0.01);
    EXPECT_NEAR(max, -50.99, 0.01);
    // Known cells (column, row from the top) as GDAL reads them: one with a value, one without.
    const double bagX = 620152.872885372955352, bagY = 7246504.911727688275278;
    // The half steps lead from the top-left corner to a cell's centre: column 853 and row 739,
    // with pixels of 2, near the middle of the grid.
    double x = bagX + 853.5 * 2, y = bagY - 739.5 * 2;
    long status = -1;
    EXPECT_NEAR(bag->getHeight(x, y, status), -51.5840034484863, 1e-9);
    x = bagX + 100.5 * 2;
    y = bagY - 100.5 * 2;
    // No dummy value was set in the options, so the source is asked for the one it uses.
    EXPECT_EQ(bag->getHeight(x, y, status), bag->getDummyValue());

    std::unique_ptr<Source> nc;
    ASSERT_EQ(Source::open((data + "/bathy_1m.nc").c_str(), nearest, nc), 0);
    // 601 nodes across the 10 degrees from -33 to -23 lie 1/60 degree apart, so the cells around
    // the outer nodes reach 1/120 degree further.
    EXPECT_EQ(nc->getNumCols(), 601u);
    EXPECT_EQ(nc->getNumRows(), 451u);
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
    ASSERT_EQ(nc->getExtent(extent), 0);
    EXPECT_NEAR(extent.getMin(0), -33.0 - 1.0 / 120, 1e-9); // nodes at -33 ... -23, half a cell inside
    EXPECT_NEAR(extent.getMax(0), -23.0 + 1.0 / 120, 1e-9);
    ASSERT_EQ(nc->getMinMaxHeight(min, max), 0);
    EXPECT_NEAR(min, -5158.0, 1.0);
    EXPECT_NEAR(max, 1117.0, 1.0);
    // Grid nodes: the north-west corner (-33, 43) and (-28, 39.25); bilinear agrees at a node.
    x = -33.0;
    y = 43.0;
    EXPECT_NEAR(nc->getHeight(x, y, status), -3627.85546875, 1e-9);
    // Node 300 of 0 to 600 across, and node 225 of 0 to 450 down from 43 degrees.
    x = -28.0;
    y = 39.25;
    EXPECT_NEAR(nc->getHeight(x, y, status), -1504.4794921875, 1e-9);
    std::unique_ptr<Source> bilinear;
    ASSERT_EQ(Source::open((data + "/bathy_1m.nc").c_str(), {}, bilinear), 0);
    // The tolerance is wider than for the nearest height: rounding may put the point slightly off
    // the node and give its neighbours a tiny weight.
    EXPECT_NEAR(bilinear->getHeight(x, y, status), -1504.4794921875, 1e-6);
    EXPECT_EQ(status, 0);
}

} // namespace
