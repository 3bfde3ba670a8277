/*
 * Selects the soundings to keep and returns their indices in the input, with warnings and timings.
 * The first select() checks the options, turns z into depths positive down, carries the positions
 * into a ground plane in metres and lets the suppression compete there. The steps share a Run and
 * depend on their order: prepareDepths() fills the depths and the extent that later steps read,
 * and compete() needs the depth step and the plane and then releases the arrays. The second
 * select() reads a source into a vector and hands it to the first.
 */
#include <tqtools3d/selection/TUVIKSoundingSelection.h>

#include "GroundPlane.h"
#include "RadiusBands.h"
#include "SelectionBudget.h"
#include "SourceSoundings.h"

#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>
#include <tqtools3d/partition/TUVIKPartition.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/selection/TUVIKSelectionStatus.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace TQTIN_3_12_0 {

namespace {

namespace Status = TUVIKSelectionStatus;
using Selection = TUVIKSoundingSelection;
using Clock = std::chrono::steady_clock;

// The competition stores positions and depths as signed 32-bit steps; it
// compares depths in steps of 0.0001 and labels show at most five integer digits.
constexpr double LARGEST_STEPS = 2147483647.0;
constexpr double COMPETITION_DEPTH_STEP = 0.0001;
constexpr double DEFAULT_RESOLUTION = 0.01;
constexpr double LARGEST_LABEL_DEPTH = 99999.99;
constexpr double BYTES_PER_SOUNDING = 36.0;
constexpr double TOLERATED_VARIATION = 0.01;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The smallest power of ten s with span / s within the competition's steps.
double finestStepFor(double span)
{
    // A span of 0 (or NaN) needs no particular step; 0 lets the callers' comparisons pass.
    if (!(span > 0.0))
        return 0.0;
    return std::pow(10.0, std::ceil(std::log10(span / LARGEST_STEPS)));
}

bool positive(double value) { return std::isfinite(value) && value > 0.0; }

// Names the first unusable option, or returns null.
const char *badOption(const Selection::Options &o)
{
    // An enum can hold a value outside its enumerators after a cast, so each one is compared with
    // the known values.
    if (o.mode != Selection::RADIUS && o.mode != Selection::OVERPLOT && o.mode != Selection::NONE)
        return "mode";
    if (o.z != Selection::DEPTH && o.z != Selection::ELEVATION)
        return "z";
    if (o.bias != Selection::SHOALEST_WINS && o.bias != Selection::LOW_Z_WINS && o.bias != Selection::HIGH_Z_WINS)
        return "bias";
    if (o.radiusUnit != Selection::CHART_MILLIMETRES && o.radiusUnit != Selection::GROUND_METRES)
        return "radiusUnit";
    if (!positive(o.scale))
        return "scale";
    // 0 is allowed for both resolutions and asks for the default.
    if (!(std::isfinite(o.resolution) && o.resolution >= 0.0))
        return "resolution";
    if (!(std::isfinite(o.depthResolution) && o.depthResolution >= 0.0))
        return "depthResolution";
    // The font is looked at in overplot mode alone; other modes accept whatever these fields hold.
    if (o.mode == Selection::OVERPLOT &&
        (!positive(o.fontHeight) || !positive(o.fontWidth) || !std::isfinite(o.decimalsBelow)))
        return !positive(o.fontHeight) ? "fontHeight" : !positive(o.fontWidth) ? "fontWidth" : "decimalsBelow";
    return nullptr;
}

void warn(Selection::Result &result, Selection::WarningKind kind, std::string message)
{
    result.warnings.push_back(Selection::Warning{kind, std::move(message)});
}

// Everything kept, in input order.
void keepAll(std::size_t n, Selection::Result &result)
{
    result.kept.resize(n);
    std::iota(result.kept.begin(), result.kept.end(), std::size_t{0});
}

// What the steps of one select() call share. The first four members refer to the caller's objects
// and must not outlive the call; the bands and depths belong to the run.
struct Run {
    const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings;
    const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem;
    const Selection::Options &options;
    Selection::Result &result;
    std::vector<Selection::RadiusBand> bands; // sorted, radius mode only
    // Entry i belongs to sounding i until compete() empties the vector.
    std::vector<double> depths;               // positive down
};

// The radius bands, each sounding's depth in one of them.
long checkBands(Run &run)
{
    std::vector<std::size_t> order;
    long status = sortRadiusBands(run.options.radii, run.bands, order, run.result.problemBand);
    if (status != 0)
        return status;
    // sortRadiusBands() accepts an empty list, so the lack of bands is caught here.
    if (run.bands.empty()) {
        run.result.problemOption = "radii";
        return Status::BAD_OPTION;
    }
    // Checked for every sounding before the competition starts; the first depth outside the bands
    // is the one reported. A depth equal to the end of the last band is outside.
    for (std::size_t i = 0; i < run.depths.size(); ++i)
        if (bandOf(run.bands, run.depths[i]) == run.bands.size()) {
            run.result.problemSounding = i;
            return Status::DEPTH_OUTSIDE_BANDS;
        }
    return 0;
}

// Depths positive down, the box of the soundings and the warnings about the z convention.
long prepareDepths(Run &run)
{
    Selection::Result &result = run.result;
    const bool elevation = run.options.z == Selection::ELEVATION;
    run.depths.resize(run.soundings.size());
    std::size_t negative = 0, positiveZ = 0;
    Selection::Extent &e = result.extent;
    for (std::size_t i = 0; i < run.soundings.size(); ++i) {
        const TUVIKCompGeom::TUVIKVector3D &p = run.soundings[i].position;
        // Tested before the values are used, since a NaN would slip through the comparisons and
        // min/max calls below.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            result.problemSounding = i;
            return Status::SOUNDING_NOT_FINITE;
        }
        if (i == 0) {
            // The first sounding sets the box, so no artificial starting limits are needed. With
            // no soundings the extent keeps its default.
            e = Selection::Extent{p.x, p.y, p.x, p.y};
        } else {
            e.minX = std::min(e.minX, p.x);
            e.minY = std::min(e.minY, p.y);
            e.maxX = std::max(e.maxX, p.x);
            e.maxY = std::max(e.maxY, p.y);
        }
        // Adds 1 or 0. A z of exactly 0 counts on neither side.
        negative += p.z < 0.0;
        positiveZ += p.z > 0.0;
        // An elevation of -12.5 becomes a depth of 12.5.
        run.depths[i] = elevation ? -p.z : p.z;
    }
    // More than half is needed for a warning: 3 of 5 is enough, since 5 / 2 is 2, but 2 of 4 is
    // not.
    const std::size_t half = run.soundings.size() / 2;
    if (!elevation && negative > half)
        warn(result, Selection::MOSTLY_NEGATIVE_DEPTHS,
             std::to_string(negative) + " of " + std::to_string(run.soundings.size()) +
                 " depths are negative: if z is an elevation (negative down), the deepest soundings were kept");
    if (elevation && positiveZ > half)
        warn(result, Selection::MOSTLY_POSITIVE_ELEVATIONS,
             std::to_string(positiveZ) + " of " + std::to_string(run.soundings.size()) +
                 " elevations are positive: if z is a depth (positive down), the deepest soundings were kept");
    return 0;
}

