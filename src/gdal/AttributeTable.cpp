/*
 * Builds an SQL table from a GDAL layer definition and fills it row by row through one prepared
 * INSERT. The order of calls is fixed: create() makes the table and its index, opens the
 * transaction and prepares m_Insert, addRow() binds and runs that statement for each feature, and
 * finish() commits. The connection passed to create() is kept by pointer, so it has to outlive the
 * calls up to finish().
 */
#include "AttributeTable.h"

#include "SqlIdentifier.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <ogr_feature.h>

#include <cctype>
#include <cstring>
#include <set>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

namespace {

// SQLite compares names without regard to ASCII case.
std::string foldedName(const std::string &name)
{
    std::string folded = name;
    // std::tolower takes an int that must be representable as unsigned char, so the bytes of a
    // UTF-8 name, which can be negative as char, are cast first.
    for (char &c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// `name`, or `name_2`, `name_3`, ... when a column of that name exists.
std::string uniqueName(const std::string &name, std::set<std::string> &taken)
{
    std::string candidate = name;
    // A failed insert means the folded name is taken, so the next suffix is tried. With fields
    // "Depth" and "DEPTH", the first stays as it is and the second becomes "DEPTH_2".
    for (int suffix = 2; !taken.insert(foldedName(candidate)).second; ++suffix)
        candidate = name + "_" + std::to_string(suffix);
    return candidate;
}

const char *columnType(OGRFieldType type)
{
    switch (type) {
    case OFTInteger:
    case OFTInteger64:
        return " INTEGER";
    case OFTReal:
        return " REAL";
    // Dates, lists and other types are stored as the text GDAL gives for them; the default case in
    // addRow() has to cover the same types.
    default:
        return " TEXT";
    }
}

} // namespace

long AttributeTable::create(TUVIKPP_3_12_0::TUVIKDBConnection &connection, const std::string &table,
                            OGRFeatureDefn &fields)
{
    m_Connection = &connection;
    m_FieldCount = fields.GetFieldCount();
    std::set<std::string> taken;
    std::vector<std::string> columns;
    for (int i = 0; i < m_FieldCount; ++i)
        columns.push_back(uniqueName(fields.GetFieldDefn(i)->GetNameRef(), taken));
    // Chosen after the fields, so that a field called "feature_key" keeps its name and the key
    // column becomes "feature_key_2".
    m_KeyColumn = uniqueName("feature_key", taken);

    std::string createTable =
        "CREATE TABLE " + quotedIdentifier(table) + " (" + quotedIdentifier(m_KeyColumn) + " TEXT";
    // No column list is given, so the parameters must follow the column order of CREATE TABLE: ?1
    // is the key and field i is ?(i + 2), which addRow() repeats when binding.
    std::string insert = "INSERT INTO " + quotedIdentifier(table) + " VALUES (?1";
    for (int i = 0; i < m_FieldCount; ++i) {
        createTable += ", " + quotedIdentifier(columns[static_cast<std::size_t>(i)]) +
                       columnType(fields.GetFieldDefn(i)->GetType());
        insert += ", ?" + std::to_string(i + 2);
    }
    createTable += ");";
    insert += ");";
    // The key column is indexed: the attribute export looks rows up by key.
    const std::string index = "CREATE INDEX " + quotedIdentifier(table + "_" + m_KeyColumn) + " ON " +
                              quotedIdentifier(table) + " (" + quotedIdentifier(m_KeyColumn) + ");";
    // The table and the index are made before BEGIN, so they are not part of the transaction that
    // finish() commits.
    if (connection.execute(createTable.c_str()) != 0 || connection.execute(index.c_str()) != 0 ||
        connection.execute("BEGIN;") != 0)
        return Status::ATTRIBUTES_NOT_COPIED;
    long status = 0;
    connection.prepare(m_Insert, insert.c_str(), status);
    return status == 0 ? Status::OK : Status::ATTRIBUTES_NOT_COPIED;
}

long AttributeTable::addRow(const std::string &key, OGRFeature &feature)
{
    TUVIKPP_3_12_0::TUVIKDBStatement &insert = *m_Insert;
    long status = insert.bindText(1, key.data(), key.size());
    for (int i = 0; i < m_FieldCount && status == 0; ++i) {
        const int parameter = i + 2;
        if (!feature.IsFieldSetAndNotNull(i))
            continue; // NULL
        switch (feature.GetFieldDefnRef(i)->GetType()) {
        case OFTInteger:
        case OFTInteger64:
            status = insert.bindInteger(parameter, feature.GetFieldAsInteger64(i));
            break;
        case OFTReal:
            status = insert.bindDouble(parameter, feature.GetFieldAsDouble(i));
            break;
        default: {
            const char *text = feature.GetFieldAsString(i);
            status = insert.bindText(parameter, text, std::strlen(text));
            break;
        }
        }
    }
    if (status == 0)
        status = insert.run();
    return status == 0 ? Status::OK : Status::ATTRIBUTES_NOT_COPIED;
}

long AttributeTable::finish()
{
    // The statement is released before the commit. Without an earlier create() there is no
    // connection, and the result is ATTRIBUTES_NOT_COPIED.
    m_Insert.reset();
    return m_Connection && m_Connection->execute("COMMIT;") == 0 ? Status::OK : Status::ATTRIBUTES_NOT_COPIED;
}

} // namespace TQTIN_3_12_0
