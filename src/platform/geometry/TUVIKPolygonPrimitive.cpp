/*
 * Holds a polygon as an outer ring at index 0 followed by holes, and answers point containment and
 * segment crossing queries. Vertices, lower limits and upper limits sit in three parallel arrays
 * that share the ring index, so they must grow together. Containment uses the limits to skip rings
 * before the edge-by-edge test. A bad outer ring leaves a nonzero status, which makes addHole and
 * both queries stop early.
 */
#include <tqtools3d/platform/geometry/TUVIKPolygonPrimitive.h>

#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace TUVIKCompGeom {

using TUVIKPP_3_12_0::TUVIKArray;
namespace Status = TUVIKPP_3_12_0::TUVIKPlatformStatus;

namespace {

// The boundary is a separate answer because isPointInPolygon lets its caller choose which side it
// belongs to.
enum class Where { Outside, Inside, OnBoundary };

// True when p lies on the closed segment a-b (exact orientation test).
bool onSegment(const TUVIKVector2D &a, const TUVIKVector2D &b, double px, double py)
{
    // Zero means collinear, with no tolerance. For a segment from (0,0) to (4,2), both (2,1) and
    // (6,3) give 0, and the range check below then rejects (6,3).
    const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    if (cross != 0.0)
        return false;
    return px >= std::min(a.x, b.x) && px <= std::max(a.x, b.x) && py >= std::min(a.y, b.y) && py <= std::max(a.y, b.y);
}

// Crossing-number test of one closed ring, with the boundary reported apart.
Where locateInRing(const TUVIKPolygonPrimitive::Ring &ring, double px, double py)
{
    bool inside = false;
    const std::uint32_t count = ring.size();
    // j trails i by one and starts at the last vertex, so the closing edge is covered. For an
    // empty ring count - 1 wraps, but the loop body does not run.
    for (std::uint32_t i = 0, j = count - 1; i < count; j = i++) {
        const TUVIKVector2D &a = ring[i];
        const TUVIKVector2D &b = ring[j];
        if (onSegment(a, b, px, py))
            return Where::OnBoundary;
        // A vertex level with the point counts as not above it, so a ray passing through a shared
        // vertex is not counted twice. Horizontal edges fail this test too, which keeps the
        // divisor below nonzero.
        if ((a.y > py) != (b.y > py)) {
            const double xCross = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
            // Crossings to the right of the point toggle the result. In a square from 0 to 4, the
            // point (1,2) has one at x = 4 and none counted at x = 0, so it is inside.
            if (px < xCross)
                inside = !inside;
        }
    }
    return inside ? Where::Inside : Where::Outside;
}

} // namespace

TUVIKPolygonPrimitive::TUVIKPolygonPrimitive(const Ring &outer)
{
    const long status = addRing(outer);
    if (status != 0) {
        // Keep ring 0 readable: no vertices, and the empty box as its extent.
        setStatus(status);
        // A failed addRing has appended nothing, so these three appends create index 0 and keep
        // the arrays the same length.
        m_Rings.append(Ring());
        m_Mins.append(TUVIKArray<double>{DBL_MAX, DBL_MAX});
        m_Maxs.append(TUVIKArray<double>{-DBL_MAX, -DBL_MAX});
    }
}

TUVIKPolygonPrimitive::TUVIKPolygonPrimitive(const TUVIKPolygonPrimitive &other) = default;

TUVIKPolygonPrimitive &TUVIKPolygonPrimitive::operator=(const TUVIKPolygonPrimitive &other) = default;

TUVIKPolygonPrimitive::~TUVIKPolygonPrimitive() = default;

long TUVIKPolygonPrimitive::addHole(const Ring &hole)
{
    if (getStatus() != 0)
        return getStatus();
    return addRing(hole);
}

