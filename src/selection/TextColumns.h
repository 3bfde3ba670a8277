#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TQTIN_3_12_0 {

/// Where x, y, z and the identifier stand in a line of sounding text.
struct TextColumns {
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    /// Columns beyond this many are not looked at.
    static constexpr std::size_t MAX = 64;
    std::size_t x = 0;
    std::size_t y = 1;
    std::size_t z = 2;
    std::size_t id = NONE; ///< no identifier column
    /// Lines must hold at least this many fields; when `exactCount`, 3 or 4
    /// (the fourth an identifier).
    std::size_t minFields = 3;
    bool exactCount = true;
};

/// One entry of a column choice: a position from 0, or a header name.
struct ColumnEntry {
    std::size_t position = TextColumns::NONE;
    std::string name;
};

/// Splits a choice "x,y,z[,id]" into its entries; false when it is malformed.
bool parseColumnChoice(const std::string &choice, std::vector<ColumnEntry> &entries);

/// The columns from a choice (empty for the default) and the header's names
/// (empty without a header). False, with the reason, when a name is not in
/// the header, names are used without one, or two entries pick one column;
/// a header without x, y and z of more than four names needs a choice.
bool resolveColumns(const std::vector<ColumnEntry> &choice, const std::vector<std::string_view> &header,
                    TextColumns &columns, std::string &reason);

} // namespace TQTIN_3_12_0
