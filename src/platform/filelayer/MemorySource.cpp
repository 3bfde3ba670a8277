/*
 * Serves the features of an in-memory layer to its readers. A reader opens the source, fetches
 * lines, polygons or single points by feature number and closes it again; fetches are refused
 * while no open is outstanding. Lines and polygons come back as new objects, which point into the
 * stored vertices where they can, whereas points are written into records that belong to the
 * source.
 */
#include "MemorySource.h"

#include "FileLayerStore.h"

#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKFileLayerStatus;
using Kind = TUVIKFileLayerStore::Kind;

namespace {

// The stored coordinates with every value after x and y left out.
TUVIKArray<long> planar(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
{
    TUVIKArray<long> result(coordinates.size() / dimensions * 2);
    // Reads by whole vertices and writes by pairs: x y z x y z, six values at three dimensions,
    // becomes x y x y.
    for (std::uint32_t from = 0, to = 0; to < result.size(); from += dimensions, to += 2) {
        result[to] = coordinates[from];
        result[to + 1] = coordinates[from + 1];
    }
    return result;
}

// The stored vertices are read in place (the layer outlives its readers),
// except when values after x and y have to be left out.
template <typename Raw>
TUVIKType<Raw> makeRing(const TUVIKArray<long> &coordinates, std::uint32_t dimensions, bool withZ)
{
    // The planar values are a temporary, so they go to the constructor that copies them; the other
    // one keeps just a pointer.
    if (dimensions > 2 && !withZ)
        return TUVIKType<Raw>(new Raw(planar(coordinates, dimensions), 2));
    return TUVIKType<Raw>(new Raw(coordinates.data(), coordinates.size(), dimensions));
}

} // namespace

MemorySource::MemorySource(const TUVIKFileLayerStore &store) : m_Store(store) {}

long MemorySource::open(int mode)
{
    if (mode != TUVIK::OPEN_READ)
        return Status::SOURCE_BAD_MODE;
    ++m_Opens;
    return Status::OK;
}

long MemorySource::close()
{
    // Without this test a close with no open would wrap the unsigned count, and the source would
    // count as open.
    if (m_Opens == 0)
        return Status::SOURCE_NOT_OPEN;
    --m_Opens;
    return Status::OK;
}

// The generalising flag, both windows and the tolerance are ignored, so the line comes back whole.
TUVIKType<IOPRawLine> MemorySource::getLinePoints(long feature, bool withZ, bool, const TUVIKArray<long> *,
                                                  const TUVIKArray<long> *, const double *, bool &skip, long &status)
{
    skip = false;
    status = m_Opens != 0 ? Status::OK : Status::SOURCE_NOT_OPEN;
    const TUVIKFileLayerStore::Entry *entry = m_Store.find(feature, Kind::Line);
    // A closed source takes precedence over an unknown feature number in the status.
    if (status == Status::OK && !entry)
        status = Status::NO_SUCH_FEATURE;
    if (status != Status::OK)
        return TUVIKType<IOPRawLine>();
    const TUVIKFileLayerStore::Shape *found = &m_Store.shapes[entry->index];
    // A skipped line gives an empty handle with status OK, so callers must test skip before they
    // use the result.
    if (found->skipped) {
        skip = true;
        return TUVIKType<IOPRawLine>();
    }
    return makeRing<IOPRawLine>(found->coordinates, found->dimensions, withZ);
}

TUVIKType<IOPRawPoly> MemorySource::getPolyPoints(long feature, bool withZ, bool, const TUVIKArray<long> *,
                                                  const TUVIKArray<long> *, const double *, bool &skip, long &status)
{
    skip = false;
    status = m_Opens != 0 ? Status::OK : Status::SOURCE_NOT_OPEN;
    const TUVIKFileLayerStore::Entry *entry = m_Store.find(feature, Kind::Area);
    if (status == Status::OK && !entry)
        status = Status::NO_SUCH_FEATURE;
    if (status != Status::OK)
        return TUVIKType<IOPRawPoly>();
    const TUVIKFileLayerStore::Shape *found = &m_Store.shapes[entry->index];
    if (found->skipped) {
        skip = true;
        return TUVIKType<IOPRawPoly>();
    }
    TUVIKType<IOPRawPoly> polygon = makeRing<IOPRawPoly>(found->coordinates, found->dimensions, withZ);
    // Islands share the outer ring's dimensions; addPolygon checked them against that count.
    for (const TUVIKArray<long> &island : found->islands)
        polygon->addIsland(makeRing<IOPRawPoly>(island, found->dimensions, withZ));
    return polygon;
}

// Common part of the three point getters. The feature must be of the kind asked for, so SymGet
// with a sounding's number gives NO_SUCH_FEATURE. The kind travels as an int because the header
// only forward declares the store that defines Kind.
template <typename Geometry>
FeatureStruct *MemorySource::readPoint(int kind, long feature, long point, Geometry &geometry, FeatureStruct &record,
                                       long &status)
{
    if (m_Opens == 0) {
        status = Status::SOURCE_NOT_OPEN;
        return nullptr;
    }
    const TUVIKFileLayerStore::Entry *entry = m_Store.find(feature, static_cast<Kind>(kind));
    if (!entry) {
        status = Status::NO_SUCH_FEATURE;
        return nullptr;
    }
    const TUVIKFileLayerStore::PointFeature *found = &m_Store.pointFeatures[entry->index];
    // Points count from 0 within their feature, so one with three points accepts 0 to 2.
    if (point < 0 || static_cast<std::uint32_t>(point) >= found->count) {
        status = Status::NO_SUCH_POINT;
        return nullptr;
    }
    // A feature's points lie side by side in the shared list: with firstPoint 10, point 2 is
    // element 12.
    const TUVIKFileLayer::RawPosition &position = m_Store.points[found->firstPoint + static_cast<std::size_t>(point)];
    // A missing z is written as 0, and only FLAG_HAS_Z tells it from a real 0.
    geometry.setPosition(position.x, position.y, position.hasZ ? position.z : 0);
    record.setKey(found->key.data(), found->key.size()); // the length was checked when the feature was added
    record.setFlags(position.hasZ ? FeatureStruct::FLAG_HAS_Z : 0u);
    record.setGeometry(geometry.m_Bytes);
    status = Status::OK;
    return &record;
}

FeatureStruct *MemorySource::SymGet(long feature, long point, long &status)
{
    return readPoint(static_cast<int>(Kind::Symbol), feature, point, m_SymGeometry, m_SymRecord, status);
}

FeatureStruct *MemorySource::SndGet(long feature, long point, long &status)
{
    return readPoint(static_cast<int>(Kind::Sounding), feature, point, m_SndGeometry, m_SndRecord, status);
}

FeatureStruct *MemorySource::SphGet(long feature, long point, long &status)
{
    return readPoint(static_cast<int>(Kind::SpotHeight), feature, point, m_SphGeometry, m_SphRecord, status);
}

} // namespace TUVIKPP_3_12_0
