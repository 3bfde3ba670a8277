#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/display/TUVIKSoundingSymbolizer.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeCoverLeaf.h>
#include <tqtools3d/suppression/TUVIKSoundingRTreeRadLeaf.h>
#include <tqtools3d/suppression/TUVIKSuppressionStatus.h>

#include "FragmentResolution.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKnBox;
using TUVIKPP_3_12_0::TUVIKRTree;
using TUVIKPP_3_12_0::TUVIKScaler;
using TUVIKPP_3_12_0::TUVIKType;
using TUVIKSuppressedSoundings::ScaledSounding;
using TUVIKSuppressedSoundings::SoundingSet;
using Leaf = TUVIKPP_3_12_0::TUVIKRTreeLeaf<double, 2>;

namespace Status = TUVIKSuppressionStatus;

namespace {

constexpr unsigned int NODE_CAPACITY = 50;
constexpr TUVIKRTree<double, 2>::LeafOverlap BY_BOX = TUVIKRTree<double, 2>::LeafOverlap::BOX;
constexpr double ELEMENT_SIZE = 36.0;
constexpr double Z_RESOLUTION = 0.0001;
// The test label that sizes the overplot buffer: the widest value a label shows.
constexpr double TEST_LABEL_Z = -99999.99;

} // namespace

struct TUVIKSoundingSuppression::Scratch {
    TUVIKArray<Box> footprints; // of the sounding competing
    TUVIKArray<double> labelPosition;
    TUVIKArray<TUVIKArray<double>> integerCover;
    TUVIKArray<TUVIKArray<double>> decimalCover;
    std::uint32_t fragmentPoints = 0; // buffered count of the partition being processed
    // The kept soundings that suppressed last, newest first; in the main or buffer tree.
    std::array<const Leaf *, 8> recentSuppressors{};
};

TUVIKSoundingSuppression::TUVIKSoundingSuppression(const TUVIKSoundingSource &source, const Bias_Type &bias,
                                                   unsigned int memoryBudgetMB, TUVIKPP_3_12_0::TUVIKProgress *progress)
    : TUVIKSoundingPartition(source, memoryBudgetMB), m_BufferSize(0.0), m_Bias(bias), m_Resolution(0.0),
      m_Progress(progress), m_NumPartitions(0), m_Mode(SUPPRESS_NONE), m_Scale(0.0),
      m_Tree(new TUVIKRTree<double, 2>(NODE_CAPACITY)), m_Scratch(new Scratch)
{
    const TUVIKScaler *scaler = source.getCoordSystem().getScaler();
    if (scaler == nullptr || scaler->getStatus() != 0) {
        setStatus(Status::NO_SCALER);
        return;
    }
    double resolutionY, resolutionZ;
    scaler->getResolution(m_Resolution, resolutionY, resolutionZ);
}

TUVIKSoundingSuppression::~TUVIKSoundingSuppression() = default;

long TUVIKSoundingSuppression::setNoSuppressionMode()
{
    m_Mode = SUPPRESS_NONE;
    return 0;
}

long TUVIKSoundingSuppression::setRadiusMode(const TUVIKArray<TUVIKArray<double>> &table, const double &scale,
                                             const bool &groundRadii)
{
    // One row of radius 0 suppresses nothing, at any scale, since nothing is
    // converted; neither does an empty table, which has no radius to size the
    // buffer with.
    if (table.empty() || (table.size() == 1 && table[0].size() >= 3 && table[0][2] == 0.0)) {
        m_Mode = SUPPRESS_NONE;
        m_RadiusTable = table;
        m_Scale = scale;
        return 0;
    }
    if (!groundRadii && !(std::isfinite(scale) && scale > 0.0))
        return Status::BAD_SCALE;
    // Convert a copy first, so that a refused table changes nothing.
    TUVIKArray<TUVIKArray<double>> converted = table;
    const double toUser = getSoundingSource().getCoordSystem().mmOnGroundToUserFactor() * 1000.0;
    double largest = -DBL_MAX;
    for (TUVIKArray<double> &row : converted) {
        if (row.size() < 3 || !(std::isfinite(row[2]) && row[2] >= 0.0))
            return Status::BAD_RADIUS_TABLE;
        double radius = row[2];
        if (!groundRadii)
            radius = radius / (1000.0 / scale); // chart millimetres to metres on the ground
        radius = toUser * radius;
        // Kept soundings hold their radius in single precision.
        if (!(radius >= 0.0 && radius <= FLT_MAX))
            return Status::BAD_RADIUS_TABLE;
        row[2] = radius;
        largest = std::max(largest, radius);
    }

    m_Mode = SUPPRESS_RADIUS;
    m_Scale = scale;
    m_RadiusTable = converted;
    m_BufferSize = 4.0 * largest;
    return 0;
}

