/*
 * Turns the room available on the page into a round ground length, then draws that length as a bar
 * with labels at its start, middle and end.
 */
#include "ScaleBar.h"

#include "PageText.h"

#include <cmath>
#include <string>

namespace tqcli {

namespace {

constexpr int SEGMENTS = 4;
constexpr double BAR_HEIGHT_MM = 1.6;
constexpr double LABEL_SIZE_MM = 2.4;

std::string lengthLabel(double metres)
{
    return metres >= 1000.0 ? shortNumber(metres / 1000.0) + " km" : shortNumber(metres) + " m";
}

} // namespace

// Both arguments must be positive for the logarithm. With 50 mm at 0.04 mm per metre, 1250 m fit,
// the decade is 1000, 5000 and 2000 are too long, and 1000 m is returned.
double roundGroundLength(double maxMm, double mmPerMetre)
{
    const double maxMetres = maxMm / mmPerMetre;
    const double decade = std::pow(10.0, std::floor(std::log10(maxMetres)));
    for (const double factor : {5.0, 2.0, 1.0})
        if (factor * decade <= maxMetres)
            return factor * decade;
    return decade;
}

double drawScaleBar(cairo_t *context, double x, double y, double maxMm, double mmPerMetre)
{
    const double metres = roundGroundLength(maxMm, mmPerMetre);
    const double length = metres * mmPerMetre;
    const double segment = length / SEGMENTS;
    cairo_save(context);
    cairo_set_line_width(context, 0.15);
    for (int i = 0; i < SEGMENTS; ++i) {
        cairo_rectangle(context, x + i * segment, y, segment, BAR_HEIGHT_MM);
        if (i % 2 == 0)
            cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
        else
            cairo_set_source_rgb(context, 1.0, 1.0, 1.0);
        // Keeps the rectangle as the current path so the stroke below can outline it; without that
        // black edge a white bar would vanish on white paper.
        cairo_fill_preserve(context);
        cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
        cairo_stroke(context);
    }
    const double labelY = y + BAR_HEIGHT_MM + LABEL_SIZE_MM + 0.8;
    drawPageText(context, x, labelY, "0", LABEL_SIZE_MM, Align::CENTRE);
    // The middle label carries no unit, so a 1 km bar reads 0.5 there, not 500.
    const double half = metres >= 1000.0 ? 0.5 * metres / 1000.0 : 0.5 * metres; // in the end label's unit
    drawPageText(context, x + 0.5 * length, labelY, shortNumber(half), LABEL_SIZE_MM, Align::CENTRE);
    drawPageText(context, x + length, labelY, lengthLabel(metres), LABEL_SIZE_MM, Align::CENTRE);
    cairo_restore(context);
    return length;
}

} // namespace tqcli
