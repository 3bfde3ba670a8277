/*
 * Validates radius bands and looks depths up in them. sortRadiusBands() checks each band by
 * itself, then sorts indices rather than bands, so that a fault can be reported by its place in
 * the caller's list. bandOf() relies on the sorted, gapless list that a return of 0 guarantees.
 */
#include "RadiusBands.h"

#include <tqtools3d/selection/TUVIKSelectionStatus.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKSelectionStatus;
using Band = TUVIKSoundingSelection::RadiusBand;

long sortRadiusBands(const std::vector<Band> &bands, std::vector<Band> &sorted, std::vector<std::size_t> &order,
                     std::size_t &problemBand)
{
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band &b = bands[i];
        // Written as !(from < to) so that an empty or reversed band is refused too; infinite ends
        // pass, but the radius must be finite.
        if (!(b.from < b.to) || std::isnan(b.from) || std::isnan(b.to) || !std::isfinite(b.radius) || b.radius < 0.0) {
            problemBand = i;
            return Status::RADIUS_BAND_BAD;
        }
    }
    order.resize(bands.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&bands](std::size_t a, std::size_t b) { return bands[a].from < bands[b].from; });
    sorted.clear();
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Band &b = bands[order[k]];
        // Ends must match exactly: 0 to 10 followed by 10.5 to 20 is a gap.
        if (k > 0 && b.from != sorted.back().to) {
            problemBand = order[k];
            return b.from > sorted.back().to ? Status::RADIUS_BANDS_GAP : Status::RADIUS_BANDS_OVERLAP;
        }
        sorted.push_back(b);
    }
    return 0;
}

std::size_t bandOf(const std::vector<Band> &sorted, double depth)
{
    // The first band ending beyond the depth holds it if it starts at or before it.
    const auto band =
        std::upper_bound(sorted.begin(), sorted.end(), depth, [](double d, const Band &b) { return d < b.to; });
    // Bands are half-open: with 0 to 10 and 10 to 20, depth 10 gives index 1 and depth 20 gives 2,
    // meaning none.
    if (band == sorted.end() || depth < band->from)
        return sorted.size();
    return static_cast<std::size_t>(band - sorted.begin());
}

} // namespace TQTIN_3_12_0
