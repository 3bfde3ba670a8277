// The sounding suppression end to end on a synthetic survey and on real
// sounding sets, beside the same competition written directly on
// Boost.Geometry's R-tree, and beside std::sort of the same records.
#include "AllocationMeter.h"
#include "BoostPeer.h"
#include "RealSoundingSets.h"
#include "support/BenchSupport.h"
#include "support/SyntheticSurvey.h"

#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tqbench::Sounding;
using TQTIN_3_12_0::TUVIKSoundingSource;
using TQTIN_3_12_0::TUVIKSoundingSuppression;
using TQTIN_3_12_0::TUVIKSuppressedSoundings::ScaledSounding;
using TUVIKPP_3_12_0::TUVIKArray;

constexpr double CHART_SCALE = 50000.0;
constexpr double HARBOUR_SCALE = 10000.0;           // the real sets are harbour-sized
constexpr unsigned int ONE_PARTITION_BUDGET = 4096; // MiB: every source here fits one partition
constexpr unsigned int BUDGET = 100;                // MiB
// A chart sheet of 80 cm at 1 : 50 000 spans 40 km: the survey that the budget
// cases spread their soundings over, beside the dense survey of about 9 km
// that 10 million soundings 8 m by 1 m apart cover.
constexpr double CHART_SHEET_SIDE = 40000.0; // metres
constexpr double DENSE = 0.0;                // the survey's own dense layout

// Chart millimetres by depth band: 6 mm to 10 m, 10 mm to 20 m, 15 mm beyond.
const double BANDS[3][3] = {{-1000.0, 10.0, 6.0}, {10.0, 20.0, 10.0}, {20.0, 100000.0, 15.0}};

TUVIKArray<TUVIKArray<double>> chartTable()
{
    TUVIKArray<TUVIKArray<double>> table;
    for (const auto &band : BANDS)
        table.append(TUVIKArray<double>{band[0], band[1], band[2]});
    return table;
}

// The same rows in metres on the ground at 1 : scale.
std::vector<tqbench::RadiusRow> groundRows(double scale)
{
    std::vector<tqbench::RadiusRow> rows;
    for (const auto &band : BANDS)
        rows.push_back({band[0], band[1], band[2] * scale / 1000.0});
    return rows;
}

// Labels: characters 2 mm high and 1.4 mm wide, one decimal below 31 m.
struct Labels {
    TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
    TUVIKPP_3_12_0::TUVIKSoundingRounding rounding;
    TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
    TUVIKPP_3_12_0::TUVIKFont2 font{2.0, 1.4};

    tqbench::LabelSetting setting(const TUVIKSoundingSource &source, double scale) const
    {
        return {&source.getCoordSystem(), &symbols, &font, &attributes, &rounding, scale};
    }
};

const Labels &labels()
{
    static const Labels instance;
    return instance;
}

const tqbench::SyntheticSurveySource &survey(std::size_t count, double side)
{
    static std::map<std::pair<std::size_t, double>, std::unique_ptr<tqbench::SyntheticSurveySource>> cache;
    std::unique_ptr<tqbench::SyntheticSurveySource> &entry = cache[{count, side}];
    if (!entry)
        entry = std::make_unique<tqbench::SyntheticSurveySource>(count, side);
    return *entry;
}

std::vector<Sounding> copySoundings(const tqbench::SyntheticSurveySource &source)
{
    std::vector<Sounding> soundings;
    soundings.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        soundings.push_back(source.sounding(i));
    return soundings;
}

enum Mode { RADIUS, OVERPLOT };

// The identifiers each side kept in each case, sorted, compared after the run.
struct KeptSets {
    std::map<std::string, std::vector<std::int64_t>> suppression; // by run: one partition, budget
    std::vector<std::int64_t> peer;
    bool peerRan = false;
};
std::map<std::string, KeptSets> &keptSets()
{
    static std::map<std::string, KeptSets> sets;
    return sets;
}

