/*
 * Turns OGR geometries of many kinds into flat coordinate parts for a layer. CollectedLayer::add()
 * makes one GeometryWalk per feature, which recurses through collections, converts curves and
 * surfaces, and gathers parts and ranges in its own members. Only after the whole geometry
 * succeeded does moveInto() transfer them, so a failure halfway leaves the layer as it was. Lines
 * and polygons become a part each, while all points of the feature share m_Points.
 */
#include "CollectedLayer.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <ogr_geometry.h>

#include <cmath>
#include <memory>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

namespace {

// Walks one feature's geometry into parts of its own, appended to the layer
// only when the whole geometry was taken.
class GeometryWalk {
public:
    GeometryWalk(bool swapXY, const std::string &key) : m_SwapXY(swapXY), m_Key(key) {}

    long walk(const OGRGeometry &geometry)
    {
        // wkbFlatten drops the Z and M flags from the type, so 2-D and 3-D variants share a case;
        // whether z is stored is decided later from Is3D().
        switch (wkbFlatten(geometry.getGeometryType())) {
        case wkbPoint:
            return addPoint(*geometry.toPoint());
        case wkbLineString:
        case wkbLinearRing:
            return addLine(*geometry.toLineString());
        case wkbPolygon:
        case wkbTriangle:
            return addPolygon(*geometry.toPolygon());
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
            // Members may be collections themselves. The first one that fails ends the walk with
            // its status.
            for (const OGRGeometry *member : *geometry.toGeometryCollection()) {
                const long status = walk(*member);
                if (status != 0)
                    return status;
            }
            return Status::OK;
        case wkbCircularString:
        case wkbCompoundCurve:
        case wkbCurvePolygon:
        case wkbMultiCurve:
        case wkbMultiSurface:
        case wkbPolyhedralSurface:
        case wkbTIN:
            return walkLinear(geometry);
        default:
            return Status::GEOMETRY_NOT_SUPPORTED;
        }
    }

    void moveInto(CollectedLayer &layer)
    {
        // Moves the parts out, so the walk can't be used again afterwards.
        for (CollectedLayer::Part &part : m_Parts) {
            layer.anyLine = layer.anyLine || part.kind == CollectedLayer::Part::LINE;
            layer.anyPolygon = layer.anyPolygon || part.kind == CollectedLayer::Part::POLYGON;
            layer.parts.push_back(std::move(part));
        }
        // m_Points exists even for a feature without points; its ring is tested so that no empty
        // POINTS part reaches the layer.
        if (!m_Points.rings[0].empty()) {
            layer.anyPoints = true;
            layer.parts.push_back(std::move(m_Points));
        }
        layer.x.min = std::min(layer.x.min, m_X.min);
        layer.x.max = std::max(layer.x.max, m_X.max);
        layer.y.min = std::min(layer.y.min, m_Y.min);
        layer.y.max = std::max(layer.y.max, m_Y.max);
        layer.z.min = std::min(layer.z.min, m_Z.min);
        layer.z.max = std::max(layer.z.max, m_Z.max);
    }

private:
    long walkLinear(const OGRGeometry &geometry)
    {
        // forceToMultiPolygon takes ownership of its argument, hence the clone. Both branches
        // return a new geometry, which the unique_ptr frees.
        const std::unique_ptr<OGRGeometry> linear(wkbFlatten(geometry.getGeometryType()) == wkbPolyhedralSurface ||
                                                          wkbFlatten(geometry.getGeometryType()) == wkbTIN
                                                      ? OGRGeometryFactory::forceToMultiPolygon(geometry.clone())
                                                      : geometry.getLinearGeometry());
        // A result that still holds curves would come back here through walk() again and again, so
        // it is refused.
        if (!linear || linear->hasCurveGeometry())
            return Status::GEOMETRY_NOT_SUPPORTED;
        return walk(*linear);
    }

