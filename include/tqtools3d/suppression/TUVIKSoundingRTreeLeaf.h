#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/geometry/TUVIKRTreeLeaf.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <string>

namespace TQTIN_3_12_0 {

/// R-tree leaf that carries one kept sounding; the concrete classes decide
/// the box the sounding occupies. A leaf never changes after construction.
class TQTOOLS3D_EXPORT TUVIKSoundingRTreeLeaf : public TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2> {
public:
    using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
    using Leaf = TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2>;

    ~TUVIKSoundingRTreeLeaf() override;

    /// Edges of getBox() along `axis` (0 = x, any other = y).
    double getMin(unsigned int axis) const override;
    double getMax(unsigned int axis) const override;
    /// 48 for every sounding leaf.
    unsigned int getMemSize() const override;

    /// Replaces `name` with x, y and z in fixed notation with six decimals,
    /// each with its decimal point written as "P", joined by "_".
    virtual void getLeafName(std::string &name) const;
    /// Same position; false when `other` is not a sounding leaf.
    virtual bool isEqual(const Leaf &other) const;

    /// The sounding: position in user units and the host's identifier.
    TUVIKSoundingSource::SoundingStruct m_Sounding;

    /// Bytes reported for each sounding leaf by getMemSize.
    static constexpr unsigned int MEM_SIZE = 48;

protected:
    explicit TUVIKSoundingRTreeLeaf(const TUVIKSoundingSource::SoundingStruct &sounding) : m_Sounding(sounding) {}
    TUVIKSoundingRTreeLeaf(const TUVIKSoundingRTreeLeaf &other) = default;
};

} // namespace TQTIN_3_12_0
