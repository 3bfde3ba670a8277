#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the sounding selection and its text reader. 0 is success.
namespace TUVIKSelectionStatus {
/// The text holds a NUL byte, or a number field holds bytes that are not UTF-8: binary input.
constexpr long TEXT_NOT_TEXT = 122621;
/// A line holds fewer fields than the chosen columns need, or more than x, y, z and an identifier
/// when neither a header nor a column choice names them.
constexpr long TEXT_FIELD_COUNT = 122622;
/// A coordinate or depth field is not a number.
constexpr long TEXT_BAD_NUMBER = 122623;
/// A coordinate or depth is infinite, not a number, or beyond the range of doubles.
constexpr long TEXT_NOT_FINITE = 122624;
/// An identifier field is not a signed 64-bit integer.
constexpr long TEXT_BAD_IDENTIFIER = 122625;
/// The column choice is malformed, names a column the header lacks, or names columns of text without a header.
constexpr long TEXT_BAD_COLUMNS = 122626;
/// An option of the selection is not usable; the result names it.
constexpr long BAD_OPTION = 122627;
/// A radius band is reversed or empty, or its radius is negative or not finite; the result names it.
constexpr long RADIUS_BAND_BAD = 122628;
/// The radius bands leave a gap between two of them; the result names the band after it.
constexpr long RADIUS_BANDS_GAP = 122629;
/// Two radius bands overlap; the result names the second.
constexpr long RADIUS_BANDS_OVERLAP = 122630;
/// A sounding's depth lies in no radius band; the result names the sounding.
constexpr long DEPTH_OUTSIDE_BANDS = 122631;
/// A sounding's x, y or z is not a finite number; the result names the sounding.
constexpr long SOUNDING_NOT_FINITE = 122632;
/// The soundings span more steps of the position resolution than the competition holds.
constexpr long EXTENT_TOO_LARGE = 122633;
/// A depth lies beyond what the competition holds at the depth resolution (or, for labels, beyond five
/// integer digits); the result names the sounding.
constexpr long DEPTH_NOT_HELD = 122634;
/// The projection gives no scale between the ground and its units at the centre of the soundings.
constexpr long NO_GROUND_FACTOR = 122635;
/// A geographic sounding could not be carried into the local projection; the result names it.
constexpr long LOCAL_PROJECTION_FAILED = 122636;
/// More soundings than the selection holds (2^32 - 1).
constexpr long TOO_MANY_SOUNDINGS = 122637;
/// The text could not be read: a folder, a missing file or a failed read.
constexpr long TEXT_UNREADABLE = 122638;
} // namespace TUVIKSelectionStatus

} // namespace TQTIN_3_12_0