// One suppression run: process and the kept soundings, with its figures as
// counters. What process still holds when it returns is the main tree of kept
// soundings (and the few bytes of the partition list); beyond it, the peak of
// the library's own allocations stays within the budget, which
// over_budget_MB shows (0 when it does).
void runSuppression(benchmark::State &state, const std::string &keptCase, const TUVIKSoundingSource &source,
                    std::size_t count, Mode mode, unsigned int budget, double scale)
{
    std::vector<TUVIKSoundingSource::SoundingStruct> kept;
    std::size_t ownBytes = 0;
    std::size_t retainedBytes = 0;
    unsigned long partitions = 0;
    for (auto _ : state) {
        TUVIKSoundingSuppression suppression(source, TUVIKSoundingSuppression::LOW_Z_BIAS, budget, nullptr);
        const Labels &label = labels();
        const long setStatus = mode == RADIUS ? suppression.setRadiusMode(chartTable(), scale, false)
                                              : suppression.setOverplotMode(scale, label.symbols, label.rounding,
                                                                            label.attributes, label.font);
        // The source is built before: what process allocates at its peak is the library's own.
        tqbench::resetAllocationPeak();
        const std::size_t before = tqbench::allocatedBytes();
        const long status = setStatus != 0 ? setStatus : suppression.process();
        ownBytes = std::max(ownBytes, tqbench::allocationPeak() - before);
        retainedBytes = std::max(retainedBytes, tqbench::allocatedBytes() - before);
        suppression.getAllSoundings(kept);
        if (status != 0) {
            state.SkipWithError("the suppression failed");
            return;
        }
        partitions = suppression.getNumPartitions();
    }
    state.counters["partitions"] = static_cast<double>(partitions);
    state.counters["kept"] = static_cast<double>(kept.size());
    std::vector<std::int64_t> &ids =
        keptSets()[keptCase].suppression[budget == ONE_PARTITION_BUDGET ? "one partition" : "budget"];
    ids.clear();
    for (const TUVIKSoundingSource::SoundingStruct &sounding : kept)
        ids.push_back(sounding.id);
    std::sort(ids.begin(), ids.end());
    const double peakMB = static_cast<double>(ownBytes) / 1048576.0;
    const double keptTreeMB = static_cast<double>(retainedBytes) / 1048576.0;
    state.counters["peak_own_MB"] = peakMB;
    state.counters["kept_tree_MB"] = keptTreeMB;
    state.counters["over_budget_MB"] = std::max(0.0, peakMB - keptTreeMB - budget);
    state.counters["peak_resident_MB"] = static_cast<double>(tqbench::peakResidentBytes()) / 1048576.0;
    state.counters["budget_MB"] = budget;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void runPeer(benchmark::State &state, const std::string &keptCase, const std::vector<Sounding> &input,
             const TUVIKSoundingSource &source, Mode mode, double scale, double resolution)
{
    std::vector<std::int64_t> kept;
    std::vector<Sounding> soundings;
    for (auto _ : state) {
        // The peer sorts its soundings in place: each run gets a fresh copy, untimed.
        state.PauseTiming();
        soundings = input;
        state.ResumeTiming();
        if (mode == RADIUS) {
            tqbench::boostRadiusCompetition(soundings, groundRows(scale), resolution, kept);
        } else if (!tqbench::boostOverplotCompetition(soundings, labels().setting(source, scale), kept)) {
            state.SkipWithError("the peer could not measure a label");
            return;
        }
    }
    state.counters["kept"] = static_cast<double>(kept.size());
    KeptSets &sets = keptSets()[keptCase];
    sets.peer = kept;
    std::sort(sets.peer.begin(), sets.peer.end());
    sets.peerRan = true;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

// The floor: std::sort of the survey's soundings as scaled records.
void runSort(benchmark::State &state, const tqbench::SyntheticSurveySource &source)
{
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
    source.getExtent(extent);
    TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet set(
        TUVIKPP_3_12_0::TUVIKScaler(extent.getMin(0), extent.getMin(1), 0.0, 1e-5, 1e-5, 1e-4));
    unsigned long group = 0;
    source.getSoundings(group, extent, set);
    const std::vector<ScaledSounding> records = set.soundings;
    std::vector<ScaledSounding> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = records;
        state.ResumeTiming();
        std::sort(work.begin(), work.end(), TQTIN_3_12_0::TUVIKSuppressedSoundings::LowZFirst());
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}

// In one partition both sides run the same competition in the same order (z
// stored to 0.1 mm, then y, then x); the suppression compares positions as
// stored to its fragment's resolution, the peer the input doubles, so a
// sounding within a rounding step of a label or radius edge can fall either
// way. Under the budget the suppression competes partition by partition, so
// its order, and with it what it keeps, differs from the peer's one pass.
void printKeptSets()
{
    std::cout << "\nKept soundings, suppression / peer, and those kept by one side only (one partition: the same "
                 "competition, positions stored to the fragment's resolution against the input's; budget: partition "
                 "by partition against one pass)\n";
    for (const auto &entry : keptSets()) {
        const KeptSets &sets = entry.second;
        for (const auto &run : sets.suppression) {
            std::cout << "  " << entry.first << ", " << run.first << ": " << run.second.size() << " / ";
            if (!sets.peerRan) {
                std::cout << "peer not run\n";
                continue;
            }
            std::vector<std::int64_t> onlyOurs, onlyPeer;
            std::set_difference(run.second.begin(), run.second.end(), sets.peer.begin(), sets.peer.end(),
                                std::back_inserter(onlyOurs));
            std::set_difference(sets.peer.begin(), sets.peer.end(), run.second.begin(), run.second.end(),
                                std::back_inserter(onlyPeer));
            std::cout << sets.peer.size() << ", " << onlyOurs.size() << " only by the suppression, " << onlyPeer.size()
                      << " only by the peer\n";
        }
    }
}

std::string named(const char *what, std::size_t count) { return std::string(what) + "/" + std::to_string(count); }

// The suppression in one partition, and under the budget when `withBudget`,
// beside the peer, in both modes, on the survey of `count` soundings over a
// square of `side`.
void registerModes(std::size_t count, double side, const std::string &surveyName, bool withBudget,
                   std::vector<tqbench::Ratio> &ratios)
{
    const auto source = [count, side]() -> const tqbench::SyntheticSurveySource & { return survey(count, side); };
    const auto input = [count, side]() -> const std::vector<Sounding> & {
        static std::map<std::pair<std::size_t, double>, std::vector<Sounding>> cache;
        std::vector<Sounding> &entry = cache[{count, side}];
        if (entry.empty())
            entry = copySoundings(survey(count, side));
        return entry;
    };
    const double resolution = 0.001; // the survey's scaler
    for (Mode mode : {RADIUS, OVERPLOT}) {
        const std::string prefix = surveyName + (mode == RADIUS ? "radius" : "overplot");
        const std::string suppression = named((prefix + "/suppression").c_str(), count);
        const std::string peer = named((prefix + "/boost_rtree").c_str(), count);
        benchmark::RegisterBenchmark(suppression.c_str(), [=](benchmark::State &state) {
            runSuppression(state, named(prefix.c_str(), count), source(), count, mode, ONE_PARTITION_BUDGET,
                           CHART_SCALE);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(peer.c_str(), [=](benchmark::State &state) {
            runPeer(state, named(prefix.c_str(), count), input(), source(), mode, CHART_SCALE, resolution);
        })->Unit(benchmark::kMillisecond);
        ratios.push_back({suppression, peer, 1.5, "one partition"});
        if (!withBudget)
            continue;
        const std::string budgeted = named((prefix + "_100MB/suppression").c_str(), count);
        benchmark::RegisterBenchmark(budgeted.c_str(), [=](benchmark::State &state) {
            runSuppression(state, named(prefix.c_str(), count), source(), count, mode, BUDGET, CHART_SCALE);
        })->Unit(benchmark::kMillisecond);
        ratios.push_back({budgeted, peer, 0.0, "budget 100 MB: partitions with buffer bands"});
    }
}

// The dense survey in one partition, with the floor of sorting its records,
// and the survey of a chart sheet, in one partition and under the budget: the
// buffer bands of 3 km that 15 mm radii need at 1 : 50 000 leave no partition
// of the dense survey's 9 km that fits them.
void registerSurvey(std::size_t count, std::vector<tqbench::Ratio> &ratios)
{
    registerModes(count, DENSE, "", false, ratios);
    benchmark::RegisterBenchmark(named("radius/std_sort", count).c_str(), [=](benchmark::State &state) {
        runSort(state, survey(count, DENSE));
    })->Unit(benchmark::kMillisecond);
    ratios.push_back(
        {named("radius/suppression", count), named("radius/std_sort", count), 0.0, "floor: sorting the records"});
    registerModes(count, CHART_SHEET_SIDE, "sheet40km/", true, ratios);
}

void registerRealSet(const char *name, const std::string &file, bool semicolons, bool elevation,
                     std::vector<tqbench::Ratio> &ratios)
{
    const std::string path = std::string(TQTOOLS3D_DATA_DIR) + "/" + file;
    if (!std::ifstream(path))
        return;
    static std::vector<std::unique_ptr<tqbench::VectorSoundingSource>> sources;
    sources.push_back(
        std::make_unique<tqbench::VectorSoundingSource>(tqbench::readSoundings(path, semicolons, elevation)));
    const tqbench::VectorSoundingSource *source = sources.back().get();
    const std::size_t count = source->soundings().size();
    for (Mode mode : {RADIUS, OVERPLOT}) {
        const std::string prefix = std::string("real/") + name + (mode == RADIUS ? "/radius" : "/overplot");
        benchmark::RegisterBenchmark((prefix + "/suppression").c_str(),
                                     [=](benchmark::State &state) {
                                         runSuppression(state, prefix, *source, count, mode, ONE_PARTITION_BUDGET,
                                                        HARBOUR_SCALE);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0); // short runs, averaged over many iterations
        benchmark::RegisterBenchmark((prefix + "/boost_rtree").c_str(),
                                     [=](benchmark::State &state) {
                                         runPeer(state, prefix, source->soundings(), *source, mode, HARBOUR_SCALE,
                                                 0.01);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);                           // short runs, averaged over many iterations
        const std::string suffix = "/min_time:2.000"; // as the benchmark library names them
        ratios.push_back({prefix + "/suppression" + suffix, prefix + "/boost_rtree" + suffix, 1.5, "real soundings"});
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<tqbench::Ratio> ratios;
    if (tqbench::smokeRun()) {
        registerSurvey(100000, ratios);
    } else {
        registerSurvey(1000000, ratios);
        registerSurvey(10000000, ratios);
        registerRealSet("sloehaven", "sloehaven-10m.xyz", false, true, ratios);
        registerRealSet("hdwest", "hdwest.csv", true, false, ratios);
    }
    const int exitCode = tqbench::runAndReportRatios(argc, argv, ratios);
    printKeptSets();
    return exitCode;
}
