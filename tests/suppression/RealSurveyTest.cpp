// The radius and overplot suppressions over real surveys from the sample
// data folder (skipped when it is absent): no two kept soundings conflict,
// in one partition or in many, and in one partition every dropped sounding
// conflicts with a kept one that beats it.

#include "LabelFootprints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::LabelBox;
using tqtest::Labels;
using tqtest::MemorySoundingSource;
using tqtest::metresWithScaler;
using tqtest::radiusTable;
using tqtest::squaredDistance;
using Sounding = TUVIKSoundingSource::SoundingStruct;
using Bias = TUVIKSoundingSuppression::Bias_Type;

namespace {

// Ground radius in metres, not a whole number, so that no distance on the
// surveys' centimetre grid sits on it.
constexpr double RADIUS = 57.3;

// "x y z" lines separated by spaces or semicolons; a header line is skipped.
// Each sounding's identifier is its number in the file.
std::vector<Sounding> readSurvey(const std::string &path)
{
    std::vector<Sounding> soundings;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        for (char &c : line)
            if (c == ';')
                c = ' ';
        std::istringstream fields(line);
        Sounding s;
        if (!(fields >> s.position.x >> s.position.y >> s.position.z))
            continue;
        s.id = static_cast<std::int64_t>(soundings.size());
        soundings.push_back(s);
    }
    return soundings;
}

// The soundings bucketed by square cells at least as wide as the distance
// within which two soundings can conflict, for neighbour searches.
class Buckets {
public:
    Buckets(const std::vector<Sounding> &soundings, double cell) : m_Cell(cell)
    {
        for (const Sounding &s : soundings)
            m_Cells[cellOf(s)].push_back(&s);
    }

    // True when `test` holds for a sounding in the cells around `s`'s.
    bool anyNear(const Sounding &s, const std::function<bool(const Sounding &)> &test) const
    {
        const auto cell = cellOf(s);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy) {
                const auto found = m_Cells.find({cell.first + dx, cell.second + dy});
                if (found == m_Cells.end())
                    continue;
                for (const Sounding *other : found->second)
                    if (test(*other))
                        return true;
            }
        return false;
    }

private:
    std::pair<long, long> cellOf(const Sounding &s) const
    {
        return {static_cast<long>(std::floor(s.position.x / m_Cell)),
                static_cast<long>(std::floor(s.position.y / m_Cell))};
    }
    double m_Cell;
    std::map<std::pair<long, long>, std::vector<const Sounding *>> m_Cells;
};

// What makes two soundings conflict in one mode. `dropped` is checked for a
// sounding as read against a kept one as reported (rounded to the 1 cm
// resolution), so it allows for that rounding.
struct Mode {
    const char *name;
    std::function<long(TUVIKSoundingSuppression &)> set;
    double reach; ///< conflicting soundings are at most this far apart on either axis
    std::function<bool(const Sounding &, const Sounding &)> kept;
    std::function<bool(const Sounding &, const Sounding &)> dropped;
};

// Label footprints measured once for each sounding and position.
class FootprintCache {
public:
    explicit FootprintCache(const Labels &labels) : m_Labels(labels) {}

    const std::vector<LabelBox> &of(const Sounding &s)
    {
        const auto key = std::make_tuple(s.id, s.position.x, s.position.y);
        auto found = m_Boxes.find(key);
        if (found == m_Boxes.end())
            found = m_Boxes.emplace(key, m_Labels.footprints(s)).first;
        return found->second;
    }

    // Twice the farthest a footprint of these soundings reaches from its
    // sounding on either axis, a bound on how far apart overlapping labels lie.
    double reach(const std::vector<Sounding> &soundings)
    {
        double farthest = 0.0;
        for (const Sounding &s : soundings)
            for (const LabelBox &box : of(s))
                for (unsigned int axis = 0; axis < 2; ++axis) {
                    const double at = axis == 0 ? s.position.x : s.position.y;
                    farthest = std::max({farthest, std::fabs(box.getMin(axis) - at), std::fabs(box.getMax(axis) - at)});
                }
        return 2.0 * farthest + 0.1;
    }

private:
    const Labels &m_Labels;
    std::map<std::tuple<std::int64_t, double, double>, std::vector<LabelBox>> m_Boxes;
};

