/*
 * Formats the kept soundings into a memory buffer and passes it to the stream in large blocks, in
 * the order of the indices.
 */
#include "SoundingText.h"

#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace tqcli {

namespace {

constexpr std::size_t FLUSH_BYTES = std::size_t{1} << 20;

} // namespace

void writeSoundingText(std::ostream &out, const std::vector<Sounding> &soundings, const std::vector<std::size_t> &kept,
                       bool csv)
{
    const char separator = csv ? ',' : ' ';
    std::string text = csv ? "x,y,z,id\n" : "";
    // The spare 256 bytes leave room for the line that crosses the flush threshold.
    text.reserve(FLUSH_BYTES + 256);
    char id[24];
    for (const std::size_t index : kept) {
        const Sounding &s = soundings[index];
        appendNumber(text, s.position.x);
        text += separator;
        appendNumber(text, s.position.y);
        text += separator;
        appendNumber(text, s.position.z);
        text += separator;
        // to_chars writes no terminating zero, so its end pointer bounds the append.
        text.append(id, std::to_chars(id, id + sizeof id, s.id).ptr);
        text += '\n';
        if (text.size() >= FLUSH_BYTES) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    // Writes what the last flush left, including a lone CSV header when nothing was kept.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace tqcli
