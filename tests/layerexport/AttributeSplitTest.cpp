/*
 * Checks the point export that takes each height from a database column instead of the stored z.
 * AttributeLayer joins a test layer to an in-memory table: a test adds points to the layer and
 * rows to the table under the same keys, calls run, then compares the recorded statements and
 * importer calls. The export gathers keyed points into batches, asks for each batch in one
 * statement and sends a point when a row with its key comes back, so points arrive in the order of
 * the rows. The tests also cover quoting, refused attribute names, layer types and failures on
 * either side.
 */
#include "LayerFixture.h"
#include "support/RecordingImporter.h"

#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>
#include <tqtools3d/platform/database/TUVIKDBConnection.h>
#include <tqtools3d/platform/filelayer/TUVIKFLSchemaConfig.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using tqtest::addPoint;
using tqtest::RecordingImporter;
using tqtest::scaledSystem;
using tqtest::TestLayer;
using TQTIN_3_12_0::TUVIKLayerExporter;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKDBAttributes;
using TUVIKPP_3_12_0::TUVIKDBConnection;
using TUVIKPP_3_12_0::TUVIKDBResultSet;
using TUVIKPP_3_12_0::TUVIKFileLayer;
using TUVIKPP_3_12_0::TUVIKFLSchemaConfig;
using TUVIKPP_3_12_0::TUVIKType;
using TUVIKPP_3_12_0::TUVIKUString;
using Calls = std::vector<std::string>;
namespace ExportStatus = TQTIN_3_12_0::TUVIKLayerExportStatus;

namespace {

// A point layer of the given schema type (identity scaler) over an
// in-memory database whose table "soundings" holds (id, depth) rows; every
// statement the export runs is recorded.
class AttributeLayer {
public:
    explicit AttributeLayer(unsigned long schemaType = TUVIKFLSchemaConfig::TYPE_SOUNDINGS,
                            const char *keyColumn = "id", const char *table = "soundings",
                            const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys = scaledSystem(0, 0, 0, 1, 1, 1))
        : layer(coSys, schemaType), connection(std::make_shared<TUVIKDBConnection>(":memory:"))
    {
        // The attribute export refuses a layer without a cover, so this has to come before any
        // run.
        layer.coverAll();
        EXPECT_EQ(connection->execute("CREATE TABLE soundings (id TEXT PRIMARY KEY, depth REAL);"), 0);
        // The observer keeps the address of this object, so an AttributeLayer must stay where it
        // was built; a copy's statements would land in the original's list.
        connection->setQueryObserver([this](const char *sql) { statements.emplace_back(sql); });
        layer.getTextualAttributes().setDBAttributes(TUVIKDBAttributes(keyColumn, {TUVIKUString(table)}, connection));
    }

    // Both arguments go into the SQL text as they are. The caller therefore quotes the key itself,
    // and the value may be NULL or several values, such as "1, 8" for a table with one more
    // column.
    void addRow(const std::string &quotedKey, const std::string &value)
    {
        ASSERT_EQ(connection->execute(("INSERT INTO soundings VALUES (" + quotedKey + "," + value + ");").c_str()), 0);
    }

    // Gives -1 when the query fails or yields no block, so a table that has been dropped cannot
    // pass for an empty one.
    long rowCount()
    {
        TUVIKType<TUVIKDBResultSet> result;
        long status = 0;
        connection->executeQuery(result, "SELECT count(*) FROM soundings;", status);
        if (status != 0 || !result)
            return -1;
        const auto *block = result->firstBlock(status);
        // Columns are numbered from 1 and rows from 0, so this reads the single value of the
        // count.
        return block ? static_cast<long>(block->getColumn(1)->getDouble(0)) : -1;
    }

    long run(const char *attribute = "depth")
    {
        // Statements from the setup or an earlier run are dropped and the importer is replaced, so
        // the checks after a run concern that run alone.
        statements.clear();
        importer = RecordingImporter();
        TUVIKLayerExporter exporter(layer);
        return exporter.exportTo(importer, TUVIKUString(attribute));
    }

