/*
 * Draws a height profile along a line on a page of fixed size. The height range is settled first,
 * since the plot area built from it maps every later value to the page. The samples are reduced
 * once to runs of page points, split at positions without a height, and these runs serve both the
 * seabed fill and the line on top. Painting goes from back to front: water, seabed, hatched gaps,
 * axes, sea level, profile line, vertex marks and captions. Samples and vertices are expected in
 * order of distance, with the samples' distances counted from 0.
 */
#include "ProfilePicture.h"

#include "PageText.h"
#include "PlotAxes.h"

#include <algorithm>
#include <cmath>

namespace tqcli {

namespace {

constexpr double PAGE_WIDTH_MM = 270.0;
constexpr double PAGE_HEIGHT_MM = 150.0;
constexpr double COLUMN_MM = 0.1; // profiles denser than this are drawn by columns
constexpr int MAX_NUMBERED_VERTICES = 60;

// The stretches of consecutive positions with heights, as page points; the
// columns of a dense profile keep their lowest and highest height in order.
std::vector<std::vector<std::pair<double, double>>> runsOnPage(const std::vector<ProfileSample> &samples,
                                                               const PlotArea &area)
{
    std::vector<std::vector<std::pair<double, double>>> runs;
    std::vector<std::pair<double, double>> run;
    // A column of -1 means that none is open.
    long column = -1;
    std::size_t low = 0, high = 0; // indices of the current column's extremes
    // The two extremes are added in the order of their positions, so the line still runs forwards.
    // Heights -10, -14, -9, -12 in one column leave -14 and then -9. This keeps narrow peaks and
    // pits that plain thinning could lose.
    const auto flushColumn = [&]() {
        if (column < 0)
            return;
        const std::size_t first = std::min(low, high), second = std::max(low, high);
        run.emplace_back(area.pageX(samples[first].distance), area.pageY(samples[first].height));
        // When both extremes are the same sample, the column gives a single point.
        if (second != first)
            run.emplace_back(area.pageX(samples[second].distance), area.pageY(samples[second].height));
        // Closing the column keeps a later flush from adding it twice, and lets the same column
        // open again after a gap.
        column = -1;
    };
    const auto endRun = [&]() {
        flushColumn();
        // Empty runs are dropped, so that the drawing code may take the first and last point of a
        // run without a check.
        if (!run.empty())
            runs.push_back(std::move(run));
        // A moved-from vector has no specified content, so it is cleared before it is used again.
        run.clear();
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!std::isfinite(samples[i].height)) {
            endRun();
            continue;
        }
        // The plot is 230 mm wide, so columns of 0.1 mm limit a profile without gaps to about 2300
        // of them with two points each, however many samples there are.
        const auto at = static_cast<long>((area.pageX(samples[i].distance) - area.left) / COLUMN_MM);
        if (at != column) {
            flushColumn();
            column = at;
            low = high = i;
        } else if (samples[i].height < samples[low].height) {
            low = i;
        } else if (samples[i].height > samples[high].height) {
            high = i;
        }
    }
    // The end of the samples closes the last run, as no missing height does it there.
    endRun();
    return runs;
}

void hatchGaps(cairo_t *context, const std::vector<ProfileSample> &samples, const PlotArea &area)
{
    // A gap runs from the last position with a height to the next one.
    cairo_save(context);
    std::size_t i = 0;
    while (i < samples.size()) {
        if (std::isfinite(samples[i].height)) {
            ++i;
            continue;
        }
        // A gap at the very start has no position before it and begins at its own first sample;
        // one at the end stops at its own last sample.
        const double from = i == 0 ? samples[i].distance : samples[i - 1].distance;
        std::size_t j = i;
        while (j < samples.size() && !std::isfinite(samples[j].height))
            ++j;
        const double to = j < samples.size() ? samples[j].distance : samples[j - 1].distance;
        // A gap of one position in a long profile could be too thin to see, so it is drawn at
        // least 0.3 mm wide.
        const double left = area.pageX(from), right = std::max(area.pageX(to), left + 0.3);
        cairo_rectangle(context, left, area.top, right - left, area.height);
        cairo_set_source_rgb(context, 0.95, 0.95, 0.95);
        // The path is kept after filling because the same rectangle then becomes the clip for the
        // hatching.
        cairo_fill_preserve(context);
        cairo_clip(context);
        cairo_set_source_rgb(context, 0.7, 0.7, 0.7);
        cairo_set_line_width(context, 0.15);
        // The lines rise at 45 degrees over the full height. Starting one height to the left of
        // the gap is what covers its upper left corner, and the clip trims the rest.
        for (double d = -area.height; d < right - left; d += 1.5) {
            cairo_move_to(context, left + d, area.top + area.height);
            cairo_line_to(context, left + d + area.height, area.top);
        }
        cairo_stroke(context);
        // Clips intersect, so without the reset the next gap would be clipped away. The reset
        // drops the caller's clip as well, which the final restore brings back.
        cairo_reset_clip(context);
        i = j;
    }
    cairo_restore(context);
}

void drawVertices(cairo_t *context, const std::vector<double> &distances, const PlotArea &area)
{
    cairo_save(context);
    // Beyond the limit only the triangles are drawn, as lines and numbers would crowd the plot.
    const bool numbered = distances.size() <= MAX_NUMBERED_VERTICES;
    const double dash[] = {0.8, 0.8};
    if (numbered) {
        cairo_set_source_rgb(context, 0.55, 0.0, 0.45);
        cairo_set_line_width(context, 0.12);
        cairo_set_dash(context, dash, 2, 0.0);
        for (const double d : distances) {
            cairo_move_to(context, area.pageX(d), area.top);
            cairo_line_to(context, area.pageX(d), area.top + area.height);
        }
        cairo_stroke(context);
        cairo_set_dash(context, nullptr, 0, 0.0);
    }
    // A triangle on the top edge at every vertex.
    cairo_set_source_rgb(context, 0.55, 0.0, 0.45);
    for (const double d : distances) {
        const double x = area.pageX(d);
        // The tip touches the top edge and the base lies 1.6 mm above it, outside the plot, so
        // this must run without the plot's clip.
        cairo_move_to(context, x, area.top);
        cairo_line_to(context, x - 0.9, area.top - 1.6);
        cairo_line_to(context, x + 0.9, area.top - 1.6);
        cairo_close_path(context);
    }
    cairo_fill(context);
    if (numbered) {
        // Starting at minus infinity lets the first number through. A later one is skipped if it
        // comes closer than 0.8 mm to the last one drawn; its count is still used up, so the
        // numbers shown match the vertices.
        double lastRight = -HUGE_VAL;
        for (std::size_t i = 0; i < distances.size(); ++i) {
            const std::string label = std::to_string(i + 1);
            const double x = area.pageX(distances[i]);
            const double width = pageTextWidth(context, label, 2.2);
            if (x - 0.5 * width < lastRight + 0.8)
                continue; // would overlap the previous number
            drawPageText(context, x, area.top - 2.3, label, 2.2, Align::CENTRE);
            lastRight = x + 0.5 * width;
        }
    }
    cairo_restore(context);
}

} // namespace

