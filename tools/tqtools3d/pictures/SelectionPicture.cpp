#include "SelectionPicture.h"

#include "DensityLayer.h"
#include "PageText.h"
#include "ScaleBar.h"

#include <algorithm>
#include <cmath>

namespace tqcli {

namespace {

constexpr double MARGIN_MM = 10.0;
constexpr double TITLE_MM = 4.2;
constexpr double TEXT_MM = 2.8;
constexpr double LINE_MM = 4.4; // baseline to baseline of legend lines
constexpr double MIN_MAP_WIDTH_MM = 170.0;
constexpr double DENSITY_CELL_MM = 0.4;
constexpr double PARTITION_LINE_MM = 0.25;
constexpr double FAILURE_RING_MM = 1.2; // radius of a failure's ring
constexpr double FAILURE_LINE_MM = 0.35;
constexpr double KEY_MM = 18.0; // the scale bar and the key, above the legend's lines, for up to three entries
constexpr double ADDED_INK[3] = {0.0, 0.35, 0.9}; // blue: soundings a repair added back

DataBox surveyBox(const SelectionPictureContent &content);

// Whether the segment from (ax, ay) to (bx, by) meets the box: the segment
// clipped to each of the box's slabs in turn keeps some part.
bool segmentMeetsBox(double ax, double ay, double bx, double by, const DataBox &box)
{
    double from = 0.0, to = 1.0;
    const auto clip = [&](double start, double delta, double low, double high) {
        if (delta == 0.0)
            return low <= start && start <= high;
        double t0 = (low - start) / delta, t1 = (high - start) / delta;
        if (t0 > t1)
            std::swap(t0, t1);
        from = std::max(from, t0);
        to = std::min(to, t1);
        return from <= to;
    };
    return clip(ax, bx - ax, box.minX, box.maxX) && clip(ay, by - ay, box.minY, box.maxY);
}

// Whether the outline of `q` crosses the map: a window inside one partition
// shows none of it.
bool outlineShows(const DataQuad &q, const DataBox &box)
{
    for (int i = 0; i < 4; ++i)
        if (segmentMeetsBox(q.x[i], q.y[i], q.x[(i + 1) % 4], q.y[(i + 1) % 4], box))
            return true;
    return false;
}

// Whether any partition's outline shows, and so the key has an entry for them.
bool showsPartitions(const SelectionPictureContent &content)
{
    const DataBox box = surveyBox(content);
    return std::any_of(content.partitions.begin(), content.partitions.end(),
                       [&](const DataQuad &q) { return outlineShows(q, box); });
}

// Height of the scale bar and the key: room for every entry of the key.
double keyHeight(const SelectionPictureContent &content)
{
    const int entries = 2 + showsPartitions(content) + !content.failures.empty() + !content.added.empty();
    return KEY_MM + std::max(0, entries - 3) * LINE_MM;
}

DataBox surveyBox(const SelectionPictureContent &content)
{
    if (content.window)
        return *content.window;
    DataBox box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const auto *list : {content.survey, content.kept})
        if (list != nullptr)
            for (const auto &s : *list) {
                box.minX = std::min(box.minX, s.position.x);
                box.maxX = std::max(box.maxX, s.position.x);
                box.minY = std::min(box.minY, s.position.y);
                box.maxY = std::max(box.maxY, s.position.y);
            }
    if (box.minX > box.maxX)
        box = DataBox{0.0, 0.0, 0.0, 0.0};
    return box;
}

// Page layout of the picture: the map area with room for labels on the data's
// edges (a window is cut at its edges instead), then the legend below it.
struct Layout {
    double drawingScale;
    double mapLeft, mapTop, mapWidth, mapHeight;
    double pad; // around the data inside the map area
    double pageWidth, pageHeight;
    double legendTop;
};

Layout layOut(const SelectionPictureContent &content, const DataBox &box, std::size_t legendLines)
{
    Layout layout{};
    layout.pad = content.window ? 0.0 : 3.0 * content.labels.charHeightMm;
    const double groundWidth = (box.maxX - box.minX) * content.ground.metresPerUnitX;
    const double groundHeight = (box.maxY - box.minY) * content.ground.metresPerUnitY;
    layout.drawingScale = content.scale;
    const double longest = std::max(groundWidth, groundHeight) * 1000.0 / content.scale;
    if (longest > MAX_MAP_MM)
        layout.drawingScale = content.scale * longest / MAX_MAP_MM;
    const double ratio = content.scale / layout.drawingScale; // shrinks labels with the map
    layout.pad *= ratio;
    const double dataWidth = groundWidth * 1000.0 / layout.drawingScale;
    const double dataHeight = groundHeight * 1000.0 / layout.drawingScale;
    layout.mapWidth = content.window ? dataWidth : std::max(dataWidth + 2.0 * layout.pad, MIN_MAP_WIDTH_MM);
    layout.mapHeight = dataHeight + 2.0 * layout.pad;
    // A window narrower than the legend sits centred above it.
    layout.mapLeft = MARGIN_MM + 0.5 * (std::max(layout.mapWidth, MIN_MAP_WIDTH_MM) - layout.mapWidth);
    layout.mapTop = MARGIN_MM + TITLE_MM + 4.0;
    layout.legendTop = layout.mapTop + layout.mapHeight + 6.0;
    layout.pageWidth = std::max(layout.mapWidth, MIN_MAP_WIDTH_MM) + 2.0 * MARGIN_MM;
    layout.pageHeight = layout.legendTop + keyHeight(content) + static_cast<double>(legendLines) * LINE_MM + MARGIN_MM;
    return layout;
}

// Each core its own outline, so that a reader of the file finds one shape a partition.
void drawPartitions(cairo_t *context, const PageFrame &frame, const std::vector<DataQuad> &partitions,
                    const DataBox &box)
{
    cairo_save(context);
    cairo_set_source_rgb(context, 0.75, 0.0, 0.55); // magenta, as charts mark limits
    cairo_set_line_width(context, PARTITION_LINE_MM);
    for (const DataQuad &p : partitions) {
        if (!outlineShows(p, box))
            continue;
        cairo_move_to(context, frame.pageX(p.x[0]), frame.pageY(p.y[0]));
        for (int i = 1; i < 4; ++i)
            cairo_line_to(context, frame.pageX(p.x[i]), frame.pageY(p.y[i]));
        cairo_close_path(context);
        cairo_stroke(context);
    }
    cairo_restore(context);
}

void strokeFailureRing(cairo_t *context, double x, double y)
{
    cairo_new_sub_path(context);
    cairo_arc(context, x, y, FAILURE_RING_MM, 0.0, 2.0 * M_PI);
    cairo_set_source_rgb(context, 1.0, 0.0, 0.0);
    cairo_set_line_width(context, FAILURE_LINE_MM);
    cairo_stroke(context);
}

// One ring a failure on the map, so that a reader of the file finds one shape
// a failed test; rings wholly off the map (outside a window) are left out.
void drawFailures(cairo_t *context, const PageFrame &frame, const Layout &layout,
                  const std::vector<SelectionPictureContent::Sounding> &failures)
{
    const double reach = FAILURE_RING_MM + FAILURE_LINE_MM;
    cairo_save(context);
    for (const auto &f : failures) {
        const double x = frame.pageX(f.position.x), y = frame.pageY(f.position.y);
        if (x > layout.mapLeft - reach && x < layout.mapLeft + layout.mapWidth + reach && y > layout.mapTop - reach &&
            y < layout.mapTop + layout.mapHeight + reach)
            strokeFailureRing(context, x, y);
    }
    cairo_restore(context);
}

// An entry of the key: a swatch and its meaning.
void drawKeyEntry(cairo_t *context, double x, double baseline, const std::string &meaning,
                  void (*swatch)(cairo_t *, double, double))
{
    swatch(context, x, baseline);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    drawPageText(context, x + 9.0, baseline, meaning, TEXT_MM);
}

void densitySwatch(cairo_t *context, double x, double baseline)
{
    for (int i = 0; i < 4; ++i) {
        const double grey = 0.93 - 0.23 * i / 3.0;
        cairo_set_source_rgb(context, grey, grey, grey);
        cairo_rectangle(context, x + i * 1.75, baseline - 2.6, 1.75, 3.0);
        cairo_fill(context);
    }
}

void partitionSwatch(cairo_t *context, double x, double baseline)
{
    cairo_rectangle(context, x + 0.5, baseline - 2.6, 6.0, 3.0);
    cairo_set_source_rgb(context, 0.75, 0.0, 0.55);
    cairo_set_line_width(context, PARTITION_LINE_MM);
    cairo_stroke(context);
}

void failureSwatch(cairo_t *context, double x, double baseline) { strokeFailureRing(context, x + 3.5, baseline - 1.1); }

// A sample label of the key, with its footprint when the map draws them.
void drawKeyLabel(cairo_t *context, const LabelStyle &style, bool footprints, double x, double baseline,
                  const std::string &meaning)
{
    SoundingLabels key(style);
    key.add(x + 3.5, baseline - 0.5 * style.charHeightMm, 12.5);
    if (footprints)
        key.drawFootprints(context);
    key.drawText(context);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    drawPageText(context, x + 9.0, baseline, meaning, TEXT_MM);
}

} // namespace

