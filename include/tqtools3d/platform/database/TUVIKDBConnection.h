#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/database/TUVIKDBResultSet.h>
#include <tqtools3d/platform/database/TUVIKDBStatement.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>

#include <functional>
#include <memory>

namespace TUVIKPP_3_12_0 {

/// A connection to an SQLite attribute database, in a file or in memory.
///
/// A connection that cannot be opened is in error (status) and runs nothing.
/// Text in and out is UTF-8. In statements that read or change rows,
/// double-quoted text is always a name, never a string. One thread at a time.
class TQPLATFORM_EXPORT TUVIKDBConnection : public TUVIKObject {
public:
    /// Called with the text of every statement executeQuery() is given.
    using QueryObserver = std::function<void(const char *sql)>;

    /// What a name written unquoted in a statement that reads a table stands for.
    enum class UnquotedName {
        Column,     ///< a column of the table
        NotAColumn, ///< no column of the table: a literal value or an unknown name
        NoTable,    ///< the table cannot be found (or the connection is not open)
    };

    /// Opens (or creates) the database file at `path`; ":memory:" gives a
    /// private database in memory.
    explicit TUVIKDBConnection(const char *path);
    ~TUVIKDBConnection() override;
    TUVIKDBConnection(const TUVIKDBConnection &) = delete;
    TUVIKDBConnection &operator=(const TUVIKDBConnection &) = delete;

    /// Runs exactly one SQL statement and hands back its rows in `result`
    /// (which the caller owns). Text that holds a further statement after the
    /// first is refused: nothing runs. `status` is 0 on success.
    void executeQuery(TUVIKType<TUVIKDBResultSet> &result, const char *sql, long &status);

    /// What `name`, written unquoted in a statement that reads `table`,
    /// stands for; found in the schema, without running a statement. A
    /// number, NULL and the current date and time words are literal values
    /// even where the table has a column of that text (quoted, they would
    /// name it). Names are matched without regard to case, as in statements.
    UnquotedName classifyUnquotedName(const char *table, const char *name) const;

    /// Compiles exactly one statement that writes rows, to be run with bound
    /// values (TUVIKDBStatement); refused like executeQuery(). `statement`
    /// (which the caller owns) is empty unless `status` is 0.
    void prepare(TUVIKType<TUVIKDBStatement> &statement, const char *sql, long &status);

    /// Runs a script of the host's own statements (tables, rows); returns a status.
    long execute(const char *sql);

    /// Watches the statements given to executeQuery(); an empty observer stops watching.
    void setQueryObserver(QueryObserver observer);

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace TUVIKPP_3_12_0
