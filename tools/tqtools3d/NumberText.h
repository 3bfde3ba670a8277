#pragma once

#include <string>

namespace tqcli {

/// Appends `value` in the shortest form that reads back as the same double:
/// fixed notation for magnitudes from 1e-5 to 1e16, exponent notation beyond.
void appendNumber(std::string &text, double value);
/// The same for a single-precision value: its shortest float form.
void appendNumber(std::string &text, float value);

/// Appends `value` with at most 15 significant digits: the decimal a position
/// or depth read through a resolution step stands for (547317.49, not
/// 547317.4900000001), exponent notation only far from 1.
void appendDecimal(std::string &text, double value);

/// Appends `value` in fixed notation with `decimals` decimals.
void appendFixed(std::string &text, double value, int decimals);

/// Decimals that show a value to `resolution` (above 0): 2 for 0.01, 0 for 1 or more; at most 17.
int fixedDecimals(double resolution);

} // namespace tqcli
