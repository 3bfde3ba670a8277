#pragma once

#include "LocalConformalPlane.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace TQTIN_3_12_0 {

/// Soundings carried into a plane of metres on the ground around their centre.
struct GroundPlane {
    std::vector<double> x;
    std::vector<double> y;
    /// Input units per metre on the ground at the centre (1 for geographic
    /// input, whose plane is a local conformal projection), and its least and
    /// greatest values over the soundings' box.
    double factor = 0.0;
    double factorMin = 0.0;
    double factorMax = 0.0;
    /// The two scales of the projection at the centre differ by this fraction.
    double anisotropy = 0.0;
    /// The centre of the soundings' box, input coordinates: the plane's origin.
    double centreX = 0.0;
    double centreY = 0.0;
    /// The plane of geographic input; empty for projected and local input.
    std::optional<LocalConformalPlane> local;
    /// The sounding that could not be carried, after LOCAL_PROJECTION_FAILED.
    std::size_t failedIndex = 0;
};

/// Fills `plane` from the soundings (finite, at least one) in `coordSystem`,
/// whose box is given. A projected or local system is scaled by its ground
/// factor at the centre (NO_GROUND_FACTOR where PROJ gives none); a geographic
/// one is carried into a conformal projection centred on the box
/// (LOCAL_PROJECTION_FAILED when a sounding cannot be).
long toGroundPlane(const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings,
                   const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem, double minX, double minY, double maxX,
                   double maxY, GroundPlane &plane);

/// Carries `count` points of the plane back into `coordSystem`, in place:
/// the inverse of toGroundPlane for the plane it filled. A geographic system
/// that refuses a point gives LOCAL_PROJECTION_FAILED.
long fromGroundPlane(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem, const GroundPlane &plane, double *x,
                     double *y, std::size_t count);

} // namespace TQTIN_3_12_0
