// Validation of a selection made in the overplot mode beside that selection:
// label footprints decide both what the suppression keeps and what the reach
// and legibility tests find.
#include "support/BenchSupport.h"
#include "support/SyntheticSurvey.h"

#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>
#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using TQTIN_3_12_0::TUVIKSelectionValidator;
using TQTIN_3_12_0::TUVIKSoundingSuppression;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

constexpr double SCALE = 10000.0;
constexpr unsigned int ONE_PARTITION_BUDGET = 4096; // MiB
constexpr auto BIAS = TUVIKSoundingSuppression::LOW_Z_BIAS;

// The labels select draws by default: 2 mm by 1.4 mm, one decimal below 31.
struct Labels {
    TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
    TUVIKPP_3_12_0::TUVIKSoundingRounding rounding{{{31.0, 1}}};
    TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
    TUVIKPP_3_12_0::TUVIKFont2 font{2.0, 1.4};
};

struct Case {
    std::unique_ptr<tqbench::SyntheticSurveySource> source;
    std::vector<Sounding> kept;
};

void select(const Case &c, const Labels &labels, std::vector<Sounding> &kept)
{
    TUVIKSoundingSuppression suppression(*c.source, BIAS, ONE_PARTITION_BUDGET, nullptr);
    suppression.setOverplotMode(SCALE, labels.symbols, labels.rounding, labels.attributes, labels.font);
    suppression.process();
    suppression.getAllSoundings(kept);
}

Case &caseOf(std::size_t count)
{
    static Case c;
    if (!c.source || c.source->size() != count) {
        c.source.reset(new tqbench::SyntheticSurveySource(count));
        select(c, Labels(), c.kept);
    }
    return c;
}

void selection(benchmark::State &state, std::size_t count)
{
    Case &c = caseOf(count);
    const Labels labels;
    std::vector<Sounding> kept;
    for (auto _ : state) {
        select(c, labels, kept);
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["kept"] = static_cast<double>(kept.size());
}

void validation(benchmark::State &state, std::size_t count)
{
    Case &c = caseOf(count);
    const Labels labels;
    TQTIN_3_12_0::TUVIKValidationReport report;
    for (auto _ : state) {
        // The source is read by each new validator, as a host's single run reads it.
        TUVIKSelectionValidator validator(*c.source, BIAS, SCALE);
        if (validator.setOverplotMode(labels.symbols, labels.rounding, labels.attributes, labels.font) != 0 ||
            validator.validate(c.kept, report) != 0)
            state.SkipWithError("validation failed");
    }
    // In one partition no kept labels overlap and every dropped sounding lies under a kept label no deeper.
    if (!report.legibilityConflicts.empty() ||
        report.numFailures[TQTIN_3_12_0::TUVIKValidationReport::UNCOVERED] != 0 ||
        report.numFailures[TQTIN_3_12_0::TUVIKValidationReport::SHOAL_INVERSION] != 0)
        state.SkipWithError("a fresh overplot selection fails a reach or legibility test");
    state.counters["triangle_failures"] = static_cast<double>(report.numFailures[0]);
    state.counters["edge_failures"] = static_cast<double>(report.numFailures[1]);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string n = "/" + std::to_string(tqbench::sized(1000000, 20000));
    const std::size_t count = tqbench::sized(1000000, 20000);
    benchmark::RegisterBenchmark(("overplot_selection" + n).c_str(), selection, count)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("overplot_validation" + n).c_str(), validation, count)->Unit(benchmark::kMillisecond);
    return tqbench::runAndReportRatios(argc, argv, {{"overplot_validation" + n, "overplot_selection" + n, 2.0, ""}});
}
