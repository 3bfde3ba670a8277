/*
 * Formats a grid as ESRI ASCII text in one reused string, first the six header lines, then row
 * after row, each handed to the stream whole.
 */
#include "AsciiGridFile.h"

#include "NumberText.h"

#include <ostream>
#include <string>

namespace tqcli {

void writeAsciiGrid(std::ostream &out, const AsciiGrid &grid)
{
    std::string text;
    const auto field = [&text](const char *key, double value) {
        text += key;
        text += ' ';
        appendNumber(text, value);
        text += '\n';
    };
    field("ncols", grid.numCols);
    field("nrows", grid.numRows);
    field("xllcorner", grid.originX);
    field("yllcorner", grid.originY);
    field("cellsize", grid.cellSize);
    field("nodata_value", static_cast<double>(grid.noDataValue));
    out << text;
    // The test reads the counter before lowering it, so three rows are written as 2, 1, 0, and a
    // grid without rows writes none.
    for (std::uint32_t row = grid.numRows; row-- > 0;) {
        text.clear();
        for (std::uint32_t column = 0; column < grid.numCols; ++column) {
            if (column != 0)
                text += ' ';
            appendNumber(text, grid.values[static_cast<std::size_t>(row) * grid.numCols + column]);
        }
        text += '\n';
        out << text;
    }
}

} // namespace tqcli
