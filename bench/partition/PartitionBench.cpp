// Partitioning of a synthetic survey under a memory budget, beside the floor
// of the same work: the count queries alone, replayed in a plain loop against
// the same source. The ratio is the partitioner's own overhead.

#include "support/BenchSupport.h"
#include "support/SyntheticSurvey.h"

#include <tqtools3d/partition/TUVIKSoundingPartition.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

using TQTIN_3_12_0::TUVIKPartition;
using TQTIN_3_12_0::TUVIKSoundingPartition;
using TQTIN_3_12_0::TUVIKSoundingSource;
using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;

constexpr double ELEMENT_SIZE = 36.0; // bytes a sounding, as the suppression reports
constexpr double BUFFER_SIZE = 20.0;  // metres, a typical suppression buffer

// Feeds the two constants above to the base class through its virtual getters. The timed runs and
// the run that records boxes both build this type, so they partition with equal sizes; a different
// element or buffer size in one of them would make the floor replay queries the timed run never
// asks.
class BenchPartitioner : public TUVIKSoundingPartition {
public:
    BenchPartitioner(const TUVIKSoundingSource &source, unsigned int budgetMB)
        : TUVIKSoundingPartition(source, budgetMB)
    {
    }
    double getElementSize() const override { return ELEMENT_SIZE; }
    double getBufferSize() const override { return BUFFER_SIZE; }
};

// Built on the first call and kept until the program ends, so both benchmarks count over the same
// points and a reference to it may be held for a whole run.
const tqbench::SyntheticSurveySource &survey()
{
    static const auto source = std::make_unique<tqbench::SyntheticSurveySource>(tqbench::sized(10000000, 20000));
    return *source;
}

// Forwards counts to the survey and keeps every box asked for.
class RecordingSource : public TUVIKSoundingSource {
public:
    explicit RecordingSource(const tqbench::SyntheticSurveySource &survey)
        : TUVIKSoundingSource(survey.getCoordSystem()), m_Survey(survey)
    {
    }
    unsigned long getNumSoundings(const Box &box, long &status) const override
    {
        // Noted before forwarding, repeats included: a box asked for twice is stored twice, and
        // the floor then pays for it twice as the partitioner did.
        boxes.push_back(box);
        return m_Survey.getNumSoundings(box, status);
    }
    long getSoundings(unsigned long &group, const Box &box,
                      TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &set) const override
    {
        return m_Survey.getSoundings(group, box, set);
    }
    void getExtent(Box &extent) const override { m_Survey.getExtent(extent); }

    // Mutable because the count query that appends here is const in the base class.
    mutable std::vector<Box> boxes;

private:
    const tqbench::SyntheticSurveySource &m_Survey;
};

// The count boxes of one partitioning run, in the order asked.
std::vector<Box> countBoxes(unsigned int budgetMB)
{
    const RecordingSource recording(survey());
    BenchPartitioner partitioner(recording, budgetMB);
    // Run only for its side effect: the count queries made during init() fill recording.boxes.
    partitioner.init();
    return recording.boxes;
}

// The benchmark argument is the budget in megabytes. An untimed run gathers the counts first, then
// each timed pass builds, initialises and destroys a partitioner of its own, so nothing carries
// over between passes.
void BM_Partition(benchmark::State &state)
{
    const unsigned int budgetMB = static_cast<unsigned int>(state.range(0));
    const tqbench::SyntheticSurveySource &source = survey();
    // One run outside the timing for the counts and the memory the partitioner takes.
    const std::size_t before = tqbench::currentResidentBytes();
    // The survey is shared by all runs and its counter keeps rising, so this run's queries are the
    // difference between two readings.
    const std::size_t callsBefore = source.numCountCalls();
    std::size_t partitions = 0, largest = 0;
    {
        BenchPartitioner partitioner(source, budgetMB);
        if (partitioner.init() != 0) {
            state.SkipWithError("partitioning failed");
            return;
        }
        partitions = partitioner.getNumPartitions();
        for (const TUVIKPartition &partition : partitioner)
            largest = std::max<std::size_t>(largest, partition.getNumValidPoints());
    }
    const std::size_t after = tqbench::currentResidentBytes();
    // Resident memory can also shrink between the readings; the unsigned difference would then
    // wrap to a huge number, hence the zero.
    const std::size_t growth = after > before ? after - before : 0;
    const std::size_t examined = source.numCountCalls() - callsBefore;

    for (auto _ : state) {
        BenchPartitioner partitioner(source, budgetMB);
        benchmark::DoNotOptimize(partitioner.init());
        benchmark::DoNotOptimize(partitioner.getNumPartitions());
    }
    const double budgetBytes = static_cast<double>(budgetMB) * 1048576.0;
    // Worked for 1 MB: 1048576 / 36 is about 29127.1, so a largest partition of 29127 points
    // passes and one of 29128 (1048608 bytes) marks the run as failed.
    if (static_cast<double>(largest) * ELEMENT_SIZE > budgetBytes)
        state.SkipWithError("a buffered partition exceeds the memory budget");
    state.counters["soundings"] = static_cast<double>(source.size());
    state.counters["partitions"] = static_cast<double>(partitions);
    state.counters["examined"] = static_cast<double>(examined);
    // The rate counter yields queries per second and kInvert turns it into seconds per query: 200
    // queries in a pass of 10 ms give 50 microseconds.
    state.counters["time_per_examined"] = benchmark::Counter(
        static_cast<double>(examined), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["largest_of_budget"] = static_cast<double>(largest) * ELEMENT_SIZE / budgetBytes;
    state.counters["init_rss_growth_MB"] = static_cast<double>(growth) / 1048576.0;
}

// Floor: the same count queries without the partitioner around them.
void BM_CountFloor(benchmark::State &state)
{
    // Recorded before the loop, with the same budget as the partitioning it is compared with, so
    // the partitioner's work stays out of the floor's time.
    const std::vector<Box> boxes = countBoxes(static_cast<unsigned int>(state.range(0)));
    const tqbench::SyntheticSurveySource &source = survey();
    for (auto _ : state) {
        unsigned long total = 0;
        for (const Box &box : boxes) {
            long status = 0;
            total += source.getNumSoundings(box, status);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["examined"] = static_cast<double>(boxes.size());
}

// Each Arg becomes a suffix of the benchmark's name, such as "BM_Partition/64". The pairs in
// main() are written with these names, so a changed budget has to be changed there as well.
BENCHMARK(BM_Partition)->Arg(64)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountFloor)->Arg(64)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tqbench::runAndReportRatios(
        argc, argv,
        {{"BM_Partition/64", "BM_CountFloor/64", 1.15, "partitioner overhead over its count queries, 64 MB budget"},
         {"BM_Partition/1", "BM_CountFloor/1", 1.15, "partitioner overhead over its count queries, 1 MB budget"}});
}
