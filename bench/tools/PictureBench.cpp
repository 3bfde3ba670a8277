// The picture of a selection beside the selection itself: drawing a million
// soundings' density and the kept labels as SVG should cost at most twice
// the selection, and the file should stay small.
#include "support/BenchSupport.h"
#include "support/SyntheticSurvey.h"

#include "SelectionPicture.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;
using TQTIN_3_12_0::TUVIKSoundingSuppression;

constexpr double SCALE = 25000.0;
constexpr unsigned int BUDGET_MB = 256; // one partition: the selection at its fastest

// The benchmarks share one of these: soundings copies the source in index order, and kept stays
// empty until the first picture run fills it.
struct Survey {
    tqbench::SyntheticSurveySource source;
    std::vector<Sounding> soundings;
    std::vector<Sounding> kept;

    explicit Survey(std::size_t count) : source(count)
    {
        soundings.reserve(source.size());
        for (std::size_t i = 0; i < source.size(); ++i)
            soundings.push_back(source.sounding(i));
    }
};

// Radius mode, 4 mm for every depth, as the picture's selection.
long selectSoundings(const Survey &survey, std::vector<Sounding> &kept)
{
    TUVIKSoundingSuppression suppression(survey.source, TUVIKSoundingSuppression::LOW_Z_BIAS, BUDGET_MB, nullptr);
    // One row covers depths from -1e9 to 1e9, so each sounding gets the same 4 mm; at 1:25000 that
    // is 4 x 25000 = 100000 mm, or 100 m on the ground.
    const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> table{
        TUVIKPP_3_12_0::TUVIKArray<double>{-1e9, 1e9, 4.0}};
    long status = suppression.setRadiusMode(table, SCALE, false);
    // Each step runs only when the one before returned 0, so kept is left untouched on failure and
    // the caller gets the first nonzero status.
    if (status == 0)
        status = suppression.process();
    if (status == 0)
        suppression.getAllSoundings(kept);
    return status;
}

void selection(benchmark::State &state, Survey &survey)
{
    for (auto _ : state) {
        // Declared inside the loop so that each iteration starts from an empty vector and pays for
        // its own allocation.
        std::vector<Sounding> kept;
        if (selectSoundings(survey, kept) != 0) {
            state.SkipWithError("the selection failed");
            return;
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["read"] = static_cast<double>(survey.soundings.size());
}

void picture(benchmark::State &state, Survey &survey)
{
    // Selecting here, before the timed loop, keeps its cost out of the picture's time. The library
    // may call this function several times with growing iteration counts, and a filled kept is
    // reused. It does not rely on the selection benchmark, which a filter may leave out.
    if (survey.kept.empty() && selectSoundings(survey, survey.kept) != 0) {
        state.SkipWithError("the selection failed");
        return;
    }
    tqcli::SelectionPictureContent content;
    content.survey = &survey.soundings;
    content.kept = &survey.kept;
    content.scale = SCALE;
    content.selection = "Radius mode: 4 mm";
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new stream for each iteration makes bytes the size of one picture, not a running
        // total.
        std::ostringstream out;
        std::string error;
        if (!tqcli::drawSelectionPicture(content, tqcli::PictureFormat::SVG, out, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        bytes = out.str().size();
    }
    state.counters["kept"] = static_cast<double>(survey.kept.size());
    state.counters["svg_MB"] = static_cast<double>(bytes) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Static storage lets the lambdas below use the survey without capturing it.
    static Survey survey(tqbench::sized(1000000, 20000));
    benchmark::RegisterBenchmark("selection", [](benchmark::State &state) {
        selection(state, survey);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("picture_svg", [](benchmark::State &state) {
        picture(state, survey);
    })->Unit(benchmark::kMillisecond);
    // Both names must match the registered ones, or the ratio has no measurements to pair.
    return tqbench::runAndReportRatios(
        argc, argv, {{"picture_svg", "selection", 2.0, "the SVG picture of the selection over the selection"}});
}
