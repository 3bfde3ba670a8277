/*
 * Checks the profiles a height source draws along a line: calcLineXY places samples on the
 * segments and sets their z to the dummy value, and getLine then asks getHeight for them in turn.
 * Both take vertices as 2D vectors or as coordinate tuples, and the main table runs through both
 * forms to keep them in agreement. Further tests cover a failing height, growth of the output,
 * output that is reused or is the line itself, and refused input. When a line is refused,
 * calcLineXY leaves its output alone, while getLine may already have emptied it.
 */
#include "HeightTestSources.h"

#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace heighttest;
namespace Status = TQTIN_3_12_0::TUVIKHeightStatus;

namespace {

// The heights read successfully in these tests are not negative, so a z of -999 marks a sample
// whose height was not read.
constexpr double kDummy = -999.0;

struct ProfileCase {
    const char *name;
    std::vector<TUVIKVector2D> vertices;
    double step;
    std::vector<TUVIKVector2D> expected;
    double tolerance; // 0: positions are exact
};

Line2D vectorLine(const std::vector<TUVIKVector2D> &vertices)
{
    Line2D line;
    for (const TUVIKVector2D &v : vertices)
        line.append(v);
    return line;
}

TupleList tupleLine(const std::vector<TUVIKVector2D> &vertices)
{
    TupleList line;
    // Two values only, because getLine refuses a line whose first vertex carries a third.
    for (const TUVIKVector2D &v : vertices)
        line.append(Tuple{v.x, v.y});
    return line;
}

void expectPosition(double x, double y, const TUVIKVector2D &expected, double tolerance, const std::string &where)
{
    // Zero asks for exact equality. Samples on axis-aligned segments must land exactly on the
    // start plus a multiple of the step; the 3-4-5 diagonal is allowed rounding.
    if (tolerance == 0.0) {
        EXPECT_EQ(x, expected.x) << where;
        EXPECT_EQ(y, expected.y) << where;
    } else {
        EXPECT_NEAR(x, expected.x, tolerance) << where;
        EXPECT_NEAR(y, expected.y, tolerance) << where;
    }
}

// A segment contributes its start and its inner samples, and the last vertex closes the profile. A
// vertex shared by two segments therefore appears once, while a repeated vertex appears twice,
// because the zero-length segment between its copies still emits its start.
const std::vector<ProfileCase> &profileCases()
{
    // The step count is the length over the step, rounded up, but a tiny excess is dropped: 3 +
    // 1e-12 makes three steps and 4 points, 3 + 1e-9 makes four steps and 5 points. The last
    // sample is the vertex itself and not a computed multiple, so it keeps the odd 1e-12. Likewise
    // the line to (1e-11, 2) holds x at 0 for its middle sample and takes 1e-11 only at the end.
    static const std::vector<ProfileCase> cases = {
        {"10 m, step 1",
         {{0, 0}, {10, 0}},
         1,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}},
         0},
        {"10 m, step 3", {{0, 0}, {10, 0}}, 3, {{0, 0}, {3, 0}, {6, 0}, {9, 0}, {10, 0}}, 0},
        {"3 m, step 1", {{0, 0}, {3, 0}}, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"3 + 1e-12 counts as 3", {{0, 0}, {3 + 1e-12, 0}}, 1, {{0, 0}, {1, 0}, {2, 0}, {3 + 1e-12, 0}}, 0},
        {"3 + 1e-9 is one step more", {{0, 0}, {3 + 1e-9, 0}}, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3 + 1e-9, 0}}, 0},
        {"3-4-5 diagonal",
         {{0, 0}, {3, 4}},
         1,
         {{0, 0}, {0.6, 0.8}, {1.2, 1.6}, {1.8, 2.4}, {2.4, 3.2}, {3, 4}},
         1e-12},
        {"reversed vertical", {{0, 5}, {0, 0}}, 2, {{0, 5}, {0, 3}, {0, 1}, {0, 0}}, 0},
        {"reversed horizontal", {{10, 1}, {0, 1}}, 4, {{10, 1}, {6, 1}, {2, 1}, {0, 1}}, 0},
        {"shared middle vertex once", {{0, 0}, {2, 0}, {2, 2}}, 1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 0},
        {"repeated vertex twice", {{0, 0}, {0, 0}, {2, 0}}, 1, {{0, 0}, {0, 0}, {1, 0}, {2, 0}}, 0},
        {"step longer than the line", {{0, 0}, {1, 1}}, 5, {{0, 0}, {1, 1}}, 0},
        {"infinite step gives the vertices", {{0, 0}, {2, 0}, {2, 2}}, INFINITY, {{0, 0}, {2, 0}, {2, 2}}, 0},
        {"nearly axis-aligned is axis-aligned", {{0, 0}, {1e-11, 2}}, 1, {{0, 0}, {0, 1}, {1e-11, 2}}, 0},
    };
    return cases;
}

} // namespace