long TUVIKSoundingSuppression::setOverplotMode(const double &scale, const TUVIKPP_3_12_0::TUVIKSymbolSet &symbols,
                                               const TUVIKPP_3_12_0::TUVIKSoundingRounding &rounding,
                                               const TUVIKPP_3_12_0::TUVIKSoundingAttributes &attributes,
                                               const TUVIKPP_3_12_0::TUVIKFont2 &font)
{
    m_Mode = SUPPRESS_OVERPLOT;
    m_Scale = scale;
    m_SymbolSet = symbols.copy();
    m_Rounding.reset(new TUVIKPP_3_12_0::TUVIKSoundingRounding(rounding));
    m_Attributes.reset(new TUVIKPP_3_12_0::TUVIKSoundingAttributes(attributes));
    m_Font.reset(new TUVIKPP_3_12_0::TUVIKFont2(font));

    TUVIKArray<Box> footprints;
    const long status = calcSndCover(1.0, 1.0, TEST_LABEL_Z, footprints);
    if (status != 0)
        return status;
    Box bounds;
    for (const Box &footprint : footprints)
        bounds.expand(footprint);
    const double width = bounds.getMax(0) - bounds.getMin(0);
    const double height = bounds.getMax(1) - bounds.getMin(1);
    m_BufferSize = 2.0 * (height > width ? height : width);
    return 0;
}

double TUVIKSoundingSuppression::getBufferSize() const { return m_BufferSize; }

double TUVIKSoundingSuppression::getElementSize() const { return ELEMENT_SIZE; }

long TUVIKSoundingSuppression::init()
{
    const long status = TUVIKSoundingPartition::init();
    if (status != 0)
        return status;
    m_NumPartitions = static_cast<std::uint32_t>(getNumPartitions());
    if (m_Progress != nullptr) {
        const auto groups = static_cast<std::uint32_t>(getSoundingSource().getNumSoundingGroups());
        m_Progress->setNumSteps(static_cast<std::uint32_t>(3u * groups * m_NumPartitions));
    }
    return 0;
}

long TUVIKSoundingSuppression::calcSndCover(double x, double y, double z, TUVIKArray<Box> &footprints) const
{
    if (m_Mode == SUPPRESS_RADIUS) {
        const double half = 0.5 * m_Resolution;
        footprints.setSize(1);
        footprints[0] = Box(x - half, y - half, x + half, y + half);
        return 0;
    }
    if (m_Mode != SUPPRESS_OVERPLOT)
        return 0;
    if (m_SymbolSet.isEmpty())
        return Status::SYMBOL_SET_NOT_COPIED;

    Scratch &scratch = *m_Scratch;
    footprints.setSize(1);
    scratch.labelPosition.setSize(3);
    scratch.labelPosition[0] = x;
    scratch.labelPosition[1] = y;
    scratch.labelPosition[2] = std::fabs(z);
    const long status = TUVIKPP_3_12_0::TUVIKSoundingSymbolizer::getCovers(
        scratch.labelPosition, true, m_Scale, m_Scale, getSoundingSource().getCoordSystem(), *m_SymbolSet, *m_Font,
        *m_Attributes, 0.0, 0, *m_Rounding, scratch.integerCover, scratch.decimalCover);
    if (status != 0)
        return status;
    const auto &integer = scratch.integerCover;
    footprints[0] = Box(integer[0][0], integer[0][1], integer[2][0], integer[2][1]);
    if (!scratch.decimalCover.empty()) {
        const auto &decimal = scratch.decimalCover;
        footprints.setSize(2);
        footprints[1] = Box(decimal[0][0], decimal[0][1], decimal[2][0], decimal[2][1]);
    }
    return 0;
}

