/*
 * Builds the files the GDAL tests read and keeps the values those files should give back. Vector
 * features come from one in-memory table, fixtureLayers(), and raster heights from one function,
 * fixtureCell(); the writers draw on them and the tests compare against them, so a changed value
 * reaches the file and the expectation together. The points of the layer "broken" are written out
 * in the writer itself. Failures are reported through gtest assertions, so the GeoPackage and
 * GeoTIFF writers belong inside a test or a suite's setup.
 */
#include "GdalFixtures.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

namespace tqgdaltest {

TempFolder::TempFolder()
{
    // create_directory returns false when the folder already exists, so the loop draws another
    // number until the folder is newly made and belongs to this object alone. Other failures
    // throw.
    std::random_device seed;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    do {
        m_Path = base / ("tq_gdal_test_" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(m_Path));
}

TempFolder::~TempFolder()
{
    // With an error_code, remove_all reports a failed removal there instead of throwing a
    // filesystem_error, which would end the program if it left a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::vector<std::string> TempFolder::names() const
{
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(m_Path))
        found.push_back(entry.path().filename().string());
    // A directory_iterator gives entries in no specified order; sorting lets a test compare the
    // result with a fixed list.
    std::sort(found.begin(), found.end());
    return found;
}

const FixtureLayers &fixtureLayers()
{
    // Built on the first call and shared from then on, so references into it stay valid for the
    // rest of the run.
    static const FixtureLayers layers = [] {
        FixtureLayers made;
        // Nested as feature, part, vertex: the second feature has two parts, which the writer
        // stores as one multi line.
        made.roads = {
            {{{500000.123, 5200000.456, 0}, {500010.5, 5200005.25, 0}, {500020.75, 5200000.0, 0}}},
            {{{500100.0, 5200100.0, 0}, {500110.0, 5200110.0, 0}},
             {{500200.0, 5200200.0, 0}, {500210.0, 5200190.0, 0}, {500220.0, 5200200.0, 0}}},
        };
        // A ring closes by repeating its first vertex, so a square has five vertices, listed
        // counter-clockwise from the lower left corner.
        const auto square = [](double x, double y, double side) {
            return std::vector<XYZ>{{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}, {x, y, 0}};
        };
        // Nested as feature, polygon, ring, vertex. The holes lie inside their outer ring and
        // apart from each other: 501010 to 501020 and 501050 to 501070 within 501000 to 501100.
        made.areas = {
            {{square(501000, 5201000, 100), square(501010, 5201010, 10), square(501050, 5201050, 20)}},
            {{square(502000, 5202000, 50), square(502020, 5202020, 5)},
             {{{503000, 5203000, 0}, {503030, 5203000, 0}, {503000, 5203030, 0}, {503000, 5203000, 0}}}},
        };
        // Each height differs from the z of its point, so a test can tell which of the two it
        // received.
        made.spots = {
            {"A", {504000.25, 5204000.75, 101.5}, 12.5},
            {"B'x", {504010.5, 5204020.125, 102.0}, -3.25},
            {"C", {504030.0, 5204005.0, 103.25}, 0.0},
            {"D", {504040.0, 5204040.0, 104.0}, 7.75},
        };
        return made;
    }();
    return layers;
}

namespace {

OGRSpatialReference utm10()
{
    OGRSpatialReference srs;
    srs.importFromEPSG(32610);
    // Keeps x as easting and y as northing, whatever axis order the authority's definition states.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

OGRLineString lineOf(const std::vector<XYZ> &vertices)
{
    // The two-argument addPoint makes a 2-D line; the z of the fixture vertices is dropped.
    OGRLineString line;
    for (const XYZ &v : vertices)
        line.addPoint(v.x, v.y);
    return line;
}

OGRPolygon polygonOf(const std::vector<std::vector<XYZ>> &rings)
{
    OGRPolygon polygon;
    for (const std::vector<XYZ> &ring : rings) {
        OGRLinearRing linear;
        for (const XYZ &v : ring)
            linear.addPoint(v.x, v.y);
        // addRing stores a copy, so the local ring may go out of scope. The first ring added
        // becomes the outer one, the later ones holes.
        polygon.addRing(&linear);
    }
    return polygon;
}

void addFeature(OGRLayer &layer, const OGRGeometry &geometry)
{
    OGRFeature feature(layer.GetLayerDefn());
    feature.SetGeometry(&geometry);
    // A failed assertion returns from this helper alone; the caller goes on, with the test marked
    // as failed.
    ASSERT_EQ(layer.CreateFeature(&feature), OGRERR_NONE);
}

} // namespace

void writeFixtureGeoPackage(const std::string &path)
{
    GDALAllRegister();
    GDALDriver *driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    ASSERT_NE(driver, nullptr);
    // Zero columns, rows and bands: the dataset holds vector layers and no raster.
    GDALDataset *dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(dataset, nullptr);
    OGRSpatialReference srs = utm10();
    const FixtureLayers &fixture = fixtureLayers();

    // With wkbUnknown the layer accepts a line and a multi line side by side; "areas" needs the
    // same for its polygon and multi polygon.
    OGRLayer *roads = dataset->CreateLayer("roads", &srs, wkbUnknown, nullptr);
    addFeature(*roads, lineOf(fixture.roads[0][0]));
    OGRMultiLineString multiLine;
    for (const auto &part : fixture.roads[1]) {
        const OGRLineString line = lineOf(part);
        multiLine.addGeometry(&line); // copied
    }
    addFeature(*roads, multiLine);

    OGRLayer *areas = dataset->CreateLayer("areas", &srs, wkbUnknown, nullptr);
    addFeature(*areas, polygonOf(fixture.areas[0][0]));
    OGRMultiPolygon multiPolygon;
    for (const auto &rings : fixture.areas[1]) {
        const OGRPolygon polygon = polygonOf(rings);
        multiPolygon.addGeometry(&polygon);
    }
    addFeature(*areas, multiPolygon);

    OGRLayer *spots = dataset->CreateLayer("spots", &srs, wkbPoint25D, nullptr);
    OGRFieldDefn name("name", OFTString), height("height", OFTReal);
    // The fields must exist before the features are built, as each feature takes its fields from
    // the layer's definition.
    spots->CreateField(&name);
    spots->CreateField(&height);
    for (const FixtureLayers::Spot &spot : fixture.spots) {
        OGRFeature feature(spots->GetLayerDefn());
        feature.SetField("name", spot.name.c_str());
        feature.SetField("height", spot.height);
        OGRPoint point(spot.position.x, spot.position.y, spot.position.z);
        feature.SetGeometry(&point);
        ASSERT_EQ(spots->CreateFeature(&feature), OGRERR_NONE);
    }

    dataset->CreateLayer("nothing", &srs, wkbPoint, nullptr);
    OGRLayer *broken = dataset->CreateLayer("broken", &srs, wkbUnknown, nullptr);
    addFeature(*broken, OGRPoint(504000.0, 5204000.0, 1.0));
    // A lone point of NaN is the empty point in a GeoPackage: one of several is not.
    OGRMultiPoint withNaN;
    // addGeometryDirectly takes ownership of the new point, so nothing is deleted here.
    withNaN.addGeometryDirectly(new OGRPoint(504001.0, 5204000.0, 1.0));
    withNaN.addGeometryDirectly(new OGRPoint(std::numeric_limits<double>::quiet_NaN(), 5204000.0, 1.0));
    addFeature(*broken, withNaN);
    // Closing writes out what is still buffered; a test can open the file after this.
    GDALClose(dataset);
}

double fixtureCell(int row, int column)
{
    // Row 2, column 3 gives 203; row 1, column 2 would be 102 but stands for the cell without
    // data.
    return row == 1 && column == 2 ? std::numeric_limits<double>::quiet_NaN() : 100.0 * row + column;
}

void writeFixtureGeoTiff(const std::string &path)
{
    GDALAllRegister();
    GDALDriver *driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    ASSERT_NE(driver, nullptr);
    GDALDataset *dataset = driver->Create(path.c_str(), 4, 3, 1, GDT_Float32, nullptr);
    ASSERT_NE(dataset, nullptr);
    // Top-left x, pixel width, row rotation, top-left y, column rotation, pixel height. The
    // negative height makes rows run southwards, so 4 by 3 cells cover x 1000 to 1040 and y 2000
    // down to 1985.
    double transform[6] = {1000.0, 10.0, 0.0, 2000.0, 0.0, -5.0};
    dataset->SetGeoTransform(transform);
    OGRSpatialReference srs = utm10();
    dataset->SetSpatialRef(&srs);
    GDALRasterBand *band = dataset->GetRasterBand(1);
    band->SetNoDataValue(-9999.0);
    float cells[12];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const double value = fixtureCell(row, column);
            // The file marks a missing height by its no-data value, so the NaN of row 1, column 2
            // is stored as -9999 at index 6.
            cells[row * 4 + column] = std::isnan(value) ? -9999.0f : static_cast<float>(value);
        }
    ASSERT_EQ(band->RasterIO(GF_Write, 0, 0, 4, 3, cells, 4, 3, GDT_Float32, 0, 0, nullptr), CE_None);
    GDALClose(dataset);
}

void writeText(const std::string &path, const std::string &text)
{
    // Binary mode writes the text byte for byte, without converting line ends; an existing file is
    // replaced.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace tqgdaltest
