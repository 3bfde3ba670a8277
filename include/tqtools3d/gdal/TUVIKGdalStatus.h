#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the GDAL component (readers and writers of files
/// through GDAL). 0 is success.
namespace TUVIKGdalStatus {
constexpr long OK = 0;
/// The file does not exist or cannot be read.
constexpr long FILE_NOT_FOUND = 910701;
/// No GDAL driver reads the file.
constexpr long FORMAT_NOT_RECOGNISED = 910702;
/// The file holds no vector layer.
constexpr long NO_VECTOR_LAYER = 910703;
/// The file has no layer of the given name.
constexpr long LAYER_NOT_FOUND = 910704;
/// The file has several layers and none was named.
constexpr long LAYER_NOT_CHOSEN = 910705;
/// The layer has no field of the given name.
constexpr long FIELD_NOT_FOUND = 910706;
/// The layer, raster or text holds nothing to read.
constexpr long LAYER_EMPTY = 910707;
/// A geometry, cell position or point has a coordinate that is not a finite number.
constexpr long COORDINATE_NOT_FINITE = 910708;
/// A geometry is of a kind the reader does not take (a line among soundings, say).
constexpr long GEOMETRY_NOT_SUPPORTED = 910709;
/// A feature that must have a position has no geometry.
constexpr long GEOMETRY_MISSING = 910710;
/// The points have no third coordinate and no depth field was found.
constexpr long NO_DEPTH = 910711;
/// A depth value is empty or not a finite number.
constexpr long DEPTH_NOT_FINITE = 910712;
/// A stated resolution is zero, negative or not a finite number.
constexpr long RESOLUTION_NOT_POSITIVE = 910713;
/// The layer's extent does not fit 32-bit stored integers at the resolution.
constexpr long EXTENT_TOO_LARGE = 910714;
/// The spatial reference (the file's, or one given) is not understood.
constexpr long COORDSYS_NOT_UNDERSTOOD = 910715;
/// The attribute table could not be copied into the attribute database.
constexpr long ATTRIBUTES_NOT_COPIED = 910716;
/// GDAL failed while reading features or pixels.
constexpr long READ_FAILED = 910717;
/// The file holds no raster.
constexpr long NO_RASTER = 910718;
/// The raster has no band of that number.
constexpr long NO_SUCH_BAND = 910719;
/// The raster has no geotransform: its cells have no position.
constexpr long NO_GEOTRANSFORM = 910720;
/// The raster's geotransform is rotated, or runs from east to west.
constexpr long GEOTRANSFORM_ROTATED = 910721;
/// The output's name says no format the writer knows (and none was given).
constexpr long FORMAT_UNKNOWN = 910723;
/// The output cannot be created (missing folder, no permission, no driver).
constexpr long CANNOT_CREATE = 910724;
/// GDAL failed while writing; nothing is left under the output's name.
constexpr long WRITE_FAILED = 910725;
/// The raster band's cells are of a type read as no height (complex numbers).
constexpr long BAND_TYPE_NOT_SUPPORTED = 910726;
} // namespace TUVIKGdalStatus

} // namespace TQTIN_3_12_0
