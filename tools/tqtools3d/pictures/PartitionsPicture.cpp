/*
 * Lays out and draws a one-page map of partition boxes over the density of the soundings. The page
 * size follows from the data, so the order is fixed: extent, round scale, layout in millimetres,
 * then the canvas and the frame that maps data to the page. Later drawing covers earlier drawing,
 * so density comes first, then buffered outlines, cores and labels, and last the neat line, scale
 * bar and legend. Cairo errors are not checked on the way but collected by the canvas when it
 * finishes.
 */
#include "PartitionsPicture.h"

#include "DensityLayer.h"
#include "PageText.h"
#include "ScaleBar.h"

#include <algorithm>
#include <cmath>

namespace tqcli {

namespace {

constexpr double MARGIN_MM = 12.0;
constexpr double MAP_MM = 240.0; // the longer side of the map area
constexpr double TEXT_MM = 2.8;
constexpr double LINE_MM = 4.4;

DataBox extentOf(const PartitionsPictureContent &content)
{
    // The box starts inside out, so the first point sets all four edges. If nothing is added, minX
    // stays above maxX, which is how the empty case is recognised below.
    DataBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    const auto grow = [&box](double x, double y) {
        box.minX = std::min(box.minX, x);
        box.maxX = std::max(box.maxX, x);
        box.minY = std::min(box.minY, y);
        box.maxY = std::max(box.maxY, y);
    };
    if (content.soundings != nullptr)
        for (const auto &s : *content.soundings)
            grow(s.position.x, s.position.y);
    // Only the cores count towards the extent. A buffered outline that reaches more than the map's
    // padding beyond it is cut by the clip.
    for (const PartitionBox &p : content.partitions) {
        grow(p.core.minX, p.core.minY);
        grow(p.core.maxX, p.core.maxY);
    }
    // With no data a unit box stands in, so the scale is still computed from a finite, positive
    // size.
    if (box.minX > box.maxX)
        return DataBox{0.0, 0.0, 1.0, 1.0};
    return box;
}

// The smallest round scale denominator (1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6 or
// 7.5 times a power of ten) at least `least`.
double roundScale(double least)
{
    const double decade = std::pow(10.0, std::floor(std::log10(least)));
    // The factors ascend, so the first that reaches `least` is the smallest: 4166.7 has decade
    // 1000, 4000 is too small and 5000 is returned. The tiny tolerance keeps a value that is
    // already round from moving up a step through rounding error.
    for (const double factor : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.5, 10.0})
        if (factor * decade >= least * (1.0 - 1e-12))
            return factor * decade;
    return 10.0 * decade;
}

} // namespace