TEST(LineProfile, SamplePositionsOfBothFlavours)
{
    const ScriptedSource source(localSystem(), kDummy);
    for (const ProfileCase &c : profileCases()) {
        Points3D vectors;
        ASSERT_EQ(source.calcLineXY(vectorLine(c.vertices), c.step, vectors), 0) << c.name;
        // Asserted rather than expected, since the loop below indexes the output up to the
        // expected count.
        ASSERT_EQ(vectors.size(), c.expected.size()) << c.name;
        TupleList tuples;
        ASSERT_EQ(source.calcLineXY(tupleLine(c.vertices), c.step, tuples), 0) << c.name;
        ASSERT_EQ(tuples.size(), c.expected.size()) << c.name;
        for (unsigned int i = 0; i < c.expected.size(); ++i) {
            const std::string where = std::string(c.name) + ", point " + std::to_string(i);
            expectPosition(vectors[i].x, vectors[i].y, c.expected[i], c.tolerance, where);
            EXPECT_EQ(vectors[i].z, kDummy) << where;
            // Output tuples have three values although the input tuples had two.
            ASSERT_EQ(tuples[i].size(), 3u) << where;
            expectPosition(tuples[i][0], tuples[i][1], c.expected[i], c.tolerance, where);
            EXPECT_EQ(tuples[i][2], kDummy) << where;
        }
    }
}

TEST(LineProfile, HeightsFollowThePositionsAndMovedPositionsStay)
{
    ScriptedSource source(localSystem(), kDummy);
    const std::vector<TUVIKVector2D> diagonal = {{0, 0}, {3, 4}};
    Points3D vectors;
    ASSERT_EQ(source.getLine(vectorLine(diagonal), 1.0, vectors), 0);
    ASSERT_EQ(vectors.size(), 6u);
    // The height is worked out again from the delivered position, so a height read for some other
    // point would show.
    for (const TUVIKVector3D &p : vectors)
        EXPECT_DOUBLE_EQ(p.z, p.x + 10 * p.y);

    source.script.snapX = true; // getHeight moves x to the whole number below
    TupleList tuples;
    ASSERT_EQ(source.getLine(tupleLine(diagonal), 1.0, tuples), 0);
    // The x positions 0, 0.6, 1.2, 1.8, 2.4 and 3 rounded down. y keeps its 0.8 per step, since
    // the script moves x alone.
    const double snappedX[] = {0, 0, 1, 1, 2, 3};
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_EQ(tuples[i][0], snappedX[i]) << i;
        EXPECT_NEAR(tuples[i][1], 0.8 * i, 1e-12) << i;
        // The height belongs to the moved position: point 1 has x = 0 and y = 0.8, which gives 8
        // and not 8.6.
        EXPECT_DOUBLE_EQ(tuples[i][2], snappedX[i] + 10 * tuples[i][1]) << i;
    }
}

