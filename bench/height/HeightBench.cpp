// Height-source hot paths beside the plain loops a host would otherwise write
// over the same in-memory grid: profile positions, profiles with heights, a
// rectangle query, a polygon query and the raster minimum/maximum.

#include <support/BenchSupport.h>

#include <tqtools3d/height/TUVIKGridHeightSource.h>
#include <tqtools3d/platform/geometry/TUVIKPolygonPrimitive.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using TQTIN_3_12_0::TUVIKGridHeightSource;
using TUVIKCompGeom::TUVIKPolygonPrimitive;
using TUVIKCompGeom::TUVIKVector2D;
using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using Points3D = TQTIN_3_12_0::TUVIKHeightSource::Points3D;
using Line2D = TQTIN_3_12_0::TUVIKHeightSource::Line2D;
using TupleList = TQTIN_3_12_0::TUVIKHeightSource::TupleList;

// The height given for a missing cell. The grid and the plain loops share it, so both sides
// produce the same output.
constexpr double kDummy = -9999.0;
// Exactly representable as a float, so cells can be compared with ==. The generated surface stays
// between -30 and -10 and never holds it: the plain loops pay for the test but do not take the
// branch.
constexpr float kNoData = -32768.0f;

/// The grid source with its protected profile sampling opened for measuring.
class BenchGrid : public TUVIKGridHeightSource {
public:
    using TUVIKGridHeightSource::calcLineXY;
    using TUVIKGridHeightSource::TUVIKGridHeightSource;
};

// One grid and one line for all benchmarks of this program. They are built on the first call of
// get(), which each benchmark makes before its timed loop, and are only read afterwards.
struct Fixture {
    std::uint32_t side;
    std::uint32_t numPositions;
    BenchGrid grid;
    Line2D line;
    double step;

    static Fixture &get()
    {
        // The full size is 4000 by 4000 cells, 16 million values, with about 10 million profile
        // positions over 1000 vertices.
        static Fixture fixture(static_cast<std::uint32_t>(tqbench::sized(4000, 64)),
                               static_cast<std::uint32_t>(tqbench::sized(10000000, 20000)), 1000);
        return fixture;
    }

private:
    static TUVIKArray<float> surface(std::uint32_t side)
    {
        // The product is formed in 32 bits, so a side must stay below 65536; 4000 gives 16 000
        // 000.
        TUVIKArray<float> values(side * side);
        // Row by row, with cell (r, c) at r * side + c. The plain loops read the values directly
        // and rely on this same order.
        for (std::uint32_t r = 0; r < side; ++r)
            for (std::uint32_t c = 0; c < side; ++c)
                values[r * side + c] = static_cast<float>(-20.0 + 10.0 * std::sin(r * 0.01) * std::cos(c * 0.013));
        return values;
    }

    static TUVIKGridHeightSource::Layout layout(std::uint32_t side)
    {
        TUVIKGridHeightSource::Layout shape;
        shape.numRows = shape.numCols = side;
        shape.originX = 500000.0;
        shape.originY = 6000000.0;
        shape.pixelSizeX = shape.pixelSizeY = 2.0;
        // The height belongs to the middle of a cell: cell 0 covers x from 500000 to 500002 and
        // its point is at 500001. The plain loops add 1.0 for this reason.
        shape.pixelCentered = true;
        return shape;
    }

    Fixture(std::uint32_t gridSide, std::uint32_t positions, std::uint32_t vertices)
        : side(gridSide), numPositions(positions),
          grid(TUVIKCoordSystem::makeLocal(1.0), layout(gridSide), surface(gridSide), kNoData,
               TUVIKGridHeightSource::NEAREST, kDummy)
    {
        // A random walk over the grid (fixed seed), stepped so that the
        // profile has about `positions` points.
        std::mt19937 random(4711);
        // Two units per cell, the pixel size set in layout(); a change there has to be repeated
        // here and in the plain loops.
        const double extent = gridSide * 2.0;
        // Vertices keep 5 % away from each side, between 400 and 7600 for a side of 4000. The
        // segments between them then stay inside as well, so no position falls off the grid.
        std::uniform_real_distribution<double> coordinate(0.05 * extent, 0.95 * extent);
        double length = 0.0;
        for (std::uint32_t i = 0; i < vertices; ++i) {
            line.append(TUVIKVector2D(500000.0 + coordinate(random), 6000000.0 + coordinate(random)));
            if (i > 0)
                length += (line[i] - line[i - 1]).length();
        }
        // Each segment rounds its own count up, so the profile can have up to one point per
        // segment more than `positions`, and the last vertex on top.
        step = length / positions;
    }
};

