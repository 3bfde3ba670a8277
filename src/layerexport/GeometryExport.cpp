#include "GeometryExport.h"

#include <tqtools3d/platform/coord/TUVIKScaler.h>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::IOPRawLine;
using TUVIKPP_3_12_0::IOPRawPoly;
using TUVIKPP_3_12_0::ioprocclass;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKFLBoxNode;
using TUVIKPP_3_12_0::TUVIKScaler;
using TUVIKPP_3_12_0::TUVIKType;
using BoxNodes = TUVIKPP_3_12_0::TUVIKFileLayer::BoxNodes;

const TUVIKScaler *usableScaler(const TUVIKCoordSystem &coSys)
{
    const TUVIKScaler *scaler = coSys.getScaler();
    return scaler && scaler->getStatus() == 0 ? scaler : nullptr;
}

long exportLines(TUVIKImporter &importer, ioprocclass &source, const BoxNodes &nodes, const TUVIKCoordSystem &coSys)
{
    const TUVIKScaler *scaler = usableScaler(coSys);
    TUVIKArray<double> vertex(3);
    for (const TUVIKFLBoxNode *node : nodes) {
        bool skip = false;
        long status = 0;
        TUVIKType<IOPRawLine> line =
            source.getLinePoints(node->getFeatureNumber(), true, false, nullptr, nullptr, nullptr, skip, status);
        if (status != 0)
            return status;
        if (skip || !line || !line->firstPoint())
            continue;
        importer.startLine();
        do {
            if (const long pointStatus = exportRawPoint(line->getPoint(), importer, scaler, vertex))
                return pointStatus;
        } while (line->nextPoint());
        importer.endLine();
    }
    return 0;
}

namespace {

// Sends the vertices of one ring from its first. The ring's read status is
// examined before every vertex and once more after the last, so that a ring
// that could not be read to its end stops the export instead of arriving
// shortened as if whole.
long exportRing(IOPRawPoly &ring, TUVIKImporter &importer, const TUVIKScaler *scaler, long &status,
                TUVIKArray<double> &vertex)
{
    do {
        if (status != 0)
            return status;
        if (const long pointStatus = exportRawPoint(ring.getPoint(), importer, scaler, vertex))
            return pointStatus;
    } while (ring.nextPoint(status));
    return status;
}

} // namespace

long exportPolys(TUVIKImporter &importer, ioprocclass &source, const BoxNodes &nodes, const TUVIKCoordSystem &coSys)
{
    const TUVIKScaler *scaler = usableScaler(coSys);
    TUVIKArray<double> vertex(3);
    for (const TUVIKFLBoxNode *node : nodes) {
        bool skip = false;
        long status = 0;
        TUVIKType<IOPRawPoly> polygon =
            source.getPolyPoints(node->getFeatureNumber(), true, false, nullptr, nullptr, nullptr, skip, status);
        if (status != 0)
            return status;
        if (skip || !polygon || !polygon->firstPoint())
            continue;
        importer.startPoly();
        if (const long ringStatus = exportRing(*polygon, importer, scaler, status, vertex))
            return ringStatus;
        if (polygon->getNumIslands() != 0) {
            for (const TUVIKType<IOPRawPoly> &entry : polygon->getIslands()) {
                // The islands belong to the polygon this function owns: each is
                // taken out of its entry and released before the next.
                TUVIKType<IOPRawPoly> island(const_cast<TUVIKType<IOPRawPoly> &>(entry));
                if (!island || !island->firstPoint())
                    continue;
                importer.startPolyIsland();
                if (const long ringStatus = exportRing(*island, importer, scaler, status, vertex))
                    return ringStatus;
                importer.endPolyIsland();
            }
        }
        importer.endPoly();
    }
    return 0;
}

} // namespace TQTIN_3_12_0
