// The demo subcommand: every file it announces is in its folder.
#include "PictureCheck.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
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
    for (const char *expected : {"survey.xyz", "seabed.asc", "kept-radius.xyz", "selection-radius.svg",
                                 "kept-overplot.xyz", "selection-overplot.png", "profile.csv", "profile.svg"})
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
    std::system(("rm -rf '" + folder + "'").c_str());
}