// The depth step: the one asked for, or the default made coarser when depths lie beyond it.
long chooseDepthStep(Run &run)
{
    Selection::Result &result = run.result;
    std::size_t deepest = 0;
    double largest = 0.0;
    // Looks at the distance from 0, so a large negative depth can decide the step as well.
    for (std::size_t i = 0; i < run.depths.size(); ++i)
        if (std::fabs(run.depths[i]) > largest) {
            largest = std::fabs(run.depths[i]);
            deepest = i;
        }
    // Labels are made from the depths, so overplot mode cannot rescale them: the step stays fixed,
    // which makes depthScale 1 in compete(), and a depth too large for a label is an error.
    if (run.options.mode == Selection::OVERPLOT) {
        result.depthResolution = COMPETITION_DEPTH_STEP;
        if (largest > LARGEST_LABEL_DEPTH) {
            result.problemSounding = deepest;
            return Status::DEPTH_NOT_HELD;
        }
        return 0;
    }
    const double asked = run.options.depthResolution;
    const double step = asked > 0.0 ? asked : COMPETITION_DEPTH_STEP;
    // The default step of 0.0001 holds depths up to about 214748.
    if (largest / step <= LARGEST_STEPS) {
        result.depthResolution = step;
        return 0;
    }
    // A depth of 300000 would take 3e9 steps of 0.0001, too many for 32 bits; the result is 0.001,
    // which needs 3e8.
    const double finest = finestStepFor(largest);
    result.depthResolution = finest;
    // A step the caller asked for is not changed silently: the call fails, and depthResolution
    // tells the finest step that would do. The default step is coarsened with a warning instead.
    if (asked > 0.0) {
        result.problemSounding = deepest;
        return Status::DEPTH_NOT_HELD;
    }
    warn(result, Selection::DEPTHS_COARSENED,
         "depths reach " + std::to_string(largest) + ": they compete in steps of " + std::to_string(finest));
    return 0;
}

