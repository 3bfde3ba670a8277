#pragma once

namespace TUVIKPP_3_12_0 {

/// Status codes raised by the platform services. 0 is success.
namespace TUVIKPlatformStatus {
constexpr long OK = 0;
/// A coordinate-system definition (EPSG code, PROJ string, WKT) was not understood.
constexpr long CS_BAD_DEFINITION = 910101;
/// A transformation between two coordinate systems could not be set up.
constexpr long CS_NO_TRANSFORMATION = 910102;
/// A coordinate could not be carried into the target system.
constexpr long CS_TRANSFORM_FAILED = 910103;
/// A coordinate tuple did not hold 2 or 3 values.
constexpr long CS_BAD_TUPLE = 910104;
/// An operation was asked of a coordinate system that is itself in error.
constexpr long CS_IN_ERROR = 910105;
/// A question about a projection was asked of a geographic system.
constexpr long CS_NOT_PROJECTED = 910106;
/// A local projection was asked of a system that is not geographic.
constexpr long CS_NOT_GEOGRAPHIC = 910107;
/// PROJ gives no scale factor at that point (outside the projection's domain, say).
constexpr long CS_NO_SCALE_FACTOR = 910108;
/// A scaler resolution is zero, negative or not finite, or an origin is not finite.
constexpr long SCALER_BAD_VALUES = 910201;
/// A box or polygon was given a coordinate that is not a finite number.
constexpr long GEOM_NOT_FINITE = 910301;
/// A box was built for a number of dimensions other than 2.
constexpr long GEOM_BAD_DIMENSION = 910302;
/// A polygon ring has fewer than 3 vertices.
constexpr long GEOM_RING_TOO_SHORT = 910303;
/// A polygon was asked about a ring it does not have.
constexpr long GEOM_NO_SUCH_RING = 910304;
} // namespace TUVIKPlatformStatus

} // namespace TUVIKPP_3_12_0
