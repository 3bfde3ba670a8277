/*
 * Tracks which kind of feature is being delivered: each start call stores its kind in
 * m_FeatureType and each end call sets it back to IMPORT_NONE. Only one kind is held at a time,
 * with no stack behind it. The calls do not check their order, so pairing them is up to the
 * caller.
 */
#include <tqtools3d/import/TUVIKImporter.h>

namespace TQTIN_3_12_0 {

TUVIKImporter::TUVIKImporter() : m_FeatureType(IMPORT_NONE) {}

TUVIKImporter::TUVIKImporter(const TUVIKImporter &other) : TUVIKObject(other), m_FeatureType(other.m_FeatureType) {}

TUVIKImporter &TUVIKImporter::operator=(const TUVIKImporter &other)
{
    if (this != &other) {
        TUVIKObject::operator=(other);
        m_FeatureType = other.m_FeatureType;
    }
    return *this;
}

TUVIKImporter::~TUVIKImporter() = default;

void TUVIKImporter::startLine() { m_FeatureType = IMPORT_LINE; }
void TUVIKImporter::endLine() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startPoly() { m_FeatureType = IMPORT_POLY; }
void TUVIKImporter::endPoly() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startPolyIsland() { m_FeatureType = IMPORT_POLYISLAND; }
// Does not return to an enclosing kind: after startPoly, startPolyIsland and endPolyIsland the
// type is IMPORT_NONE, not IMPORT_POLY.
void TUVIKImporter::endPolyIsland() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startName() { m_FeatureType = IMPORT_NAME; }
void TUVIKImporter::endName() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startSymbol() { m_FeatureType = IMPORT_SYMBOL; }
void TUVIKImporter::endSymbol() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startSounding() { m_FeatureType = IMPORT_SOUNDING; }
void TUVIKImporter::endSounding() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startSpotHeight() { m_FeatureType = IMPORT_SPOTHEIGHT; }
void TUVIKImporter::endSpotHeight() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startPointSet() { m_FeatureType = IMPORT_POINTSET; }
void TUVIKImporter::endPointSet() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startLineSet() { m_FeatureType = IMPORT_LINESET; }
void TUVIKImporter::endLineSet() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startPolyonSet() { m_FeatureType = IMPORT_POLYGONSET; }
void TUVIKImporter::endPolygonSet() { m_FeatureType = IMPORT_NONE; }
void TUVIKImporter::startNameSet() { m_FeatureType = IMPORT_NAMESET; }
void TUVIKImporter::endNameSet() { m_FeatureType = IMPORT_NONE; }

// Converts in from the first system to the second and passes on the status of the transform, which
// callers must check before they read out. The feature type plays no part.
long TUVIKImporter::transformPoint(TUVIKPP_3_12_0::TUVIKCoordSystem const &first,
                                   TUVIKPP_3_12_0::TUVIKCoordSystem const &second,
                                   TUVIKPP_3_12_0::TUVIKArray<double> const &in,
                                   TUVIKPP_3_12_0::TUVIKArray<double> &out) const
{
    return first.transform(second, in, out);
}

} // namespace TQTIN_3_12_0
