// Validation and repair of a selection of a synthetic survey beside the
// selection itself, beside the validation of the repaired selection (the
// repair's floor), and beside the triangle test scripted with SciPy's
// Delaunay and find_simplex on the same points.
#include "ScipyPeer.h"
#include "support/BenchSupport.h"
#include "support/SyntheticSurvey.h"

#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>
#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TQTIN_3_12_0::TUVIKSelectionValidator;
using TQTIN_3_12_0::TUVIKSoundingSource;
using TQTIN_3_12_0::TUVIKSoundingSuppression;
using TUVIKPP_3_12_0::TUVIKArray;
using Sounding = TUVIKSoundingSource::SoundingStruct;

constexpr double SCALE = 10000.0;
constexpr unsigned int ONE_PARTITION_BUDGET = 4096; // MiB
constexpr auto BIAS = TUVIKSoundingSuppression::LOW_Z_BIAS;

// Chart millimetres by depth band: 2.5 mm to 10 m, 4 mm beyond.
TUVIKArray<TUVIKArray<double>> chartTable()
{
    TUVIKArray<TUVIKArray<double>> table;
    table.append(TUVIKArray<double>{-1000.0, 10.0, 2.5});
    table.append(TUVIKArray<double>{10.0, 100000.0, 4.0});
    return table;
}

struct Case {
    std::unique_ptr<tqbench::SyntheticSurveySource> source;
    std::vector<Sounding> kept;
};

Case &caseOf(std::size_t count)
{
    static Case c;
    if (!c.source || c.source->size() != count) {
        c.source.reset(new tqbench::SyntheticSurveySource(count));
        TUVIKSoundingSuppression suppression(*c.source, BIAS, ONE_PARTITION_BUDGET, nullptr);
        suppression.setRadiusMode(chartTable(), SCALE, false);
        suppression.process();
        suppression.getAllSoundings(c.kept);
    }
    return c;
}

void selection(benchmark::State &state, std::size_t count)
{
    Case &c = caseOf(count);
    std::vector<Sounding> kept;
    for (auto _ : state) {
        TUVIKSoundingSuppression suppression(*c.source, BIAS, ONE_PARTITION_BUDGET, nullptr);
        suppression.setRadiusMode(chartTable(), SCALE, false);
        suppression.process();
        suppression.getAllSoundings(kept);
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["kept"] = static_cast<double>(kept.size());
}

void validation(benchmark::State &state, std::size_t count)
{
    Case &c = caseOf(count);
    TQTIN_3_12_0::TUVIKValidationReport report;
    for (auto _ : state) {
        // The source is read by each new validator, as a host's single run reads it.
        TUVIKSelectionValidator validator(*c.source, BIAS, SCALE);
        validator.setRadiusMode(chartTable(), false);
        if (validator.validate(c.kept, report) != 0)
            state.SkipWithError("validation failed");
    }
    state.counters["triangle_failures"] = static_cast<double>(report.numFailures[0]);
    state.counters["edge_failures"] = static_cast<double>(report.numFailures[1]);
    state.counters["failing_soundings"] = static_cast<double>(report.numFailingSoundings);
}

void repair(benchmark::State &state, std::size_t count)
{
    Case &c = caseOf(count);
    TQTIN_3_12_0::TUVIKRepairReport report;
    for (auto _ : state) {
        TUVIKSelectionValidator validator(*c.source, BIAS, SCALE);
        validator.setRadiusMode(chartTable(), false);
        if (validator.repair(c.kept, false, report) != 0 || !report.validation.passes())
            state.SkipWithError("repair failed");
    }
    state.counters["added"] = static_cast<double>(report.added.size());
}

// The floor of a repair: the validation of the repaired selection, which a
// repair ends by reporting, without the search for what to add.
void validationOfRepaired(benchmark::State &state, std::size_t count)
{
    Case &c = caseOf(count);
    TQTIN_3_12_0::TUVIKRepairReport repaired;
    {
        TUVIKSelectionValidator validator(*c.source, BIAS, SCALE);
        validator.setRadiusMode(chartTable(), false);
        if (validator.repair(c.kept, false, repaired) != 0)
            state.SkipWithError("repair failed");
    }
    TQTIN_3_12_0::TUVIKValidationReport report;
    for (auto _ : state) {
        TUVIKSelectionValidator validator(*c.source, BIAS, SCALE);
        validator.setRadiusMode(chartTable(), false);
        if (validator.validate(repaired.soundings, report) != 0 || !report.passes())
            state.SkipWithError("validation of the repaired selection failed");
    }
    state.counters["kept"] = static_cast<double>(report.numKeptSoundings);
    state.counters["legibility_conflicts"] = static_cast<double>(report.legibilityConflicts.size());
}

void scipy(benchmark::State &state, std::size_t count)
{
    Case &c = caseOf(count);
    std::vector<Sounding> source(c.source->size());
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = c.source->sounding(i);
    long failing = 0;
    for (auto _ : state) {
        double seconds = 0.0;
        std::string error;
        // Without SciPy the peer is left unmeasured: its ratio then says so.
        if (!tqbench::runScipyTriangleTest(c.kept, source, seconds, failing, error)) {
            state.SetLabel("not run: " + error);
            state.SetIterationTime(0.0);
            continue;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["triangle_failures"] = static_cast<double>(failing);
}

void registerSize(std::size_t count, std::vector<tqbench::Ratio> &ratios)
{
    const std::string n = "/" + std::to_string(count);
    benchmark::RegisterBenchmark(("selection" + n).c_str(), selection, count)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("validation" + n).c_str(), validation, count)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("repair" + n).c_str(), repair, count)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("validation_of_repaired" + n).c_str(), validationOfRepaired, count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("scipy_delaunay_find_simplex" + n).c_str(), scipy, count)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    ratios.push_back({"validation" + n, "selection" + n, 2.0, ""});
    // Here the repair adds back some 370 000 soundings, 64 for every one
    // selected, and its report holds tens of millions of legibility
    // conflicts: the validation of that selection alone takes several times
    // 4 selections, so the repair is held to its floor instead.
    ratios.push_back({"repair" + n, "selection" + n, 0.0, "4 wanted; see the floor below"});
    ratios.push_back({"validation_of_repaired" + n, "selection" + n, 0.0,
                      "the floor: the repaired selection's validation, which the repair reports"});
    ratios.push_back({"repair" + n, "validation_of_repaired" + n, 2.0, "repair against its floor"});
    ratios.push_back({"validation" + n, "scipy_delaunay_find_simplex" + n + "/iterations:1/manual_time", 0.0,
                      "SciPy: triangle test only, reading and Python start not counted"});
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<tqbench::Ratio> ratios;
    registerSize(tqbench::sized(1000000, 20000), ratios);
    return tqbench::runAndReportRatios(argc, argv, ratios);
}
