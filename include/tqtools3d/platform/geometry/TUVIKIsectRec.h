#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>

#include <cstdint>

namespace TUVIKCompGeom {

/// One intersection of a segment with a polygon edge: where it lies and on
/// which edge, as reported by the polygon crossing routines.
class TQPLATFORM_EXPORT TUVIKIsectRec {
public:
    TUVIKIsectRec() = default;
    TUVIKIsectRec(double x, double y, std::uint32_t ring, std::uint32_t edge, double along);
    virtual ~TUVIKIsectRec();

    double m_X = 0.0;
    double m_Y = 0.0;
    std::uint32_t m_Ring = 0; ///< 0 for the outer ring, 1.. for holes
    std::uint32_t m_Edge = 0; ///< index of the edge's first vertex in its ring
    double m_Along = 0.0;     ///< position on the segment, 0 at its start and 1 at its end
};

} // namespace TUVIKCompGeom
