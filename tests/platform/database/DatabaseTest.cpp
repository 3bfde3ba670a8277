/*
 * Runs the database wrapper against real SQLite databases, in memory except for one temporary
 * file. A connection turns SQL text into a result set or a prepared statement, and a result set
 * hands out its rows in blocks, with columns numbered from 1 and rows from 0. Failures come back
 * as status numbers, so the tests look at the status before they use a result. Tests open their
 * own connections, so no table carries over from one to the next.
 */
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>
#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/database/TUVIKDBStatement.h>
#include <tqtools3d/platform/database/TUVIKDatabaseStatus.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

using namespace TUVIKPP_3_12_0;
namespace Status = TUVIKDatabaseStatus;

namespace {

// Returns -1 for a failed query or a missing block, a count no table can have, so a comparison
// with an expected count fails. The table name is pasted into the SQL unquoted, so pass plain
// fixed names.
long countRows(TUVIKDBConnection &db, const char *table)
{
    TUVIKType<TUVIKDBResultSet> result;
    long status = 0;
    db.executeQuery(result, (std::string("SELECT count(*) FROM ") + table + ";").c_str(), status);
    if (status != 0)
        return -1;
    const TUVIKDBRowBlock *block = result->firstBlock(status);
    return block ? static_cast<long>(block->getColumn(1)->getDouble(0)) : -1;
}

// The first row's first value of a query as a double; NaN when the query fails or has no row.
double firstValue(TUVIKDBConnection &db, const char *sql)
{
    TUVIKType<TUVIKDBResultSet> result;
    long status = 0;
    db.executeQuery(result, sql, status);
    const TUVIKDBRowBlock *block = status == 0 ? result->firstBlock(status) : nullptr;
    return block && block->getRowCount() > 0 ? block->getColumn(1)->getDouble(0) : std::nan("");
}

} // namespace

TEST(TUVIKDBConnection, ResultRowsComeInBlocks)
{
    TUVIKDBConnection db(":memory:");
    ASSERT_EQ(db.getStatus(), 0);
    // The recursion adds 1 while i is below 599, so 598 still yields 599: 600 rows, k0 to k599,
    // and 602 with the two extra ones. 'abc' is no number, so SQLite keeps it as text even in the
    // REAL column.
    ASSERT_EQ(db.execute("CREATE TABLE t (k TEXT, v REAL);"
                         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599)"
                         "INSERT INTO t SELECT 'k' || i, i * 0.5 FROM n;"
                         "INSERT INTO t VALUES ('null', NULL), ('text', 'abc');"),
              0);

    TUVIKType<TUVIKDBResultSet> result;
    long status = -1;
    db.executeQuery(result, "SELECT k, v FROM t ORDER BY rowid;", status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->hasData(status));
    // rows runs on across the blocks while row starts at 0 in each, so a row lost or repeated at a
    // block border breaks the expected values.
    int rows = 0, blocks = 0;
    // A null block ends the loop without saying why, so the status is checked after it.
    for (const TUVIKDBRowBlock *block = result->firstBlock(status); block; block = result->nextBlock(status)) {
        ++blocks;
        EXPECT_LE(block->getRowCount(), TUVIKDBResultSet::ROWS_PER_BLOCK);
        EXPECT_EQ(block->getColumn(0), nullptr);
        EXPECT_EQ(block->getColumn(3), nullptr);
        for (int row = 0; row < block->getRowCount(); ++row, ++rows) {
            const TUVIKDBColumn *key = block->getColumn(1);
            const TUVIKDBColumn *value = block->getColumn(2);
            if (rows < 600) {
                EXPECT_EQ(key->getText(row), "k" + std::to_string(rows));
                EXPECT_EQ(value->getDouble(row), rows * 0.5);
                if (rows == 2 || rows == 3) { // real numbers as the database writes them
                    EXPECT_STREQ(value->getText(row), rows == 2 ? "1.0" : "1.5");
                }
            } else if (rows == 600) {
                // NULL reads as empty text; isNull is what tells it from a stored empty string.
                EXPECT_TRUE(value->isNull(row));
                EXPECT_STREQ(value->getText(row), "");
            } else {
                EXPECT_FALSE(value->isNull(row));
                EXPECT_STREQ(value->getText(row), "abc");
            }
        }
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rows, 602);
    // 602 rows fit three blocks only if a block holds at least 201, so a new ROWS_PER_BLOCK can
    // change this count.
    EXPECT_EQ(blocks, 3);
    // Reading starts over from the first block.
    const TUVIKDBRowBlock *again = result->firstBlock(status);
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->getColumn(1)->getText(0), "k0");

    // No matching row is a success: status 0, no data and no first block. A null block alone is
    // therefore no sign of an error.
    db.executeQuery(result, "SELECT k FROM t WHERE k = 'none';", status);
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(result->hasData(status));
    EXPECT_EQ(result->firstBlock(status), nullptr);
    EXPECT_EQ(status, 0);
}