    TestLayer layer;
    std::shared_ptr<TUVIKDBConnection> connection;
    std::vector<std::string> statements;
    RecordingImporter importer;
};

std::size_t countOf(const std::string &text, char c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// Number of keys in a lookup statement: one pair of apostrophes per key (keys here have none of their own).
std::size_t keysIn(const std::string &statement) { return countOf(statement, '\'') / 2; }

} // namespace

TEST(AttributeSplit, LooksUpFiftyKeysPerStatement)
{
    struct Case {
        int keyed;
        int unkeyedEvery; // an unkeyed sounding after every n-th keyed one; 0 for none
        std::vector<std::size_t> keysPerStatement;
    };
    // Batches hold up to 50 keys: 51 soundings need a second statement for the last one, and 120
    // need 50, 50 and 20. In the last case ten unkeyed soundings lie among the 50 keyed ones and
    // still cause no second statement, so they take no place in a batch.
    const Case cases[] = {
        {0, 0, {}}, {1, 0, {1}}, {50, 0, {50}}, {51, 0, {50, 1}}, {120, 0, {50, 50, 20}}, {50, 5, {50}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyed << " keyed soundings");
        AttributeLayer db;
        for (int i = 0; i < c.keyed; ++i) {
            const std::string key = "k" + std::to_string(i);
            // Each sounding stores z 7 with its flag set, while its row holds i + 0.5. Sounding 3
            // must arrive as "point 3 6 3.5"; a 7 would mean that the stored height was sent.
            ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, key.c_str(), i, 2 * i, 7, true), 0);
            db.addRow("'" + key + "'", std::to_string(i) + ".5");
            if (c.unkeyedEvery && (i + 1) % c.unkeyedEvery == 0) {
                ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "", -1, -1, 0, false), 0);
            }
        }
        EXPECT_EQ(db.run(), 0);
        std::vector<std::size_t> keys;
        for (const std::string &statement : db.statements)
            keys.push_back(keysIn(statement));
        EXPECT_EQ(keys, c.keysPerStatement);
        // Every keyed sounding arrives once with its own value; the unkeyed ones never.
        std::vector<std::string> points, expected;
        for (const std::string &call : db.importer.calls)
            if (call.rfind("point", 0) == 0)
                points.push_back(call);
        for (int i = 0; i < c.keyed; ++i)
            expected.push_back("point " + std::to_string(i) + " " + std::to_string(2 * i) + " " + std::to_string(i) +
                               ".5");
        // Rows come back in text order, where k10 stands before k2, so both lists are sorted
        // before they are compared.
        std::sort(points.begin(), points.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(points, expected);
        if (c.keyed > 0) {
            EXPECT_EQ(db.importer.calls[2], "point 0 0 0.5"); // database order is key order: k0 first
        }
        EXPECT_EQ(db.importer.calls.back(), "endImport");
    }
}

TEST(AttributeSplit, StatementTextAndTheMatchingOfRows)
{
    // Each point takes the character code of its key as x, so "point 97" is the sounding with key
    // a and "point 98" the one with key b.
    AttributeLayer db;
    // Layer order c, b, a, x (unknown), b again; the database returns keys in its own (sorted) order.
    for (const char *key : {"c", "b", "a", "x", "b"})
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, key, key[0], 1, 0, false), 0);
    db.addRow("'a'", "1.25");
    db.addRow("'b'", "2.5");
    db.addRow("'c'", "NULL"); // a key without a value is no match
    EXPECT_EQ(db.run(), 0);
    ASSERT_EQ(db.statements.size(), 1u);
    // A repeated key is repeated in the list too. The attribute stands without quotes, which is
    // why its name has to pass a check before a statement is built.
    EXPECT_EQ(db.statements[0], "SELECT \"id\",depth FROM \"soundings\" WHERE \"id\" IN ('c','b','a','x','b');");
    EXPECT_EQ(db.importer.calls, (Calls{"startImport", "startSounding", "point 97 1 1.25", "endSounding",
                                        "startSounding", "point 98 1 2.5", "endSounding", "endImport"}));
}