long TUVIKPolygonPrimitive::addRing(const Ring &ring)
{
    std::uint32_t count = ring.size();
    // Rings are stored open: a square given as five points keeps four. Three points whose last
    // repeats the first drop to two and are refused below.
    if (count > 1 && ring[0] == ring[count - 1])
        --count; // closing vertex given twice
    if (count < 3)
        return Status::GEOM_RING_TOO_SHORT;

    // The ring and its limits are built in locals and appended after the loop, so a non-finite
    // vertex leaves the polygon unchanged.
    Ring kept(count);
    TUVIKArray<double> lower{ring[0].x, ring[0].y};
    TUVIKArray<double> upper{ring[0].x, ring[0].y};
    for (std::uint32_t i = 0; i < count; ++i) {
        const TUVIKVector2D &v = ring[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return Status::GEOM_NOT_FINITE;
        kept[i] = v;
        lower[0] = std::min(lower[0], v.x);
        lower[1] = std::min(lower[1], v.y);
        upper[0] = std::max(upper[0], v.x);
        upper[1] = std::max(upper[1], v.y);
    }
    m_Rings.append(kept);
    m_Mins.append(lower);
    m_Maxs.append(upper);
    return 0;
}

bool TUVIKPolygonPrimitive::isPointInPolygon(const double &x, const double &y, long &status,
                                             bool boundaryIsOutside) const
{
    status = getStatus();
    if (status != 0)
        return false;
    // The comparisons are strict, so a point on the edge of the box still reaches the exact
    // boundary test.
    if (x < m_Mins[0][0] || x > m_Maxs[0][0] || y < m_Mins[0][1] || y > m_Maxs[0][1])
        return false;

    const Where outer = locateInRing(m_Rings[0], x, y);
    if (outer == Where::Outside)
        return false;
    if (outer == Where::OnBoundary)
        return !boundaryIsOutside;
    for (std::uint32_t ring = 1; ring < m_Rings.size(); ++ring) {
        if (x < m_Mins[ring][0] || x > m_Maxs[ring][0] || y < m_Mins[ring][1] || y > m_Maxs[ring][1])
            continue;
        const Where inHole = locateInRing(m_Rings[ring], x, y);
        // Strictly inside a hole is outside the polygon. A point on the hole's edge follows the
        // same boundaryIsOutside choice as one on the outer ring.
        if (inHole == Where::Inside)
            return false;
        if (inHole == Where::OnBoundary)
            return !boundaryIsOutside;
    }
    return true;
}

long TUVIKPolygonPrimitive::getSegmentIntersections(const TUVIKVector2D &a, const TUVIKVector2D &b,
                                                    TUVIKArray<TUVIKIsectRec> &out) const
{
    if (getStatus() != 0)
        return getStatus();
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return Status::GEOM_NOT_FINITE;
    const TUVIKVector2D d = b - a;
    for (std::uint32_t r = 0; r < m_Rings.size(); ++r) {
        const Ring &ring = m_Rings[r];
        for (std::uint32_t i = 0; i < ring.size(); ++i) {
            const TUVIKVector2D &p = ring[i];
            // The modulo joins the last vertex to the first, since the stored ring has no closing
            // vertex.
            const TUVIKVector2D e = ring[(i + 1) % ring.size()] - p;
            // Solves a + t*d = p + u*e. For a query from (0,0) to (4,0) and an edge from (1,-1) to
            // (1,3), the denominator is 16 and both t and u are 0.25, so the crossing is at (1,0).
            // A query of zero length also gives a zero denominator and yields no records.
            const double denominator = d.x * e.y - d.y * e.x;
            if (denominator == 0.0)
                continue; // parallel or collinear: no single crossing point
            const TUVIKVector2D ap = p - a;
            const double t = (ap.x * e.y - ap.y * e.x) / denominator;
            const double u = (ap.x * d.y - ap.y * d.x) / denominator;
            if (t < 0.0 || t > 1.0 || u < 0.0 || u >= 1.0)
                continue; // u < 1 so that a shared vertex counts for one edge only
            // Results are added to whatever out already holds, in ring and edge order; a caller
            // that needs them along the segment must sort by t.
            out.append(TUVIKIsectRec(a.x + t * d.x, a.y + t * d.y, r, i, t));
        }
    }
    return 0;
}

} // namespace TUVIKCompGeom
