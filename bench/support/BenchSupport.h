#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tqbench {

/// True when the benchmarks run as a quick smoke pass (TQTOOLS3D_BENCH_SMOKE
/// set): programs then use their small sizes.
bool smokeRun();

/// `full` normally, `smoke` during a smoke pass.
std::size_t sized(std::size_t full, std::size_t smoke);

/// Peak resident set of the process in bytes since the last resetPeakResident().
std::size_t peakResidentBytes();
/// Current resident set in bytes.
std::size_t currentResidentBytes();
/// Restarts the peak measurement at the current resident set (where the kernel allows it).
void resetPeakResident();

/// A ratio to print after the run: real time of `subject` over that of
/// `reference` (benchmark names as registered, without repetition suffixes;
/// medians when the runs are repeated, else means),
/// with the limit it must stay within (0 for none).
struct Ratio {
    std::string subject;
    std::string reference;
    double limit;
    std::string note;
};

/// Runs every registered benchmark with the console reporter, then prints each
/// ratio (and whether it is within its limit). Returns the exit code for main:
/// 3 when any benchmark reported an error (a failed correctness check or a
/// run that could not be made), else 2 when a full run missed a limit and
/// TQTOOLS3D_BENCH_ENFORCE is set, else 0.
int runAndReportRatios(int argc, char **argv, const std::vector<Ratio> &ratios);

} // namespace tqbench
