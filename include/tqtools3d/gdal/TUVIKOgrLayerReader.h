#pragma once

#include <tqtools3d/gdal/TQGdalExport.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TQTIN_3_12_0 {

/// Loads one vector layer of any file GDAL reads (an S-57 chart cell, a
/// GeoPackage, a Shapefile, GeoJSON, ...) into a platform file layer held in
/// memory, ready for TUVIKLayerExporter.
///
/// Line strings become lines and polygons become polygons with their interior
/// rings as islands, one file-layer feature per part of a multi geometry;
/// curves are first made linear. The points of one feature become one point
/// feature (symbols, soundings or spot heights), with z as its stored third
/// coordinate when the geometry has one. An S-57 cell is read with each
/// sounding of SOUNDG as a point of its own and its depth (positive down) as z.
/// Features without a geometry are passed over.
///
/// Coordinates become stored 32-bit integers through a scaler chosen from the
/// layer's extent: every coordinate is kept to half the resolution, which is
/// the stated one or, by default, the finest power of ten at which the extent
/// fits. The coordinate system is the layer's spatial reference (or the one
/// given), the cover is the extent of the stored coordinates, and the schema
/// type says which kinds the layer holds (one kind for most layers).
///
/// The attribute table is copied into an SQLite attribute database in memory
/// owned by the layer: one row per feature read, keyed by the feature's key
/// (the text of the named key field, or the feature id; when features share an
/// id, as the soundings of one S-57 multipoint do, the second and later get
/// "#2", "#3", ... after it), then one column per field. So the attribute
/// export of TUVIKLayerExporter works on the layer: spot heights exported with
/// a height field of the file, for example. A point feature whose key is empty
/// (an unset key field) is not found by that export.
///
/// Nothing is written to the file. Statuses are in TUVIKGdalStatus.
class TQGDAL_EXPORT TUVIKOgrLayerReader : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// What point geometries become.
    enum Point_Kind : std::int32_t {
        /// Soundings for the SOUNDG layer of an S-57 cell, symbols otherwise.
        POINTS_BY_LAYER = 0,
        POINTS_AS_SYMBOLS = 1,
        POINTS_AS_SOUNDINGS = 2,
        POINTS_AS_SPOTHEIGHTS = 3
    };

    struct Options {
        /// The layer; empty for SOUNDG of an S-57 cell or the file's only layer.
        std::string layer;
        Point_Kind pointKind = POINTS_BY_LAYER;
        /// The field whose text is each feature's key; empty for the feature id.
        std::string keyField;
        /// Resolution of x and y in the layer's units; 0 for the finest power of ten that fits.
        double resolution = 0.0;
        /// Resolution of third coordinates; 0 for the finest power of ten that fits.
        double zResolution = 0.0;
        /// A coordinate-system definition (EPSG:..., WKT, PROJ) used instead of
        /// the file's; empty for the file's, or a local system of metres when it has none.
        std::string coordSystem;
    };

    /// What the last load() found.
    struct Summary {
        std::string driver;               ///< GDAL's short name of the format ("S57", "GPKG", ...)
        std::string layer;                ///< the layer loaded
        double resolution = 0.0;          ///< resolution of x and y in the layer
        double zResolution = 0.0;         ///< resolution of third coordinates
        std::size_t features = 0;         ///< features read (each S-57 sounding counts once)
        std::size_t withoutGeometry = 0;  ///< features passed over for want of a geometry
        bool coordSystemFromFile = false; ///< the file's spatial reference was used
        std::string attributeTable;       ///< the table of the attribute rows (the layer's name)
        std::string keyColumn;            ///< its column of feature keys
        /// The id of the feature at which a failed load stopped; -1 when it did not stop at one.
        std::int64_t failedFeature = -1;
    };

    /// With the default options.
    TUVIKOgrLayerReader();
    explicit TUVIKOgrLayerReader(const Options &options);
    ~TUVIKOgrLayerReader() override;

    /// Loads the chosen layer of `path` into a new `layer`; returns a status.
    /// On failure `layer` is left empty and nothing is kept.
    long load(const char *path, std::unique_ptr<TUVIKPP_3_12_0::TUVIKFileLayer> &layer);

    const Options &getOptions() const { return m_Options; }
    const Summary &getSummary() const { return m_Summary; }

    /// The names of the vector layers of `path`, in the file's order.
    static long listLayers(const char *path, std::vector<std::string> &names);

private:
    Options m_Options;
    Summary m_Summary;
};

} // namespace TQTIN_3_12_0
