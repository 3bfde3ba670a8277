#pragma once

namespace TQTIN_3_12_0 {

/// Resolutions of a fragment's scaler for an outer box `width` by `height`:
/// per axis the smallest power of ten at which every offset across the box
/// fits in a signed 32-bit integer. An axis without a usable power (a zero or
/// too small extent) takes that of the other axis, or `fallback` when neither
/// has one.
void fragmentResolutions(double width, double height, double fallback, double &rx, double &ry);

} // namespace TQTIN_3_12_0