TEST(AttributeSplit, RowsInReverseOrderAndRepeatedRows)
{
    AttributeLayer db;
    // The new table has no primary key, so it accepts the same key twice and has no index that
    // would sort the rows.
    ASSERT_EQ(db.connection->execute("DROP TABLE soundings; CREATE TABLE soundings (id TEXT, depth REAL);"), 0);
    for (const char *key : {"a", "b", "c"})
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, key, key[0], 0, 0, false), 0);
    // Without an index the rows come in insertion order: c, b, a, and b twice.
    db.addRow("'c'", "3");
    db.addRow("'b'", "2");
    // By the time this row is read, the only sounding with key b has been sent with height 2, so
    // the 20 finds no point left.
    db.addRow("'b'", "20");
    db.addRow("'a'", "1");
    EXPECT_EQ(db.run(), 0);
    EXPECT_EQ(db.importer.calls,
              (Calls{"startImport", "startSounding", "point 99 0 3", "endSounding", "startSounding", "point 98 0 2",
                     "endSounding", "startSounding", "point 97 0 1", "endSounding", "endImport"}));
}

TEST(AttributeSplit, IntegerKeyColumnsMatchTheKeyText)
{
    AttributeLayer db;
    ASSERT_EQ(db.connection->execute("DROP TABLE soundings;"
                                     "CREATE TABLE soundings (id INTEGER PRIMARY KEY, depth REAL);"
                                     "INSERT INTO soundings VALUES (17, 1.5), (4, 2.5);"),
              0);
    ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "17", 1, 1, 0, false), 0);
    // Even if the database takes '04' as the number 4 and returns that row, the row's key reads
    // "4". Keys are compared as text, so the sounding gets no height and is not sent.
    ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "04", 2, 2, 0, false), 0); // text "04" is not 4's text
    EXPECT_EQ(db.run(), 0);
    EXPECT_EQ(db.importer.calls, (Calls{"startImport", "startSounding", "point 1 1 1.5", "endSounding", "endImport"}));
}

TEST(AttributeSplit, RowsMatchTheirKeysAsUnicodeText)
{
    AttributeLayer db;
    // A case-blind key column returns rows whose text differs from the key asked for.
    ASSERT_EQ(db.connection->execute("DROP TABLE soundings;"
                                     "CREATE TABLE soundings (id TEXT COLLATE NOCASE PRIMARY KEY, depth REAL);"
                                     "INSERT INTO soundings VALUES (CAST(X'EFBFBD' AS TEXT), 1), ('\xC3\xA9', 2),"
                                     " ('AB', 3), ('cd', 4);"),
              0);
    // A key that is not UTF-8 is asked for as the replacement character it
    // reads as. The soundings lie at x = 1 to 5 in layer order.
    const char *keys[] = {"\xFF", "\xC3\xA9", "Ab", "cd", "\xC3\xA9"};
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, keys[i], i + 1, 0, 0, false), 0);
    // The rows follow the bytes of their keys: cd, then C3 A9, then EF BF BD. That is why the
    // soundings arrive with x = 4, 2 and 1.
    EXPECT_EQ(db.run(), 0);
    ASSERT_EQ(db.statements.size(), 1u);
    EXPECT_NE(db.statements[0].find("IN ('\xEF\xBF\xBD','\xC3\xA9','Ab','cd','\xC3\xA9');"), std::string::npos);
    // "AB" is not the key "Ab"; the repeated key arrives once, as its first sounding.
    EXPECT_EQ(db.importer.calls,
              (Calls{"startImport", "startSounding", "point 4 0 4", "endSounding", "startSounding", "point 2 0 2",
                     "endSounding", "startSounding", "point 1 0 1", "endSounding", "endImport"}));
}

