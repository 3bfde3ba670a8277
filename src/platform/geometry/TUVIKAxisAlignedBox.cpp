/*
 * Stores a two-dimensional axis-aligned box as its lower and upper limits. A new box is empty
 * until setBox accepts four finite values, and getBox copies out whatever is stored, including the
 * empty state.
 */
#include <tqtools3d/platform/geometry/TUVIKAxisAlignedBox.h>

#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <cfloat>
#include <cmath>

namespace TUVIKCompGeom {

using TUVIKPP_3_12_0::TUVIKPlatformStatus::GEOM_BAD_DIMENSION;
using TUVIKPP_3_12_0::TUVIKPlatformStatus::GEOM_NOT_FINITE;

// The empty box is inverted, with lower limits at DBL_MAX and upper ones at -DBL_MAX, so a min/max
// update with an ordinary point replaces both. A dimension other than 2 is recorded as the
// object's status, and setBox then refuses it.
TUVIKAxisAlignedBox::TUVIKAxisAlignedBox(unsigned int dimensions)
    : m_Dimensions(dimensions), m_MinX(DBL_MAX), m_MinY(DBL_MAX), m_MaxX(-DBL_MAX), m_MaxY(-DBL_MAX)
{
    if (dimensions != 2)
        setStatus(GEOM_BAD_DIMENSION);
}

TUVIKAxisAlignedBox::TUVIKAxisAlignedBox(const TUVIKAxisAlignedBox &other) = default;

TUVIKAxisAlignedBox &TUVIKAxisAlignedBox::operator=(const TUVIKAxisAlignedBox &other) = default;

TUVIKAxisAlignedBox::~TUVIKAxisAlignedBox() = default;

long TUVIKAxisAlignedBox::setBox(const double &minX, const double &minY, const double &maxX, const double &maxY)
{
    if (m_Dimensions != 2)
        return GEOM_BAD_DIMENSION;
    // All four values are tested before the first is stored, so a refused call leaves the previous
    // box intact.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return GEOM_NOT_FINITE;
    m_MinX = minX;
    m_MinY = minY;
    m_MaxX = maxX;
    m_MaxY = maxY;
    return 0;
}

void TUVIKAxisAlignedBox::getBox(double &minX, double &minY, double &maxX, double &maxY) const
{
    minX = m_MinX;
    minY = m_MinY;
    maxX = m_MaxX;
    maxY = m_MaxY;
}

} // namespace TUVIKCompGeom
