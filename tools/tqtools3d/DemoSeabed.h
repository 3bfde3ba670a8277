#pragma once

namespace tqcli {

/// The made-up harbour approach of the demo: a seabed shoaling from 30 m in
/// the south-east to 5 m in the north-west, with gentle undulations, a bank
/// whose crest dries, a channel dredged to 14 m through the shallows, a wreck
/// standing 7 m proud of the bottom, and sand waves in the deep part.
///
/// Positions are metres in a projected system (EPSG:32631); depths are
/// positive down, negative where the bank dries.
class DemoSeabed {
public:
    DemoSeabed();

    /// Depth at (x, y), without survey noise.
    double depth(double x, double y) const;
    /// Whether the survey could reach (x, y): false inside the berth where a
    /// vessel lay during the survey.
    bool surveyed(double x, double y) const;

    // The area, in metres of the coordinate system.
    static constexpr double WEST = 545000.0;
    static constexpr double SOUTH = 5725000.0;
    static constexpr double WIDTH = 6000.0;
    static constexpr double HEIGHT = 4500.0;

    /// The channel's centre line: from its western end across to its eastern end.
    static constexpr double CHANNEL_WEST_Y = 3000.0; // relative to SOUTH, at x = WEST
    static constexpr double CHANNEL_EAST_Y = 1500.0; // at x = WEST + WIDTH
    /// Depth to which the channel is dredged, and its bottom's half width.
    static constexpr double CHANNEL_DEPTH = 14.0;
    static constexpr double CHANNEL_HALF_WIDTH = 90.0;

    /// Centre of the wreck, relative to (WEST, SOUTH), and its heading.
    static constexpr double WRECK_X = 4300.0;
    static constexpr double WRECK_Y = 2300.0;
    static constexpr double WRECK_HEADING_DEG = 62.0;

private:
    double naturalDepth(double u, double v) const;
    double m_BankRise;
};

} // namespace tqcli
