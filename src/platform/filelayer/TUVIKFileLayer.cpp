/*
 * Keeps a map layer in memory: lines, polygons and point features are added, numbered from 1 in
 * that order, and later found by extent. An add appends to several lists in the store that refer
 * to one another by position, so entries must stay where they are. A query compares the stored
 * extents with a cover and hands out pointers to index nodes, while the geometry itself is read
 * through the layer's source between getAndOpenSource and closeSource.
 */
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>

#include "FileLayerStore.h"

#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKFileLayerStatus;
using Kind = TUVIKFileLayerStore::Kind;
using Shape = TUVIKFileLayerStore::Shape;
using PointFeature = TUVIKFileLayerStore::PointFeature;

namespace {

// Index nodes hold the point number in 16 bits, so numbers 0 to 65535 allow 65536 points.
constexpr std::size_t MAX_POINTS_PER_FEATURE = std::size_t(std::numeric_limits<std::uint16_t>::max()) + 1;

bool validRing(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
{
    // An empty ring passes, which is how shapes without vertices get into a layer. The lower limit
    // is tested first, so the remainder is never taken by zero.
    return dimensions >= 2 && dimensions <= IOPRawLine::MAX_DIMENSIONS && coordinates.size() % dimensions == 0;
}

// Grows the shape's stored extent by the vertices of one ring.
void extend(Shape &feature, const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
{
    for (std::uint32_t i = 0; i < coordinates.size(); i += dimensions) {
        const long x = coordinates[i];
        const long y = coordinates[i + 1];
        // A maximum below the minimum marks an extent that is still empty, as a new Shape has it.
        // The first vertex (5, 7) sets 5 to 5 and 7 to 7; (2, 9) then widens this to 2 to 5 and 7
        // to 9.
        if (feature.maxX < feature.minX) {
            feature.minX = feature.maxX = x;
            feature.minY = feature.maxY = y;
            continue;
        }
        feature.minX = std::min(feature.minX, x);
        feature.maxX = std::max(feature.maxX, x);
        feature.minY = std::min(feature.minY, y);
        feature.maxY = std::max(feature.maxY, y);
    }
}

// Stored values become coordinates through a usable scaler; without one the
// stored values are compared with the cover as they are.
struct StoredToCover {
    explicit StoredToCover(const TUVIKCoordSystem &coSys)
    {
        // The scaler is only borrowed, so the coordinate system must outlive this object.
        const TUVIKScaler *candidate = coSys.getScaler();
        scaler = candidate && candidate->getStatus() == 0 ? candidate : nullptr;
    }
    double x(long stored) const { return scaler ? scaler->toReal(stored, 0) : static_cast<double>(stored); }
    double y(long stored) const { return scaler ? scaler->toReal(stored, 1) : static_cast<double>(stored); }

    const TUVIKScaler *scaler;
};

} // namespace

TUVIKFileLayer::TUVIKFileLayer(const TUVIKCoordSystem &coSys, unsigned long schemaType)
    : m_Store(std::make_unique<TUVIKFileLayerStore>(coSys, schemaType))
{
}

TUVIKFileLayer::~TUVIKFileLayer() = default;

void TUVIKFileLayer::setCover(const TUVIKCover &cover) { m_Store->cover.emplace(cover); }

void TUVIKFileLayer::removeCover() { m_Store->cover.reset(); }

long TUVIKFileLayer::addLine(const TUVIKArray<long> &coordinates, std::uint32_t dimensions)
{
    if (!validRing(coordinates, dimensions))
        return Status::BAD_GEOMETRY;
    return addShape(true, coordinates, {}, dimensions);
}

long TUVIKFileLayer::addPolygon(const TUVIKArray<long> &outer, const TUVIKArray<TUVIKArray<long>> &islands,
                                std::uint32_t dimensions)
{
    if (!validRing(outer, dimensions))
        return Status::BAD_GEOMETRY;
    // All rings are checked before anything is stored, so a refused polygon leaves the layer as it
    // was.
    for (const TUVIKArray<long> &island : islands)
        if (!validRing(island, dimensions))
            return Status::BAD_GEOMETRY;
    return addShape(false, outer, islands, dimensions);
}

// Expects rings that validRing has accepted, because extend reads an x and a y for each vertex
// without checking again.
long TUVIKFileLayer::addShape(bool isLine, const TUVIKArray<long> &outer, const TUVIKArray<TUVIKArray<long>> &islands,
                              std::uint32_t dimensions)
{
    Shape shape;
    shape.dimensions = dimensions;
    shape.coordinates = outer;
    shape.islands.assign(islands.begin(), islands.end());
    // Only the outer ring counts for the extent; islands do not widen it.
    extend(shape, outer, dimensions);
    // Taken before the node is appended below, so it is the index that node will get. The shape's
    // own index in the next line works the same way.
    shape.node = m_Store->boxNodes.size();
    m_Store->features.push_back({isLine ? Kind::Line : Kind::Area, static_cast<std::uint32_t>(m_Store->shapes.size())});
    m_Store->shapes.push_back(std::move(shape));
    // The feature is already in the list, so the list's size is its number, 1 for the first.
    m_Store->boxNodes.emplace_back(static_cast<long>(m_Store->features.size()));
    return Status::OK;
}

long TUVIKFileLayer::addPointFeature(POINT_KIND kind, const char *key, const TUVIKArray<RawPosition> &points)
{
    // Unlike a line or polygon, a point feature may not be empty.
    if (points.empty())
        return Status::BAD_GEOMETRY;
    if (points.size() > MAX_POINTS_PER_FEATURE)
        return Status::TOO_MANY_POINTS;
    const std::size_t keyLength = key ? std::strlen(key) : 0;
    // The key must stay at least one byte short of the capacity. MemorySource::readPoint relies on
    // this test when it fills a record.
    if (keyLength >= FeatureStruct::KEY_CAPACITY)
        return Status::KEY_TOO_LONG;
    PointFeature feature;
    feature.key.assign(key ? key : "", keyLength);
    feature.firstPoint = m_Store->points.size();
    feature.count = points.size();
    // Any kind other than symbol and sounding is stored as a spot height.
    const Kind stored = kind == POINT_SYMBOL     ? Kind::Symbol
                        : kind == POINT_SOUNDING ? Kind::Sounding
                                                 : Kind::SpotHeight;
    m_Store->features.push_back({stored, static_cast<std::uint32_t>(m_Store->pointFeatures.size())});
    m_Store->pointFeatures.push_back(std::move(feature));
    m_Store->points.insert(m_Store->points.end(), points.begin(), points.end());
    const long number = static_cast<long>(m_Store->features.size());
    // Adds one node per point in the same order, so points and pointNodes stay in step and
    // firstPoint serves for both. query depends on this.
    for (std::uint32_t point = 0; point < points.size(); ++point)
        m_Store->pointNodes.emplace_back(number, static_cast<std::uint16_t>(point));
    return Status::OK;
}

// Works for lines and polygons only; the number of a point feature gives NO_SUCH_FEATURE. A marked
// shape keeps its number and is still listed by query, and the source then reports it as skipped.
long TUVIKFileLayer::markSkipped(long featureNumber)
{
    const TUVIKFileLayerStore::Entry *entry = m_Store->find(featureNumber, Kind::Line);
    if (!entry)
        entry = m_Store->find(featureNumber, Kind::Area);
    if (!entry)
        return Status::NO_SUCH_FEATURE;
    m_Store->shapes[entry->index].skipped = true;
    return Status::OK;
}

long TUVIKFileLayer::getNumFeatures() const { return static_cast<long>(m_Store->features.size()); }

// The source is returned even when opening failed, so the caller must check the status. Each
// successful open has to be matched by a closeSource.
ioprocclass &TUVIKFileLayer::getAndOpenSource(long &status, TUVIK::OPEN_MODE mode)
{
    status = m_Store->source.open(mode);
    return m_Store->source;
}

long TUVIKFileLayer::closeSource(ioprocclass &source)
{
    // Compared by address, so another layer's source is refused and this layer's open count stays
    // unchanged.
    if (&source != &m_Store->source)
        return Status::SOURCE_NOT_OPEN;
    return m_Store->source.close();
}

// Points to the layer's own cover, or is null if none is set; removeCover makes the pointer
// invalid.
const TUVIKCover *TUVIKFileLayer::getCover() const { return m_Store->cover ? &*m_Store->cover : nullptr; }

// Found nodes are appended, so the lists keep what they already held, and the unnamed lists
// receive nothing. The node pointers belong to the layer and are usable as long as it lives.
long TUVIKFileLayer::query(const TUVIKCover &cover, BoxNodes &areas, BoxNodes &lines, BoxNodes &, PointNodes &symbols,
                           PointNodes &soundings, PointNodes &spotHeights, IndexNodes &, IndexNodes &, IndexNodes &,
                           IndexNodes &, IndexNodes &, IndexNodes &) const
{
    const TUVIKnBox<double, 2> &extent = cover.getExtent();
    const StoredToCover toCover(m_Store->coSys);
    // True when the boxes overlap or just touch: with a cover from 0 to 10, a shape from 10 to 15
    // is still found. It need not lie wholly within the cover.
    const auto inside = [&](long minX, long minY, long maxX, long maxY) {
        return !(toCover.x(maxX) < extent.getMin(0) || toCover.x(minX) > extent.getMax(0) ||
                 toCover.y(maxY) < extent.getMin(1) || toCover.y(minY) > extent.getMax(1));
    };
    for (const TUVIKFileLayerStore::Entry &entry : m_Store->features) {
        switch (entry.kind) {
        case Kind::Line:
        case Kind::Area: {
            // A shape without vertices has no extent to compare; it is listed
            // so that readers see it and pass it over themselves.
            const Shape &shape = m_Store->shapes[entry.index];
            const bool noVertices = shape.maxX < shape.minX;
            if (noVertices || inside(shape.minX, shape.minY, shape.maxX, shape.maxY))
                (entry.kind == Kind::Line ? lines : areas).append(&m_Store->boxNodes[shape.node]);
            break;
        }
        default: {
            PointNodes &list = entry.kind == Kind::Symbol     ? symbols
                               : entry.kind == Kind::Sounding ? soundings
                                                              : spotHeights;
            const PointFeature &feature = m_Store->pointFeatures[entry.index];
            // Points are tested one by one, so a feature may be listed with only some of its
            // points.
            for (std::size_t point = feature.firstPoint; point < feature.firstPoint + feature.count; ++point) {
                const long x = m_Store->points[point].x;
                const long y = m_Store->points[point].y;
                // A point is passed as a box of zero size, which lets the same test serve for
                // shapes and points.
                if (inside(x, y, x, y))
                    list.append(&m_Store->pointNodes[point]);
            }
            break;
        }
        }
    }
    return Status::OK;
}

const TUVIKCoordSystem &TUVIKFileLayer::getCoSys() const { return m_Store->coSys; }

const TUVIKFLSchemaConfig &TUVIKFileLayer::getConfig() const { return m_Store->config; }

TUVIKFLSchemaConfig &TUVIKFileLayer::getConfig() { return m_Store->config; }

} // namespace TUVIKPP_3_12_0
