/*
 * Carries soundings into a plane of ground metres around the centre of their box, and carries
 * points back. Geographic input goes through a local conformal projection kept in the plane, while
 * other input is shifted to the centre and divided by a single factor. The return path reads the
 * centre, factor or projection that toGroundPlane stored, so that call must succeed first, with
 * the same coordinate system.
 */
#include "GroundPlane.h"

#include <tqtools3d/selection/TUVIKSelectionStatus.h>

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

namespace Status = TUVIKSelectionStatus;

// Projected metres per ground metre at (x, y): the mean of the two scales, or 0 where PROJ gives none.
double scaleAt(const TUVIKPP_3_12_0::TUVIKCoordSystem &system, double x, double y, double *anisotropy = nullptr)
{
    double meridional = 0.0, parallel = 0.0;
    // The comparison is written as a negation so that NaN scales are rejected along with zero and
    // negative ones.
    if (system.getScaleFactors(x, y, meridional, parallel) != 0 || !(meridional > 0.0 && parallel > 0.0) ||
        !std::isfinite(meridional) || !std::isfinite(parallel))
        return 0.0;
    if (anisotropy != nullptr)
        *anisotropy = std::fabs(meridional / parallel - 1.0);
    // The mean is geometric: scales of 4 and 1 give 2. The result is positive, which leaves 0 free
    // to signal that there is no scale.
    return std::sqrt(meridional * parallel);
}

// The least and greatest scale over a 3 x 3 grid of the box; points where PROJ gives none are left out.
void scaleRange(const TUVIKPP_3_12_0::TUVIKCoordSystem &system, double minX, double minY, double maxX, double maxY,
                double units, GroundPlane &plane)
{
    // Starting from the centre's factor gives a valid range even if no grid point yields a scale.
    plane.factorMin = plane.factorMax = plane.factor;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            // Indices 0, 1 and 2 pick the low edge, the middle and the high edge of the box on
            // each axis.
            const double scale = scaleAt(system, minX + 0.5 * i * (maxX - minX), minY + 0.5 * j * (maxY - minY));
            if (scale == 0.0)
                continue;
            plane.factorMin = std::min(plane.factorMin, scale * units);
            plane.factorMax = std::max(plane.factorMax, scale * units);
        }
}

} // namespace

long toGroundPlane(const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings,
                   const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem, double minX, double minY, double maxX,
                   double maxY, GroundPlane &plane)
{
    const std::size_t n = soundings.size();
    const double centreX = 0.5 * (minX + maxX);
    const double centreY = 0.5 * (minY + maxY);
    plane.x.resize(n);
    plane.y.resize(n);
    plane.centreX = centreX;
    plane.centreY = centreY;

    if (coordSystem.isGeographic()) {
        const LocalConformalPlane &local = plane.local.emplace(coordSystem, minX, minY, maxX, maxY);
        for (std::size_t i = 0; i < n; ++i) {
            // toPlane converts in place, so the positions are copied first and the caller's
            // soundings stay untouched.
            plane.x[i] = soundings[i].position.x;
            plane.y[i] = soundings[i].position.y;
        }
        if (!local.toPlane(plane.x.data(), sizeof(double), plane.y.data(), sizeof(double), n, plane.failedIndex))
            return Status::LOCAL_PROJECTION_FAILED;
        plane.factor = 1.0;
        // The scale is sampled in plane coordinates, so the box is taken again from the converted
        // points. An empty input would dereference end iterators here, hence the need for at least
        // one sounding.
        const auto [loX, hiX] = std::minmax_element(plane.x.begin(), plane.x.end());
        const auto [loY, hiY] = std::minmax_element(plane.y.begin(), plane.y.end());
        scaleRange(local.plane(), *loX, *loY, *hiX, *hiY, 1.0, plane);
        return 0;
    }

    // Projected units per metre of the system's own unit, times projected metres per ground metre.
    const double units = coordSystem.mmOnGroundToUserFactor() * 1000.0;
    const double scale = scaleAt(coordSystem, centreX, centreY, &plane.anisotropy);
    // With 3.28084 units per metre and a scale of 0.9996, the factor is about 3.2795 units per
    // ground metre.
    plane.factor = scale * units;
    // Catches the 0 that scaleAt returns on failure, and NaN as well, before the factor is used as
    // a divisor.
    if (!(plane.factor > 0.0) || !std::isfinite(plane.factor))
        return Status::NO_GROUND_FACTOR;
    scaleRange(coordSystem, minX, minY, maxX, maxY, units, plane);
    for (std::size_t i = 0; i < n; ++i) {
        // With the centre at 500000 and a factor of 0.9996, an x of 500999.6 becomes 1000 metres,
        // and fromGroundPlane turns 1000 back into 500999.6.
        plane.x[i] = (soundings[i].position.x - centreX) / plane.factor;
        plane.y[i] = (soundings[i].position.y - centreY) / plane.factor;
    }
    return 0;
}

long fromGroundPlane(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem, const GroundPlane &plane, double *x,
                     double *y, std::size_t count)
{
    if (coordSystem.isGeographic()) {
        std::size_t failed = 0;
        // A plane that holds no projection is refused here instead of being dereferenced.
        if (!plane.local || !plane.local->fromPlane(x, sizeof(double), y, sizeof(double), count, failed))
            return Status::LOCAL_PROJECTION_FAILED;
        return 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = plane.centreX + x[i] * plane.factor;
        y[i] = plane.centreY + y[i] * plane.factor;
    }
    return 0;
}

} // namespace TQTIN_3_12_0
