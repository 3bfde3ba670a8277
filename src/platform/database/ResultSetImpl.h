#pragma once

#include <tqtools3d/platform/database/TUVIKDBResultSet.h>

#include <sqlite3.h>

namespace TUVIKPP_3_12_0 {

/// A compiled statement and the reading position in its rows.
struct TUVIKDBResultSet::Impl {
    explicit Impl(sqlite3_stmt *compiled) : statement(compiled), columns(sqlite3_column_count(compiled)) {}
    ~Impl() { sqlite3_finalize(statement); }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    sqlite3_stmt *statement;
    int columns;
    bool stepped = false;  ///< the first row was asked for
    bool pending = false;  ///< a row has been stepped to and not yet put in a block
    bool anyRow = false;   ///< at least one row exists
    bool consumed = false; ///< rows have been put in blocks since the last start
    TUVIKDBRowBlock block;
};

} // namespace TUVIKPP_3_12_0