TEST(AttributeSplit, KeysAndNamesCannotChangeTheStatement)
{
    {
        SCOPED_TRACE("keys with apostrophes");
        AttributeLayer db;
        const char *hostile = "x'); DROP TABLE soundings; --";
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "O'Brien", 1, 2, 0, false), 0);
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, hostile, 3, 4, 0, false), 0);
        db.addRow("'O''Brien'", "4.5");
        db.addRow("'x''); DROP TABLE soundings; --'", "6.5");
        EXPECT_EQ(db.run(), 0);
        ASSERT_EQ(db.statements.size(), 1u);
        // Each apostrophe within a key is doubled, so the whole key stays inside one literal and
        // is looked up like any other.
        EXPECT_NE(db.statements[0].find("IN ('O''Brien','x''); DROP TABLE soundings; --');"), std::string::npos);
        EXPECT_EQ(db.importer.calls, (Calls{"startImport", "startSounding", "point 1 2 4.5", "endSounding",
                                            "startSounding", "point 3 4 6.5", "endSounding", "endImport"}));
        // Both rows must still be there; had the text in the key run as a statement, the count
        // would be -1.
        EXPECT_EQ(db.rowCount(), 2);
    }
    struct Names {
        const char *keyColumn;
        const char *table;
    };
    const Names hostileNames[] = {
        {"id", "soundings\"; DROP TABLE soundings; --"},
        {"id\" IN ('a') OR 1=1; DROP TABLE soundings; --", "soundings"},
        // A key column that does not exist, named like a key: still a name, never the text 'a'.
        {"a", "soundings"},
    };
    for (const Names &names : hostileNames) {
        SCOPED_TRACE(names.table);
        AttributeLayer db(TUVIKFLSchemaConfig::TYPE_SOUNDINGS, names.keyColumn, names.table);
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "a", 1, 2, 0, false), 0);
        // This row would expose a key column read as text: 'a' IN ('a') is true for every row, so
        // a point would be sent.
        db.addRow("'a'", "1");
        // The crafted name is only the name of a table or column that does not
        // exist: the lookup fails, that batch yields nothing, the export goes on.
        EXPECT_EQ(db.run(), 0);
        EXPECT_EQ(db.statements.size(), 1u);
        EXPECT_EQ(db.importer.calls, (Calls{"startImport", "endImport"}));
        EXPECT_EQ(db.rowCount(), 1);
    }
}

TEST(AttributeSplit, AttributeNamesOtherThanLettersDigitsAndUnderscoresRunNoStatement)
{
    // Each name holds at least one character outside the permitted set: a space, a semicolon, a
    // quotation mark, a hyphen or an apostrophe.
    const char *refused[] = {"depth x", "depth;DROP TABLE soundings", "\"depth\"", "depth--", "d'"};
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        AttributeLayer db;
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "a", 1, 2, 0, false), 0);
        db.addRow("'a'", "1");
        // A distinct close status shows how the export ends: it runs through to endImport and
        // returns what closing the source returned, not an error of its own.
        db.layer.closeStatus = 61;
        EXPECT_EQ(db.run(name), 61);
        EXPECT_TRUE(db.statements.empty());
        EXPECT_EQ(db.importer.calls, (Calls{"startImport", "endImport"}));
    }
    AttributeLayer db;
    ASSERT_EQ(db.connection->execute("ALTER TABLE soundings ADD COLUMN Tiefe_2 REAL;"), 0);
    ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "a", 1, 2, 0, false), 0);
    // The two values fill depth and Tiefe_2 in that order, so a height of 8 proves that the named
    // column was read.
    db.addRow("'a'", "1, 8");
    EXPECT_EQ(db.run("Tiefe_2"), 0);
    EXPECT_EQ(db.importer.calls, (Calls{"startImport", "startSounding", "point 1 2 8", "endSounding", "endImport"}));
}

