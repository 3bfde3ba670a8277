#include <tqtools3d/platform/database/TUVIKDBConnection.h>

#include "ResultSetImpl.h"
#include "StatementImpl.h"

#include <tqtools3d/platform/database/TUVIKDatabaseStatus.h>

#include <sqlite3.h>

#include <initializer_list>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKDatabaseStatus;

struct TUVIKDBConnection::Impl {
    sqlite3 *db = nullptr;
    QueryObserver observer;

    ~Impl() { sqlite3_close_v2(db); }
};

namespace {

// True when `tail`, the text after a compiled statement, holds a further
// statement; only white space, comments and semicolons may follow.
bool holdsFurtherStatement(sqlite3 *db, const char *tail)
{
    while (tail && *tail) {
        sqlite3_stmt *next = nullptr;
        const char *rest = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, -1, &next, &rest);
        if (rc != SQLITE_OK || next) {
            sqlite3_finalize(next);
            return true;
        }
        if (rest == tail)
            return false;
        tail = rest;
    }
    return false;
}

// True when `word`, unquoted, is read as a literal value whatever the table
// holds: a number, or NULL and the current date and time words. (TRUE and
// FALSE are read as columns where the table has such a column.)
bool isLiteralWord(const char *word)
{
    if (*word >= '0' && *word <= '9')
        return true;
    for (const char *literal : {"NULL", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"})
        if (sqlite3_stricmp(word, literal) == 0)
            return true;
    return false;
}

// Compiles the one statement of `sql`; null with a status when there is none,
// it does not compile, or further statements follow it.
sqlite3_stmt *compileOne(sqlite3 *db, const char *sql, long &status)
{
    if (!db) {
        status = Status::NOT_OPEN;
        return nullptr;
    }
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    if (!sql || sqlite3_prepare_v2(db, sql, -1, &statement, &tail) != SQLITE_OK || !statement) {
        sqlite3_finalize(statement);
        status = Status::BAD_STATEMENT;
        return nullptr;
    }
    if (holdsFurtherStatement(db, tail)) {
        sqlite3_finalize(statement);
        status = Status::MORE_THAN_ONE_STATEMENT;
        return nullptr;
    }
    status = Status::OK;
    return statement;
}

} // namespace

TUVIKDBConnection::TUVIKDBConnection(const char *path) : m_Impl(std::make_unique<Impl>())
{
    // Double-quoted text in a statement is an identifier and nothing else: by
    // default SQLite reads a quoted name that matches no column as a string,
    // which would turn a quoted key column that does not exist into a constant.
    if (!path ||
        sqlite3_open_v2(path, &m_Impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_db_config(m_Impl->db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(m_Impl->db);
        m_Impl->db = nullptr;
        setStatus(Status::CANNOT_OPEN);
    }
}

TUVIKDBConnection::~TUVIKDBConnection() = default;

void TUVIKDBConnection::executeQuery(TUVIKType<TUVIKDBResultSet> &result, const char *sql, long &status)
{
    result.reset();
    if (m_Impl->observer && sql)
        m_Impl->observer(sql);
    sqlite3_stmt *statement = compileOne(m_Impl->db, sql, status);
    if (!statement)
        return;
    auto impl = std::make_unique<TUVIKDBResultSet::Impl>(statement);
    result.reset(new TUVIKDBResultSet(std::move(impl)));
}

void TUVIKDBConnection::prepare(TUVIKType<TUVIKDBStatement> &statement, const char *sql, long &status)
{
    statement.reset();
    sqlite3_stmt *compiled = compileOne(m_Impl->db, sql, status);
    if (!compiled)
        return;
    auto impl = std::make_unique<TUVIKDBStatement::Impl>(compiled);
    statement.reset(new TUVIKDBStatement(std::move(impl)));
}

long TUVIKDBConnection::execute(const char *sql)
{
    if (!m_Impl->db)
        return Status::NOT_OPEN;
    if (!sql)
        return Status::BAD_STATEMENT;
    char *message = nullptr;
    const int rc = sqlite3_exec(m_Impl->db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    return rc == SQLITE_OK ? Status::OK : Status::EXECUTE_FAILED;
}

TUVIKDBConnection::UnquotedName TUVIKDBConnection::classifyUnquotedName(const char *table, const char *name) const
{
    sqlite3 *db = m_Impl->db;
    // A null column asks only whether the table exists.
    if (!db || !table ||
        sqlite3_table_column_metadata(db, nullptr, table, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
        return UnquotedName::NoTable;
    if (!name || *name == '\0' || isLiteralWord(name))
        return UnquotedName::NotAColumn;
    return sqlite3_table_column_metadata(db, nullptr, table, name, nullptr, nullptr, nullptr, nullptr, nullptr) ==
                   SQLITE_OK
               ? UnquotedName::Column
               : UnquotedName::NotAColumn;
}

void TUVIKDBConnection::setQueryObserver(QueryObserver observer) { m_Impl->observer = std::move(observer); }

} // namespace TUVIKPP_3_12_0