TEST(LineProfile, FailingHeightEndsTheProfileAndLaterPointsKeepTheDummy)
{
    ScriptedSource source(localSystem(), kDummy);
    source.script.failAt = 2;
    source.script.failStatus = 31337;
    Points3D out;
    EXPECT_EQ(source.getLine(vectorLine({{0, 0}, {10, 0}}), 1.0, out), 31337);
    // The positions are all laid out before the first height is read, so a failure does not
    // shorten the profile.
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out[0].z, 0.0);
    EXPECT_EQ(out[1].z, 1.0);
    EXPECT_EQ(out[2].z, 2.0); // whatever the failing call returned
    for (unsigned int i = 3; i < 11; ++i) {
        EXPECT_EQ(out[i].x, i);
        EXPECT_EQ(out[i].z, kDummy) << i;
    }
    // Two good calls and the failing one; no height is asked for after that.
    EXPECT_EQ(source.script.calls, 3);
}

TEST(LineProfile, ZeroLengthSegmentsGrowTheOutputByHundredsThenTrim)
{
    const ScriptedSource source(localSystem(), kDummy);
    // 150 copies of the origin, then (1, 0): 149 zero-length segments, each
    // emitting its start vertex, beyond the two points the step counts size for.
    std::vector<TUVIKVector2D> vertices(150, TUVIKVector2D(0, 0));
    vertices.emplace_back(1, 0);
    Points3D out;
    ASSERT_EQ(source.calcLineXY(vectorLine(vertices), 1.0, out), 0);
    ASSERT_EQ(out.size(), 151u);
    // The first size is the sum of the steps plus one for the end vertex: 149 times 0, then 1,
    // then 1 more. A capacity above the 151 points shows that the trim lowers the size and keeps
    // the memory.
    EXPECT_EQ(out.capacity(), 202u); // sized 2, grown to 102, then to 202
    for (unsigned int i = 0; i < 150; ++i)
        EXPECT_EQ(out[i], TUVIKVector3D(0, 0, kDummy)) << i;
    EXPECT_EQ(out[150], TUVIKVector3D(1, 0, kDummy));

    // A line without zero-length segments is sized once.
    Points3D single;
    ASSERT_EQ(source.calcLineXY(vectorLine({{0, 0}, {5, 0}, {5, 7}}), 1.0, single), 0);
    // 5 steps, 7 steps and the end vertex. A capacity equal to the size shows that nothing had to
    // grow.
    EXPECT_EQ(single.size(), 13u);
    EXPECT_EQ(single.capacity(), 13u);
}

