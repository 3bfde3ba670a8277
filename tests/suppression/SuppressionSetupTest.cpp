/*
 * Checks the state that configuring a TUVIKSoundingSuppression leaves behind: its mode, its buffer
 * size, its radius table and the status it reports. The tests put a suppression on a
 * MemorySoundingSource, call one of the mode setters and read the result back. Some then run
 * process(), which shows whether the buffer reaches the source as a wider count box or a setup
 * error comes back before anything is kept. Because a refused or failing call must leave earlier
 * values alone, several tests first set a valid radius mode whose buffer they can recognise
 * afterwards.
 */
#include "SuppressionFixtures.h"

#include <tqtools3d/platform/display/TUVIKDisplayStatus.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/suppression/TUVIKSuppressionStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TQTIN_3_12_0;
using namespace TUVIKPP_3_12_0;
using tqtest::MemorySoundingSource;
using tqtest::metresWithScaler;
using tqtest::radiusTable;

namespace {

const TUVIKSoundingSuppression::Bias_Type LOW = TUVIKSoundingSuppression::LOW_Z_BIAS;

} // namespace

// Chart radii go from millimetres to metres by the scale and then to the user unit: 2 mm x 50 000
// is 100 000 mm, or 100 m, which is 328.08 in a system whose unit is 0.3048 m. Ground radii skip
// the scale, so even a scale of 0 is accepted with them.
TEST(TUVIKSoundingSuppressionSetup, RadiiBecomeUserUnitsAndSizeTheBuffer)
{
    TUVIKCoordSystem feet = TUVIKCoordSystem::makeLocal(0.3048);
    // A coordinate system without a scaler gives status NO_SCALER, and the status assertion in the
    // loop would fail before any radius was converted.
    feet.setScaler(TUVIKScaler(0, 0, 0, 0.01, 0.01, 0.01));
    const struct {
        const char *what;
        bool inFeet;
        bool groundRadii;
        double scale;
        double radius;
        double expected;
    } cases[] = {
        {"2 chart mm at 1:50 000 is 100 m", false, false, 50000.0, 2.0, 100.0},
        {"6 chart mm at 1:50 000", false, false, 50000.0, 6.0, 300.0},
        {"ground radius kept as metres", false, true, 50000.0, 2.0, 2.0},
        {"ground radius needs no scale", false, true, 0.0, 7.5, 7.5},
        {"100 m in feet", true, false, 50000.0, 2.0, 100.0 / 0.3048},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(c.inFeet ? feet : metresWithScaler());
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        ASSERT_EQ(suppression.getStatus(), 0);
        // The first row's 0.5 stays below each radius in the second row, so the second row decides
        // the buffer. Its z range also shows that a bound of 10 stays 10 while the radius beside
        // it is converted.
        ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 10, 0.5}, {10, 20, c.radius}}), c.scale, c.groundRadii),
                  0);
        EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_RADIUS);
        // The tolerance grows with the expected value, 1e-7 for a radius of 100, since the
        // conversion to feet cannot be exact in binary.
        EXPECT_NEAR(suppression.getRadiusTable()[1][2], c.expected, 1e-9 * c.expected);
        EXPECT_EQ(suppression.getRadiusTable()[1][0], 10.0); // z bounds are not converted
        // Four times the largest converted radius (the second row here).
        EXPECT_NEAR(suppression.getBufferSize(), 4.0 * c.expected, 4e-9 * c.expected);
    }
}

