#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TUVIKPP_3_12_0 {
class TUVIKCoordSystem;
class TUVIKFont2;
class TUVIKSoundingAttributes;
class TUVIKSoundingRounding;
class TUVIKSymbolSet;
} // namespace TUVIKPP_3_12_0

namespace tqbench {

using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

/// One radius row: z from (inclusive), z to (exclusive), radius in user units.
struct RadiusRow {
    double zFrom, zTo, radius;
};

/// The label settings of the overplot competition.
struct LabelSetting {
    const TUVIKPP_3_12_0::TUVIKCoordSystem *system;
    const TUVIKPP_3_12_0::TUVIKSymbolSet *symbols;
    const TUVIKPP_3_12_0::TUVIKFont2 *font;
    const TUVIKPP_3_12_0::TUVIKSoundingAttributes *attributes;
    const TUVIKPP_3_12_0::TUVIKSoundingRounding *rounding;
    double scale;
};

/// The radius competition as a user would write it on Boost.Geometry's R-tree
/// (linear<50, 25>, values inline, one tree, all soundings at once): sort
/// `soundings` in place, z stored to 0.1 mm, by z (then y, x) ascending, keep a sounding
/// unless a kept one lies within its radius. `resolution` is the side of the
/// search square. Replaces `kept` by the identifiers of the kept soundings.
void boostRadiusCompetition(std::vector<Sounding> &soundings, const std::vector<RadiusRow> &rows, double resolution,
                            std::vector<std::int64_t> &kept);

/// The overplot competition likewise: a sounding is kept unless one of its
/// label footprints meets a kept one. False when a label cannot be measured.
bool boostOverplotCompetition(std::vector<Sounding> &soundings, const LabelSetting &labels,
                              std::vector<std::int64_t> &kept);

} // namespace tqbench
