#include "SoundingText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

namespace tqcli {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r'; }

// Splits `line` into its fields.
std::vector<std::string> fieldsOf(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSeparator(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSeparator(line[i]))
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool parseNumber(const std::string &field, double &value)
{
    const char *end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool parseId(const std::string &field, std::int64_t &value)
{
    const char *end = field.data() + field.size();
    const auto result = std::from_chars(field.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Fixed notation to a number of decimals (at most 12); values that print as
// zero are written without a minus sign.
class FixedFormat {
public:
    explicit FixedFormat(int decimals)
        : m_Decimals(std::clamp(decimals, 0, 12)), m_Half(0.5 * std::pow(10.0, -m_Decimals))
    {
    }
    void print(std::ostream &out, double value) const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", m_Decimals, std::fabs(value) < m_Half ? 0.0 : value);
        out << text;
    }

private:
    int m_Decimals;
    double m_Half;
};

} // namespace

bool readSoundingText(std::istream &in, std::vector<Sounding> &soundings, std::string &error)
{
    std::string line;
    std::size_t lineNumber = 0;
    bool first = true;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.empty() || fields[0][0] == '#')
            continue;
        Sounding sounding;
        double x = 0.0;
        const bool numeric = parseNumber(fields[0], x);
        if (first && !numeric) {
            first = false; // a header
            continue;
        }
        first = false;
        sounding.id = static_cast<std::int64_t>(soundings.size());
        if (!numeric || (fields.size() != 3 && fields.size() != 4) || !parseNumber(fields[1], sounding.position.y) ||
            !parseNumber(fields[2], sounding.position.z) || (fields.size() == 4 && !parseId(fields[3], sounding.id))) {
            error = "line " + std::to_string(lineNumber) +
                    ": expected x y z and an optional 64-bit identifier, as finite numbers";
            return false;
        }
        sounding.position.x = x;
        soundings.push_back(sounding);
    }
    return true;
}

void writeSoundingText(std::ostream &out, const std::vector<Sounding> &soundings, bool csv, Decimals decimals)
{
    const char separator = csv ? ',' : ' ';
    const FixedFormat position(decimals.position);
    const FixedFormat depth(decimals.depth);
    if (csv)
        out << "x,y,z,id\n";
    for (const Sounding &s : soundings) {
        position.print(out, s.position.x);
        out << separator;
        position.print(out, s.position.y);
        out << separator;
        depth.print(out, s.position.z);
        out << separator << s.id << '\n';
    }
}

int decimalsFor(double resolution)
{
    const double decimals = std::ceil(-std::log10(resolution) - 1e-9);
    return decimals <= 0.0 ? 0 : decimals >= 12.0 ? 12 : static_cast<int>(decimals);
}

} // namespace tqcli
