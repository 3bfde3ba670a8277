#pragma once

#include <tqtools3d/platform/foundation/TUVIKUString.h>

#include <cstddef>
#include <string>
#include <vector>

namespace TQTIN_3_12_0 {

/// True when `name` is made of letters, digits and underscores only (and is
/// not empty), so that it can stand unquoted in a statement.
bool isPlainAttributeName(const TUVIKPP_3_12_0::TUVIKUString &name);

/// The statement that reads the key column and the attribute of the first
/// `count` of `keys` (narrow text):
///   SELECT "key",attribute FROM "table" WHERE "key" IN ('k1','k2');
/// The key column and the table, which come from configuration, are quoted
/// identifiers and the keys are character literals, each with its quote
/// character doubled inside, so no name or key can change the statement.
std::string buildLookupStatement(const char *keyColumn, const char *attribute, const char *table,
                                 const std::vector<std::string> &keys, std::size_t count);

} // namespace TQTIN_3_12_0
