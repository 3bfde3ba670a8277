#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeLeaf.h>

namespace TQTIN_3_12_0 {

/// Kept sounding of the radius mode: it occupies the square of half-side
/// m_Radius centred on the sounding.
class TQTOOLS3D_EXPORT TUVIKSoundingRTreeRadLeaf : public TUVIKSoundingRTreeLeaf {
public:
    TUVIKSoundingRTreeRadLeaf(const TUVIKSoundingSource::SoundingStruct &sounding, const float &radius);
    TUVIKSoundingRTreeRadLeaf(const TUVIKSoundingRTreeRadLeaf &other);
    ~TUVIKSoundingRTreeRadLeaf() override;

    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2>> clone() const override;
    /// (x - r, y - r) to (x + r, y + r).
    Box getBox() const override;
    double getMin(unsigned int axis) const override;
    double getMax(unsigned int axis) const override;
    /// Closed overlap of the radius square with `query`.
    bool intersects(const Box &query) const override;
    /// Same position and exactly the same radius; false for any other class.
    bool isEqual(const Leaf &other) const override;

    /// The suppression radius in user units, narrowed to single precision.
    float m_Radius;
};

} // namespace TQTIN_3_12_0
