#pragma once

#include <tqtools3d/import/TUVIKImporter.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>
#include <tqtools3d/platform/filelayer/ioprocclass.h>

namespace TQTIN_3_12_0 {

/// Sends the lines of `nodes`, each as startLine, its vertices and endLine.
long exportLines(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                 const TUVIKPP_3_12_0::TUVIKFileLayer::BoxNodes &nodes, const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys);

/// Sends the polygons of `nodes` with their islands.
long exportPolys(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                 const TUVIKPP_3_12_0::TUVIKFileLayer::BoxNodes &nodes, const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys);

/// The scaler of `coSys` when it has one whose status is 0, else null.
const TUVIKPP_3_12_0::TUVIKScaler *usableScaler(const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys);

/// Converts one stored vertex with `scaler` (the usable scaler of the
/// layer's coordinate system, looked up once per list) into `vertex` (2
/// values, or 3 from the first three when the vertex has more than 2) and
/// sends it. Without a usable scaler the vertex is dropped and 0 returned.
/// Inline: it runs once per vertex of every line and ring.
inline long exportRawPoint(const TUVIKPP_3_12_0::TUVIKArray<long> &raw, TUVIKImporter &importer,
                           const TUVIKPP_3_12_0::TUVIKScaler *scaler, TUVIKPP_3_12_0::TUVIKArray<double> &vertex)
{
    if (!scaler || raw.size() < 2)
        return 0;
    const bool withZ = raw.size() > 2;
    vertex.setSize(withZ ? 3 : 2);
    // Both values first, then both stores: the stores do not make the
    // compiler read the scaler again, so x and y leave as one pair.
    const double x = scaler->toReal(raw[0], 0);
    const double y = scaler->toReal(raw[1], 1);
    vertex[0] = x;
    vertex[1] = y;
    if (withZ)
        vertex[2] = scaler->toReal(raw[2], 2);
    return importer.point(vertex);
}

} // namespace TQTIN_3_12_0
