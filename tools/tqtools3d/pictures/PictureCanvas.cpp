/*
 * Sets up a cairo surface for SVG, PDF or PNG, scales its context so that callers draw in
 * millimetres, and sends the result to a stream. SVG and PDF surfaces write through the stream
 * callback by themselves, while a PNG is held as an image and encoded on finishing. Errors stay in
 * cairo's status or the stream's state until finish() reads them.
 */
#include "PictureCanvas.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace tqcli {

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double POINTS_PER_INCH = 72.0;

cairo_status_t writeToStream(void *closure, const unsigned char *data, unsigned int length)
{
    auto &out = *static_cast<std::ostream *>(closure);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(length));
    // A failed stream is handed to cairo as a status, which makes it part of the result that
    // finish() reports.
    return out ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

void releaseFontCaches()
{
    // Cairo's caches hold fontconfig objects, so they have to be dropped before fontconfig itself
    // is shut down.
    cairo_debug_reset_static_data();
    FcFini();
}

const char *formatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::SVG:
        return "SVG";
    case PictureFormat::PDF:
        return "PDF";
    case PictureFormat::PNG:
        return "PNG";
    }
    return "";
}

PictureCanvas::PictureCanvas(PictureFormat format, double widthMm, double heightMm, std::ostream &out,
                             double dotsPerInch)
    : m_Format(format), m_Width(widthMm), m_Height(heightMm), m_DotsPerInch(dotsPerInch), m_Out(out)
{
    const double widthPt = widthMm / MM_PER_INCH * POINTS_PER_INCH;
    const double heightPt = heightMm / MM_PER_INCH * POINTS_PER_INCH;
    // For SVG and PDF one millimetre is 72 / 25.4, about 2.835 points.
    double unitsPerMm = POINTS_PER_INCH / MM_PER_INCH;
    switch (format) {
    case PictureFormat::SVG:
        m_Surface = cairo_svg_surface_create_for_stream(writeToStream, &m_Out, widthPt, heightPt);
        cairo_svg_surface_set_document_unit(m_Surface, CAIRO_SVG_UNIT_PT);
        break;
    case PictureFormat::PDF:
        m_Surface = cairo_pdf_surface_create_for_stream(writeToStream, &m_Out, widthPt, heightPt);
        break;
    case PictureFormat::PNG: {
        const double inches = widthMm / MM_PER_INCH * heightMm / MM_PER_INCH;
        // The pixel count is the area in square inches times the resolution squared, which the
        // root solves for the limit: a page of 100 by 100 inches gets at most sqrt(64e6 / 10000) =
        // 80 dots per inch.
        m_DotsPerInch = std::min(dotsPerInch, std::sqrt(MAX_PNG_PIXELS / inches));
        unitsPerMm = m_DotsPerInch / MM_PER_INCH;
        // Rounding up keeps the last partial pixel of the page, and at least one pixel keeps the
        // image from being empty.
        const int widthPx = std::max(1, static_cast<int>(std::ceil(widthMm * unitsPerMm)));
        const int heightPx = std::max(1, static_cast<int>(std::ceil(heightMm * unitsPerMm)));
        m_Surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, widthPx, heightPx);
        break;
    }
    }
    m_Context = cairo_create(m_Surface);
    cairo_scale(m_Context, unitsPerMm, unitsPerMm);
    // An image starts black: give every format the same white paper.
    cairo_set_source_rgb(m_Context, 1.0, 1.0, 1.0);
    cairo_paint(m_Context);
}

PictureCanvas::~PictureCanvas()
{
    // The stream must outlive the canvas, because destroying an unfinished SVG or PDF surface
    // makes cairo complete and write it.
    cairo_destroy(m_Context);
    cairo_surface_destroy(m_Surface);
}

bool PictureCanvas::finish(std::string &error)
{
    if (m_Finished)
        return true;
    m_Finished = true;
    // A cairo context keeps its first error, so a drawing call that failed much earlier shows up
    // here.
    cairo_status_t status = cairo_status(m_Context);
    if (status == CAIRO_STATUS_SUCCESS) {
        if (m_Format == PictureFormat::PNG) {
            cairo_surface_flush(m_Surface);
            status = cairo_surface_write_to_png_stream(m_Surface, writeToStream, &m_Out);
        } else {
            // Finishing writes the rest of the document, so the status is read only afterwards.
            cairo_surface_finish(m_Surface);
            status = cairo_surface_status(m_Surface);
        }
    }
    // Flushing first lets a failure of buffered output show in the stream's state.
    m_Out.flush();
    if (status == CAIRO_STATUS_SUCCESS && m_Out)
        return true;
    error = std::string("the ") + formatName(m_Format) + " picture could not be drawn: " +
            (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "the write failed");
    return false;
}

} // namespace tqcli
