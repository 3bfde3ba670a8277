// Reads arbitrary text as input of the select subcommand: every sounding read must hold
// finite values, and writing what was read must succeed.
#include "SoundingText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    std::vector<tqcli::Sounding> soundings;
    std::string error;
    if (!tqcli::readSoundingText(in, soundings, error) && error.empty())
        __builtin_trap();
    for (const tqcli::Sounding &s : soundings)
        if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.position.z))
            __builtin_trap();
    std::ostringstream out;
    const tqcli::Decimals decimals{static_cast<int>(size % 14) - 1, static_cast<int>(size % 15) - 1};
    tqcli::writeSoundingText(out, soundings, size % 2 == 0, decimals);
    return 0;
}
