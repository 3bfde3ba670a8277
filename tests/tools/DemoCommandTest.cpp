// The demo subcommand: every file it announces is in its folder.
#include "PictureCheck.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using tqtest::runTool;

namespace {

// The names listed after "The demo's files are in FOLDER:", one a line.
std::vector<std::string> announcedFiles(const std::string &printed)
{
    std::istringstream lines(printed);
    std::string line;
    while (std::getline(lines, line) && line.rfind("The demo's files are in ", 0) != 0) {
    }
    std::vector<std::string> names;
    while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
        names.push_back(line.substr(2));
    return names;
}

std::string contentOf(const std::string &path)
{
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

long sizeOf(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

} // namespace

TEST(demo, WritesEveryFileItAnnounces)
{
    const std::string folder = tqtest::runBase("demo_folder");
    std::system(("rm -rf '" + folder + "'").c_str());
    const tqtest::ToolRun run = runTool("demo", {"demo --folder " + folder + " > {out}"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<std::string> names = announcedFiles(run.output);
    for (const char *expected :
         {"survey.xyz", "seabed.asc", "kept-radius.xyz", "selection-radius.svg", "kept-overplot.xyz",
          "selection-overplot.png", "profile.csv", "profile.svg", "validation-radius.txt", "failures-radius.xyz",
          "validation-radius.png", "kept-repaired.xyz", "selection-repaired.png", "validation-repaired.txt"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        EXPECT_GT(sizeOf(folder + "/" + name), 0);
        const std::string extension = name.substr(name.rfind('.'));
        if (extension == ".svg") {
            EXPECT_TRUE(tqtest::readSvg(folder + "/" + name).parsed);
        } else if (extension == ".png") {
            EXPECT_GT(tqtest::readPng(folder + "/" + name).darkPixels, 1000);
        }
    }
    EXPECT_EQ(tqtest::filesStartingWith(folder + "/.").size(), 2u); // "." and "..": no temporary file left

    // Chart safety: the radius selection fails some tests, each a red ring on
    // its picture of the window (one a line of the failures layer in it, give
    // or take a ring's radius of 30 m at 1 : 25 000, and the key's); the
    // repaired one passes them all, its added soundings blue on its picture;
    // the demo prints both reports.
    const std::string raw = contentOf(folder + "/validation-radius.txt");
    EXPECT_NE(raw.find("result: fails\n"), std::string::npos) << raw;
    EXPECT_NE(run.output.find(raw.substr(0, raw.find('\n'))), std::string::npos);
    const std::string failures = contentOf(folder + "/failures-radius.xyz");
    const std::size_t windowAt = run.output.find("--picture-window ");
    ASSERT_NE(windowAt, std::string::npos);
    double window[4];
    ASSERT_EQ(std::sscanf(run.output.c_str() + windowAt, "--picture-window %lf,%lf,%lf,%lf", &window[0], &window[1],
                          &window[2], &window[3]),
              4);
    std::istringstream lines(failures);
    double x = 0.0, y = 0.0;
    std::string rest;
    long surelyIn = 0, perhapsIn = 0;
    while (lines >> x >> y && std::getline(lines, rest)) {
        const auto within = [&](double margin) {
            return x > window[0] - margin && x < window[2] + margin && y > window[1] - margin && y < window[3] + margin;
        };
        surelyIn += within(-40.0) ? 1 : 0;
        perhapsIn += within(40.0) ? 1 : 0;
    }
    EXPECT_GT(surelyIn, 100);
    const int rings = tqtest::readSvg(folder + "/validation-radius.svg").strokes["rgb(100%,0%,0%)"];
    EXPECT_GE(rings, surelyIn + 1);
    EXPECT_LE(rings, perhapsIn + 1);
    const std::string repaired = contentOf(folder + "/validation-repaired.txt");
    EXPECT_NE(repaired.find("result: passes\n"), std::string::npos) << repaired;
    EXPECT_NE(run.output.find("result: passes\n"), std::string::npos);
    EXPECT_GT(tqtest::readSvg(folder + "/selection-repaired.svg").glyphFills["rgb(0%,35%,90%)"], 100);
    std::system(("rm -rf '" + folder + "'").c_str());
}
