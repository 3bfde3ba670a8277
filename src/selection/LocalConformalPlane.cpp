/*
 * Converts points in place between a geographic system and a conformal projection centred on a
 * given box. The constructor builds the projection and then sends three probe points through
 * toPlane to measure the length of a degree at the centre. Both directions fail while the plane is
 * not usable, and succeed at once for an empty batch.
 */
#include "LocalConformalPlane.h"

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

// The step, in degrees, over which the length of a degree is measured at the centre.
constexpr double DEGREE_PROBE = 1e-3;

bool allFinite(const double *x, std::size_t xStride, const double *y, std::size_t yStride, std::size_t count,
               std::size_t &failedIndex)
{
    // Strides are in bytes, so the base is advanced as a char pointer. This lets coordinates lie
    // inside larger structs as well as in packed arrays, where the stride is sizeof(double).
    const auto at = [](const double *base, std::size_t stride, std::size_t i) {
        return *reinterpret_cast<const double *>(reinterpret_cast<const char *>(base) + i * stride);
    };
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(at(x, xStride, i)) || !std::isfinite(at(y, yStride, i))) {
            failedIndex = i;
            return false;
        }
    return true;
}

} // namespace

LocalConformalPlane::LocalConformalPlane(const TUVIKPP_3_12_0::TUVIKCoordSystem &system, double minX, double minY,
                                         double maxX, double maxY)
    : m_Geographic(system), m_Plane(system.makeLocalConformal(0.5 * (minX + maxX), 0.5 * (minY + maxY))),
      m_CentreX(0.5 * (minX + maxX)), m_CentreY(0.5 * (minY + maxY))
{
    // Returning here or after a failed probe skips the degree measurement, so m_MetresPerDegree is
    // not assigned.
    if (!usable())
        return;
    // Towards the equator, so that the probe stays off the pole.
    const double north = m_CentreY > 0.0 ? -DEGREE_PROBE : DEGREE_PROBE;
    // The probes are the centre, one step along x and one step along y, so the distances from the
    // first to the others give the two degree lengths.
    double x[3] = {m_CentreX, m_CentreX + DEGREE_PROBE, m_CentreX};
    double y[3] = {m_CentreY, m_CentreY, m_CentreY + north};
    std::size_t failed = 0;
    if (!toPlane(x, sizeof(double), y, sizeof(double), 3, failed))
        return;
    const double alongParallel = std::hypot(x[1] - x[0], y[1] - y[0]);
    const double alongMeridian = std::hypot(x[2] - x[0], y[2] - y[0]);
    // The larger length wins. At latitude 60 a degree along the parallel is about half one along
    // the meridian, so the meridian decides; a probe of 111.2 metres over 0.001 degrees gives
    // 111200.
    m_MetresPerDegree = std::max(alongParallel, alongMeridian) / DEGREE_PROBE;
}

bool LocalConformalPlane::toPlane(double *x, std::size_t xStride, double *y, std::size_t yStride, std::size_t count,
                                  std::size_t &failedIndex) const
{
    // This exit leaves failedIndex as the caller set it, because no particular point is to blame.
    if (!usable())
        return false;
    if (count == 0)
        return true;
    // The finite check runs after a successful transform and turns an infinite or NaN result into
    // a failure that names the first such point. The arrays have already been overwritten by then,
    // so the input is not recoverable from them.
    return m_Geographic.transformPoints(m_Plane, x, xStride, y, yStride, count, failedIndex) == 0 &&
           allFinite(x, xStride, y, yStride, count, failedIndex);
}

bool LocalConformalPlane::fromPlane(double *x, std::size_t xStride, double *y, std::size_t yStride, std::size_t count,
                                    std::size_t &failedIndex) const
{
    if (!usable())
        return false;
    if (count == 0)
        return true;
    // Runs the same transform with source and target swapped, so x and y return in the geographic
    // system's own coordinates.
    return m_Plane.transformPoints(m_Geographic, x, xStride, y, yStride, count, failedIndex) == 0;
}

} // namespace TQTIN_3_12_0
