/*
 * Turns a finished validation report into a short text summary or a JSON document, each written to
 * a stream the caller owns. Both writers go through the tests in one fixed order and take mode
 * names from the same helper. Both give a pass only when passes() holds and the shoalest sounding
 * was kept, which is also what the command's exit code rests on. The text leaves out the reach
 * tests when they did not run, while the JSON keeps their entries beside a reach_tested flag and
 * adds each failure and conflict.
 */
#include "ValidationReportText.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace tqcli {

namespace {

using Report = TQTIN_3_12_0::TUVIKValidationReport;
using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

// Sets which tests are reported and in what order. A new failure type has to be added here as well
// as to the two switches, or its count goes missing from both reports.
constexpr Report::Failure_Type TYPES[] = {Report::TRIANGLE_FAILURE, Report::EDGE_FAILURE, Report::UNCOVERED,
                                          Report::SHOAL_INVERSION};

// The list of key and value pairs becomes a JSON object, because each inner pair starts with a
// string.
nlohmann::json soundingJson(const Sounding &s)
{
    return {{"x", s.position.x}, {"y", s.position.y}, {"z", s.position.z}, {"id", s.id}};
}

// The heading of a test's count in the text report.
const char *failureLabel(Report::Failure_Type type)
{
    switch (type) {
    case Report::TRIANGLE_FAILURE:
        return "triangle-test failures";
    case Report::EDGE_FAILURE:
        return "edge-test failures";
    case Report::UNCOVERED:
        return "uncovered soundings";
    case Report::SHOAL_INVERSION:
        return "shoal inversions";
    }
    // Reached only by a value outside the listed enumerators. Without a default case, compilers
    // can warn when an enumerator is left out of the switch.
    return "unknown";
}

// The mode whose reach the tests used, as --mode names it.
const char *modeName(TQTIN_3_12_0::TUVIKSoundingSuppression::SUPPRESS_MODE mode)
{
    switch (mode) {
    case TQTIN_3_12_0::TUVIKSoundingSuppression::SUPPRESS_RADIUS:
        return "radius";
    case TQTIN_3_12_0::TUVIKSoundingSuppression::SUPPRESS_OVERPLOT:
        return "overplot";
    // Leaves the switch for the shared return below, so an unlisted mode also reads as none.
    case TQTIN_3_12_0::TUVIKSoundingSuppression::SUPPRESS_NONE:
        break;
    }
    return "none";
}

} // namespace

// These words are also the keys under "tests" in the JSON and the last column of the failures
// file, so changing one changes formats that other programs may read.
const char *failureName(Report::Failure_Type type)
{
    switch (type) {
    case Report::TRIANGLE_FAILURE:
        return "triangle";
    case Report::EDGE_FAILURE:
        return "edge";
    case Report::UNCOVERED:
        return "uncovered";
    case Report::SHOAL_INVERSION:
        return "inversion";
    }
    return "unknown";
}

void writeValidationText(std::ostream &out, const Report &report)
{
    out << "mode: " << modeName(report.mode) << '\n'
        << "source soundings: " << report.numSourceSoundings << '\n'
        << "kept soundings: " << report.numKeptSoundings << '\n'
        << "kept soundings matching no source sounding: " << report.numUnmatchedKept << '\n'
        << "dropped soundings: " << report.numDroppedSoundings << '\n'
        << "triangles: " << report.numTriangles << '\n';
    for (const Report::Failure_Type type : TYPES) {
        // A count of 0 would look like a test that was passed, so tests that did not run get no
        // line.
        if (!report.reachTested && (type == Report::UNCOVERED || type == Report::SHOAL_INVERSION))
            continue;
        out << failureLabel(type) << ": " << report.numFailures[static_cast<std::size_t>(type)] << " ("
            << report.failuresPer100Kept(type) << " per 100 kept)\n";
    }
    if (report.reachTested)
        out << "legibility conflicts: " << report.legibilityConflicts.size() << '\n';
    out << "failing soundings: " << report.numFailingSoundings << " (" << report.failingPercentOfDropped()
        << " % of dropped)\n"
        << "shoalest sounding: " << report.shoalest.position.x << ' ' << report.shoalest.position.y << ' '
        << report.shoalest.position.z << ' ' << report.shoalest.id << (report.shoalestKept ? ", kept" : ", not kept")
        << '\n'
        << "result: " << (report.passes() && report.shoalestKept ? "passes" : "fails") << '\n';
}

void writeValidationJson(std::ostream &out, const Report &report, const std::vector<Sounding> &kept)
{
    nlohmann::json counts = {{"source_soundings", report.numSourceSoundings},
                             {"kept_soundings", report.numKeptSoundings},
                             {"unmatched_kept", report.numUnmatchedKept},
                             {"dropped_soundings", report.numDroppedSoundings},
                             {"triangles", report.numTriangles},
                             {"failing_soundings", report.numFailingSoundings},
                             {"failing_percent_of_dropped", report.failingPercentOfDropped()},
                             {"legibility_conflicts", report.legibilityConflicts.size()}};
    nlohmann::json perTest = nlohmann::json::object();
    // Every test gets an entry here, even one that did not run; readers tell the two apart by
    // reach_tested.
    for (const Report::Failure_Type type : TYPES)
        perTest[failureName(type)] = {{"count", report.numFailures[static_cast<std::size_t>(type)]},
                                      {"per_100_kept", report.failuresPer100Kept(type)}};
    // Made an array from the start, so that a report without failures prints [] and not null.
    nlohmann::json failures = nlohmann::json::array();
    for (const Report::Failure &f : report.failures) {
        nlohmann::json against = nlohmann::json::array();
        // The indices refer to the vector that was validated, so kept must be that same vector in
        // the same order. Slots holding NO_KEPT are skipped before indexing, and a failure with no
        // kept sounding gets an empty array.
        for (const std::uint32_t k : f.kept)
            if (k != Report::NO_KEPT)
                against.push_back(soundingJson(kept[k]));
        nlohmann::json failure = {
            {"test", failureName(f.type)}, {"sounding", soundingJson(f.sounding)}, {"kept", against}};
        // The key is absent for the other tests, so readers must not expect it in each failure.
        if (f.type == Report::EDGE_FAILURE)
            failure["distance"] = f.distance;
        failures.push_back(failure);
    }
    nlohmann::json conflicts = nlohmann::json::array();
    // Two numbers in braces become an array, so a conflict between kept soundings 3 and 8 is
    // written as [3, 8].
    for (const Report::Conflict &c : report.legibilityConflicts)
        conflicts.push_back({c.first, c.second});
    const nlohmann::json document = {{"passes", report.passes() && report.shoalestKept},
                                     {"mode", modeName(report.mode)},
                                     {"reach_tested", report.reachTested},
                                     {"counts", counts},
                                     {"tests", perTest},
                                     {"shoalest", soundingJson(report.shoalest)},
                                     {"shoalest_kept", report.shoalestKept},
                                     {"failures", failures},
                                     {"legibility_conflicts", conflicts}};
    out << document.dump(2) << '\n';
}

} // namespace tqcli
