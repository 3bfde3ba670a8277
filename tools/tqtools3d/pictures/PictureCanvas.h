#pragma once

#include <cairo.h>

#include <iosfwd>
#include <memory>
#include <string>

namespace tqcli {

/// The three kinds of picture file, drawn by one drawing code.
enum class PictureFormat { SVG, PDF, PNG };

/// "SVG", "PDF" or "PNG", for messages.
const char *formatName(PictureFormat format);

/// Frees the font caches that drawing text fills (cairo's and fontconfig's),
/// so that a leak checker sees a clean exit. Called once, when no picture
/// is being drawn any more.
void releaseFontCaches();

/// A page to draw on in millimetres, origin at the top-left corner, y down,
/// written to a stream as SVG, PDF or PNG when finished.
///
/// Vector formats keep the page's physical size; a PNG gets `dotsPerInch`
/// pixels per inch, lowered when the page would exceed MAX_PNG_PIXELS.
class PictureCanvas {
public:
    /// Pixel count above which a PNG's resolution is lowered to fit it.
    static constexpr double MAX_PNG_PIXELS = 64e6;

    PictureCanvas(PictureFormat format, double widthMm, double heightMm, std::ostream &out, double dotsPerInch = 200.0);
    PictureCanvas(const PictureCanvas &) = delete;
    PictureCanvas &operator=(const PictureCanvas &) = delete;
    ~PictureCanvas();

    /// The drawing context, in page millimetres.
    cairo_t *context() const { return m_Context; }
    double width() const { return m_Width; }
    double height() const { return m_Height; }
    /// Resolution of a PNG (the value given, or less for a large page).
    double dotsPerInch() const { return m_DotsPerInch; }

    /// Completes the file and writes it out (a PNG is encoded here). False,
    /// with `error` set, when cairo failed or the stream would not take it.
    bool finish(std::string &error);

private:
    PictureFormat m_Format;
    double m_Width;
    double m_Height;
    double m_DotsPerInch;
    std::ostream &m_Out;
    cairo_surface_t *m_Surface = nullptr;
    cairo_t *m_Context = nullptr;
    bool m_Finished = false;
};

} // namespace tqcli
