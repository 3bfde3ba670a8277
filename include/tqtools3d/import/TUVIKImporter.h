#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/geometry/TUVIKVector3D.h>

#include <cstdint>

namespace TQTIN_3_12_0 {

/// Consumer of the feature stream.
///
/// A producer calls startImport() once, then for every feature a start call,
/// its point() calls and the matching end call, and endImport() at the end of
/// a successful export. A non-zero status from startImport() or point() ends
/// the export at once. The base start and end calls keep m_FeatureType, the
/// kind of the feature whose start came last and whose end has not come yet;
/// an override that wants it kept calls the base operation.
class TQTOOLS3D_EXPORT TUVIKImporter : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// Kind of feature being received.
    enum IMPORT_FEATURETYPE : std::int32_t {
        IMPORT_NONE = 0,
        IMPORT_LINE = 1,
        IMPORT_POLY = 2,
        IMPORT_NAME = 3,
        IMPORT_POLYISLAND = 4,
        IMPORT_SYMBOL = 5,
        IMPORT_SOUNDING = 6,
        IMPORT_SPOTHEIGHT = 7,
        IMPORT_POINTSET = 9,
        IMPORT_LINESET = 10,
        IMPORT_POLYGONSET = 11,
        IMPORT_NAMESET = 12
    };

    /// Type of an attribute, as stored by the attribute mapper.
    enum IMPORT_ATTRIBTYPE : std::int32_t {
        ATTRIB_UNKNOWN = 0,
        ATTRIB_TEXT = 1,
        ATTRIB_INTEGER = 2,
        ATTRIB_REAL = 3,
        ATTRIB_DATE = 4,
        ATTRIB_BOOLEAN = 5
    };

    TUVIKImporter();
    TUVIKImporter(const TUVIKImporter &other);
    TUVIKImporter &operator=(const TUVIKImporter &other);
    ~TUVIKImporter() override;

    /// First call of an export; a non-zero status stops it before anything else.
    virtual long startImport() = 0;
    /// Last call of a successful export.
    virtual void endImport() = 0;

    virtual void startLine();
    virtual void endLine();
    virtual void startPoly();
    virtual void endPoly();
    virtual void startPolyIsland();
    virtual void endPolyIsland();
    virtual void startName();
    virtual void endName();
    virtual void startSymbol();
    virtual void endSymbol();
    virtual void startSounding();
    virtual void endSounding();
    virtual void startSpotHeight();
    virtual void endSpotHeight();
    virtual void startPointSet();
    virtual void endPointSet();
    virtual void startLineSet();
    virtual void endLineSet();
    virtual void startPolyonSet();
    virtual void endPolygonSet();
    virtual void startNameSet();
    virtual void endNameSet();

    /// One vertex as a 3-D vector (for hosts' producers).
    virtual long point(TUVIKCompGeom::TUVIKVector3D vertex) = 0;
    /// One vertex as 2 (x, y) or 3 (x, y, z) values; the array is valid only during the call.
    virtual long point(TUVIKPP_3_12_0::TUVIKArray<double> const &vertex) = 0;

protected:
    /// Carries `in` from `first` into `second`; returns the status of that transform.
    long transformPoint(TUVIKPP_3_12_0::TUVIKCoordSystem const &first, TUVIKPP_3_12_0::TUVIKCoordSystem const &second,
                        TUVIKPP_3_12_0::TUVIKArray<double> const &in, TUVIKPP_3_12_0::TUVIKArray<double> &out) const;

    IMPORT_FEATURETYPE m_FeatureType;
};

} // namespace TQTIN_3_12_0
