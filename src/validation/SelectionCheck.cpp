/*
 * Tests which dropped soundings a selection fails, and keeps the state for it current while kept
 * soundings come and go. setKept matches the given soundings to source ones, files them in a grid
 * and triangulates their positions. attach and detach then change the site lists, the
 * triangulation, the grid and the stand-for counts together, because test reads them all. test
 * puts one dropped sounding to the triangle and edge tests and then to reach, and fillReport runs
 * it over the dropped soundings. setKept has to succeed first, since it sizes the arrays the
 * others index.
 */
#include "SelectionCheck.h"

#include "ConflictPairs.h"

#include <tqtools3d/validation/TUVIKValidationStatus.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace TQTIN_3_12_0 {

namespace {

using Failure = TUVIKValidationReport::Failure;
using Sounding = TUVIKSoundingSource::SoundingStruct;
constexpr std::uint32_t NO_KEPT = TUVIKValidationReport::NO_KEPT;
// Cells of the grid of kept soundings a sounding, at most.
constexpr std::size_t CELLS_PER_KEPT = 4;

} // namespace

SelectionCheck::SelectionCheck(const ValidationSurvey &survey, SoundingReach &reach, bool depthIsMinusZ,
                               double edgeTolerance)
    : m_Survey(survey), m_Reach(reach), m_DepthIsMinusZ(depthIsMinusZ), m_EdgeTolerance(edgeTolerance)
{
}

// Requires the same id and a difference within tolerance on each axis separately; returns NONE
// when nothing qualifies. The choice reads m_StandsFor, so setKept counts each match before it
// looks for the next: two equal kept soundings then take two equal source soundings instead of
// sharing one.
std::uint32_t SelectionCheck::match(const Sounding &kept) const
{
    const double tolerance = m_Survey.matchTolerance;
    const double x = kept.position.x, y = kept.position.y;
    std::uint32_t best = NONE;
    bool bestFree = false;
    double bestDistance2 = 0.0;
    m_Survey.grid.forEachIn(PlanarBox::around(x, y, tolerance), [&](std::uint32_t s) {
        const ValidationSurvey::Sounding &candidate = m_Survey.soundings[s];
        const double dx = candidate.x - x, dy = candidate.y - y;
        if (candidate.id != kept.id || std::fabs(dx) > tolerance || std::fabs(dy) > tolerance ||
            std::fabs(candidate.z - kept.position.z) > m_Survey.matchToleranceZ)
            return;
        // A source sounding no other kept one stands for is preferred, then the nearest.
        const bool isFree = m_StandsFor[s] == 0;
        const double distance2 = dx * dx + dy * dy;
        // Being free outweighs distance: a free candidate at squared distance 0.04 replaces a
        // taken one at 0. Between two of the same standing only a strictly smaller distance
        // replaces, so a tie stays with the one visited first.
        if (best == NONE || (isFree && !bestFree) || (isFree == bestFree && distance2 < bestDistance2)) {
            best = s;
            bestFree = isFree;
            bestDistance2 = distance2;
        }
    });
    return best;
}