TEST(TUVIKSoundingSuppressionSetup, TablesThatSuppressNothingAndNoSuppressionMode)
{
    MemorySoundingSource source(metresWithScaler());
    // The budget of 100 counts in units of 2^20 bytes: 104 857 600 / 36 is 2 912 711.1, rounded
    // down to the number of points expected at the end of this test.
    TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
    EXPECT_EQ(suppression.getBufferSize(), 0.0);
    EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_NONE);

    // A known buffer of 4 x 5 = 20 has to exist first, otherwise the checks that it survives the
    // next tables would prove nothing.
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 100, 5}}), 1.0, true), 0);
    EXPECT_EQ(suppression.getBufferSize(), 20.0);

    // One row of radius 0, whatever its range, and an empty table: no
    // suppression, and the buffer of the last table stays.
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({{-5, 5, 0}}), 1.0, true), 0);
    EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_NONE);
    EXPECT_EQ(suppression.getBufferSize(), 20.0);
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({}), 50000.0, false), 0);
    EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_NONE);
    EXPECT_EQ(suppression.getBufferSize(), 20.0);
    // Nothing is converted, so no chart scale is needed to switch off.
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 10, 5}}), 1.0, true), 0);
    // A scale of 0 with chart radii is BAD_SCALE for a table that does suppress, as the next test
    // shows; here the single zero radius switches suppression off before the scale matters.
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({{-5, 5, 0}}), 0.0, false), 0);
    EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_NONE);
    EXPECT_EQ(suppression.getBufferSize(), 20.0);

    // Two rows, one of them 0, are a normal table.
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 10, 0}, {10, 20, 3}}), 1.0, true), 0);
    EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_RADIUS);
    EXPECT_EQ(suppression.getBufferSize(), 12.0);

    // No suppression keeps the radius-mode buffer for the partitioning.
    source.add(0, 0, 1, 1);
    // The two soundings span 0 to 100 in x and 0 to 50 in y, so a buffer of 12 on each side must
    // give a count box from -12 in x and up to 62 in y.
    source.add(100, 50, 1, 2);
    ASSERT_EQ(suppression.setNoSuppressionMode(), 0);
    EXPECT_EQ(suppression.getBufferSize(), 12.0);
    ASSERT_EQ(suppression.process(), 0);
    ASSERT_FALSE(source.countBoxes.empty());
    EXPECT_EQ(source.countBoxes[0].getMin(0), -12.0);
    EXPECT_EQ(source.countBoxes[0].getMax(1), 62.0);
    EXPECT_TRUE(source.groupsFetched.empty()); // no sounding was asked for
    EXPECT_TRUE(tqtest::keptIds(suppression).empty());
    // 36 bytes a sounding: 100 MB hold 2 912 711.
    EXPECT_EQ(suppression.getMaxNumPoints(), 2912711u);
}

// The refusals cover malformed rows, radii that are not finite or are negative, and scales that
// are not positive. 1e300 x 1e300 overflows a double to infinity, whereas 1e39 is a valid double
// but exceeds the largest float, about 3.4e38.
TEST(TUVIKSoundingSuppressionSetup, UnusableTablesAreRefusedAndChangeNothing)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *what;
        TUVIKArray<TUVIKArray<double>> table;
        double scale;
        bool groundRadii;
        long status;
    } cases[] = {
        {"row of two values", radiusTable({{0, 10, 5}, {10, 20}}), 1.0, true, TUVIKSuppressionStatus::BAD_RADIUS_TABLE},
        {"NaN radius", radiusTable({{0, 10, nan}}), 1.0, true, TUVIKSuppressionStatus::BAD_RADIUS_TABLE},
        {"infinite radius", radiusTable({{0, 10, inf}}), 1.0, true, TUVIKSuppressionStatus::BAD_RADIUS_TABLE},
        {"negative radius", radiusTable({{0, 10, -1}}), 1.0, true, TUVIKSuppressionStatus::BAD_RADIUS_TABLE},
        {"radius overflowing", radiusTable({{0, 10, 1e300}}), 1e300, false, TUVIKSuppressionStatus::BAD_RADIUS_TABLE},
        {"radius beyond single precision", radiusTable({{0, 10, 1e39}}), 1.0, true,
         TUVIKSuppressionStatus::BAD_RADIUS_TABLE},
        {"scale 0", radiusTable({{0, 10, 2}}), 0.0, false, TUVIKSuppressionStatus::BAD_SCALE},
        {"negative scale", radiusTable({{0, 10, 2}}), -50000.0, false, TUVIKSuppressionStatus::BAD_SCALE},
        {"NaN scale", radiusTable({{0, 10, 2}}), nan, false, TUVIKSuppressionStatus::BAD_SCALE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(metresWithScaler());
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        // The valid table comes first so that a refused call that had already overwritten the
        // mode, the table or the buffer of 4 x 5 = 20 would be noticed.
        ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 10, 5}}), 1.0, true), 0);
        EXPECT_EQ(suppression.setRadiusMode(c.table, c.scale, c.groundRadii), c.status);
        EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_RADIUS);
        EXPECT_EQ(suppression.getBufferSize(), 20.0);
        ASSERT_EQ(suppression.getRadiusTable().size(), 1u);
        EXPECT_EQ(suppression.getRadiusTable()[0][2], 5.0);
    }
}

