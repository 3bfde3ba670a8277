#pragma once

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>

#include <cairo.h>

#include <vector>

namespace tqcli {

/// How the labels of kept soundings are printed: the character size in chart
/// millimetres, the rounding and the subscript layout of the selection.
struct LabelStyle {
    double charHeightMm = 2.0;
    double charWidthMm = 1.4;
    TUVIKPP_3_12_0::TUVIKSoundingRounding rounding;
    TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
    double ink[3] = {0.0, 0.0, 0.0}; ///< red, green, blue of the digits and underlines
};

/// Sounding labels as a chart prints them: the whole metres centred on the
/// sounding, the decimal as a smaller subscript to its lower right, a drying
/// height underlined. Each label fills the footprint the selection's overplot
/// mode measures for it (the library's own label measurement, at the page's
/// scale), and the footprint can be drawn as a faint box.
///
/// Labels are gathered first and drawn in a few calls, so that a picture of
/// many thousands of labels stays small and quick.
class SoundingLabels {
public:
    explicit SoundingLabels(const LabelStyle &style);
    SoundingLabels(const SoundingLabels &) = delete;
    SoundingLabels &operator=(const SoundingLabels &) = delete;
    ~SoundingLabels();

    /// Adds the label of `depth` (positive down; negative is a drying height)
    /// at page millimetres (x, y). Returns the status of the label
    /// measurement; a refused label is not drawn.
    long add(double x, double y, double depth);

    /// Number of labels added.
    std::size_t size() const { return m_NumLabels; }

    /// Strokes every footprint box.
    void drawFootprints(cairo_t *context) const;
    /// Draws the digits and underlines.
    void drawText(cairo_t *context) const;

private:
    struct Box {
        double minX, minY, maxX, maxY; // page millimetres, y down
    };
    Box pageBox(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &cover, double x, double y) const;
    void addDigits(const Box &box, unsigned long long value, unsigned int count, double charWidth,
                   std::vector<cairo_glyph_t> &glyphs) const;
    static void drawDigits(cairo_t *context, const std::vector<cairo_glyph_t> &glyphs, double charWidth,
                           double charHeight);

    LabelStyle m_Style;
    TUVIKPP_3_12_0::TUVIKCoordSystem m_PageSystem; // page millimetres as a local system
    TUVIKPP_3_12_0::TUVIKFont2 m_Font;
    TUVIKPP_3_12_0::TUVIKDefaultSymbolSet m_Symbols;
    TUVIKPP_3_12_0::TUVIKArray<double> m_Position;
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_IntegerCover;
    TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> m_DecimalCover;

    std::size_t m_NumLabels = 0;
    std::vector<Box> m_Footprints;
    std::vector<Box> m_Underlines;
    // Each glyph holds its digit (0 to 9) until it is drawn in a face.
    std::vector<cairo_glyph_t> m_IntegerGlyphs;
    std::vector<cairo_glyph_t> m_DecimalGlyphs;
};

} // namespace tqcli
