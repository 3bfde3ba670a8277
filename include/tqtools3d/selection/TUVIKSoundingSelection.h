#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/foundation/TUVIKProgress.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TQTIN_3_12_0 {

/// Chooses the soundings to show on a chart: the whole way from soundings in
/// memory to the indices of the kept ones.
///
/// The soundings compete as depths, positive down: elevations (negative
/// down) are turned into depths first, so an elevation survey keeps exactly
/// the soundings of the same survey given as depths, and radius bands are
/// always depth bands. Radii and label sizes are lengths on the ground in
/// every coordinate system: in a projected system the projection's scale at
/// the centre of the soundings (from PROJ) turns them into projected units;
/// geographic soundings compete in a local conformal projection centred on
/// them. The kept soundings come back as indices into the input, in input
/// order, so the host writes them from its own copy and nothing the
/// competition rounds reaches its output.
///
/// select() keeps nothing between runs and calls the progress reporter (the
/// host's, which must outlive the run) from the calling thread. Statuses:
/// TUVIKSelectionStatus, TUVIKSuppressionStatus::CANCELLED when the reporter
/// cancels, and those of the partitioner and the coordinate system.
class TQTOOLS3D_EXPORT TUVIKSoundingSelection {
public:
    enum Mode : std::int32_t {
        RADIUS = 0,   ///< a sounding is dropped when a kept one lies within its radius
        OVERPLOT = 1, ///< a sounding is dropped when its label would overplot a kept label
        NONE = 2      ///< every sounding is kept
    };
    enum ZConvention : std::int32_t {
        DEPTH = 0,    ///< z is a depth, positive down: the smaller z is the shoaler
        ELEVATION = 1 ///< z is an elevation, negative down: the larger z is the shoaler
    };
    enum Bias : std::int32_t {
        SHOALEST_WINS = 0, ///< the shoalest sounding by the z convention competes first, as a chart needs
        LOW_Z_WINS = 1,    ///< expert override: the smallest z as given competes first
        HIGH_Z_WINS = 2    ///< expert override: the largest z as given competes first
    };
    enum RadiusUnit : std::int32_t {
        CHART_MILLIMETRES = 0, ///< millimetres on the chart at 1 : scale
        GROUND_METRES = 1      ///< metres on the ground
    };

    /// Soundings of depth `from` (inclusive) to `to` (exclusive), positive
    /// down whatever the z convention, get `radius`.
    struct RadiusBand {
        double from;
        double to;
        double radius;
    };

    struct Options {
        /// Chart scale denominator: the chart is at 1 : scale.
        double scale = 50000.0;
        Mode mode = RADIUS;
        /// Bands that meet end to end (given in any order) and cover every
        /// depth of the soundings; the default gives every depth 6 mm.
        std::vector<RadiusBand> radii{{-HUGE_VAL, HUGE_VAL, 6.0}};
        RadiusUnit radiusUnit = CHART_MILLIMETRES;
        ZConvention z = DEPTH;
        Bias bias = SHOALEST_WINS;
        /// Memory budget of the partitioning, MiB (1 048 576 bytes). 0 chooses
        /// it: enough for every sounding in one partition (36 bytes each),
        /// unless that is more than half the physical memory, which is then
        /// the budget.
        unsigned int budgetMB = 0;
        /// Position step of the competition, metres on the ground; 0 means 0.01.
        double resolution = 0.0;
        /// Depth step of the competition (radius mode); 0 means 0.0001, or the
        /// finest power of ten that holds every depth when some lie beyond
        /// ±214 748.3647. Overplot mode always compares depths to 0.0001.
        double depthResolution = 0.0;
        /// Overplot labels: character height and width, chart millimetres.
        double fontHeight = 2.0;
        double fontWidth = 1.4;
        /// Overplot labels show one decimal for depths shoaler than this.
        double decimalsBelow = 31.0;
        /// Told of every step and asked whether to go on; may be null.
        TUVIKPP_3_12_0::TUVIKProgress *progress = nullptr;
    };