TEST(TUVIKSoundingSuppressionSetup, OverplotBufferIsTwiceTheLongerSideOfTheTestLabel)
{
    // At 1 : 10 000 a character 2 mm high and 1.5 mm wide is 20 m by 15 m; the
    // test label 99999.99 prints as five digits with the default rules.
    const TUVIKDefaultSymbolSet symbols;
    const TUVIKSoundingAttributes attributes;
    // The label's longer side is doubled. Five characters of 15 m are 75 m wide against 20 m high,
    // giving 150; the two subscript digits add 22.5 m, giving 97.5 and a buffer of 195. At 100 mm
    // by 1 mm the height of 1000 m beats the width of 50 m.
    const struct {
        const char *what;
        TUVIKSoundingRounding rounding;
        TUVIKFont2 font;
        double buffer;
    } cases[] = {
        {"five digits wide", TUVIKSoundingRounding(), TUVIKFont2(2.0, 1.5), 2 * 75.0},
        // With two decimals the subscript (2 x 11.25 m) widens the bounding box of both footprints.
        {"both footprints count", TUVIKSoundingRounding({{1e6, 2}}), TUVIKFont2(2.0, 1.5), 2 * 97.5},
        {"taller than wide", TUVIKSoundingRounding(), TUVIKFont2(100.0, 1.0), 2 * 1000.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MemorySoundingSource source(metresWithScaler());
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        ASSERT_EQ(suppression.setOverplotMode(10000.0, symbols, c.rounding, attributes, c.font), 0);
        EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_OVERPLOT);
        EXPECT_NEAR(suppression.getBufferSize(), c.buffer, 1e-9);
    }

    // A failing measurement: its status, the mode stays set, the buffer keeps its value.
    MemorySoundingSource source(metresWithScaler());
    source.add(0, 0, 5, 1);
    TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
    // Gives the buffer the value 20, which the failing overplot call below must not replace.
    // Unlike a refused radius table, that call does change the mode.
    ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 10, 5}}), 1.0, true), 0);
    EXPECT_EQ(suppression.setOverplotMode(10000.0, symbols, TUVIKSoundingRounding(), attributes, TUVIKFont2(0, 1)),
              TUVIKDisplayStatus::LABEL_OBJECT_IN_ERROR);
    EXPECT_EQ(suppression.getMode(), TUVIKSoundingSuppression::SUPPRESS_OVERPLOT);
    EXPECT_EQ(suppression.getBufferSize(), 20.0);
    // The setup error is returned again here, so a caller that ignored the setter's status still
    // gets no selection, although the source holds a sounding.
    EXPECT_EQ(suppression.process(), TUVIKDisplayStatus::LABEL_OBJECT_IN_ERROR);
    EXPECT_TRUE(tqtest::keptIds(suppression).empty());
}

namespace {

// Behaves as the default symbol set except that copy() hands back an empty handle.
class NoCopySymbols : public TUVIKDefaultSymbolSet {
public:
    TUVIKType<TUVIKSymbolSet> copy() const override { return TUVIKType<TUVIKSymbolSet>(); }
};

} // namespace

TEST(TUVIKSoundingSuppressionSetup, SymbolSetWithoutCopyIsReported)
{
    MemorySoundingSource source(metresWithScaler());
    TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
    // The symbol set is a temporary that is gone after this statement, so the suppression needs a
    // copy of its own for later work and must report at once that it got none.
    EXPECT_EQ(suppression.setOverplotMode(10000.0, NoCopySymbols(), TUVIKSoundingRounding(), TUVIKSoundingAttributes(),
                                          TUVIKFont2(2, 1.5)),
              TUVIKSuppressionStatus::SYMBOL_SET_NOT_COPIED);
}

TEST(TUVIKSoundingSuppressionSetup, SourceWithoutScalerIsRefused)
{
    TUVIKCoordSystem badScaler = TUVIKCoordSystem::makeLocal(1.0);
    badScaler.setScaler(TUVIKScaler(0, 0, 0, 0.0, 0.01, 0.01)); // in error
    // A system with no scaler and one whose scaler is in error, through its x scale of 0, must
    // lead to the same status.
    const TUVIKCoordSystem systems[] = {TUVIKCoordSystem::makeLocal(1.0), badScaler};
    for (const TUVIKCoordSystem &system : systems) {
        MemorySoundingSource source(system);
        source.add(0, 0, 5, 1);
        TUVIKSoundingSuppression suppression(source, LOW, 100, nullptr);
        EXPECT_EQ(suppression.getStatus(), TUVIKSuppressionStatus::NO_SCALER);
        // Setting a mode still succeeds and does not clear the source's error; process() then
        // stops before it asks the source for a single count.
        ASSERT_EQ(suppression.setRadiusMode(radiusTable({{0, 10, 5}}), 1.0, true), 0);
        EXPECT_EQ(suppression.process(), TUVIKSuppressionStatus::NO_SCALER);
        EXPECT_TRUE(source.countBoxes.empty());
        EXPECT_TRUE(tqtest::keptIds(suppression).empty());
    }
}
