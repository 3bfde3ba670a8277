/*
 * Keeps a key column name, a list of table names and a shared hold on their connection, which
 * copies share too.
 */
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>

namespace TUVIKPP_3_12_0 {

TUVIKDBAttributes::TUVIKDBAttributes(const char *keyColumnName, const TUVIKArray<TUVIKUString> &tableNames,
                                     std::shared_ptr<TUVIKDBConnection> connection)
    : m_KeyColumnName(keyColumnName), m_TableNames(tableNames), m_Connection(std::move(connection))
{
}

TUVIKDBAttributes::TUVIKDBAttributes(const TUVIKDBAttributes &other) = default;

TUVIKDBAttributes &TUVIKDBAttributes::operator=(const TUVIKDBAttributes &other) = default;

TUVIKDBAttributes::~TUVIKDBAttributes() = default;

const char *TUVIKDBAttributes::getTableName(int index) const
{
    // Negative values are tested before the cast would make them huge; with three names, -1 and 3
    // both give null.
    if (index < 0 || static_cast<std::size_t>(index) >= m_TableNames.size())
        return nullptr;
    return m_TableNames[static_cast<std::uint32_t>(index)].c_str();
}

} // namespace TUVIKPP_3_12_0
