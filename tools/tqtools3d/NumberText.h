#pragma once

#include <string>

namespace tqcli {

/// Appends `value` in its shortest form that reads back exactly.
void appendNumber(std::string &text, double value);
/// The same for a single-precision value: its shortest float form.
void appendNumber(std::string &text, float value);

} // namespace tqcli
