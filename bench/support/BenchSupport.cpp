/*
 * Runs the registered benchmarks, keeps the typical time of each while the console shows them, and
 * turns those times into ratios and an exit code. Control starts in runAndReportRatios, which
 * hands a RecordingReporter to the benchmark library; the library calls ReportRuns as results come
 * in, and the recorded times and errors are queried after the runs have ended. Smoke mode, read
 * from the environment, shrinks the sizes and switches off the limits but not the errors.
 * Separately, the memory figures come from the Linux /proc files.
 */
#include "support/BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace tqbench {

namespace {

// Returns the value of one "Name:   1234 kB" line in bytes. The result is 0 when the file cannot
// be opened or has no such field, so 0 means unknown rather than no memory.
std::size_t statusField(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the whole field name match, not just the start of a longer one.
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            std::istringstream value(line.substr(prefix.size()));
            std::size_t kib = 0;
            value >> kib;
            // The kernel reports kibibytes: 2048 becomes 2097152 bytes.
            return kib * 1024;
        }
    }
    return 0;
}

// Console output as usual, and the typical real time of every benchmark kept:
// the "median" aggregate of repeated runs (--benchmark_repetitions), which a
// few runs slowed down by a busy machine do not move, or else the mean of the
// single runs.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) {
                // emplace leaves an existing entry alone, so the first message of a benchmark
                // stays. A failed run adds no time.
                m_Failed.emplace(run.run_name.str(), run.error_message);
                continue;
            }
            // Repeated runs also deliver aggregates such as the mean and the standard deviation,
            // which must not be summed as if they were times.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            Sum &sum = (run.run_type == Run::RT_Aggregate ? m_Medians : m_Times)[run.run_name.str()];
            // The adjusted time is in the benchmark's own unit. Converting it to seconds lets a
            // benchmark in milliseconds be divided by one in nanoseconds: 2.5 ms is stored as
            // 0.0025.
            sum.seconds += run.GetAdjustedRealTime() * unitSeconds(run.time_unit);
            sum.count += 1;
        }
    }

    bool typicalSeconds(const std::string &name, double &seconds) const
    {
        // Medians come first, so the single runs count only for a benchmark that has no median.
        for (const auto *times : {&m_Medians, &m_Times}) {
            const auto found = times->find(name);
            if (found != times->end() && found->second.count > 0) {
                seconds = found->second.seconds / found->second.count;
                return true;
            }
        }
        return false;
    }

    /// Benchmarks that reported an error, with the first message of each.
    const std::map<std::string, std::string> &failed() const { return m_Failed; }

private:
    static double unitSeconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            return 1.0;
        }
    }

    struct Sum {
        double seconds = 0.0;
        int count = 0;
    };
    std::map<std::string, Sum> m_Times;
    std::map<std::string, Sum> m_Medians;
    std::map<std::string, std::string> m_Failed;
};

} // namespace

// Only the presence of the variable counts; setting it to 0 still selects the smoke pass.
bool smokeRun() { return std::getenv("TQTOOLS3D_BENCH_SMOKE") != nullptr; }

std::size_t sized(std::size_t full, std::size_t smoke) { return smokeRun() ? smoke : full; }

std::size_t peakResidentBytes() { return statusField("VmHWM"); }

std::size_t currentResidentBytes() { return statusField("VmRSS"); }

void resetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    // Writing 5 asks Linux to restart VmHWM at the current resident set. The stream flushes when
    // it closes on return, and if the file could not be opened the write does nothing.
    clear << "5";
}

int runAndReportRatios(int argc, char **argv, const std::vector<Ratio> &ratios)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so whatever is left is a mistyped or
    // foreign argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool allWithin = true;
    std::cout << "\nRatios (real time, subject / reference; medians of repeated runs)"
              << (smokeRun() ? " -- smoke pass, limits not checked" : "") << '\n';
    for (const Ratio &ratio : ratios) {
        double subject = 0.0, reference = 0.0;
        // A side filtered out on the command line or failed has no time. Such a ratio is reported
        // but leaves allWithin unchanged, and a zero reference never reaches the division.
        if (!reporter.typicalSeconds(ratio.subject, subject) || !reporter.typicalSeconds(ratio.reference, reference) ||
            reference <= 0.0) {
            const bool failed = reporter.failed().count(ratio.subject) + reporter.failed().count(ratio.reference) > 0;
            std::cout << "  " << ratio.subject << " / " << ratio.reference
                      << (failed ? ": FAILED, a side reported an error\n" : ": not measured in this run\n");
            continue;
        }
        const double value = subject / reference;
        const bool within = ratio.limit <= 0.0 || value <= ratio.limit;
        allWithin = allWithin && within;
        char line[64];
        std::snprintf(line, sizeof line, "%.3f", value);
        std::cout << "  " << ratio.subject << " / " << ratio.reference << " = " << line;
        if (ratio.limit > 0.0 && smokeRun())
            std::cout << " (limit " << ratio.limit << " applies at full size)";
        else if (ratio.limit > 0.0)
            std::cout << " (limit " << ratio.limit << ": " << (within ? "ok" : "MISSED") << ')';
        if (!ratio.note.empty())
            std::cout << "  " << ratio.note;
        std::cout << '\n';
    }
    // A benchmark that errs has failed a correctness check or could not run:
    // no run, smoke pass or not, may count as passed with it.
    for (const auto &failure : reporter.failed())
        std::cout << "FAILED " << failure.first << ": " << failure.second << '\n';
    // Errors are tested before limits, so a run with both returns 3, not 2.
    if (!reporter.failed().empty())
        return 3;
    const bool enforce = std::getenv("TQTOOLS3D_BENCH_ENFORCE") != nullptr && !smokeRun();
    return enforce && !allWithin ? 2 : 0;
}

} // namespace tqbench
