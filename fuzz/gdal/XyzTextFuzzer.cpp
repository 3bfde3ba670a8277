// Reads arbitrary bytes as x y z text: what is read is finite and numbered in
// order, and a refusal is one of the text statuses and names a line.
#include "TextSoundings.h"

#include "support/FuzzInput.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    namespace Status = TQTIN_3_12_0::TUVIKGdalStatus;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> soundings;
    std::size_t failedLine = 0;
    const long status = TQTIN_3_12_0::parseTextSoundings(text, soundings, failedLine);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (status == 0) {
        tqfuzz::check(failedLine == 0);
        tqfuzz::check(soundings.size() <= lines);
    } else {
        tqfuzz::check(status == Status::TEXT_MALFORMED || status == Status::COORDINATE_NOT_FINITE ||
                      status == Status::DEPTH_NOT_FINITE);
        tqfuzz::check(failedLine >= 1 && failedLine <= lines);
    }
    for (std::size_t i = 0; i < soundings.size(); ++i) {
        const auto &s = soundings[i];
        tqfuzz::check(std::isfinite(s.position.x) && std::isfinite(s.position.y) && std::isfinite(s.position.z));
        tqfuzz::check(s.id == static_cast<std::int64_t>(i));
    }
    return 0;
}
