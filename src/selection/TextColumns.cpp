/*
 * Works out which field of a line holds x, y, z and the optional identifier. parseColumnChoice
 * turns the user's text into entries, and resolveColumns matches these, or the defaults when there
 * are none, against the header to fill a TextColumns. Both report failure by returning false, and
 * what they have written to their outputs by then is not to be used.
 */
#include "TextColumns.h"

#include <algorithm>
#include <cctype>

namespace TQTIN_3_12_0 {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) == std::tolower(static_cast<unsigned char>(q));
           });
}

// When the header repeats a name, the first column of that name wins.
std::size_t find(const std::vector<std::string_view> &header, std::string_view name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (sameName(header[i], name))
            return i;
    return TextColumns::NONE;
}

} // namespace

bool parseColumnChoice(const std::string &choice, std::vector<ColumnEntry> &entries)
{
    entries.clear();
    std::size_t start = 0;
    // The bound includes the end of the text, so that a trailing comma yields an empty entry and
    // is refused: in "x,y,z," the last round starts at 6, the size. An empty choice fails the same
    // way.
    while (start <= choice.size()) {
        const std::size_t comma = std::min(choice.find(',', start), choice.size());
        const std::string entry = choice.substr(start, comma - start);
        if (entry.empty())
            return false;
        ColumnEntry column;
        // An entry of digits alone is always a position, so a header name such as "12" can be
        // picked only by its position.
        if (std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // The length test comes first and keeps std::stoul from throwing on a number too large
            // for it.
            if (entry.size() > 3 || std::stoul(entry) == 0 || std::stoul(entry) > TextColumns::MAX)
                return false;
            // Users count columns from 1: "1" becomes 0 and "64" becomes 63.
            column.position = std::stoul(entry) - 1;
        } else {
            column.name = entry;
        }
        entries.push_back(column);
        start = comma + 1;
    }
    return entries.size() == 3 || entries.size() == 4;
}

bool resolveColumns(const std::vector<ColumnEntry> &choice, const std::vector<std::string_view> &header,
                    TextColumns &columns, std::string &reason)
{
    columns = TextColumns{};
    if (choice.empty()) {
        if (header.empty())
            return true;
        const std::size_t x = find(header, "x"), y = find(header, "y"), z = find(header, "z");
        // Names decide the order when the header has all three, and the identifier stays NONE if
        // there is no "id". A header of up to three other names keeps the default order x, y, z.
        if (x != TextColumns::NONE && y != TextColumns::NONE && z != TextColumns::NONE) {
            columns = TextColumns{x, y, z, find(header, "id"), 0, false};
        } else if (header.size() > 4) {
            reason = "the header names no x, y and z columns; choose them";
            return false;
        } else if (header.size() == 4) {
            // Four names without x, y and z among them are taken in order, the fourth as the
            // identifier.
            columns.id = 3;
            columns.minFields = 4;
            columns.exactCount = false;
            return true;
        }
    } else {
        // There is room for four entries and x, y and z need three, so a non-empty choice must
        // come from a successful parseColumnChoice. With three entries the identifier stays NONE.
        std::size_t picked[4] = {TextColumns::NONE, TextColumns::NONE, TextColumns::NONE, TextColumns::NONE};
        for (std::size_t k = 0; k < choice.size(); ++k) {
            const ColumnEntry &entry = choice[k];
            if (entry.position != TextColumns::NONE) {
                picked[k] = entry.position;
            } else if (header.empty()) {
                reason = "column " + entry.name + " is named but the text has no header";
                return false;
            } else if ((picked[k] = find(header, entry.name)) == TextColumns::NONE) {
                reason = "the header has no column " + entry.name;
                return false;
            }
            // Resolved positions are compared, so a name and a number that meet are caught too:
            // "1,x,3" fails when x is the first column.
            for (std::size_t j = 0; j < k; ++j)
                if (picked[j] == picked[k]) {
                    reason = "two entries of the column choice pick one column";
                    return false;
                }
        }
        columns = TextColumns{picked[0], picked[1], picked[2], picked[3], 0, false};
    }
    // NONE is the largest size_t and would wrap to 0 when 1 is added, so a missing identifier
    // counts as 0 here. Positions 0, 4 and 2 without an identifier need 5 fields.
    columns.minFields =
        1 + std::max({columns.x, columns.y, columns.z, columns.id == TextColumns::NONE ? 0 : columns.id});
    return true;
}

} // namespace TQTIN_3_12_0
