#include "TextSoundings.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;
using Sounding = TUVIKSoundingSource::SoundingStruct;

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r'; }

// Reads the next number of [p, end) after any separators; false when the
// next token is not a number.
bool nextNumber(const char *&p, const char *end, double &value)
{
    while (p < end && isSeparator(*p))
        ++p;
    if (p < end && *p == '+')
        ++p;
    const std::from_chars_result read = std::from_chars(p, end, value);
    if (read.ec != std::errc() || (read.ptr < end && !isSeparator(*read.ptr)))
        return false;
    p = read.ptr;
    return true;
}

} // namespace

bool isXyzTextName(const char *path)
{
    const char *dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot || std::strchr(dot, '/'))
        return false;
    for (const char *ending : {".xyz", ".txt", ".dat", ".pts", ".XYZ", ".TXT", ".DAT", ".PTS"})
        if (std::strcmp(dot, ending) == 0)
            return true;
    return false;
}

long readTextSoundings(const char *path, std::vector<Sounding> &soundings, std::size_t &failedLine)
{
    failedLine = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Status::FILE_NOT_FOUND;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Status::READ_FAILED;
    return parseTextSoundings(text, soundings, failedLine);
}

long parseTextSoundings(std::string_view text, std::vector<Sounding> &soundings, std::size_t &failedLine)
{
    failedLine = 0;
    bool headerAllowed = true;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string_view::npos)
            stop = text.size();
        ++lineNumber;
        const char *p = text.data() + start;
        const char *end = text.data() + stop;
        start = stop + 1;
        while (p < end && isSeparator(*p))
            ++p;
        if (p == end || *p == '#')
            continue;
        double values[3];
        bool numbers = true;
        for (double &value : values)
            numbers = numbers && nextNumber(p, end, value);
        if (!numbers) {
            // A first line of words names the columns.
            if (headerAllowed) {
                headerAllowed = false;
                continue;
            }
            failedLine = lineNumber;
            return Status::TEXT_MALFORMED;
        }
        headerAllowed = false;
        if (!std::isfinite(values[0]) || !std::isfinite(values[1])) {
            failedLine = lineNumber;
            return Status::COORDINATE_NOT_FINITE;
        }
        if (!std::isfinite(values[2])) {
            failedLine = lineNumber;
            return Status::DEPTH_NOT_FINITE;
        }
        soundings.push_back({{values[0], values[1], values[2]}, static_cast<std::int64_t>(soundings.size())});
    }
    return Status::OK;
}

} // namespace TQTIN_3_12_0
