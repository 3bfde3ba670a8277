#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <string>
#include <vector>

namespace tqbench {

/// A sounding source over soundings held in a vector, answering by a linear
/// scan; coordinates in metres with a scaler of 1 cm. A sounding on a box edge
/// counts as inside.
class VectorSoundingSource : public TQTIN_3_12_0::TUVIKSoundingSource {
public:
    explicit VectorSoundingSource(std::vector<SoundingStruct> soundings);

    unsigned long getNumSoundings(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, long &status) const override;
    long getSoundings(unsigned long &group, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box,
                      TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &set) const override;
    void getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const override;

    const std::vector<SoundingStruct> &soundings() const { return m_Soundings; }

private:
    std::vector<SoundingStruct> m_Soundings;
};

/// Soundings of a text file of "x y z" lines, or of "x;y;depth" lines after
/// a header when `semicolons`; z is negated when `elevation` (negative down).
/// Empty when the file cannot be read.
std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> readSoundings(const std::string &path, bool semicolons,
                                                                             bool elevation);

} // namespace tqbench
