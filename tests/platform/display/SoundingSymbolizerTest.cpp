/*
 * Checks how a depth or drying height is rounded to printed digits and which ground area those
 * digits cover. The value is first split into a whole part and decimals; digit widths, font,
 * scales and coordinate system then give one rectangle for the whole part and, when a decimal is
 * printed, a second one for the subscript. The expected rectangles are worked out by hand in
 * metres. Objects built from bad values carry an error status, and measuring with one must refuse
 * the label and leave both outputs empty.
 */
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/display/TUVIKDisplayStatus.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSoundingSymbolizer.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace TUVIKPP_3_12_0;

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

using PointList = TUVIKArray<TUVIKArray<double>>;

// The four corners must run counter-clockwise from the minimum corner.
Box boxOf(const PointList &points)
{
    EXPECT_EQ(points.size(), 4u);
    // Corners 0 and 2 give the extremes; 1 and 3 must repeat their coordinates exactly, which also
    // shows that the sides run parallel to the axes.
    const Box box{points[0][0], points[0][1], points[2][0], points[2][1]};
    EXPECT_EQ(points[1][0], box.maxX);
    EXPECT_EQ(points[1][1], box.minY);
    EXPECT_EQ(points[3][0], box.minX);
    EXPECT_EQ(points[3][1], box.maxY);
    return box;
}

void expectBox(const PointList &points, const Box &expected)
{
    const Box box = boxOf(points);
    EXPECT_NEAR(box.minX, expected.minX, 1e-9);
    EXPECT_NEAR(box.minY, expected.minY, 1e-9);
    EXPECT_NEAR(box.maxX, expected.maxX, 1e-9);
    EXPECT_NEAR(box.maxY, expected.maxY, 1e-9);
}

// A label setting in metres at 1 : 10 000, where a chart millimetre is 10 m:
// characters 2 mm high and 1.5 mm wide are 20 m by 15 m.
struct Label {
    TUVIKCoordSystem metres = TUVIKCoordSystem::makeLocal(1.0);
    TUVIKDefaultSymbolSet symbols;
    TUVIKFont2 font{2.0, 1.5};
    TUVIKSoundingAttributes attributes; // subscript 0.75 of the font, dropped by half its height
    TUVIKSoundingRounding rounding;     // one decimal below 31
    double scaleX = 10000.0;
    double scaleY = 10000.0;
    double rotation = 0.0;
    long justification = TUVIKSoundingSymbolizer::JUSTIFY_CENTRE;
    bool isDepth = true;
    // Points into this same object, so a copied Label would still use the symbols of the one it
    // was copied from. Build a new Label instead.
    const TUVIKSymbolSet *symbolSet = &symbols;

    long measure(double x, double y, double value, PointList &integerPart, PointList &decimalPart) const
    {
        return TUVIKSoundingSymbolizer::getCovers(TUVIKArray<double>{x, y, value}, isDepth, scaleX, scaleY, metres,
                                                  *symbolSet, font, attributes, rotation, justification, rounding,
                                                  integerPart, decimalPart);
    }
};

} // namespace

