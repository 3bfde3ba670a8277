// The suppression checked against a brute-force competition, and the
// invariants that hold for any number of partitions and groups.

#include "LabelFootprints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <vector>

using namespace TQTIN_3_12_0;
using namespace TUVIKPP_3_12_0;
using tqtest::Labels;
using tqtest::MemorySoundingSource;
using tqtest::metresWithScaler;
using tqtest::overlap;
using tqtest::radiusTable;
using tqtest::squaredDistance;
using Bias = TUVIKSoundingSuppression::Bias_Type;
using Sounding = TUVIKSoundingSource::SoundingStruct;
using Box = TUVIKnBox<double, 2>;

namespace {

constexpr std::uint64_t SEEDS[] = {1, 7, 2024, 0x5eedf00d};
const Bias BIASES[] = {TUVIKSoundingSuppression::LOW_Z_BIAS, TUVIKSoundingSuppression::HIGH_Z_BIAS};

// Ground radii by depth band, one of them 0. Band limits fall between the
// centimetre depths and the squared radii between whole numbers, so no
// decision sits on a boundary that the scaling of positions could tip.
TUVIKArray<TUVIKArray<double>> bands()
{
    return radiusTable({{0, 5.005, 2.25}, {5.005, 12.005, 4.5}, {12.005, 20.005, 0}, {20.005, 25.005, 6.75}});
}

double bandRadius(double z)
{
    static const TUVIKArray<TUVIKArray<double>> table = bands();
    double radius = 0.0;
    for (const auto &row : table) {
        radius = row[2];
        if (row[0] <= z && z < row[1])
            break;
    }
    return static_cast<double>(static_cast<float>(radius)); // leaves hold single precision
}

struct Survey {
    std::vector<Sounding> soundings;
    std::vector<unsigned long> groups;
};

// `count` soundings at distinct whole-metre positions of a square of `side`
// metres, depths in centimetres from 0 to 30 m, identifiers over all 64 bits.
Survey randomSurvey(std::uint64_t seed, std::size_t count, int side, unsigned long numGroups)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> coordinate(0, side);
    std::uniform_int_distribution<int> centimetres(0, 2999);
    std::uniform_int_distribution<unsigned long> group(0, numGroups - 1);
    std::set<std::pair<int, int>> used;
    Survey survey;
    while (survey.soundings.size() < count) {
        const int x = coordinate(random), y = coordinate(random);
        if (!used.insert({x, y}).second)
            continue;
        Sounding s;
        s.position = TUVIKCompGeom::TUVIKVector3D(x, y, centimetres(random) * 0.01);
        s.id = static_cast<std::int64_t>(random());
        survey.soundings.push_back(s);
        survey.groups.push_back(group(random));
    }
    return survey;
}

void fill(MemorySoundingSource &source, const Survey &survey)
{
    for (std::size_t i = 0; i < survey.soundings.size(); ++i) {
        const Sounding &s = survey.soundings[i];
        source.add(s.position.x, s.position.y, s.position.z, s.id, survey.groups[i]);
    }
}

// The competition order of one group: by z, then y, then x, as the bias says.
std::vector<Sounding> competitionOrder(std::vector<Sounding> soundings, Bias bias)
{
    std::sort(soundings.begin(), soundings.end(), [bias](const Sounding &a, const Sounding &b) {
        const auto key = [](const Sounding &s) { return std::make_tuple(s.position.z, s.position.y, s.position.x); };
        return bias == TUVIKSoundingSuppression::LOW_Z_BIAS ? key(a) < key(b) : key(b) < key(a);
    });
    return soundings;
}