// What a host writes without the library: per segment a rounded-up count and
// a unit direction, positions accumulated into a preallocated array, each
// given its height by `height` in the same pass.
template <typename Height>
std::size_t plainProfile(const Line2D &line, double step, std::vector<TUVIKVector3D> &out, Height height)
{
    // The next free index in `out`. The array is never grown here, so the caller must pass one
    // that is large enough; the return value tells how much of it was used.
    std::size_t k = 0;
    for (std::uint32_t i = 0; i + 1 < line.size(); ++i) {
        const TUVIKVector2D d = line[i + 1] - line[i];
        const double length = d.length();
        // With a length of 10 and a step of 4 the count is 3: points at 0, 4 and 8. The end at 10
        // is left to the next segment, which writes it as its start, so no vertex appears twice.
        const auto count = static_cast<std::size_t>(std::ceil(length / step));
        // Worked out once per segment, so that the inner loop only adds. For a repeated vertex the
        // division gives NaN, but the count is then 0, the inner loop does not run, and just the
        // start point is written.
        const double incX = d.x / length * step, incY = d.y / length * step;
        double x = line[i].x, y = line[i].y;
        out[k++] = TUVIKVector3D(x, y, height(x, y));
        for (std::size_t j = 1; j < count; ++j) {
            x += incX;
            y += incY;
            out[k++] = TUVIKVector3D(x, y, height(x, y));
        }
    }
    // No segment writes its own end, so the line's last vertex is added here. That takes a line
    // with at least one vertex.
    const TUVIKVector2D &last = line[line.size() - 1];
    out[k] = TUVIKVector3D(last.x, last.y, height(last.x, last.y));
    return k + 1;
}

// The nearest centred cell, read straight from the values.
double plainNearest(const float *values, std::uint32_t side, double x, double y)
{
    // Position in cells. For x = 500003, u is 1.5 and truncates to cell 1, whose middle is exactly
    // 500003; the cell that contains a position is also the one with the nearest centre.
    const double u = (x - 500000.0) / 2.0, v = (y - 6000000.0) / 2.0;
    // Has to come before the casts, since converting a negative or too large double to an unsigned
    // integer is undefined. Written as a negated "inside" test, it turns away NaN coordinates too.
    if (!(u >= 0.0 && v >= 0.0 && u < side && v < side))
        return kDummy;
    const float value = values[static_cast<std::uint32_t>(v) * side + static_cast<std::uint32_t>(u)];
    return value == kNoData ? kDummy : value;
}

// Outputs live across runs, as a host reuses its buffers: no run pays for
// first-touch page faults the other side does not.
Points3D &reusedOutput()
{
    static Points3D out;
    return out;
}

std::vector<TUVIKVector3D> &plainBuffer(std::size_t size)
{
    static std::vector<TUVIKVector3D> buffer;
    // The buffer only grows, so it may be longer than the size asked for. Callers must go by their
    // own count of points and not by its size().
    if (buffer.size() < size)
        buffer.resize(size);
    return buffer;
}

