// bench_select_memory COLUMNS N SCALE REPEATS: the C++ side of the Python
// module's benchmark. Reads N soundings from COLUMNS (float64 x values, then
// y, then z, in the machine's byte order) into memory, then selects them for
// 1 : SCALE in radius mode with the default radii REPEATS times. Prints one
// JSON line: the best seconds, the number kept and the sum of their indices
// (for the caller to check it kept the same).
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/status/TUVIKStatusName.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

using TQTIN_3_12_0::TUVIKSoundingSelection;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

bool readColumns(const char *path, std::size_t n, std::vector<Sounding> &soundings)
{
    std::vector<double> values(3 * n);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char *>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(double)));
    if (!in)
        return false;
    soundings.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        soundings[i] = Sounding{TUVIKCompGeom::TUVIKVector3D(values[i], values[n + i], values[2 * n + i]),
                                static_cast<std::int64_t>(i)};
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::cerr << "usage: bench_select_memory COLUMNS N SCALE REPEATS\n";
        return 2;
    }
    const std::size_t n = std::strtoull(argv[2], nullptr, 10);
    std::vector<Sounding> soundings;
    if (!readColumns(argv[1], n, soundings)) {
        std::cerr << "bench_select_memory: cannot read " << n << " soundings from " << argv[1] << "\n";
        return 1;
    }
    TUVIKSoundingSelection::Options options;
    options.scale = std::strtod(argv[3], nullptr);
    const int repeats = std::max(1, std::atoi(argv[4]));
    const TUVIKPP_3_12_0::TUVIKCoordSystem local = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);

    double best = std::numeric_limits<double>::infinity();
    TUVIKSoundingSelection::Result result;
    for (int r = 0; r < repeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const long status = TUVIKSoundingSelection::select(soundings, local, options, result);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            std::cerr << "bench_select_memory: " << TQTIN_3_12_0::statusName(status) << "\n";
            return 1;
        }
    }
    const unsigned long long indexSum = std::accumulate(result.kept.begin(), result.kept.end(), 0ULL);
    std::printf("{\"seconds\": %.6f, \"suppress\": %.6f, \"kept\": %zu, \"index_sum\": %llu}\n", best,
                result.seconds.suppress, result.kept.size(), indexSum);
    return 0;
}
