/*
 * Offers sine, cosine and arctangent in degrees. Sine and cosine share one reduction to the
 * nearest quadrant, cosine by shifting the angle a quarter turn, so CosD(90) becomes the sine of
 * 180 and is exactly 0.
 */
#include <tqtools3d/platform/geometry/TUVIKCalc.h>

#include <cmath>

namespace TUVIKCompGeom {

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Sine of an angle in degrees, reduced to [-45, 45] around a quadrant so that
// whole quadrants are exact.
double sineOfDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return std::nan("");
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0.0)
        reduced += 360.0;
    // For 150 degrees the quadrant is 2 and the rest is -30 degrees, giving -sin(-30) = 0.5. An
    // angle of 359 rounds to quadrant 4, which the modulo below turns back into 0.
    const double quadrant = std::nearbyint(reduced / 90.0);
    const double rest = (reduced - quadrant * 90.0) * kRadiansPerDegree;
    switch (static_cast<int>(quadrant) % 4) {
    case 0:
        return std::sin(rest);
    case 1:
        return std::cos(rest);
    case 2:
        // Plain negation would return -0.0 at 180 degrees.
        return rest == 0.0 ? 0.0 : -std::sin(rest);
    default:
        return -std::cos(rest);
    }
}

} // namespace

double TUVIKCalc::SinD(double degrees) { return sineOfDegrees(degrees); }

double TUVIKCalc::CosD(double degrees) { return sineOfDegrees(degrees + 90.0); }

double TUVIKCalc::ATan2D(double y, double x) { return std::atan2(y, x) / kRadiansPerDegree; }

} // namespace TUVIKCompGeom
