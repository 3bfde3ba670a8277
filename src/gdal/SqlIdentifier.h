#pragma once

#include <string>
#include <string_view>

namespace TQTIN_3_12_0 {

/// `name` as an SQL identifier: between double quotes, each double quote
/// inside doubled, so no name can end the identifier early.
std::string quotedIdentifier(std::string_view name);

} // namespace TQTIN_3_12_0
