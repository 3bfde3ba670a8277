#pragma once

#include "support/MemorySoundingSource.h"

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKProgress.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tqtest {

/// A local system of metres whose stored coordinates have a resolution of 1 cm.
inline TUVIKPP_3_12_0::TUVIKCoordSystem metresWithScaler(double resolution = 0.01)
{
    TUVIKPP_3_12_0::TUVIKCoordSystem system = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, resolution, resolution, resolution));
    return system;
}

/// A radius table from rows (z from, z to, radius).
inline TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>>
radiusTable(std::initializer_list<std::initializer_list<double>> rows)
{
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> table;
    for (const auto &row : rows)
        table.append(TUVIKPP_3_12_0::TUVIKArray<double>(row));
    return table;
}

/// The identifiers of the kept soundings, sorted.
inline std::vector<std::int64_t> keptIds(TQTIN_3_12_0::TUVIKSoundingSuppression &suppression)
{
    std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> kept;
    suppression.getAllSoundings(kept);
    std::vector<std::int64_t> ids;
    for (const auto &sounding : kept)
        ids.push_back(sounding.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

/// Counts steps and answers false from step number `cancelAt` on (never when 0).
class CountingProgress : public TUVIKPP_3_12_0::TUVIKProgress {
public:
    void setTitle(const char *) override {}
    void setNumSteps(unsigned long total) override
    {
        announced.push_back(total);
        steps = 0;
    }
    unsigned long getStepsDone() const override { return steps; }
    bool step() override
    {
        ++steps;
        return cancelAt == 0 || steps < cancelAt;
    }
    void finish() override {}

    std::vector<unsigned long> announced;
    unsigned long steps = 0;
    unsigned long cancelAt = 0;
};

} // namespace tqtest
