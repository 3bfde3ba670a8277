/*
 * Composes the SQL text of one batch lookup and tests whether an attribute name can stand in it
 * bare. The builder quotes the key column, the table and the keys but inserts the attribute as it
 * is and does not test it, so a caller has to run the name test first.
 */
#include "LookupStatement.h"

#include <unicode/uchar.h>

#include <cstring>
#include <string_view>

namespace TQTIN_3_12_0 {

namespace {

// Appends `text` between `quote` characters, each `quote` inside doubled;
// the runs between quotes are copied whole.
void appendQuoted(std::string &sql, std::string_view text, char quote)
{
    sql += quote;
    for (std::size_t quoteAt = text.find(quote); quoteAt != std::string_view::npos; quoteAt = text.find(quote)) {
        // Copies up to and including the quote found, then its twin follows: it's becomes 'it''s'.
        sql.append(text.data(), quoteAt + 1);
        sql += quote;
        text.remove_prefix(quoteAt + 1);
    }
    sql.append(text.data(), text.size());
    sql += quote;
}

} // namespace

bool isPlainAttributeName(const TUVIKPP_3_12_0::TUVIKUString &name)
{
    const icu::UnicodeString &text = name.getUnicodeString();
    if (text.isEmpty())
        return false;
    // Steps by code point, so a letter stored as a surrogate pair is tested whole.
    for (std::int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 c = text.char32At(at);
        if (c != '_' && !u_isalpha(c) && !u_isdigit(c))
            return false;
    }
    return true;
}

std::string buildLookupStatement(const char *keyColumn, const char *attribute, const char *table,
                                 const std::vector<std::string> &keys, std::size_t count)
{
    // The 64 covers the fixed words and the table's quotes; the 3 per key is two quotes and a
    // comma.
    std::size_t length = 64 + 2 * (std::strlen(keyColumn) + 2) + std::strlen(attribute) + std::strlen(table);
    for (std::size_t i = 0; i < count; ++i)
        length += keys[i].size() + 3;
    std::string sql;
    sql.reserve(length); // doubled quotes may still grow it
    sql = "SELECT ";
    appendQuoted(sql, keyColumn, '"');
    sql += ',';
    sql += attribute;
    sql += " FROM ";
    appendQuoted(sql, table, '"');
    sql += " WHERE ";
    appendQuoted(sql, keyColumn, '"');
    sql += " IN (";
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            sql += ',';
        appendQuoted(sql, keys[i], '\'');
    }
    sql += ");";
    return sql;
}

} // namespace TQTIN_3_12_0
