/*
 * Lists the cell types that blockValue converts; a type added here needs a case there, or its
 * cells read as 0.0.
 */
#include "BlockValue.h"

namespace TQTIN_3_12_0 {

bool isHeightType(GDALDataType type)
{
    switch (type) {
    case GDT_Byte:
    case GDT_UInt16:
    case GDT_Int16:
    case GDT_UInt32:
    case GDT_Int32:
    case GDT_UInt64:
    case GDT_Int64:
    case GDT_Float32:
    case GDT_Float64:
        return true;
    default:
        return false;
    }
}

} // namespace TQTIN_3_12_0
