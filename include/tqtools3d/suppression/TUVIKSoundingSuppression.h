#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSoundingPartition.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKProgress.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>
#include <tqtools3d/suppression/TUVIKRTree.h>

#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// Chooses which soundings of a source are shown on a chart.
///
/// The source is partitioned under the memory budget, then partition by
/// partition, group by group, the soundings compete in order of their value
/// (by the bias); a sounding is kept unless a sounding kept before it lies
/// within its radius (radius mode) or its label would overplot a kept label
/// (overplot mode). Kept soundings stay in the main tree for the life of the
/// object and are read with getAllSoundings; a second process() works against
/// them. The suppression keeps a reference to the source and to the optional
/// progress reporter, which the host keeps alive; it owns copies of the
/// display objects given to setOverplotMode.
///
/// In the radius mode a sounding at the stored position of a kept one (to
/// the resolution of the source's scaler) yields to it even where the radius
/// is 0, so a sounding on the common edge of two partitions is kept once.
///
/// A source whose coordinate system has no usable scaler leaves the object
/// in error (TUVIKSuppressionStatus::NO_SCALER), and process() refuses with it.
class TQTOOLS3D_EXPORT TUVIKSoundingSuppression : public TUVIKSoundingPartition {
public:
    /// Order in which the soundings of one group compete: the one considered first wins.
    enum Bias_Type : std::int32_t {
        LOW_Z_BIAS = 0, ///< ascending z: the smaller z wins
        HIGH_Z_BIAS = 1 ///< descending z: the larger z wins
    };

    enum SUPPRESS_MODE : std::int32_t { SUPPRESS_NONE = 0, SUPPRESS_RADIUS = 1, SUPPRESS_OVERPLOT = 2 };

    /// Any bias value is kept; one other than the two named competes in the
    /// order in which the source delivers the soundings.
    TUVIKSoundingSuppression(const TUVIKSoundingSource &source, const Bias_Type &bias, unsigned int memoryBudgetMB,
                             TUVIKPP_3_12_0::TUVIKProgress *progress);
    TUVIKSoundingSuppression(const TUVIKSoundingSuppression &) = delete;
    TUVIKSoundingSuppression &operator=(const TUVIKSoundingSuppression &) = delete;
    ~TUVIKSoundingSuppression() override;

    /// process() partitions and keeps nothing. The buffer width stays as it was.
    long setNoSuppressionMode();
    /// Rows (z from inclusive, z to exclusive, radius). Radii are chart
    /// millimetres at 1 : `scale`, or metres on the ground when `groundRadii`;
    /// they are stored in user units and the buffer becomes four times the
    /// largest. One row of radius 0, or an empty table, means no suppression.
    /// A row shorter than three values, a radius that is negative, not finite
    /// or beyond single precision, or an unusable scale is refused with a
    /// status and changes nothing.
    long setRadiusMode(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table, const double &scale,
                       const bool &groundRadii);
    /// Labels measured at 1 : `scale` with copies of the display objects; the
    /// buffer becomes twice the longer side of a test label. Returns the status
    /// of the label measurement.
    long setOverplotMode(const double &scale, const TUVIKPP_3_12_0::TUVIKSymbolSet &symbols,
                         const TUVIKPP_3_12_0::TUVIKSoundingRounding &rounding,
                         const TUVIKPP_3_12_0::TUVIKSoundingAttributes &attributes,
                         const TUVIKPP_3_12_0::TUVIKFont2 &font);

    /// Runs the suppression over all partitions. −1 when the progress reporter
    /// cancels; any status of the source or of the label measurement ends the
    /// run with it. What was kept until then stays kept.
    long process();
    /// Replaces `soundings` by the kept soundings of the partitions' cores, each once. Returns 0.
    long getAllSoundings(std::vector<TUVIKSoundingSource::SoundingStruct> &soundings);

    /// Width of the band by which each partition is widened on every side, user units.
    double getBufferSize() const override;

    SUPPRESS_MODE getMode() const { return m_Mode; }
    /// The radius table as stored, radii in user units.
    const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &getRadiusTable() const
    {
        return m_RadiusTable;
    }

protected:
    /// Partitions the source and announces 3 × groups × partitions steps to the progress reporter.
    long init() override;
    /// 36 bytes a sounding.
    double getElementSize() const override;

private:
    using Box = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;

    long calcSndCover(double x, double y, double z, TUVIKPP_3_12_0::TUVIKArray<Box> &footprints) const;
    long suppressFragment(const Box &core, const Box &outer);
    long suppressSoundings(const Box &core, TUVIKSuppressedSoundings::SoundingSet &set);

    bool isSuppressed(double x, double y, const TUVIKPP_3_12_0::TUVIKArray<Box> &footprints,
                      const TUVIKPP_3_12_0::TUVIKRTree<double, 2> &buffer);
    bool yieldsTo(const TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2> &leaf, double x, double y) const;
    float lookUpRadius(double z) const;
    bool stepProgress();

    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_RadiusTable;
    double m_BufferSize;
    Bias_Type m_Bias;
    double m_Resolution;
    TUVIKPP_3_12_0::TUVIKProgress *m_Progress;
    std::uint32_t m_NumPartitions;
    SUPPRESS_MODE m_Mode;
    double m_Scale;
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKSymbolSet> m_SymbolSet;
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKSoundingRounding> m_Rounding;
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKSoundingAttributes> m_Attributes;
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKFont2> m_Font;
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKRTree<double, 2>> m_Tree;

    // What the competition reuses from one sounding to the next, private to it.
    struct Scratch;
    TUVIKPP_3_12_0::TUVIKType<Scratch> m_Scratch;
};

} // namespace TQTIN_3_12_0