TEST(LineProfile, ReusedOutputHoldsOnlyTheNewProfile)
{
    ScriptedSource source(localSystem(), kDummy);
    Points3D vectors;
    TupleList tuples;
    // Leaves 101 points behind, so that leftovers would show in the 4-point profile written to the
    // same output below.
    ASSERT_EQ(source.getLine(vectorLine({{0, 0}, {100, 0}}), 1.0, vectors), 0);
    TupleList longTuples{Tuple{0, 0}, Tuple{100, 0}};
    ASSERT_EQ(source.getLine(longTuples, 1.0, tuples), 0);
    ASSERT_EQ(vectors.size(), 101u);

    ASSERT_EQ(source.getLine(vectorLine({{0, 5}, {0, 0}}), 2.0, vectors), 0);
    ASSERT_EQ(source.getLine(tupleLine({{0, 5}, {0, 0}}), 2.0, tuples), 0);
    // A length of 5 at step 2 takes three steps, the last one only 1 long. With x = 0 the heights
    // are 50, 30, 10 and 0.
    const double ys[] = {5, 3, 1, 0};
    ASSERT_EQ(vectors.size(), 4u);
    ASSERT_EQ(tuples.size(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(vectors[i], TUVIKVector3D(0, ys[i], 10 * ys[i]));
        // A reused tuple must hold the three new values only, not the old ones with more appended.
        ASSERT_EQ(tuples[i].size(), 3u);
        EXPECT_EQ(tuples[i][1], ys[i]);
        EXPECT_EQ(tuples[i][2], 10 * ys[i]);
    }
}

TEST(LineProfile, OutputThatIsTheLineItself)
{
    const ScriptedSource source(localSystem(), kDummy);
    // calcLineXY replaces the line by its profile.
    TupleList line = tupleLine({{0, 0}, {0, 3}, {1, 3}});
    // Line and output are one object, so the vertices must not be overwritten while they are still
    // being read. 3 steps, 1 step and the end vertex give 5 points.
    ASSERT_EQ(source.calcLineXY(line, 1.0, line), 0);
    ASSERT_EQ(line.size(), 5u);
    EXPECT_EQ(line[3][0], 0.0);
    EXPECT_EQ(line[3][1], 3.0);
    EXPECT_EQ(line[4][0], 1.0);
    EXPECT_EQ(line[4][2], kDummy);
    // getLine empties its output first, so the line has no vertex left to sample.
    TupleList again = tupleLine({{0, 0}, {0, 3}});
    // The status is that of the sampling and not LINE_TOO_SHORT: getLine checks the line while it
    // still has two vertices, then empties the output, and with it the line, before sampling.
    EXPECT_EQ(source.getLine(again, 1.0, again), Status::LINE_TOO_FEW_VERTICES);
    EXPECT_EQ(again.size(), 0u);
}

TEST(LineProfile, TupleLengthsArePlanarWhateverTheVerticesCarry)
{
    // Later vertices with a z: the step count still comes from x and y only,
    // so no position overshoots its segment.
    const ScriptedSource source(localSystem(), kDummy);
    // With z counted, the segment from (3, 0, 50) to (3, 4, -20) would be about 70 long instead of
    // 4. By x and y the profile has 3 + 4 + 1 = 8 points.
    const TupleList withZ{Tuple{0, 0}, Tuple{3, 0, 50}, Tuple{3, 4, -20}};
    TupleList out;
    ASSERT_EQ(source.calcLineXY(withZ, 1.0, out), 0);
    Points3D reference;
    ASSERT_EQ(source.calcLineXY(vectorLine({{0, 0}, {3, 0}, {3, 4}}), 1.0, reference), 0);
    ASSERT_EQ(out.size(), reference.size());
    for (unsigned int i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i][0], reference[i].x) << i;
        EXPECT_EQ(out[i][1], reference[i].y) << i;
        EXPECT_EQ(out[i][2], kDummy) << i;
    }
}