std::vector<Mode> modes(const Labels &labels, FootprintCache &footprints, double labelReach)
{
    const double r = static_cast<double>(static_cast<float>(RADIUS)); // leaves hold single precision
    const double grownR = r + 0.01;
    const auto grown = [](std::vector<LabelBox> boxes) {
        for (LabelBox &box : boxes)
            box = LabelBox(box.getMin(0) - 0.01, box.getMin(1) - 0.01, box.getMax(0) + 0.01, box.getMax(1) + 0.01);
        return boxes;
    };
    return {
        {"radius",
         [](TUVIKSoundingSuppression &s) {
             return s.setRadiusMode(radiusTable({{-1e9, 1e9, RADIUS}}), 1.0, true);
         },
         grownR + 1.0, [r](const Sounding &a, const Sounding &b) { return squaredDistance(a, b) <= r * r; },
         [grownR](const Sounding &a, const Sounding &b) { return squaredDistance(a, b) <= grownR * grownR; }},
        {"overplot",
         [&labels](TUVIKSoundingSuppression &s) {
             return s.setOverplotMode(labels.scale, labels.symbols, labels.rounding, labels.attributes, labels.font);
         },
         labelReach,
         [&footprints](const Sounding &a, const Sounding &b) {
             return tqtest::overlap(footprints.of(a), footprints.of(b));
         },
         [&footprints, grown](const Sounding &a, const Sounding &b) {
             return tqtest::overlap(grown(footprints.of(a)), footprints.of(b));
         }},
    };
}

// Soundings that break a rule: how many, and the first one's identifier.
struct Offenders {
    std::size_t count = 0;
    std::int64_t first = 0;
    void add(const Sounding &s, bool offends)
    {
        if (offends && count++ == 0)
            first = s.id;
    }
};

std::vector<Sounding> suppress(const std::vector<Sounding> &survey, const Mode &mode, Bias bias, unsigned int budgetMB,
                               unsigned long &numPartitions)
{
    MemorySoundingSource source(metresWithScaler());
    for (const Sounding &s : survey)
        source.add(s.position.x, s.position.y, s.position.z, s.id);
    TUVIKSoundingSuppression suppression(source, bias, budgetMB, nullptr);
    EXPECT_EQ(mode.set(suppression), 0);
    EXPECT_EQ(suppression.process(), 0);
    numPartitions = suppression.getNumPartitions();
    std::vector<Sounding> kept;
    suppression.getAllSoundings(kept);
    return kept;
}

} // namespace

TEST(TUVIKSoundingSuppressionRealSurveys, NoKeptSoundingsConflictAndEveryDroppedOneLostToAKeptOne)
{
    const struct {
        const char *file;
        Bias bias; // the shoalest wins
    } surveys[] = {
        {"sloehaven-10m.xyz", TUVIKSoundingSuppression::HIGH_Z_BIAS}, // elevations, negative down
        {"hdwest.csv", TUVIKSoundingSuppression::LOW_Z_BIAS},         // depths, positive down
    };
    Labels labels;
    labels.scale = 5000.0;
    for (const auto &survey : surveys) {
        SCOPED_TRACE(survey.file);
        const std::vector<Sounding> soundings = readSurvey(std::string(TQTOOLS3D_DATA_DIR) + "/" + survey.file);
        if (soundings.empty())
            GTEST_SKIP() << "sample data not found in " << TQTOOLS3D_DATA_DIR;
        FootprintCache footprints(labels);
        const double labelReach = footprints.reach(soundings);
        for (const Mode &mode : modes(labels, footprints, labelReach)) {
            for (const unsigned int budgetMB : {100u, 1u}) {
                SCOPED_TRACE(testing::Message() << mode.name << ", budget " << budgetMB << " MiB");
                unsigned long numPartitions = 0;
                const std::vector<Sounding> kept = suppress(soundings, mode, survey.bias, budgetMB, numPartitions);
                EXPECT_EQ(numPartitions > 1, budgetMB == 1u);
                ASSERT_GT(kept.size(), 1000u);

                std::set<std::int64_t> keptIds;
                for (const Sounding &s : kept)
                    ASSERT_TRUE(keptIds.insert(s.id).second) << "kept twice: " << s.id;
                const Buckets keptBuckets(kept, mode.reach);
                Offenders conflicting;
                for (const Sounding &s : kept)
                    conflicting.add(s, keptBuckets.anyNear(s, [&](const Sounding &other) {
                        return other.id != s.id && mode.kept(s, other);
                    }));
                EXPECT_EQ(conflicting.count, 0u) << "kept soundings in conflict, the first " << conflicting.first;
                if (numPartitions != 1)
                    continue; // a fragment's winner may be one its neighbour later drops

                Offenders unbeaten;
                for (const Sounding &s : soundings)
                    unbeaten.add(s, keptIds.count(s.id) == 0 && !keptBuckets.anyNear(s, [&](const Sounding &winner) {
                        const bool beats = survey.bias == TUVIKSoundingSuppression::LOW_Z_BIAS
                                               ? winner.position.z <= s.position.z + 1e-6
                                               : winner.position.z >= s.position.z - 1e-6;
                        return beats && mode.dropped(s, winner);
                    }));
                EXPECT_EQ(unbeaten.count, 0u) << "dropped soundings without a winner, the first " << unbeaten.first;
            }
        }
    }
}
