/*
 * Measures and draws single lines of text through cairo, and turns numbers into label strings.
 * Drawing goes through the measuring function, which selects the face, so both leave that face and
 * size set in the context. The number functions work on strings alone.
 */
#include "PageText.h"

#include <cmath>
#include <cstdio>

namespace tqcli {

namespace {

void selectFace(cairo_t *context, double sizeMm, bool bold)
{
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, sizeMm);
}

} // namespace

double pageTextWidth(cairo_t *context, const std::string &text, double sizeMm, bool bold)
{
    selectFace(context, sizeMm, bold);
    cairo_text_extents_t extents;
    cairo_text_extents(context, text.c_str(), &extents);
    return extents.x_advance;
}

double drawPageText(cairo_t *context, double x, double y, const std::string &text, double sizeMm, Align align,
                    bool bold)
{
    const double width = pageTextWidth(context, text, sizeMm, bold);
    const double left = align == Align::LEFT ? x : align == Align::CENTRE ? x - 0.5 * width : x - width;
    cairo_move_to(context, left, y);
    cairo_show_text(context, text.c_str());
    return width;
}

std::string groupedNumber(double value)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(value));
    const std::string plain(digits);
    // The sign depends on the rounded digits too, so -0.4 gives "0" and not "-0".
    std::string grouped = value < 0.0 && plain != "0" ? "-" : "";
    // A space precedes a digit when a multiple of three digits is left: "25000" has three left at
    // i = 2, giving 25 000.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i != 0 && (plain.size() - i) % 3 == 0)
            grouped += "\u2009"; // thin space
        grouped += plain[i];
    }
    return grouped;
}

std::string shortNumber(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result(text);
    // Only text with a point is trimmed, so "100" at 0 decimals keeps its zeros, while "2.500"
    // becomes "2.5" and "3.000" becomes "3".
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0')
            result.pop_back();
        if (result.back() == '.')
            result.pop_back();
    }
    if (result == "-0")
        result = "0";
    return result;
}

} // namespace tqcli
