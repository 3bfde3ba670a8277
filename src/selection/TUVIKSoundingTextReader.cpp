/*
 * Reads sounding text from memory, an open stream or a named file into one Result. Each entry
 * point resets the result first and then builds a SoundingTextParser on it, so nothing from an
 * earlier read survives. Text in memory goes to the parser in a single call, while streams and
 * files share the block loop of parseStream. Zero means success; another status comes from the
 * parser or from a failed read, which also leaves its reason in the result.
 */
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include "SoundingTextParser.h"

#include <tqtools3d/selection/TUVIKSelectionStatus.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace TQTIN_3_12_0 {

namespace {

namespace Status = TUVIKSelectionStatus;

constexpr std::size_t BLOCK = std::size_t{1} << 22; // bytes read at a time

long unreadable(TUVIKSoundingTextReader::Result &result, const std::string &reason)
{
    result.problem = reason;
    return Status::TEXT_UNREADABLE;
}

// Room for the soundings of a text of about 30 bytes a line.
void reserveFor(std::size_t bytes, TUVIKSoundingTextReader::Result &result)
{
    // Integer division: 3000 bytes reserve room for 100 soundings, fewer than 30 reserve none.
    // This sets capacity only, so a wrong estimate costs memory or a reallocation, not
    // correctness.
    result.soundings.reserve(bytes / 30);
    result.lines.reserve(bytes / 30);
}

// Feeds the stream to the parser in blocks: whole lines are parsed, and the
// unfinished last one moves to the front of the buffer.
long parseStream(std::FILE *stream, SoundingTextParser &parser, TUVIKSoundingTextReader::Result &result)
{
    // The parser can already be in error once built. readStream and readFile leave that check to
    // this line, before any byte is read.
    if (parser.status() != 0)
        return parser.status();
    std::vector<char> buffer(BLOCK);
    std::size_t held = 0;
    for (;;) {
        // Without this growth a full buffer would ask fread for 0 bytes, and the 0 it returns
        // would pass for the end of the text.
        if (held == buffer.size())
            buffer.resize(2 * buffer.size()); // a line longer than the buffer
        const std::size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, stream);
        if (got == 0) {
            if (std::ferror(stream))
                return unreadable(result, std::strerror(errno));
            // At the end of the stream the held bytes are a last line without a line break, or
            // nothing at all.
            return parser.parse(buffer.data(), buffer.data() + held);
        }
        held += got;
        const char *begin = buffer.data();
        // Searches backwards, so that everything up to the last line break is parsed in one call.
        const char *lastBreak = static_cast<const char *>(memrchr(begin, '\n', held));
        if (lastBreak == nullptr)
            continue;
        const long status = parser.parse(begin, lastBreak + 1);
        if (status != 0)
            return status;
        const std::size_t used = static_cast<std::size_t>(lastBreak + 1 - begin);
        // Source and target may overlap, which memcpy does not allow. With 10 bytes held and 7
        // used, the last 3 move to the front.
        std::memmove(buffer.data(), buffer.data() + used, held - used);
        held -= used;
    }
}

} // namespace

long TUVIKSoundingTextReader::readText(const char *data, std::size_t size, const Options &options, Result &result)
{
    result = Result{};
    reserveFor(size, result);
    SoundingTextParser parser(options, result);
    if (parser.status() != 0)
        return parser.status();
    return parser.parse(data, data + size);
}

long TUVIKSoundingTextReader::readStream(std::FILE *stream, const Options &options, Result &result)
{
    result = Result{};
    SoundingTextParser parser(options, result);
    return parseStream(stream, parser, result);
}

long TUVIKSoundingTextReader::readFile(const std::string &path, const Options &options, Result &result)
{
    result = Result{};
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return unreadable(result, std::strerror(errno));
    // Opening a folder for reading can succeed on Linux and fail only at the first read, so it is
    // refused here with a clear reason.
    if (S_ISDIR(info.st_mode))
        return unreadable(result, "a folder, not a file");
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return unreadable(result, std::strerror(errno));
    // Only a regular file's size foretells how much text will come; a pipe, for instance, is read
    // without reserving.
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        reserveFor(static_cast<std::size_t>(info.st_size), result);
    SoundingTextParser parser(options, result);
    return parseStream(file.get(), parser, result);
}

} // namespace TQTIN_3_12_0
