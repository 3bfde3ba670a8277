#pragma once

#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/database/TUVIKDBStatement.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>

#include <string>
#include <vector>

class OGRFeature;
class OGRFeatureDefn;

namespace TQTIN_3_12_0 {

/// Copies the attribute rows of a layer's features into one table of an
/// attribute database: the feature's key first, then one column per field
/// (INTEGER, REAL or TEXT by the field's type; NULL for unset fields). Names
/// are quoted identifiers and values are bound, so nothing in the file can
/// change a statement. Column names that SQLite would take as the same name
/// get a suffix ("_2", ...). The rows are written in one transaction.
class AttributeTable {
public:
    /// Creates `table` in `connection` with the key column and the fields of
    /// `fields`, and starts the transaction. ATTRIBUTES_NOT_COPIED on failure.
    long create(TUVIKPP_3_12_0::TUVIKDBConnection &connection, const std::string &table, OGRFeatureDefn &fields);
    /// One row: `key` and the feature's field values.
    long addRow(const std::string &key, OGRFeature &feature);
    /// Commits the rows.
    long finish();

    const std::string &getKeyColumn() const { return m_KeyColumn; }

private:
    TUVIKPP_3_12_0::TUVIKDBConnection *m_Connection = nullptr;
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKDBStatement> m_Insert;
    std::string m_KeyColumn;
    int m_FieldCount = 0;
};

} // namespace TQTIN_3_12_0
