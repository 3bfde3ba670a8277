/*
 * Turns the point features of one GDAL vector layer into soundings. The layer, its coordinate
 * system and the depth field are settled first, because the point collector needs the axis order
 * and the field indexes when it is made. Each feature is then walked down to its single points,
 * which are checked and appended; the first failure ends the read and its feature id goes into the
 * summary.
 */
#include "LayerChoice.h"
#include "SoundingReading.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

namespace {

// Appends the points of one feature with the depth the caller chose.
class FeaturePoints {
public:
    /// `namedField` is the field the caller named (or -1), `depthField` a
    /// field called DEPTH (or -1), read for points without z.
    FeaturePoints(int namedField, int depthField, bool swapXY, std::vector<FileSounding> &soundings)
        : m_NamedField(namedField), m_DepthField(depthField), m_SwapXY(swapXY), m_Soundings(soundings)
    {
    }

    long add(const OGRFeature &feature)
    {
        const OGRGeometry *geometry = feature.GetGeometryRef();
        // A collection with nothing but empty members counts as empty too. An empty member beside
        // filled ones gets as far as addPoint.
        if (!geometry || geometry->IsEmpty())
            return Status::GEOMETRY_MISSING;
        m_Feature = &feature;
        return walk(*geometry);
    }

private:
    long walk(const OGRGeometry &geometry)
    {
        // Flattening drops the Z and M variants, so 2D and 3D points share one case.
        switch (wkbFlatten(geometry.getGeometryType())) {
        case wkbPoint:
            return addPoint(*geometry.toPoint());
        case wkbMultiPoint:
        case wkbGeometryCollection:
            for (const OGRGeometry *member : *geometry.toGeometryCollection()) {
                // Collections may nest, so members go through the same switch; one unsupported
                // member fails the whole feature.
                const long status = walk(*member);
                if (status != 0)
                    return status;
            }
            return Status::OK;
        default:
            return Status::GEOMETRY_NOT_SUPPORTED;
        }
    }

    long addPoint(const OGRPoint &point)
    {
        // GDAL takes a point with a NaN coordinate for the empty point.
        if (point.IsEmpty())
            return std::isnan(point.getX()) || std::isnan(point.getY()) ? Status::COORDINATE_NOT_FINITE : Status::OK;
        double x = point.getX(), y = point.getY();
        if (m_SwapXY)
            std::swap(x, y);
        if (!std::isfinite(x) || !std::isfinite(y))
            return Status::COORDINATE_NOT_FINITE;
        // A named field wins over z, and z wins over DEPTH. With no named field and DEPTH at index
        // 4, a 3D point uses its z and a 2D point reads field 4.
        const int field = m_NamedField >= 0 ? m_NamedField : point.Is3D() ? -1 : m_DepthField;
        if (field < 0 && !point.Is3D())
            return Status::NO_DEPTH;
        // GDAL returns 0 for an unset or null field, which would pass for a real depth.
        if (field >= 0 && !m_Feature->IsFieldSetAndNotNull(field))
            return Status::DEPTH_NOT_FINITE;
        const double depth = field >= 0 ? m_Feature->GetFieldAsDouble(field) : point.getZ();
        if (!std::isfinite(depth))
            return Status::DEPTH_NOT_FINITE;
        // The id is the sounding's index in the list, so the members of one multipoint get
        // different ids.
        m_Soundings.push_back({{x, y, depth}, static_cast<std::int64_t>(m_Soundings.size())});
        return Status::OK;
    }

    int m_NamedField;
    int m_DepthField;
    bool m_SwapXY;
    std::vector<FileSounding> &m_Soundings;
    // Set by add for the walk below it, since depth fields belong to the feature and not to the
    // point. The caller owns the feature.
    const OGRFeature *m_Feature = nullptr;
};

} // namespace

long readVectorSoundings(GDALDataset &dataset, const TUVIKSoundingFileReader::Options &options,
                         TUVIKSoundingFileReader::Summary &summary, std::vector<FileSounding> &soundings,
                         FileCoordSystem &coordSystem)
{
    OGRLayer *layer = nullptr;
    long status = chooseLayer(dataset, options.layer, layer);
    if (status != 0)
        return status;
    summary.layer = layer->GetName();
    if ((status = coordSystemOf(layer->GetSpatialRef(), options.coordSystem, coordSystem)) != 0)
        return status;
    OGRFeatureDefn &fields = *layer->GetLayerDefn();
    // -1 stands both for no name given and for a name not in the layer; the next test tells them
    // apart.
    const int namedField = options.depthField.empty() ? -1 : fields.GetFieldIndex(options.depthField.c_str());
    if (!options.depthField.empty() && namedField < 0)
        return Status::FIELD_NOT_FOUND;

    FeaturePoints points(namedField, fields.GetFieldIndex("DEPTH"), coordSystem.swapXY, soundings);
    layer->ResetReading();
    // GetNextFeature returns null at the end of the layer and also on an error. Clearing the error
    // state here lets the check after the loop tell the two apart.
    CPLErrorReset();
    for (OGRFeatureUniquePtr feature(layer->GetNextFeature()); feature; feature.reset(layer->GetNextFeature())) {
        if ((status = points.add(*feature)) != 0) {
            summary.failedFeature = feature->GetFID();
            return status;
        }
    }
    return CPLGetLastErrorType() >= CE_Failure ? Status::READ_FAILED : Status::OK;
}

} // namespace TQTIN_3_12_0
