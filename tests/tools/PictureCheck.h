#pragma once

#include <map>
#include <string>

namespace tqtest {

/// What an SVG file holds, read with an XML parser.
struct SvgSummary {
    bool parsed = false;
    double widthPt = 0.0;  ///< the root's width, points
    double heightPt = 0.0; ///< the root's height, points
    int glyphs = 0;        ///< glyphs placed (uses of a glyph symbol)
    /// Glyphs placed by the fill colour they are drawn in (inherited from their groups).
    std::map<std::string, int> glyphFills;
    int images = 0; ///< embedded raster images, drawn or defined
    /// Drawn elements by their stroke and by their fill colour, as written
    /// without spaces, e.g. "rgb(100%,0%,0%)"; definitions left out.
    std::map<std::string, int> strokes;
    std::map<std::string, int> fills;
};
SvgSummary readSvg(const std::string &path);

/// What a PNG file shows, decoded.
struct PngSummary {
    bool decoded = false;
    int width = 0;
    int height = 0;
    long darkPixels = 0;     ///< luminance below half
    long nonWhitePixels = 0; ///< anything but paper white
};
PngSummary readPng(const std::string &path);

/// The SVG file rendered to a PNG by an independent renderer, then decoded.
PngSummary renderSvg(const std::string &path);

/// What pdfinfo reports of a PDF file.
struct PdfSummary {
    bool parsed = false;
    int pages = 0;
    double widthPt = 0.0;
    double heightPt = 0.0;
};
PdfSummary readPdf(const std::string &path);

} // namespace tqtest