// The ground plane, its factor and the warnings about its scale.
long prepareGround(Run &run, GroundPlane &plane)
{
    Selection::Result &result = run.result;
    const Selection::Extent &e = result.extent;
    long status = toGroundPlane(run.soundings, run.coordSystem, e.minX, e.minY, e.maxX, e.maxY, plane);
    // Copied before the status is looked at, so the result carries the factors on failure too.
    result.groundFactor = plane.factor;
    result.groundFactorMin = plane.factorMin;
    result.groundFactorMax = plane.factorMax;
    // failedIndex is passed on for this status alone, the one that concerns a single sounding.
    if (status == Status::LOCAL_PROJECTION_FAILED)
        result.problemSounding = plane.failedIndex;
    if (status != 0)
        return status;
    // The tolerance is relative: a lowest factor of 0.99 allows up to 0.9999, so a highest of 1.0
    // brings the warning.
    if (plane.factorMax > plane.factorMin * (1.0 + TOLERATED_VARIATION))
        warn(result, Selection::GROUND_SCALE_VARIES,
             "the projection's scale varies from " + std::to_string(plane.factorMin) + " to " +
                 std::to_string(plane.factorMax) + " across the soundings: radii hold at their centre only");
    if (plane.anisotropy > TOLERATED_VARIATION)
        warn(result, Selection::NOT_CONFORMAL,
             "the projection's scales along the meridian and the parallel differ by " +
                 std::to_string(100.0 * plane.anisotropy) + " %: radii are a mean of the two");
    return 0;
}

// The bias of the competition, which sees depths positive down.
TUVIKSoundingSuppression::Bias_Type competitionBias(const Selection::Options &o, bool &lowZFirst)
{
    // For elevations, low z means great depth, so the two named biases swap. LOW_Z_WINS with
    // ELEVATION gives HIGH_Z_BIAS, because the deepest must win. SHOALEST_WINS favours the least
    // depth under either convention.
    const bool elevation = o.z == Selection::ELEVATION;
    bool lowDepthFirst = true;
    if (o.bias == Selection::LOW_Z_WINS)
        lowDepthFirst = !elevation;
    else if (o.bias == Selection::HIGH_Z_WINS)
        lowDepthFirst = elevation;
    // Translates back to the caller's z: the shoalest first is low z for depths, but high z for
    // elevations.
    lowZFirst = lowDepthFirst != elevation;
    return lowDepthFirst ? TUVIKSoundingSuppression::LOW_Z_BIAS : TUVIKSoundingSuppression::HIGH_Z_BIAS;
}

// Sets the suppression's mode; the radius bands' depths are scaled like the soundings'.
long setMode(const Run &run, double depthScale, TUVIKSoundingSuppression &suppression)
{
    const Selection::Options &o = run.options;
    if (o.mode == Selection::OVERPLOT) {
        const TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
        const TUVIKPP_3_12_0::TUVIKSoundingRounding rounding({{o.decimalsBelow, 1}});
        const TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
        const TUVIKPP_3_12_0::TUVIKFont2 font(o.fontHeight, o.fontWidth);
        return suppression.setOverplotMode(o.scale, symbols, rounding, attributes, font);
    }
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> table;
    // Each row is from, to, radius. The limits must shrink with the depths or soundings would land
    // in the wrong band: at a scale of 0.1, a band of 0 to 50 becomes 0 to 5 and a depth of 30
    // becomes 3. The radius is a horizontal measure and stays as it is.
    for (const Selection::RadiusBand &b : run.bands)
        table.append(TUVIKPP_3_12_0::TUVIKArray<double>{b.from * depthScale, b.to * depthScale, b.radius});
    return suppression.setRadiusMode(table, o.scale, o.radiusUnit == Selection::GROUND_METRES);
}