    enum WarningKind : std::int32_t {
        MOSTLY_NEGATIVE_DEPTHS = 0,     ///< most depths are negative: the soundings may be elevations
        MOSTLY_POSITIVE_ELEVATIONS = 1, ///< most elevations are positive: the soundings may be depths
        SEVERAL_PARTITIONS = 2,         ///< more than one partition: edge effects are possible
        GROUND_SCALE_VARIES = 3,        ///< the projection's scale varies by more than 1 % across the soundings
        NOT_CONFORMAL = 4,              ///< the projection's two scales differ by more than 1 %
        DEPTHS_COARSENED = 5            ///< depths beyond ±214 748.3647 compete at a coarser step
    };
    struct Warning {
        WarningKind kind;
        std::string message; ///< one line for people, naming no host option
    };

    /// The box around the soundings, in the input's coordinates.
    struct Extent {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
    };

    /// Wall-clock seconds of the steps of a run.
    struct Timings {
        double prepare = 0.0;  ///< checks, projection and index of the soundings
        double suppress = 0.0; ///< partitioning and competition
        double collect = 0.0;  ///< the kept indices in input order
        double total = 0.0;
    };

    /// The core of a partition: a rectangle of the competition's plane of
    /// ground metres, its corners carried back into the input's coordinates,
    /// counter-clockwise from the one of least plane x and y. For projected
    /// and local input the corners are those of a box; for geographic input,
    /// of the quadrilateral the local conformal projection's rectangle makes
    /// in longitude and latitude.
    struct PartitionCore {
        double x[4];
        double y[4];
    };

    static constexpr std::size_t NO_INDEX = SIZE_MAX;

    struct Result {
        /// Indices of the kept soundings into the input, ascending.
        std::vector<std::size_t> kept;
        std::size_t numRead = 0;
        std::uint32_t numPartitions = 0;
        /// The cores of the partitions, in the order they were processed;
        /// together they cover the soundings' extent. Empty when nothing
        /// competed (mode NONE, radius 0 everywhere, no soundings).
        std::vector<PartitionCore> partitions;
        /// Input units per metre on the ground at the centre of the soundings
        /// (for geographic input: metres of the local projection, 1), and its
        /// least and greatest values across them.
        double groundFactor = 0.0;
        double groundFactorMin = 0.0;
        double groundFactorMax = 0.0;
        /// Position step (ground metres) and depth step of the competition;
        /// after EXTENT_TOO_LARGE or DEPTH_NOT_HELD, the finest that would do.
        double resolution = 0.0;
        double depthResolution = 0.0;
        /// Budget of the partitioning, MiB.
        unsigned int budgetMB = 0;
        /// Whether the smaller z as given competed first.
        bool lowZFirst = true;
        Extent extent;
        /// What a refusal names: a sounding (index into the input), a band
        /// (index into Options::radii) or an option (its member name).
        std::size_t problemSounding = NO_INDEX;
        std::size_t problemBand = NO_INDEX;
        std::string problemOption;
        std::vector<Warning> warnings;
        Timings seconds;
    };

    /// Selects from `soundings`, whose coordinates are in `coordSystem` (x
    /// easting or longitude, y northing or latitude); identifiers are not
    /// used. Fills `result` (replacing what it held) and returns a status.
    static long select(const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings,
                       const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem, const Options &options, Result &result);

    /// Selects from every sounding of every group of `source`, in its
    /// coordinate system. The soundings are read once, as the source hands
    /// them over (at the finest power-of-ten step that holds its extent in
    /// 32-bit steps, depths to 0.0001), into `soundings`, which result.kept
    /// indexes; their identifiers are the source's. A status of the source
    /// ends the run with it.
    static long select(const TUVIKSoundingSource &source, const Options &options, Result &result,
                       std::vector<TUVIKSoundingSource::SoundingStruct> &soundings);
};

} // namespace TQTIN_3_12_0
