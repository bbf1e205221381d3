// The append path for tables filled in bulk: the same checks, conversions,
// defaults and errors as AddNew and Update, records that commit and roll back
// with the workspace, and a table kept from being deleted while it is open.

#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using vb::Variant;

namespace {

// BUF gives each refusal its own trigger: RNAME is ten characters and rejects zero-length text,
// REQ is required but accepts zero-length text, TAGNO is a 16-bit Integer, and BUFTAG forbids two
// records with the same TAGNO and LDATE. ID and DEFN are filled by the counter and the default.
const QString kTables = QStringLiteral(R"(
table BUF
  field ID Long autoincr
  field TAGNO Integer
  field LDATE Text 8 zerolength
  field RNAME Text 10
  field REQ Text 5 required zerolength
  field DEFN Integer default=42
  index BUFTAG unique : TAGNO, LDATE
)");

// The database is opened in its own workspace, wksAPP, so the transaction test can begin, roll
// back and commit on the workspace that holds it.
class AppenderTest : public DaoTest
{
protected:
    void SetUp() override
    {
        ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksAPP"), QStringLiteral("admin"),
                                            QString());
        db = makeDb(QStringLiteral("A.MDB"), kTables, ws);
    }
    // The records in insertion order, every field as its debug text.
    QStringList rows()
    {
        QStringList out;
        Recordset rs = db.OpenRecordset(QStringLiteral("BUF"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                f << rs.Fields(i).Value().debugText();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
    dao::Workspace ws;
    dao::Database db;
};

// Append takes its values by position in this order; ID and DEFN are left out so the counter and
// the default supply them.
const QStringList kFields = {QStringLiteral("TAGNO"), QStringLiteral("LDATE"),
                             QStringLiteral("RNAME"), QStringLiteral("REQ")};

TEST_F(AppenderTest, AppendsConvertedValuesWithDefaultsAndCounters)
{
    // The table name is matched without regard to case.
    dao::Appender app = db.OpenAppender(QStringLiteral("buf"), kFields);
    app.Append({Variant(3), Variant(QStringLiteral("20240101")), Variant(QStringLiteral("SMITH")),
                Variant(QStringLiteral(""))});
    // The text 4 is converted to Integer(4), and the empty Variant stores Null in RNAME.
    app.Append({Variant(QStringLiteral("4")), Variant(QStringLiteral("20240102")), Variant(),
                Variant(QStringLiteral("x"))});
    Recordset rs = db.OpenRecordset(QStringLiteral("BUF"));
    rs.MoveLast();
    // LastModified is the bookmark of the record appended last, which is the table's final record
    // at this point.
    EXPECT_EQ(app.LastModified(), rs.Bookmark());
    // The counter goes on across the two paths.
    rs.AddNew();
    rs.setField(QStringLiteral("TAGNO"), Variant(5));
    rs.setField(QStringLiteral("REQ"), Variant(QStringLiteral("")));
    rs.Update();
    rs.Close();
    // Every row gets DEFN 42, the third row's ID 3 continues the appender's two, and fields never
    // set stay Null.
    EXPECT_EQ(rows().join(QLatin1Char('\n')).toStdString(),
              "Long(1)|Integer(3)|String(\"20240101\")|String(\"SMITH\")|String(\"\")|Integer(42)\n"
              "Long(2)|Integer(4)|String(\"20240102\")|Null|String(\"x\")|Integer(42)\n"
              "Long(3)|Integer(5)|Null|Null|String(\"\")|Integer(42)");
}

// Every value AddNew/Update refuses, the appender refuses with the same number
// and writes nothing.
TEST_F(AppenderTest, RefusesWhatUpdateRefusesWithTheSameNumber)
{
    {
        // The seed record (1, 20240101) makes the duplicate-key case collide with BUFTAG.
        Recordset seed = db.OpenRecordset(QStringLiteral("BUF"));
        seed.AddNew();
        seed.setField(QStringLiteral("TAGNO"), Variant(1));
        seed.setField(QStringLiteral("LDATE"), Variant(QStringLiteral("20240101")));
        seed.setField(QStringLiteral("REQ"), Variant(QStringLiteral("")));
        seed.Update();
    }
    struct Case
    {
        const char* what;
        std::vector<Variant> values;
        int number;
    };
    // 40000 is beyond the Integer maximum of 32767, and ABCDEFGHIJK is eleven characters against
    // RNAME's ten.
    const Case cases[] = {
        {"text for a number",
         {Variant(QStringLiteral("abc")), Variant(), Variant(), Variant(QStringLiteral(""))},
         dao::errDataConversion},
        {"too big for an Integer",
         {Variant(40000), Variant(), Variant(), Variant(QStringLiteral(""))},
         dao::errNumericOverflow},
        {"a required field Null",
         {Variant(2), Variant(), Variant(), Variant()},
         dao::errNullInRequiredField},
        {"a zero-length text where none is allowed",
         {Variant(2), Variant(), Variant(QStringLiteral("")), Variant(QStringLiteral(""))},
         dao::errZeroLengthString},
        {"a text too long",
         {Variant(2), Variant(), Variant(QStringLiteral("ABCDEFGHIJK")),
          Variant(QStringLiteral(""))},
         dao::errFieldTooSmall},
        {"a duplicate key",
         {Variant(1), Variant(QStringLiteral("20240101")), Variant(), Variant(QStringLiteral(""))},
         dao::errDuplicateKey},
        {"too few values", {Variant(2)}, dao::errInvalidArgument},
    };
    dao::Appender app = db.OpenAppender(QStringLiteral("BUF"), kFields);
    Recordset rs = db.OpenRecordset(QStringLiteral("BUF"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DAO_ERROR(c.number, app.Append(c.values));
        // Only cases with one value per field are replayed through AddNew and Update; too few
        // values has no counterpart there.
        if (c.values.size() == static_cast<size_t>(kFields.size())) {
            // The recordset's path refuses it with the same number.
            int number = 0;
            try {
                rs.AddNew();
                for (int k = 0; k < kFields.size(); ++k)
                    rs.setField(kFields[k], c.values[static_cast<size_t>(k)]);
                rs.Update();
            } catch (const dao::DaoError& e) {
                number = e.number();
            }
            EXPECT_EQ(number, c.number);
            // A refused step can leave the recordset in add mode; CancelUpdate drops the pending
            // record so the next case starts with a fresh AddNew.
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        }
    }
    // Only the seed remains, so neither path wrote a refused record.
    EXPECT_EQ(rs.RecordCount(), 1);
    // An unknown field and an unknown table are refused when the appender is opened, before any
    // Append.
    EXPECT_DAO_ERROR(dao::errItemNotFound,
                     db.OpenAppender(QStringLiteral("BUF"), {QStringLiteral("NOSUCH")}));
    EXPECT_DAO_ERROR(dao::errTableNotFound,
                     db.OpenAppender(QStringLiteral("NOSUCH"), {QStringLiteral("TAGNO")}));
}

// Appends follow the workspace transaction: the three rolled-back records are gone, and the same
// TAGNO values then commit without a duplicate-key clash.
TEST_F(AppenderTest, RecordsCommitAndRollBackWithTheWorkspace)
{
    dao::Appender app = db.OpenAppender(QStringLiteral("BUF"), kFields);
    ws.BeginTrans();
    for (int t = 1; t <= 3; ++t)
        app.Append({Variant(t), Variant(), Variant(), Variant(QStringLiteral(""))});
    ws.Rollback();
    EXPECT_TRUE(rows().isEmpty());
    ws.BeginTrans();
    for (int t = 1; t <= 3; ++t)
        app.Append({Variant(t), Variant(), Variant(), Variant(QStringLiteral(""))});
    ws.CommitTrans();
    EXPECT_EQ(rows().size(), 3);
}

TEST_F(AppenderTest, KeepsItsTableAndClosesWithItsDatabase)
{
    dao::Appender app = db.OpenAppender(QStringLiteral("BUF"), kFields);
    // While the appender is open, BUF cannot be deleted.
    EXPECT_DAO_ERROR(dao::errTableInUse, db.TableDefs().Delete(QStringLiteral("BUF")));
    app.Close();
    // After Close the appender is unusable, and closing its database has the same effect on a
    // second appender.
    EXPECT_DAO_ERROR(dao::errObjectInvalid,
                     app.Append({Variant(1), Variant(), Variant(), Variant(QStringLiteral(""))}));
    dao::Appender again = db.OpenAppender(QStringLiteral("BUF"), kFields);
    db.Close();
    EXPECT_DAO_ERROR(dao::errObjectInvalid,
                     again.Append({Variant(1), Variant(), Variant(), Variant(QStringLiteral(""))}));
}

// A caller holding only a recordset opens an appender on its database; a dropped
// appender lets go of its table as Close does.
TEST_F(AppenderTest, OpensOnARecordsetsDatabaseAndLetsGoOfItsTableWhenDropped)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("BUF"));
    EXPECT_EQ(rs.database().Name(), db.Name());
    {
        // The appender ends at the closing brace without Close, which must still release BUF for
        // the Delete below.
        dao::Appender app = rs.database().OpenAppender(QStringLiteral("BUF"), kFields);
        app.Append({Variant(1), Variant(), Variant(), Variant(QStringLiteral(""))});
    }
    // The record appended through the appender counts in the recordset opened earlier.
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.Close();
    // Once the recordset is closed, it no longer reaches its database.
    EXPECT_DAO_ERROR(dao::errObjectInvalid, rs.database());
    db.TableDefs().Delete(QStringLiteral("BUF")); // 3211 while anything holds it
}

} // namespace
