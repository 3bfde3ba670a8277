#pragma once

#include <cmath>

class GDALRasterBand;

namespace TQTIN_3_12_0 {

/// Which values of a band are cells without a value: its no-data value (as
/// the band's own type stores it) and NaN.
class BandNoData {
public:
    explicit BandNoData(GDALRasterBand &band);

    bool hasValue(double value) const
    {
        return !std::isnan(value) && !(m_HasNoData && (value == m_NoData || (m_Float32 && narrowed(value))));
    }
    bool hasNoDataValue() const { return m_HasNoData; }
    double noDataValue() const { return m_NoData; }

private:
    bool narrowed(double value) const { return static_cast<float>(value) == static_cast<float>(m_NoData); }

    bool m_HasNoData = false;
    bool m_Float32 = false;
    double m_NoData = 0.0;
};

} // namespace TQTIN_3_12_0
