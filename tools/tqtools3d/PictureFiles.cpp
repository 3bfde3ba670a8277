/*
 * Adds the picture options to a subcommand and draws the pictures asked for, one after another,
 * each through its own OutputFile. It also gives the ground size of a coordinate unit.
 */
#include "PictureFiles.h"

#include "OutputFile.h"

namespace tqcli {

void addPictureOptions(CLI::App &app, PictureFiles &files, const std::string &what)
{
    app.add_option("--svg", files.svg, "SVG picture of " + what);
    app.add_option("--pdf", files.pdf, "PDF picture of " + what);
    app.add_option("--png", files.png, "PNG picture of " + what);
}

bool writePictures(const PictureFiles &files,
                   const std::function<bool(PictureFormat, std::ostream &, std::string &)> &draw, std::string &error)
{
    const std::pair<const std::string *, PictureFormat> asked[] = {
        {&files.svg, PictureFormat::SVG}, {&files.pdf, PictureFormat::PDF}, {&files.png, PictureFormat::PNG}};
    for (const auto &[path, format] : asked) {
        if (path->empty())
            continue;
        OutputFile file(*path);
        if (!file.open(error))
            return false;
        // Returning without a commit lets the destructor of `file` remove the temporary file.
        if (!draw(format, file.stream(), error)) {
            error = *path + ": " + error;
            return false;
        }
        if (!file.commit(error))
            return false;
    }
    return true;
}

GroundUnits groundUnitsOf(const TUVIKPP_3_12_0::TUVIKCoordSystem &system, double latitude)
{
    if (system.isGeographic())
        return groundUnitsOfDegrees(latitude);
    const double unitsPerMm = system.mmOnGroundToUserFactor();
    // A metre system has 0.001 units per millimetre and gives 1; a foot system has about 0.00328
    // and gives 0.3048. A factor that is not positive is taken as metres.
    const double metresPerUnit = unitsPerMm > 0.0 ? 0.001 / unitsPerMm : 1.0;
    return GroundUnits{metresPerUnit, metresPerUnit};
}

} // namespace tqcli
