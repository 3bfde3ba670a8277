#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/import/TUVIKExporter.h>
#include <tqtools3d/import/TUVIKImporter.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>
#include <tqtools3d/platform/filelayer/ioprocclass.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKSList.h>
#include <tqtools3d/platform/foundation/TUVIKUString.h>

#include <string>
#include <vector>

namespace TQTIN_3_12_0 {

/// Internal description of one point kind (read operation, record places, importer brackets).
struct LayerPointKind;

/// Streams the features of a file layer into an importer.
///
/// exportTo(importer) sends every feature inside the layer's cover: all
/// lines, then all polygons with their islands, then all symbols, soundings
/// and spot heights, with stored integers converted by the scaler of the
/// layer's coordinate system. exportTo(importer, attribute) with a non-empty
/// attribute name sends only the point features of the layer's schema kind,
/// each with the attribute's database value as its third coordinate, looked
/// up 50 keys at a time. The exporter holds the layer by reference and never
/// owns it; the layer must outlive every call.
class TQTOOLS3D_EXPORT TUVIKLayerExporter : public TUVIKExporter {
public:
    /// Number of keyed features looked up by one statement.
    static constexpr int KEY_BATCH = 50;

    explicit TUVIKLayerExporter(TUVIKPP_3_12_0::TUVIKFileLayer &layer);
    /// Copies and assignments refer to the same layer as `other`.
    TUVIKLayerExporter(const TUVIKLayerExporter &other);
    TUVIKLayerExporter &operator=(const TUVIKLayerExporter &other);
    ~TUVIKLayerExporter() override;

    /// The whole layer into `importer`; 0 or the first non-zero status met.
    long exportTo(TUVIKImporter &importer) override;
    /// The whole layer when `attribute` is empty, else its point features with
    /// the attribute's value as height.
    long exportTo(TUVIKImporter &importer, const TUVIKPP_3_12_0::TUVIKUString &attribute);

private:
    using PointNodes = TUVIKPP_3_12_0::TUVIKSList<const TUVIKPP_3_12_0::TUVIKFLPointNode *>;
    using Positions = TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>>;
    /// The narrow (UTF-8) text of each gathered key, as its statement and rows use it.
    using KeyTexts = std::vector<std::string>;

    /// Both entries: `attribute` is null for the whole-layer entry.
    long runExport(TUVIKImporter &importer, const TUVIKPP_3_12_0::TUVIKUString *attribute);
    long layerSplitter(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source);
    long layerAttribSplit(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                          const TUVIKPP_3_12_0::TUVIKUString &attribute);
    long procSymbols(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source, const PointNodes &nodes,
                     TUVIKPP_3_12_0::TUVIKUString attribute);
    long procSoundings(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source, const PointNodes &nodes,
                       TUVIKPP_3_12_0::TUVIKUString attribute);
    long procSpots(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source, const PointNodes &nodes,
                   TUVIKPP_3_12_0::TUVIKUString attribute);
    /// Gathers, looks up and sends the points of one list, for one kind.
    long procPoints(const LayerPointKind &kind, TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                    const PointNodes &nodes, const TUVIKPP_3_12_0::TUVIKUString &attribute);
    /// Looks up the first `count` keys; writes one (x, y, value) point per
    /// matched key into `points`, in the database's row order; returns their number.
    long processKeys(const TUVIKPP_3_12_0::TUVIKUString &attribute, int count, const KeyTexts &keyTexts,
                     Positions &positions, Positions &points);

    TUVIKPP_3_12_0::TUVIKFileLayer *m_Layer; ///< never null; held, not owned
};

} // namespace TQTIN_3_12_0
