#pragma once

#include "SuppressionFixtures.h"

#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSoundingSymbolizer.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tqtest {

using LabelBox = TUVIKPP_3_12_0::TUVIKnBox<double, 2>;

/// Squared planar distance between two soundings.
inline double squaredDistance(const TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct &a,
                              const TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct &b)
{
    const double dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

/// Sounding labels in a font 2.3 mm by 1.3 mm, at 1 : 1000 unless told
/// otherwise (there no label edge falls on a whole metre), measured as the
/// overplot mode measures them.
struct Labels {
    TUVIKPP_3_12_0::TUVIKCoordSystem system = metresWithScaler();
    TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
    TUVIKPP_3_12_0::TUVIKSoundingRounding rounding;
    TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
    TUVIKPP_3_12_0::TUVIKFont2 font{2.3, 1.3};
    double scale = 1000.0;

    /// The label footprints of `s`, for the magnitude of its z.
    std::vector<LabelBox> footprints(const TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct &s) const
    {
        TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> first, second;
        const long status = TUVIKPP_3_12_0::TUVIKSoundingSymbolizer::getCovers(
            TUVIKPP_3_12_0::TUVIKArray<double>{s.position.x, s.position.y, std::fabs(s.position.z)}, true, scale, scale,
            system, symbols, font, attributes, 0.0, 0, rounding, first, second);
        EXPECT_EQ(status, 0);
        std::vector<LabelBox> boxes{LabelBox(first[0][0], first[0][1], first[2][0], first[2][1])};
        if (!second.empty())
            boxes.emplace_back(second[0][0], second[0][1], second[2][0], second[2][1]);
        return boxes;
    }
};

/// True when a footprint of one label meets a footprint of the other.
inline bool overlap(const std::vector<LabelBox> &a, const std::vector<LabelBox> &b)
{
    for (const LabelBox &boxA : a)
        for (const LabelBox &boxB : b)
            if (boxA.intersects(boxB))
                return true;
    return false;
}

} // namespace tqtest
