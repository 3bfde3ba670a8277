#include <tqtools3d/platform/filelayer/IOPRawPoly.h>

namespace TUVIKPP_3_12_0 {

IOPRawPoly::IOPRawPoly(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
    : m_Coordinates(coordinates), m_Dimensions(dimensions == 3 ? 3 : 2),
      m_NumPoints(coordinates.size() / m_Dimensions), m_Current(m_Dimensions)
{
}

IOPRawPoly::~IOPRawPoly() = default;

bool IOPRawPoly::moveTo(std::uint32_t index)
{
    m_Index = index;
    if (index >= m_NumPoints)
        return false;
    const long *vertex = m_Coordinates.data() + static_cast<std::size_t>(index) * m_Dimensions;
    for (std::uint32_t axis = 0; axis < m_Dimensions; ++axis)
        m_Current[axis] = vertex[axis];
    return true;
}

bool IOPRawPoly::firstPoint() { return moveTo(0); }

const TUVIKArray<long> &IOPRawPoly::getPoint() const { return m_Current; }

bool IOPRawPoly::nextPoint(long &status)
{
    status = 0;
    return m_Index < m_NumPoints && moveTo(m_Index + 1);
}

void IOPRawPoly::addIsland(TUVIKType<IOPRawPoly> island) { m_Islands.append(std::move(island)); }

} // namespace TUVIKPP_3_12_0
