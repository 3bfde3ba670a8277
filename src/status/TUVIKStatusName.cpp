/*
 * Translates a status number into the qualified name of its constant or into a short explanation.
 * One constant table holds both texts, and statusName and statusMessage reach it through the same
 * search, so the two answers for a number come from the same row. Zero is answered as success
 * before the table is consulted, and a number without a row gets a fixed fallback text. Nothing
 * here allocates or changes state: the results are string literals that stay valid for the whole
 * run and must not be freed.
 */
#include <tqtools3d/status/TUVIKStatusName.h>

#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/height/TUVIKHeightStatus.h>
#include <tqtools3d/import/TUVIKImportStatus.h>
#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>
#include <tqtools3d/partition/TUVIKPartitionStatus.h>
#include <tqtools3d/platform/database/TUVIKDatabaseStatus.h>
#include <tqtools3d/platform/display/TUVIKDisplayStatus.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>
#include <tqtools3d/selection/TUVIKSelectionStatus.h>
#include <tqtools3d/suppression/TUVIKSuppressionStatus.h>
#include <tqtools3d/validation/TUVIKValidationStatus.h>

#include <algorithm>
#include <iterator>

namespace TQTIN_3_12_0 {

namespace {

// One row of the table. It holds only a number and pointers to literals, so the whole table can be
// constexpr: it needs no start-up code and can be used even while other static objects are being
// constructed. To name a new status, include its header above and add one row; the lookup
// functions need no change.
struct Entry {
    // The search key. An array does not reject repeated numbers as the cases of a switch would, so
    // if two constants had the same value, the code would still compile and the later row would
    // never be found.
    long status;
    // The constant with its namespace, as spelled in the row. The namespace is needed to tell rows
    // apart, because subsystems share constant names: NO_SCALER occurs for layer export,
    // suppression and validation, and TOO_MANY_SOUNDINGS for partition, selection and validation.
    const char *name;
    // Wording for people, without a final full stop, so that it can stand inside a longer line. It
    // does not identify a status: LINE_TOO_SHORT and LINE_TOO_FEW_VERTICES have the same message,
    // as do the two LOCAL_PROJECTION_FAILED rows. Code that must tell such cases apart has to
    // compare the number or the name.
    const char *message;
};

// Builds a row from one spelling of the constant, which serves both as the value and, through the
// # operator, as text. This takes a macro, since a function never sees how its argument was
// written. TQ_STATUS(TUVIKHeightStatus, LINE_TOO_SHORT, "...") gives the value
// TUVIKHeightStatus::LINE_TOO_SHORT and, by joining three adjacent literals, the name
// "TUVIKHeightStatus::LINE_TOO_SHORT". Renaming a constant in its header therefore breaks the
// build here instead of leaving an outdated name. Rows from the platform namespace must be
// qualified in full, so their names begin with "TUVIKPP_3_12_0::". The macro is undefined again
// after the table.
#define TQ_STATUS(space, constant, text)                                                                               \
    {                                                                                                                  \
        space::constant, #space "::" #constant, text                                                                   \
    }

// Every named status; the test of this table checks it against the status headers.
constexpr Entry ENTRIES[] = {
    TQ_STATUS(TUVIKSuppressionStatus, CANCELLED, "cancelled"),
    TQ_STATUS(TUVIKLayerExportStatus, NOT_A_POINT_LAYER, "an attribute export was asked of a layer of lines or areas"),

    TQ_STATUS(TUVIKImportStatus, ATTRIBUTE_NOT_FOUND, "no attribute mapping has that name"),

    TQ_STATUS(TUVIKHeightStatus, COORDSYS_COPY_IN_ERROR, "the copy of the coordinate system is in error"),
    TQ_STATUS(TUVIKHeightStatus, COORDSYS_IN_ERROR, "the coordinate system is in error"),
    TQ_STATUS(TUVIKHeightStatus, LINE_TOO_SHORT, "the line has fewer than 2 vertices"),
    TQ_STATUS(TUVIKHeightStatus, LINE_FIRST_VERTEX_NOT_2D, "the line's first vertex does not hold exactly 2 values"),
    TQ_STATUS(TUVIKHeightStatus, STEP_NOT_POSITIVE, "the profile step is zero, negative or not a number"),
    TQ_STATUS(TUVIKHeightStatus, TOO_MANY_SAMPLES, "the line or rectangle would give too many sample positions"),
    TQ_STATUS(TUVIKHeightStatus, COORDINATE_NOT_FINITE, "a coordinate is not a finite number"),
    TQ_STATUS(TUVIKHeightStatus, VERTEX_TOO_SHORT, "a line vertex holds fewer than 2 values"),
    TQ_STATUS(TUVIKHeightStatus, RECT_TOO_FEW_CORNERS, "the rectangle has fewer than 2 corners"),
    TQ_STATUS(TUVIKHeightStatus, RECT_CORNER_TOO_SHORT, "a rectangle corner has fewer than 2 values"),
    TQ_STATUS(TUVIKHeightStatus, PIXEL_SIZE_NOT_POSITIVE, "the raster's pixel size is not a positive number"),
    TQ_STATUS(TUVIKHeightStatus, RECT_REVERSED, "the rectangle's maximum corner lies below or left of its minimum"),
    TQ_STATUS(TUVIKHeightStatus, GRID_SIZE_MISMATCH, "the grid's value count is not rows times columns"),
    TQ_STATUS(TUVIKHeightStatus, READ_OUTSIDE_RASTER, "the requested block reaches outside the raster"),
    TQ_STATUS(TUVIKHeightStatus, READ_BAD_BUFFER, "the read buffer is missing or too small"),
    TQ_STATUS(TUVIKHeightStatus, READ_NO_SUCH_BAND, "the raster has no such band"),
    TQ_STATUS(TUVIKHeightStatus, PIXEL_SIZE_TOO_SMALL, "the grid's pixel size is too small to divide by"),
    TQ_STATUS(TUVIKHeightStatus, NOT_PROVIDED, "the raster does not provide this operation"),
    TQ_STATUS(TUVIKHeightStatus, LINE_TOO_FEW_VERTICES, "the line has fewer than 2 vertices"),

    TQ_STATUS(TUVIKLayerExportStatus, NO_COVER, "the layer has no cover"),
    TQ_STATUS(TUVIKLayerExportStatus, NO_SCALER, "the layer's coordinate system has no usable scaler"),
    TQ_STATUS(TUVIKLayerExportStatus, NO_POINT_GEOMETRY, "a point feature has no geometry"),
    TQ_STATUS(TUVIKLayerExportStatus, NO_SUCH_ATTRIBUTE, "the attribute is not a column of the attribute table"),

    TQ_STATUS(TUVIKPartitionStatus, SOUNDING_OUT_OF_RANGE,
              "a sounding is not finite or does not fit the 32-bit grid of its partition"),
    TQ_STATUS(TUVIKPartitionStatus, ELEMENT_SIZE_INVALID, "the element size is not a positive number"),
    TQ_STATUS(TUVIKPartitionStatus, EXTENT_EMPTY, "the source holds no soundings"),
    TQ_STATUS(TUVIKPartitionStatus, EXTENT_NOT_FINITE, "the extent of the soundings is not finite or too large"),
    TQ_STATUS(TUVIKPartitionStatus, BUDGET_TOO_SMALL, "the memory budget holds no sounding"),
    TQ_STATUS(TUVIKPartitionStatus, SOUNDING_NOT_FINITE, "a sounding's x, y or z is not a finite number"),
    TQ_STATUS(TUVIKPartitionStatus, TOO_MANY_SOUNDINGS, "more soundings than a 32-bit count can hold"),
    TQ_STATUS(TUVIKPartitionStatus, BUFFER_INVALID, "the buffer size is negative or not a number"),

    TQ_STATUS(TUVIKSelectionStatus, TEXT_NOT_TEXT, "the input holds NUL bytes or bytes that are not UTF-8: binary"),
    TQ_STATUS(TUVIKSelectionStatus, TEXT_FIELD_COUNT, "a line holds too few fields, or too many for x, y, z and an id"),
    TQ_STATUS(TUVIKSelectionStatus, TEXT_BAD_NUMBER, "a coordinate or depth field is not a number"),
    TQ_STATUS(TUVIKSelectionStatus, TEXT_NOT_FINITE, "a coordinate or depth is infinite or not a number"),
    TQ_STATUS(TUVIKSelectionStatus, TEXT_BAD_IDENTIFIER, "an identifier is not a signed 64-bit integer"),
    TQ_STATUS(TUVIKSelectionStatus, TEXT_BAD_COLUMNS, "the column choice is malformed or names a missing column"),
    TQ_STATUS(TUVIKSelectionStatus, BAD_OPTION, "an option of the selection is not usable"),
    TQ_STATUS(TUVIKSelectionStatus, RADIUS_BAND_BAD, "a radius band is reversed or empty, or its radius is unusable"),
    TQ_STATUS(TUVIKSelectionStatus, RADIUS_BANDS_GAP, "the radius bands leave a gap"),
    TQ_STATUS(TUVIKSelectionStatus, RADIUS_BANDS_OVERLAP, "two radius bands overlap"),
    TQ_STATUS(TUVIKSelectionStatus, DEPTH_OUTSIDE_BANDS, "a sounding's depth lies in no radius band"),
    TQ_STATUS(TUVIKSelectionStatus, SOUNDING_NOT_FINITE, "a sounding's x, y or z is not a finite number"),
    TQ_STATUS(TUVIKSelectionStatus, EXTENT_TOO_LARGE, "the soundings span more steps than the selection holds"),
    TQ_STATUS(TUVIKSelectionStatus, DEPTH_NOT_HELD, "a depth lies beyond what the selection holds at its step"),
    TQ_STATUS(TUVIKSelectionStatus, NO_GROUND_FACTOR, "the projection gives no ground scale at the soundings' centre"),
    TQ_STATUS(TUVIKSelectionStatus, LOCAL_PROJECTION_FAILED,
              "a sounding could not be carried into the local projection"),
    TQ_STATUS(TUVIKSelectionStatus, TOO_MANY_SOUNDINGS, "more soundings than the selection holds"),
    TQ_STATUS(TUVIKSelectionStatus, TEXT_UNREADABLE, "the text could not be read"),
    TQ_STATUS(TUVIKSuppressionStatus, NO_SCALER, "the coordinate system of the soundings has no usable scaler"),
    TQ_STATUS(TUVIKSuppressionStatus, BAD_RADIUS_TABLE, "a radius-table row is short or holds an unusable radius"),
    TQ_STATUS(TUVIKSuppressionStatus, BAD_SCALE, "the chart scale is not a positive number"),
    TQ_STATUS(TUVIKSuppressionStatus, SYMBOL_SET_NOT_COPIED, "the symbol set returned no copy of itself"),

    TQ_STATUS(TUVIKValidationStatus, NO_SCALER, "the coordinate system of the soundings has no usable scaler"),
    TQ_STATUS(TUVIKValidationStatus, BAD_SCALE, "the chart scale is not a positive number"),
    TQ_STATUS(TUVIKValidationStatus, BAD_BIAS, "the bias names no shoal side of z"),
    TQ_STATUS(TUVIKValidationStatus, BAD_RADIUS_TABLE, "a radius-table row is short or holds an unusable radius"),
    TQ_STATUS(TUVIKValidationStatus, BAD_EDGE_TOLERANCE, "the edge tolerance is negative or not finite"),
    TQ_STATUS(TUVIKValidationStatus, KEPT_NOT_FINITE, "a kept sounding has a coordinate that is not finite"),
    TQ_STATUS(TUVIKValidationStatus, TOO_MANY_SOUNDINGS, "more soundings than a 32-bit count can hold"),
    TQ_STATUS(TUVIKValidationStatus, EXTENT_NOT_FINITE, "the extent of the soundings is not finite or too wide"),
    TQ_STATUS(TUVIKValidationStatus, BAD_LABELS,
              "a label object of the overplot mode is in error, or a digit has no usable width"),
    TQ_STATUS(TUVIKValidationStatus, LABEL_NOT_MEASURED,
              "a sounding's label cannot be measured: too many integer digits, or not finite in user units"),
    TQ_STATUS(TUVIKValidationStatus, LOCAL_PROJECTION_FAILED,
              "a sounding could not be carried into the local projection"),

    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_BAD_DEFINITION,
              "the coordinate-system definition is not understood"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_NO_TRANSFORMATION,
              "no transformation between the two coordinate systems"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_TRANSFORM_FAILED, "a coordinate could not be transformed"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_BAD_TUPLE, "a coordinate tuple does not hold 2 or 3 values"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_IN_ERROR, "the coordinate system is in error"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_NOT_PROJECTED,
              "a projection's scale was asked of a geographic coordinate system"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_NOT_GEOGRAPHIC,
              "a local projection was asked of a coordinate system that is not geographic"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, CS_NO_SCALE_FACTOR,
              "the projection gives no scale factor at that point"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, SCALER_BAD_VALUES, "a scaler resolution or origin is unusable"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, GEOM_NOT_FINITE, "a coordinate of a box or polygon is not finite"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, GEOM_BAD_DIMENSION, "a box was built for other than 2 dimensions"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, GEOM_RING_TOO_SHORT, "a polygon ring has fewer than 3 vertices"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKPlatformStatus, GEOM_NO_SUCH_RING, "the polygon has no such ring"),

    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, FONT_BAD_SIZE, "the font size is not a positive number"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, ROUNDING_BAD_RULE, "a sounding rounding rule is unusable"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, ATTRIBUTES_BAD_VALUE, "a label display attribute is unusable"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, LABEL_BAD_POSITION, "a label position is short or not finite"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, LABEL_VALUE_TOO_LARGE,
              "a sounding value has too many digits for a label"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, LABEL_BAD_SCALE, "a label scale or rotation is unusable"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, LABEL_BAD_JUSTIFICATION, "the label justification is unknown"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, LABEL_BAD_COORD_SYSTEM,
              "the coordinate system cannot measure labels"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDisplayStatus, LABEL_OBJECT_IN_ERROR, "a display object handed in is in error"),

    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, SOURCE_BAD_MODE, "the feature source opens only for reading"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, SOURCE_NOT_OPEN, "the feature source is not open"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, NO_SUCH_FEATURE, "the layer has no such feature"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, NO_SUCH_POINT, "the point feature has no such point"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, BAD_GEOMETRY, "a feature's vertices are unusable"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, KEY_TOO_LONG, "a feature key is too long"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, TOO_MANY_POINTS, "a point feature has too many points"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, NO_SUCH_TAG, "no tag of that name"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKFileLayerStatus, TAGS_READ_ONLY, "the tags are read-only"),

    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDatabaseStatus, CANNOT_OPEN, "the database could not be opened"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDatabaseStatus, NOT_OPEN, "the database connection is not open"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDatabaseStatus, BAD_STATEMENT, "a database statement could not be compiled"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDatabaseStatus, MORE_THAN_ONE_STATEMENT, "a query held more than one statement"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDatabaseStatus, STEP_FAILED, "the database failed while running a statement"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDatabaseStatus, EXECUTE_FAILED, "a script of database statements failed"),
    TQ_STATUS(TUVIKPP_3_12_0::TUVIKDatabaseStatus, BIND_FAILED, "a value could not be bound to a statement parameter"),

    TQ_STATUS(TUVIKGdalStatus, FILE_NOT_FOUND, "the file does not exist or cannot be read"),
    TQ_STATUS(TUVIKGdalStatus, FORMAT_NOT_RECOGNISED, "no GDAL driver reads the file"),
    TQ_STATUS(TUVIKGdalStatus, NO_VECTOR_LAYER, "the file holds no vector layer"),
    TQ_STATUS(TUVIKGdalStatus, LAYER_NOT_FOUND, "the file has no layer of the given name"),
    TQ_STATUS(TUVIKGdalStatus, LAYER_NOT_CHOSEN, "the file has several layers and none was named"),
    TQ_STATUS(TUVIKGdalStatus, FIELD_NOT_FOUND, "the layer has no field of the given name"),
    TQ_STATUS(TUVIKGdalStatus, LAYER_EMPTY, "the layer, raster or text holds nothing to read"),
    TQ_STATUS(TUVIKGdalStatus, COORDINATE_NOT_FINITE,
              "a geometry, cell position or point has a coordinate that is not a finite number"),
    TQ_STATUS(TUVIKGdalStatus, GEOMETRY_NOT_SUPPORTED,
              "a geometry is of a kind the reader does not take (a line among soundings, say)"),
    TQ_STATUS(TUVIKGdalStatus, GEOMETRY_MISSING, "a feature that must have a position has no geometry"),
    TQ_STATUS(TUVIKGdalStatus, NO_DEPTH, "the points have no third coordinate and no depth field was found"),
    TQ_STATUS(TUVIKGdalStatus, DEPTH_NOT_FINITE, "a depth value is empty or not a finite number"),
    TQ_STATUS(TUVIKGdalStatus, RESOLUTION_NOT_POSITIVE, "a stated resolution is zero, negative or not a finite number"),
    TQ_STATUS(TUVIKGdalStatus, EXTENT_TOO_LARGE,
              "the layer's extent does not fit 32-bit stored integers at the resolution"),
    TQ_STATUS(TUVIKGdalStatus, COORDSYS_NOT_UNDERSTOOD,
              "the spatial reference (the file's, or one given) is not understood"),
    TQ_STATUS(TUVIKGdalStatus, ATTRIBUTES_NOT_COPIED,
              "the attribute table could not be copied into the attribute database"),
    TQ_STATUS(TUVIKGdalStatus, READ_FAILED, "GDAL failed while reading features or pixels"),
    TQ_STATUS(TUVIKGdalStatus, NO_RASTER, "the file holds no raster"),
    TQ_STATUS(TUVIKGdalStatus, NO_SUCH_BAND, "the raster has no band of that number"),
    TQ_STATUS(TUVIKGdalStatus, NO_GEOTRANSFORM, "the raster has no geotransform: its cells have no position"),
    TQ_STATUS(TUVIKGdalStatus, GEOTRANSFORM_ROTATED, "the raster's geotransform is rotated, or runs from east to west"),
    TQ_STATUS(TUVIKGdalStatus, FORMAT_UNKNOWN,
              "the output's name says no format the writer knows (and none was given)"),
    TQ_STATUS(TUVIKGdalStatus, CANNOT_CREATE,
              "the output cannot be created (missing folder, no permission, no driver)"),
    TQ_STATUS(TUVIKGdalStatus, WRITE_FAILED, "GDAL failed while writing; nothing is left under the output's name"),
    TQ_STATUS(TUVIKGdalStatus, BAND_TYPE_NOT_SUPPORTED, "the raster band's cells are of a type read as no height"),
};