TEST(TUVIKSoundingSymbolizer, FootprintsFollowTheRoundedValue)
{
    struct Case {
        double value;
        bool isDepth;
        std::vector<TUVIKSoundingRounding::Rule> rules; // empty: the default rules
        double integerDigits;
        double decimalDigits; // 0: no second footprint
    };
    // Depths go down to the last printed digit and drying heights up, so 12.37 gives 12 and 3,
    // while a drying height of 30.96 becomes 31.0. Closing zeros are dropped: 0.50 prints one
    // decimal, but 0.05 keeps its leading zero and prints two. With limits 10 and 1, 5.5 is not
    // below 1, so the rule for 10 applies and gives one decimal.
    const Case cases[] = {
        {12.37, true, {}, 2, 1},                  // 12 and subscript 3
        {123000 * 0.0001, true, {}, 2, 1},        // 12.3 held just below 12.3 still shows a decimal
        {12.04, true, {}, 2, 0},                  // rounds down to 12.0: no decimal shown
        {30.99, true, {}, 2, 1},                  // last depth with a decimal
        {31.0, true, {}, 2, 0},                   // whole units from 31 on
        {0.04, true, {}, 1, 0},                   // 0
        {105.9, true, {}, 3, 0},                  // three digits, no decimal
        {-12.37, true, {}, 2, 1},                 // the sign is not printed
        {99999.99, true, {}, 5, 0},               // the widest value the suppression measures
        {30.96, false, {}, 2, 0},                 // a drying height rounds up, to 31.0: no decimal
        {0.456, true, {{1.0, 2}}, 1, 2},          // 0 and 45
        {0.05, true, {{1.0, 2}}, 1, 2},           // 0 and 05
        {0.5, true, {{1.0, 2}, {10.0, 1}}, 1, 1}, // 0.50 keeps one digit
        {5.5, true, {{10.0, 1}, {1.0, 2}}, 1, 1}, // rules apply by their limits, not their order
    };
    PointList integerPart, decimalPart; // handed in again for every case, as a caller reuses them
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        Label label;
        label.isDepth = c.isDepth;
        if (!c.rules.empty())
            label.rounding = TUVIKSoundingRounding(c.rules);
        ASSERT_EQ(label.measure(1000.0, 2000.0, c.value, integerPart, decimalPart), 0);
        // A digit is 15 m wide, so half the width is 7.5 m per digit. For 12.37 the whole part
        // spans x 985 to 1015. Only the whole part is centred; the subscript follows on its right,
        // from 1015 to 1026.25.
        const double halfWidth = 7.5 * c.integerDigits;
        expectBox(integerPart, {1000.0 - halfWidth, 1990.0, 1000.0 + halfWidth, 2010.0});
        // The case before may have filled this list, so size 0 shows that it was cleared.
        if (c.decimalDigits == 0) {
            EXPECT_EQ(decimalPart.size(), 0u);
            continue;
        }
        // 0.75 of the font: 11.25 m per digit, 15 m high, 7.5 m below the baseline.
        expectBox(decimalPart, {1000.0 + halfWidth, 1982.5, 1000.0 + halfWidth + 11.25 * c.decimalDigits, 1997.5});
    }
}

// Shallower means down for a depth and up for a drying height: 31.4 gives 31 or 32. The fraction
// counts units of the last decimal, so 1.21 as a drying height is 1, 3 and one decimal. Where it
// comes out as 0, as for a depth of 30.01, no decimals are reported.
TEST(TUVIKSoundingRounding, RoundsTowardsTheShallowerValue)
{
    const TUVIKSoundingRounding rounding;
    const struct {
        double value;
        bool isDepth;
        long long whole;
        unsigned int fraction, decimals;
    } cases[] = {{12.37, true, 12, 3, 1}, {1.21, false, 1, 3, 1},  {30.96, false, 31, 0, 0}, {30.01, true, 30, 0, 0},
                 {31.4, true, 31, 0, 0},  {31.4, false, 32, 0, 0}, {0.0, true, 0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.isDepth ? " depth" : " drying"));
        const TUVIKSoundingRounding::Rounded rounded = rounding.round(c.value, c.isDepth);
        EXPECT_EQ(rounded.whole, c.whole);
        EXPECT_EQ(rounded.fraction, c.fraction);
        EXPECT_EQ(rounded.decimals, c.decimals);
    }
}

