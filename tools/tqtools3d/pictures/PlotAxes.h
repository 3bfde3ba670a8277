#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace tqcli {

/// Round tick values (1, 2 or 5 times a power of ten apart) covering
/// [low, high] with about `wanted` intervals.
std::vector<double> roundTicks(double low, double high, int wanted);

/// A plot area on the page and the value ranges it shows: values map
/// linearly, x to the right and y up.
struct PlotArea {
    double left, top, width, height; ///< page millimetres
    double minX, maxX, minY, maxY;   ///< values at the edges

    double pageX(double x) const { return left + (x - minX) / (maxX - minX) * width; }
    double pageY(double y) const { return top + (maxY - y) / (maxY - minY) * height; }
};

/// Draws the frame of `area`, light grid lines and labelled ticks on the left
/// and bottom edges, and the axis titles.
void drawPlotAxes(cairo_t *context, const PlotArea &area, const std::string &xTitle, const std::string &yTitle);

} // namespace tqcli
