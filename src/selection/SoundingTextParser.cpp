/*
 * Turns lines of delimited text into soundings appended to the caller's result. parse() cuts a
 * piece into lines and hands them to parseLine(), which passes over blank lines and those starting
 * with #. The first line left goes through firstLine(), which settles whether it is a header and
 * which columns hold the values; later lines reuse that layout. A failure stays in m_Status and
 * ends the parsing. Pieces must come in order, because line numbers, the column layout and default
 * identifiers carry over from one to the next.
 */
#include "SoundingTextParser.h"

#include <tqtools3d/selection/TUVIKSelectionStatus.h>

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace TQTIN_3_12_0 {

namespace {

namespace Status = TUVIKSelectionStatus;

constexpr std::size_t MAX_FIELDS = TextColumns::MAX;
constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Field separators, looked up by byte.
struct SeparatorTable {
    bool is[256] = {};
    constexpr SeparatorTable()
    {
        // The carriage return counts as a separator, so lines ending in CR LF need no special
        // care.
        for (const char c : {' ', '\t', ',', ';', '\r'})
            is[static_cast<unsigned char>(c)] = true;
    }
};
constexpr SeparatorTable SEPARATORS;

inline bool isSeparator(char c) { return SEPARATORS.is[static_cast<unsigned char>(c)]; }

// The fields of a line, up to `limit`; `count` tells how many there are (up to limit + 1).
std::size_t splitFields(const char *p, const char *end, std::string_view *fields, std::size_t limit)
{
    std::size_t count = 0;
    while (p < end) {
        while (p < end && isSeparator(*p))
            ++p;
        if (p == end)
            break;
        const char *start = p;
        while (p < end && !isSeparator(*p))
            ++p;
        // Checked before storing, so `fields` needs room for `limit` entries only. A result of
        // limit + 1 means "more than asked for", not an exact count.
        if (count == limit)
            return limit + 1;
        fields[count++] = std::string_view(start, static_cast<std::size_t>(p - start));
    }
    return count;
}

// Whether `text` is well-formed UTF-8.
bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length of the sequence: 0xE2 starts one of 3
        // bytes. A byte that cannot start a sequence, such as 0x80, gives 0.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += length;
    }
    return true;
}

// The field must not be empty, which splitFields() ensures. A number too large for a double still
// counts as one, so that 1e999 in the first line is treated as bad data and not as a column name.
bool isNumber(std::string_view field)
{
    double value = 0.0;
    const char *begin = field.data() + (field[0] == '+' ? 1 : 0);
    const auto parsed = std::from_chars(begin, field.data() + field.size(), value);
    return parsed.ptr == field.data() + field.size() &&
           (parsed.ec == std::errc() || parsed.ec == std::errc::result_out_of_range);
}

// from_chars also reads "nan" and "inf", which start with a letter. The isNumber() test keeps a
// first line made of them from passing as a header.
bool isWord(std::string_view field)
{
    const char c = field[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '"' || c == '\'') && !isNumber(field);
}

std::string_view unquoted(std::string_view name)
{
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
        return name.substr(1, name.size() - 2);
    return name;
}

} // namespace

SoundingTextParser::SoundingTextParser(const TUVIKSoundingTextReader::Options &options,
                                       TUVIKSoundingTextReader::Result &result)
    : m_Result(result), m_NoData(options.noData)
{
    // A bad choice is recorded here, and parse() then returns that status without reading a byte.
    if (!options.columns.empty() && !parseColumnChoice(options.columns, m_Choice)) {
        m_Result.problem = "the column choice \"" + options.columns + "\" is not x,y,z[,id] as names or positions";
        m_Status = Status::TEXT_BAD_COLUMNS;
    }
}

long SoundingTextParser::fail(long status, const char *problem)
{
    // numLines already counts the line being parsed, so the reported number is 1-based.
    m_Result.problemLine = m_Result.numLines;
    m_Result.problem = problem;
    return m_Status = status;
}

long SoundingTextParser::parse(const char *begin, const char *end)
{
    if (m_Status != 0)
        return m_Status;
    // The mark is looked for just once, at the start of the first piece that is not empty.
    if (m_AtStart && begin < end) {
        m_AtStart = false;
        if (static_cast<std::size_t>(end - begin) >= 3 && std::memcmp(begin, BYTE_ORDER_MARK, 3) == 0)
            begin += 3;
    }
    if (std::memchr(begin, '\0', static_cast<std::size_t>(end - begin)) != nullptr) {
        const char *nul = static_cast<const char *>(std::memchr(begin, '\0', static_cast<std::size_t>(end - begin)));
        m_Result.numLines += static_cast<std::uint64_t>(std::count(begin, nul, '\n')) + 1;
        return fail(Status::TEXT_NOT_TEXT, "a NUL byte: the input is binary");
    }
    while (begin < end) {
        const char *lineEnd =
            static_cast<const char *>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        if (lineEnd == nullptr)
            lineEnd = end;
        ++m_Result.numLines;
        const long status = parseLine(begin, lineEnd);
        if (status != 0)
            return status;
        begin = lineEnd + 1;
    }
    return 0;
}

