/*
 * Checks a kept selection against its source, in the plane and units the tests use. The
 * constructor takes the resolutions and the unit factor from the source, and the setters use that
 * factor to convert lengths, so they return its error when it failed. The survey is read on first
 * use and shared by later calls, while a new SelectionCheck is built for each call. withCheck
 * prepares that check for the current mode and hands it to the caller's work; triangulate builds
 * its own, with no reach.
 */
#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/validation/TUVIKValidationStatus.h>

#include "FootprintReach.h"
#include "RadiusReach.h"
#include "SelectionCheck.h"
#include "ValidationSurvey.h"

#include <cfloat>
#include <cmath>
#include <memory>

namespace TQTIN_3_12_0 {

namespace {

constexpr double DEFAULT_EDGE_TOLERANCE_MM = 0.5;

// Units of the tests' plane per metre on the ground: the system's unit, times
// on a projected system the projection's scale at the centre of the source's
// extent; geographic sources are tested in a plane of ground metres.
double groundToUser(const TUVIKSoundingSource &source)
{
    const TUVIKPP_3_12_0::TUVIKCoordSystem &system = source.getCoordSystem();
    if (system.isGeographic())
        return 1.0;
    // The system gives units per millimetre, so a system in metres yields 0.001 * 1000 = 1.
    const double units = system.mmOnGroundToUserFactor() * 1000.0;
    if (system.isLocal())
        return units;
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> extent;
    source.getExtent(extent);
    double meridional = 0.0, parallel = 0.0;
    // With no extent, or no usable projection scale at its centre, the plain unit factor is used
    // instead of failing.
    if (extent.isEmpty() ||
        system.getScaleFactors(0.5 * (extent.getMin(0) + extent.getMax(0)), 0.5 * (extent.getMin(1) + extent.getMax(1)),
                               meridional, parallel) != 0 ||
        !(meridional > 0.0 && parallel > 0.0) || !std::isfinite(meridional) || !std::isfinite(parallel))
        return units;
    // The geometric mean gives one factor for both directions, keeping areas right: scales of 1.0
    // and 1.21 give 1.1.
    return units * std::sqrt(meridional * parallel);
}

} // namespace

// Each failed test leaves through an early return with the status set and the lengths at their
// initial values; the setters other than setNoSuppressionMode, and readSurvey, then refuse to
// work.
TUVIKSelectionValidator::TUVIKSelectionValidator(const TUVIKSoundingSource &source,
                                                 const TUVIKSoundingSuppression::Bias_Type &bias, const double &scale)
    : m_Source(source), m_Bias(bias), m_Scale(scale), m_Resolution(0.0), m_ResolutionZ(0.0), m_GroundToUser(1.0),
      m_EdgeTolerance(0.0), m_Mode(TUVIKSoundingSuppression::SUPPRESS_NONE)
{
    const TUVIKPP_3_12_0::TUVIKScaler *scaler = source.getCoordSystem().getScaler();
    if (scaler == nullptr || scaler->getStatus() != 0) {
        setStatus(TUVIKValidationStatus::NO_SCALER);
        return;
    }
    if (bias != TUVIKSoundingSuppression::LOW_Z_BIAS && bias != TUVIKSoundingSuppression::HIGH_Z_BIAS) {
        setStatus(TUVIKValidationStatus::BAD_BIAS);
        return;
    }
    if (!(std::isfinite(scale) && scale > 0.0)) {
        setStatus(TUVIKValidationStatus::BAD_SCALE);
        return;
    }
    double resolutionY;
    scaler->getResolution(m_Resolution, resolutionY, m_ResolutionZ);
    m_GroundToUser = groundToUser(source);
    // This comes last because the conversion reads m_Scale and m_GroundToUser: at scale 10000 and
    // one unit per metre, 0.5 mm becomes 0.5 / 1000 * 10000 = 5 units.
    setEdgeTolerance(DEFAULT_EDGE_TOLERANCE_MM);
}

TUVIKSelectionValidator::~TUVIKSelectionValidator() = default;

// Clears the data of both other modes, so that m_RadiusTable and m_Labels hold something only
// while m_Mode calls for it.
long TUVIKSelectionValidator::setNoSuppressionMode()
{
    m_Mode = TUVIKSoundingSuppression::SUPPRESS_NONE;
    m_RadiusTable.setSize(0);
    m_Labels.reset();
    return 0;
}

long TUVIKSelectionValidator::setRadiusMode(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table,
                                            const bool &groundRadii)
{
    if (getStatus() != 0)
        return getStatus();
    // As in the suppression, one row of radius 0 or an empty table suppresses nothing.
    if (table.empty() || (table.size() == 1 && table[0].size() >= 3 && table[0][2] == 0.0))
        return setNoSuppressionMode();
    // Rows are converted in a copy, so a bad row returns with the previous mode and table still in
    // force.
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> converted = table;
    for (TUVIKPP_3_12_0::TUVIKArray<double> &row : converted) {
        if (row.size() < 3 || !(std::isfinite(row[2]) && row[2] >= 0.0))
            return TUVIKValidationStatus::BAD_RADIUS_TABLE;
        // Radii not given on the ground are chart millimetres: 2 at scale 50000 is 2 / (1000 /
        // 50000) = 100 metres, which the next step turns into units of the plane.
        double radius = groundRadii ? row[2] : row[2] / (1000.0 / m_Scale);
        radius *= m_GroundToUser;
        // Tested again after conversion, since a finite radius can still grow past the float range
        // or overflow through the scale and unit factors.
        if (!(radius >= 0.0 && radius <= FLT_MAX))
            return TUVIKValidationStatus::BAD_RADIUS_TABLE;
        row[2] = radius;
    }
    m_Mode = TUVIKSoundingSuppression::SUPPRESS_RADIUS;
    m_RadiusTable = converted;
    m_Labels.reset();
    return 0;
}

// The labels are replaced only after all arguments and the ten digit widths have passed, so a
// refused call leaves the earlier mode as it was.
long TUVIKSelectionValidator::setOverplotMode(const TUVIKPP_3_12_0::TUVIKSymbolSet &symbols,
                                              const TUVIKPP_3_12_0::TUVIKSoundingRounding &rounding,
                                              const TUVIKPP_3_12_0::TUVIKSoundingAttributes &attributes,
                                              const TUVIKPP_3_12_0::TUVIKFont2 &font)
{
    if (getStatus() != 0)
        return getStatus();
    if (rounding.getStatus() != 0 || attributes.getStatus() != 0 || font.getStatus() != 0)
        return TUVIKValidationStatus::BAD_LABELS;
    for (unsigned int digit = 0; digit <= 9; ++digit) {
        const double width = symbols.getDigitWidth(digit);
        if (!(std::isfinite(width) && width >= 0.0))
            return TUVIKValidationStatus::BAD_LABELS;
    }
    m_Labels.reset(new LabelStyle{symbols.copy(), rounding, attributes, font});
    m_Mode = TUVIKSoundingSuppression::SUPPRESS_OVERPLOT;
    m_RadiusTable.setSize(0);
    return 0;
}

// A refused value keeps the earlier tolerance. Testing the product rather than the argument also
// catches overflow, and NaN fails the same test.
long TUVIKSelectionValidator::setEdgeTolerance(const double &chartMillimetres)
{
    if (getStatus() != 0)
        return getStatus();
    const double tolerance = chartMillimetres / 1000.0 * m_Scale * m_GroundToUser;
    if (!(std::isfinite(tolerance) && chartMillimetres >= 0.0))
        return TUVIKValidationStatus::BAD_EDGE_TOLERANCE;
    m_EdgeTolerance = tolerance;
    return 0;
}

long TUVIKSelectionValidator::readSurvey()
{
    if (getStatus() != 0)
        return getStatus();
    if (m_Survey)
        return 0;
    // The survey is stored only once it has been read in full, so a failed read leaves m_Survey
    // empty and the next call tries again.
    std::unique_ptr<ValidationSurvey> survey(new ValidationSurvey);
    const long status =
        survey->read(m_Source, m_Bias == TUVIKSoundingSuppression::HIGH_Z_BIAS, m_Resolution, m_ResolutionZ);
    if (status != 0)
        return status;
    m_Survey = std::move(survey);
    return 0;
}

// Runs work only when the survey, the reach and the kept soundings are all ready; an earlier
// failure returns its status, and reports filled by work stay untouched.
long TUVIKSelectionValidator::withCheck(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept,
                                        const std::function<long(SelectionCheck &)> &work)
{
    long status = readSurvey();
    if (status != 0)
        return status;
    // Without a table this serves as the reach for no suppression. The reaches are declared before
    // check, so they outlive it.
    RadiusReach radii;
    std::unique_ptr<FootprintReach> labels;
    SoundingReach *reach = &radii;
    if (m_Mode == TUVIKSoundingSuppression::SUPPRESS_RADIUS) {
        radii.setTable(m_RadiusTable);
    } else if (m_Mode == TUVIKSoundingSuppression::SUPPRESS_OVERPLOT) {
        // Needs the survey's matchTolerance, so the survey must have been read before this point.
        labels.reset(new FootprintReach(*m_Labels, m_Scale, m_GroundToUser, m_Survey->matchTolerance));
        // Every source sounding's label is measured first, so that the reach's
        // span bounds every pair the tests and the repair meet.
        for (const ValidationSurvey::Sounding &s : m_Survey->soundings)
            if (labels->kindOf(s.z) == SoundingReach::NO_KIND)
                return TUVIKValidationStatus::LABEL_NOT_MEASURED;
        reach = labels.get();
    }
    SelectionCheck check(*m_Survey, *reach, m_Bias == TUVIKSoundingSuppression::HIGH_Z_BIAS, m_EdgeTolerance);
    // work relies on the kept soundings being in the check, so it is skipped when they are
    // refused.
    status = check.setKept(kept);
    return status != 0 ? status : work(check);
}

long TUVIKSelectionValidator::validate(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept,
                                       TUVIKValidationReport &report)
{
    return withCheck(kept, [&](SelectionCheck &check) {
        // Nothing is added or removed here, so entries keep the numbers of kept: kept[3] is
        // reported as 3. The repair, which changes the selection, has to renumber.
        std::vector<std::uint32_t> numbering(kept.size());
        for (std::uint32_t i = 0; i < numbering.size(); ++i)
            numbering[i] = i;
        check.fillReport(numbering, report);
        return 0L;
    });
}

long TUVIKSelectionValidator::triangulate(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept,
                                          std::vector<Triangle> &triangles)
{
    long status = readSurvey();
    if (status != 0)
        return status;
    // The mode plays no part in the triangles, so labels that cannot be measured do not make this
    // call fail.
    RadiusReach noReach;
    SelectionCheck check(*m_Survey, noReach, m_Bias == TUVIKSoundingSuppression::HIGH_Z_BIAS, m_EdgeTolerance);
    status = check.setKept(kept);
    if (status != 0)
        return status;
    check.triangulation().triangles(triangles);
    // Corners are rewritten in place only after setKept has succeeded; on an error triangles is
    // left as the caller passed it.
    for (Triangle &triangle : triangles)
        for (std::uint32_t &vertex : triangle)
            vertex = check.representative(vertex);
    return 0;
}

} // namespace TQTIN_3_12_0
