/*
 * Chooses round tick values for a range and draws a plot's grid, frame, ticks, labels and titles
 * around a given area. The tick step decides both the grid positions and the number of decimals in
 * the labels. Labels and titles lie outside the area, so the caller must leave room for them and
 * have no clip set to the area.
 */
#include "PlotAxes.h"

#include "PageText.h"

#include <algorithm>
#include <cmath>

namespace tqcli {

namespace {

constexpr double TICK_TEXT_MM = 2.6;
constexpr double TITLE_TEXT_MM = 2.9;

int decimalsOf(const std::vector<double> &ticks)
{
    if (ticks.size() < 2)
        return 0;
    // Ticks 0.2 apart have a logarithm of -0.7, whose floor of -1 gives one decimal; ticks 5 apart
    // give none. The small offset keeps a step of 0.1 that came out slightly low from getting two
    // decimals.
    const double step = ticks[1] - ticks[0];
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

} // namespace

std::vector<double> roundTicks(double low, double high, int wanted)
{
    std::vector<double> ticks;
    // The negated comparison also turns away NaN limits.
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high))
        return ticks;
    const double rough = (high - low) / wanted;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    double step = decade;
    // The step is the first round value not below the rough one: 0 to 70 with 6 wanted gives 11.7,
    // so the step is 20 and the ticks are 0, 20, 40 and 60.
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * decade >= rough) {
            step = factor * decade;
            break;
        }
    // Multiplying k by the step avoids the error that repeated adding would build up, and the
    // tolerances keep ticks that fall on the limits. The comparison with zero turns a negative
    // zero into a plain one.
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + 1e-9 * step; k += 1.0)
        ticks.push_back(k * step == 0.0 ? 0.0 : k * step);
    return ticks;
}

void drawPlotAxes(cairo_t *context, const PlotArea &area, const std::string &xTitle, const std::string &yTitle)
{
    cairo_save(context);
    const std::vector<double> xs = roundTicks(area.minX, area.maxX, 8);
    const std::vector<double> ys = roundTicks(area.minY, area.maxY, 6);

    // Grid lines, then the frame over them.
    cairo_set_source_rgb(context, 0.82, 0.82, 0.82);
    cairo_set_line_width(context, 0.1);
    for (const double x : xs) {
        cairo_move_to(context, area.pageX(x), area.top);
        cairo_line_to(context, area.pageX(x), area.top + area.height);
    }
    for (const double y : ys) {
        cairo_move_to(context, area.left, area.pageY(y));
        cairo_line_to(context, area.left + area.width, area.pageY(y));
    }
    cairo_stroke(context);

    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    cairo_set_line_width(context, 0.25);
    cairo_rectangle(context, area.left, area.top, area.width, area.height);
    cairo_stroke(context);

    const double bottom = area.top + area.height;
    const int xDecimals = decimalsOf(xs), yDecimals = decimalsOf(ys);
    for (const double x : xs) {
        cairo_move_to(context, area.pageX(x), bottom);
        cairo_line_to(context, area.pageX(x), bottom + 1.2);
        drawPageText(context, area.pageX(x), bottom + 1.5 + TICK_TEXT_MM, shortNumber(x, xDecimals), TICK_TEXT_MM,
                     Align::CENTRE);
    }
    for (const double y : ys) {
        cairo_move_to(context, area.left - 1.2, area.pageY(y));
        cairo_line_to(context, area.left, area.pageY(y));
        drawPageText(context, area.left - 1.8, area.pageY(y) + 0.35 * TICK_TEXT_MM, shortNumber(y, yDecimals),
                     TICK_TEXT_MM, Align::RIGHT);
    }
    // Drawing the labels only moves the current point, so the tick marks of both axes have
    // gathered in one path and are stroked here together.
    cairo_stroke(context);

    drawPageText(context, area.left + 0.5 * area.width, bottom + 3.0 + 2.2 * TICK_TEXT_MM, xTitle, TITLE_TEXT_MM,
                 Align::CENTRE);
    cairo_save(context);
    // The origin moves to the title's anchor before the quarter turn, so the text reads upwards,
    // centred on the area's height. Its letters extend left from a baseline 14 mm outside the
    // area.
    cairo_translate(context, area.left - 14.0, area.top + 0.5 * area.height);
    cairo_rotate(context, -M_PI / 2.0);
    drawPageText(context, 0.0, 0.0, yTitle, TITLE_TEXT_MM, Align::CENTRE);
    cairo_restore(context);
    cairo_restore(context);
}

} // namespace tqcli
