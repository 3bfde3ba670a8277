/*
 * Runs one loop for symbols, soundings and spot heights; the kind supplies the read method, the
 * coordinate offsets and the bracket calls. Each record's raw integers are scaled to real
 * coordinates and sent as one point between the start and end calls. The first failure ends the
 * loop, and points sent before it are not taken back.
 */
#include "PointFeatureExport.h"

#include "GeometryExport.h"

#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::FeatureStruct;
using TUVIKPP_3_12_0::readInt32;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKFLPointNode;
using TUVIKPP_3_12_0::TUVIKScaler;

long exportPoints(const LayerPointKind &kind, TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                  const TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes &nodes,
                  const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys)
{
    // Tested before the scaler, so an empty list succeeds even where the layer has no usable
    // scaler.
    if (nodes.isEmpty())
        return 0;
    // A scaler in error would send NaN or infinite positions as if converted.
    const TUVIKScaler *scaler = usableScaler(coSys);
    if (!scaler)
        return TUVIKLayerExportStatus::NO_SCALER;
    TUVIKArray<double> point(3);
    for (const TUVIKFLPointNode *node : nodes) {
        long status = 0;
        // Read and checked before the start call, so a failed read leaves no feature open at the
        // importer.
        const FeatureStruct *record = (source.*kind.read)(node->getFeatureNumber(), node->getPointNumber(), status);
        if (status != 0)
            return status;
        const unsigned char *geometry = record ? record->getGeometry() : nullptr;
        if (!geometry)
            return TUVIKLayerExportStatus::NO_POINT_GEOMETRY;
        const bool withZ = (record->getFlags() & FeatureStruct::FLAG_HAS_Z) != 0;
        // The array is reused for all nodes; resizing it keeps the z of an earlier point out of a
        // flat one.
        point.setSize(withZ ? 3 : 2);
        // Both values before both stores, as for the vertices of lines.
        const double x = scaler->toReal(readInt32(geometry, kind.xOffset), 0);
        const double y = scaler->toReal(readInt32(geometry, kind.yOffset), 1);
        point[0] = x;
        point[1] = y;
        if (withZ)
            point[2] = scaler->toReal(readInt32(geometry, kind.zOffset), 2);
        (importer.*kind.start)();
        if (const long pointStatus = importer.point(point))
            return pointStatus;
        (importer.*kind.end)();
    }
    return 0;
}

} // namespace TQTIN_3_12_0
