#pragma once

#include <tqtools3d/import/TUVIKImporter.h>

#include <string>
#include <vector>

namespace tqtest {

/// Importer that records every call it receives as a line of text
/// ("startLine", "point 1 2 3", ...), and that can be told to fail.
class RecordingImporter : public TQTIN_3_12_0::TUVIKImporter {
public:
    long startImport() override;
    void endImport() override;
    void startLine() override;
    void endLine() override;
    void startPoly() override;
    void endPoly() override;
    void startPolyIsland() override;
    void endPolyIsland() override;
    void startSymbol() override;
    void endSymbol() override;
    void startSounding() override;
    void endSounding() override;
    void startSpotHeight() override;
    void endSpotHeight() override;
    long point(TUVIKCompGeom::TUVIKVector3D vertex) override;
    long point(TUVIKPP_3_12_0::TUVIKArray<double> const &vertex) override;

    IMPORT_FEATURETYPE featureType() const { return m_FeatureType; }

    std::vector<std::string> calls;
    long startStatus = 0;         ///< returned by startImport
    long failingPointStatus = 0;  ///< returned by the point call numbered failAtPoint
    unsigned int failAtPoint = 0; ///< 1-based; 0 never fails
    unsigned int pointsSeen = 0;
    std::vector<IMPORT_FEATURETYPE> kindAtPoint; ///< m_FeatureType seen by each point call

private:
    long recordPoint(std::string text);
};

} // namespace tqtest
