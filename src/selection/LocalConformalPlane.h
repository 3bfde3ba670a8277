#pragma once

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <cstddef>

namespace TQTIN_3_12_0 {

/// The plane of metres on the ground in which geographic soundings are
/// measured: a conformal projection with scale 1 at the middle of their box.
/// The selection and the validator both measure in it, so that they agree.
class LocalConformalPlane {
public:
    /// The plane for soundings of the geographic `system` inside the box;
    /// usable() is false when none can be made there.
    LocalConformalPlane(const TUVIKPP_3_12_0::TUVIKCoordSystem &system, double minX, double minY, double maxX,
                        double maxY);

    bool usable() const { return m_Plane.getStatus() == 0; }
    const TUVIKPP_3_12_0::TUVIKCoordSystem &plane() const { return m_Plane; }
    double centreX() const { return m_CentreX; }
    double centreY() const { return m_CentreY; }

    /// Carries `count` points from longitude and latitude into the plane, in
    /// place (strides as TUVIKCoordSystem::transformPoints takes them). False,
    /// with the point's index in `failedIndex`, when one cannot be carried or
    /// comes out not finite.
    bool toPlane(double *x, std::size_t xStride, double *y, std::size_t yStride, std::size_t count,
                 std::size_t &failedIndex) const;
    /// The inverse of toPlane.
    bool fromPlane(double *x, std::size_t xStride, double *y, std::size_t yStride, std::size_t count,
                   std::size_t &failedIndex) const;

    /// The greater of the ground lengths of a degree of longitude and of a
    /// degree of latitude at the centre, metres: a difference of coordinates
    /// within d degrees is within this many times d metres there. 0 when the
    /// plane is not usable.
    double metresPerDegree() const { return m_MetresPerDegree; }

private:
    TUVIKPP_3_12_0::TUVIKCoordSystem m_Geographic;
    TUVIKPP_3_12_0::TUVIKCoordSystem m_Plane;
    double m_CentreX;
    double m_CentreY;
    double m_MetresPerDegree = 0.0;
};

} // namespace TQTIN_3_12_0