long SoundingTextParser::firstLine(const char *begin, const char *end, bool &isHeader)
{
    m_SeenFirst = true;
    std::string_view *fields = m_Fields;
    const std::size_t count = splitFields(begin, end, fields, MAX_FIELDS);
    // The count is tested first because it can be MAX_FIELDS + 1, one past the end of the array.
    // It is at least 1, since parseLine() has skipped leading separators and blank lines. One
    // field that is not a word makes the line data.
    isHeader = count <= MAX_FIELDS && std::all_of(fields, fields + count, isWord);
    std::vector<std::string_view> header;
    if (isHeader)
        for (std::size_t i = 0; i < count; ++i)
            header.push_back(unquoted(fields[i]));
    std::string reason;
    // Without a header the list of names stays empty, and the columns are resolved from the choice
    // alone.
    if (!resolveColumns(m_Choice, header, m_Columns, reason)) {
        // fail() takes a C string, so the reason is put into the result after the call.
        const long status = fail(m_Choice.empty() ? Status::TEXT_FIELD_COUNT : Status::TEXT_BAD_COLUMNS, "");
        m_Result.problem = reason;
        return status;
    }
    if (isHeader)
        ++m_Result.numHeaderLines;
    return 0;
}

long SoundingTextParser::parseLine(const char *begin, const char *end)
{
    const char *p = begin;
    while (p < end && isSeparator(*p))
        ++p;
    if (p == end || *p == '#')
        return 0;
    if (!m_SeenFirst) {
        bool isHeader = false;
        const long status = firstLine(p, end, isHeader);
        // A header is used up here; a first line that is data falls through and is parsed like the
        // others.
        if (status != 0 || isHeader)
            return status;
    }

    const TextColumns &c = m_Columns;
    // With exactCount a line has 3 or 4 fields, and a fifth makes splitFields() return 5, which is
    // refused below. Otherwise fields beyond the last one needed are neither split nor checked.
    const std::size_t wanted = c.exactCount ? 4 : c.minFields;
    std::string_view *fields = m_Fields;
    const std::size_t count = splitFields(p, end, fields, std::min(wanted, MAX_FIELDS));
    if (count < c.minFields || (c.exactCount && count > 4))
        return fail(Status::TEXT_FIELD_COUNT,
                    c.exactCount ? "expected x y z and an optional identifier" : "fewer fields than the columns need");

    TUVIKSoundingSource::SoundingStruct sounding;
    double *values[3] = {&sounding.position.x, &sounding.position.y, &sounding.position.z};
    const std::size_t positions[3] = {c.x, c.y, c.z};
    for (int k = 0; k < 3; ++k) {
        const std::string_view field = fields[positions[k]];
        // from_chars does not accept a leading plus sign, so it is stepped over.
        const char *first = field.data() + (field[0] == '+' ? 1 : 0);
        const char *last = field.data() + field.size();
        const auto parsed = fast_float::from_chars(first, last, *values[k]);
        // Parsing must reach the end of the field, so 12.5m is refused and not read as 12.5. A
        // value out of range is let through to the test below, which gives it its own status.
        if (parsed.ptr != last || (parsed.ec != std::errc() && parsed.ec != std::errc::result_out_of_range)) {
            if (!isUtf8(field))
                return fail(Status::TEXT_NOT_TEXT, "bytes that are not UTF-8 in a number field: the input is binary");
            return fail(Status::TEXT_BAD_NUMBER, "a coordinate or depth that is not a number");
        }
        if (parsed.ec == std::errc::result_out_of_range || !std::isfinite(*values[k]))
            return fail(Status::TEXT_NOT_FINITE, "a coordinate or depth that is not a finite number");
    }
    const std::size_t idColumn = c.exactCount ? (count == 4 ? 3 : TextColumns::NONE) : c.id;
    // The default identifier is the 0-based number of the data line, taken before the counter
    // moves. Lines without data count as well: if the second of three is one, the soundings kept
    // get 0 and 2.
    sounding.id = static_cast<std::int64_t>(m_Result.numDataLines);
    if (idColumn != TextColumns::NONE) {
        const std::string_view field = fields[idColumn];
        const char *last = field.data() + field.size();
        const auto parsed = std::from_chars(field.data(), last, sounding.id);
        if (parsed.ec != std::errc() || parsed.ptr != last)
            return fail(Status::TEXT_BAD_IDENTIFIER, "an identifier that is not a signed 64-bit integer");
        m_Result.hasIdentifiers = true;
    }
    ++m_Result.numDataLines;
    // Tested after the whole line has been parsed, so a line without data must still be well
    // formed. The comparison is exact.
    if (sounding.position.z == m_NoData) {
        ++m_Result.numNoData;
        return 0;
    }
    // `soundings` and `lines` grow together: entry i of `lines` is the text line of sounding i.
    m_Result.soundings.push_back(sounding);
    m_Result.lines.push_back(m_Result.numLines);
    return 0;
}

} // namespace TQTIN_3_12_0
