#pragma once

#include <cairo.h>

namespace tqcli {

/// A length on the ground of 1, 2 or 5 times a power of ten metres that is
/// at most `maxMm` long on the page at `mmPerMetre`.
double roundGroundLength(double maxMm, double mmPerMetre);

/// Draws a chart's scale bar with its left end at (x, y): four alternating
/// black and white bars of a round ground length, at most `maxMm` long,
/// labelled in metres or kilometres. Returns the bar's length in millimetres.
double drawScaleBar(cairo_t *context, double x, double y, double maxMm, double mmPerMetre);

} // namespace tqcli
