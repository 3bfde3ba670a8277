/*
 * Reads and writes ESRI ASCII grids. On reading, the file is cut into words block by block,
 * keyword and value pairs are gathered until a word is no keyword, and that word becomes the first
 * cell value. The layout is checked in full before the array is sized and filled. Files run from
 * the north row down while the array starts in the south, so reading and writing both turn the
 * rows over.
 */
#include "AsciiGrid.h"

#include "NumberText.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <ostream>

namespace tqcli {

namespace {

// Bytes per read, and also the unit of progress: one step stands for one block.
constexpr std::size_t BLOCK = 1 << 20;
// A value or header word longer than this is not part of a grid.
constexpr std::size_t LONGEST_TOKEN = 256;

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};

// Whitespace-separated words of a file, each with its line number.
class Tokens {
public:
    Tokens(std::FILE *file, TUVIKPP_3_12_0::TUVIKProgress *progress) : m_File(file), m_Progress(progress) {}

    /// The next word into `word`; false at the end of the file, on a read
    /// error (failed() is then true), on a cancel (cancelled()) or on a word
    /// too long (tooLong()).
    bool next(std::string &word, unsigned long &line)
    {
        word.clear();
        for (;;) {
            // At the end of the file a last word without whitespace after it still counts: the
            // comma expression sets its line and yields true. The call after that finds no
            // characters and returns false.
            if (m_Next == m_End && !fill())
                return !word.empty() && (line = m_WordLine, true);
            const char c = *m_Next;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
                ++m_Next;
                if (!word.empty()) {
                    line = m_WordLine;
                    // A newline that ends a word is consumed here and must be counted here, but
                    // only after the word's own line has been handed out.
                    if (c == '\n')
                        ++m_Line;
                    return true;
                }
                if (c == '\n')
                    ++m_Line;
                continue;
            }
            if (word.empty())
                m_WordLine = m_Line;
            // Checked before the character is added, so 256 characters pass and the 257th stops
            // the read. This keeps a binary file without whitespace from being gathered into one
            // huge word.
            if (word.size() == LONGEST_TOKEN) {
                m_TooLong = true;
                line = m_WordLine;
                return false;
            }
            word.push_back(c);
            ++m_Next;
        }
    }

    bool failed() const { return m_Failed; }
    bool cancelled() const { return m_Cancelled; }
    bool tooLong() const { return m_TooLong; }
    unsigned long line() const { return m_Line; }

private:
    // Overwrites the buffer, so it may be called only when all of it has been used. Words that
    // cross two blocks survive because next() copies them character by character.
    bool fill()
    {
        if (m_Failed || m_Cancelled)
            return false;
        // A step reports the block just used up, hence none before the first read. A false answer
        // from step() is a cancel, and no further block is read.
        if (m_Progress != nullptr && m_BlocksRead != 0 && !m_Progress->step()) {
            m_Cancelled = true;
            return false;
        }
        const std::size_t got = std::fread(m_Buffer.get(), 1, BLOCK, m_File);
        // fread gives 0 both at the end of the file and on an error; ferror tells them apart.
        if (got == 0) {
            m_Failed = std::ferror(m_File) != 0;
            return false;
        }
        m_Next = m_Buffer.get();
        m_End = m_Next + got;
        if (m_BlocksRead++ == 0 && got >= 3 && std::memcmp(m_Next, "\xEF\xBB\xBF", 3) == 0)
            m_Next += 3; // a byte-order mark
        return true;
    }

    std::FILE *m_File;
    TUVIKPP_3_12_0::TUVIKProgress *m_Progress;
    std::unique_ptr<char[]> m_Buffer{new char[BLOCK]};
    // Both pointers start out equal, which makes the first call of next() fill the buffer.
    const char *m_Next = nullptr;
    const char *m_End = nullptr;
    unsigned long m_Line = 1;
    unsigned long m_WordLine = 1;
    unsigned long m_BlocksRead = 0;
    bool m_Failed = false;
    bool m_Cancelled = false;
    bool m_TooLong = false;
};

