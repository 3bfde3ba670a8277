#pragma once

#include <gdal.h>

#include <cstddef>
#include <cstdint>

namespace TQTIN_3_12_0 {

/// Whether cells of `type` can be read as heights by blockValue.
bool isHeightType(GDALDataType type);

/// Cell `index` of a block of cells of `type` (a type isHeightType accepts).
inline double blockValue(const void *data, GDALDataType type, std::size_t index)
{
    switch (type) {
    case GDT_Byte:
        return static_cast<const std::uint8_t *>(data)[index];
    case GDT_UInt16:
        return static_cast<const std::uint16_t *>(data)[index];
    case GDT_Int16:
        return static_cast<const std::int16_t *>(data)[index];
    case GDT_UInt32:
        return static_cast<const std::uint32_t *>(data)[index];
    case GDT_Int32:
        return static_cast<const std::int32_t *>(data)[index];
    case GDT_UInt64:
        return static_cast<double>(static_cast<const std::uint64_t *>(data)[index]);
    case GDT_Int64:
        return static_cast<double>(static_cast<const std::int64_t *>(data)[index]);
    case GDT_Float32:
        return static_cast<const float *>(data)[index];
    case GDT_Float64:
        return static_cast<const double *>(data)[index];
    default:
        return 0.0;
    }
}

} // namespace TQTIN_3_12_0
