/*
 * Turns a source's soundings into one array of positions and depths and indexes them in a grid.
 * Tolerances come first, then the groups are read through a scaled set, and geographic positions
 * are moved to a local plane before anything is measured or gridded. The grid's point numbers are
 * indices into soundings, so reordering the array means filling the grid again, and readPositions
 * must be reordered in step.
 */
#include "ValidationSurvey.h"

#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/validation/TUVIKValidationStatus.h>

#include "../suppression/FragmentResolution.h"

#include <algorithm>
#include <cmath>

namespace TQTIN_3_12_0 {

namespace {

constexpr double Z_RESOLUTION = 0.0001;
// One and a half z steps: values one step apart lie within it, values two steps apart do not.
constexpr double Z_MATCH = 0.00015;
// About this many soundings a cell of the survey's grid.
constexpr double SOUNDINGS_PER_CELL = 4.0;

} // namespace

long ValidationSurvey::read(const TUVIKSoundingSource &source, bool depthIsMinusZ, double sourceResolution,
                            double sourceZResolution)
{
    m_DepthIsMinusZ = depthIsMinusZ;
    // The suppression's own z steps, or the rounding of a selection written at the source's z resolution.
    matchToleranceZ = std::max(Z_MATCH, 0.5 * sourceZResolution * (1.0 + 1e-9));
    // Results of an earlier read are dropped first, because the loops below append.
    soundings.clear();
    plane.reset();
    readPositions.clear();
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> box;
    source.getExtent(box);
    // A source without extent is no error: it gives no soundings and a grid of one cell.
    if (box.isEmpty()) {
        extent = PlanarBox();
        grid.reset(extent, 1.0, 1);
        matchTolerance = sourceResolution;
        return 0;
    }
    const double minX = box.getMin(0), minY = box.getMin(1), maxX = box.getMax(0), maxY = box.getMax(1);
    if (!(std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY)))
        return TUVIKValidationStatus::EXTENT_NOT_FINITE;
    const double width = maxX - minX, height = maxY - minY;
    double rx = 0.0, ry = 0.0;
    fragmentResolutions(width, height, sourceResolution, rx, ry);
    if (!(rx > 0.0 && ry > 0.0))
        return TUVIKValidationStatus::EXTENT_NOT_FINITE;
    // Positions and kept soundings agree to the scaler's rounding, or to a
    // millionth of the extent where the source's numbers are coarser.
    matchTolerance = std::max({sourceResolution, rx, ry, 1e-6 * std::max(width, height)});
    const TUVIKPP_3_12_0::TUVIKCoordSystem &system = source.getCoordSystem();
    if (system.isGeographic()) {
        // Degrees of either axis, as the longest ground length they can be.
        plane.emplace(system, minX, minY, maxX, maxY);
        if (!(plane->metresPerDegree() > 0.0))
            return TUVIKValidationStatus::LOCAL_PROJECTION_FAILED;
        // Brings the tolerance into the plane's metres: 0.00001 degrees at 111000 metres per
        // degree is 1.11 metres.
        matchTolerance *= plane->metresPerDegree();
    }

    TUVIKSuppressedSoundings::SoundingSet set(TUVIKPP_3_12_0::TUVIKScaler(minX, minY, 0.0, rx, ry, Z_RESOLUTION));
    for (unsigned long g = 0; g < source.getNumSoundingGroups(); ++g) {
        set.clear();
        // The call gets a copy, so the loop's own counter cannot be changed through it.
        unsigned long group = g;
        const long status = source.getSoundings(group, box, set);
        if (status != 0)
            return status;
        // Indices have 32 bits and 0xffffffff is the grid's NONE, so the count must stay below it.
        if (soundings.size() + set.soundings.size() >= 0xffffffffu)
            return TUVIKValidationStatus::TOO_MANY_SOUNDINGS;
        // Undoes the set's scaling: x = 250 with rx = 0.01 and minX = 100 gives 102.5.
        for (const TUVIKSuppressedSoundings::ScaledSounding &s : set.soundings)
            soundings.push_back({s.x * rx + minX, s.y * ry + minY, s.z * Z_RESOLUTION, s.id});
    }
    set.clear();
    if (plane) {
        // The degrees are saved here because toPlane overwrites x and y in place.
        readPositions.reserve(soundings.size());
        for (const Sounding &s : soundings)
            readPositions.push_back({s.x, s.y});
        std::size_t failed = 0;
        if (!soundings.empty() && !plane->toPlane(&soundings[0].x, sizeof(Sounding), &soundings[0].y, sizeof(Sounding),
                                                  soundings.size(), failed))
            return TUVIKValidationStatus::LOCAL_PROJECTION_FAILED;
    }

    // Measured anew from the soundings, since box is still in the source's units.
    extent = PlanarBox();
    for (const Sounding &s : soundings)
        extent.expand(s.x, s.y);
    // Each side counts as at least matchTolerance, so soundings on one line or at one point still
    // give a cell width above zero when the tolerance is.
    const double area =
        std::max(extent.maxX - extent.minX, matchTolerance) * std::max(extent.maxY - extent.minY, matchTolerance);
    // 400 soundings over 100 by 100 give sqrt(10000 * 4 / 400) = 10, that is about 100 cells of 4.
    const double cell =
        std::sqrt(area * SOUNDINGS_PER_CELL / static_cast<double>(std::max<std::size_t>(soundings.size(), 1)));
    grid.reset(extent, std::max(cell, matchTolerance), soundings.size() + 1);
    for (std::uint32_t i = 0; i < soundings.size(); ++i)
        grid.insert(i, soundings[i].x, soundings[i].y);

    // Stored in walk order, so that tests of consecutive soundings start where the last ended.
    std::vector<std::uint32_t> order;
    grid.walkOrder(order);
    std::vector<Sounding> sorted;
    sorted.reserve(soundings.size());
    for (const std::uint32_t i : order)
        sorted.push_back(soundings[i]);
    soundings.swap(sorted);
    // Frees the unsorted copy now, before more arrays are allocated.
    std::vector<Sounding>().swap(sorted);
    if (plane) {
        std::vector<std::array<double, 2>> sortedPositions;
        sortedPositions.reserve(readPositions.size());
        for (const std::uint32_t i : order)
            sortedPositions.push_back(readPositions[i]);
        readPositions.swap(sortedPositions);
    }
    // The first grid still holds the numbers from before the sort.
    grid.reset(extent, std::max(cell, matchTolerance), soundings.size() + 1);
    for (std::uint32_t i = 0; i < soundings.size(); ++i)
        grid.insert(i, soundings[i].x, soundings[i].y);
    // Shoalest first within a cell lets forEachLeadingIn leave it at the first sounding that is
    // too deep; equal depths go by number, which fixes their order.
    grid.orderCells(
        [this](std::uint32_t a, std::uint32_t b) { return depth(a) < depth(b) || (depth(a) == depth(b) && a < b); });

    // Of equal depths the lowest number wins. With no soundings this stays 0 and names none, so
    // the size has to be tested before it is used.
    shoalest = 0;
    for (std::uint32_t i = 1; i < soundings.size(); ++i)
        if (depth(i) < depth(shoalest))
            shoalest = i;
    return 0;
}

} // namespace TQTIN_3_12_0