TEST(TUVIKDBConnection, RunsExactlyOneStatement)
{
    TUVIKDBConnection db(":memory:");
    ASSERT_EQ(db.execute("CREATE TABLE t (k TEXT); INSERT INTO t VALUES ('a');"), 0);
    std::vector<std::string> seen;
    // Installed after the setup script, so that script cannot enter the count. The lambda refers
    // to seen, which must stay alive while queries run.
    db.setQueryObserver([&seen](const char *sql) { seen.emplace_back(sql); });
    struct Case {
        const char *sql;
        long status;
    };
    // A comment or a lone semicolon may follow the first statement. Text that is not even SQL,
    // such as garbage, still counts as a second statement.
    const Case cases[] = {
        {"SELECT k FROM t;  -- trailing comment\n ;", 0},
        {"SELECT k FROM t; DROP TABLE t;", Status::MORE_THAN_ONE_STATEMENT},
        {"SELECT k FROM t; garbage", Status::MORE_THAN_ONE_STATEMENT},
        {"SELECT k FROM missing;", Status::BAD_STATEMENT},
        {"", Status::BAD_STATEMENT},
        {nullptr, Status::BAD_STATEMENT},
    };
    for (const Case &c : cases) {
        TUVIKType<TUVIKDBResultSet> result;
        long status = -1;
        db.executeQuery(result, c.sql, status);
        EXPECT_EQ(status, c.status) << (c.sql ? c.sql : "null");
        EXPECT_EQ(result.isEmpty(), c.status != 0);
    }
    // The row is still there, so the DROP TABLE behind the first SELECT was not run.
    EXPECT_EQ(countRows(db, "t"), 1);
    EXPECT_EQ(seen.size(), 5u + 1u); // every statement text but the null one, and the count
    EXPECT_EQ(db.execute("INSERT INTO missing VALUES (1);"), Status::EXECUTE_FAILED);
}

TEST(TUVIKDBStatement, BoundValuesAreStoredAsGivenAndNeverRun)
{
    TUVIKDBConnection db(":memory:");
    ASSERT_EQ(db.execute("CREATE TABLE t (k TEXT, i INTEGER, v REAL);"), 0);
    TUVIKType<TUVIKDBStatement> insert;
    long status = -1;
    db.prepare(insert, "INSERT INTO t VALUES (?1, ?2, ?3);", status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(insert->getParameterCount(), 3);

    // Text that would end the statement if it were pasted into it.
    const std::string hostile = "x'); DROP TABLE t; --";
    ASSERT_EQ(insert->bindText(1, hostile.data(), hostile.size()), 0);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passed through a double it
    // would come back as 9007199254740992, which is why it is read as text below.
    ASSERT_EQ(insert->bindInteger(2, INT64_C(9007199254740993)), 0);
    ASSERT_EQ(insert->bindDouble(3, 2.5), 0);
    ASSERT_EQ(insert->run(), 0);
    ASSERT_EQ(insert->bindText(1, "b", 1), 0); // the others are NULL again after run()
    ASSERT_EQ(insert->run(), 0);
    // Parameters count from 1 to 3 here, so 4 and 0 fail. A null text pointer is refused even with
    // length 0; use bindNull for NULL.
    EXPECT_EQ(insert->bindNull(4), Status::BIND_FAILED);
    EXPECT_EQ(insert->bindDouble(0, 1.0), Status::BIND_FAILED);
    EXPECT_EQ(insert->bindText(1, nullptr, 0), Status::BIND_FAILED);

    TUVIKType<TUVIKDBResultSet> result;
    db.executeQuery(result, "SELECT k, i, v, i IS NULL FROM t ORDER BY rowid;", status);
    ASSERT_EQ(status, 0);
    const TUVIKDBRowBlock *block = result->firstBlock(status);
    ASSERT_TRUE(block);
    ASSERT_EQ(block->getRowCount(), 2);
    EXPECT_EQ(block->getColumn(1)->getText(0), hostile);
    EXPECT_STREQ(block->getColumn(2)->getText(0), "9007199254740993");
    EXPECT_EQ(block->getColumn(3)->getDouble(0), 2.5);
    EXPECT_EQ(block->getColumn(4)->getDouble(1), 1.0);

    // A refused row reports STEP_FAILED, and one statement only is compiled.
    ASSERT_EQ(db.execute("CREATE TABLE u (k TEXT NOT NULL);"), 0);
    TUVIKType<TUVIKDBStatement> strict;
    db.prepare(strict, "INSERT INTO u VALUES (?1);", status);
    ASSERT_EQ(status, 0);
    // The unbound parameter is NULL, which compiles but breaks NOT NULL when the row is written.
    EXPECT_EQ(strict->run(), Status::STEP_FAILED);
    // strict still holds a usable statement here; a failed prepare must empty it, or a caller
    // could run the old one by mistake.
    db.prepare(strict, "INSERT INTO u VALUES (?1); DELETE FROM t;", status);
    EXPECT_EQ(status, Status::MORE_THAN_ONE_STATEMENT);
    EXPECT_TRUE(strict.isEmpty());
    db.prepare(strict, "INSERT INTO missing VALUES (?1);", status);
    EXPECT_EQ(status, Status::BAD_STATEMENT);
    EXPECT_EQ(countRows(db, "t"), 2);
}

TEST(TUVIKDBConnection, FileDatabasesAndFailures)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tq_database_test.sqlite";
    // A file left by an interrupted run would make CREATE TABLE fail. Removing a missing file is
    // no error.
    std::filesystem::remove(path);
    {
        // The braces end this connection before the file is opened again, so the second one reads
        // what reached the file.
        TUVIKDBConnection db(path.c_str());
        ASSERT_EQ(db.getStatus(), 0);
        ASSERT_EQ(db.execute("CREATE TABLE t (k TEXT); INSERT INTO t VALUES ('a'), ('b');"), 0);
    }
    {
        TUVIKDBConnection reopened(path.c_str());
        EXPECT_EQ(countRows(reopened, "t"), 2);
    }
    std::filesystem::remove(path);

    // SQLite creates a missing file but not missing directories, so this open fails. The object
    // still exists and answers later calls with NOT_OPEN.
    TUVIKDBConnection broken((std::filesystem::temp_directory_path() / "no-such-dir" / "x" / "db").c_str());
    EXPECT_EQ(broken.getStatus(), Status::CANNOT_OPEN);
    TUVIKType<TUVIKDBResultSet> result;
    long status = 0;
    broken.executeQuery(result, "SELECT 1;", status);
    EXPECT_EQ(status, Status::NOT_OPEN);
    EXPECT_EQ(broken.execute("SELECT 1;"), Status::NOT_OPEN);
    EXPECT_EQ(TUVIKDBConnection(nullptr).getStatus(), Status::CANNOT_OPEN);
}

