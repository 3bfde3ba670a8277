#pragma once

#include "PictureFiles.h"

#include <CLI/CLI.hpp>

#include <tqtools3d/selection/TUVIKSoundingSelection.h>
#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <string>
#include <vector>

namespace tqcli {

/// The label sizes of the overplot mode, as select and validate take them.
struct LabelOptions {
    double fontHeight = 2.0;
    double fontWidth = 1.4;
    double decimalsBelow = 31.0;
};

/// The options of the select subcommand as given on the command line.
struct SelectOptions {
    std::string input;
    std::string output = "-";
    std::string mode = "radius";
    std::string z = "depth";
    std::string bias = "shoal";
    std::vector<std::string> radii{"-inf:inf:6"};
    bool groundRadii = false;
    double scale = 50000.0;
    unsigned int budget = 0; // chosen by the library
    std::string crs;
    double metresPerUnit = 1.0;
    double resolution = 0.01;
    double depthResolution = 0.0; // chosen by the library
    LabelOptions labels;
    std::string columns;
    std::string noData;
    bool csv = false;
    bool progress = false;
    bool quiet = false;
    std::string layer; ///< the layer of a file GDAL reads
    PictureFiles pictures;
    std::string repair;                  ///< "thin" or empty
    CLI::Option *repairOption = nullptr; ///< counts whether --repair was given
};

/// Declares the options on `app`.
void addSelectOptions(CLI::App &app, SelectOptions &options);

/// Declares --font-height, --font-width and --decimals-below on `app`.
void addLabelOptions(CLI::App &app, LabelOptions &labels);

/// The reader's options; false, with a message, for a --nodata that is not a number.
bool readerOptions(const SelectOptions &options, TQTIN_3_12_0::TUVIKSoundingTextReader::Options &reader,
                   std::string &error);

/// The selection's options (without a progress reporter); false, with a
/// message, for a --radius that is not FROM:TO:RADIUS.
bool selectionOptions(const SelectOptions &options, TQTIN_3_12_0::TUVIKSoundingSelection::Options &selection,
                      std::string &error);

} // namespace tqcli