// The whole word must be a number, so "12abc" is refused. from_chars ignores the locale, so the
// decimal sign is always a point. It also accepts "nan" and "inf", which the callers have to deal
// with themselves.
bool parseNumber(const std::string &word, double &value)
{
    const char *begin = word.data(), *end = begin + word.size();
    if (begin != end && *begin == '+')
        ++begin; // from_chars takes no plus sign
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::string lower(std::string word)
{
    for (char &c : word)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return word;
}

bool isHeaderWord(const std::string &word)
{
    static const char *const words[] = {"ncols",     "nrows",    "xllcorner", "yllcorner", "xllcenter",
                                        "yllcenter", "cellsize", "dx",        "dy",        "nodata_value"};
    const std::string key = lower(word);
    for (const char *w : words)
        if (key == w)
            return true;
    return false;
}

// A whole number of cells, 1 to 2^31 - 1.
bool cellCount(double value, std::uint32_t &count)
{
    // Written as a negated range so that NaN is refused too. The range test must come before the
    // cast, because converting a double that does not fit the integer type is undefined.
    if (!(value >= 1.0 && value <= 2147483647.0) || value != std::floor(value))
        return false;
    count = static_cast<std::uint32_t>(value);
    return true;
}

} // namespace

// Returns false with the reason in `error`, or with `error` empty after a cancel. The layout and
// the values are written as they are read, so after a failure `grid` may be partly changed and
// must not be used.
bool readAsciiGrid(const std::string &path, AsciiGrid &grid, std::string &error,
                   TUVIKPP_3_12_0::TUVIKProgress *progress)
{
    struct stat info;
    // On some systems fopen opens a folder for reading and only the read fails, so folders are
    // caught first for a clear message.
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = path + ": is a folder, not a grid file";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = path + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    if (progress != nullptr) {
        const bool regular = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        // Only a regular file has a size that tells the number of blocks; a pipe, for instance,
        // gets 0 steps.
        progress->setNumSteps(regular ? static_cast<unsigned long>(info.st_size) / BLOCK : 0);
    }
    Tokens tokens(file.get(), progress);
    const auto fail = [&](unsigned long line, const std::string &problem) {
        error = path + ":" + std::to_string(line) + ": " + problem;
        return false;
    };
    // Works out why next() returned false. A cancel, a read error and an overlong word are ruled
    // out before the file is called too short.
    const auto endOfInput = [&](const std::string &expected) {
        if (tokens.cancelled()) {
            error.clear();
            return false;
        }
        if (tokens.failed()) {
            error = path + ": the read failed";
            return false;
        }
        if (tokens.tooLong())
            return fail(tokens.line(),
                        "a word of more than " + std::to_string(LONGEST_TOKEN) + " characters: not an ESRI ASCII grid");
        error = path + ":" + std::to_string(tokens.line()) + ": the file ends before " + expected;
        return false;
    };

    // The header: keyword and value pairs until the first number.
    std::map<std::string, double> header;
    std::string word, first;
    unsigned long line = 0, firstLine = 0;
    for (;;) {
        if (!tokens.next(word, line))
            return endOfInput("the grid's values");
        // A misspelt keyword also ends the header; it is then refused by the header checks or as a
        // value that is not a number.
        if (!isHeaderWord(word)) {
            first = word;
            firstLine = line;
            break;
        }
        const std::string key = lower(word);
        std::string text;
        unsigned long valueLine = 0;
        if (!tokens.next(text, valueLine))
            return endOfInput("the value of " + key);
        double value = 0.0;
        if (!parseNumber(text, value) || !std::isfinite(value))
            return fail(valueLine, key + " '" + text + "' is not a finite number");
        // The keys are in lower case, so NCOLS after ncols counts as a repeat.
        if (!header.emplace(key, value).second)
            return fail(line, key + " is given twice");
    }

    const auto has = [&](const char *key) { return header.count(key) != 0; };
    if (!has("ncols") || !has("nrows"))
        return fail(firstLine, header.empty() ? "'" + first + "' is not a header keyword: not an ESRI ASCII grid"
                                              : "the header lacks ncols or nrows");
    auto &layout = grid.layout;
    if (!cellCount(header["ncols"], layout.numCols) || !cellCount(header["nrows"], layout.numRows))
        return fail(firstLine, "ncols and nrows must be whole numbers from 1 to 2147483647");
    // Widened before multiplying: 100000 x 100000 cells would overflow 32 bits.
    const std::uint64_t count = static_cast<std::uint64_t>(layout.numCols) * layout.numRows;
    if (count > std::numeric_limits<TUVIKPP_3_12_0::TUVIKArray<float>::size_type>::max())
        return fail(firstLine, "ncols x nrows = " + std::to_string(count) + " cells is more than a grid can hold");
    // The first test refuses both forms together and neither of them; the second refuses dx
    // without dy or the reverse.
    if (has("cellsize") == (has("dx") || has("dy")) || has("dx") != has("dy"))
        return fail(firstLine, "the header needs either cellsize or both dx and dy");
    layout.pixelSizeX = has("cellsize") ? header["cellsize"] : header["dx"];
    layout.pixelSizeY = has("cellsize") ? header["cellsize"] : header["dy"];
    if (!(layout.pixelSizeX > 0.0 && layout.pixelSizeY > 0.0))
        return fail(firstLine, "the cell size must be above 0");
    // Each axis is judged by itself, so xllcorner may go with yllcenter.
    if (has("xllcorner") == has("xllcenter") || has("yllcorner") == has("yllcenter"))
        return fail(firstLine, "the header needs one of xllcorner and xllcenter, and one of yllcorner and yllcenter");
    // Cell centres as GDAL places them: the origin is the lower-left corner.
    layout.originX = has("xllcorner") ? header["xllcorner"] : header["xllcenter"] - 0.5 * layout.pixelSizeX;
    layout.originY = has("yllcorner") ? header["yllcorner"] : header["yllcenter"] - 0.5 * layout.pixelSizeY;
    layout.pixelCentered = true;
    // Narrowed to float like the cell values, so that equal numbers in the file stay equal in
    // memory.
    grid.noDataValue = has("nodata_value") ? static_cast<float>(header["nodata_value"]) : -9999.0f;

    // The values, north row first, into rows from the south.
    grid.values.setSize(static_cast<TUVIKPP_3_12_0::TUVIKArray<float>::size_type>(count));
    std::uint64_t k = 0;
    word = first;
    line = firstLine;
    for (;;) {
        double value = 0.0;
        // NaN is let through as a cell value; infinity is not.
        if (!parseNumber(word, value) || std::isinf(value))
            return fail(line, "'" + word.substr(0, 40) + "' is not a number");
        // Tested before storing, so that a surplus value cannot be written outside the array.
        if (k == count)
            return fail(line, "more values than ncols x nrows = " + std::to_string(count));
        // With 3 rows of 4 columns, the first value (k = 0) goes to row 2, index 8, and the last
        // (k = 11) to row 0, index 3.
        const std::uint64_t row = layout.numRows - 1 - k / layout.numCols, column = k % layout.numCols;
        const float stored = static_cast<float>(value);
        // A value such as 1e39 is finite as a double but becomes infinite as a float.
        if (std::isinf(stored))
            return fail(line, "'" + word.substr(0, 40) + "' is beyond single precision");
        grid.values[static_cast<std::uint32_t>(row * layout.numCols + column)] = stored;
        ++k;
        if (!tokens.next(word, line)) {
            // The text for a short file is not needed here, since these three cases have messages
            // of their own or, for a cancel, none.
            if (tokens.cancelled() || tokens.failed() || tokens.tooLong())
                return endOfInput("");
            break;
        }
    }
    if (k != count)
        return fail(tokens.line(),
                    std::to_string(k) + " values where ncols x nrows = " + std::to_string(count) + " are needed");
    return true;
}

