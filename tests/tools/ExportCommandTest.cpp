// The export subcommand on small GeoJSON layers written here: the points
// against the layer's coordinates and attributes.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using tqtest::runTool;

namespace {

// Two 3-D lines in a projected system: five vertices with heights.
const std::string LINES = R"({"type": "FeatureCollection",
 "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32631"}},
 "features": [
  {"type": "Feature", "properties": {"name": "a"},
   "geometry": {"type": "LineString", "coordinates": [[500000, 5700000, 1.5], [500010, 5700000, 2], [500010, 5700010, 3.25]]}},
  {"type": "Feature", "properties": {"name": "b"},
   "geometry": {"type": "LineString", "coordinates": [[500020, 5700020, -4], [500030, 5700020, 5]]}}]})";

// Spot heights without a third coordinate; their height is an attribute.
const std::string SPOTS = R"({"type": "FeatureCollection",
 "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32631"}},
 "features": [
  {"type": "Feature", "properties": {"name": "p", "height": 7.5}, "geometry": {"type": "Point", "coordinates": [500001, 5700001]}},
  {"type": "Feature", "properties": {"name": "q", "height": 9.25}, "geometry": {"type": "Point", "coordinates": [500002, 5700003]}}]})";

// Writes the layer beside the run's other files and returns its path. The stream is a temporary,
// so it is flushed and closed at the end of its statement and the tool finds a complete file.
std::string layerFile(const std::string &name, const std::string &text)
{
    const std::string path = tqtest::runBase(name) + ".geojson";
    std::ofstream(path) << text;
    return path;
}

// Splits the CSV into its first line, returned through `header`, and one vector of numbers for
// each line after it. std::stod throws on a field that is empty or does not start with a number,
// so such output fails the test instead of yielding a short row.
std::vector<std::vector<double>> rowsOf(const std::string &csv, std::string &header)
{
    std::istringstream lines(csv);
    std::getline(lines, header);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<double> row;
        std::istringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            row.push_back(std::stod(field));
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// The whole table is compared, so the order of features and vertices counts as well as their
// values. LINES takes z from the third coordinate, SPOTS from the attribute named in the options.
TEST(export, StreamsTheLayersVerticesOrItsPointsWithAnAttribute)
{
    const struct {
        const char *name;
        // A reference is enough because the layers are constants that outlive the table.
        const std::string &layer;
        const char *options;
        std::vector<std::vector<double>> points;
    } cases[] = {
        {"export_lines",
         LINES,
         "",
         {{500000, 5700000, 1.5},
          {500010, 5700000, 2},
          {500010, 5700010, 3.25},
          {500020, 5700020, -4},
          {500030, 5700020, 5}}},
        {"export_spots",
         SPOTS,
         "--points spot-heights --key-field name --attribute height",
         {{500001, 5700001, 7.5}, {500002, 5700003, 9.25}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run =
            runTool(c.name, {"export " + layerFile(c.name, c.layer) + " " + c.options + " -o {out}"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string header;
        // Exact comparison works because the coordinates are whole numbers and heights such as
        // 3.25 have exact binary forms. This call also fills `header`, so it must come before the
        // header check.
        EXPECT_EQ(rowsOf(run.output, header), c.points);
        EXPECT_EQ(header, "x,y,z");
    }
}

// One case fails on opening the layer, the other on a readable layer that lacks the field. Both
// must exit with 2 and name the cause.
TEST(export, RefusesAMissingFileOrAttributeAndLeavesNoOutput)
{
    const struct {
        const char *name;
        std::string arguments;
        const char *message;
    } cases[] = {
        {"export_missing", "export /nonexistent/layer.gpkg -o {out}", "/nonexistent/layer.gpkg"},
        {"export_no_field", "export " + layerFile("export_no_field", SPOTS) + " --key-field nothing -o {out}",
         "FIELD_NOT_FOUND"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const tqtest::ToolRun run = runTool(c.name, {c.arguments});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        // A failed run must leave neither the requested output nor a temporary file under the
        // run's prefix.
        EXPECT_FALSE(run.outputExists);
        EXPECT_TRUE(tqtest::filesStartingWith(tqtest::temporaryPrefix(run.base)).empty());
    }
}
