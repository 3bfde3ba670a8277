// The partitions subcommand on a survey made here: the table against counts
// made here, and its picture.
#include "PictureCheck.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using tqtest::runTool;

namespace {

// One row of the table: the bounds of a partition's core, then the soundings inside the core and
// those inside the core widened by the buffer.
struct Partition {
    double minX, minY, maxX, maxY;
    unsigned long core, buffered;
};

// A line counts only if all seven fields convert, so a malformed row is dropped here and shows up
// later as missing area. The partition number is read but not kept.
std::vector<Partition> partitionsOf(const std::string &csv, std::string &header)
{
    std::istringstream lines(csv);
    std::getline(lines, header);
    std::vector<Partition> partitions;
    std::string line;
    while (std::getline(lines, line)) {
        Partition p{};
        int number = 0;
        if (std::sscanf(line.c_str(), "%d,%lf,%lf,%lf,%lf,%lu,%lu", &number, &p.minX, &p.minY, &p.maxX, &p.maxY,
                        &p.core, &p.buffered) == 7)
            partitions.push_back(p);
    }
    return partitions;
}

} // namespace

TEST(partitions, TileTheSurveyAndCountItsSoundingsWithTheBuffer)
{
    // 40 000 soundings 1 m apart: more than a budget of 1 MiB holds.
    std::string survey;
    std::vector<std::pair<double, double>> positions;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            positions.emplace_back(i, j);
            survey += std::to_string(i) + ' ' + std::to_string(j) + " 10\n";
        }
    const std::string base = tqtest::runBase("partitions");
    // A picture left by an earlier run could otherwise pass the checks at the end.
    std::remove((base + ".svg").c_str());
    // Radius 1 m on the ground: a buffer of 4 m.
    const tqtest::ToolRun run = runTool(
        "partitions", {"partitions {in} --budget 1 --ground --radius 1 -o {out} --svg " + base + ".svg", survey});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::string header;
    const std::vector<Partition> partitions = partitionsOf(run.output, header);
    EXPECT_EQ(header, "partition,min_x,min_y,max_x,max_y,core,buffered");
    ASSERT_GE(partitions.size(), 2u);

    double area = 0.0;
    for (const Partition &p : partitions) {
        area += (p.maxX - p.minX) * (p.maxY - p.minY);
        unsigned long core = 0, buffered = 0;
        // Each comparison adds 0 or 1. The bounds are inclusive, so a sounding on an edge shared
        // by two cores counts in both, and the tool's counts must follow the same rule.
        for (const auto &[x, y] : positions) {
            core += x >= p.minX && x <= p.maxX && y >= p.minY && y <= p.maxY;
            buffered += x >= p.minX - 4 && x <= p.maxX + 4 && y >= p.minY - 4 && y <= p.maxY + 4;
        }
        EXPECT_EQ(p.core, core);
        EXPECT_EQ(p.buffered, buffered);
    }
    // 200 soundings 1 m apart span 199 m, so the cores must add up to 39 601 square metres; a gap
    // or an overlap would change the sum.
    EXPECT_NEAR(area, 199.0 * 199.0, 1e-6); // the cores tile the survey's box

    const tqtest::SvgSummary svg = tqtest::readSvg(base + ".svg");
    ASSERT_TRUE(svg.parsed);
    EXPECT_EQ(svg.images, 1);
    // Parsing alone would accept a picture that shows nothing, so it is rendered and its dark
    // pixels are counted.
    EXPECT_GT(tqtest::renderSvg(base + ".svg").darkPixels, 1000);
}
