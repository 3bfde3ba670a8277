// select on files GDAL reads and writes, and stopped by Ctrl-C.
#include "ToolRun.h"

#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>
#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using tqtest::runTool;

namespace {

// Three soundings as a GeoJSON point layer in UTM, depths positive down as
// vector layers hold them: 2 lies 3 m from the shoaler 1.
const std::string SOUNDINGS = R"({"type": "FeatureCollection",
 "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32631"}},
 "features": [
  {"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [500000, 5700000, 5]}},
  {"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [500003, 5700000, 6]}},
  {"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [500020, 5700000, 7]}}]})";

} // namespace

TEST(selectFiles, ReadsAPointLayerAndWritesTheKeptAsAGisFile)
{
    const std::string base = tqtest::runBase("select_gis");
    std::ofstream(base + ".geojson") << SOUNDINGS;
    const std::string output = base + "_kept.geojson";
    std::remove(output.c_str());
    const tqtest::ToolRun run =
        runTool("select_gis", {"select " + base + ".geojson --ground --radius=-inf:inf:5 -o " + output});
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::unique_ptr<TQTIN_3_12_0::TUVIKMemorySoundingSource> kept;
    TQTIN_3_12_0::TUVIKSoundingFileReader reader;
    ASSERT_EQ(reader.read(output.c_str(), kept), 0);
    std::vector<double> depths;
    for (const auto &s : kept->soundings())
        depths.push_back(s.position.z);
    std::sort(depths.begin(), depths.end());
    EXPECT_EQ(depths, (std::vector<double>{5, 7}));
    EXPECT_STREQ(reader.getSummary().driver.c_str(), "GeoJSON");
    EXPECT_TRUE(reader.getSummary().coordSystemFromFile);
}

TEST(selectFiles, CtrlCEndsTheRunWithCode130AndNoOutput)
{
    // The soundings come through a pipe held open part way, as in the
    // profile's test: Ctrl-C arrives while the run reads or finds the text
    // cut short.
    const std::string base = tqtest::runBase("select_cancel");
    const std::string pipe = base + ".pipe.xyz";
    std::remove(pipe.c_str());
    const std::string setUp = "mkfifo " + pipe + " && { " + std::string(TQTOOLS3D_PATH) + " select " + pipe + " -o " +
                              base + ".out & pid=$!; exec 3>" + pipe +
                              "; printf '0 0 5\\\\n' >&3; kill -INT $pid; exec 3>&-; wait $pid; exit $?; }; ";
    const tqtest::ToolRun run = runTool("select_cancel", {"", "", "", setUp});
    EXPECT_EQ(run.exitCode, 130);
    EXPECT_FALSE(run.outputExists);
    EXPECT_TRUE(tqtest::filesStartingWith(tqtest::temporaryPrefix(base)).empty());
}
