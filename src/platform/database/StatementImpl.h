#pragma once

#include <tqtools3d/platform/database/TUVIKDBStatement.h>

#include <sqlite3.h>

namespace TUVIKPP_3_12_0 {

/// A compiled statement that writes rows.
struct TUVIKDBStatement::Impl {
    explicit Impl(sqlite3_stmt *compiled) : statement(compiled) {}
    ~Impl() { sqlite3_finalize(statement); }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    sqlite3_stmt *statement;
};

} // namespace TUVIKPP_3_12_0