TEST(AttributeSplit, AttributeNamesThatReadNoColumnAreRefused)
{
    // Each would stand in the statement as a literal or an unknown name, and
    // a literal would arrive as every point's height.
    const char *refused[] = {"5", "1e3", "NULL", "CURRENT_DATE", "FALSE", "height"};
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        AttributeLayer db;
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "a", 1, 2, 0, false), 0);
        db.addRow("'a'", "1");
        // These names consist of permitted characters but match no column of the table. Unlike the
        // names in the test above, they end the export with an error and without endImport.
        EXPECT_EQ(db.run(name), ExportStatus::NO_SUCH_ATTRIBUTE);
        EXPECT_TRUE(db.statements.empty());
        EXPECT_EQ(db.importer.calls, (Calls{"startImport"}));
        EXPECT_EQ(db.layer.closes, db.layer.opens);
    }
    // Column names are matched as the statement matches them, without regard to case.
    AttributeLayer db;
    ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "a", 1, 2, 0, false), 0);
    db.addRow("'a'", "7");
    EXPECT_EQ(db.run("DEPTH"), 0);
    EXPECT_EQ(db.importer.calls, (Calls{"startImport", "startSounding", "point 1 2 7", "endSounding", "endImport"}));
}

TEST(AttributeSplit, SchemaTypeChoosesTheKind)
{
    struct Case {
        unsigned long type;
        long status;
        Calls calls;
    };
    // The layer below holds a line and one point of each kind, whatever its type. Position and
    // height tell which kind was sent: 1 and 10 for the symbol, 2 and 20 for the sounding, 3 and
    // 30 for the spot height. Line, area and name layers are refused although they hold points,
    // and type 64 ends normally with nothing sent.
    const Case cases[] = {
        {TUVIKFLSchemaConfig::TYPE_SYMBOLS,
         0,
         {"startImport", "startSymbol", "point 1 1 10", "endSymbol", "endImport"}},
        {TUVIKFLSchemaConfig::TYPE_SOUNDINGS,
         0,
         {"startImport", "startSounding", "point 2 2 20", "endSounding", "endImport"}},
        {TUVIKFLSchemaConfig::TYPE_SPOTHEIGHTS,
         0,
         {"startImport", "startSpotHeight", "point 3 3 30", "endSpotHeight", "endImport"}},
        {TUVIKFLSchemaConfig::TYPE_LINES, ExportStatus::NOT_A_POINT_LAYER, {"startImport"}},
        {TUVIKFLSchemaConfig::TYPE_AREAS, ExportStatus::NOT_A_POINT_LAYER, {"startImport"}},
        {TUVIKFLSchemaConfig::TYPE_NAMES, ExportStatus::NOT_A_POINT_LAYER, {"startImport"}},
        {64, 0, {"startImport", "endImport"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        AttributeLayer db(c.type);
        ASSERT_EQ(db.layer.addLine({5, 5, 6, 6}, 2), 0);
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SYMBOL, "y", 1, 1, 0, false), 0);
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "s", 2, 2, 0, false), 0);
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SPOTHEIGHT, "h", 3, 3, 0, false), 0);
        db.addRow("'y'", "10");
        db.addRow("'s'", "20");
        db.addRow("'h'", "30");
        EXPECT_EQ(db.run(), c.status);
        EXPECT_EQ(db.importer.calls, c.calls);
        // The source is closed once in every case, the refused layer types included.
        EXPECT_EQ(db.layer.closes, 1);
    }
    // Any other type returns the status of the query.
    AttributeLayer other(64);
    other.layer.queryStatus = 62;
    EXPECT_EQ(other.run(), 62);
    EXPECT_EQ(other.importer.calls, (Calls{"startImport"}));
}

