// The repair of a selection: failing soundings are added back, shoalest
// first, then optionally kept soundings they conflict with are thinned out.

#include <tqtools3d/validation/TUVIKSelectionValidator.h>

#include "SelectionCheck.h"
#include "ValidationSurvey.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace TQTIN_3_12_0 {

namespace {

constexpr std::uint32_t NONE = SelectionCheck::NONE;

// Dropped soundings waiting to be added, shoalest on top; each is in the queue once at most.
class FailingQueue {
public:
    FailingQueue(const ValidationSurvey &survey) : m_Survey(survey), m_Queued(survey.soundings.size(), false) {}

    void push(std::uint32_t source)
    {
        if (m_Queued[source])
            return;
        m_Queued[source] = true;
        m_Heap.push({m_Survey.depth(source), source});
    }
    bool empty() const { return m_Heap.empty(); }
    bool holds(std::uint32_t source) const { return m_Queued[source]; }
    std::uint32_t pop()
    {
        const std::uint32_t source = m_Heap.top().second;
        m_Heap.pop();
        m_Queued[source] = false;
        return source;
    }

private:
    using Item = std::pair<double, std::uint32_t>;
    const ValidationSurvey &m_Survey;
    std::vector<bool> m_Queued;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> m_Heap;
};

// Adds failing soundings until none fails; `added` gets their entries in order.
void addBackFailing(const ValidationSurvey &survey, SelectionCheck &check, std::vector<std::uint32_t> &added)
{
    FailingQueue queue(survey);
    const auto size = static_cast<std::uint32_t>(survey.soundings.size());
    for (std::uint32_t s = 0; s < size; ++s)
        if (check.isDropped(s) && check.test(s, nullptr))
            queue.push(s);
    // The shoalest sounding of all is shown, whatever the tests say, unless
    // a kept one of its depth stands for another source sounding.
    bool forceShoalest = size != 0 && check.isDropped(survey.shoalest);
    for (const SelectionCheck::Entry &e : check.entries())
        if (e.alive && e.source != NONE && e.depth <= survey.depth(survey.shoalest))
            forceShoalest = false;
    if (forceShoalest)
        queue.push(survey.shoalest);

    while (!queue.empty()) {
        const std::uint32_t source = queue.pop();
        // An addition since it was queued may have made it pass.
        const bool forced = forceShoalest && source == survey.shoalest;
        if (!check.isDropped(source) || (!forced && !check.test(source, nullptr)))
            continue;
        const std::uint32_t entry = check.add(source);
        added.push_back(entry);
        // The addition can make soundings around it fail that passed before:
        // every new triangle and edge has it as a corner, so only soundings
        // shoaler than it can fail them.
        const double depth = check.entries()[entry].depth;
        // Soundings not queued passed every test, so only the new triangles
        // and edges can fail them.
        const SelectionCheck::AdditionTest around = check.additionTest(entry);
        if (!around.canFail())
            continue;
        survey.grid.forEachLeadingIn(check.affectedByAddition(entry), [&](std::uint32_t s) {
            if (!(survey.depth(s) < depth))
                return false; // the rest of the cell is no shoaler
            if (!queue.holds(s) && check.isDropped(s) && around.fails(s))
                queue.push(s);
            return true;
        });
    }
}

// Drops, deepest first, kept soundings that an added one conflicts with, where no test then fails.
void thinOut(const ValidationSurvey &survey, SelectionCheck &check, std::size_t numGiven,
             const std::vector<std::uint32_t> &added, std::vector<std::uint32_t> &dropped)
{
    std::vector<std::uint32_t> candidates;
    for (const std::uint32_t a : added)
        check.forEachConflictOf(a, [&](std::uint32_t other) {
            if (other < numGiven)
                candidates.push_back(other);
        });
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const std::vector<SelectionCheck::Entry> &entries = check.entries();
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return entries[a].depth > entries[b].depth; });

    for (const std::uint32_t candidate : candidates) {
        if (!entries[candidate].alive)
            continue;
        const PlanarBox around = check.affectedByRemoval(candidate);
        check.remove(candidate);
        bool fails = false;
        survey.grid.forEachIn(
            around, [&](std::uint32_t s) { fails = fails || (check.isDropped(s) && check.test(s, nullptr)); });
        if (fails)
            check.restore(candidate);
        else
            dropped.push_back(candidate);
    }
}

} // namespace

long TUVIKSelectionValidator::repair(const std::vector<TUVIKSoundingSource::SoundingStruct> &kept, const bool &thin,
                                     TUVIKRepairReport &report)
{
    return withCheck(kept, [&](SelectionCheck &check) {
        std::vector<std::uint32_t> added, dropped;
        addBackFailing(*m_Survey, check, added);
        if (thin)
            thinOut(*m_Survey, check, kept.size(), added, dropped);

        report = TUVIKRepairReport();
        const std::vector<SelectionCheck::Entry> &entries = check.entries();
        std::vector<std::uint32_t> numbering(entries.size(), NONE);
        for (std::uint32_t e = 0; e < entries.size(); ++e) {
            if (!entries[e].alive)
                continue;
            numbering[e] = static_cast<std::uint32_t>(report.soundings.size());
            report.soundings.push_back(check.reported(e));
        }
        for (const std::uint32_t e : added)
            report.added.push_back(check.reported(e));
        for (const std::uint32_t e : dropped)
            report.dropped.push_back(check.reported(e));
        check.fillReport(numbering, report.validation);
        return 0L;
    });
}

} // namespace TQTIN_3_12_0
