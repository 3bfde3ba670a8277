#pragma once

#include "SoundingText.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <vector>

namespace tqsoundings {

/// A sounding source over soundings held in memory, sorted by x so that a box
/// query scans only the soundings of its x range. A sounding on a box edge
/// counts as inside. One group.
class SortedSoundingSource : public TQTIN_3_12_0::TUVIKSoundingSource {
public:
    SortedSoundingSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem, std::vector<Sounding> soundings);

    unsigned long getNumSoundings(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, long &status) const override;
    long getSoundings(unsigned long &group, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box,
                      TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &set) const override;
    void getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const override;

private:
    // The soundings whose x lies in the box's x range, as [first, last).
    std::pair<std::size_t, std::size_t> xRange(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box) const;

    std::vector<Sounding> m_Soundings;
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> m_Extent;
};

} // namespace tqsoundings
