#pragma once

namespace TUVIKCompGeom {

/// Point or vector (x, y, z); z is a height or depth where the caller says so.
struct TUVIKVector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    TUVIKVector3D() = default;
    TUVIKVector3D(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    /// All three components equal.
    bool operator==(const TUVIKVector3D &other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const TUVIKVector3D &other) const { return !(*this == other); }
};

} // namespace TUVIKCompGeom
