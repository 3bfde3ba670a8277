#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/geometry/TUVIKRTreeLeaf.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <cstdint>
#include <string>

namespace TQTIN_3_12_0 {

/// R-tree leaf that carries one kept sounding; the concrete classes decide
/// the box the sounding occupies. A leaf never changes after construction.
class TQTOOLS3D_EXPORT TUVIKSoundingRTreeLeaf : public TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2> {
public:
    using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;
    using Leaf = TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2>;

    /// Which of the two concrete classes a sounding leaf is, so that a reader
    /// of the leaves a search finds tells them apart without a cast.
    enum Kind : std::uint8_t {
        RADIUS = 0, ///< a TUVIKSoundingRTreeRadLeaf: read m_Radius
        COVER = 1   ///< a TUVIKSoundingRTreeCoverLeaf: read m_Cover and m_First
    };

    ~TUVIKSoundingRTreeLeaf() override;

    /// Edges of getBox() along `axis` (0 = x, any other = y).
    double getMin(unsigned int axis) const override;
    double getMax(unsigned int axis) const override;
    /// 48 for every sounding leaf.
    unsigned int getMemSize() const override;
    /// The class of this leaf, set by its constructor.
    Kind getKind() const { return m_Kind; }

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
    TUVIKSoundingRTreeLeaf(const TUVIKSoundingSource::SoundingStruct &sounding, Kind kind)
        : m_Sounding(sounding), m_Kind(kind)
    {
    }
    TUVIKSoundingRTreeLeaf(const TUVIKSoundingRTreeLeaf &other) = default;

private:
    Kind m_Kind;
};

} // namespace TQTIN_3_12_0