// An early return leaves the entries cleared or partly filled while the grid and the triangulation
// are still the earlier ones, so another setKept has to succeed before anything else is called.
long SelectionCheck::setKept(const std::vector<Sounding> &given)
{
    // Entry numbers have to stay below NONE, which ends the site lists and marks a missing match.
    if (given.size() >= NONE)
        return TUVIKValidationStatus::TOO_MANY_SOUNDINGS;
    m_Entries.clear();
    m_Given.clear();
    m_StandsFor.assign(m_Survey.soundings.size(), 0);
    // Checked before any coordinate is used: a NaN would break the strict ordering that the sort
    // by position below depends on.
    for (const Sounding &k : given)
        if (!(std::isfinite(k.position.x) && std::isfinite(k.position.y) && std::isfinite(k.position.z)))
            return TUVIKValidationStatus::KEPT_NOT_FINITE;
    // Geographic kept soundings are tested in the survey's plane, and reported as given.
    std::vector<Sounding> inPlane;
    // An empty selection skips the conversion because &inPlane[0] needs an element; inPlane is
    // then empty as well, which is the right selection for the code below. The strides convert x
    // and y in place inside the structs.
    if (m_Survey.plane && !given.empty()) {
        m_Given = given;
        inPlane = given;
        std::size_t failed = 0;
        if (!m_Survey.plane->toPlane(&inPlane[0].position.x, sizeof(Sounding), &inPlane[0].position.y, sizeof(Sounding),
                                     inPlane.size(), failed))
            return TUVIKValidationStatus::LOCAL_PROJECTION_FAILED;
    }
    const std::vector<Sounding> &kept = m_Survey.plane ? inPlane : given;
    // Starts from the survey's extent and not from the kept soundings alone, as add later brings
    // in source soundings from elsewhere in the survey.
    PlanarBox box = m_Survey.extent;
    for (const Sounding &k : kept)
        box.expand(k.position.x, k.position.y);
    m_Entries.reserve(kept.size());
    for (const Sounding &k : kept) {
        const std::uint32_t source = match(k);
        if (source != NONE)
            ++m_StandsFor[source];
        const double depth = source != NONE ? m_Survey.depth(source) : depthOfZ(k.position.z);
        // A matched one reaches as its source sounding, read at the suppression's z steps.
        const double z = source != NONE ? m_Survey.soundings[source].z : k.position.z;
        const std::uint32_t reach = m_Reach.isActive() ? m_Reach.kindOf(z) : 0;
        if (reach == SoundingReach::NO_KIND)
            return TUVIKValidationStatus::LABEL_NOT_MEASURED;
        // Site and list link are filled in further down, once entries at one position have been
        // brought together.
        m_Entries.push_back({k, depth, reach, source, NONE, NONE, true});
    }

    // Cells a quarter of the reach wide, so that the nearest rings hold few kept
    // soundings even once a repair has added many.
    const double reach = m_Reach.span() + m_Survey.matchTolerance;
    // The cell limit follows the larger of selection and survey, with a floor of 1024: 1000 kept
    // of 100000 source soundings give max(4000, 25000, 1024) = 25000.
    m_KeptGrid.reset(box, 0.25 * reach,
                     std::max({CELLS_PER_KEPT * kept.size(), m_Survey.soundings.size() / 4, std::size_t(1024)}));
    for (std::uint32_t e = 0; e < m_Entries.size(); ++e)
        m_KeptGrid.insert(e, kept[e].position.x, kept[e].position.y);

    // One site for every distinct position, at the shoalest depth there.
    std::vector<std::uint32_t> byPosition(m_Entries.size());
    for (std::uint32_t e = 0; e < byPosition.size(); ++e)
        byPosition[e] = e;
    const auto position = [this](std::uint32_t e) {
        return std::make_tuple(m_Entries[e].sounding.position.x, m_Entries[e].sounding.position.y);
    };
    // Brings entries at equal positions next to each other, so that one comparison with the
    // previous entry finds a new site. build needs positions that are all different.
    std::sort(byPosition.begin(), byPosition.end(),
              [&](std::uint32_t a, std::uint32_t b) { return position(a) < position(b); });
    std::vector<KeptTriangulation::Site> sites;
    m_SiteHead.clear();
    for (const std::uint32_t e : byPosition) {
        Entry &entry = m_Entries[e];
        // m_SiteHead.back() is an entry here, not NONE: the NONE pushed for a new site is
        // overwritten at the end of the same pass.
        if (sites.empty() || position(m_SiteHead.back()) != position(e)) {
            sites.push_back({entry.sounding.position.x, entry.sounding.position.y, entry.depth});
            m_SiteHead.push_back(NONE);
        }
        KeptTriangulation::Site &site = sites.back();
        site.depth = std::min(site.depth, entry.depth);
        entry.site = static_cast<std::uint32_t>(sites.size() - 1);
        // Pushes the entry at the front of its site's list. Entries 4 and 7 visited in that order
        // at one position leave head 7, then 4, then NONE.
        entry.nextAtSite = m_SiteHead.back();
        m_SiteHead.back() = e;
    }
    // Sites are numbered in the order given, so an index into m_SiteHead is also the
    // triangulation's site number.
    m_Triangulation.build(sites);
    return 0;
}

// m_Given is filled only for a survey with a plane and covers the entries setKept made. An entry
// past its end in such a survey came from add and so has a source, which asRead needs.
Sounding SelectionCheck::reported(std::uint32_t entry) const
{
    if (entry < m_Given.size())
        return m_Given[entry];
    const Entry &e = m_Entries[entry];
    return m_Survey.plane ? m_Survey.asRead(e.source) : e.sounding;
}

