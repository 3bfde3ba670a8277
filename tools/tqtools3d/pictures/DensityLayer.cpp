/*
 * Gathers positions into a grid of counts and paints the grid as one small grey image stretched
 * over its page area. The constructor fixes the cell size and the grid, add() raises the counts,
 * and draw() works on copies, so it changes nothing and may be repeated after further positions.
 * Within draw() the counts are merged while too sparse, smoothed, turned into greys on a
 * logarithmic ramp and handed to cairo.
 */
#include "DensityLayer.h"

#include <algorithm>
#include <cmath>

namespace tqcli {

namespace {

// Grey levels of the lightest (one position) and darkest (the most) cells:
// light enough that black labels stay readable on top.
constexpr double LIGHTEST = 0.93;
constexpr double DARKEST = 0.7;

double cellSize(double widthMm, double heightMm, double cellMm)
{
    return std::max(cellMm, std::sqrt(widthMm * heightMm / DensityLayer::MAX_CELLS));
}

// Rounds up so that the last, partly used cell is covered: 10.1 mm in 0.5 mm cells takes 21. An
// area of no extent still gets one cell.
std::uint32_t cellsAlong(double mm, double cellMm)
{
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::ceil(mm / cellMm)));
}

} // namespace

// The grid's size is computed from m_CellsPerMm and the counts from both sizes, so the members
// must stay declared in this order.
DensityLayer::DensityLayer(double left, double top, double widthMm, double heightMm, double cellMm)
    : m_Left(left), m_Top(top), m_CellsPerMm(1.0 / cellSize(widthMm, heightMm, cellMm)),
      m_Columns(cellsAlong(widthMm, 1.0 / m_CellsPerMm)), m_Rows(cellsAlong(heightMm, 1.0 / m_CellsPerMm)),
      m_Counts(static_cast<std::size_t>(m_Columns) * m_Rows, 0)
{
}

std::vector<std::uint32_t> DensityLayer::merged(std::uint32_t factor, std::uint32_t &columns, std::uint32_t &rows) const
{
    // Rounds up to keep the cells left over at the edge: 5 columns merged by 2 give 3, the last
    // holding a single column.
    columns = (m_Columns + factor - 1) / factor;
    rows = (m_Rows + factor - 1) / factor;
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(columns) * rows, 0);
    for (std::uint32_t row = 0; row < m_Rows; ++row)
        for (std::uint32_t column = 0; column < m_Columns; ++column)
            counts[static_cast<std::size_t>(row / factor) * columns + column / factor] +=
                m_Counts[static_cast<std::size_t>(row) * m_Columns + column];
    return counts;
}

void DensityLayer::draw(cairo_t *context) const
{
    // Merge until an occupied cell holds this many positions on average.
    constexpr double ENOUGH = 4.0;
    std::uint32_t factor = 1, columns = m_Columns, rows = m_Rows;
    std::vector<std::uint32_t> counts = m_Counts;
    for (;;) {
        std::uint64_t total = 0, occupied = 0;
        for (const std::uint32_t count : counts) {
            total += count;
            occupied += count != 0;
        }
        // With nothing counted there is nothing to paint. Past this point some count is above 0,
        // so most and logMost are too, and the division by logMost holds.
        if (occupied == 0)
            return;
        // Ten positions in 5 occupied cells average 2, so the cells are doubled. The factor runs
        // 1, 2, 4 and so meets MAX_MERGE exactly, which the equality test needs. Each merge starts
        // again from m_Counts.
        if (static_cast<double>(total) >= ENOUGH * static_cast<double>(occupied) || factor == MAX_MERGE)
            break;
        factor *= 2;
        counts = merged(factor, columns, rows);
    }
    // A light [1 2 1] smoothing across and down, so that survey lines finer
    // than the cells do not beat against them.
    std::vector<float> smooth(counts.size()), across(counts.size());
    // Captures columns by value, so it must come after the merging has settled it.
    const auto at = [columns](std::uint32_t row, std::uint32_t column) {
        return static_cast<std::size_t>(row) * columns + column;
    };
    // Neighbours beyond the edge count as 0. A lone count of 8 becomes 2, 4, 2 across, and after
    // the pass down its own cell holds 2 and each corner 0.5.
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t column = 0; column < columns; ++column) {
            const float left = column > 0 ? static_cast<float>(counts[at(row, column - 1)]) : 0.0f;
            const float right = column + 1 < columns ? static_cast<float>(counts[at(row, column + 1)]) : 0.0f;
            across[at(row, column)] = 0.25f * left + 0.5f * static_cast<float>(counts[at(row, column)]) + 0.25f * right;
        }
    float most = 0.0f;
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t column = 0; column < columns; ++column) {
            const float up = row > 0 ? across[at(row - 1, column)] : 0.0f;
            const float down = row + 1 < rows ? across[at(row + 1, column)] : 0.0f;
            smooth[at(row, column)] = 0.25f * up + 0.5f * across[at(row, column)] + 0.25f * down;
            most = std::max(most, smooth[at(row, column)]);
        }

    cairo_surface_t *image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(columns), static_cast<int>(rows));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    // Cairo needs the flush before its pixels are written directly, and the mark_dirty call
    // afterwards to notice the change.
    cairo_surface_flush(image);
    unsigned char *pixels = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const double logMost = std::log1p(4.0 * static_cast<double>(most));
    for (std::uint32_t row = 0; row < rows; ++row) {
        // Rows are found by the stride in bytes, which may be more than columns times 4.
        auto *line = reinterpret_cast<std::uint32_t *>(pixels + static_cast<std::ptrdiff_t>(row) * stride);
        for (std::uint32_t column = 0; column < columns; ++column) {
            const float value = smooth[at(row, column)];
            if (value == 0.0f) {
                line[column] = 0; // transparent
                continue;
            }
            // With a most of 100, a value of 1 gives t = 1.61 / 5.99 = 0.27 and grey 221, where a
            // linear ramp would leave it at 0.01, hardly different from the lightest.
            const double t = std::log1p(4.0 * static_cast<double>(value)) / logMost;
            const auto grey = static_cast<std::uint32_t>(std::lround(255.0 * (LIGHTEST - (LIGHTEST - DARKEST) * t)));
            line[column] = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
        }
    }
    cairo_surface_mark_dirty(image);

    cairo_save(context);
    cairo_translate(context, m_Left, m_Top);
    // One image pixel is one merged cell: 0.5 mm cells merged by 4 are drawn 2 mm wide.
    const double cellMm = factor / m_CellsPerMm;
    cairo_scale(context, cellMm, cellMm);
    cairo_set_source_surface(context, image, 0.0, 0.0);
    // Keeps the cells as sharp squares when enlarged. The filter belongs to the current source, so
    // it is set after the source.
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_NEAREST);
    cairo_paint(context);
    cairo_restore(context);
    cairo_surface_destroy(image);
}

} // namespace tqcli
