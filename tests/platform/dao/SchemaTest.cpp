/*
 * Tests the schema text parser and the database builder. parseSchema turns statement lines into a
 * Schema of tables, fields and indexes, and each malformed line must throw SchemaError whose
 * message starts with the source name. The file tests load each schema file of the source tree and
 * build its database with createDatabase. They then read every table's definitions back through
 * TableDefs. A last test builds only a chosen subset of tables.
 */
#include "DaoTestSupport.h"

#include <QDir>

using namespace daotest;
using vb::Variant;

namespace {

TEST(SchemaTest, ParsesTablesFieldsAndIndexes)
{
    // The NAME default holds a '#' between doubled quotes, so a comment marker inside quotes must
    // not cut the line short.
    const dao::Schema s = dao::parseSchema(QStringLiteral(R"(# comment
database ZULQOX.MDB   # trailing comment

table QOXTAGS
  field QOXTAG Long autoincr
  field NAME Text 30 zerolength required default="A ""#"" B"
  field AMOUNT Currency default=0.5
  field FLAG Boolean default=True
  field Desc Memo zerolength
  index PrimaryKey primary unique : QOXTAG
  index CONOJOB ignorenulls : NAME, AMOUNT desc
)"));
    EXPECT_EQ(s.databaseName, QStringLiteral("ZULQOX.MDB"));
    ASSERT_EQ(s.tables.size(), 1u);
    // Looked up in lower case, so table names match regardless of letter case.
    const dao::SchemaTable& t = *s.table(QStringLiteral("qoxtags"));
    ASSERT_EQ(t.fields.size(), 5u);
    EXPECT_TRUE(t.fields[0].autoIncrement);
    EXPECT_EQ(t.fields[1].size, 30);
    EXPECT_TRUE(t.fields[1].allowZeroLength);
    EXPECT_TRUE(t.fields[1].required);
    // The default is kept as written, with the outer quotes and the doubled inner quotes, not
    // unquoted.
    EXPECT_EQ(t.fields[1].defaultValue, QStringLiteral("\"A \"\"#\"\" B\""));
    EXPECT_EQ(t.fields[2].defaultValue, QStringLiteral("0.5"));
    // Currency gets size 8 although the text gives no size for it.
    EXPECT_EQ(t.fields[2].size, 8);
    // Field names keep the case they were written in.
    EXPECT_EQ(t.fields[4].name, QStringLiteral("Desc"));
    ASSERT_EQ(t.indexes.size(), 2u);
    EXPECT_TRUE(t.indexes[0].primary && t.indexes[0].unique);
    EXPECT_TRUE(t.indexes[1].ignoreNulls);
    ASSERT_EQ(t.indexes[1].fields.size(), 2u);
    // 'desc' marks only the key field it follows; NAME, written without it, stays ascending.
    EXPECT_TRUE(t.indexes[1].fields[1].descending);
    EXPECT_FALSE(t.indexes[1].fields[0].descending);
}

TEST(SchemaTest, RefusesMalformedTextNamingTheLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"table T\n", "first statement"},
        {"database A\ndatabase B\n", "second"},
        {"database A\nfield X Long\n", "outside a table"},
        {"database A\ntable T\n field X Text\n", "size from 1 to 255"},
        {"database A\ntable T\n field X Text 256\n", "size from 1 to 255"},
        {"database A\ntable T\n field X Long 4\n", "only Text"},
        {"database A\ntable T\n field X Number\n", "unknown type"},
        {"database A\ntable T\n field X Long\n field x Long\n", "defined twice"},
        {"database A\ntable T\n field X Text 5 autoincr\n", "Long"},
        {"database A\ntable T\n field X Text 5 default=abc\n", "a default is"},
        {"database A\ntable T\n field X Text 5 default=\"abc\n", "unterminated"},
        {"database A\ntable T\n field X Long frozen\n", "unknown field option"},
        {"database A\ntable T\n field X Long\n index I : Y\n", "lacks"},
        {"database A\ntable T\n field X Long\n index I X\n", "unknown index flag"},
        {"database A\ntable T\n field X Long\n index I\n", "':'"},
        {"database A\ntable T\n field X Long\n index I : X,\n", "no field"},
        {"database A\ntable T\n field X Long\n index I : X X\n", "missing"},
        {"database A\ntable T\n field X Long\n index I : X\n index i : X\n", "twice"},
        {"database A\ntable T\n field X Long\n index P primary : X\n index Q primary : X\n",
         "two primary"},
        {"database A\ntable T\ntable t\n", "defined twice"},
        {"database A\nview V\n", "unknown statement"},
        {"", "no 'database'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            dao::parseSchema(QString::fromUtf8(c.text), QStringLiteral("X.schema"));
            ADD_FAILURE() << "accepted";
        } catch (const dao::SchemaError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
            // The source name given as the second argument must lead the message.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("X.schema"))) << e.what();
        }
    }
}