TEST(TUVIKSoundingSymbolizer, JustificationRotationMarginAndScales)
{
    PointList integerPart, decimalPart;

    Label lowerLeft;
    // The position is now the lower left corner of the whole part. The subscript still starts 7.5
    // m below that baseline, half of its own 15 m height.
    lowerLeft.justification = TUVIKSoundingSymbolizer::JUSTIFY_LOWER_LEFT;
    ASSERT_EQ(lowerLeft.measure(0.0, 0.0, 7.25, integerPart, decimalPart), 0);
    expectBox(integerPart, {0.0, 0.0, 15.0, 20.0});
    expectBox(decimalPart, {15.0, -7.5, 26.25, 7.5});

    // A quarter turn counter-clockwise: the label reads upwards, its decimal to the upper right.
    Label turned;
    // Unturned, the subscript spans x 7.5 to 18.75 and y -17.5 to -2.5. The turn maps (x, y) to
    // (-y, x), which gives x 2.5 to 17.5 and y 7.5 to 18.75.
    turned.rotation = 90.0;
    ASSERT_EQ(turned.measure(0.0, 0.0, 7.25, integerPart, decimalPart), 0);
    expectBox(integerPart, {-10.0, -7.5, 10.0, 7.5});
    expectBox(decimalPart, {2.5, 7.5, 17.5, 18.75});

    // A margin of 0.5 chart mm (5 m) around each footprint; the y scale twice the x scale.
    Label margined;
    // The margin is scaled per axis like the digits: 5 m in x but 10 m in y, where the digit is 40
    // m high.
    margined.attributes = TUVIKSoundingAttributes(0.5, 0.75, 0.5);
    margined.scaleY = 20000.0;
    ASSERT_EQ(margined.measure(0.0, 0.0, 7.0, integerPart, decimalPart), 0);
    expectBox(integerPart, {-7.5 - 5.0, -20.0 - 10.0, 7.5 + 5.0, 20.0 + 10.0});
    EXPECT_EQ(decimalPart.size(), 0u);

    // Degrees on a geographic system: one chart mm at 1 : 10 000 is 10 m along the equator.
    Label degrees;
    degrees.metres = TUVIKCoordSystem("EPSG:4326");
    ASSERT_EQ(degrees.metres.getStatus(), 0);
    ASSERT_EQ(degrees.measure(0.0, 0.0, 7.0, integerPart, decimalPart), 0);
    // 180 degrees over half the equator, with the equatorial radius of WGS 84 in metres. It fits
    // here because the position (0, 0) lies on the equator.
    const double degreesPerMetre = 180.0 / (std::acos(-1.0) * 6378137.0);
    const Box box = boxOf(integerPart);
    // 15 m is only about 0.000135 degrees, so the tolerance is tighter than the one used for
    // metres.
    EXPECT_NEAR(box.maxX - box.minX, 15.0 * degreesPerMetre, 1e-12);
    EXPECT_NEAR(box.maxY - box.minY, 20.0 * degreesPerMetre, 1e-12);
}

namespace {

// Proportional digits: a 1 is half as wide as the others.
class NarrowOnes : public TUVIKSymbolSet {
public:
    // Builds the copy from its own type, so the copy keeps the narrow 1 even when held through the
    // base class.
    TUVIKType<TUVIKSymbolSet> copy() const override { return TUVIKType<TUVIKSymbolSet>(new NarrowOnes(*this)); }
    double getDigitWidth(unsigned int digit) const override { return digit == 1 ? 0.5 : 1.0; }
};

class BrokenWidths : public NarrowOnes {
public:
    double getDigitWidth(unsigned int) const override { return std::nan(""); }
};

} // namespace

TEST(TUVIKSoundingSymbolizer, SymbolSetsGiveDigitWidthsAndCopyThemselves)
{
    const NarrowOnes narrow;
    const TUVIKType<TUVIKSymbolSet> copy = narrow.copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getDigitWidth(1), 0.5);
    EXPECT_EQ(TUVIKDefaultSymbolSet().copy()->getDigitWidth(1), 1.0);

    Label label;
    // Measuring with the copy shows that its widths reach the footprint. Each 1 takes 7.5 m
    // instead of 15, so 11 is 15 m wide, and the subscript takes 0.5 * 11.25 = 5.625 m.
    label.symbolSet = copy.get();
    PointList integerPart, decimalPart;
    ASSERT_EQ(label.measure(0.0, 0.0, 11.1, integerPart, decimalPart), 0); // 11 and subscript 1
    expectBox(integerPart, {-7.5, -10.0, 7.5, 10.0});
    expectBox(decimalPart, {7.5, -17.5, 7.5 + 0.5 * 11.25, -2.5});
}

