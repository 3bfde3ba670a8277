#include "SoundingLabels.h"

#include <tqtools3d/platform/display/TUVIKSoundingSymbolizer.h>

#include <cmath>

namespace tqcli {

using TUVIKPP_3_12_0::TUVIKSoundingSymbolizer;

namespace {

// A local system whose unit is the millimetre: the library's label
// measurement at 1 : 1 then gives footprints in page millimetres.
constexpr double METRES_PER_MM = 0.001;
// Footprint boxes: a pale blue hairline.
constexpr double FOOTPRINT_LINE_MM = 0.08;

} // namespace

SoundingLabels::SoundingLabels(const LabelStyle &style)
    : m_Style(style), m_PageSystem(TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(METRES_PER_MM)),
      m_Font(style.charHeightMm, style.charWidthMm), m_Position{0.0, 0.0, 0.0}
{
}

SoundingLabels::~SoundingLabels() = default;

SoundingLabels::Box SoundingLabels::pageBox(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &cover,
                                            double x, double y) const
{
    // Points 0 and 2 are the minimum and maximum corners, y up.
    return Box{x + cover[0][0], y - cover[2][1], x + cover[2][0], y - cover[0][1]};
}

void SoundingLabels::addDigits(const Box &box, unsigned long long value, unsigned int count, double charWidth,
                               std::vector<cairo_glyph_t> &glyphs) const
{
    // Digits from the right, each in a cell of its advance width; a glyph's
    // x is its cell's left edge, its y the baseline at the box's bottom.
    const double margin = m_Style.attributes.getMargin();
    double right = box.maxX - margin;
    unsigned int done = 0;
    do {
        const auto digit = static_cast<unsigned int>(value % 10);
        right -= m_Symbols.getDigitWidth(digit) * charWidth;
        glyphs.push_back(cairo_glyph_t{digit, right, box.maxY - margin});
        value /= 10;
        ++done;
    } while (count == 0 ? value != 0 : done < count);
}

long SoundingLabels::add(double x, double y, double depth)
{
    m_Position[2] = depth;
    const bool isDepth = depth >= 0.0;
    const long status = TUVIKSoundingSymbolizer::getCovers(
        m_Position, isDepth, 1.0, 1.0, m_PageSystem, m_Symbols, m_Font, m_Style.attributes, 0.0,
        TUVIKSoundingSymbolizer::JUSTIFY_CENTRE, m_Style.rounding, m_IntegerCover, m_DecimalCover);
    if (status != 0)
        return status;
    const TUVIKPP_3_12_0::TUVIKSoundingRounding::Rounded label = m_Style.rounding.round(std::fabs(depth), isDepth);
    const Box whole = pageBox(m_IntegerCover, x, y);
    m_Footprints.push_back(whole);
    addDigits(whole, static_cast<unsigned long long>(label.whole), 0, m_Style.charWidthMm, m_IntegerGlyphs);
    if (!isDepth) {
        // Drying heights are underlined below the whole part.
        const double margin = m_Style.attributes.getMargin();
        const double gap = 0.12 * m_Style.charHeightMm;
        m_Underlines.push_back(
            Box{whole.minX + margin, whole.maxY - margin + gap, whole.maxX - margin, whole.maxY - margin + gap});
    }
    if (m_DecimalCover.size() == 4) {
        const Box decimal = pageBox(m_DecimalCover, x, y);
        m_Footprints.push_back(decimal);
        addDigits(decimal, label.fraction, label.decimals, m_Style.charWidthMm * m_Style.attributes.getSubscriptScale(),
                  m_DecimalGlyphs);
    }
    ++m_NumLabels;
    return 0;
}

void SoundingLabels::drawFootprints(cairo_t *context) const
{
    if (m_Footprints.empty())
        return;
    cairo_save(context);
    for (const Box &box : m_Footprints)
        cairo_rectangle(context, box.minX, box.minY, box.maxX - box.minX, box.maxY - box.minY);
    cairo_set_source_rgba(context, 0.15, 0.45, 0.85, 0.55);
    cairo_set_line_width(context, FOOTPRINT_LINE_MM);
    cairo_stroke(context);
    cairo_restore(context);
}

void SoundingLabels::drawDigits(cairo_t *context, const std::vector<cairo_glyph_t> &glyphs, double charWidth,
                                double charHeight)
{
    if (glyphs.empty() || !(charWidth > 0.0 && charHeight > 0.0))
        return;
    // Measure the digit 0 of the face at size 1, then stretch the face so
    // that a digit's advance is one character width and its height the
    // character height.
    cairo_select_font_face(context, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(context, 1.0);
    cairo_text_extents_t extents;
    cairo_text_extents(context, "0", &extents);
    if (!(extents.x_advance > 0.0 && extents.height > 0.0))
        return;
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, charWidth / extents.x_advance, charHeight / extents.height);
    cairo_set_font_matrix(context, &matrix);

    // The glyph indices of the ten digits in this face.
    cairo_glyph_t *digits = nullptr;
    int numDigits = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(context), 0.0, 0.0, "0123456789", 10, &digits, &numDigits, nullptr, nullptr, nullptr);
    if (status == CAIRO_STATUS_SUCCESS && numDigits == 10) {
        std::vector<cairo_glyph_t> inFace(glyphs);
        for (cairo_glyph_t &glyph : inFace)
            glyph.index = digits[glyph.index].index;
        cairo_show_glyphs(context, inFace.data(), static_cast<int>(inFace.size()));
    }
    cairo_glyph_free(digits);
}

void SoundingLabels::drawText(cairo_t *context) const
{
    cairo_save(context);
    cairo_set_source_rgb(context, m_Style.ink[0], m_Style.ink[1], m_Style.ink[2]);
    const double subscript = m_Style.attributes.getSubscriptScale();
    drawDigits(context, m_IntegerGlyphs, m_Style.charWidthMm, m_Style.charHeightMm);
    drawDigits(context, m_DecimalGlyphs, m_Style.charWidthMm * subscript, m_Style.charHeightMm * subscript);
    if (!m_Underlines.empty()) {
        for (const Box &line : m_Underlines) {
            cairo_move_to(context, line.minX, line.minY);
            cairo_line_to(context, line.maxX, line.maxY);
        }
        cairo_set_line_width(context, 0.1 * m_Style.charHeightMm);
        cairo_stroke(context);
    }
    cairo_restore(context);
}

} // namespace tqcli
