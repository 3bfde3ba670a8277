/*
 * Appends numbers to text through std::to_chars, which ignores the locale, so the decimal mark is
 * a point on any machine.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace tqcli {

void appendNumber(std::string &text, double value)
{
    char digits[64];
    const double magnitude = std::fabs(value);
    // Without this choice the shortest form of 100000 would be "1e+05". Zero is tested apart
    // because it lies below the lower bound.
    const bool fixed = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e16);
    const std::to_chars_result written =
        fixed ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed)
              : std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, written.ptr);
}

void appendNumber(std::string &text, float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

void appendDecimal(std::string &text, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    text.append(buffer, result.ptr);
}

void appendFixed(std::string &text, double value, int decimals)
{
    // The largest double has 309 integer digits; with a sign and a point that leaves room for 89
    // decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    text.append(buffer, result.ptr);
}

int fixedDecimals(double resolution)
{
    constexpr int MOST = 17;
    // The negated comparison also sends NaN here.
    if (!(resolution > 0.0) || resolution >= 1.0)
        return 0;
    // A hair below a power of ten still counts as that power.
    const double decimals = std::ceil(-std::log10(resolution) - 1e-9);
    // For example 0.03 gives 1.52, rounded up to 2.
    return decimals > MOST ? MOST : static_cast<int>(decimals);
}

} // namespace tqcli
