#pragma once

#include "PageFrame.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace tqcli {

/// How many positions fall into each cell of a grid over a page area, drawn
/// as one grey image: white where there is none, darker where there are more
/// (on a logarithmic ramp, so that sparse lines and dense swaths both show).
/// An image keeps a picture of millions of soundings small.
///
/// Cells are merged by twos (up to MAX_MERGE times the given size) until an
/// occupied cell holds a few positions on average, so that a regular survey
/// finer than the cells does not show as a moiré of empty and full cells.
class DensityLayer {
public:
    /// Most cells of a grid; larger areas get larger cells.
    static constexpr double MAX_CELLS = 4e6;

    /// A grid of cells of `cellMm` page millimetres (or larger, to stay
    /// within MAX_CELLS) over the area of `widthMm` x `heightMm` whose
    /// top-left corner is at (left, top).
    DensityLayer(double left, double top, double widthMm, double heightMm, double cellMm);

    /// Counts the position at page millimetres (x, y); positions off the area are ignored.
    void add(double x, double y)
    {
        const double column = (x - m_Left) * m_CellsPerMm;
        const double row = (y - m_Top) * m_CellsPerMm;
        if (column >= 0.0 && row >= 0.0 && column < m_Columns && row < m_Rows)
            ++m_Counts[static_cast<std::size_t>(row) * m_Columns + static_cast<std::size_t>(column)];
    }

    /// Paints the grey image over the area.
    void draw(cairo_t *context) const;

    /// Largest factor by which cells are merged.
    static constexpr std::uint32_t MAX_MERGE = 4;

private:
    /// The counts of cells merged by `factor` along both axes.
    std::vector<std::uint32_t> merged(std::uint32_t factor, std::uint32_t &columns, std::uint32_t &rows) const;

    double m_Left;
    double m_Top;
    double m_CellsPerMm;
    std::uint32_t m_Columns;
    std::uint32_t m_Rows;
    std::vector<std::uint32_t> m_Counts;
};

} // namespace tqcli
