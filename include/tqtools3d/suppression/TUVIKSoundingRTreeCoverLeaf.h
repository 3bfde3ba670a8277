#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeLeaf.h>

namespace TQTIN_3_12_0 {

/// Kept sounding of the overplot mode: it occupies one footprint box of the
/// sounding's label. A sounding with two footprints has two cover leaves,
/// and only the first has m_First set.
class TQTOOLS3D_EXPORT TUVIKSoundingRTreeCoverLeaf : public TUVIKSoundingRTreeLeaf {
public:
    TUVIKSoundingRTreeCoverLeaf(const TUVIKSoundingSource::SoundingStruct &sounding, const Box &cover,
                                const bool &first);
    TUVIKSoundingRTreeCoverLeaf(const TUVIKSoundingRTreeCoverLeaf &other);
    ~TUVIKSoundingRTreeCoverLeaf() override;

    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKRTreeNode<double, 2>> clone() const override;
    /// m_Cover.
    Box getBox() const override { return m_Cover; }
    /// Edges of m_Cover (0 = x, any other = y).
    double getMin(unsigned int axis) const override;
    double getMax(unsigned int axis) const override;
    /// Closed overlap of m_Cover with `query`.
    bool intersects(const Box &query) const override;
    /// Exactly the same cover box; false for any other class.
    bool isEqual(const Leaf &other) const override;

    /// The footprint box in user units.
    Box m_Cover;
    /// True on the leaf of the sounding's first footprint.
    bool m_First;
};

} // namespace TQTIN_3_12_0