bool drawSelectionPicture(const SelectionPictureContent &content, PictureFormat format, std::ostream &out,
                          std::string &error)
{
    const DataBox box = surveyBox(content);
    std::vector<std::string> lines;
    const std::size_t numRead = content.survey != nullptr ? content.survey->size() : 0;
    const std::size_t numKept = content.kept != nullptr ? content.kept->size() : 0;
    const std::size_t numPartitions = std::max<std::size_t>(content.numPartitions, content.partitions.size());
    std::string counts = groupedNumber(static_cast<double>(numRead)) + " soundings read, " +
                         groupedNumber(static_cast<double>(numKept)) + " kept";
    if (numPartitions > 0)
        counts += ", in " + groupedNumber(static_cast<double>(numPartitions)) +
                  (numPartitions == 1 ? " partition" : " partitions");
    lines.push_back(counts);
    if (!content.selection.empty())
        lines.push_back(content.selection);
    lines.push_back("Labels " + shortNumber(content.labels.charHeightMm, 2) + " mm high, digits " +
                    shortNumber(content.labels.charWidthMm, 2) +
                    " mm wide, rounded towards the shoaler value; drying heights underlined");
    if (!content.coordinateSystem.empty())
        lines.push_back("Coordinates: " + content.coordinateSystem);
    if (content.window)
        lines.push_back("Shown: x from " + groupedNumber(box.minX) + " to " + groupedNumber(box.maxX) + ", y from " +
                        groupedNumber(box.minY) + " to " + groupedNumber(box.maxY));
    for (const std::string &note : content.notes)
        lines.push_back(note);

    const Layout layout = layOut(content, box, lines.size());
    if (layout.drawingScale != content.scale)
        lines.push_back("Drawn at 1 : " + groupedNumber(layout.drawingScale) +
                        " to fit the page; labels shrunk with it");
    const double ratio = content.scale / layout.drawingScale;

    PictureCanvas canvas(format, layout.pageWidth, layout.pageHeight + (ratio != 1.0 ? LINE_MM : 0.0), out);
    cairo_t *context = canvas.context();
    const double dataWidth = (box.maxX - box.minX) * content.ground.metresPerUnitX * 1000.0 / layout.drawingScale;
    // The data sits centred across a map area widened to the legend's width.
    const double dataLeft = layout.mapLeft + 0.5 * (layout.mapWidth - dataWidth);
    const PageFrame frame(box, content.ground, layout.drawingScale, dataLeft, layout.mapTop + layout.pad);

    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    drawPageText(context, MARGIN_MM, MARGIN_MM + TITLE_MM,
                 "Soundings selected for a 1 : " + groupedNumber(content.scale) + " chart", TITLE_MM, Align::LEFT,
                 true);

    // The map, clipped to its neat line.
    cairo_save(context);
    cairo_rectangle(context, layout.mapLeft, layout.mapTop, layout.mapWidth, layout.mapHeight);
    cairo_clip(context);
    if (content.survey != nullptr) {
        DensityLayer density(layout.mapLeft, layout.mapTop, layout.mapWidth, layout.mapHeight, DENSITY_CELL_MM);
        for (const auto &s : *content.survey)
            density.add(frame.pageX(s.position.x), frame.pageY(s.position.y));
        density.draw(context);
    }
    LabelStyle style = content.labels;
    style.charHeightMm *= ratio;
    style.charWidthMm *= ratio;
    LabelStyle addedStyle = style;
    std::copy(ADDED_INK, ADDED_INK + 3, addedStyle.ink);
    SoundingLabels labels(style), addedLabels(addedStyle);
    if (content.kept != nullptr) {
        auto nextAdded = content.added.begin();
        for (std::size_t i = 0; i < content.kept->size(); ++i) {
            const auto &s = (*content.kept)[i];
            const bool added = nextAdded != content.added.end() && *nextAdded == i;
            nextAdded += added ? 1 : 0;
            (added ? addedLabels : labels).add(frame.pageX(s.position.x), frame.pageY(s.position.y), s.position.z);
        }
    }
    if (content.footprints) {
        labels.drawFootprints(context);
        addedLabels.drawFootprints(context);
    }
    labels.drawText(context);
    addedLabels.drawText(context);
    // Over the labels, so that dense labels do not hide them.
    drawPartitions(context, frame, content.partitions, box);
    drawFailures(context, frame, layout, content.failures);
    cairo_restore(context);

    cairo_rectangle(context, layout.mapLeft, layout.mapTop, layout.mapWidth, layout.mapHeight);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    cairo_set_line_width(context, 0.3);
    cairo_stroke(context);

    // Below the map: the scale bar, beside it the key, one entry a line, then the legend's lines.
    drawScaleBar(context, MARGIN_MM, layout.legendTop, 50.0, frame.mmPerGroundMetre());
    const double keyX = MARGIN_MM + 62.0;
    double keyBaseline = layout.legendTop + 3.0;
    drawKeyEntry(context, keyX, keyBaseline, "survey soundings (darker: denser)", densitySwatch);
    keyBaseline += LINE_MM;
    drawKeyLabel(context, content.labels, content.footprints, keyX, keyBaseline,
                 content.footprints ? "kept sounding, 12.5 m, and its label footprint" : "kept sounding, 12.5 m");
    if (!content.added.empty()) {
        keyBaseline += LINE_MM;
        LabelStyle addedKey = content.labels;
        std::copy(ADDED_INK, ADDED_INK + 3, addedKey.ink);
        drawKeyLabel(context, addedKey, content.footprints, keyX, keyBaseline,
                     "kept sounding the repair added back (" +
                         groupedNumber(static_cast<double>(content.added.size())) + ")");
    }
    if (showsPartitions(content)) {
        keyBaseline += LINE_MM;
        drawKeyEntry(context, keyX, keyBaseline, "partition", partitionSwatch);
    }
    if (!content.failures.empty()) {
        keyBaseline += LINE_MM;
        drawKeyEntry(context, keyX, keyBaseline, "dropped sounding failing a test (a ring a test failed)",
                     failureSwatch);
    }

    double baseline = layout.legendTop + keyHeight(content);
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    for (const std::string &line : lines) {
        drawPageText(context, MARGIN_MM, baseline, line, TEXT_MM);
        baseline += LINE_MM;
    }
    return canvas.finish(error);
}

} // namespace tqcli
