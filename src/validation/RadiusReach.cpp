#include "RadiusReach.h"

#include <algorithm>

namespace TQTIN_3_12_0 {

void RadiusReach::setTable(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table)
{
    m_Table = table;
    m_Active = !table.empty();
    m_Largest = 0.0;
    for (const TUVIKPP_3_12_0::TUVIKArray<double> &row : m_Table)
        m_Largest = std::max(m_Largest, static_cast<double>(static_cast<float>(row[2])));
}

double RadiusReach::radius(double z) const
{
    // The last row applies when none holds z, as in the suppression.
    double radius = 0.0;
    for (const TUVIKPP_3_12_0::TUVIKArray<double> &row : m_Table) {
        radius = row[2];
        if (row[0] <= z && z < row[1])
            break;
    }
    return static_cast<double>(static_cast<float>(radius));
}

} // namespace TQTIN_3_12_0
