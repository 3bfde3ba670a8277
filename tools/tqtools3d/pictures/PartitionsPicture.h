#pragma once

#include "PageFrame.h"
#include "PictureCanvas.h"

#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace tqcli {

/// One partition as the picture shows it.
struct PartitionBox {
    DataBox core;
    unsigned long coreCount = 0;     ///< soundings inside the core
    unsigned long bufferedCount = 0; ///< soundings inside the core grown by the buffer
};

/// What a partitions picture shows.
struct PartitionsPictureContent {
    using Sounding = TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct;

    const std::vector<Sounding> *soundings = nullptr;
    std::vector<PartitionBox> partitions;
    double buffer = 0.0; ///< data units by which each core is grown
    GroundUnits ground;
    std::string title;
    std::vector<std::string> notes;
};

/// Draws the partitions over the soundings' density, fitted to the page:
/// each core as a numbered rectangle with its counts, the buffered area
/// around it dashed, a scale bar and a legend.
bool drawPartitionsPicture(const PartitionsPictureContent &content, PictureFormat format, std::ostream &out,
                           std::string &error);

} // namespace tqcli
