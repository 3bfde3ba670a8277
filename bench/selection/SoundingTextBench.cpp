// Reading XYZ text: the reader beside a bare std::from_chars loop over the
// same bytes, the least any reader of these numbers must do.
#include "support/BenchSupport.h"

#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>

namespace {

// "x y z id" lines of a survey in UTM metres: about 40 bytes each.
const std::string &surveyText()
{
    static const std::string text = [] {
        const std::size_t lines = tqbench::sized(2000000, 20000);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> east(500000.0, 510000.0), north(5200000.0, 5210000.0), depth(0.5, 80.0);
        std::string t;
        t.reserve(lines * 42);
        char line[96];
        for (std::size_t i = 0; i < lines; ++i) {
            const int n =
                std::snprintf(line, sizeof line, "%.2f %.2f %.3f %zu\n", east(random), north(random), depth(random), i);
            t.append(line, static_cast<std::size_t>(n));
        }
        return t;
    }();
    return text;
}

void BM_SoundingTextReader(benchmark::State &state)
{
    const std::string &text = surveyText();
    TQTIN_3_12_0::TUVIKSoundingTextReader::Result result;
    for (auto _ : state) {
        const long status = TQTIN_3_12_0::TUVIKSoundingTextReader::readText(text.data(), text.size(), {}, result);
        if (status != 0)
            state.SkipWithError("the reader refused the text");
        benchmark::DoNotOptimize(result.soundings.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SoundingTextReader)->Unit(benchmark::kMillisecond);

// Every field parsed as a double with std::from_chars, summed; nothing stored.
void BM_BareFromChars(benchmark::State &state)
{
    const std::string &text = surveyText();
    for (auto _ : state) {
        double sum = 0.0;
        const char *p = text.data();
        const char *end = p + text.size();
        while (p < end) {
            while (p < end && (*p == ' ' || *p == '\n'))
                ++p;
            double value = 0.0;
            const auto parsed = std::from_chars(p, end, value);
            sum += value;
            p = parsed.ptr == p ? p + 1 : parsed.ptr;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BareFromChars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tqbench::runAndReportRatios(
        argc, argv,
        {{"BM_SoundingTextReader", "BM_BareFromChars", 0.0,
          "the reader's time over a bare from_chars loop on the same bytes (1 = as fast)"}});
}
