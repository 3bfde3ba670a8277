#pragma once

#include <tqtools3d/height/TUVIKHeightSource.h>
#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <tqtools3d/platform/geometry/TUVIKCalc.h>

#include <cmath>
#include <cstdint>

namespace TQTIN_3_12_0 {
namespace LineSampling {

/// Quotients that exceed a whole number by at most this much count as that number.
constexpr double kWholeStepTolerance = 1e-10;
/// Coordinate differences at most this large make a segment axis-aligned.
constexpr double kAxisTolerance = 1e-10;

/// Steps of one segment: the quotient length / step rounded up, except that
/// a quotient within kWholeStepTolerance above a whole number is that number.
/// The quotient must be below MAX_SAMPLES.
inline std::uint32_t stepCount(double quotient)
{
    const auto whole = static_cast<std::uint32_t>(quotient);
    return quotient - whole <= kWholeStepTolerance ? whole : whole + 1;
}

/// One step along the direction (dx, dy); exact along the axes.
inline void stepIncrement(double dx, double dy, double step, double &incX, double &incY)
{
    using TUVIKCompGeom::TUVIKCalc;
    if (std::fabs(dx) <= kAxisTolerance) {
        incX = 0.0;
        incY = dy < 0.0 ? -step : step;
    } else if (std::fabs(dy) <= kAxisTolerance) {
        incX = dx < 0.0 ? -step : step;
        incY = 0.0;
    } else {
        const double angle = TUVIKCalc::ATan2D(dy, dx);
        incX = TUVIKCalc::CosD(angle) * step;
        incY = TUVIKCalc::SinD(angle) * step;
    }
}

/// Writes `n` positions start + j (incX, incY), j = 1..n, accumulated by
/// repeated addition.
template <typename Access, typename Point>
void emitSteps(Point *point, std::uint32_t n, double x, double y, double incX, double incY, double dummy)
{
    for (std::uint32_t j = 0; j < n; ++j) {
        x += incX;
        y += incY;
        Access::put(point[j], x, y, dummy);
    }
}

/// The sampling shared by both point flavours. `Access` tells how to read a
/// vertex of `Line` and write a point of `Out`:
///   static bool usable(const Vertex &)  at least x and y
///   static double x(const Vertex &), y(const Vertex &)
///   static void put(Point &, double x, double y, double z)
template <typename Access, typename Line, typename Out>
long sampleLine(const Line &line, double step, double dummy, Out &out)
{
    const std::uint32_t numVertices = line.size();
    if (numVertices < 2)
        return TUVIKHeightStatus::LINE_TOO_FEW_VERTICES;
    for (const auto &vertex : line) {
        if (!Access::usable(vertex))
            return TUVIKHeightStatus::VERTEX_TOO_SHORT;
        if (!std::isfinite(Access::x(vertex)) || !std::isfinite(Access::y(vertex)))
            return TUVIKHeightStatus::COORDINATE_NOT_FINITE;
    }
    if (!(step > 0.0))
        return TUVIKHeightStatus::STEP_NOT_POSITIVE;

    // Step counts per segment; `sized` is what the steps alone need, `needed`
    // adds the start vertex a zero-length segment still emits.
    const std::uint32_t numSegments = numVertices - 1;
    TUVIKPP_3_12_0::TUVIKArray<std::uint32_t> counts(numSegments);
    std::uint64_t sized = 1;
    std::uint64_t needed = 1;
    for (std::uint32_t i = 0; i < numSegments; ++i) {
        const double length =
            std::hypot(Access::x(line[i + 1]) - Access::x(line[i]), Access::y(line[i + 1]) - Access::y(line[i]));
        const double quotient = length / step;
        if (!(quotient < static_cast<double>(TUVIKHeightSource::MAX_SAMPLES)))
            return TUVIKHeightStatus::TOO_MANY_SAMPLES;
        counts[i] = stepCount(quotient);
        sized += counts[i];
        needed += counts[i] == 0 ? 1 : counts[i];
        if (needed > TUVIKHeightSource::MAX_SAMPLES)
            return TUVIKHeightStatus::TOO_MANY_SAMPLES;
    }

    out.setSize(static_cast<std::uint32_t>(sized));
    std::uint32_t k = 0;
    for (std::uint32_t i = 0; i < numSegments; ++i) {
        const auto &start = line[i];
        const auto &end = line[i + 1];
        const std::uint32_t count = counts[i];
        // Grow by 100 whenever a write would reach the end; only zero-length
        // segments make this happen.
        const std::uint32_t lastIndex = k + (count == 0 ? 1 : count);
        while (lastIndex >= out.size())
            out.setSize(out.size() + 100);

        Access::put(out[k++], Access::x(start), Access::y(start), dummy);
        if (count > 1) {
            double incX, incY;
            stepIncrement(Access::x(end) - Access::x(start), Access::y(end) - Access::y(start), step, incX, incY);
            emitSteps<Access>(&out[k], count - 1, Access::x(start), Access::y(start), incX, incY, dummy);
            k += count - 1;
        }
        // The next segment's start vertex (the same vertex) overwrites it.
        Access::put(out[k], Access::x(end), Access::y(end), dummy);
    }
    out.setSize(k + 1);
    return 0;
}

} // namespace LineSampling
} // namespace TQTIN_3_12_0