#undef TQ_STATUS

// Shared by both public functions. It returns the first row with the given number, or null when
// there is none, so callers must test the result before using it. The row lies in a static table:
// the pointer stays valid and nobody owns it.
const Entry *find(long status)
{
    // A linear scan, because the rows are grouped by subsystem and promise no numeric order; a
    // binary search would need them sorted by value. The cost grows with the table, which suits
    // reporting an error better than an inner loop.
    const auto found = std::find_if(std::begin(ENTRIES), std::end(ENTRIES),
                                    [status](const Entry &entry) { return entry.status == status; });
    // The end of the table is not a row and must not be read, so it is turned into null. Iterators
    // over a built-in array are plain pointers, which is why the match can be returned as it is.
    return found == std::end(ENTRIES) ? nullptr : found;
}

} // namespace

// Never returns null, so the result can be passed straight to a printf-style %s or to a
// std::string. Different unlisted numbers all give the same "UNKNOWN"; a caller who wants to trace
// one should print the number as well.
const char *statusName(long status)
{
    // The table has no row for success, so 0 is settled before the search. Without this test an
    // ordinary success would be looked up like a failure.
    if (status == 0)
        return "OK";
    const Entry *entry = find(status);
    // A failed lookup is not treated as an error, since any long may be passed in, including
    // negative values and codes that come from elsewhere.
    return entry ? entry->name : "UNKNOWN";
}

// The counterpart of statusName for text shown to people; it does not return null either. For a
// listed number it reads the same row, so name and message can be printed side by side.
const char *statusMessage(long status)
{
    // Must treat the same value as success as statusName does, or the two would contradict each
    // other for one status.
    if (status == 0)
        return "success";
    const Entry *entry = find(status);
    // The fallback says that the number itself is not listed, which keeps it distinct from the
    // messages in the table that describe a known failure.
    return entry ? entry->message : "a status that no subsystem of the library names";
}

} // namespace TQTIN_3_12_0