// A strict order in which two different entries never tie, since the entry number decides last. At
// equal depths y = 1 goes before y = 2, or after it when depth is minus z. forEachConflictOf
// relies on this to take each pair from one side only.
bool SelectionCheck::competesBefore(std::uint32_t a, std::uint32_t b) const
{
    const Entry &ea = m_Entries[a], &eb = m_Entries[b];
    if (ea.depth != eb.depth)
        return ea.depth < eb.depth;
    // Equal depths compete by position as the suppression orders them.
    const auto place = [](const Entry &e) { return std::make_tuple(e.sounding.position.y, e.sounding.position.x); };
    if (place(ea) != place(eb))
        return m_DepthIsMinusZ ? place(eb) < place(ea) : place(ea) < place(eb);
    return a < b;
}

// At equal depths the entry nearest the head stays, which is the one attached last. A site with an
// empty list gives NONE.
std::uint32_t SelectionCheck::representative(std::uint32_t site) const
{
    std::uint32_t best = m_SiteHead[site];
    for (std::uint32_t e = best; e != NONE; e = m_Entries[e].nextAtSite)
        if (m_Entries[e].depth < m_Entries[best].depth)
            best = e;
    return best;
}

// Without `failures` the work stops at the first failure, as only the answer counts. With it one
// call can append up to three: a triangle, an edge and one of the two reach failures.
bool SelectionCheck::test(std::uint32_t source, std::vector<Failure> *failures)
{
    const ValidationSurvey::Sounding &p = m_Survey.soundings[source];
    const double depth = m_Survey.depth(source);
    const Sounding sounding = m_Survey.asRead(source);
    bool fails = false;
    const auto fail = [&](TUVIKValidationReport::Failure_Type type, std::array<std::uint32_t, 3> kept,
                          double distance) {
        fails = true;
        if (failures != nullptr)
            failures->push_back({type, sounding, kept, distance});
    };
    const auto keptAt = [this](std::uint32_t site) {
        return site == KeptTriangulation::NO_SITE ? NO_KEPT : representative(site);
    };

    // A kept sounding of the same cell starts the point location close by.
    const std::uint32_t near = m_KeptGrid.anyInCellOf(p.x, p.y);
    const KeptTriangulation::Verdict verdict =
        m_Triangulation.test(p.x, p.y, depth, m_EdgeTolerance,
                             near == NONE ? KeptTriangulation::NO_SITE : m_Entries[near].site, failures == nullptr);
    if (verdict.failsTriangle())
        fail(TUVIKValidationReport::TRIANGLE_FAILURE,
             {keptAt(verdict.triangle[0]), keptAt(verdict.triangle[1]), keptAt(verdict.triangle[2])}, 0.0);
    if (verdict.failsEdge())
        fail(TUVIKValidationReport::EDGE_FAILURE, {keptAt(verdict.edge[0]), keptAt(verdict.edge[1]), NO_KEPT},
             verdict.edgeDistance);
    // Reach could only add a further failure, so a known one settles the answer when none are
    // collected.
    if (!m_Reach.isActive() || (fails && failures == nullptr))
        return fails;

    // Reach is widened by the matching tolerance, which absorbs the rounding
    // of kept positions by the suppression.
    const double widen = m_Survey.matchTolerance;
    const std::uint32_t kind = m_Reach.kindOf(p.z);
    bool reached = false, covered = false;
    std::uint32_t shoalestReaching = NONE;
    // The nearest cells come first: most soundings are covered by a kept one close by.
    m_KeptGrid.forEachNear(p.x, p.y, m_Reach.span() + widen, [&](std::uint32_t e) {
        const Entry &k = m_Entries[e];
        if (!m_Reach.reaches(k.reach, kind, p.x - k.sounding.position.x, p.y - k.sounding.position.y, widen))
            return true;
        // A deeper kept sounding that reaches does not cover; the walk goes on until one at least
        // as shoal does. For depth 10, reaching ones at 12 and 11 give a shoal inversion naming
        // the one at 11, while a further one at 10 would cover it. Uncovered means that none
        // reaches at all.
        reached = true;
        if (k.depth <= depth)
            covered = true;
        else if (shoalestReaching == NONE || k.depth < m_Entries[shoalestReaching].depth)
            shoalestReaching = e;
        return !covered;
    });
    if (!reached)
        fail(TUVIKValidationReport::UNCOVERED, {NO_KEPT, NO_KEPT, NO_KEPT}, 0.0);
    else if (!covered)
        fail(TUVIKValidationReport::SHOAL_INVERSION, {shoalestReaching, NO_KEPT, NO_KEPT}, 0.0);
    return fails;
}

