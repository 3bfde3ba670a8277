#pragma once

namespace TUVIKPP_3_12_0 {

/// Status codes raised by the file layers, their feature sources and tagged files. 0 is success.
namespace TUVIKFileLayerStatus {
constexpr long OK = 0;
/// The feature source was asked to open in a mode other than reading.
constexpr long SOURCE_BAD_MODE = 910501;
/// The feature source was read or closed while it was not open.
constexpr long SOURCE_NOT_OPEN = 910503;
/// No feature of that number and kind exists in the layer.
constexpr long NO_SUCH_FEATURE = 910504;
/// A point feature has no point of that number.
constexpr long NO_SUCH_POINT = 910505;
/// A feature was given vertices that are not 2 to 4 values each, or no points.
constexpr long BAD_GEOMETRY = 910506;
/// A key is longer than the feature record can hold.
constexpr long KEY_TOO_LONG = 910507;
/// A point feature was given more points than a 16-bit point number can count.
constexpr long TOO_MANY_POINTS = 910508;
/// A tag was asked for or removed by a name that does not occur, or by no name.
constexpr long NO_SUCH_TAG = 910509;
/// The tags of a header or record are read-only.
constexpr long TAGS_READ_ONLY = 910510;
} // namespace TUVIKFileLayerStatus

} // namespace TUVIKPP_3_12_0
