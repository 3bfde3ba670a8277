// Stand-in for libFuzzer's driver: feeds LLVMFuzzerTestOneInput a fixed set
// of generated inputs, then every file named on the command line (a folder
// stands for the files in it), so a target runs in CI and replays a crash
// input without libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

constexpr int kGeneratedInputs = 1000;
constexpr std::size_t kLongestGeneratedInput = 256;

void runGenerated()
{
    std::mt19937 random(1);
    std::vector<std::uint8_t> input;
    for (int n = 0; n < kGeneratedInputs; ++n) {
        input.resize(random() % (kLongestGeneratedInput + 1));
        for (std::uint8_t &byte : input)
            byte = static_cast<std::uint8_t>(random());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
}

bool runFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return false;
    }
    const std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    runGenerated();
    bool allRead = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto &entry : std::filesystem::directory_iterator(path))
                allRead = runFile(entry.path()) && allRead;
        } else {
            allRead = runFile(path) && allRead;
        }
    }
    std::printf("replayed %d generated inputs and %d arguments\n", kGeneratedInputs, argc - 1);
    return allRead ? 0 : 1;
}
