/*
 * Computes the rectangles that a sounding's label covers on the map, one for the whole number and
 * one for the decimals set as a subscript. The arguments are checked, the value is rounded and its
 * digit widths are added up; two boxes in chart millimetres are built from them, turned, widened
 * by the margin and scaled to user units. A cover holds four points or none, and on an error both
 * covers come back empty.
 */
#include <tqtools3d/platform/display/TUVIKSoundingSymbolizer.h>

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/display/TUVIKDisplayStatus.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/platform/geometry/TUVIKCalc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKDisplayStatus;

namespace {

// Labels show at most nine integer digits.
constexpr double LARGEST_LABEL_VALUE = 1e9;

// A box in chart millimetres relative to the sounding's position.
struct ChartBox {
    double minX, minY, maxX, maxY;
};

// Sum of the advance widths of the `count` lowest decimal digits of `value`
// (all of them when count is 0), in character widths; -1 for a bad width.
double digitsWidth(const TUVIKSymbolSet &symbols, std::uint64_t value, unsigned int count)
{
    double width = 0.0;
    unsigned int done = 0;
    // The body runs before the test so that the value 0 still has one digit. A fixed count
    // includes leading zeros: a fraction of 5 with two decimals measures 5 and then 0, as in .05.
    do {
        const double digit = symbols.getDigitWidth(static_cast<unsigned int>(value % 10));
        // The widths come from a replaceable symbol set, so they are checked here. As no negative
        // width gets into the sum, -1 cannot be mistaken for a real result.
        if (!(std::isfinite(digit) && digit >= 0.0))
            return -1.0;
        width += digit;
        value /= 10;
        ++done;
    } while (count == 0 ? value != 0 : done < count);
    return width;
}

// Turns `box` about the origin and returns the box that encloses it.
ChartBox turned(const ChartBox &box, double cosine, double sine)
{
    const double xs[4] = {box.minX, box.maxX, box.maxX, box.minX};
    const double ys[4] = {box.minY, box.minY, box.maxY, box.maxY};
    // Starts inside out so that the first corner sets all four limits.
    ChartBox result{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    // All four corners are needed, since after a turn any of them can be the outermost. A box 4
    // wide and 2 high about the origin becomes 2 wide and 4 high at 90 degrees, and about 4.24
    // each way at 45.
    for (int i = 0; i < 4; ++i) {
        const double x = cosine * xs[i] - sine * ys[i];
        const double y = sine * xs[i] + cosine * ys[i];
        result.minX = std::min(result.minX, x);
        result.maxX = std::max(result.maxX, x);
        result.minY = std::min(result.minY, y);
        result.maxY = std::max(result.maxY, y);
    }
    return result;
}

// Writes `box` as four user-unit points counter-clockwise from the minimum corner.
void writeCover(const ChartBox &box, double x, double y, double toUserX, double toUserY,
                TUVIKArray<TUVIKArray<double>> &cover)
{
    // Both factors are positive, as checkArguments makes sure, so minimum and maximum keep their
    // places and the points stay counter-clockwise.
    const double minX = x + box.minX * toUserX, maxX = x + box.maxX * toUserX;
    const double minY = y + box.minY * toUserY, maxY = y + box.maxY * toUserY;
    // Points are written in place, so lists handed in again reuse their storage.
    const double xs[4] = {minX, maxX, maxX, minX};
    const double ys[4] = {minY, minY, maxY, maxY};
    cover.setSize(4);
    for (TUVIKArray<TUVIKArray<double>>::size_type i = 0; i < 4; ++i) {
        cover[i].setSize(2);
        cover[i][0] = xs[i];
        cover[i][1] = ys[i];
    }
}

// Returns the status of the first check that fails, or 0. The order of the checks decides which
// status a caller sees when several arguments are bad.
long checkArguments(const TUVIKArray<double> &position, double scaleX, double scaleY,
                    const TUVIKCoordSystem &coordSystem, const TUVIKFont2 &font,
                    const TUVIKSoundingAttributes &attributes, double rotation, long justification,
                    const TUVIKSoundingRounding &rounding)
{
    // The size is tested first because the other conditions read the first three elements.
    if (position.size() < 3 || !std::isfinite(position[0]) || !std::isfinite(position[1]) ||
        !std::isfinite(position[2]))
        return Status::LABEL_BAD_POSITION;
    // The limit also keeps the rounding within 64 bits: at three decimals the step count stays at
    // or below 1e12.
    if (std::fabs(position[2]) >= LARGEST_LABEL_VALUE)
        return Status::LABEL_VALUE_TOO_LARGE;
    if (!(std::isfinite(scaleX) && scaleX > 0.0 && std::isfinite(scaleY) && scaleY > 0.0 && std::isfinite(rotation)))
        return Status::LABEL_BAD_SCALE;
    if (justification != TUVIKSoundingSymbolizer::JUSTIFY_CENTRE &&
        justification != TUVIKSoundingSymbolizer::JUSTIFY_LOWER_LEFT)
        return Status::LABEL_BAD_JUSTIFICATION;
    // A coordinate system in error is not asked for its factor; the 0 used instead fails the next
    // test.
    const double factor = coordSystem.getStatus() == 0 ? coordSystem.mmOnGroundToUserFactor() : 0.0;
    if (!(std::isfinite(factor) && factor > 0.0))
        return Status::LABEL_BAD_COORD_SYSTEM;
    if (font.getStatus() != 0 || attributes.getStatus() != 0 || rounding.getStatus() != 0)
        return Status::LABEL_OBJECT_IN_ERROR;
    return 0;
}

} // namespace

long TUVIKSoundingSymbolizer::getCovers(const TUVIKArray<double> &position, bool isDepth, double scaleX, double scaleY,
                                        const TUVIKCoordSystem &coordSystem, const TUVIKSymbolSet &symbols,
                                        const TUVIKFont2 &font, const TUVIKSoundingAttributes &attributes,
                                        double rotation, long justification, const TUVIKSoundingRounding &rounding,
                                        TUVIKArray<TUVIKArray<double>> &integerCover,
                                        TUVIKArray<TUVIKArray<double>> &decimalCover)
{
    const long status =
        checkArguments(position, scaleX, scaleY, coordSystem, font, attributes, rotation, justification, rounding);
    if (status != 0) {
        integerCover.setSize(0);
        decimalCover.setSize(0);
        return status;
    }

    // The sign has no effect on the covers, so -2.5 and 2.5 rounded the same way give the same
    // boxes.
    const TUVIKSoundingRounding::Rounded label = rounding.round(std::fabs(position[2]), isDepth);
    const double integerWidth = digitsWidth(symbols, static_cast<std::uint64_t>(label.whole), 0);
    // The decimal count is passed along so that leading zeros of the fraction take up room as
    // well.
    const double decimalWidth = label.decimals == 0 ? 0.0 : digitsWidth(symbols, label.fraction, label.decimals);
    if (integerWidth < 0.0 || decimalWidth < 0.0) {
        integerCover.setSize(0);
        decimalCover.setSize(0);
        return Status::LABEL_OBJECT_IN_ERROR;
    }

    // The integer part, in chart millimetres about the position.
    const double width = integerWidth * font.getCharWidth();
    const double height = font.getCharHeight();
    // Only the whole number is justified: a centred 12.3 has the middle of its 12 on the position,
    // and the decimals stick out to the right.
    const ChartBox whole = justification == JUSTIFY_CENTRE
                               ? ChartBox{-0.5 * width, -0.5 * height, 0.5 * width, 0.5 * height}
                               : ChartBox{0.0, 0.0, width, height};

    // The decimals: a smaller subscript that starts at the integer part's right
    // edge and hangs below its baseline.
    const double subscript = attributes.getSubscriptScale();
    const double decimalHeight = height * subscript;
    // For characters 2 mm high with scale 0.75 and drop 0.5, the subscript is 1.5 mm high and
    // reaches from 0.75 mm below the baseline to 0.75 mm above it.
    const double decimalBottom = whole.minY - attributes.getSubscriptDrop() * decimalHeight;
    const ChartBox decimal{whole.maxX, decimalBottom, whole.maxX + decimalWidth * font.getCharWidth() * subscript,
                           decimalBottom + decimalHeight};

    const double cosine = TUVIKCompGeom::TUVIKCalc::CosD(rotation);
    const double sine = TUVIKCompGeom::TUVIKCalc::SinD(rotation);
    const double margin = attributes.getMargin();
    const double factor = coordSystem.mmOnGroundToUserFactor();
    const auto place = [&](const ChartBox &box, TUVIKArray<TUVIKArray<double>> &cover) {
        ChartBox footprint = turned(box, cosine, sine);
        // The margin is added after the turn, so it has the same width on all sides whatever the
        // rotation.
        footprint = {footprint.minX - margin, footprint.minY - margin, footprint.maxX + margin,
                     footprint.maxY + margin};
        // Millimetres on the chart times the scale give millimetres on the ground, and the factor
        // turns these into user units: 2 mm at scale 10000 with factor 0.001 is 20 units.
        writeCover(footprint, position[0], position[1], scaleX * factor, scaleY * factor, cover);
    };
    place(whole, integerCover);
    // Without decimals the list is emptied, so that a reused one does not keep the points of an
    // earlier label.
    if (label.decimals != 0)
        place(decimal, decimalCover);
    else
        decimalCover.setSize(0);
    return 0;
}

} // namespace TUVIKPP_3_12_0