long TUVIKSoundingSuppression::process()
{
    if (getStatus() != 0)
        return getStatus();
    long status = init();
    if (status != 0)
        return status;
    const double b = getBufferSize();
    Box extent;
    getSoundingSource().getExtent(extent); // asked as every run does; the partitions already cover it

    TUVIKArray<double> lower(2), upper(2);
    for (const TUVIKPartition &partition : *this) {
        partition.getCover(lower, upper);
        const Box core(lower[0], lower[1], upper[0], upper[1]);
        const Box outer(lower[0] - b, lower[1] - b, upper[0] + b, upper[1] + b);
        m_Scratch->fragmentPoints = partition.getNumValidPoints();
        status = suppressFragment(core, outer);
        if (status != 0)
            return status;
    }
    return 0;
}

long TUVIKSoundingSuppression::suppressFragment(const Box &core, const Box &outer)
{
    if (m_Mode == SUPPRESS_NONE)
        return 0;
    const double width = std::max(outer.getMax(0) - outer.getMin(0), 0.0);
    const double height = std::max(outer.getMax(1) - outer.getMin(1), 0.0);
    double rx = 0.0, ry = 0.0;
    fragmentResolutions(width, height, m_Resolution, rx, ry);
    SoundingSet set(TUVIKScaler(outer.getMin(0), outer.getMin(1), 0.0, rx, ry, Z_RESOLUTION));

    const TUVIKSoundingSource &source = getSoundingSource();
    for (unsigned long g = 0; g < source.getNumSoundingGroups(); ++g) {
        set.clear();
        // The partition's count covers every group: one block of the right
        // size instead of repeated growth keeps the set inside the budget.
        set.soundings.reserve(m_Scratch->fragmentPoints);
        unsigned long group = g; // the source may not move the loop
        long status = source.getSoundings(group, outer, set);
        if (!stepProgress())
            return Status::CANCELLED;
        if (status != 0)
            return status;
        if (!set.soundings.empty()) {
            status = suppressSoundings(core, set);
            if (status != 0)
                return status;
        } else if (!stepProgress() || !stepProgress()) {
            return Status::CANCELLED;
        }
    }
    return 0;
}

long TUVIKSoundingSuppression::suppressSoundings(const Box &core, SoundingSet &set)
{
    if (m_Bias == LOW_Z_BIAS)
        std::sort(set.soundings.begin(), set.soundings.end(), TUVIKSuppressedSoundings::LowZFirst());
    else if (m_Bias == HIGH_Z_BIAS)
        std::sort(set.soundings.begin(), set.soundings.end(), TUVIKSuppressedSoundings::HighZFirst());
    if (!stepProgress())
        return Status::CANCELLED;

    TUVIKRTree<double, 2> buffer(NODE_CAPACITY);
    m_Scratch->recentSuppressors.fill(nullptr); // a leaf of an earlier buffer tree is gone
    const TUVIKScaler &scaler = set.scaler;
    const double u = scaler.getPlanarTolerance();
    const double coreMinX = core.getMin(0) - u, coreMaxX = core.getMax(0) + u;
    const double coreMinY = core.getMin(1) - u, coreMaxY = core.getMax(1) + u;

    TUVIKArray<Box> &footprints = m_Scratch->footprints;
    for (const ScaledSounding &sounding : set.soundings) {
        const double x = scaler.toReal(sounding.x, 0);
        const double y = scaler.toReal(sounding.y, 1);
        const double z = scaler.toReal(sounding.z, 2);
        const long status = calcSndCover(x, y, z, footprints);
        if (status != 0)
            return status;
        if (isSuppressed(x, y, footprints, buffer))
            continue;

        const bool inCore = coreMinX <= x && x <= coreMaxX && coreMinY <= y && y <= coreMaxY;
        TUVIKRTree<double, 2> &target = inCore ? *m_Tree : buffer;
        const TUVIKSoundingSource::SoundingStruct record{{x, y, z}, sounding.id};
        // Both sounding leaves overlap a query exactly where their boxes do.
        if (m_Mode == SUPPRESS_RADIUS) {
            target.insert(TUVIKType<Leaf>(new TUVIKSoundingRTreeRadLeaf(record, lookUpRadius(z))), BY_BOX);
        } else {
            for (TUVIKArray<Box>::size_type i = 0; i < footprints.size(); ++i)
                target.insert(TUVIKType<Leaf>(new TUVIKSoundingRTreeCoverLeaf(record, footprints[i], i == 0)), BY_BOX);
        }
    }
    if (!stepProgress())
        return Status::CANCELLED;
    return 0;
}