// Writes a header that readAsciiGrid accepts, with the origin given as the lower-left corner.
// Nothing is returned, so a failed write shows only in the state of `out`.
void writeAsciiGrid(std::ostream &out, const AsciiGrid &grid)
{
    const auto &layout = grid.layout;
    std::string text;
    const auto field = [&text](const char *key, double value) {
        text += key;
        text += ' ';
        appendNumber(text, value);
        text += '\n';
    };
    field("ncols", static_cast<double>(layout.numCols));
    field("nrows", static_cast<double>(layout.numRows));
    field("xllcorner", layout.originX);
    field("yllcorner", layout.originY);
    // The reader refuses a header with both forms, so dx and dy appear only when the two sizes
    // differ.
    if (layout.pixelSizeX == layout.pixelSizeY) {
        field("cellsize", layout.pixelSizeX);
    } else {
        field("dx", layout.pixelSizeX);
        field("dy", layout.pixelSizeY);
    }
    field("nodata_value", static_cast<double>(grid.noDataValue));
    out << text;
    // The row is tested and then lowered, so 3 rows are visited as 2, 1, 0, and the unsigned
    // counter ends the loop at 0 without a test for a negative value.
    for (std::uint32_t row = layout.numRows; row-- > 0;) {
        text.clear();
        for (std::uint32_t column = 0; column < layout.numCols; ++column) {
            if (column != 0)
                text += ' ';
            appendNumber(text, grid.values[row * layout.numCols + column]);
        }
        text += '\n';
        out << text;
    }
}

} // namespace tqcli