TEST(LineProfile, BadInputIsRefusedWithoutTouchingOrFillingTheOutput)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    struct Case {
        const char *name;
        TupleList line;
        double step;
        // Differs from calcStatus where getLine makes a check of its own first: the number of
        // vertices and a first vertex of exactly two values.
        long lineStatus; // getLine
        long calcStatus; // calcLineXY
    };
    // Steps are added up over the line: three segments of 1e9 steps pass 2^31, about 2.15e9,
    // though none does so alone. 10 / 1e-310 overflows to infinity and has to be refused as a
    // count too. A first vertex with z stops getLine only; calcLineXY uses its x and y and
    // succeeds.
    const Case cases[] = {
        {"no vertex", TupleList{}, 1, Status::LINE_TOO_SHORT, Status::LINE_TOO_FEW_VERTICES},
        {"one vertex", TupleList{Tuple{1, 2}}, 1, Status::LINE_TOO_SHORT, Status::LINE_TOO_FEW_VERTICES},
        {"step zero", tupleLine({{0, 0}, {10, 0}}), 0, Status::STEP_NOT_POSITIVE, Status::STEP_NOT_POSITIVE},
        {"step negative", tupleLine({{0, 0}, {10, 0}}), -1, Status::STEP_NOT_POSITIVE, Status::STEP_NOT_POSITIVE},
        {"step NaN", tupleLine({{0, 0}, {10, 0}}), nan, Status::STEP_NOT_POSITIVE, Status::STEP_NOT_POSITIVE},
        {"one segment beyond 2^31 steps", tupleLine({{0, 0}, {10, 0}}), 1e-9, Status::TOO_MANY_SAMPLES,
         Status::TOO_MANY_SAMPLES},
        {"segments together beyond 2^31 steps", tupleLine({{0, 0}, {1, 0}, {0, 0}, {1, 0}}), 1e-9,
         Status::TOO_MANY_SAMPLES, Status::TOO_MANY_SAMPLES},
        {"step denormal", tupleLine({{0, 0}, {10, 0}}), 1e-310, Status::TOO_MANY_SAMPLES, Status::TOO_MANY_SAMPLES},
        {"NaN vertex", tupleLine({{0, 0}, {nan, 0}}), 1, Status::COORDINATE_NOT_FINITE, Status::COORDINATE_NOT_FINITE},
        {"infinite vertex", tupleLine({{0, 0}, {1, 1}, {1, inf}}), 1, Status::COORDINATE_NOT_FINITE,
         Status::COORDINATE_NOT_FINITE},
        {"first vertex with z", TupleList{Tuple{0, 0, 1}, Tuple{1, 0}}, 1, Status::LINE_FIRST_VERTEX_NOT_2D, 0},
        {"first vertex with x only", TupleList{Tuple{0}, Tuple{1, 0}}, 1, Status::LINE_FIRST_VERTEX_NOT_2D,
         Status::VERTEX_TOO_SHORT},
        {"later vertex with x only", TupleList{Tuple{0, 0}, Tuple{1}}, 1, Status::VERTEX_TOO_SHORT,
         Status::VERTEX_TOO_SHORT},
    };
    const ScriptedSource source(localSystem(), kDummy);
    for (const Case &c : cases) {
        // These two refusals come before getLine empties its output, so the old tuple survives
        // them; the other refusals find it already emptied.
        const bool refusedBeforeSampling =
            c.lineStatus == Status::LINE_TOO_SHORT || c.lineStatus == Status::LINE_FIRST_VERTEX_NOT_2D;
        TupleList tuples{Tuple{7, 7, 7}};
        EXPECT_EQ(source.getLine(c.line, c.step, tuples), c.lineStatus) << c.name;
        EXPECT_EQ(tuples.size(), refusedBeforeSampling ? 1u : 0u) << c.name;

        TupleList calc{Tuple{7, 7, 7}};
        EXPECT_EQ(source.calcLineXY(c.line, c.step, calc), c.calcStatus) << c.name;
        // The line whose first vertex has a z is sampled normally here, so its output is rightly
        // replaced.
        if (c.calcStatus != 0) {
            ASSERT_EQ(calc.size(), 1u) << c.name;
            EXPECT_EQ(calc[0][0], 7.0) << c.name;
        }

        // The vector flavour refuses the same lines (tuple-only checks aside).
        if (c.calcStatus == 0 || c.calcStatus == Status::VERTEX_TOO_SHORT)
            continue;
        // Lines holding a tuple with x only were skipped above, so v[1] exists for each vertex.
        Line2D vectors;
        for (const Tuple &v : c.line)
            vectors.append(TUVIKVector2D(v[0], v[1]));
        Points3D points{TUVIKVector3D(7, 7, 7)};
        EXPECT_EQ(source.calcLineXY(vectors, c.step, points), c.calcStatus) << c.name;
        EXPECT_EQ(points.size(), 1u) << c.name;
        EXPECT_EQ(source.getLine(vectors, c.step, points), c.lineStatus) << c.name;
        // A 2D vector cannot have the wrong number of values, so a line that is too short is the
        // one refusal that keeps the old point.
        EXPECT_EQ(points.size(), c.lineStatus == Status::LINE_TOO_SHORT ? 1u : 0u) << c.name;
    }
}
