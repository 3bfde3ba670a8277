#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKUString.h>

#include <memory>

namespace TUVIKPP_3_12_0 {

/// Where the attribute rows of a layer's features are: the column that holds
/// the feature keys, the attribute tables and the database connection.
/// Copies share the connection.
class TQPLATFORM_EXPORT TUVIKDBAttributes {
public:
    TUVIKDBAttributes(const char *keyColumnName, const TUVIKArray<TUVIKUString> &tableNames,
                      std::shared_ptr<TUVIKDBConnection> connection);
    TUVIKDBAttributes(const TUVIKDBAttributes &other);
    TUVIKDBAttributes &operator=(const TUVIKDBAttributes &other);
    ~TUVIKDBAttributes();

    /// Narrow text of the column that holds the feature keys.
    const char *getKeyColumnName() const { return m_KeyColumnName.c_str(); }
    /// Narrow text of attribute table `index`, or null when there is no such table.
    const char *getTableName(int index) const;
    int getNumTables() const { return static_cast<int>(m_TableNames.size()); }
    /// The connection, or null when there is none.
    TUVIKDBConnection *getConnection() const { return m_Connection.get(); }

private:
    TUVIKUString m_KeyColumnName;
    TUVIKArray<TUVIKUString> m_TableNames;
    std::shared_ptr<TUVIKDBConnection> m_Connection;
};

} // namespace TUVIKPP_3_12_0
