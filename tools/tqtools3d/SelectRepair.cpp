/*
 * Sets up a validator with the choices the selection was made with, lets it repair the kept
 * soundings, and maps its answer back to indices. The steps are chained through a status: once one
 * fails, the later ones are skipped and that status is returned. The kept indices are overwritten
 * only after a successful repair, so a failure leaves the caller's selection as it was.
 */
#include "SelectRepair.h"

#include "MatchResolution.h"
#include "ValidatorLabels.h"

#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include <algorithm>
#include <ostream>
#include <unordered_map>

namespace tqcli {

namespace {

using TQTIN_3_12_0::TUVIKSoundingSelection;
using TQTIN_3_12_0::TUVIKSoundingSuppression;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

// In chart millimetres: at a scale of 50000 this is 0.5 * 50000 / 1000 = 25 m on the ground.
constexpr double EDGE_TOLERANCE_MM = 0.5;

// An explicit low or high choice is passed on as it is. Any other bias favours the shoaler
// sounding, which is the higher z for elevations and the lower z for depths.
TUVIKSoundingSuppression::Bias_Type biasOf(const TUVIKSoundingSelection::Options &choice)
{
    if (choice.bias == TUVIKSoundingSelection::LOW_Z_WINS)
        return TUVIKSoundingSuppression::LOW_Z_BIAS;
    if (choice.bias == TUVIKSoundingSelection::HIGH_Z_WINS)
        return TUVIKSoundingSuppression::HIGH_Z_BIAS;
    return choice.z == TUVIKSoundingSelection::ELEVATION ? TUVIKSoundingSuppression::HIGH_Z_BIAS
                                                         : TUVIKSoundingSuppression::LOW_Z_BIAS;
}

// The index in `soundings` of each repaired sounding: the one of its
// identifier nearest to it (the validator reads positions through a scaler).
void indicesOf(const std::vector<Sounding> &soundings, const std::vector<Sounding> &repaired,
               std::vector<std::size_t> &indices)
{
    // A multimap, because several soundings may carry the same identifier; position then decides
    // between them.
    std::unordered_multimap<std::int64_t, std::size_t> byId;
    byId.reserve(soundings.size());
    for (std::size_t i = 0; i < soundings.size(); ++i)
        byId.emplace(soundings[i].id, i);
    indices.clear();
    for (const Sounding &r : repaired) {
        const auto range = byId.equal_range(r.id);
        // The size is no valid index and marks that no candidate has been found yet. Squared
        // distances are enough for finding the nearest.
        std::size_t best = soundings.size();
        double bestDistance2 = 0.0;
        for (auto it = range.first; it != range.second; ++it) {
            const Sounding &s = soundings[it->second];
            const double dx = s.position.x - r.position.x, dy = s.position.y - r.position.y;
            const double distance2 = dx * dx + dy * dy;
            if (best == soundings.size() || distance2 < bestDistance2) {
                best = it->second;
                bestDistance2 = distance2;
            }
        }
        if (best != soundings.size())
            indices.push_back(best);
    }
    // Callers expect ascending indices. Two repaired soundings can resolve to the same index, and
    // unique removes such repeats only once they are adjacent, hence the sort first.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
}

} // namespace

long repairSelection(const std::vector<Sounding> &soundings, const TUVIKPP_3_12_0::TUVIKCoordSystem &system,
                     const TUVIKSoundingSelection::Options &choice, double groundFactor, bool thin,
                     std::vector<std::size_t> &kept, std::ostream &summary)
{
    if (soundings.empty())
        return 0;
    // The scaler is set on a copy, so the caller's coordinate system keeps its own.
    TUVIKPP_3_12_0::TUVIKCoordSystem scaled = system;
    // Positions compared to about a centimetre on the ground, as the selection compares them.
    const double step = system.isGeographic() ? DEGREE_MATCH_RESOLUTION : GROUND_MATCH_RESOLUTION * groundFactor;
    scaled.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, step, step, 0.0001));
    const TQTIN_3_12_0::TUVIKMemorySoundingSource source(scaled, soundings);
    if (source.getStatus() != 0)
        return source.getStatus();

    TQTIN_3_12_0::TUVIKSelectionValidator validator(source, biasOf(choice), choice.scale);
    long status = validator.getStatus();
    if (status == 0)
        status = validator.setEdgeTolerance(EDGE_TOLERANCE_MM);
    // The validator takes radii in ground metres. A 6 mm radius at a scale of 50000 becomes 6 *
    // 50000 / 1000 = 300 m, while radii already in ground metres pass unchanged.
    if (status == 0 && choice.mode == TUVIKSoundingSelection::RADIUS) {
        TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> table;
        const bool elevation = choice.z == TUVIKSoundingSelection::ELEVATION;
        // Negating a band also swaps its ends, so that the lower value stays first: depths 0 to 20
        // become elevations -20 to 0.
        for (const TUVIKSoundingSelection::RadiusBand &band : choice.radii) {
            const double metres = choice.radiusUnit == TUVIKSoundingSelection::GROUND_METRES
                                      ? band.radius
                                      : band.radius * choice.scale / 1000.0;
            // Bands are depths; elevations are depths turned over.
            table.append(TUVIKPP_3_12_0::TUVIKArray<double>{elevation ? -band.to : band.from,
                                                            elevation ? -band.from : band.to, metres});
        }
        status = validator.setRadiusMode(table, true);
    } else if (status == 0 && choice.mode == TUVIKSoundingSelection::OVERPLOT) {
        status = setOverplotLabels(validator, {choice.fontHeight, choice.fontWidth, choice.decimalsBelow});
    }
    // The validator works on soundings, not indices, so the kept ones are copied out before kept
    // is rewritten below.
    std::vector<Sounding> given;
    given.reserve(kept.size());
    for (const std::size_t i : kept)
        given.push_back(soundings[i]);
    TQTIN_3_12_0::TUVIKRepairReport report;
    if (status == 0)
        status = validator.repair(given, thin, report);
    if (status != 0)
        return status;
    indicesOf(soundings, report.soundings, kept);
    // Remaining legibility conflicts are only reported; they do not turn the result into a
    // failure.
    summary << "repair: " << report.added.size() << " added, " << report.dropped.size() << " dropped, "
            << report.soundings.size() << " kept, " << report.validation.legibilityConflicts.size()
            << " legibility conflicts remain\n";
    return 0;
}

} // namespace tqcli