TEST(TUVIKDBAttributes, NamesTablesAndASharedConnection)
{
    auto connection = std::make_shared<TUVIKDBConnection>(":memory:");
    // Table names count from 0, unlike result columns. The copy shares the connection instead of
    // opening another.
    const TUVIKDBAttributes attributes("id", {TUVIKUString("first"), TUVIKUString("second")}, connection);
    const TUVIKDBAttributes copy(attributes);
    EXPECT_STREQ(copy.getKeyColumnName(), "id");
    EXPECT_STREQ(copy.getTableName(1), "second");
    EXPECT_EQ(copy.getTableName(2), nullptr);
    EXPECT_EQ(copy.getTableName(-1), nullptr);
    EXPECT_EQ(copy.getConnection(), connection.get());
    EXPECT_EQ(TUVIKDBAttributes("id", {}, nullptr).getConnection(), nullptr);
}

TEST(TUVIKDBConnection, ClassifiesUnquotedNamesAsTheStatementReadsThem)
{
    TUVIKDBConnection db(":memory:");
    ASSERT_EQ(db.execute("CREATE TABLE t (depth REAL, \"5\" REAL, \"NULL\" REAL, \"true\" REAL, \"CURRENT_DATE\" REAL);"
                         "INSERT INTO t VALUES (11.5, 12.5, 13.5, 14.5, 15.5);"),
              0);
    using Name = TUVIKDBConnection::UnquotedName;
    struct Case {
        const char *name;
        Name expected;
    };
    // Columns named like a literal are literals unquoted; TRUE reads the column "true" where there is one.
    const Case cases[] = {
        {"depth", Name::Column},      {"DEPTH", Name::Column},
        {"rowid", Name::Column},      {"TRUE", Name::Column},
        {"FALSE", Name::NotAColumn},  {"5", Name::NotAColumn},
        {"1e3", Name::NotAColumn},    {"NULL", Name::NotAColumn},
        {"null", Name::NotAColumn},   {"CURRENT_DATE", Name::NotAColumn},
        {"height", Name::NotAColumn}, {"", Name::NotAColumn},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db.classifyUnquotedName("t", c.name), c.expected);
        // Where a column of that text exists, the statement reads it exactly when it is classified a column.
        const double quoted = firstValue(db, (std::string("SELECT \"") + c.name + "\" FROM t;").c_str());
        // For depth both reads give 11.5 and match. For 5 the quoted read gives 12.5 and the
        // unquoted one the number 5, so they differ. A failed unquoted read is NaN, which equals
        // nothing and so counts as not the column.
        if (!std::isnan(quoted)) {
            EXPECT_EQ(firstValue(db, (std::string("SELECT ") + c.name + " FROM t;").c_str()) == quoted,
                      c.expected == Name::Column);
        }
    }
    EXPECT_EQ(db.classifyUnquotedName("no_such_table", "depth"), Name::NoTable);
    EXPECT_EQ(db.classifyUnquotedName(nullptr, "depth"), Name::NoTable);
    EXPECT_EQ(TUVIKDBConnection(nullptr).classifyUnquotedName("t", "depth"), Name::NoTable);
}
