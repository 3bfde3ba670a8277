// The radius suppression over real surveys from the sample data folder
// (skipped when it is absent): kept soundings stay more than the radius
// apart in one partition and in many, and in one partition every dropped
// sounding lies within the radius of a kept one that beats it.

#include "SuppressionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace TQTIN_3_12_0;
using tqtest::MemorySoundingSource;
using tqtest::metresWithScaler;
using tqtest::radiusTable;
using Sounding = TUVIKSoundingSource::SoundingStruct;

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

// The soundings bucketed by cells a little wider than the radius, so that
// every sounding within reach lies in a neighbouring cell.
constexpr double CELL = RADIUS + 1.0;

class Buckets {
public:
    explicit Buckets(const std::vector<Sounding> &soundings)
    {
        for (const Sounding &s : soundings)
            m_Cells[cellOf(s)].push_back(&s);
    }

    // Calls `visit` with every sounding in the cells around `s`'s.
    template <typename Visit> void forNeighbours(const Sounding &s, Visit visit) const
    {
        const auto cell = cellOf(s);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy) {
                const auto found = m_Cells.find({cell.first + dx, cell.second + dy});
                if (found != m_Cells.end())
                    for (const Sounding *other : found->second)
                        visit(*other);
            }
    }

private:
    static std::pair<long, long> cellOf(const Sounding &s)
    {
        return {static_cast<long>(std::floor(s.position.x / CELL)),
                static_cast<long>(std::floor(s.position.y / CELL))};
    }
    std::map<std::pair<long, long>, std::vector<const Sounding *>> m_Cells;
};

double squaredDistance(const Sounding &a, const Sounding &b)
{
    const double dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

std::vector<Sounding> suppress(const std::vector<Sounding> &survey, TUVIKSoundingSuppression::Bias_Type bias,
                               unsigned int budgetMB, unsigned long &numPartitions)
{
    MemorySoundingSource source(metresWithScaler());
    for (const Sounding &s : survey)
        source.add(s.position.x, s.position.y, s.position.z, s.id);
    TUVIKSoundingSuppression suppression(source, bias, budgetMB, nullptr);
    EXPECT_EQ(suppression.setRadiusMode(radiusTable({{-1e9, 1e9, RADIUS}}), 1.0, true), 0);
    EXPECT_EQ(suppression.process(), 0);
    numPartitions = suppression.getNumPartitions();
    std::vector<Sounding> kept;
    suppression.getAllSoundings(kept);
    return kept;
}

} // namespace

TEST(TUVIKSoundingSuppressionRealSurveys, KeptSoundingsKeepTheirDistanceAndCoverTheDropped)
{
    const struct {
        const char *file;
        TUVIKSoundingSuppression::Bias_Type bias; // the shoalest wins
    } surveys[] = {
        {"sloehaven-10m.xyz", TUVIKSoundingSuppression::HIGH_Z_BIAS}, // elevations, negative down
        {"hdwest.csv", TUVIKSoundingSuppression::LOW_Z_BIAS},         // depths, positive down
    };
    const double r = static_cast<double>(static_cast<float>(RADIUS)); // leaves hold single precision
    for (const auto &survey : surveys) {
        SCOPED_TRACE(survey.file);
        const std::vector<Sounding> soundings = readSurvey(std::string(TQTOOLS3D_DATA_DIR) + "/" + survey.file);
        if (soundings.empty())
            GTEST_SKIP() << "sample data not found in " << TQTOOLS3D_DATA_DIR;
        for (const unsigned int budgetMB : {100u, 1u}) {
            SCOPED_TRACE(testing::Message() << "budget " << budgetMB << " MiB");
            unsigned long numPartitions = 0;
            const std::vector<Sounding> kept = suppress(soundings, survey.bias, budgetMB, numPartitions);
            EXPECT_EQ(numPartitions > 1, budgetMB == 1u);
            ASSERT_GT(kept.size(), 1000u);

            std::set<std::int64_t> keptIds;
            for (const Sounding &s : kept)
                ASSERT_TRUE(keptIds.insert(s.id).second) << "kept twice: " << s.id;
            const Buckets keptBuckets(kept);
            for (const Sounding &s : kept)
                keptBuckets.forNeighbours(s, [&](const Sounding &other) {
                    if (other.id != s.id) {
                        EXPECT_GT(squaredDistance(s, other), r * r) << s.id << " and " << other.id;
                    }
                });
            if (numPartitions != 1)
                continue; // a fragment's winner may be one its neighbour later drops

            // Positions as read, against kept ones rounded to the 1 cm resolution.
            const double reach = r + 0.01;
            for (const Sounding &s : soundings) {
                if (keptIds.count(s.id) != 0)
                    continue;
                bool covered = false;
                keptBuckets.forNeighbours(s, [&](const Sounding &winner) {
                    const bool beats = survey.bias == TUVIKSoundingSuppression::LOW_Z_BIAS
                                           ? winner.position.z <= s.position.z + 1e-6
                                           : winner.position.z >= s.position.z - 1e-6;
                    covered = covered || (beats && squaredDistance(s, winner) <= reach * reach);
                });
                EXPECT_TRUE(covered) << "dropped without a winner in reach: " << s.id;
            }
        }
    }
}
