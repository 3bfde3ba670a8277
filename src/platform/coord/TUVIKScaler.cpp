/*
 * Holds an origin and a resolution per axis, plus a planar tolerance that starts as the coarser of
 * the x and y resolutions, so 0.01 and 0.02 give 0.02. Unusable values are still stored and only
 * flagged through the status, so callers must test it before scaling.
 */
#include <tqtools3d/platform/coord/TUVIKScaler.h>

#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include <algorithm>
#include <cmath>

namespace TUVIKPP_3_12_0 {

namespace {

bool usable(double originX, double originY, double originZ, double resolutionX, double resolutionY, double resolutionZ)
{
    // Infinity would pass the sign tests below, so finiteness is checked first.
    for (double value : {originX, originY, originZ, resolutionX, resolutionY, resolutionZ})
        if (!std::isfinite(value))
            return false;
    // A z resolution of zero is accepted, unlike x and y.
    return resolutionX > 0.0 && resolutionY > 0.0 && resolutionZ >= 0.0;
}

} // namespace

TUVIKScaler::TUVIKScaler(double originX, double originY, double originZ, double resolutionX, double resolutionY,
                         double resolutionZ)
    : m_OriginX(originX), m_OriginY(originY), m_OriginZ(originZ), m_ResolutionX(resolutionX),
      m_ResolutionY(resolutionY), m_ResolutionZ(resolutionZ), m_PlanarToleranceIsX(false),
      m_PlanarTolerance(std::max(resolutionX, resolutionY))
{
    if (!usable(originX, originY, originZ, resolutionX, resolutionY, resolutionZ))
        setStatus(TUVIKPlatformStatus::SCALER_BAD_VALUES);
}

TUVIKScaler::TUVIKScaler(const TUVIKScaler &other) = default;

TUVIKScaler &TUVIKScaler::operator=(const TUVIKScaler &other) = default;

TUVIKScaler::~TUVIKScaler() = default;

void TUVIKScaler::getResolution(double &x, double &y, double &z) const
{
    x = m_ResolutionX;
    y = m_ResolutionY;
    z = m_ResolutionZ;
}

void TUVIKScaler::getOrigin(double &x, double &y, double &z) const
{
    x = m_OriginX;
    y = m_OriginY;
    z = m_OriginZ;
}

void TUVIKScaler::setPlanarTolerance(double tolerance)
{
    // An explicit tolerance also clears the flag, keeping the two fields in step.
    m_PlanarToleranceIsX = false;
    m_PlanarTolerance = tolerance;
}

} // namespace TUVIKPP_3_12_0
