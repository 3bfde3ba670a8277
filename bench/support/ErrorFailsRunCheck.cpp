// Checks the benchmark runner: a benchmark that reports an error makes the
// run fail, even when every ratio that could be measured is within its limit.
#include "support/BenchSupport.h"

#include <iostream>

namespace {

void BM_Passes(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
}

void BM_FailsItsCheck(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    state.SkipWithError("the result differs from the reference");
}

} // namespace

BENCHMARK(BM_Passes);
BENCHMARK(BM_FailsItsCheck);

int main(int argc, char **argv)
{
    const int exitCode = tqbench::runAndReportRatios(
        argc, argv, {{"BM_Passes", "BM_Passes", 2.0, "within"}, {"BM_FailsItsCheck", "BM_Passes", 0.0, "failed"}});
    if (exitCode != 3) {
        std::cerr << "a run with a failed benchmark returned " << exitCode << " instead of 3\n";
        return 1;
    }
    return 0;
}
