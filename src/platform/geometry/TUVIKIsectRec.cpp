/*
 * Records one crossing: its point, the ring and edge hit, and the position along the query
 * segment.
 */
#include <tqtools3d/platform/geometry/TUVIKIsectRec.h>

namespace TUVIKCompGeom {

TUVIKIsectRec::TUVIKIsectRec(double x, double y, std::uint32_t ring, std::uint32_t edge, double along)
    : m_X(x), m_Y(y), m_Ring(ring), m_Edge(edge), m_Along(along)
{
}

TUVIKIsectRec::~TUVIKIsectRec() = default;

} // namespace TUVIKCompGeom
