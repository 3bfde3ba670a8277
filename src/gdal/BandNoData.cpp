/*
 * Reads a band's no-data settings once, so that hasValue can test each cell without asking GDAL
 * again.
 */
#include "BandNoData.h"

#include <gdal_priv.h>

namespace TQTIN_3_12_0 {

BandNoData::BandNoData(GDALRasterBand &band)
{
    int has = 0;
    m_NoData = band.GetNoDataValue(&has);
    // A NaN no-data value is not kept, as hasValue rejects NaN anyway.
    m_HasNoData = has != 0 && !std::isnan(m_NoData);
    m_Float32 = band.GetRasterDataType() == GDT_Float32;
}

} // namespace TQTIN_3_12_0
