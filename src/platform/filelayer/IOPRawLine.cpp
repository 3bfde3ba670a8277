/*
 * Sets up a raw line over vertex values that are either copied into it or read in place.
 */
#include <tqtools3d/platform/filelayer/IOPRawLine.h>

#include "RingCursor.h"

namespace TUVIKPP_3_12_0 {

IOPRawLine::IOPRawLine(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
    : m_Current(ringDimensions(dimensions)), m_Coordinates(coordinates), m_Vertices(m_Coordinates.data()),
      m_Dimensions(m_Current.size()), m_NumPoints(coordinates.size() / m_Dimensions)
{
}

// The values are not copied, so they must outlive the line. Values left over after the last whole
// vertex are ignored.
IOPRawLine::IOPRawLine(const long *coordinates, std::uint32_t numValues, std::uint32_t dimensions)
    : m_Current(ringDimensions(dimensions)), m_Vertices(coordinates), m_Dimensions(m_Current.size()),
      m_NumPoints(numValues / m_Dimensions)
{
}

IOPRawLine::~IOPRawLine() = default;

} // namespace TUVIKPP_3_12_0
