#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/import/TUVIKImporter.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

namespace TQTIN_3_12_0 {

/// Producer of the feature stream: streams its features into an importer and
/// returns 0 or the first non-zero status met, from the importer or its own
/// source, unchanged.
class TQTOOLS3D_EXPORT TUVIKExporter : public TUVIKPP_3_12_0::TUVIKObject {
public:
    TUVIKExporter();
    TUVIKExporter(const TUVIKExporter &other);
    TUVIKExporter &operator=(const TUVIKExporter &other);
    ~TUVIKExporter() override;

    virtual long exportTo(TUVIKImporter &importer) = 0;
};

} // namespace TQTIN_3_12_0
