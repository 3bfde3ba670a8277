#pragma once

namespace TUVIKPP_3_12_0 {

/// Status codes raised by the display and text services. 0 is success.
namespace TUVIKDisplayStatus {
/// A font's character height or width is not a positive, finite number of millimetres.
constexpr long FONT_BAD_SIZE = 910401;
/// A rounding rule has a depth limit that is not a finite number or a decimal count outside 0 to 3.
constexpr long ROUNDING_BAD_RULE = 910402;
/// A display attribute (margin, subscript size or drop) is negative or not finite.
constexpr long ATTRIBUTES_BAD_VALUE = 910403;
/// The position holds fewer than three values, or a value that is not a finite number.
constexpr long LABEL_BAD_POSITION = 910404;
/// A sounding value whose integer part has more digits than a label can show.
constexpr long LABEL_VALUE_TOO_LARGE = 910405;
/// A scale denominator or the rotation is not a finite number, or a scale is not positive.
constexpr long LABEL_BAD_SCALE = 910406;
/// The justification is not one of the symbolizer's justification values.
constexpr long LABEL_BAD_JUSTIFICATION = 910407;
/// The coordinate system is in error or has no usable ground-to-user factor.
constexpr long LABEL_BAD_COORD_SYSTEM = 910408;
/// A symbol set, font, rounding or attributes object handed in is itself in error.
constexpr long LABEL_OBJECT_IN_ERROR = 910409;
} // namespace TUVIKDisplayStatus

} // namespace TUVIKPP_3_12_0
