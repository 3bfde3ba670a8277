#pragma once

#include "PictureFiles.h"
#include "pictures/PageFrame.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tqcli {

/// What a run of select hands to its pictures.
struct SelectPictureInput {
    using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;
    /// A radius band: depths from `from` (inclusive) to `to` (exclusive) get `radius`.
    struct Band {
        double from;
        double to;
        double radius;
    };

    const TUVIKPP_3_12_0::TUVIKCoordSystem *system = nullptr;
    const std::vector<Sounding> *survey = nullptr; ///< every sounding read
    const std::vector<Sounding> *kept = nullptr;   ///< the kept ones, depth as z
    std::vector<std::size_t> added;                ///< positions in *kept of those a repair added back, ascending
    std::vector<DataQuad> partitions;              ///< partition cores, when known
    unsigned long numPartitions = 0;               ///< how many there were
    std::vector<Sounding> failures;                ///< source soundings failing a test, one mark each
    std::vector<std::string> notes;                ///< further legend lines
    /// Ground metres per coordinate unit of a projected or local system at the
    /// soundings; 0 for the system's nominal unit. Geographic systems are drawn
    /// in degrees of the local latitude.
    double metresPerUnit = 0.0;
    double scale = 50000.0;
    std::string mode = "radius"; ///< radius, overplot or none
    std::vector<Band> radii;
    bool groundRadii = false; ///< radii in metres on the ground instead of chart millimetres
    double fontHeight = 2.0;  ///< label characters, chart millimetres
    double fontWidth = 1.4;
    double decimalsBelow = 31.0;   ///< labels show one decimal below this depth
    std::optional<DataBox> window; ///< the part shown; all of the soundings when absent
};

/// Adds --picture-window X0,Y0,X1,Y1 to `app`: two opposite corners of the
/// part of the data the pictures show, in the data's coordinates.
void addPictureWindowOption(CLI::App &app, std::string &window);

/// The box --picture-window gave (checked when the command line was read);
/// none for an empty text.
std::optional<DataBox> pictureWindow(const std::string &text);

/// Draws the asked pictures of the selection (each written whole or not at
/// all). False, with a message naming the file, when one could not be written.
bool writeSelectionPictures(const PictureFiles &files, const SelectPictureInput &input, std::string &error);

} // namespace tqcli
