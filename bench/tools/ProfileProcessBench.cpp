// `tqtools3d profile` as a whole process beside GMT's grdtrack sampling the
// same positions of the same netCDF grid bilinearly: at most the same time,
// the same heights to 1e-6. Needs the sample data folder; the peer runs only
// where Debian's gmt is installed.
#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Files {
    std::string folder;
    std::string grid = std::string(TQTOOLS3D_DATA_DIR) + "/bathy_1m.nc";
    std::string line;      // the line's vertices, "x y" lines
    std::string profile;   // the program's output
    std::string positions; // the profile's positions for the peer
    std::string peer;      // the peer's output
    double step = 0.0;
    std::size_t numPositions = 0; // rows of the profile
};

bool exists(const std::string &path) { return std::ifstream(path).good(); }

bool run(const std::string &command) { return std::system(command.c_str()) == 0; }

// A zigzag of `vertices` vertices across the grid (inside its outermost
// nodes), with pseudo-random turns, and the step that gives about
// `positions` positions along it.
double writeLine(const std::string &path, int vertices, double positions)
{
    std::ofstream out(path);
    out.precision(17);
    std::uint64_t state = 12345;
    const auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    double length = 0.0, lastX = 0.0, lastY = 0.0;
    for (int i = 0; i < vertices; ++i) {
        const double x = -32.9 + 9.8 * (i + next()) / vertices;
        const double y = i % 2 == 0 ? 35.6 + 1.5 * next() : 42.9 - 1.5 * next();
        if (i > 0)
            length += std::hypot(x - lastX, y - lastY);
        out << x << ' ' << y << '\n';
        lastX = x;
        lastY = y;
    }
    return length / positions;
}

// The "x y" of every profile row, for the peer; counts them.
bool writePositions(Files &files)
{
    std::ifstream in(files.profile);
    std::ofstream out(files.positions);
    std::string row;
    std::getline(in, row); // the header
    while (std::getline(in, row)) {
        const std::size_t first = row.find(','), second = row.find(',', first + 1), third = row.find(',', second + 1);
        out << row.substr(first + 1, second - first - 1) << ' ' << row.substr(second + 1, third - second - 1) << '\n';
        ++files.numPositions;
    }
    return static_cast<bool>(out);
}

// The largest difference between the program's and the peer's heights, or
// NaN when their rows do not pair up.
double largestDifference(const Files &files)
{
    std::ifstream ours(files.profile), theirs(files.peer);
    std::string row, peerRow;
    std::getline(ours, row);
    double largest = 0.0;
    while (std::getline(ours, row)) {
        if (!std::getline(theirs, peerRow))
            return NAN;
        const std::string height = row.substr(row.rfind(',') + 1);
        double x = 0.0, y = 0.0, z = 0.0;
        std::istringstream(peerRow) >> x >> y >> z;
        if (height.empty() != std::isnan(z))
            return NAN;
        if (!height.empty())
            largest = std::max(largest, std::fabs(std::stod(height) - z));
    }
    return largest;
}

std::string programCommand(const Files &files)
{
    return std::string(TQTOOLS3D_PATH) + " profile " + files.grid + " --line-file " + files.line + " --step " +
           std::to_string(files.step) + " --quiet -o " + files.profile;
}

std::string peerCommand(const Files &files)
{
    return "gmt grdtrack " + files.positions + " -G" + files.grid + " -nl > " + files.peer + " 2> /dev/null";
}

void program(benchmark::State &state, const Files &files)
{
    for (auto _ : state)
        if (!run(programCommand(files))) {
            state.SkipWithError("tqtools3d profile failed");
            return;
        }
    state.counters["positions"] = static_cast<double>(files.numPositions);
}

void peer(benchmark::State &state, const Files &files)
{
    for (auto _ : state)
        if (!run(peerCommand(files))) {
            state.SkipWithError("gmt grdtrack failed");
            return;
        }
    const double difference = largestDifference(files);
    state.counters["max_height_difference"] = difference;
    if (!(difference <= 1e-6))
        state.SkipWithError("the heights differ from the program's by more than 1e-6");
}

} // namespace

int main(int argc, char **argv)
{
    static Files files;
    files.folder = "/tmp/tqtools3d_profile_bench_" + std::to_string(::getpid());
    files.line = files.folder + "/line.txt";
    files.profile = files.folder + "/profile.csv";
    files.positions = files.folder + "/positions.txt";
    files.peer = files.folder + "/grdtrack.txt";
    std::vector<tqbench::Ratio> ratios;
    if (!exists(files.grid)) {
        std::printf("%s is absent: nothing to measure\n", files.grid.c_str());
        return 0;
    }
    if (!run("mkdir -p " + files.folder))
        return 1;
    files.step = writeLine(files.line, 1000, static_cast<double>(tqbench::sized(1000000, 20000)));
    if (!run(programCommand(files)) || !writePositions(files))
        return 1;
    benchmark::RegisterBenchmark("tqtools3d_profile", [](benchmark::State &state) { program(state, files); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (run("gmt --version > /dev/null 2>&1")) {
        benchmark::RegisterBenchmark("gmt_grdtrack", [](benchmark::State &state) { peer(state, files); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        ratios.push_back({"tqtools3d_profile/real_time", "gmt_grdtrack/real_time", 1.0,
                          "whole processes, the same positions, bilinear heights"});
    } else {
        std::printf("gmt is not installed: the peer is left out\n");
    }
    const int code = tqbench::runAndReportRatios(argc, argv, ratios);
    run("rm -rf " + files.folder);
    return code;
}
