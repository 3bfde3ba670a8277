/*
 * Binds values to the parameters of a prepared SQLite statement and runs it for its effect,
 * reporting through the library's own status codes. Values are bound before run, which clears them
 * again, so each run needs its own bind calls.
 */
#include <tqtools3d/platform/database/TUVIKDBStatement.h>

#include "StatementImpl.h"

#include <tqtools3d/platform/database/TUVIKDatabaseStatus.h>

#include <limits>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKDatabaseStatus;

TUVIKDBStatement::TUVIKDBStatement(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

TUVIKDBStatement::~TUVIKDBStatement() = default;

int TUVIKDBStatement::getParameterCount() const { return sqlite3_bind_parameter_count(m_Impl->statement); }

namespace {

long bound(int rc) { return rc == SQLITE_OK ? Status::OK : Status::BIND_FAILED; }

} // namespace

long TUVIKDBStatement::bindNull(int parameter) { return bound(sqlite3_bind_null(m_Impl->statement, parameter)); }

long TUVIKDBStatement::bindInteger(int parameter, std::int64_t value)
{
    return bound(sqlite3_bind_int64(m_Impl->statement, parameter, static_cast<sqlite3_int64>(value)));
}

long TUVIKDBStatement::bindDouble(int parameter, double value)
{
    return bound(sqlite3_bind_double(m_Impl->statement, parameter, value));
}

long TUVIKDBStatement::bindText(int parameter, const char *text, std::size_t length)
{
    // The length is narrowed to int below, and SQLite would take a negative length as text that
    // runs to its terminator.
    if (!text || length > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Status::BIND_FAILED;
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller may free it at once.
    return bound(sqlite3_bind_text(m_Impl->statement, parameter, text, static_cast<int>(length), SQLITE_TRANSIENT));
}

long TUVIKDBStatement::run()
{
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(m_Impl->statement);
    // Done after a failure too, so the statement can be bound and run again.
    sqlite3_reset(m_Impl->statement);
    sqlite3_clear_bindings(m_Impl->statement);
    return rc == SQLITE_DONE ? Status::OK : Status::STEP_FAILED;
}

} // namespace TUVIKPP_3_12_0
