#pragma once

#include "pictures/PageFrame.h"
#include "pictures/PictureCanvas.h"

#include <CLI/CLI.hpp>

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <functional>
#include <iosfwd>
#include <string>

namespace tqcli {

/// The picture files a subcommand was asked for; an empty name is not drawn.
struct PictureFiles {
    std::string svg;
    std::string pdf;
    std::string png;

    bool any() const { return !svg.empty() || !pdf.empty() || !png.empty(); }
};

/// Adds --svg, --pdf and --png to `app`, each naming a picture file of `what`.
void addPictureOptions(CLI::App &app, PictureFiles &files, const std::string &what);

/// Draws each asked picture with `draw` into an OutputFile (a temporary name,
/// renamed when whole). False, with a message naming the file, when one
/// could not be written; those written before stay.
bool writePictures(const PictureFiles &files,
                   const std::function<bool(PictureFormat, std::ostream &, std::string &)> &draw, std::string &error);

/// Ground metres per coordinate unit of `system` near `latitude` (used only
/// for a geographic system).
GroundUnits groundUnitsOf(const TUVIKPP_3_12_0::TUVIKCoordSystem &system, double latitude);

} // namespace tqcli
