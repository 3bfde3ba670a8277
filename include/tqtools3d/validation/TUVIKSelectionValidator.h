#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>
#include <tqtools3d/validation/TUVIKRepairReport.h>
#include <tqtools3d/validation/TUVIKValidationReport.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TQTIN_3_12_0 {

struct ValidationSurvey;
struct LabelStyle;
class SelectionCheck;

/// Checks that a selection of soundings is fit for a chart, and repairs it.
///
/// A selection is fit when at no place the chart suggests more water than the
/// survey found. Depth below means z for LOW_Z_BIAS and -z for HIGH_Z_BIAS:
/// the shoaler of two soundings is the one the bias lets win. The tests are
/// made on the Delaunay triangulation of the kept soundings' positions (exact
/// predicates), for every dropped source sounding p:
/// - triangle test: p fails when it lies in a triangle (edges and corners
///   included) all of whose three vertices are deeper than p; a sounding at a
///   kept sounding's position fails when it is shoaler than that one;
/// - edge test: p fails when an edge lies within the edge tolerance of p
///   (0.5 chart millimetres by default) and both its ends are deeper than p;
/// - reach tests, in the radius and overplot modes: p is uncovered when no
///   kept sounding is within reach of it, and a shoal inversion when kept
///   soundings are within reach and all of them are deeper than p. Within
///   reach means what would have let the kept sounding suppress p: in the
///   radius mode, p inside the kept sounding's radius (the radius of the
///   table row for the kept sounding's own z); in the overplot mode, p's
///   label footprint meeting the kept sounding's. Reach is widened by the
///   matching tolerance below, which absorbs the rounding of positions by the
///   suppression. Soundings outside the triangulation and beyond the edge
///   tolerance are tested only here.
/// Legibility conflicts are kept pairs that the suppression would not have
/// kept together: in the radius mode, the later in the competition order
/// lies within the radius of the earlier; in the overplot mode, their label
/// footprints overlap by more than the matching tolerance.
///
/// Kept soundings and source soundings are matched by identifier, position
/// (within the largest of the source scaler's x resolution, the reading
/// scaler's and a millionth of the extent's longer side; for a geographic
/// source these degrees count as the longer of the ground lengths of a degree
/// of longitude and of latitude at the centre) and z (within the
/// larger of 0.00015 and half the source scaler's z resolution, so that a
/// selection written to that resolution still matches): a matched kept
/// sounding stands for its source sounding, which is not tested, and is compared with
/// others at that sounding's depth. Several kept soundings at one position
/// count as one vertex at the shoalest of their depths.
///
/// The source is read once, at the first validate, repair or triangulate,
/// group by group through a scaler as the suppression reads it (positions to
/// a power of ten below a 2^31st of the extent, z to 0.0001), and its
/// soundings are held in memory for the life of the object: about 40 bytes
/// a sounding (56 for a geographic source). The validator keeps a reference
/// to the source, which the host keeps alive and unchanged.
///
/// Lengths given in metres on the ground (radii, and chart millimetres at the
/// scale: radii, label sizes and the edge tolerance) are turned into user units as the selection measures them: on a
/// projected system by the system's unit times the projection's scale at the
/// centre of the source's extent (the geometric mean of the meridional and
/// parallel scales; 1 where PROJ gives none), on a local system by its unit
/// alone. A geographic source (longitude, latitude) is tested as the selection
/// selects it: source and kept soundings are carried into a conformal
/// projection in metres with scale 1 at the centre of the source's extent,
/// where every test and the triangulation measure, and ground lengths are
/// metres there. Reports name every sounding in the source's coordinates:
/// kept soundings exactly as given, source soundings as read.
class TQTOOLS3D_EXPORT TUVIKSelectionValidator : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// Triangle vertices as indices into the kept soundings.
    using Triangle = std::array<std::uint32_t, 3>;

    /// A source without a usable scaler, a bias other than the two named or a
    /// scale that is not a positive, finite number leaves the object in error
    /// (TUVIKValidationStatus), and every operation refuses with it.
    TUVIKSelectionValidator(const TUVIKSoundingSource &source, const TUVIKSoundingSuppression::Bias_Type &bias,
                            const double &scale);
    TUVIKSelectionValidator(const TUVIKSelectionValidator &) = delete;
    TUVIKSelectionValidator &operator=(const TUVIKSelectionValidator &) = delete;
    ~TUVIKSelectionValidator() override;

    /// No reach: only the triangle and edge tests are made (the default).
    long setNoSuppressionMode();
    /// The radius table the selection used, as TUVIKSoundingSuppression::setRadiusMode
    /// takes it: rows (z from inclusive, z to exclusive, radius), radii in chart
    /// millimetres at the scale, or metres on the ground when `groundRadii`. A
    /// refused table changes nothing.
    long setRadiusMode(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table,
                       const bool &groundRadii);
    /// The labels the selection was made with, as
    /// TUVIKSoundingSuppression::setOverplotMode takes them, at the
    /// validator's scale: a label is measured as the suppression measures it
    /// (centred on the sounding, showing |z| rounded as a depth), and the
    /// validator keeps copies of the objects. A label object in error, or a
    /// digit without a usable width, is refused and changes nothing.
    long setOverplotMode(const TUVIKPP_3_12_0::TUVIKSymbolSet &symbols,
                         const TUVIKPP_3_12_0::TUVIKSoundingRounding &rounding,
                         const TUVIKPP_3_12_0::TUVIKSoundingAttributes &attributes,
                         const TUVIKPP_3_12_0::TUVIKFont2 &font);
    /// Edge tolerance in chart millimetres at the scale; 0.5 unless set.
    long setEdgeTolerance(const double &chartMillimetres);

    /// Tests `kept`, a selection from the source (as getAllSoundings returns
    /// it), and fills `report`. Returns a status: the object's, the source's,
    /// or one of TUVIKValidationStatus; the report is then not valid.
    long validate(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept, TUVIKValidationReport &report);

    /// Repairs `kept` until no test fails: the failing dropped sounding that is
    /// shoalest is added back, the triangulation and the reach updated around
    /// it and the soundings there tested again, until none fails; the shoalest
    /// source sounding is added if no kept sounding stands for it. With `thin`,
    /// kept soundings that an added, shoaler sounding conflicts with are then
    /// dropped, deepest first, each only where every test still passes without
    /// it. `report` holds the repaired selection and its validation.
    long repair(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept, const bool &thin,
                TUVIKRepairReport &report);

    /// The triangles of the triangulation the tests use for `kept`, each as
    /// three indices into `kept` counter-clockwise (for soundings sharing a
    /// position, the shoalest of them).
    long triangulate(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept, std::vector<Triangle> &triangles);

    /// The edge tolerance in user units (metres for a geographic source).
    double getEdgeTolerance() const { return m_EdgeTolerance; }
    TUVIKSoundingSuppression::SUPPRESS_MODE getMode() const { return m_Mode; }

private:
    long readSurvey();
    /// Reads the survey, sets up the tests of `kept` in this validator's mode
    /// and runs `work` on them; the first failing status ends it.
    long withCheck(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept,
                   const std::function<long(SelectionCheck &)> &work);

    const TUVIKSoundingSource &m_Source;
    TUVIKSoundingSuppression::Bias_Type m_Bias;
    double m_Scale;
    double m_Resolution;
    double m_ResolutionZ;
    double m_GroundToUser; ///< user units per metre on the ground
    double m_EdgeTolerance;
    TUVIKSoundingSuppression::SUPPRESS_MODE m_Mode;
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_RadiusTable; ///< radii in user units
    std::unique_ptr<LabelStyle> m_Labels;                                         ///< the overplot mode's labels
    std::unique_ptr<ValidationSurvey> m_Survey;                                   ///< the source's soundings, once read
};

} // namespace TQTIN_3_12_0
