// Out-of-line destructors of the file-layer interface classes.
#include <tqtools3d/platform/filelayer/TUVIKSpatialObject.h>
#include <tqtools3d/platform/filelayer/ioprocclass.h>

namespace TUVIKPP_3_12_0 {

TUVIKSpatialObject::~TUVIKSpatialObject() = default;

ioprocclass::~ioprocclass() = default;

} // namespace TUVIKPP_3_12_0