std::vector<std::int64_t> sortedIds(const std::vector<Sounding> &soundings)
{
    std::vector<std::int64_t> ids;
    for (const Sounding &s : soundings)
        ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A mode of the suppression as the oracle sees it, and the survey it is
// checked on.
struct Mode {
    const char *name;
    bool overplot;          ///< label footprints decide, else radii by depth band
    std::size_t soundings;  ///< in the survey
    int side;               ///< of the survey's square, in metres
    std::size_t fewestKept; ///< a run that keeps fewer has gone wrong
};

const Mode MODES[] = {{"radius", false, 3000, 400, 300}, {"overplot", true, 2000, 300, 100}};

// What decides between two soundings of one survey in a mode: the radius of
// the earlier winner's depth band, or whether their labels meet.
class Rule {
public:
    Rule(const Mode &mode, const Labels &labels, const Survey &survey) : m_Mode(mode), m_Labels(labels)
    {
        if (mode.overplot)
            for (const Sounding &s : survey.soundings)
                m_Footprints[s.id] = labels.footprints(s);
    }

    long setUp(TUVIKSoundingSuppression &suppression) const
    {
        return m_Mode.overplot ? suppression.setOverplotMode(m_Labels.scale, m_Labels.symbols, m_Labels.rounding,
                                                             m_Labels.attributes, m_Labels.font)
                               : suppression.setRadiusMode(bands(), 1.0, true);
    }

    /// True when `winner`, kept before `loser` competes, suppresses it.
    bool suppresses(const Sounding &winner, const Sounding &loser) const
    {
        if (m_Mode.overplot)
            return overlap(m_Footprints.at(winner.id), m_Footprints.at(loser.id));
        const double r = bandRadius(winner.position.z);
        return squaredDistance(winner, loser) <= r * r;
    }

    /// True when two kept soundings stand apart, whichever was decided first.
    bool apart(const Sounding &a, const Sounding &b) const
    {
        if (m_Mode.overplot)
            return !overlap(m_Footprints.at(a.id), m_Footprints.at(b.id));
        const double r = std::min(bandRadius(a.position.z), bandRadius(b.position.z));
        return squaredDistance(a, b) > r * r;
    }

private:
    const Mode &m_Mode;
    const Labels &m_Labels;
    std::map<std::int64_t, std::vector<Box>> m_Footprints;
};

// What holds whatever the order of decisions: each reported sounding is an
// input sounding, reported once, at its position to the scaler's resolution.
void expectReportedAreInputsOnce(const Survey &survey, const std::vector<Sounding> &kept)
{
    std::map<std::int64_t, Sounding> inputs;
    for (const Sounding &s : survey.soundings)
        inputs[s.id] = s;
    std::set<std::int64_t> seen;
    for (const Sounding &s : kept) {
        EXPECT_TRUE(seen.insert(s.id).second) << "reported twice: " << s.id;
        const auto input = inputs.find(s.id);
        ASSERT_NE(input, inputs.end()) << "not an input: " << s.id;
        EXPECT_NEAR(s.position.x, input->second.position.x, 1e-6);
        EXPECT_NEAR(s.position.y, input->second.position.y, 1e-6);
        EXPECT_NEAR(s.position.z, input->second.position.z, 1e-4);
    }
}

} // namespace

TEST(TUVIKSoundingSuppressionOracle, EachModeMatchesBruteForceOnOnePartition)
{
    const Labels labels;
    for (const Mode &mode : MODES) {
        for (const std::uint64_t seed : SEEDS) {
            for (const Bias bias : BIASES) {
                SCOPED_TRACE(testing::Message() << mode.name << " seed " << seed << " bias " << bias);
                const Survey survey = randomSurvey(seed, mode.soundings, mode.side, 1);
                const Rule rule(mode, labels, survey);

                // Brute force: every sounding against every one kept before it.
                std::vector<Sounding> expected;
                for (const Sounding &candidate : competitionOrder(survey.soundings, bias))
                    if (std::none_of(expected.begin(), expected.end(),
                                     [&](const Sounding &kept) { return rule.suppresses(kept, candidate); }))
                        expected.push_back(candidate);

                MemorySoundingSource source(metresWithScaler());
                fill(source, survey);
                TUVIKSoundingSuppression suppression(source, bias, 100, nullptr);
                ASSERT_EQ(rule.setUp(suppression), 0);
                ASSERT_EQ(suppression.process(), 0);
                ASSERT_EQ(suppression.getNumPartitions(), 1u);
                std::vector<Sounding> kept;
                suppression.getAllSoundings(kept);
                ASSERT_EQ(sortedIds(kept), sortedIds(expected));
                EXPECT_GT(kept.size(), mode.fewestKept);
                EXPECT_LT(kept.size(), mode.soundings * 9 / 10);

                // Every sounding left out is suppressed by a reported one.
                std::set<std::int64_t> reported;
                for (const Sounding &s : kept)
                    reported.insert(s.id);
                for (const Sounding &s : survey.soundings) {
                    if (reported.count(s.id) != 0)
                        continue;
                    EXPECT_TRUE(
                        std::any_of(kept.begin(), kept.end(), [&](const Sounding &k) { return rule.suppresses(k, s); }))
                        << "sounding " << s.id;
                }
            }
        }
    }
}

TEST(TUVIKSoundingSuppressionOracle, EachModeKeepsItsInvariantsOverManyPartitionsAndGroups)
{
    const Labels labels;
    for (const Mode &mode : MODES) {
        for (const std::uint64_t seed : SEEDS) {
            for (const Bias bias : BIASES) {
                SCOPED_TRACE(testing::Message() << mode.name << " seed " << seed << " bias " << bias);
                const Survey survey = randomSurvey(seed, mode.soundings, mode.side, 3);
                const Rule rule(mode, labels, survey);
                MemorySoundingSource source(metresWithScaler());
                source.numGroups = 3;
                fill(source, survey);
                // No room for a sounding: partitions are cut down below the buffer width.
                TUVIKSoundingSuppression suppression(source, bias, 0, nullptr);
                ASSERT_EQ(rule.setUp(suppression), 0);
                ASSERT_EQ(suppression.process(), 0);
                ASSERT_GT(suppression.getNumPartitions(), 100u);
                std::vector<Sounding> kept;
                suppression.getAllSoundings(kept);
                expectReportedAreInputsOnce(survey, kept);
                EXPECT_GT(kept.size(), mode.fewestKept);
                for (std::size_t a = 0; a < kept.size(); ++a)
                    for (std::size_t b = a + 1; b < kept.size(); ++b)
                        ASSERT_TRUE(rule.apart(kept[a], kept[b])) << kept[a].id << " and " << kept[b].id;
            }
        }
    }
}
