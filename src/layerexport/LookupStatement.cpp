#include "LookupStatement.h"

#include <unicode/uchar.h>

namespace TQTIN_3_12_0 {

namespace {

// Appends `text` between `quote` characters, each `quote` inside doubled.
void appendQuoted(std::string &sql, const char *text, char quote)
{
    sql += quote;
    for (const char *at = text; *at; ++at) {
        if (*at == quote)
            sql += quote;
        sql += *at;
    }
    sql += quote;
}

} // namespace

bool isPlainAttributeName(const TUVIKPP_3_12_0::TUVIKUString &name)
{
    const icu::UnicodeString &text = name.getUnicodeString();
    if (text.isEmpty())
        return false;
    for (std::int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 c = text.char32At(at);
        if (c != '_' && !u_isalpha(c) && !u_isdigit(c))
            return false;
    }
    return true;
}

std::string buildLookupStatement(const char *keyColumn, const char *attribute, const char *table,
                                 const std::vector<std::string> &keys)
{
    std::string sql = "SELECT ";
    appendQuoted(sql, keyColumn, '"');
    sql += ',';
    sql += attribute;
    sql += " FROM ";
    appendQuoted(sql, table, '"');
    sql += " WHERE ";
    appendQuoted(sql, keyColumn, '"');
    sql += " IN (";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i != 0)
            sql += ',';
        appendQuoted(sql, keys[i].c_str(), '\'');
    }
    sql += ");";
    return sql;
}

} // namespace TQTIN_3_12_0
