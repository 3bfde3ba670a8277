/*
 * A plain value type for plane arithmetic: operators return new vectors and leave their operands
 * unchanged.
 */
#pragma once

#include <cmath>

namespace TUVIKCompGeom {

/// Planar vector or point (x, y).
struct TUVIKVector2D {
    double x = 0.0;
    double y = 0.0;

    // Declared because the two-value constructor suppresses the implicit one; gives (0, 0).
    TUVIKVector2D() = default;
    TUVIKVector2D(double xValue, double yValue) : x(xValue), y(yValue) {}

    TUVIKVector2D operator-(const TUVIKVector2D &other) const { return {x - other.x, y - other.y}; }
    TUVIKVector2D operator+(const TUVIKVector2D &other) const { return {x + other.x, y + other.y}; }
    TUVIKVector2D operator*(double factor) const { return {x * factor, y * factor}; }
    // Exact, without tolerance: 0.1 + 0.2 differs from 0.3, and a NaN component makes a vector
    // unequal to itself.
    bool operator==(const TUVIKVector2D &other) const { return x == other.x && y == other.y; }
    bool operator!=(const TUVIKVector2D &other) const { return !(*this == other); }

    /// Euclidean length.
    double length() const { return std::hypot(x, y); }
};

} // namespace TUVIKCompGeom
