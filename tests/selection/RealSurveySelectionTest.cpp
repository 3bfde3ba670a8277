// The selection on the real surveys, when they are present: every dropped
// sounding has a kept one within its radius that is at least as shoal.
#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using TQTIN_3_12_0::TUVIKSoundingSelection;
using TQTIN_3_12_0::TUVIKSoundingTextReader;

TEST(RealSurveySelection, EveryDroppedSoundingHasAShoalerKeptOneNearIt)
{
    const struct {
        const char *file;
        const char *system;
        TUVIKSoundingSelection::ZConvention z;
    } cases[] = {
        {"sloehaven-10m.xyz", "EPSG:28992", TUVIKSoundingSelection::ELEVATION},
        {"hdwest.csv", "EPSG:3857", TUVIKSoundingSelection::DEPTH},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(TQTOOLS3D_DATA_DIR) + "/" + c.file;
        if (!std::ifstream(path))
            GTEST_SKIP() << path << " is absent";
        TUVIKSoundingTextReader::Result read;
        ASSERT_EQ(TUVIKSoundingTextReader::readFile(path, {}, read), 0) << read.problem;
        const TUVIKPP_3_12_0::TUVIKCoordSystem system(c.system);
        TUVIKSoundingSelection::Options options; // 6 mm at 1 : 50 000: 300 m on the ground
        options.z = c.z;
        TUVIKSoundingSelection::Result result;
        ASSERT_EQ(TUVIKSoundingSelection::select(read.soundings, system, options, result), 0);
        EXPECT_EQ(result.numPartitions, 1u);
        ASSERT_GT(result.kept.size(), 50u);

        // Distances in projected units: 300 m on the ground times the factor,
        // which varies by far less than the slack over these surveys.
        const double radius = 300.0 * result.groundFactor * 1.001;
        const double sign = c.z == TUVIKSoundingSelection::ELEVATION ? -1.0 : 1.0;
        std::vector<bool> kept(read.soundings.size());
        for (std::size_t k : result.kept)
            kept[k] = true;
        std::size_t uncovered = 0;
        for (std::size_t i = 0; i < read.soundings.size(); ++i) {
            if (kept[i])
                continue;
            const auto &p = read.soundings[i].position;
            bool covered = false;
            for (std::size_t k = 0; k < result.kept.size() && !covered; ++k) {
                const auto &q = read.soundings[result.kept[k]].position;
                covered = std::hypot(q.x - p.x, q.y - p.y) <= radius && sign * (q.z - p.z) <= 1e-4;
            }
            uncovered += !covered;
        }
        EXPECT_EQ(uncovered, 0u);
    }
}
