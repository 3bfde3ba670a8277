#include <tqtools3d/platform/filelayer/IOPRawLine.h>

#include "RingCursor.h"

namespace TUVIKPP_3_12_0 {

IOPRawLine::IOPRawLine(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
    : m_Current(dimensions == 3 ? 3 : 2), m_Coordinates(coordinates), m_Vertices(m_Coordinates.data()),
      m_Dimensions(m_Current.size()), m_NumPoints(coordinates.size() / m_Dimensions)
{
}

IOPRawLine::IOPRawLine(const long *coordinates, std::uint32_t numValues, std::uint32_t dimensions)
    : m_Current(dimensions == 3 ? 3 : 2), m_Vertices(coordinates), m_Dimensions(m_Current.size()),
      m_NumPoints(numValues / m_Dimensions)
{
}

IOPRawLine::~IOPRawLine() = default;

bool IOPRawLine::firstPoint()
{
    m_Index = 0;
    return loadVertex(m_Vertices, m_Dimensions, m_NumPoints, 0, m_Current);
}

bool IOPRawLine::nextPoint()
{
    if (m_Index >= m_NumPoints)
        return false;
    return loadVertex(m_Vertices, m_Dimensions, m_NumPoints, ++m_Index, m_Current);
}

} // namespace TUVIKPP_3_12_0