// The counterpart of detach, for an entry that is already in m_Entries but not alive.
void SelectionCheck::attach(std::uint32_t entry)
{
    Entry &e = m_Entries[entry];
    bool isNew = false;
    const std::uint32_t site = m_Triangulation.insert(e.sounding.position.x, e.sounding.position.y, e.depth, isNew);
    // A new site's number can lie past the end. Slots of removed sites stay NONE, as their numbers
    // are not used again. The sum is taken in size_t so that it cannot wrap in 32 bits.
    if (site >= m_SiteHead.size())
        m_SiteHead.resize(site + std::size_t(1), NONE);
    // insert leaves the depth of an existing site alone, so it is lowered here: a site at 12
    // joined by an entry at 9 becomes 9, and joined by one at 15 stays 12.
    if (!isNew)
        m_Triangulation.setDepth(site, std::min(m_Triangulation.depth(site), e.depth));
    e.site = site;
    e.nextAtSite = m_SiteHead[site];
    m_SiteHead[site] = entry;
    e.alive = true;
    if (e.source != NONE)
        ++m_StandsFor[e.source];
    m_KeptGrid.insert(entry, e.sounding.position.x, e.sounding.position.y);
}

void SelectionCheck::detach(std::uint32_t entry)
{
    Entry &e = m_Entries[entry];
    std::uint32_t *link = &m_SiteHead[e.site];
    // link is the slot that names the entry, either the head or the link of the entry before it,
    // so the first in the list needs no special case. The walk has no end test: the entry must be
    // alive.
    while (*link != entry)
        link = &m_Entries[*link].nextAtSite;
    *link = e.nextAtSite;
    e.nextAtSite = NONE;
    // The last entry takes the site with it. Otherwise the depth is found anew, since it may have
    // come from the entry that left: of 9 and 12, removing 9 leaves 12.
    if (m_SiteHead[e.site] == NONE)
        m_Triangulation.remove(e.site);
    else
        m_Triangulation.setDepth(e.site, m_Entries[representative(e.site)].depth);
    e.alive = false;
    if (e.source != NONE)
        --m_StandsFor[e.source];
    m_KeptGrid.erase(entry, e.sounding.position.x, e.sounding.position.y);
}

// No matching is needed, as the source is known; attach counts it, after which isDropped is false
// for it. The push can move m_Entries, so references to entries do not survive this call.
std::uint32_t SelectionCheck::add(std::uint32_t source)
{
    const ValidationSurvey::Sounding &s = m_Survey.soundings[source];
    const std::uint32_t reach = m_Reach.isActive() ? m_Reach.kindOf(s.z) : 0;
    const auto entry = static_cast<std::uint32_t>(m_Entries.size());
    m_Entries.push_back({{{s.x, s.y, s.z}, s.id}, m_Survey.depth(source), reach, source, NONE, NONE, false});
    attach(entry);
    return entry;
}

// attach pushes in front, so a link of NONE means the entry found its site empty. Ask right after
// the addition: removing the other entries of a shared site later would also leave NONE.
SelectionCheck::AdditionTest SelectionCheck::additionTest(std::uint32_t entry)
{
    const Entry &e = m_Entries[entry];
    const bool newSite = e.nextAtSite == NONE;
    return AdditionTest(m_Survey, newSite ? m_Triangulation.star(e.site, m_EdgeTolerance) : KeptTriangulation::Star(),
                        newSite);
}

void SelectionCheck::remove(std::uint32_t entry) { detach(entry); }

// The entry keeps its number but not always its site: if its removal emptied the site, the
// insertion makes a new one with a new number.
void SelectionCheck::restore(std::uint32_t entry) { attach(entry); }

PlanarBox SelectionCheck::affectedByAddition(std::uint32_t entry) const
{
    return m_Triangulation.starBox(m_Entries[entry].site).grown(m_EdgeTolerance);
}

