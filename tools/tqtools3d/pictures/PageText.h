#pragma once

#include <cairo.h>

#include <string>

namespace tqcli {

/// Where a line of text sits relative to its anchor point.
enum class Align { LEFT, CENTRE, RIGHT };

/// Draws one line of text in the pictures' sans-serif face, `sizeMm` high
/// (the face's em), with its baseline at `y` and its anchor at `x`. Returns
/// the width of the text in millimetres.
double drawPageText(cairo_t *context, double x, double y, const std::string &text, double sizeMm,
                    Align align = Align::LEFT, bool bold = false);

/// Width in millimetres of `text` as drawPageText would draw it.
double pageTextWidth(cairo_t *context, const std::string &text, double sizeMm, bool bold = false);

/// A whole number with its digits grouped by thin spaces, as on charts: 25 000.
std::string groupedNumber(double value);

/// A short form of `value` for axis and scale-bar labels: at most
/// `decimals` decimals, trailing zeros dropped.
std::string shortNumber(double value, int decimals = 3);

} // namespace tqcli
