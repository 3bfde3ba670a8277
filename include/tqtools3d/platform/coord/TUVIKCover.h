#pragma once

#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

namespace TUVIKPP_3_12_0 {

/// The extent of a layer, in the layer's coordinate system. Features are
/// selected by closed overlap with it.
class TQPLATFORM_EXPORT TUVIKCover : public TUVIKObject {
public:
    explicit TUVIKCover(const TUVIKnBox<double, 2> &extent);
    TUVIKCover(const TUVIKCover &other);
    TUVIKCover &operator=(const TUVIKCover &other);
    ~TUVIKCover() override;

    const TUVIKnBox<double, 2> &getExtent() const { return m_Extent; }

private:
    TUVIKnBox<double, 2> m_Extent;
};

} // namespace TUVIKPP_3_12_0
