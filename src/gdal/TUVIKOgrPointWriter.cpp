/*
 * Writes points with an id and a value field to a new vector file. Each write() overload ends in
 * the one taking Point, which checks format, coordinates and coordinate system before anything
 * touches the disk. The file is then created in a scratch folder, filled by writeLayer(), closed
 * and only then moved to its name. A failure before that move leaves an older output as it was.
 */
#include <tqtools3d/gdal/TUVIKOgrPointWriter.h>

#include "GdalRuntime.h"
#include "ScratchOutput.h"
#include "SpatialReference.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;
using TUVIKPP_3_12_0::TUVIKCoordSystem;

namespace {

long writeLayer(GDALDataset &dataset, const std::string &layerName, const std::string &format,
                const std::string &valueField, OGRSpatialReference *srs,
                const std::vector<TUVIKOgrPointWriter::Point> &points)
{
    const bool csv = format == "CSV";
    const char *const csvOptions[] = {"GEOMETRY=AS_XYZ", nullptr};
    // CSV gets its coordinates as X, Y and Z columns through the layer option, and no spatial
    // reference is passed for it.
    OGRLayer *layer = dataset.CreateLayer(layerName.c_str(), csv ? nullptr : srs, wkbPoint25D,
                                          const_cast<char **>(csv ? csvOptions : nullptr));
    if (!layer)
        return Status::CANNOT_CREATE;
    OGRFieldDefn id("id", OFTInteger64), value(valueField.c_str(), OFTReal);
    if (layer->CreateField(&id) != OGRERR_NONE || layer->CreateField(&value) != OGRERR_NONE)
        return Status::WRITE_FAILED;
    // Looked up by name after creation, because a driver may change a name; a shapefile, for one,
    // holds ten characters. A name that was changed is not found and ends the write.
    const int idField = layer->GetLayerDefn()->GetFieldIndex("id");
    const int valueIndex = layer->GetLayerDefn()->GetFieldIndex(valueField.c_str());
    if (idField < 0 || valueIndex < 0)
        return Status::WRITE_FAILED;

    // One transaction around all rows spares database formats such as GeoPackage a commit for each
    // row.
    const bool inTransaction = layer->StartTransaction() == OGRERR_NONE;
    OGRFeature feature(layer->GetLayerDefn());
    for (const TUVIKOgrPointWriter::Point &point : points) {
        // The same feature object is reused, and CreateFeature may leave the new row's id in it.
        // Clearing the id makes the next call add a row instead of addressing that one.
        feature.SetFID(OGRNullFID);
        feature.SetField(idField, static_cast<GIntBig>(point.id));
        feature.SetField(valueIndex, point.z);
        // The feature takes ownership of the point and frees the one set before it.
        feature.SetGeometryDirectly(new OGRPoint(point.x, point.y, point.z));
        if (layer->CreateFeature(&feature) != OGRERR_NONE)
            return Status::WRITE_FAILED;
    }
    if (inTransaction && layer->CommitTransaction() != OGRERR_NONE)
        return Status::WRITE_FAILED;
    return layer->SyncToDisk() == OGRERR_NONE ? Status::OK : Status::WRITE_FAILED;
}

} // namespace

TUVIKOgrPointWriter::TUVIKOgrPointWriter() = default;

TUVIKOgrPointWriter::TUVIKOgrPointWriter(const Options &options) : m_Options(options) {}

TUVIKOgrPointWriter::~TUVIKOgrPointWriter() = default;

long TUVIKOgrPointWriter::formatForPath(const char *path, std::string &format)
{
    format.clear();
    std::string ending = path ? std::filesystem::path(path).extension().string() : std::string();
    // Endings match in any case, so "A.SHP" is a shapefile. The cast to unsigned char is needed
    // because tolower is undefined for other negative values.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (ending == ".gpkg")
        format = "GPKG";
    else if (ending == ".shp")
        format = "ESRI Shapefile";
    else if (ending == ".geojson" || ending == ".json")
        format = "GeoJSON";
    else if (ending == ".csv")
        format = "CSV";
    return format.empty() ? Status::FORMAT_UNKNOWN : Status::OK;
}

long TUVIKOgrPointWriter::write(const char *path, const TUVIKCoordSystem &coordSystem,
                                const std::vector<Point> &points) const
{
    if (!path || !*path)
        return Status::CANNOT_CREATE;
    std::string format = m_Options.format;
    // The path's ending is consulted only when the options name no format.
    if (format.empty() && formatForPath(path, format) != 0)
        return Status::FORMAT_UNKNOWN;
    // One NaN or infinite coordinate refuses the whole set, before any file is made.
    for (const Point &point : points)
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
            return Status::COORDINATE_NOT_FINITE;
    SpatialReferenceHandle srs;
    // For a local system srs stays empty, and the layer is created without a reference.
    long status = spatialReferenceOf(coordSystem, srs);
    if (status != 0)
        return status;

    registerGdalDrivers();
    QuietGdalErrors quiet;
    GDALDriver *driver = GetGDALDriverManager()->GetDriverByName(format.c_str());
    if (!driver || !driver->GetMetadataItem(GDAL_DCAP_CREATE) || !driver->GetMetadataItem(GDAL_DCAP_VECTOR))
        return Status::FORMAT_UNKNOWN;
    const std::filesystem::path target(path);
    ScratchOutput scratch(target);
    if (!scratch.isReady())
        return Status::CANNOT_CREATE;
    // Without a layer name in the options, "depths.gpkg" gets the layer "depths".
    const std::string layerName = m_Options.layer.empty() ? target.stem().string() : m_Options.layer;
    {
        // The block closes the dataset before commit() moves the files, since drivers may write
        // their last data only on closing.
        DatasetHandle dataset(driver->Create(scratch.path().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
        if (!dataset)
            return Status::CANNOT_CREATE;
        // Closing returns no status here, so errors raised by it show only in GDAL's error state,
        // which is cleared now and tested after the block.
        CPLErrorReset();
        status = writeLayer(*dataset, layerName, format, m_Options.valueField.empty() ? "DEPTH" : m_Options.valueField,
                            srs.get(), points);
        if (status != 0)
            return status;
    }
    if (CPLGetLastErrorType() >= CE_Failure)
        return Status::WRITE_FAILED;
    // A shapefile is several files: parts of an older one must not stay beside the new one.
    const bool committed = format == "ESRI Shapefile"
                               ? scratch.commit({".shp", ".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx"})
                               : scratch.commit({});
    return committed ? Status::OK : Status::WRITE_FAILED;
}

long TUVIKOgrPointWriter::write(const char *path, const TUVIKCoordSystem &coordSystem,
                                const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings) const
{
    std::vector<Point> points;
    points.reserve(soundings.size());
    for (const TUVIKSoundingSource::SoundingStruct &s : soundings)
        points.push_back({s.position.x, s.position.y, s.position.z, s.id});
    return write(path, coordSystem, points);
}

// These points carry no ids, so each gets its position in the array, counted from 0.
long TUVIKOgrPointWriter::write(const char *path, const TUVIKCoordSystem &coordSystem,
                                const TUVIKPP_3_12_0::TUVIKArray<TUVIKCompGeom::TUVIKVector3D> &points) const
{
    std::vector<Point> converted;
    converted.reserve(points.size());
    std::int64_t id = 0;
    for (const TUVIKCompGeom::TUVIKVector3D &p : points)
        converted.push_back({p.x, p.y, p.z, id++});
    return write(path, coordSystem, converted);
}

} // namespace TQTIN_3_12_0
