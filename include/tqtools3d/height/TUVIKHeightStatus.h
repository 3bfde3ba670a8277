#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the height sources. 0 is success.
namespace TUVIKHeightStatus {
/// Construction: the copy of the coordinate system is in error.
constexpr long COORDSYS_COPY_IN_ERROR = 122522;
/// Construction: the given coordinate system is in error (or the copied source has none).
constexpr long COORDSYS_IN_ERROR = 122523;
/// getLine: the line has fewer than 2 vertices.
constexpr long LINE_TOO_SHORT = 122524;
/// getLine on tuples: the first vertex does not hold exactly 2 values.
constexpr long LINE_FIRST_VERTEX_NOT_2D = 122525;
/// The step of a line profile is zero, negative or not a number.
constexpr long STEP_NOT_POSITIVE = 122526;
/// A line or rectangle would give more than TUVIKHeightSource::MAX_SAMPLES positions.
constexpr long TOO_MANY_SAMPLES = 122527;
/// A line vertex, rectangle corner or grid extent has an x or y that is not a finite number.
constexpr long COORDINATE_NOT_FINITE = 122528;
/// A line vertex tuple holds fewer than 2 values.
constexpr long VERTEX_TOO_SHORT = 122529;
/// queryRect: the rectangle has fewer than 2 corners.
constexpr long RECT_TOO_FEW_CORNERS = 122541;
/// queryRect: a corner has fewer than 2 values.
constexpr long RECT_CORNER_TOO_SHORT = 122542;
/// A raster's pixel size is zero, negative or not a finite number.
constexpr long PIXEL_SIZE_NOT_POSITIVE = 122543;
/// A rectangle's maximum corner lies below or left of its minimum corner.
constexpr long RECT_REVERSED = 122544;
/// A grid's value count is not rows x columns.
constexpr long GRID_SIZE_MISMATCH = 122545;
/// readRaster: the requested block reaches outside the raster.
constexpr long READ_OUTSIDE_RASTER = 122546;
/// readRaster: the buffer is null, too small, or its row stride is shorter than a row.
constexpr long READ_BAD_BUFFER = 122547;
/// readRaster: the raster has no such band.
constexpr long READ_NO_SUCH_BAND = 122548;
/// A grid's pixel size is so small that its reciprocal is not a finite number.
constexpr long PIXEL_SIZE_TOO_SMALL = 122549;
/// readRaster and getMinMaxHeight: not provided by the raster base; subclasses override them.
constexpr long NOT_PROVIDED = 700028;
/// calcLineXY: the line has fewer than 2 vertices.
constexpr long LINE_TOO_FEW_VERTICES = 999999;
} // namespace TUVIKHeightStatus

} // namespace TQTIN_3_12_0
