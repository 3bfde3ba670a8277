/*
 * Fills one content object from a select run and has writePictures draw it through a callback. The
 * content points to the caller's survey and kept vectors instead of copying them, so both must
 * stay alive and unchanged until writeSelectionPictures returns. The window text passes through
 * the same parser twice, once as the command-line check and once to obtain the box, so text the
 * check accepts also yields a box.
 */
#include "SelectPictures.h"

#include "pictures/PageText.h"
#include "pictures/SelectionPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tqcli {

namespace {

// The selection in words, for the legend: "Radius mode: 3 mm shallower than
// 20 m; 5 mm from 20 m".
std::string describeSelection(const SelectPictureInput &input)
{
    if (input.mode == "overplot")
        return "Overplot mode: no two kept labels overlap";
    if (input.mode == "none")
        return "No suppression: every sounding kept";
    constexpr double OPEN_END = 1e8; // a band reaching this far (or an infinite one) is open on that side
    const std::string unit = input.groundRadii ? " m on the ground" : " mm";
    std::string text = "Radius mode:";
    // Only the bounded sides of a band are named. A band from 20 to infinity ends in "from 20 m",
    // and one open on both sides adds nothing after its radius and unit.
    for (std::size_t i = 0; i < input.radii.size(); ++i) {
        const SelectPictureInput::Band &band = input.radii[i];
        text += (i == 0 ? " " : "; ") + shortNumber(band.radius, 2) + unit;
        if (band.from > -OPEN_END && band.to < OPEN_END)
            text += " from " + shortNumber(band.from, 2) + " to " + shortNumber(band.to, 2) + " m";
        else if (band.from > -OPEN_END)
            text += " from " + shortNumber(band.from, 2) + " m";
        else if (band.to < OPEN_END)
            text += " shallower than " + shortNumber(band.to, 2) + " m";
    }
    return text;
}

// Four finite numbers separated by commas, two opposite corners of a box of some area.
std::optional<DataBox> parseWindow(const std::string &text)
{
    double values[4];
    const char *at = text.c_str();
    for (int i = 0; i < 4; ++i) {
        char *end = nullptr;
        values[i] = std::strtod(at, &end);
        // A field fails when strtod consumed nothing, when it read an infinity or NaN, or when the
        // wrong character follows. The first three numbers must end at a comma and the fourth at
        // the end of the text, so "1,2,3" and "1,2,3,4,5" are both refused.
        if (end == at || !std::isfinite(values[i]) || *end != (i == 3 ? '\0' : ','))
            return std::nullopt;
        at = end + (i == 3 ? 0 : 1);
    }
    // The corners may come in any order: "10,5,0,20" gives x from 0 to 10 and y from 5 to 20.
    const DataBox box{std::min(values[0], values[2]), std::min(values[1], values[3]), std::max(values[0], values[2]),
                      std::max(values[1], values[3])};
    // Equal x or equal y values leave a box without area, which is refused.
    if (!(box.minX < box.maxX && box.minY < box.maxY))
        return std::nullopt;
    return box;
}

} // namespace

void addPictureWindowOption(CLI::App &app, std::string &window)
{
    app.add_option("--picture-window", window,
                   "X0,Y0,X1,Y1: opposite corners of the part the pictures show, in the data's coordinates")
        ->check(CLI::Validator(
            [](std::string &text) {
                // CLI11 takes an empty string as acceptance and any other as the error message.
                return parseWindow(text) ? std::string() : std::string("expected X0,Y0,X1,Y1 of a box of some area");
            },
            "X0,Y0,X1,Y1"));
}

std::optional<DataBox> pictureWindow(const std::string &text)
{
    return text.empty() ? std::nullopt : parseWindow(text);
}

bool writeSelectionPictures(const PictureFiles &files, const SelectPictureInput &input, std::string &error)
{
    // Stands in for absent vectors so that the code below needs no null checks. It is static, so
    // pointers to it stay valid.
    static const std::vector<SelectPictureInput::Sounding> none;
    const auto &survey = input.survey != nullptr ? *input.survey : none;
    SelectionPictureContent content;
    content.survey = &survey;
    content.kept = input.kept != nullptr ? input.kept : &none;
    content.scale = input.scale;
    double south = 0.0, north = 0.0;
    // For an empty range minmax_element returns the end iterator, which must not be dereferenced;
    // south and north then stay 0.
    if (!survey.empty()) {
        const auto [lowest, highest] = std::minmax_element(
            survey.begin(), survey.end(), [](const auto &a, const auto &b) { return a.position.y < b.position.y; });
        south = lowest->position.y;
        north = highest->position.y;
    }
    if (input.system != nullptr) {
        // Ground units are taken at the middle of the y range: soundings from 54 to 56 use 55.
        content.ground = groundUnitsOf(*input.system, 0.5 * (south + north));
        content.coordinateSystem = input.system->getName();
    }
    // Must come after the block above, because it replaces the system's nominal units with the
    // given factor. Geographic systems keep theirs, and a factor of 0 changes nothing.
    if (input.metresPerUnit > 0.0 && (input.system == nullptr || !input.system->isGeographic()))
        content.ground = GroundUnits{input.metresPerUnit, input.metresPerUnit};
    content.labels.charHeightMm = input.fontHeight;
    content.labels.charWidthMm = input.fontWidth;
    content.labels.rounding = TUVIKPP_3_12_0::TUVIKSoundingRounding({{input.decimalsBelow, 1}});
    content.footprints = input.mode == "overplot";
    content.selection = describeSelection(input);
    content.partitions = input.partitions;
    // The given count may exceed the known partition cores, but the count shown is not allowed to
    // fall below them.
    content.numPartitions = std::max<unsigned long>(input.numPartitions, input.partitions.size());
    content.failures = input.failures;
    content.notes = input.notes;
    content.added = input.added;
    content.window = input.window;
    return writePictures(
        files,
        [&content](PictureFormat format, std::ostream &out, std::string &message) {
            return drawSelectionPicture(content, format, out, message);
        },
        error);
}

} // namespace tqcli
