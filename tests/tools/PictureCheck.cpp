/*
 * Turns picture files into small summaries that tests can compare. SVG is walked as an XML tree
 * with libxml2, and PNG is decoded by cairo and measured pixel by pixel. An SVG can also be
 * rendered by rsvg-convert and then measured as a PNG, while PDF facts come from the text that
 * pdfinfo prints. Failures do not throw: a file that cannot be read gives a summary with its
 * initial values, so callers check the flags.
 */
#include "PictureCheck.h"

#include <cairo.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tqtest {

namespace {

// A missing attribute gives 0. strtod stops at the unit, so "200pt" gives 200.
double pointsOf(const xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (value == nullptr)
        return 0.0;
    const double points = std::strtod(reinterpret_cast<const char *>(value), nullptr);
    xmlFree(value);
    return points;
}

// The type is checked first because libxml2 also names text nodes "text", which would pass for
// elements.
bool named(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// The value of a paint property, from its attribute or from the style
// attribute, spaces removed; empty when neither sets it.
std::string paintOf(const xmlNode *node, const std::string &name)
{
    std::string value;
    if (xmlChar *attribute = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name.c_str()))) {
        value = reinterpret_cast<const char *>(attribute);
        xmlFree(attribute);
    } else if (xmlChar *style = xmlGetProp(node, reinterpret_cast<const xmlChar *>("style"))) {
        const std::string text = reinterpret_cast<const char *>(style);
        xmlFree(style);
        std::size_t at = 0;
        // In "stroke:none;fill:red" the search for "fill:" hits at 12, after a ';', and the value
        // starts at 12 + 4 + 1 = 17. A hit inside a longer property name is skipped.
        while ((at = text.find(name + ':', at)) != std::string::npos) {
            if (at == 0 || text[at - 1] == ';' || text[at - 1] == ' ') {
                const std::size_t start = at + name.size() + 1;
                // Without a closing ';' the count becomes huge and substr stops at the end of the
                // text.
                value = text.substr(start, text.find(';', start) - start);
                break;
            }
            at += name.size();
        }
    }
    // Without spaces, differently written colours share one key, such as "rgb(100%,0%,0%)".
    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
    return value;
}

// Counts what is drawn; inside definitions (glyph outlines, images that
// patterns refer to) only the images. `fill` is the fill the enclosing groups set.
void count(const xmlNode *node, bool defined, const std::string &fill, SvgSummary &summary)
{
    for (; node != nullptr; node = node->next) {
        if (named(node, "image"))
            ++summary.images;
        // Definitions are not drawn where they stand, so their shapes must not reach the paint
        // counts; `defined` stays true for the whole subtree.
        if (defined || named(node, "defs")) {
            count(node->children, true, fill, summary);
            continue;
        }
        if (named(node, "use")) {
            xmlChar *link = xmlGetNsProp(node, reinterpret_cast<const xmlChar *>("href"),
                                         reinterpret_cast<const xmlChar *>("http://www.w3.org/1999/xlink"));
            if (link != nullptr && std::strncmp(reinterpret_cast<const char *>(link), "#glyph", 6) == 0) {
                ++summary.glyphs;
                // Counted under the fill inherited from the enclosing groups, not one set on the
                // element itself.
                ++summary.glyphFills[fill];
            }
            xmlFree(link);
        }
        const std::string ownFill = node->type == XML_ELEMENT_NODE ? paintOf(node, "fill") : std::string();
        // Groups only hand their fill down. A shape without a fill of its own is not entered in
        // `fills`, even if it inherits one.
        if (node->type == XML_ELEMENT_NODE && !named(node, "g") && !named(node, "svg")) {
            const std::string stroke = paintOf(node, "stroke");
            if (!stroke.empty())
                ++summary.strokes[stroke];
            if (!ownFill.empty())
                ++summary.fills[ownFill];
        }
        count(node->children, false, ownFill.empty() ? fill : ownFill, summary);
    }
}

} // namespace

SvgSummary readSvg(const std::string &path)
{
    SvgSummary summary;
    xmlDoc *document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (document == nullptr)
        return summary;
    const xmlNode *root = xmlDocGetRootElement(document);
    if (root != nullptr && named(root, "svg")) {
        summary.parsed = true;
        summary.widthPt = pointsOf(root, "width");
        summary.heightPt = pointsOf(root, "height");
        count(root->children, false, std::string(), summary);
    }
    xmlFreeDoc(document);
    return summary;
}

PngSummary readPng(const std::string &path)
{
    PngSummary summary;
    // On failure cairo returns an error surface, not null, so the status can be queried and the
    // surface destroyed either way.
    cairo_surface_t *image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_t *rgb = image;
        summary.decoded = true;
        summary.width = cairo_image_surface_get_width(rgb);
        summary.height = cairo_image_surface_get_height(rgb);
        const unsigned char *data = cairo_image_surface_get_data(rgb);
        const int stride = cairo_image_surface_get_stride(rgb);
        // Without an alpha channel the top byte is unused, so the pixel is taken as opaque.
        const bool alpha = cairo_image_surface_get_format(rgb) == CAIRO_FORMAT_ARGB32;
        for (int row = 0; row < summary.height; ++row)
            for (int column = 0; column < summary.width; ++column) {
                std::uint32_t pixel;
                std::memcpy(&pixel, data + row * stride + column * 4, sizeof pixel);
                const double a = alpha ? static_cast<double>(pixel >> 24) / 255.0 : 1.0;
                // Premultiplied colour over white paper.
                const auto channel = [&](int shift) {
                    // A fully transparent pixel gives 0 + 1, white; half-transparent black gives
                    // about 0.5.
                    return static_cast<double>((pixel >> shift) & 0xFFu) / 255.0 + (1.0 - a);
                };
                // The weights add up to 1. Pure red, at 0.299, counts as dark; pure green, at
                // 0.587, only as non-white.
                const double luminance = 0.299 * channel(16) + 0.587 * channel(8) + 0.114 * channel(0);
                if (luminance < 0.5)
                    ++summary.darkPixels;
                if (luminance < 0.99)
                    ++summary.nonWhitePixels;
            }
    }
    cairo_surface_destroy(image);
    return summary;
}

PngSummary renderSvg(const std::string &path)
{
    const std::string png = path + ".rendered.png";
    // Keeps an older rendering from being measured in place of this one.
    std::remove(png.c_str());
    const std::string command = "rsvg-convert -o '" + png + "' '" + path + "'";
    if (std::system(command.c_str()) != 0)
        return PngSummary{};
    return readPng(png);
}

PdfSummary readPdf(const std::string &path)
{
    PdfSummary summary;
    const std::string report = path + ".info";
    const std::string command = "pdfinfo '" + path + "' > '" + report + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return summary;
    std::ifstream in(report);
    std::string line;
    // A space in the sscanf format matches any run of blanks, so "Page size:   595 x 842 pts"
    // gives 595 and 842; `parsed` needs both numbers.
    while (std::getline(in, line)) {
        if (line.rfind("Pages:", 0) == 0)
            summary.pages = std::atoi(line.c_str() + 6);
        if (line.rfind("Page size:", 0) == 0)
            summary.parsed =
                std::sscanf(line.c_str(), "Page size: %lf x %lf", &summary.widthPt, &summary.heightPt) == 2;
    }
    return summary;
}

} // namespace tqtest