TEST(AttributeSplit, ConvertsPositionsAndToleratesAMissingDatabase)
{
    AttributeLayer db(TUVIKFLSchemaConfig::TYPE_SOUNDINGS, "id", "soundings",
                      scaledSystem(1000, 2000, 0, 0.01, 0.01, 0.1));
    // The scaler gives x = 1000 + 250 * 0.01 = 1002.5 and y = 2000 + 300 * 0.01 = 2003. The height
    // 12.5 comes from the row and is not scaled, and the stored 99 is not used.
    ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, "a", 250, 300, 99, true), 0);
    db.addRow("'a'", "12.5");
    EXPECT_EQ(db.run(), 0);
    EXPECT_EQ(db.importer.calls,
              (Calls{"startImport", "startSounding", "point 1002.5 2003 12.5", "endSounding", "endImport"}));

    // Lookups that cannot run cost only their points.
    db.layer.getTextualAttributes().setDBAttributes(TUVIKDBAttributes("id", {TUVIKUString("missing")}, db.connection));
    EXPECT_EQ(db.run(), 0);
    // The missing table shows only when the statement runs, so one statement is recorded even
    // though nothing comes back.
    EXPECT_EQ(db.statements.size(), 1u);
    db.layer.getTextualAttributes().setDBAttributes(TUVIKDBAttributes("id", {}, db.connection)); // no table 0
    EXPECT_EQ(db.run(), 0);
    db.layer.getTextualAttributes().setDBAttributes(TUVIKDBAttributes("id", {TUVIKUString("soundings")}, nullptr));
    EXPECT_EQ(db.run(), 0);
    db.layer.getTextualAttributes().removeDBAttributes();
    EXPECT_EQ(db.run(), 0);
    // Because run clears the list, this speaks only for the last run, the one without database
    // attributes.
    EXPECT_TRUE(db.statements.empty());
    EXPECT_EQ(db.importer.calls, (Calls{"startImport", "endImport"}));
}

TEST(AttributeSplit, FailuresOfTheSourceAndTheImporterEndTheExport)
{
    AttributeLayer db;
    for (int i = 0; i < 60; ++i) {
        // Counting from 100 gives every key the same length, so text order equals layer order. The
        // second export below relies on this when it expects soundings 0 and 1 first.
        const std::string key = "k" + std::to_string(100 + i);
        ASSERT_EQ(addPoint(db.layer, TUVIKFileLayer::POINT_SOUNDING, key.c_str(), i, i, 0, false), 0);
        db.addRow("'" + key + "'", "1");
    }
    // The 55th read fails: the first batch was sent, the gathered four are not.
    db.layer.makeFaulty().fault = {"snd", 55, 63};
    EXPECT_EQ(db.run(), 63);
    EXPECT_EQ(db.statements.size(), 1u);
    // One startImport and three calls for each of the 50 soundings in the first batch; endImport
    // is missing because the export failed.
    EXPECT_EQ(db.importer.calls.size(), 1u + 50u * 3u);
    EXPECT_EQ(db.layer.closes, 1);

    // Removes the failing source, so the next export reads the layer itself and only the importer
    // can fail.
    db.layer.faulty.reset();
    RecordingImporter failing;
    failing.failAtPoint = 2;
    failing.failingPointStatus = 64;
    TUVIKLayerExporter exporter(db.layer);
    EXPECT_EQ(exporter.exportTo(failing, TUVIKUString("depth")), 64);
    EXPECT_EQ(failing.calls,
              (Calls{"startImport", "startSounding", "point 0 0 1", "endSounding", "startSounding", "point 1 1 1"}));

    // Without a usable scaler (none, or one in error) the positions cannot be converted.
    for (const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys :
         {TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(), scaledSystem(0, 0, 0, 0, 1, 1)}) {
        AttributeLayer unscaled(TUVIKFLSchemaConfig::TYPE_SOUNDINGS, "id", "soundings", coSys);
        ASSERT_EQ(addPoint(unscaled.layer, TUVIKFileLayer::POINT_SOUNDING, "a", 1, 1, 0, false), 0);
        unscaled.addRow("'a'", "1");
        EXPECT_EQ(unscaled.run(), ExportStatus::NO_SCALER);
        EXPECT_EQ(unscaled.importer.calls, (Calls{"startImport"}));
        // The scaler is checked before the first lookup, so no statement is spent on points that
        // could not be placed.
        EXPECT_TRUE(unscaled.statements.empty());
    }
}