void BM_CalcLineXY(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    Points3D &out = reusedOutput();
    // One untimed run first, so that the output already has its memory when timing starts. The
    // other benchmarks that fill this output do the same.
    f.grid.calcLineXY(f.line, f.step, out);
    for (auto _ : state) {
        f.grid.calcLineXY(f.line, f.step, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * out.size());
}

void BM_PlainLinePositions(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    // Room for the rounding: 999 segments can add one point each and the last vertex one more,
    // which makes at most numPositions + 1000 for 1000 vertices.
    std::vector<TUVIKVector3D> &out = plainBuffer(f.numPositions + f.line.size() + 1);
    std::size_t count = 0;
    for (auto _ : state) {
        // A constant height leaves only the cost of the positions, to match calcLineXY, while the
        // points written keep the same form.
        count = plainProfile(f.line, f.step, out, [](double, double) { return kDummy; });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void BM_GetLineNearest(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    Points3D &out = reusedOutput();
    f.grid.getLine(f.line, f.step, out);
    for (auto _ : state) {
        f.grid.getLine(f.line, f.step, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * out.size());
}

void BM_PlainLineNearest(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    std::vector<TUVIKVector3D> &out = plainBuffer(f.numPositions + f.line.size() + 1);
    // Fetched once before the loop, so the plain side reads raw memory with no call into the grid.
    const float *values = f.grid.getValues().data();
    std::size_t count = 0;
    for (auto _ : state) {
        count = plainProfile(f.line, f.step, out,
                             [values, &f](double x, double y) { return plainNearest(values, f.side, x, y); });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

TupleList wholeGrid(const Fixture &f)
{
    // The rectangle follows the outer edges of the grid, half a cell beyond the outermost centres,
    // so every cell's point lies well inside it.
    const double extent = f.side * 2.0;
    return TupleList{TQTIN_3_12_0::TUVIKHeightSource::Tuple{500000.0, 6000000.0},
                     TQTIN_3_12_0::TUVIKHeightSource::Tuple{500000.0 + extent, 6000000.0 + extent}};
}

void BM_QueryRect(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const TupleList rect = wholeGrid(f);
    Points3D &out = reusedOutput();
    f.grid.queryRect(rect, out, nullptr);
    for (auto _ : state) {
        f.grid.queryRect(rect, out, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * out.size());
}

void BM_PlainRectLoop(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    // Widened before multiplying, so that the product is not limited to 32 bits.
    const std::size_t cells = static_cast<std::size_t>(f.side) * f.side;
    std::vector<TUVIKVector3D> &out = plainBuffer(cells);
    const float *values = f.grid.getValues().data();
    for (auto _ : state) {
        for (std::uint32_t r = 0; r < f.side; ++r) {
            // y is the same for a whole row and is worked out once, as a hand-written loop would
            // do.
            const double y = 6000000.0 + r * 2.0 + 1.0;
            for (std::uint32_t c = 0; c < f.side; ++c) {
                const float value = values[r * f.side + c];
                out[r * f.side + c] = TUVIKVector3D(500000.0 + c * 2.0 + 1.0, y, value == kNoData ? kDummy : value);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cells));
}

// A diamond inscribed in a quarter of the grid.
TUVIKPolygonPrimitive diamond(const Fixture &f)
{
    // In ground units, where the grid is 2 * side wide. For a side of 4000 the centre is at 4000
    // and the corners reach 2000 from it, so the diamond covers 2 million of the 16 million cells.
    const double quarter = f.side * 0.5, centre = f.side * 1.0;
    return TUVIKPolygonPrimitive(TUVIKPolygonPrimitive::Ring{{500000.0 + centre - quarter, 6000000.0 + centre},
                                                             {500000.0 + centre, 6000000.0 + centre - quarter},
                                                             {500000.0 + centre + quarter, 6000000.0 + centre},
                                                             {500000.0 + centre, 6000000.0 + centre + quarter}});
}

void BM_GetPoly(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const TUVIKPolygonPrimitive polygon = diamond(f);
    Points3D &out = reusedOutput();
    f.grid.getPoly(polygon, out);
    for (auto _ : state) {
        f.grid.getPoly(polygon, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * out.size());
}

void BM_PlainPolyLoop(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const TUVIKPolygonPrimitive polygon = diamond(f);
    const float *values = f.grid.getValues().data();
    // The cells of the diamond's bounding box. For a side of 4000 these are 1000 to 2999, which is
    // 2000 to 6000 in ground units. About half of the 4 million cells tested lie in the diamond.
    const auto first = static_cast<std::uint32_t>(f.side / 4), last = first + f.side / 2;
    std::vector<TUVIKVector3D> &out = plainBuffer(static_cast<std::size_t>(f.side) * f.side);
    std::size_t kept = 0;
    for (auto _ : state) {
        // Each iteration overwrites the points from the start. Without the reset the index would
        // run on and leave the buffer after a few iterations.
        kept = 0;
        long status = 0;
        for (std::uint32_t r = first; r < last; ++r) {
            const double y = 6000000.0 + r * 2.0 + 1.0;
            for (std::uint32_t c = first; c < last; ++c) {
                const double x = 500000.0 + c * 2.0 + 1.0;
                if (polygon.isPointInPolygon(x, y, status, false))
                    out[kept++] = TUVIKVector3D(x, y, values[r * f.side + c]);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kept));
}

void BM_MinMaxHeight(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    double min = 0, max = 0;
    for (auto _ : state) {
        f.grid.getMinMaxHeight(min, max);
        benchmark::DoNotOptimize(min);
        benchmark::DoNotOptimize(max);
    }
    // The items are the cells looked at, not points produced, and BM_PlainMinMax counts in the
    // same way.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * f.grid.getValues().size());
}

void BM_PlainMinMax(benchmark::State &state)
{
    Fixture &f = Fixture::get();
    const TUVIKArray<float> &values = f.grid.getValues();
    for (auto _ : state) {
        // Starting from the infinities, the first valid cell replaces both. If every cell were
        // missing, low would stay above high.
        float low = INFINITY, high = -INFINITY;
        for (const float value : values) {
            if (value == kNoData)
                continue;
            low = std::min(low, value);
            high = std::max(high, value);
        }
        benchmark::DoNotOptimize(low);
        benchmark::DoNotOptimize(high);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * values.size());
}

BENCHMARK(BM_CalcLineXY)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLinePositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetLineNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryRect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRectLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPoly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPolyLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinMaxHeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMinMax)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The pairs refer to the benchmarks by the names of their functions, so renaming a function
    // means changing it here too. BM_GetLineNearest appears twice: against a loop that also reads
    // heights, and against bare positions, which shows what the heights cost.
    return tqbench::runAndReportRatios(
        argc, argv,
        {
            {"BM_CalcLineXY", "BM_PlainLinePositions", 2.0, "profile positions, 1 000 vertices"},
            {"BM_GetLineNearest", "BM_PlainLineNearest", 3.0, "profile with nearest heights, both"},
            {"BM_GetLineNearest", "BM_PlainLinePositions", 0.0, "profile with nearest heights vs positions alone"},
            {"BM_QueryRect", "BM_PlainRectLoop", 2.0, "every cell of the grid"},
            {"BM_GetPoly", "BM_PlainPolyLoop", 0.0, "grid points inside a diamond"},
            {"BM_MinMaxHeight", "BM_PlainMinMax", 0.0, "whole raster"},
        });
}
