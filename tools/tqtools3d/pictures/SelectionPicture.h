#pragma once

#include "PageFrame.h"
#include "PictureCanvas.h"
#include "SoundingLabels.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tqcli {

/// What a picture of a selection shows. Depths are positive down.
struct SelectionPictureContent {
    using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

    const std::vector<Sounding> *survey = nullptr; ///< every sounding read
    const std::vector<Sounding> *kept = nullptr;   ///< the kept soundings, depth as z
    std::vector<std::size_t> added;                ///< positions in *kept of those a repair added back, ascending
    std::vector<DataQuad> partitions;              ///< partition cores, data coordinates, when known
    std::vector<Sounding> failures;                ///< source soundings failing a test, one red mark each
    unsigned long numPartitions = 0;               ///< for the legend; at least partitions.size()
    double scale = 25000.0;                        ///< the chart's scale denominator
    GroundUnits ground;                            ///< ground metres per data unit
    LabelStyle labels;
    bool footprints = true;         ///< draw each label's footprint box
    std::string selection;          ///< the mode and its parameters, one line
    std::string coordinateSystem;   ///< the data's coordinate system, for the legend
    std::vector<std::string> notes; ///< further legend lines from the host
    std::optional<DataBox> window;  ///< the part of the data to show; all of it when absent
};

/// Draws the selection at the chart's scale: the survey as a grey density
/// image, the kept soundings as chart labels, partition cores as thin
/// rectangles, failing soundings as red rings, soundings a repair added back
/// as blue labels, a scale bar and a legend with the scale and the counts.
/// With a window, the map shows that part only, cut at its edges.
///
/// A map larger than MAX_MAP_MM on a side is drawn at a smaller scale, which
/// the legend states. Returns false with `error` set when the picture could
/// not be written.
bool drawSelectionPicture(const SelectionPictureContent &content, PictureFormat format, std::ostream &out,
                          std::string &error);

/// Longest side of the map area, page millimetres.
constexpr double MAX_MAP_MM = 5000.0;

} // namespace tqcli
