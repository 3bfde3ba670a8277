#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>

namespace TUVIKCompGeom {

/// Trigonometry in degrees. Multiples of 90 degrees give exact results
/// (SinD(180) is 0, CosD(90) is 0), which the radian functions do not.
class TQPLATFORM_EXPORT TUVIKCalc {
public:
    static double SinD(double degrees);
    static double CosD(double degrees);
    /// Angle of the vector (x, y) in degrees, in (-180, 180].
    static double ATan2D(double y, double x);
};

} // namespace TUVIKCompGeom