class SchemaFilesTest : public DaoTest
{
};

// Every database of schema/ builds, and reads back as written.
TEST_F(SchemaFilesTest, EverySchemaFileBuildsItsDatabase)
{
    // Without the source directory the schema files cannot be found, so the test is skipped rather
    // than failed.
    const QString source = qEnvironmentVariable("TAVRILO_SOURCE_DIR");
    if (source.isEmpty())
        GTEST_SKIP() << "TAVRILO_SOURCE_DIR not set";
    const QDir dir(source + QStringLiteral("/schema"));
    const QStringList files = dir.entryList({QStringLiteral("*.schema")}, QDir::Files);
    // With no files the loop below would pass without checking anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const dao::Schema s = dao::loadSchemaFile(dir.filePath(name));
        dao::Database db = dao::createDatabase(s, path(s.databaseName));
        for (const dao::SchemaTable& t : s.tables) {
            dao::TableDef td = db.TableDefs(t.name);
            ASSERT_EQ(td.Fields().Count(), static_cast<int>(t.fields.size()));
            for (size_t i = 0; i < t.fields.size(); ++i) {
                EXPECT_EQ(td.Fields(static_cast<int>(i)).Name(), t.fields[i].name);
                EXPECT_EQ(td.Fields(static_cast<int>(i)).Type(), t.fields[i].type);
                EXPECT_EQ(td.Fields(static_cast<int>(i)).Size(), t.fields[i].size);
            }
            ASSERT_EQ(td.Indexes().Count(), static_cast<int>(t.indexes.size()));
            for (size_t i = 0; i < t.indexes.size(); ++i)
                EXPECT_EQ(td.Indexes(static_cast<int>(i)).Fields().Count(),
                          static_cast<int>(t.indexes[i].fields.size()));
        }
        db.Close();
    }
    // loadSchema finds a schema in the directory by its database name, asked here in lower case.
    // An unknown name throws instead of returning an empty schema.
    EXPECT_EQ(dao::loadSchema(dir.path(), QStringLiteral("zulqox.mdb")).databaseName,
              QStringLiteral("ZULQOX.MDB"));
    EXPECT_THROW(dao::loadSchema(dir.path(), QStringLiteral("NOSUCH.MDB")), dao::SchemaError);
}

TEST_F(SchemaFilesTest, ChosenTablesOnly)
{
    const dao::Schema s = dao::parseSchema(
        QStringLiteral("database X.MDB\ntable A\n field F Long\ntable B\n field G Long\n"));
    // Only the listed tables are created; lower-case 'b' selects table B.
    dao::Database db = dao::createDatabase(s, path(QStringLiteral("X.MDB")), {QStringLiteral("b")});
    EXPECT_EQ(db.TableDefs().Count(), 6); // B and the five catalog tables
    // Naming a table the schema lacks throws rather than being skipped.
    EXPECT_THROW(dao::createTables(db, s, {QStringLiteral("C")}), dao::SchemaError);
}

} // namespace
