#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

namespace tqcli {

/// A grid of heights to write as an ESRI ASCII grid: `values` row by row
/// from the southernmost row, each at its cell's centre, the lower-left
/// corner of the grid at (originX, originY).
struct AsciiGrid {
    std::uint32_t numCols = 0;
    std::uint32_t numRows = 0;
    double originX = 0.0;
    double originY = 0.0;
    double cellSize = 1.0;
    float noDataValue = -9999.0f;
    std::vector<float> values;
};

/// Writes `grid` given by its lower-left corner, the northernmost row first;
/// values in their shortest exact form.
void writeAsciiGrid(std::ostream &out, const AsciiGrid &grid);

} // namespace tqcli
