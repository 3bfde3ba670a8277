#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/coord/TUVIKCover.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

namespace TUVIKPP_3_12_0 {

/// An object with an extent in some coordinate system.
class TQPLATFORM_EXPORT TUVIKSpatialObject : public TUVIKObject {
public:
    ~TUVIKSpatialObject() override;

    /// The extent, or null when the object has none.
    virtual const TUVIKCover *getCover() const = 0;

protected:
    TUVIKSpatialObject() = default;
    TUVIKSpatialObject(const TUVIKSpatialObject &) = default;
    TUVIKSpatialObject &operator=(const TUVIKSpatialObject &) = default;
};

} // namespace TUVIKPP_3_12_0
