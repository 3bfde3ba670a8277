#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the sounding suppression. 0 is success.
namespace TUVIKSuppressionStatus {
/// The progress reporter asked to cancel.
constexpr long CANCELLED = -1;
/// The source's coordinate system has no scaler, or its scaler is in error:
/// there is no resolution for the radius-mode search square.
constexpr long NO_SCALER = 122601;
/// A radius-table row holds fewer than three values, or a radius that is
/// negative, not finite, or beyond single precision in user units.
constexpr long BAD_RADIUS_TABLE = 122602;
/// The chart scale for chart-millimetre radii is not a positive, finite number.
constexpr long BAD_SCALE = 122603;
/// The symbol set given to setOverplotMode returned no copy of itself.
constexpr long SYMBOL_SET_NOT_COPIED = 122604;
} // namespace TUVIKSuppressionStatus

} // namespace TQTIN_3_12_0