TEST(TUVIKSoundingSymbolizer, RefusesBadInputAndLeavesNoFootprint)
{
    namespace S = TUVIKDisplayStatus;
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const BrokenWidths broken;
    struct Case {
        const char *what;
        // A plain function pointer accepts only lambdas without captures, so the cases build NaN
        // and infinity themselves instead of using the locals above.
        void (*spoil)(Label &, TUVIKArray<double> &);
        long status;
    };
    // Each case spoils one thing in an otherwise valid call, so the status can be traced to that
    // one change.
    const Case cases[] = {
        {"two values", [](Label &, TUVIKArray<double> &p) { p.setSize(2); }, S::LABEL_BAD_POSITION},
        {"NaN value", [](Label &, TUVIKArray<double> &p) { p[2] = std::nan(""); }, S::LABEL_BAD_POSITION},
        {"infinite x", [](Label &, TUVIKArray<double> &p) { p[0] = std::numeric_limits<double>::infinity(); },
         S::LABEL_BAD_POSITION},
        {"ten digits", [](Label &, TUVIKArray<double> &p) { p[2] = 1e9; }, S::LABEL_VALUE_TOO_LARGE},
        {"zero scale", [](Label &l, TUVIKArray<double> &) { l.scaleX = 0.0; }, S::LABEL_BAD_SCALE},
        {"NaN scale", [](Label &l, TUVIKArray<double> &) { l.scaleY = std::nan(""); }, S::LABEL_BAD_SCALE},
        {"infinite rotation",
         [](Label &l, TUVIKArray<double> &) { l.rotation = std::numeric_limits<double>::infinity(); },
         S::LABEL_BAD_SCALE},
        {"justification 2", [](Label &l, TUVIKArray<double> &) { l.justification = 2; }, S::LABEL_BAD_JUSTIFICATION},
        {"system in error", [](Label &l, TUVIKArray<double> &) { l.metres = TUVIKCoordSystem("no such system"); },
         S::LABEL_BAD_COORD_SYSTEM},
        {"font in error", [](Label &l, TUVIKArray<double> &) { l.font = TUVIKFont2(0.0, 1.0); },
         S::LABEL_OBJECT_IN_ERROR},
        {"attributes in error",
         [](Label &l, TUVIKArray<double> &) { l.attributes = TUVIKSoundingAttributes(-1.0, 0.75, 0.5); },
         S::LABEL_OBJECT_IN_ERROR},
        {"rounding in error",
         [](Label &l, TUVIKArray<double> &) {
             l.rounding = TUVIKSoundingRounding({{10.0, 4}});
         },
         S::LABEL_OBJECT_IN_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Label label;
        TUVIKArray<double> position{1.0, 2.0, 12.3};
        c.spoil(label, position);
        // Both lists start with a point in them, so size 0 afterwards proves that a refused call
        // clears them.
        PointList integerPart{TUVIKArray<double>{0.0, 0.0}}, decimalPart{TUVIKArray<double>{0.0, 0.0}};
        // Called directly because measure builds a position of three values itself and could not
        // pass the one with two.
        EXPECT_EQ(TUVIKSoundingSymbolizer::getCovers(position, true, label.scaleX, label.scaleY, label.metres,
                                                     *label.symbolSet, label.font, label.attributes, label.rotation,
                                                     label.justification, label.rounding, integerPart, decimalPart),
                  c.status);
        EXPECT_EQ(integerPart.size(), 0u);
        EXPECT_EQ(decimalPart.size(), 0u);
    }

    Label label;
    // Kept out of the table because a lambda without captures cannot reach the local broken.
    label.symbolSet = &broken;
    PointList integerPart, decimalPart;
    EXPECT_EQ(label.measure(0.0, 0.0, 12.3, integerPart, decimalPart), S::LABEL_OBJECT_IN_ERROR);

    // The constructors take bad values and keep a status. That status names the exact cause, while
    // getCovers reports such objects only as LABEL_OBJECT_IN_ERROR.
    EXPECT_EQ(TUVIKFont2(2.0, nan).getStatus(), S::FONT_BAD_SIZE);
    EXPECT_EQ(TUVIKFont2(inf, 1.0).getStatus(), S::FONT_BAD_SIZE);
    EXPECT_EQ(TUVIKSoundingRounding({{nan, 1}}).getStatus(), S::ROUNDING_BAD_RULE);
    // One bad rule puts the whole rounding in error, even beside a good one.
    EXPECT_EQ(TUVIKSoundingRounding({{10.0, 1}, {inf, 2}}).getStatus(), S::ROUNDING_BAD_RULE);
    EXPECT_EQ(TUVIKSoundingRounding({{-inf, 1}}).getStatus(), S::ROUNDING_BAD_RULE);
    EXPECT_EQ(TUVIKSoundingAttributes(0.0, inf, 0.5).getStatus(), S::ATTRIBUTES_BAD_VALUE);
}
