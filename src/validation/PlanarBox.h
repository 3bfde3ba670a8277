#pragma once

#include <algorithm>
#include <cfloat>

namespace TQTIN_3_12_0 {

/// An axis-aligned box of the plane; closed: touching counts as meeting.
struct PlanarBox {
    double minX = DBL_MAX;
    double minY = DBL_MAX;
    double maxX = -DBL_MAX;
    double maxY = -DBL_MAX;

    static PlanarBox around(double x, double y, double half) { return {x - half, y - half, x + half, y + half}; }

    bool isEmpty() const { return minX > maxX || minY > maxY; }
    bool contains(double x, double y) const { return minX <= x && x <= maxX && minY <= y && y <= maxY; }
    bool intersects(const PlanarBox &other) const
    {
        return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
    }
    void expand(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    void expand(const PlanarBox &other)
    {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }
    /// The box widened by `margin` on every side; an empty box stays empty.
    PlanarBox grown(double margin) const
    {
        if (isEmpty())
            return *this;
        return {minX - margin, minY - margin, maxX + margin, maxY + margin};
    }
};

/// Squared distance from (px, py) to the segment from (ax, ay) to (bx, by).
inline double squaredDistanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double ux = bx - ax, uy = by - ay;
    const double wx = px - ax, wy = py - ay;
    const double length2 = ux * ux + uy * uy;
    double t = length2 > 0.0 ? (wx * ux + wy * uy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = wx - t * ux, dy = wy - t * uy;
    return dx * dx + dy * dy;
}

} // namespace TQTIN_3_12_0