bool TUVIKSoundingSuppression::isSuppressed(double x, double y, const TUVIKArray<Box> &footprints,
                                            const TUVIKRTree<double, 2> &buffer)
{
    // Neighbours in the competition order often yield to the same kept
    // soundings: the last ones that suppressed are asked first. They are still
    // in one of the two trees, so the search would find them and decide the same.
    for (const Leaf *recent : m_Scratch->recentSuppressors) {
        if (recent == nullptr)
            break;
        for (const Box &footprint : footprints)
            if (recent->intersects(footprint) && yieldsTo(*recent, x, y))
                return true;
    }

    // The first kept sounding found that suppresses decides: the searches
    // stop there instead of listing every overlapping leaf.
    const auto suppresses = [this, x, y](const Leaf &leaf) { return yieldsTo(leaf, x, y); };
    for (const Box &footprint : footprints) {
        const Leaf *suppressor = nullptr;
        if (m_Tree->getCount() != 0) {
            suppressor = m_Tree->searchAny(footprint, suppresses);
        }
        if (suppressor == nullptr && buffer.getCount() != 0) {
            suppressor = buffer.searchAny(footprint, suppresses);
        }
        if (suppressor != nullptr) {
            auto &recent = m_Scratch->recentSuppressors;
            std::copy_backward(recent.begin(), recent.end() - 1, recent.end());
            recent[0] = suppressor;
            return true;
        }
    }
    return false;
}

bool TUVIKSoundingSuppression::yieldsTo(const Leaf &leaf, double x, double y) const
{
    // Overplot mode: a kept leaf whose box meets the footprint suppresses.
    if (m_Mode == SUPPRESS_OVERPLOT)
        return true;
    // Every leaf of the suppression's trees is a sounding leaf. A cover leaf,
    // kept by an earlier run in the overplot mode, has no radius: the
    // sounding lies on that kept label and yields to it.
    const auto &kept = static_cast<const TUVIKSoundingRTreeLeaf &>(leaf);
    if (kept.getKind() != TUVIKSoundingRTreeLeaf::RADIUS)
        return true;
    const auto &radiusLeaf = static_cast<const TUVIKSoundingRTreeRadLeaf &>(kept);
    const double dx = x - radiusLeaf.m_Sounding.position.x;
    const double dy = y - radiusLeaf.m_Sounding.position.y;
    const double r = static_cast<double>(radiusLeaf.m_Radius);
    if (dx * dx + dy * dy <= r * r)
        return true;
    // The same stored position, to the source's resolution: a sounding seen
    // again from a neighbouring fragment, whose scaler rounds it a little
    // differently, is not kept twice, even with a radius of 0.
    const double half = 0.5 * m_Resolution;
    return std::fabs(dx) <= half && std::fabs(dy) <= half;
}

float TUVIKSoundingSuppression::lookUpRadius(double z) const
{
    double radius = 0.0;
    for (const TUVIKArray<double> &row : m_RadiusTable) {
        radius = row[2];
        if (row[0] <= z && z < row[1])
            break;
    }
    return static_cast<float>(radius);
}

bool TUVIKSoundingSuppression::stepProgress() { return m_Progress == nullptr || m_Progress->step(); }

long TUVIKSoundingSuppression::getAllSoundings(std::vector<TUVIKSoundingSource::SoundingStruct> &soundings)
{
    std::vector<TUVIKSoundingSource::SoundingStruct>().swap(soundings);
    if (m_Tree->getCount() == 0)
        return 0;
    TUVIKRTree<double, 2>::LeafList leaves;
    m_Tree->search(m_Tree->getRoot().getBox(), leaves);
    soundings.reserve(leaves.size());
    for (const Leaf *leaf : leaves) {
        // A sounding with two footprints is reported through its first only,
        // whatever the mode of the run that kept it.
        const auto &kept = static_cast<const TUVIKSoundingRTreeLeaf &>(*leaf);
        if (kept.getKind() == TUVIKSoundingRTreeLeaf::COVER &&
            !static_cast<const TUVIKSoundingRTreeCoverLeaf &>(kept).m_First)
            continue;
        soundings.push_back(kept.m_Sounding);
    }
    return 0;
}

} // namespace TQTIN_3_12_0
