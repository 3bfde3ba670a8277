#pragma once

#include "PointKinds.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>

namespace TQTIN_3_12_0 {

/// Sends every point of `nodes` as the kind's start call, one point (x, y,
/// and z when the record's flag word says the position has one) and the end
/// call. Needs a usable scaler on `coSys` (one whose status is 0): without
/// one, the first point ends the export with NO_SCALER.
long exportPoints(const LayerPointKind &kind, TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                  const TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes &nodes,
                  const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys);

inline long exportSymbols(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                          const TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes &nodes,
                          const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys)
{
    return exportPoints(SYMBOL_KIND, importer, source, nodes, coSys);
}

inline long exportSoundings(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                            const TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes &nodes,
                            const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys)
{
    return exportPoints(SOUNDING_KIND, importer, source, nodes, coSys);
}

inline long exportSpots(TUVIKImporter &importer, TUVIKPP_3_12_0::ioprocclass &source,
                        const TUVIKPP_3_12_0::TUVIKFileLayer::PointNodes &nodes,
                        const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys)
{
    return exportPoints(SPOTHEIGHT_KIND, importer, source, nodes, coSys);
}

} // namespace TQTIN_3_12_0
