/*
 * Walks the vertices of a polygon ring, which are copied in or read in place, and collects its
 * islands as polygons of their own.
 */
#include <tqtools3d/platform/filelayer/IOPRawPoly.h>

#include "RingCursor.h"

namespace TUVIKPP_3_12_0 {

IOPRawPoly::IOPRawPoly(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
    : m_Current(ringDimensions(dimensions)), m_Coordinates(coordinates), m_Vertices(m_Coordinates.data()),
      m_Dimensions(m_Current.size()), m_NumPoints(coordinates.size() / m_Dimensions)
{
}

// The values stay with the caller and must outlive this polygon.
IOPRawPoly::IOPRawPoly(const long *coordinates, std::uint32_t numValues, std::uint32_t dimensions)
    : m_Current(ringDimensions(dimensions)), m_Vertices(coordinates), m_Dimensions(m_Current.size()),
      m_NumPoints(numValues / m_Dimensions)
{
}

IOPRawPoly::~IOPRawPoly() = default;

bool IOPRawPoly::firstPoint()
{
    m_Index = 0;
    return loadVertex(m_Vertices, m_Dimensions, m_NumPoints, 0, m_Current);
}

// The end gives false with status 0. The index stops there, so further calls stay false and
// m_Current keeps the last vertex.
bool IOPRawPoly::nextPoint(long &status)
{
    status = 0;
    if (m_Index >= m_NumPoints)
        return false;
    return loadVertex(m_Vertices, m_Dimensions, m_NumPoints, ++m_Index, m_Current);
}

void IOPRawPoly::addIsland(TUVIKType<IOPRawPoly> island) { m_Islands.append(std::move(island)); }

} // namespace TUVIKPP_3_12_0
