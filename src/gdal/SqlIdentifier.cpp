/*
 * Builds the quoted form in one pass; the name a"b becomes "a""b".
 */
#include "SqlIdentifier.h"

namespace TQTIN_3_12_0 {

std::string quotedIdentifier(std::string_view name)
{
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '"';
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace TQTIN_3_12_0
