// Appending to and reading from the hashed array tree, side by side with
// std::vector (push_back without reserve) and std::deque, and the point
// importer's streaming cost over the bare append.
#include "support/BenchSupport.h"

#include <tqtools3d/import/TUVIK3DPointImporter.h>
#include <tqtools3d/import/TUVIKHat.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <vector>

using TQTIN_3_12_0::TUVIK3DPointImporter;
using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKHat;

namespace {

// All benchmarks take their size from here, so their times can be set against each other. It must
// be at least 1, since finish() and the memory benchmarks read an element.
std::uint32_t elementCount() { return static_cast<std::uint32_t>(tqbench::sized(10000000, 1000)); }

// The values follow from the index alone, so every container holds the same data: index 4 gives
// (4, 2, -4).
TUVIKVector3D vectorFor(std::uint32_t i) { return TUVIKVector3D(i, 0.5 * i, -1.0 * i); }

// Linear congruential generator with multiply-shift range reduction: cheap
// enough that the reads, not the generator, dominate.
struct FastRandom {
    // A fixed start value, and randomSum makes a new generator for each pass, so every container
    // is read at the same sequence of indices.
    std::uint64_t state = 20261222;
    std::uint32_t below(std::uint32_t n)
    {
        // Unsigned arithmetic wraps modulo 2^64, which serves as the generator's modulus.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Takes the upper half, because the low bits of such a generator repeat after short
        // periods, and scales it to 0 to n - 1 without a division. An upper half of 2^31 with n =
        // 10 gives 5.
        return static_cast<std::uint32_t>(((state >> 32) * n) >> 32);
    }
};

void appendTo(TUVIKHat<TUVIKVector3D> &hat, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        hat.append(vectorFor(i), true);
}

template <typename Sequence> void pushTo(Sequence &sequence, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        sequence.push_back(vectorFor(i));
}

template <typename Sequence> double sequentialSum(const Sequence &sequence, std::uint32_t n)
{
    // x and z are opposite numbers in vectorFor, so the sum comes out as 0 for correct data. It is
    // there to make the reads count, with two indexed reads per element.
    double sum = 0.0;
    for (std::uint32_t i = 0; i < n; ++i)
        sum += sequence[i].x + sequence[i].z;
    return sum;
}

template <typename Sequence> double randomSum(const Sequence &sequence, std::uint32_t n)
{
    FastRandom random;
    double sum = 0.0;
    for (std::uint32_t i = 0; i < n; ++i)
        sum += sequence[random.below(n)].y;
    return sum;
}

template <typename Sequence> void finish(benchmark::State &state, Sequence &sequence, std::uint32_t n)
{
    // Passing one element to the benchmark library keeps the compiler from dropping the appends as
    // unused.
    benchmark::DoNotOptimize(sequence[n / 2]);
    state.PauseTiming();
    // The swap hands the contents to an empty temporary, which frees them at the end of this
    // statement while the clock is stopped. What the caller destroys later, with the clock
    // running, is empty.
    Sequence().swap(sequence); // destruction is not part of the append
    state.ResumeTiming();
}

void BM_AppendHat(benchmark::State &state)
{
    const std::uint32_t n = elementCount();
    std::uint32_t unusedSlots = 0;
    std::uint32_t blockSize = 0;
    for (auto _ : state) {
        TUVIKHat<TUVIKVector3D> hat;
        appendTo(hat, n);
        // Slots allocated but not filled: 10 blocks of 16 holding 150 elements leave 10. Must be
        // read before finish(), which empties the hat.
        unusedSlots = hat.blockCount() * hat.blockSize() - hat.size();
        blockSize = hat.blockSize();
        finish(state, hat, n);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
    state.counters["unused_slots"] = unusedSlots;
    state.counters["block_size"] = blockSize;
}

void BM_AppendVector(benchmark::State &state)
{
    const std::uint32_t n = elementCount();
    for (auto _ : state) {
        std::vector<TUVIKVector3D> vector;
        pushTo(vector, n);
        finish(state, vector, n);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

void BM_AppendDeque(benchmark::State &state)
{
    const std::uint32_t n = elementCount();
    for (auto _ : state) {
        std::deque<TUVIKVector3D> deque;
        pushTo(deque, n);
        finish(state, deque, n);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

// The layer exporter's path: one 3-value array per vertex through the virtual point call.
void BM_StreamPointImporter(benchmark::State &state)
{
    const std::uint32_t n = elementCount();
    // Made once outside the loop and refilled for each point, so its allocation is not charged to
    // the importer.
    TUVIKArray<double> vertex(3);
    for (auto _ : state) {
        TUVIK3DPointImporter importer;
        TQTIN_3_12_0::TUVIKImporter &consumer = importer;
        for (std::uint32_t i = 0; i < n; ++i) {
            // The same numbers as vectorFor gives, so that the ratio to BM_AppendHat compares
            // equal data.
            vertex[0] = i;
            vertex[1] = 0.5 * i;
            vertex[2] = -1.0 * i;
            benchmark::DoNotOptimize(consumer.point(vertex));
        }
        // Empties the importer's own points through the reference, so the importer's destructor,
        // which runs with the clock on, has none left to free.
        finish(state, importer.getPoints(), n);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

// The same two-level layout as a plain table of block pointers, with the
// block size TUVIKHat reaches for n: the floor of a shift-and-mask read, to
// tell the layout's cost over std::vector from the class's own. The block
// pointer passes the same register barrier as in TUVIKHat, so that both
// compile to the same read.
class BareBlockTable {
public:
    const TUVIKVector3D &operator[](std::uint32_t i) const
    {
        // The high bits of the index choose the block and the low bits the slot. With blocks of
        // 4096, index 10000 is slot 1808 of block 2.
        const TUVIKVector3D *block = m_Table[i >> m_Shift];
#if defined(__GNUC__)
        // Emits no instruction, but tells the compiler that the pointer may have changed, so it
        // cannot reason across this point.
        __asm__("" : "+r"(block));
#endif
        return block[i & m_Mask];
    }

    // Meant to be called once on an empty table: a second call would add its blocks behind the
    // first ones, where the indices from 0 do not reach.
    void fill(std::uint32_t n)
    {
        // The sequence that tells the block size is gone before the blocks
        // are made, so that they take the heap as TUVIKHat's own blocks do.
        const std::uint32_t blockSize = [n] {
            TUVIKHat<TUVIKVector3D> sized;
            appendTo(sized, n);
            return static_cast<std::uint32_t>(sized.blockSize());
        }();
        m_Shift = 0;
        // Finds the shift for the block size, 12 for 4096. The block size has to be a power of
        // two, because only then does blockSize - 1 work as a mask for the slot.
        while ((std::uint32_t(1) << m_Shift) < blockSize)
            ++m_Shift;
        m_Mask = blockSize - 1;
        for (std::uint32_t first = 0; first < n; first += blockSize) {
            // m_Blocks owns the memory and m_Table holds the plain pointers that the reads use.
            // The pointers stay valid when m_Blocks grows, since only the owners are moved and not
            // the blocks.
            m_Blocks.emplace_back(new TUVIKVector3D[blockSize]);
            m_Table.push_back(m_Blocks.back().get());
            // Each block is allocated in full, but the last one is filled only up to n. For n =
            // 10000 and blocks of 4096 the third block gets 1808 elements.
            for (std::uint32_t i = first; i < n && i < first + blockSize; ++i)
                m_Table.back()[i - first] = vectorFor(i);
        }
    }

private:
    std::uint32_t m_Shift = 0;
    std::uint32_t m_Mask = 0;
    std::vector<std::unique_ptr<TUVIKVector3D[]>> m_Blocks;
    std::vector<TUVIKVector3D *> m_Table;
};

void fillBareTable(BareBlockTable &table, std::uint32_t n) { table.fill(n); }

// Fills the sequence once before the timed loop, then times one pass of n reads per iteration.
// Sequence cannot be deduced from the arguments, so callers must name it.
template <typename Sequence, typename Fill, typename Read> void runReads(benchmark::State &state, Fill fill, Read read)
{
    const std::uint32_t n = elementCount();
    Sequence sequence;
    fill(sequence, n);
    for (auto _ : state)
        benchmark::DoNotOptimize(read(sequence, n));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

void BM_SequentialReadHat(benchmark::State &state)
{
    runReads<TUVIKHat<TUVIKVector3D>>(state, appendTo, sequentialSum<TUVIKHat<TUVIKVector3D>>);
}
void BM_SequentialReadVector(benchmark::State &state)
{
    runReads<std::vector<TUVIKVector3D>>(state, pushTo<std::vector<TUVIKVector3D>>,
                                         sequentialSum<std::vector<TUVIKVector3D>>);
}
void BM_SequentialReadDeque(benchmark::State &state)
{
    runReads<std::deque<TUVIKVector3D>>(state, pushTo<std::deque<TUVIKVector3D>>,
                                        sequentialSum<std::deque<TUVIKVector3D>>);
}
void BM_RandomReadHat(benchmark::State &state)
{
    runReads<TUVIKHat<TUVIKVector3D>>(state, appendTo, randomSum<TUVIKHat<TUVIKVector3D>>);
}
void BM_RandomReadVector(benchmark::State &state)
{
    runReads<std::vector<TUVIKVector3D>>(state, pushTo<std::vector<TUVIKVector3D>>,
                                         randomSum<std::vector<TUVIKVector3D>>);
}
void BM_RandomReadDeque(benchmark::State &state)
{
    runReads<std::deque<TUVIKVector3D>>(state, pushTo<std::deque<TUVIKVector3D>>, randomSum<std::deque<TUVIKVector3D>>);
}
void BM_RandomReadBareTable(benchmark::State &state)
{
    runReads<BareBlockTable>(state, fillBareTable, randomSum<BareBlockTable>);
}
// The generator alone, to show how much of a random read it accounts for.
void BM_RandomIndexOnly(benchmark::State &state)
{
    const std::uint32_t n = elementCount();
    for (auto _ : state) {
        FastRandom random;
        // 64 bits, since ten million indices below ten million can add up to about 1e14.
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < n; ++i)
            sum += random.below(n);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

// Peak resident memory while filling, measured once per container after the
// heap has handed its free pages back.
double g_PeakHat = 0.0;
// Zero means that the benchmark has not run, for example because it was filtered out; main checks
// this before forming the ratio.
double g_PeakVector = 0.0;

template <typename Build> double peakWhile(Build build)
{
    // The order matters. Free pages go back first, so that the build cannot reuse them unnoticed;
    // then the peak is reset and the starting level taken. The container is already gone when the
    // peak is read, but the peak still includes it, along with any old and new storage held at the
    // same time during growth.
    malloc_trim(0);
    tqbench::resetPeakResident();
    const double before = static_cast<double>(tqbench::currentResidentBytes());
    build();
    return static_cast<double>(tqbench::peakResidentBytes()) - before;
}

// Counts element assignments, to see how many copies the rebuilds make.
struct CountingVector {
    static std::uint64_t assignments;
    TUVIKVector3D value;
    CountingVector() = default;
    CountingVector(const CountingVector &) = default;
    // Only assignments are counted; copy construction goes through the defaulted constructor and
    // leaves the counter alone.
    CountingVector &operator=(const CountingVector &other)
    {
        ++assignments;
        value = other.value;
        return *this;
    }
};
std::uint64_t CountingVector::assignments = 0;

void BM_PeakMemoryHat(benchmark::State &state)
{
    const std::uint32_t n = elementCount();
    for (auto _ : state) {
        g_PeakHat = peakWhile([n] {
            TUVIKHat<TUVIKVector3D> hat;
            appendTo(hat, n);
            benchmark::DoNotOptimize(hat[n - 1]);
        });
    }
    // A separate pass after the timed loop, so the counting costs no measured time. The counter is
    // static and must start from 0 each time the benchmark runs.
    CountingVector::assignments = 0;
    TUVIKHat<CountingVector> counted;
    CountingVector element;
    for (std::uint32_t i = 0; i < n; ++i)
        counted.append(element, true);
    state.counters["peak_MB"] = g_PeakHat / 1e6;
    // Every append accounts for one assignment of its own, so n is taken off and the rest are
    // copies made by rebuilds. With n = 1000, a count of 2500 gives 1.5 copies per element.
    state.counters["rebuild_copies_per_n"] = static_cast<double>(CountingVector::assignments - n) / n;
}

void BM_PeakMemoryVector(benchmark::State &state)
{
    const std::uint32_t n = elementCount();
    for (auto _ : state) {
        g_PeakVector = peakWhile([n] {
            std::vector<TUVIKVector3D> vector;
            pushTo(vector, n);
            benchmark::DoNotOptimize(vector[n - 1]);
        });
    }
    state.counters["peak_MB"] = g_PeakVector / 1e6;
}

BENCHMARK(BM_AppendHat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendDeque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamPointImporter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialReadHat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialReadVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequentialReadDeque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomReadHat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomReadVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomReadDeque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomReadBareTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomIndexOnly)->Unit(benchmark::kMillisecond);
// One iteration is enough for a peak; further ones would only overwrite the stored value.
BENCHMARK(BM_PeakMemoryHat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryVector)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    const std::vector<tqbench::Ratio> ratios = {
        {"BM_AppendHat", "BM_AppendVector", 0.6, "append with the rebuild check vs push_back without reserve"},
        {"BM_AppendHat", "BM_AppendDeque", 2.0, "append vs std::deque"},
        {"BM_SequentialReadHat", "BM_SequentialReadVector", 1.2, "sequential indexed reads"},
        {"BM_RandomReadHat", "BM_RandomReadVector", 1.2, "random indexed reads"},
        {"BM_RandomReadHat", "BM_RandomReadDeque", 0.5, "random indexed reads vs std::deque"},
        {"BM_RandomReadHat", "BM_RandomReadBareTable", 0.0, "random reads vs a bare table of block pointers"},
        {"BM_RandomReadBareTable", "BM_RandomReadVector", 0.0, "the bare two-level layout vs std::vector"},
        {"BM_StreamPointImporter", "BM_AppendHat", 1.5, "point importer over the bare append"},
    };
    int exitCode = tqbench::runAndReportRatios(argc, argv, ratios);

    // Both benchmarks must have run and measured some growth. This also keeps the division below
    // away from zero.
    if (g_PeakHat > 0.0 && g_PeakVector > 0.0) {
        const double ratio = g_PeakHat / g_PeakVector;
        const bool within = ratio <= 0.7;
        std::printf("  peak resident BM_PeakMemoryHat / BM_PeakMemoryVector = %.3f", ratio);
        if (!tqbench::smokeRun())
            std::printf(" (limit 0.7: %s)", within ? "ok" : "MISSED");
        std::printf("  memory while appending\n");
        // A missed limit changes the exit code only in a full run with the environment variable
        // set. A failure already reported by runAndReportRatios keeps its own code.
        if (!within && exitCode == 0 && !tqbench::smokeRun() && std::getenv("TQTOOLS3D_BENCH_ENFORCE") != nullptr)
            exitCode = 2;
    }
    return exitCode;
}
