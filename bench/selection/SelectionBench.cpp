// The selection facade beside what a host would otherwise write: an
// in-memory source over the soundings and the suppression run on it
// directly (the same radius, planar metres, one partition).
#include "support/BenchSupport.h"
#include "support/SyntheticSurvey.h"

#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <vector>

namespace {

using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

const std::vector<Sounding> &survey()
{
    // The lambda runs once, on the first call. It copies the points out of the synthetic source,
    // which is gone when it returns, so both benchmarks read one plain vector in the same order.
    static const std::vector<Sounding> soundings = [] {
        const tqbench::SyntheticSurveySource source(tqbench::sized(1000000, 20000));
        std::vector<Sounding> all;
        for (std::size_t i = 0; i < source.size(); ++i)
            all.push_back(source.sounding(i));
        return all;
    }();
    return soundings;
}

constexpr double RADIUS = 10.0; // metres on the ground

void BM_SelectionFacade(benchmark::State &state)
{
    TQTIN_3_12_0::TUVIKSoundingSelection::Options options;
    // A single row whose bounds are infinite, so one radius holds whatever the depth.
    options.radii = {{-HUGE_VAL, HUGE_VAL, RADIUS}};
    options.radiusUnit = TQTIN_3_12_0::TUVIKSoundingSelection::GROUND_METRES;
    const TUVIKPP_3_12_0::TUVIKCoordSystem system = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    TQTIN_3_12_0::TUVIKSoundingSelection::Result result;
    survey(); // made before the clock starts
    for (auto _ : state) {
        if (TQTIN_3_12_0::TUVIKSoundingSelection::select(survey(), system, options, result) != 0)
            state.SkipWithError("the selection failed");
        // The result object is reused by all passes; the count reported after the loop is that of
        // the last one.
        benchmark::DoNotOptimize(result.kept.data());
    }
    state.counters["kept"] = static_cast<double>(result.kept.size());
    // Gives a rate in soundings: 1000000 of them in a pass of 0.5 s show as 2 million items per
    // second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(survey().size()));
}
BENCHMARK(BM_SelectionFacade)->Unit(benchmark::kMillisecond);

void BM_DirectSuppression(benchmark::State &state)
{
    TUVIKPP_3_12_0::TUVIKCoordSystem system = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    // Origin zero, then the resolutions in x, y and z: a stored x of 1234 stands for 12.34 and a
    // stored z of 12345 for 1.2345.
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, 0.01, 0.01, 0.0001));
    // The facade's single row again, with finite bounds wide enough for any real depth.
    const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> table{
        TUVIKPP_3_12_0::TUVIKArray<double>{-1e300, 1e300, RADIUS}};
    std::size_t kept = 0;
    survey(); // made before the clock starts
    for (auto _ : state) {
        // Made inside the loop because a host starting from a vector has to pay for the source
        // too. It is declared before the suppression that reads it, and so is destroyed after it.
        const TQTIN_3_12_0::TUVIKMemorySoundingSource source(system, survey());
        TQTIN_3_12_0::TUVIKSoundingSuppression suppression(source, TQTIN_3_12_0::TUVIKSoundingSuppression::LOW_Z_BIAS,
                                                           1024, nullptr);
        // The radius mode has to be set before process(); if it is refused, the short circuit
        // leaves process() uncalled.
        if (suppression.setRadiusMode(table, 1.0, true) != 0 || suppression.process() != 0)
            state.SkipWithError("the suppression failed");
        std::vector<Sounding> result;
        suppression.getAllSoundings(result);
        kept = result.size();
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(survey().size()));
}
BENCHMARK(BM_DirectSuppression)->Unit(benchmark::kMillisecond);

} // namespace

// Both names must match the registered functions exactly, since the ratio is formed from the
// results reported under them.
int main(int argc, char **argv)
{
    return tqbench::runAndReportRatios(
        argc, argv,
        {{"BM_SelectionFacade", "BM_DirectSuppression", 0.0,
          "the facade (checks, ground plane, index order) over the suppression run directly"}});
}