bool drawProfilePicture(const ProfilePictureContent &content, PictureFormat format, std::ostream &out,
                        std::string &error)
{
    static const std::vector<ProfileSample> none;
    const std::vector<ProfileSample> &samples = content.samples != nullptr ? *content.samples : none;

    double minHeight = HUGE_VAL, maxHeight = -HUGE_VAL;
    std::size_t numValid = 0;
    for (const ProfileSample &s : samples)
        if (std::isfinite(s.height)) {
            minHeight = std::min(minHeight, s.height);
            maxHeight = std::max(maxHeight, s.height);
            ++numValid;
        }
    // Without a single height the range becomes -1 to 0, so that axes and hatching can still be
    // drawn.
    if (numValid == 0)
        minHeight = -1.0, maxHeight = 0.0;
    // Show the sea level when it is near the heights.
    const double span = std::max(maxHeight - minHeight, 1e-6);
    // Heights from -10 to -2 span 8, and 2 is below 2.4, so the top is raised to 0. From -40 to
    // -30 the distance of 30 far exceeds 3 and the range stays.
    if (maxHeight < 0.0 && -maxHeight < 0.3 * span)
        maxHeight = 0.0;
    if (minHeight > 0.0 && minHeight < 0.3 * span)
        minHeight = 0.0;
    // The padding is 6 per cent of the range, taken after any extension to sea level. Its floor
    // gives a flat profile a range above zero, by which the plot area divides.
    const double pad = 0.06 * std::max(maxHeight - minHeight, 1e-6);
    // The deep end reaches down to a labelled tick, so the deepest part reads against the axis.
    double lowest = minHeight - pad;
    const std::vector<double> ticks = roundTicks(lowest, maxHeight + pad, 6);
    if (ticks.size() >= 2 && ticks.front() > lowest)
        lowest = ticks.front() - (ticks[1] - ticks[0]);
    const double length = samples.empty() ? 1.0 : std::max(samples.back().distance, 1e-12);

    PictureCanvas canvas(format, PAGE_WIDTH_MM, PAGE_HEIGHT_MM, out);
    cairo_t *context = canvas.context();
    // The area is 230 mm by 90 mm. The 28 mm on the left hold the tick labels and the turned
    // title, and the 34 mm below hold the axis title and the captions.
    const PlotArea area{28.0, 26.0, PAGE_WIDTH_MM - 40.0, PAGE_HEIGHT_MM - 60.0, 0.0, length, lowest, maxHeight + pad};

    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    drawPageText(context, 12.0, 14.0, content.title, 4.2, Align::LEFT, true);

    const auto runs = runsOnPage(samples, area);
    cairo_save(context);
    cairo_rectangle(context, area.left, area.top, area.width, area.height);
    cairo_clip(context);
    // Water down from height 0, then the seabed below each stretch.
    if (area.minY < 0.0) {
        const double surface = std::min(area.pageY(0.0), area.pageY(area.maxY));
        cairo_rectangle(context, area.left, surface, area.width, area.top + area.height - surface);
        cairo_set_source_rgb(context, 0.84, 0.92, 0.98);
        cairo_fill(context);
    }
    const double bottom = area.top + area.height;
    // Each run becomes a closed shape down to the bottom edge, so no seabed is painted across a
    // gap.
    for (const auto &run : runs) {
        cairo_move_to(context, run.front().first, bottom);
        for (const auto &p : run)
            cairo_line_to(context, p.first, p.second);
        cairo_line_to(context, run.back().first, bottom);
        cairo_close_path(context);
    }
    cairo_set_source_rgb(context, 0.86, 0.80, 0.66);
    cairo_fill(context);
    // The hatching comes after the fills because it has to cover the water in the gaps.
    hatchGaps(context, samples, area);
    // The clip ends before the axes are drawn, as their labels lie outside the area.
    cairo_restore(context);

    drawPlotAxes(context, area,
                 "distance along the line" +
                     (content.distanceUnit.empty() ? std::string() : " (" + content.distanceUnit + ")"),
                 "height (m), depths downwards");
    // The line is left out when 0 is outside the range or on its edge, where the frame already
    // runs.
    if (area.minY < 0.0 && area.maxY > 0.0) {
        cairo_move_to(context, area.left, area.pageY(0.0));
        cairo_line_to(context, area.left + area.width, area.pageY(0.0));
        cairo_set_source_rgb(context, 0.1, 0.35, 0.7);
        cairo_set_line_width(context, 0.2);
        cairo_stroke(context);
    }

    // The profile is drawn after the axes so that the grid does not cross it, and it needs the
    // plot's clip again.
    cairo_save(context);
    cairo_rectangle(context, area.left, area.top, area.width, area.height);
    cairo_clip(context);
    for (const auto &run : runs) {
        cairo_move_to(context, run.front().first, run.front().second);
        for (const auto &p : run)
            cairo_line_to(context, p.first, p.second);
        if (run.size() == 1) // a lone position: a short dash
            cairo_rel_line_to(context, 0.3, 0.0);
    }
    cairo_set_source_rgb(context, 0.2, 0.12, 0.05);
    cairo_set_line_width(context, 0.3);
    cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(context);
    cairo_restore(context);

    drawVertices(context, content.vertexDistances, area);

    double baseline = PAGE_HEIGHT_MM - 14.0;
    cairo_set_source_rgb(context, 0.0, 0.0, 0.0);
    std::string counts = groupedNumber(static_cast<double>(samples.size())) + " positions, ";
    // The part about missing heights appears only when there are some, so a complete profile does
    // not mention hatching.
    if (numValid != samples.size())
        counts += groupedNumber(static_cast<double>(samples.size() - numValid)) + " without a height (hatched), ";
    counts += groupedNumber(static_cast<double>(content.vertexDistances.size())) + " vertices (triangles)";
    drawPageText(context, 12.0, baseline, counts, 2.8);
    for (const std::string &note : content.notes) {
        baseline += 4.4;
        drawPageText(context, 12.0, baseline, note, 2.8);
    }
    return canvas.finish(error);
}

} // namespace tqcli
