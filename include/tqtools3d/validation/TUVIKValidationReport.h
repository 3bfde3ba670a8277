#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// What a validation found in a selection: every failure of the chart tests,
/// the legibility conflicts among the kept soundings, and the counts.
///
/// Kept soundings are named by their index in the selection the report
/// describes (the one given to validate, or the repaired one). A dropped
/// sounding that fails several tests has one failure for each.
struct TUVIKValidationReport {
    /// The tests a dropped source sounding can fail; TUVIKSelectionValidator says what each means.
    enum Failure_Type : std::int32_t {
        TRIANGLE_FAILURE = 0, ///< shoaler than every vertex of a triangle of kept soundings it lies in
        EDGE_FAILURE = 1,     ///< within the edge tolerance of an edge, shoaler than both its ends
        UNCOVERED = 2,        ///< no kept sounding within reach
        SHOAL_INVERSION = 3   ///< kept soundings within reach, all deeper than it
    };
    static constexpr std::size_t NUM_FAILURE_TYPES = 4;
    /// An index that names no kept sounding.
    static constexpr std::uint32_t NO_KEPT = 0xffffffffu;

    /// One failed test of one dropped source sounding.
    struct Failure {
        Failure_Type type;
        TUVIKSoundingSource::SoundingStruct sounding; ///< the source sounding, as read from the source
        /// The kept soundings the test failed against: the triangle's three
        /// vertices, or the edge's two ends, or (a shoal inversion) the
        /// shoalest kept sounding within reach; NO_KEPT for the rest. A
        /// sounding at the position of a kept one names that one alone as its
        /// triangle.
        std::array<std::uint32_t, 3> kept;
        /// Edge failures: distance to the edge in user units (metres for a
        /// geographic source); 0 otherwise.
        double distance;
    };

    /// Two kept soundings that overplot: the second lies within the first's
    /// radius, or their labels overlap (the first is the one that competes first).
    struct Conflict {
        std::uint32_t first;
        std::uint32_t second;
    };

    /// Every failure, by type, then shoalest sounding first.
    std::vector<Failure> failures;
    /// Every pair of kept soundings in conflict, by first index, then second.
    std::vector<Conflict> legibilityConflicts;

    std::size_t numSourceSoundings = 0;
    std::size_t numKeptSoundings = 0;
    /// Kept soundings that stand for no source sounding (no identifier, position and depth match).
    std::size_t numUnmatchedKept = 0;
    /// Source soundings that no kept sounding stands for: the ones tested.
    std::size_t numDroppedSoundings = 0;
    /// Triangles of the kept soundings' triangulation.
    std::size_t numTriangles = 0;
    /// Failures of each type, indexed by Failure_Type.
    std::array<std::size_t, NUM_FAILURE_TYPES> numFailures{};
    /// Dropped soundings that fail at least one test.
    std::size_t numFailingSoundings = 0;
    /// The mode whose reach the tests used: SUPPRESS_RADIUS (radius table),
    /// SUPPRESS_OVERPLOT (label footprints) or SUPPRESS_NONE.
    TUVIKSoundingSuppression::SUPPRESS_MODE mode = TUVIKSoundingSuppression::SUPPRESS_NONE;
    /// False in the mode SUPPRESS_NONE: then there is no reach, and no
    /// uncovered, inversion or legibility test was made.
    bool reachTested = false;

    /// A shoalest source sounding (by the bias), the kept one when one is kept.
    TUVIKSoundingSource::SoundingStruct shoalest{};
    /// True when a kept sounding stands for a source sounding of the shoalest depth.
    bool shoalestKept = false;

    /// Failures of `type` for every 100 kept soundings (0 with none kept).
    double failuresPer100Kept(Failure_Type type) const
    {
        return numKeptSoundings == 0 ? 0.0
                                     : 100.0 * static_cast<double>(numFailures[static_cast<std::size_t>(type)]) /
                                           static_cast<double>(numKeptSoundings);
    }
    /// Share of the dropped soundings that fail at least one test, in per cent.
    double failingPercentOfDropped() const
    {
        return numDroppedSoundings == 0
                   ? 0.0
                   : 100.0 * static_cast<double>(numFailingSoundings) / static_cast<double>(numDroppedSoundings);
    }
    /// True when no dropped sounding fails a test.
    bool passes() const { return numFailingSoundings == 0; }
};

} // namespace TQTIN_3_12_0
