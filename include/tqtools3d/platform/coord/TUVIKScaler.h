#pragma once

#include <tqtools3d/platform/foundation/TUVIKObject.h>

namespace TUVIKPP_3_12_0 {

/// Maps stored integers to coordinates: per axis, a stored value s stands for
/// s * resolution + origin.
///
/// Besides origins and resolutions the scaler holds the planar tolerance used
/// when stored positions are compared: the x resolution when
/// m_PlanarToleranceIsX is set, else m_PlanarTolerance. A new scaler takes the
/// larger of the x and y resolutions as that value.
///
/// A scaler whose x or y resolution is not positive, whose z resolution is
/// negative, or with any value that is not finite, is in error (status).
class TQPLATFORM_EXPORT TUVIKScaler : public TUVIKObject {
public:
    TUVIKScaler(double originX, double originY, double originZ, double resolutionX, double resolutionY,
                double resolutionZ);
    TUVIKScaler(const TUVIKScaler &other);
    TUVIKScaler &operator=(const TUVIKScaler &other);
    ~TUVIKScaler() override;

    void getResolution(double &x, double &y, double &z) const;
    void getOrigin(double &x, double &y, double &z) const;

    /// The planar tolerance: the x resolution when the flag is set, else m_PlanarTolerance.
    double getPlanarTolerance() const { return m_PlanarToleranceIsX ? m_ResolutionX : m_PlanarTolerance; }
    /// Sets the planar tolerance to an explicit value (and clears the flag).
    void setPlanarTolerance(double tolerance);

    /// Real coordinate of a stored value on one axis (0 = x, 1 = y, 2 = z):
    /// stored * resolution + origin, in double precision. The one conversion
    /// every reader of stored integers uses; inline, as it runs once per
    /// value, and with a constant axis the choice folds away.
    double toReal(long stored, unsigned int axis) const
    {
        const auto value = static_cast<double>(stored);
        switch (axis) {
        case 0:
            return value * m_ResolutionX + m_OriginX;
        case 1:
            return value * m_ResolutionY + m_OriginY;
        default:
            return value * m_ResolutionZ + m_OriginZ;
        }
    }

    double m_OriginX;
    double m_OriginY;
    double m_OriginZ;
    double m_ResolutionX;
    double m_ResolutionY;
    double m_ResolutionZ;
    bool m_PlanarToleranceIsX;
    double m_PlanarTolerance;
};

} // namespace TUVIKPP_3_12_0
