/*
 * Reach by radius table: setTable copies the rows and caches their radii, kindOf turns a z into a
 * row index, and reaches and conflicts compare squared distances with the radius cached for that
 * row, so a kind holds only for the table it was looked up in.
 */
#include "RadiusReach.h"

#include <algorithm>

namespace TQTIN_3_12_0 {

void RadiusReach::setTable(const TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKArray<double>> &table)
{
    m_Table = table;
    m_Radii.clear();
    m_Largest = 0.0;
    for (const TUVIKPP_3_12_0::TUVIKArray<double> &row : m_Table) {
        m_Radii.push_back(static_cast<double>(static_cast<float>(row[2])));
        m_Largest = std::max(m_Largest, m_Radii.back());
    }
}

std::uint32_t RadiusReach::kindOf(double z)
{
    // The last row applies when none holds z, as in the suppression.
    std::uint32_t row = 0;
    // Rows are half-open: with rows [0, 10) and [10, 20), z = 10 takes the second.
    while (row + 1 < m_Table.size() && !(m_Table[row][0] <= z && z < m_Table[row][1]))
        ++row;
    return row;
}

bool RadiusReach::reaches(std::uint32_t kept, std::uint32_t, double dx, double dy, double widen) const
{
    const double r = m_Radii[kept] + widen;
    return dx * dx + dy * dy <= r * r;
}

bool RadiusReach::conflicts(std::uint32_t first, std::uint32_t, double dx, double dy) const
{
    const double r = m_Radii[first];
    return dx * dx + dy * dy <= r * r;
}

} // namespace TQTIN_3_12_0
