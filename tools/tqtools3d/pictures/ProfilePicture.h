#pragma once

#include "PictureCanvas.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace tqcli {

/// One position of a profile: its distance along the line and its height
/// (NaN where the surface has none).
struct ProfileSample {
    double distance;
    double height;
};

/// What a profile picture shows.
struct ProfilePictureContent {
    const std::vector<ProfileSample> *samples = nullptr; ///< in order along the line
    std::vector<double> vertexDistances;                 ///< distance of every vertex of the line
    std::string title;
    std::string distanceUnit; ///< unit of the distances, for the axis title
    std::vector<std::string> notes;
};

/// Draws a profile: distance along the line across, height up (so depths go
/// down), the seabed filled below the line and the water above it to height
/// 0, the vertices marked and numbered, and stretches without heights left
/// as gaps, hatched. Profiles of more positions than the page can show are
/// drawn through each column's lowest and highest height.
bool drawProfilePicture(const ProfilePictureContent &content, PictureFormat format, std::ostream &out,
                        std::string &error);

} // namespace tqcli
