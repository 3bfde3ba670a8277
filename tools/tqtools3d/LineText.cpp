/*
 * Turns polyline text, either one argument or a stream of vertex lines, into the library's vertex
 * array. Both parsers share one strict number splitter, so a field with trailing characters, an
 * infinity or a NaN is refused in either form. The caller's line is emptied before vertices are
 * appended, so nothing from an earlier call remains.
 */
#include "LineText.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <vector>

namespace tqcli {

namespace {

// The numbers of `text` split at any of `separators`; false when a field is
// not a finite number.
bool numbersOf(const std::string &text, const char *separators, std::vector<double> &numbers)
{
    numbers.clear();
    // Runs of separators count as one and those at the ends are ignored: "1,,2," gives two
    // numbers.
    std::size_t at = text.find_first_not_of(separators);
    while (at != std::string::npos) {
        const std::size_t end = std::min(text.find_first_of(separators, at), text.size());
        double value = 0.0;
        const auto [stop, failure] = std::from_chars(text.data() + at, text.data() + end, value);
        // The whole field must be consumed: "12abc" stops early and fails, while "inf" parses but
        // is not finite.
        if (failure != std::errc() || stop != text.data() + end || !std::isfinite(value))
            return false;
        numbers.push_back(value);
        at = text.find_first_not_of(separators, end);
    }
    return true;
}

} // namespace

bool parseInlineLine(const std::string &text, TQTIN_3_12_0::TUVIKHeightSource::Line2D &line, std::string &error)
{
    std::vector<double> numbers;
    if (!numbersOf(text, ",", numbers) || numbers.size() < 4 || numbers.size() % 2 != 0) {
        error = "--line " + text + ": expected x1,y1,x2,y2,... (two vertices or more, finite numbers)";
        return false;
    }
    line.setSize(0);
    for (std::size_t i = 0; i < numbers.size(); i += 2)
        line.append(TUVIKCompGeom::TUVIKVector2D(numbers[i], numbers[i + 1]));
    return true;
}

bool readLineText(std::istream &in, TQTIN_3_12_0::TUVIKHeightSource::Line2D &line, std::string &error)
{
    line.setSize(0);
    std::string text;
    std::vector<double> numbers;
    // Skipped lines are counted too, so the number in a message is the line's place in the input.
    for (unsigned long number = 1; std::getline(in, text); ++number) {
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#')
            continue;
        if (!numbersOf(text, " \t\r,", numbers) || numbers.size() != 2) {
            error = "line " + std::to_string(number) + ": expected \"x y\", two finite numbers";
            return false;
        }
        line.append(TUVIKCompGeom::TUVIKVector2D(numbers[0], numbers[1]));
    }
    // The loop ends alike at the end of input and on a read error; only bad() tells a truncated
    // read from a complete one.
    if (in.bad()) {
        error = "the read failed";
        return false;
    }
    if (line.size() < 2) {
        error = "a line needs two vertices or more";
        return false;
    }
    return true;
}

} // namespace tqcli
