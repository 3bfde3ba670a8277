#pragma once

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <pybind11/numpy.h>

#include <vector>

namespace tqpy {

/// The x, y and z columns of a survey as given by Python, checked: each a
/// one-dimensional real array (see realArray), all of one length.
struct SoundingArrays {
    SoundingArrays(pybind11::handle x, pybind11::handle y, pybind11::handle z);

    pybind11::ssize_t size() const { return x.shape(0); }

    pybind11::array x;
    pybind11::array y;
    pybind11::array z;
};

/// The library's soundings from the arrays in one pass, each with its
/// position in the arrays as its id. Needs no GIL (the arrays stay alive and
/// unchanged meanwhile). Raises ValueError naming the first value that is not
/// a finite number.
std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> makeSoundings(const SoundingArrays &arrays);

} // namespace tqpy