// Has to be asked while the entry is still attached, because the star is read from its current
// site. The reach part uses the same radius with which test searches the grid.
PlanarBox SelectionCheck::affectedByRemoval(std::uint32_t entry) const
{
    const Entry &e = m_Entries[entry];
    PlanarBox box = affectedByAddition(entry);
    if (m_Reach.isActive())
        box.expand(
            PlanarBox::around(e.sounding.position.x, e.sounding.position.y, m_Reach.span() + m_Survey.matchTolerance));
    return box;
}

// `numbering` must map the live entries to 0 up to their count less one without gaps, because it
// also indexes the conflict points.
void SelectionCheck::fillReport(const std::vector<std::uint32_t> &numbering, TUVIKValidationReport &report)
{
    report = TUVIKValidationReport();
    report.numSourceSoundings = m_Survey.soundings.size();
    report.mode = m_Reach.mode();
    report.reachTested = m_Reach.isActive();
    report.numTriangles = m_Triangulation.numTriangles();
    std::uint32_t shoalestKept = NONE;
    for (std::uint32_t e = 0; e < m_Entries.size(); ++e) {
        const Entry &entry = m_Entries[e];
        if (!entry.alive)
            continue;
        ++report.numKeptSoundings;
        // An unmatched entry cannot become shoalestKept, whose source sounding is looked up at the
        // end.
        if (entry.source == NONE)
            ++report.numUnmatchedKept;
        else if (shoalestKept == NONE || entry.depth < m_Entries[shoalestKept].depth)
            shoalestKept = e;
    }

    for (std::uint32_t s = 0; s < m_Survey.soundings.size(); ++s) {
        if (!isDropped(s))
            continue;
        ++report.numDroppedSoundings;
        if (test(s, &report.failures))
            ++report.numFailingSoundings;
    }
    const auto order = [this](const Failure &f) {
        return std::make_tuple(f.type, depthOfZ(f.sounding.position.z), f.sounding.position.y, f.sounding.position.x,
                               f.sounding.id);
    };
    std::sort(report.failures.begin(), report.failures.end(),
              [&](const Failure &a, const Failure &b) { return order(a) < order(b); });
    // test names kept soundings by entry; they become indices in the selection here, and the
    // NO_KEPT fillers stay.
    for (Failure &f : report.failures) {
        ++report.numFailures[static_cast<std::size_t>(f.type)];
        for (std::uint32_t &k : f.kept)
            if (k != NO_KEPT)
                k = numbering[k];
    }

    if (m_Reach.isActive()) {
        // The live entries, in the order of their numbering, ranked by the competition.
        std::vector<std::uint32_t> live;
        for (std::uint32_t e = 0; e < m_Entries.size(); ++e)
            if (m_Entries[e].alive)
                live.push_back(e);
        std::vector<std::uint32_t> byCompetition(live);
        std::sort(byCompetition.begin(), byCompetition.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return competesBefore(a, b); });
        std::vector<ConflictPoint> points(live.size());
        // Live entries 0, 2 and 3 at depths 9, 7 and 8, numbered 0, 1 and 2, give their points the
        // ranks 2, 0 and 1.
        for (std::uint32_t rank = 0; rank < byCompetition.size(); ++rank)
            points[numbering[byCompetition[rank]]].rank = rank;
        for (const std::uint32_t e : live) {
            ConflictPoint &point = points[numbering[e]];
            point.x = m_Entries[e].sounding.position.x;
            point.y = m_Entries[e].sounding.position.y;
            point.kind = m_Entries[e].reach;
            point.radius = m_Reach.conflictRadius(point.kind);
        }
        findConflictPairs(points, m_Reach, report.legibilityConflicts);
    }
    // An empty survey has no shoalest sounding to look up; the counts are already complete.
    if (m_Survey.soundings.empty())
        return;
    const double shoalestDepth = m_Survey.depth(m_Survey.shoalest);
    // A kept sounding equally shoal is enough, even if it is not the one the survey names: with
    // both at 5.0 the flag is true and the kept one is reported.
    report.shoalestKept = shoalestKept != NONE && m_Entries[shoalestKept].depth <= shoalestDepth;
    report.shoalest = m_Survey.asRead(report.shoalestKept ? m_Entries[shoalestKept].source : m_Survey.shoalest);
}

} // namespace TQTIN_3_12_0