    long append(std::vector<double> &ring, double x, double y, double z, bool hasZ)
    {
        // Swapped before the ranges are updated, so m_X and m_Y describe the coordinates as
        // stored, not as they stand in the file.
        if (m_SwapXY)
            std::swap(x, y);
        // z is only checked when it will be stored. The check comes before the first push_back, so
        // a ring never holds part of a vertex.
        if (!std::isfinite(x) || !std::isfinite(y) || (hasZ && !std::isfinite(z)))
            return Status::COORDINATE_NOT_FINITE;
        ring.push_back(x);
        ring.push_back(y);
        m_X.add(x);
        m_Y.add(y);
        if (hasZ) {
            ring.push_back(z);
            m_Z.add(z);
        }
        return Status::OK;
    }

    long addPoint(const OGRPoint &point)
    {
        // GDAL takes a point with a NaN coordinate for the empty point.
        if (point.IsEmpty())
            return std::isnan(point.getX()) || std::isnan(point.getY()) ? Status::COORDINATE_NOT_FINITE : Status::OK;
        const bool hasZ = point.Is3D();
        // The first point settles whether the shared ring has two or three numbers per vertex. A
        // 3-D point followed by a 2-D one would break that stride, so the feature is refused;
        // lines and polygons carry their own hasZ and may differ.
        if (m_Points.rings[0].empty())
            m_Points.hasZ = hasZ;
        else if (m_Points.hasZ != hasZ)
            return Status::GEOMETRY_NOT_SUPPORTED; // 2-D and 3-D points in one feature
        return append(m_Points.rings[0], point.getX(), point.getY(), point.getZ(), hasZ);
    }

    long addRing(const OGRSimpleCurve &curve, bool hasZ, std::vector<double> &ring)
    {
        const int count = curve.getNumPoints();
        // A 3-D ring of 100 vertices takes 300 numbers, a 2-D one 200.
        ring.reserve(static_cast<std::size_t>(count) * (hasZ ? 3u : 2u));
        for (int i = 0; i < count; ++i) {
            const long status = append(ring, curve.getX(i), curve.getY(i), curve.getZ(i), hasZ);
            if (status != 0)
                return status;
        }
        return Status::OK;
    }

    long addLine(const OGRLineString &line)
    {
        if (line.IsEmpty())
            return Status::OK;
        // The inner braces give the part one empty ring, which rings[0] below relies on.
        CollectedLayer::Part part{CollectedLayer::Part::LINE, line.Is3D() != 0, {{}}, {}};
        const long status = addRing(line, part.hasZ, part.rings[0]);
        if (status == 0)
            m_Parts.push_back(std::move(part));
        return status;
    }

    long addPolygon(const OGRPolygon &polygon)
    {
        const OGRLinearRing *outer = polygon.getExteriorRing();
        // Without an outer ring there is no area, so the polygon adds nothing and isn't an error.
        if (!outer || outer->IsEmpty())
            return Status::OK;
        CollectedLayer::Part part{CollectedLayer::Part::POLYGON, polygon.Is3D() != 0, {}, {}};
        for (const OGRLinearRing *ring : polygon) {
            // Empty islands are left out, so each ring of the part has vertices and the outer one
            // stays first.
            if (ring->IsEmpty() && ring != outer)
                continue;
            part.rings.emplace_back();
            const long status = addRing(*ring, part.hasZ, part.rings.back());
            if (status != 0)
                return status;
        }
        m_Parts.push_back(std::move(part));
        return Status::OK;
    }

    bool m_SwapXY;
    // A reference, so the string given to the constructor must outlive the walk; add() uses both
    // within one call.
    const std::string &m_Key;
    std::vector<CollectedLayer::Part> m_Parts;
    // Copies m_Key while the members are initialised, which happens in the order of declaration,
    // so m_Key has to stay declared above it.
    CollectedLayer::Part m_Points{CollectedLayer::Part::POINTS, false, {{}}, m_Key};
    AxisRange m_X, m_Y, m_Z;
};

} // namespace

long CollectedLayer::add(const OGRGeometry &geometry, bool swapXY, const std::string &key)
{
    GeometryWalk walk(swapXY, key);
    const long status = walk.walk(geometry);
    if (status == 0)
        walk.moveInto(*this);
    return status;
}

} // namespace TQTIN_3_12_0
