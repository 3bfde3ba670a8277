#pragma once

#include "KeptTriangulation.h"
#include "SoundingReach.h"
#include "SpatialGrid.h"
#include "ValidationSurvey.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/validation/TUVIKValidationReport.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace TQTIN_3_12_0 {

/// The tests of one selection against a survey, kept current while soundings
/// are added to the selection or taken from it.
///
/// Kept soundings are entries, numbered in the order given and then added; an
/// entry stays numbered once removed. Entries at one position share one site
/// of the triangulation, which carries the shoalest of their depths. A source
/// sounding that an entry stands for is not tested.
class SelectionCheck {
public:
    static constexpr std::uint32_t NONE = 0xffffffffu;

    struct Entry {
        /// In the plane of the tests: as given, or as read for an added one
        /// (carried into the survey's plane for a geographic survey).
        TUVIKSoundingSource::SoundingStruct sounding;
        double depth;         ///< the depth compared: its source sounding's when matched
        std::uint32_t reach;  ///< its kind of reach; 0 without reach
        std::uint32_t source; ///< the source sounding it stands for, or NONE
        std::uint32_t site;
        std::uint32_t nextAtSite; ///< the next entry at the same site, or NONE
        bool alive;
    };

    /// `reach` is kept by reference; with an active reach, every source
    /// sounding's kind is measured (SoundingReach::kindOf) before the check is used.
    SelectionCheck(const ValidationSurvey &survey, SoundingReach &reach, bool depthIsMinusZ, double edgeTolerance);

    /// Starts over with `kept`: matches each with a source sounding and triangulates.
    /// TUVIKValidationStatus::LABEL_NOT_MEASURED when a kept sounding's reach cannot be measured.
    long setKept(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept);
    /// Entry `entry` in the source's coordinates: exactly as given, or as its
    /// source sounding was read for an added one.
    TUVIKSoundingSource::SoundingStruct reported(std::uint32_t entry) const;

    bool isDropped(std::uint32_t source) const { return m_StandsFor[source] == 0; }
    /// Tests the dropped source sounding `source`; appends its failures, kept
    /// soundings named by entry, to `failures` when given. True when one fails.
    bool test(std::uint32_t source, std::vector<TUVIKValidationReport::Failure> *failures);

    /// Adds source sounding `source` to the selection; returns its entry.
    std::uint32_t add(std::uint32_t source);
    /// The test of dropped soundings that passed every test before `entry`
    /// was added: only the triangles and edges the addition made can fail
    /// them, and none when the entry joined the site of another, whose depth
    /// it can only make shoaler.
    class AdditionTest {
    public:
        /// False when the entry joined a kept site: then nothing can fail.
        bool canFail() const { return m_NewSite; }
        bool fails(std::uint32_t source) const
        {
            const ValidationSurvey::Sounding &p = m_Survey.soundings[source];
            return m_NewSite && m_Star.fails(p.x, p.y, m_Survey.depth(source));
        }

    private:
        friend class SelectionCheck;
        AdditionTest(const ValidationSurvey &survey, KeptTriangulation::Star star, bool newSite)
            : m_Survey(survey), m_Star(std::move(star)), m_NewSite(newSite)
        {
        }
        const ValidationSurvey &m_Survey;
        KeptTriangulation::Star m_Star;
        bool m_NewSite;
    };
    AdditionTest additionTest(std::uint32_t entry);
    void remove(std::uint32_t entry);
    /// Puts a removed entry back.
    void restore(std::uint32_t entry);
    /// Where a dropped sounding can come to fail once `entry` was added: its
    /// new triangles, widened by the edge tolerance. (More kept soundings
    /// only ever pass more reach tests.)
    PlanarBox affectedByAddition(std::uint32_t entry) const;
    /// Where a dropped sounding can come to fail once `entry` is removed
    /// (asked before): its triangles widened by the edge tolerance, and its reach.
    PlanarBox affectedByRemoval(std::uint32_t entry) const;

    /// Calls `visit(other)` for every live entry that `entry` conflicts with,
    /// competing before it.
    template <typename Visit> void forEachConflictOf(std::uint32_t entry, Visit visit) const
    {
        const Entry &a = m_Entries[entry];
        m_KeptGrid.forEachIn(PlanarBox::around(a.sounding.position.x, a.sounding.position.y, m_Reach.spanOf(a.reach)),
                             [&](std::uint32_t other) {
                                 if (other == entry || !competesBefore(entry, other))
                                     return;
                                 const Entry &b = m_Entries[other];
                                 if (m_Reach.conflicts(a.reach, b.reach, b.sounding.position.x - a.sounding.position.x,
                                                       b.sounding.position.y - a.sounding.position.y))
                                     visit(other);
                             });
    }

    /// Tests every dropped sounding and fills `report`; `numbering` gives each
    /// live entry its index in the selection the report describes.
    void fillReport(const std::vector<std::uint32_t> &numbering, TUVIKValidationReport &report);

    const std::vector<Entry> &entries() const { return m_Entries; }
    const KeptTriangulation &triangulation() const { return m_Triangulation; }
    /// The shoalest live entry at `site`.
    std::uint32_t representative(std::uint32_t site) const;

private:
    bool competesBefore(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t match(const TUVIKSoundingSource::SoundingStruct &kept) const;
    void attach(std::uint32_t entry);
    void detach(std::uint32_t entry);
    double depthOfZ(double z) const { return m_DepthIsMinusZ ? -z : z; }

    const ValidationSurvey &m_Survey;
    SoundingReach &m_Reach;
    bool m_DepthIsMinusZ;
    double m_EdgeTolerance;
    std::vector<Entry> m_Entries;
    /// The kept soundings as given, when the survey is carried into a plane.
    std::vector<TUVIKSoundingSource::SoundingStruct> m_Given;
    std::vector<std::uint32_t> m_StandsFor; ///< by source sounding: live entries standing for it
    std::vector<std::uint32_t> m_SiteHead;  ///< by site: its first entry, or NONE
    KeptTriangulation m_Triangulation;
    SpatialGrid m_KeptGrid; ///< live entries
};

} // namespace TQTIN_3_12_0
