#pragma once

#include <tqtools3d/import/TUVIKImporter.h>
#include <tqtools3d/platform/filelayer/FeatureStruct.h>
#include <tqtools3d/platform/filelayer/ioprocclass.h>

#include <cstddef>

namespace TQTIN_3_12_0 {

/// What differs between symbols, soundings and spot heights: the source's
/// read operation, the places of raw x, y and z in the kind's geometry
/// record, and the importer's brackets.
struct LayerPointKind {
    TUVIKPP_3_12_0::FeatureStruct *(TUVIKPP_3_12_0::ioprocclass::*read)(long feature, long point, long &status);
    std::size_t xOffset;
    std::size_t yOffset;
    std::size_t zOffset;
    void (TUVIKImporter::*start)();
    void (TUVIKImporter::*end)();
};

inline const LayerPointKind SYMBOL_KIND{&TUVIKPP_3_12_0::ioprocclass::SymGet,  TUVIKPP_3_12_0::SymGeometry::X_OFFSET,
                                        TUVIKPP_3_12_0::SymGeometry::Y_OFFSET, TUVIKPP_3_12_0::SymGeometry::Z_OFFSET,
                                        &TUVIKImporter::startSymbol,           &TUVIKImporter::endSymbol};
inline const LayerPointKind SOUNDING_KIND{&TUVIKPP_3_12_0::ioprocclass::SndGet,  TUVIKPP_3_12_0::SndGeometry::X_OFFSET,
                                          TUVIKPP_3_12_0::SndGeometry::Y_OFFSET, TUVIKPP_3_12_0::SndGeometry::Z_OFFSET,
                                          &TUVIKImporter::startSounding,         &TUVIKImporter::endSounding};
inline const LayerPointKind SPOTHEIGHT_KIND{
    &TUVIKPP_3_12_0::ioprocclass::SphGet,  TUVIKPP_3_12_0::SphGeometry::X_OFFSET, TUVIKPP_3_12_0::SphGeometry::Y_OFFSET,
    TUVIKPP_3_12_0::SphGeometry::Z_OFFSET, &TUVIKImporter::startSpotHeight,       &TUVIKImporter::endSpotHeight};

} // namespace TQTIN_3_12_0