// The partitions' cores, their corners carried back into the input's coordinates.
long collectPartitions(const Run &run, const GroundPlane &plane, const TUVIKSoundingSuppression &suppression)
{
    for (const TUVIKPartition &partition : suppression) {
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
        partition.getCover().getBox(minX, minY, maxX, maxY);
        // The corners run round the box from (minX, minY) through (maxX, minY). All four are
        // carried back, since a box in the plane need not remain an upright rectangle in the
        // input's coordinates.
        Selection::PartitionCore core{{minX, maxX, maxX, minX}, {minY, minY, maxY, maxY}};
        const long status = fromGroundPlane(run.coordSystem, plane, core.x, core.y, 4);
        if (status != 0)
            return status;
        run.result.partitions.push_back(core);
    }
    return 0;
}

// Runs the suppression on copies of the soundings in the plane and gathers the survivors. It
// empties the plane's coordinates and the run's depths on the way, so it can run once per Run and
// must come after the steps that read them.
long compete(Run &run, GroundPlane &plane)
{
    Selection::Result &result = run.result;
    const Selection::Options &o = run.options;
    const std::size_t n = run.soundings.size();
    result.resolution = o.resolution > 0.0 ? o.resolution : DEFAULT_RESOLUTION;
    // The competition's depth step is fixed, so a coarser one is had by shrinking the depths. With
    // a resolution of 0.01 the scale is 0.01: a depth of 12.34 becomes 0.1234, which is 1234 steps
    // of 0.0001.
    const double depthScale = COMPETITION_DEPTH_STEP / result.depthResolution;

    // The soundings in the ground plane, identified by their index.
    std::vector<TUVIKSoundingSource::SoundingStruct> competitors(n);
    for (std::size_t i = 0; i < n; ++i) {
        competitors[i].position = TUVIKCompGeom::TUVIKVector3D(plane.x[i], plane.y[i], run.depths[i] * depthScale);
        // The index replaces the caller's identifier, which might repeat; it is what leads back
        // from a survivor to its input sounding.
        competitors[i].id = static_cast<std::int64_t>(i);
    }
    // The copies the competitors were made from are not needed during the competition.
    std::vector<double>().swap(plane.x);
    std::vector<double>().swap(plane.y);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<double>().swap(run.depths);
    TUVIKPP_3_12_0::TUVIKCoordSystem metres = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    const double r = result.resolution;
    metres.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, r, r, COMPETITION_DEPTH_STEP));
    // `competitors` is moved from here on, so the number of soundings is taken from n below.
    const TUVIKMemorySoundingSource source(metres, std::move(competitors));
    if (source.getStatus() != 0)
        return source.getStatus();

    // The budget used goes into the result, whether it was given or chosen.
    result.budgetMB = o.budgetMB > 0 ? o.budgetMB : chooseBudgetMB(n, BYTES_PER_SOUNDING);
    const TUVIKSoundingSuppression::Bias_Type bias = competitionBias(o, result.lowZFirst);
    TUVIKSoundingSuppression suppression(source, bias, result.budgetMB, o.progress);
    long status = setMode(run, depthScale, suppression);
    if (status != 0)
        return status;

    // Every fragment, with its buffer, must fit the 32-bit steps at the resolution.
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> box;
    source.getExtent(box);
    // The buffer lies on both sides, hence twice its size.
    const double span =
        std::max(box.getMax(0) - box.getMin(0), box.getMax(1) - box.getMin(1)) + 2.0 * suppression.getBufferSize();
    const double finest = finestStepFor(span);
    // The small margin absorbs rounding in the power of ten, so that a resolution equal to the
    // finest step is not refused. A span of 30000000 m at 0.01 would need 3e9 steps; the call then
    // fails, with 0.1 in result.resolution as the step that would fit.
    if (finest > r * (1.0 + 1e-9)) {
        result.resolution = finest;
        return Status::EXTENT_TOO_LARGE;
    }

    status = suppression.process();
    // Read before the status is tested, so a failed run also reports its partitions.
    result.numPartitions = static_cast<std::uint32_t>(suppression.getNumPartitions());
    if (status != 0)
        return status;
    if (result.numPartitions > 1)
        warn(result, Selection::SEVERAL_PARTITIONS,
             "the soundings were selected in " + std::to_string(result.numPartitions) +
                 " partitions to stay within the memory budget: edge effects are possible");

    status = collectPartitions(run, plane, suppression);
    if (status != 0)
        return status;

    const Clock::time_point collectStart = Clock::now();
    std::vector<TUVIKSoundingSource::SoundingStruct> kept;
    suppression.getAllSoundings(kept);
    result.kept.reserve(kept.size());
    for (const TUVIKSoundingSource::SoundingStruct &s : kept)
        result.kept.push_back(static_cast<std::size_t>(s.id));
    // Brings the indices into input order, the same order keepAll() gives.
    std::sort(result.kept.begin(), result.kept.end());
    result.seconds.collect = secondsSince(collectStart);
    return 0;
}

