#pragma once

#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/geometry/TUVIKIsectRec.h>
#include <tqtools3d/platform/geometry/TUVIKVector2D.h>

#include <cstdint>

namespace TUVIKCompGeom {

/// Planar polygon: one outer ring and any number of holes.
///
/// Ring 0 is the outer ring, rings 1.. are the holes in the order added. A ring
/// is given by its vertices without repeating the first at the end (a repeated
/// closing vertex is dropped). A polygon whose outer ring is unusable (fewer
/// than 3 vertices, or a coordinate that is not finite) is in error; its ring 0
/// then has no vertices and the empty box as its extent.
class TQPLATFORM_EXPORT TUVIKPolygonPrimitive : public TUVIKPP_3_12_0::TUVIKObject {
public:
    using Ring = TUVIKPP_3_12_0::TUVIKArray<TUVIKVector2D>;

    explicit TUVIKPolygonPrimitive(const Ring &outer);
    TUVIKPolygonPrimitive(const TUVIKPolygonPrimitive &other);
    TUVIKPolygonPrimitive &operator=(const TUVIKPolygonPrimitive &other);
    ~TUVIKPolygonPrimitive() override;

    /// Adds a hole; returns a status and leaves the polygon unchanged on failure.
    long addHole(const Ring &hole);

    std::uint32_t getNumRings() const { return m_Rings.size(); }
    /// Vertices of a ring (0 = outer ring); the ring must exist.
    const Ring &getRing(std::uint32_t ring) const { return m_Rings[ring]; }

    /// Minimum and maximum corner (x, y) of a ring's bounding box; ring 0's box
    /// is the polygon's. The ring must exist.
    const TUVIKPP_3_12_0::TUVIKArray<double> &getMin(std::uint32_t ring) const { return m_Mins[ring]; }
    const TUVIKPP_3_12_0::TUVIKArray<double> &getMax(std::uint32_t ring) const { return m_Maxs[ring]; }

    /// Whether (x, y) lies inside the outer ring and outside every hole. A point
    /// on a ring's boundary counts as inside unless `boundaryIsOutside` is set.
    /// `status` is set to 0, or to the polygon's status when it is in error.
    bool isPointInPolygon(const double &x, const double &y, long &status, bool boundaryIsOutside) const;

    /// Appends every point where segment a-b meets a ring edge, in ring and edge
    /// order; returns a status.
    long getSegmentIntersections(const TUVIKVector2D &a, const TUVIKVector2D &b,
                                 TUVIKPP_3_12_0::TUVIKArray<TUVIKIsectRec> &out) const;

private:
    long addRing(const Ring &ring);

    TUVIKPP_3_12_0::TUVIKArray<Ring> m_Rings;
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_Mins;
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_Maxs;
};

} // namespace TUVIKCompGeom
