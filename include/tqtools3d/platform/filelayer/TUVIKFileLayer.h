#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKCover.h>
#include <tqtools3d/platform/filelayer/TUVIKFLIndexNode.h>
#include <tqtools3d/platform/filelayer/TUVIKFLSchemaConfig.h>
#include <tqtools3d/platform/filelayer/TUVIKSpatialObject.h>
#include <tqtools3d/platform/filelayer/TUVIKTextualAttributes.h>
#include <tqtools3d/platform/filelayer/ioprocclass.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKSList.h>

#include <cstdint>
#include <memory>

namespace TUVIKPP_3_12_0 {

/// Modes of opening a feature source.
struct TUVIKFileLayerStore;

struct TUVIK {
    enum OPEN_MODE : int { OPEN_READ = 0, OPEN_WRITE = 1 };
};

/// A file layer held in memory: lines, polygons with islands, symbols,
/// soundings and spot heights as stored integers, in one coordinate system
/// (whose scaler maps them to coordinates), with a cover, a schema type and
/// optionally the database attributes of its features.
///
/// Features are numbered 1, 2, 3, ... in the order they are added, whatever
/// their kind. A point feature has one key and up to 65 536 points, numbered
/// from 0. The layer owns its features, its index nodes and its one feature
/// source; callers never free what it hands out.
class TQPLATFORM_EXPORT TUVIKFileLayer : public TUVIKSpatialObject, public TUVIKGeographicFeature {
public:
    enum POINT_KIND { POINT_SYMBOL, POINT_SOUNDING, POINT_SPOTHEIGHT };
    /// Stored position of one point; `z` is kept only when `hasZ` is set.
    struct RawPosition {
        std::int32_t x;
        std::int32_t y;
        std::int32_t z;
        bool hasZ;
    };
    using BoxNodes = TUVIKSList<const TUVIKFLBoxNode *>;
    using PointNodes = TUVIKSList<const TUVIKFLPointNode *>;
    using IndexNodes = TUVIKSList<const TUVIKFLIndexNode *>;

    /// An empty layer without a cover, in a copy of `coSys`.
    TUVIKFileLayer(const TUVIKCoordSystem &coSys, unsigned long schemaType);
    ~TUVIKFileLayer() override;
    TUVIKFileLayer(const TUVIKFileLayer &) = delete;
    TUVIKFileLayer &operator=(const TUVIKFileLayer &) = delete;

    void setCover(const TUVIKCover &cover);
    void removeCover();
    /// A line of `coordinates.size() / dimensions` vertices (`dimensions` 2 to 4:
    /// x, y, and optionally z and a measure).
    long addLine(const TUVIKArray<long> &coordinates, std::uint32_t dimensions);
    /// A polygon: the outer ring and its islands, all with `dimensions` values per vertex.
    long addPolygon(const TUVIKArray<long> &outer, const TUVIKArray<TUVIKArray<long>> &islands,
                    std::uint32_t dimensions);
    /// A point feature of one key (narrow text, at most 77 bytes) and its points.
    long addPointFeature(POINT_KIND kind, const char *key, const TUVIKArray<RawPosition> &points);
    /// Marks a line or polygon as deleted: its reader is told to pass it over.
    long markSkipped(long featureNumber);
    long getNumFeatures() const;

    /// Opens the layer's feature source. Only reading (mode 0) is offered;
    /// opens may nest, each with its own closeSource(). The source is returned
    /// even when `status` is non-zero, for closeSource().
    virtual ioprocclass &getAndOpenSource(long &status, TUVIK::OPEN_MODE mode);
    /// Closes the source opened by getAndOpenSource().
    virtual long closeSource(ioprocclass &source);

    const TUVIKCover *getCover() const override;

    /// Appends the index nodes of the features whose extent overlaps `cover`
    /// (closed), in the order the features were added: areas to `areas`, lines
    /// to `lines`, symbols, soundings and spot heights to their lists. The
    /// other lists are for kinds this layer does not hold and stay as given.
    virtual long query(const TUVIKCover &cover, BoxNodes &areas, BoxNodes &lines, BoxNodes &otherBoxes,
                       PointNodes &symbols, PointNodes &soundings, PointNodes &spotHeights, IndexNodes &index1,
                       IndexNodes &index2, IndexNodes &index3, IndexNodes &index4, IndexNodes &index5,
                       IndexNodes &index6) const;

    const TUVIKCoordSystem &getCoSys() const;
    const TUVIKFLSchemaConfig &getConfig() const;
    TUVIKFLSchemaConfig &getConfig();

private:
    long addShape(bool isLine, const TUVIKArray<long> &outer, const TUVIKArray<TUVIKArray<long>> &islands,
                  std::uint32_t dimensions);

    std::unique_ptr<TUVIKFileLayerStore> m_Store;
};

} // namespace TUVIKPP_3_12_0