// True for an empty list as well; checkBands() has refused that before this is asked.
bool allRadiiZero(const std::vector<Selection::RadiusBand> &bands)
{
    return std::all_of(bands.begin(), bands.end(), [](const Selection::RadiusBand &b) { return b.radius == 0.0; });
}

} // namespace

long TUVIKSoundingSelection::select(const std::vector<TUVIKSoundingSource::SoundingStruct> &soundings,
                                    const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem, const Options &options,
                                    Result &result)
{
    const Clock::time_point start = Clock::now();
    // Clears what an earlier call left, so fields that are not reached hold their defaults.
    result = Result{};
    result.numRead = soundings.size();
    Run run{soundings, coordSystem, options, result, {}, {}};

    long status = 0;
    if (const char *option = badOption(options)) {
        result.problemOption = option;
        status = Status::BAD_OPTION;
    } else if (soundings.size() > UINT32_MAX) {
        status = Status::TOO_MANY_SOUNDINGS;
    } else if (coordSystem.getStatus() != 0) {
        status = coordSystem.getStatus();
    }
    if (status == 0)
        status = prepareDepths(run);
    // Comes after prepareDepths(), whose depths it looks up.
    if (status == 0 && options.mode == RADIUS)
        status = checkBands(run);
    // Empty input succeeds with nothing kept, but only after the options and, in radius mode, the
    // bands have been checked.
    if (status != 0 || soundings.empty()) {
        result.seconds.total = result.seconds.prepare = secondsSince(start);
        return status;
    }
    // Radius 0 everywhere suppresses nothing, like no suppression at all.
    if (options.mode == NONE || (options.mode == RADIUS && allRadiiZero(run.bands))) {
        // This way out needs no ground plane or depth step, so the result's fields for them keep
        // their defaults.
        keepAll(soundings.size(), result);
        result.seconds.total = result.seconds.prepare = secondsSince(start);
        return 0;
    }

    GroundPlane plane;
    // Done before the projection, so a depth that cannot be held fails without that work.
    status = chooseDepthStep(run);
    if (status == 0)
        status = prepareGround(run, plane);
    result.seconds.prepare = secondsSince(start);
    if (status == 0) {
        const Clock::time_point suppressStart = Clock::now();
        status = compete(run, plane);
        // compete() times its own collecting, which is taken off here so that the two phases do
        // not overlap.
        result.seconds.suppress = secondsSince(suppressStart) - result.seconds.collect;
    }
    result.seconds.total = secondsSince(start);
    return status;
}

long TUVIKSoundingSelection::select(const TUVIKSoundingSource &source, const Options &options, Result &result,
                                    std::vector<TUVIKSoundingSource::SoundingStruct> &soundings)
{
    const Clock::time_point start = Clock::now();
    const long status = readAllSoundings(source, soundings);
    if (status != 0) {
        // The other select(), which normally resets the result, is not reached on this path.
        result = Result{};
        result.seconds.total = result.seconds.prepare = secondsSince(start);
        return status;
    }
    const double reading = secondsSince(start);
    // The indices in result.kept refer to `soundings` as filled here, so the caller needs that
    // vector to make use of them.
    const long selected = select(soundings, source.getCoordSystem(), options, result);
    // The inner call started its clock after the reading, so that time is added to both the
    // preparation and the total.
    result.seconds.prepare += reading;
    result.seconds.total += reading;
    return selected;
}

} // namespace TQTIN_3_12_0
