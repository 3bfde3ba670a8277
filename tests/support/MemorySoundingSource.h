#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqtest {

/// Sounding source over soundings held in a vector, answering every question
/// by brute force, and recording what it was asked. A sounding on a box edge
/// counts as inside. It can be told to fail the n-th count or every fetch.
class MemorySoundingSource : public TQTIN_3_12_0::TUVIKSoundingSource {
public:
    /// A source in a local planar system of metres.
    MemorySoundingSource();
    explicit MemorySoundingSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem);

    /// Adds a sounding to group `group`.
    void add(double x, double y, double z, std::int64_t id, unsigned long group = 0);

    unsigned long getNumSoundings(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, long &status) const override;
    /// Appends the soundings of `group` inside `box` through SoundingSet::add.
    long getSoundings(unsigned long &group, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box,
                      TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &set) const override;
    /// The box around all soundings (the empty box when there are none), or `extentOverride` when set.
    void getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const override;
    /// `numGroups`, or the base answer when it is 0.
    unsigned long getNumSoundingGroups() const override;

    /// Number of soundings of any group inside `box`, without recording the call.
    unsigned long countInside(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box) const;

    std::vector<SoundingStruct> soundings;
    std::vector<unsigned long> groups; ///< group of each sounding

    unsigned long numGroups = 0;
    bool useExtentOverride = false;
    TUVIKPP_3_12_0::TUVIKnBox<double, 2> extentOverride;

    std::size_t failAtCount = 0; ///< 1-based number of the count call that fails; 0 never
    long countFailure = 0;       ///< status of that failing count
    long fetchFailure = 0;       ///< status every getSoundings returns when non-zero (after appending)

    mutable std::vector<TUVIKPP_3_12_0::TUVIKnBox<double, 2>> countBoxes; ///< every box counted, in order
    mutable std::vector<unsigned long> groupsFetched;                     ///< group of every getSoundings call
    mutable std::vector<TUVIKPP_3_12_0::TUVIKnBox<double, 2>> fetchBoxes; ///< box of every getSoundings call
};

} // namespace tqtest