bool drawPartitionsPicture(const PartitionsPictureContent &content, PictureFormat format, std::ostream &out,
                           std::string &error)
{
    const DataBox box = extentOf(content);
    // A single sounding, or points in one line, have no width or height. The floor keeps the
    // logarithm in roundScale away from zero.
    const double groundWidth = std::max((box.maxX - box.minX) * content.ground.metresPerUnitX, 1e-9);
    const double groundHeight = std::max((box.maxY - box.minY) * content.ground.metresPerUnitY, 1e-9);
    // A scale that fits the longer side into the map area.
    const double scale = roundScale(std::max(groundWidth, groundHeight) * 1000.0 / MAP_MM);
    // Rounding the scale up can only shrink the map: 1000 m by 600 m needs 1 : 4166.7, gets 1 :
    // 5000 and is drawn 200 mm by 120 mm.
    const double mapWidth = groundWidth * 1000.0 / scale, mapHeight = groundHeight * 1000.0 / scale;
    const double pad = 6.0;
    const double mapLeft = MARGIN_MM + pad, mapTop = MARGIN_MM + 10.0 + pad;
    const double legendTop = mapTop + mapHeight + pad + 6.0;
    // A narrow map still gets a page 216 mm wide, 180 plus 18 on each side.
    const double pageWidth = std::max(mapWidth, 180.0) + 2.0 * (MARGIN_MM + pad);
    // The 1 is the line with the partition count; each note adds another. The 12 mm must match the
    // offset of the first baseline below.
    const double pageHeight = legendTop + 12.0 + LINE_MM * static_cast<double>(1 + content.notes.size()) + MARGIN_MM;

    PictureCanvas canvas(format, pageWidth, pageHeight, out);
    cairo_t *context = canvas.context();
    const PageFrame frame(box, content.ground, scale, mapLeft, mapTop);

    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    drawPageText(context, MARGIN_MM, MARGIN_MM + 4.2, content.title, 4.2, Align::LEFT, true);

    if (content.soundings != nullptr) {
        DensityLayer density(mapLeft - pad, mapTop - pad, mapWidth + 2.0 * pad, mapHeight + 2.0 * pad, 0.5);
        for (const auto &s : *content.soundings)
            density.add(frame.pageX(s.position.x), frame.pageY(s.position.y));
        density.draw(context);
    }

    // Buffered areas dashed, then the cores over them, then their numbers,
    // all inside the map's neat line.
    cairo_save(context);
    cairo_rectangle(context, mapLeft - pad, mapTop - pad, mapWidth + 2.0 * pad, mapHeight + 2.0 * pad);
    cairo_clip(context);
    const double dash[] = {1.2, 0.8};
    cairo_set_dash(context, dash, 2, 0.0);
    for (const PartitionBox &p : content.partitions) {
        // The buffer is in data units, so it is added before mapping to the page. The top edge
        // comes from maxY because page y grows down.
        const double left = frame.pageX(p.core.minX - content.buffer);
        const double top = frame.pageY(p.core.maxY + content.buffer);
        cairo_rectangle(context, left, top, frame.pageX(p.core.maxX + content.buffer) - left,
                        frame.pageY(p.core.minY - content.buffer) - top);
    }
    cairo_set_source_rgba(context, 0.75, 0.0, 0.55, 0.45);
    cairo_set_line_width(context, 0.15);
    // All outlines are stroked as one path, so the translucent colour does not build up where
    // neighbouring buffers overlap.
    cairo_stroke(context);
    // The dash pattern outlasts the stroke and must be cleared, or the cores would be dashed too.
    cairo_set_dash(context, nullptr, 0, 0.0);
    for (const PartitionBox &p : content.partitions) {
        const double left = frame.pageX(p.core.minX), top = frame.pageY(p.core.maxY);
        cairo_rectangle(context, left, top, frame.pageX(p.core.maxX) - left, frame.pageY(p.core.minY) - top);
    }
    cairo_set_source_rgb(context, 0.75, 0.0, 0.55);
    cairo_set_line_width(context, 0.35);
    cairo_stroke(context);
    for (std::size_t i = 0; i < content.partitions.size(); ++i) {
        const PartitionBox &p = content.partitions[i];
        const double left = frame.pageX(p.core.minX), right = frame.pageX(p.core.maxX);
        const double top = frame.pageY(p.core.maxY), bottom = frame.pageY(p.core.minY);
        const std::string name = std::to_string(i + 1);
        const std::string counts = groupedNumber(static_cast<double>(p.coreCount)) + " / " +
                                   groupedNumber(static_cast<double>(p.bufferedCount));
        // The number, and the counts when they fit inside the box.
        const double size = std::min(3.2, std::max(1.2, 0.25 * std::min(right - left, bottom - top)));
        cairo_set_source_rgb(context, 0.45, 0.0, 0.35);
        // The text size is a quarter of the box's shorter side, held between 1.2 and 3.2 mm: a box
        // of 20 mm by 8 mm gets 2 mm.
        drawPageText(context, 0.5 * (left + right), 0.5 * (top + bottom), name, size, Align::CENTRE, true);
        // For that box the counts are 1.6 mm high and appear if narrower than 19 mm, since its 8
        // mm height exceeds the required 5.2 mm.
        if (pageTextWidth(context, counts, 0.8 * size) < right - left - 1.0 && bottom - top > 2.6 * size)
            drawPageText(context, 0.5 * (left + right), 0.5 * (top + bottom) + 1.1 * size, counts, 0.8 * size,
                         Align::CENTRE);
    }
    // The clip has to go before the neat line is stroked along the same rectangle, or the outer
    // half of the line would be cut off.
    cairo_restore(context);
    cairo_rectangle(context, mapLeft - pad, mapTop - pad, mapWidth + 2.0 * pad, mapHeight + 2.0 * pad);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    cairo_set_line_width(context, 0.3);
    cairo_stroke(context);

    drawScaleBar(context, MARGIN_MM, legendTop, 50.0, frame.mmPerGroundMetre());
    double baseline = legendTop + 12.0;
    drawPageText(
        context, MARGIN_MM, baseline,
        groupedNumber(static_cast<double>(content.partitions.size())) +
            " partitions: number, soundings in the core / with the buffer (dashed); scale 1 : " + groupedNumber(scale),
        TEXT_MM);
    for (const std::string &note : content.notes) {
        baseline += LINE_MM;
        drawPageText(context, MARGIN_MM, baseline, note, TEXT_MM);
    }
    return canvas.finish(error);
}

} // namespace tqcli
