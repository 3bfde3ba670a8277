// Reads arbitrary text as the select subcommand does, then writes what was
// read and reads it again: the reader must refuse with a reason or give
// finite soundings, and the written text must read back as the same values.
#include "SoundingText.h"

#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

using Reader = TQTIN_3_12_0::TUVIKSoundingTextReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader::Options options;
    // A first byte of 'C' picks the columns from the rest of the first line.
    std::size_t skip = 0;
    if (size > 0 && data[0] == 'C') {
        while (skip < size && data[skip] != '\n')
            ++skip;
        options.columns.assign(reinterpret_cast<const char *>(data) + 1, skip > 0 ? skip - 1 : 0);
    }
    Reader::Result read;
    const char *text = reinterpret_cast<const char *>(data) + skip;
    if (Reader::readText(text, size - skip, options, read) != 0) {
        if (read.problem.empty())
            __builtin_trap();
        return 0;
    }
    if (read.lines.size() != read.soundings.size())
        __builtin_trap();
    for (const tqcli::Sounding &s : read.soundings)
        if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z))
            __builtin_trap();

    std::vector<std::size_t> all(read.soundings.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    std::ostringstream out;
    tqcli::writeSoundingText(out, read.soundings, all, size % 2 == 0);
    const std::string written = out.str();
    Reader::Result again;
    if (Reader::readText(written.data(), written.size(), Reader::Options{}, again) != 0 ||
        again.soundings.size() != read.soundings.size())
        __builtin_trap();
    for (std::size_t i = 0; i < read.soundings.size(); ++i) {
        const tqcli::Sounding &a = read.soundings[i], &b = again.soundings[i];
        if (a.position.x != b.position.x || a.position.y != b.position.y || a.position.z != b.position.z ||
            a.id != b.id)
            __builtin_trap();
    }
    return 0;
}
