#pragma once

#include <tqtools3d/gdal/TQGdalExport.h>
#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace TQTIN_3_12_0 {

/// Reads soundings from a file into an indexed, in-memory sounding source.
///
/// Three kinds of input, told apart by the file:
/// - point layers of any vector format GDAL reads (the SOUNDG layer of an
///   S-57 cell, GeoPackage, Shapefile, GeoJSON, CSV with named x, y and depth
///   columns): one sounding per point, multipoints split;
/// - rasters GDAL reads (BAG, GeoTIFF, netCDF, ESRI ASCII grids): one
///   sounding at the centre of every cell that has a value;
/// - x y z text (files ending in .xyz, .txt, .dat or .pts), read by
///   TUVIKSoundingTextReader: x y z [id] a line separated by blanks, tabs,
///   commas or semicolons, or the columns named by xField, yField and
///   depthField when all three are given; its refusals are its own statuses
///   (TUVIKSelectionStatus::TEXT_*).
///
/// Every sounding's z is a depth, positive down, whatever the file's own
/// convention, which the options state. Identifiers: the cell's index
/// (row * columns + column, rows from the top) for rasters, the text's own
/// when it has an id column, the order of reading from 0 otherwise. The coordinate system is the file's (through its
/// spatial reference) unless one is given; text, and files without one, get a
/// local system of metres. The system gets a scaler chosen from the
/// soundings' extent, as TUVIKOgrLayerReader chooses one, so that the source
/// can be partitioned and suppressed as it is. Statuses are in
/// TUVIKGdalStatus; on failure no source is made.
class TQGDAL_EXPORT TUVIKSoundingFileReader : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// How the file's values relate to depth.
    enum Z_Convention : std::int32_t {
        /// Rasters and x y z text hold elevations (negative down), vector
        /// layers depths (positive down, as S-57 does).
        Z_BY_FORMAT = 0,
        /// The values are depths: kept as they are.
        Z_POSITIVE_DOWN = 1,
        /// The values are elevations: their sign is turned.
        Z_NEGATIVE_DOWN = 2
    };

    struct Options {
        /// The vector layer; empty for SOUNDG of an S-57 cell or the file's only layer.
        std::string layer;
        /// The field holding the value; empty for the points' z, or a field
        /// named DEPTH (in any case) for 2-D points.
        std::string depthField;
        /// CSV and text: the columns of x and y; empty for x/lon*/easting and y/lat*/northing.
        std::string xField;
        std::string yField;
        /// The raster band, from 1.
        int band = 1;
        Z_Convention convention = Z_BY_FORMAT;
        /// A coordinate-system definition (EPSG:..., WKT, PROJ) used instead of the file's.
        std::string coordSystem;
        /// Resolution of the scaler's x and y; 0 for the finest power of ten at which the extent fits.
        double resolution = 0.0;
        /// Resolution of the scaler's depths; 0 for the finest power of ten that fits.
        double zResolution = 0.0;
    };

    /// What the last read() found.
    struct Summary {
        std::string driver;        ///< GDAL's short name of the format, or "XYZ text"
        std::string layer;         ///< the vector layer read; empty for rasters and text
        std::size_t soundings = 0; ///< soundings read
        bool coordSystemFromFile = false;
        bool negated = false;            ///< the file's values were elevations, their sign turned
        double resolution = 0.0;         ///< resolution of the scaler's x and y
        double zResolution = 0.0;        ///< resolution of the scaler's depths
        std::size_t failedLine = 0;      ///< text: the 1-based line at fault of a refusal
        std::int64_t failedFeature = -1; ///< vector: the feature id at which a read stopped
    };

    TUVIKSoundingFileReader();
    explicit TUVIKSoundingFileReader(const Options &options);
    ~TUVIKSoundingFileReader() override;

    /// Reads `path` into a new `source`; returns a status. On failure `source` is left empty.
    long read(const char *path, std::unique_ptr<TUVIKMemorySoundingSource> &source);

    const Options &getOptions() const { return m_Options; }
    const Summary &getSummary() const { return m_Summary; }

private:
    Options m_Options;
    Summary m_Summary;
};

} // namespace TQTIN_3_12_0
