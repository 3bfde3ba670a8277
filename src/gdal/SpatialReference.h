#pragma once

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <memory>
#include <optional>
#include <string>

class OGRSpatialReference;

namespace TQTIN_3_12_0 {

/// The coordinate system of data read from a file.
struct FileCoordSystem {
    std::optional<TUVIKPP_3_12_0::TUVIKCoordSystem> system;
    /// The file's own spatial reference was used (no definition given, and the file has one).
    bool fromFile = false;
    /// The file gives northing (or latitude) before easting: read coordinates are swapped.
    bool swapXY = false;
};

/// `definition` when it is not empty (EPSG:..., WKT, a PROJ string), else the
/// file's spatial reference `srs` as WKT through PROJ, else a local planar
/// system of metres. COORDSYS_NOT_UNDERSTOOD when the one chosen is not
/// understood. The axis order of the data comes from the file either way.
long coordSystemOf(const OGRSpatialReference *srs, const std::string &definition, FileCoordSystem &out);

struct SpatialReferenceDeleter {
    void operator()(OGRSpatialReference *srs) const;
};
using SpatialReferenceHandle = std::unique_ptr<OGRSpatialReference, SpatialReferenceDeleter>;

/// The spatial reference to write with `system` (easting first), or an empty
/// handle for a local system, which files cannot name. COORDSYS_NOT_UNDERSTOOD
/// when GDAL does not understand the system's definition.
long spatialReferenceOf(const TUVIKPP_3_12_0::TUVIKCoordSystem &system, SpatialReferenceHandle &srs);

} // namespace TQTIN_3_12_0
