#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the layer export. 0 is success; every other status
/// met on the way comes from the importer or the platform and is passed on.
namespace TUVIKLayerExportStatus {
constexpr long OK = 0;
/// An attribute export was asked of a layer whose schema type is 1, 2 or 32 (not a point kind).
constexpr long NOT_A_POINT_LAYER = 1;
/// An attribute export was asked of a layer without a cover.
constexpr long NO_COVER = 122561;
/// Point features cannot be converted: the layer's coordinate system has no scaler, or its scaler is in error.
constexpr long NO_SCALER = 122562;
/// The feature source handed out a point record without a geometry record.
constexpr long NO_POINT_GEOMETRY = 122563;
/// The attribute of an attribute export is not a column of the attribute table (a literal such as 5 or NULL, or an
/// unknown name).
constexpr long NO_SUCH_ATTRIBUTE = 122564;
} // namespace TUVIKLayerExportStatus

} // namespace TQTIN_3_12_0
