#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the selection validator. 0 is success.
namespace TUVIKValidationStatus {
/// The source's coordinate system has no scaler, or its scaler is in error:
/// there is no resolution to match kept soundings with source soundings.
constexpr long NO_SCALER = 122641;
/// The chart scale is not a positive, finite number.
constexpr long BAD_SCALE = 122642;
/// The bias is neither LOW_Z_BIAS nor HIGH_Z_BIAS, so no side of z is the shoal one.
constexpr long BAD_BIAS = 122643;
/// A radius-table row holds fewer than three values, or a radius that is
/// negative, not finite, or beyond single precision in user units.
constexpr long BAD_RADIUS_TABLE = 122644;
/// The edge tolerance is negative or not a finite number.
constexpr long BAD_EDGE_TOLERANCE = 122645;
/// A kept sounding's x, y or z is not a finite number.
constexpr long KEPT_NOT_FINITE = 122646;
/// More source or kept soundings than a 32-bit count can hold.
constexpr long TOO_MANY_SOUNDINGS = 122647;
/// The source's extent is not finite, or too wide to read through a scaler.
constexpr long EXTENT_NOT_FINITE = 122648;
/// A label object given for the overplot mode is in error, or a digit of the
/// symbol set has a width that is negative or not finite.
constexpr long BAD_LABELS = 122649;
/// A sounding's label cannot be measured in the overplot mode: its value has
/// more integer digits than a label shows, or its footprint is not finite in
/// user units.
constexpr long LABEL_NOT_MEASURED = 122650;
/// Geographic soundings could not be carried into the local conformal
/// projection the tests measure in.
constexpr long LOCAL_PROJECTION_FAILED = 122651;
} // namespace TUVIKValidationStatus

} // namespace TQTIN_3_12_0
