#pragma once

#include <tqtools3d/gdal/TQGdalExport.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/geometry/TUVIKVector3D.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TQTIN_3_12_0 {

/// Writes points (kept soundings, profiles, exported points) to a GIS file
/// through GDAL: GeoPackage, Shapefile, GeoJSON or CSV.
///
/// One layer of 3-D points, each with its z as the point's Z and as a value
/// field (DEPTH unless named otherwise), and an integer field `id`. The layer
/// carries the coordinate system, except in CSV, which cannot hold one (its
/// columns are X, Y, Z, id and the value field, under a header row) and for
/// local systems, which no file format names.
///
/// The file is written under a scratch name beside the target and moved to
/// the target's name only when complete, so that a failed write leaves no
/// half-written file there (an older file of that name stays as it was). An
/// existing file under the target name is replaced. Statuses are in
/// TUVIKGdalStatus.
class TQGDAL_EXPORT TUVIKOgrPointWriter : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// One point to write.
    struct Point {
        double x;
        double y;
        double z;
        std::int64_t id;
    };

    struct Options {
        /// GDAL's short name of the format ("GPKG", "ESRI Shapefile",
        /// "GeoJSON", "CSV"); empty to choose it by the target's ending.
        std::string format;
        /// The layer's name; empty for the target's name without its ending.
        std::string layer;
        /// The name of the field holding z.
        std::string valueField = "DEPTH";
    };

    TUVIKOgrPointWriter();
    explicit TUVIKOgrPointWriter(const Options &options);
    ~TUVIKOgrPointWriter() override;

    /// Writes `points`, whose coordinates are in `coordSystem`, to `path`.
    long write(const char *path, const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem,
               const std::vector<Point> &points) const;
    /// Writes soundings as a sounding source hands them back.
    long write(const char *path, const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem,
               const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings) const;
    /// Writes points of a profile or an export, numbered from 0 in their order.
    long write(const char *path, const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem,
               const TUVIKPP_3_12_0::TUVIKArray<TUVIKCompGeom::TUVIKVector3D> &points) const;

    /// GDAL's short name of the format for the ending of `path` (.gpkg, .shp,
    /// .geojson or .json, .csv; any case); FORMAT_UNKNOWN for another ending.
    static long formatForPath(const char *path, std::string &format);

    const Options &getOptions() const { return m_Options; }

private:
    Options m_Options;
};

} // namespace TQTIN_3_12_0
