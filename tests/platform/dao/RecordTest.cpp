/*
 * Tests of records in one table that has a field of each type. Each test starts from a fresh R.MDB
 * made by makeDb from kAllTypes, with the table-type recordset rs on ALLTYPES, and adds rows
 * through addValid. The tests check field types and sizes, values read back after a reopen,
 * defaults and the counter, refused values and keys, and edit modes. They also check write
 * conflicts met through a second workspace, bookmarks across recordsets and reopens, and objects
 * used after a close.
 */
#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using vb::Variant;

namespace {

// The schema given to makeDb. REQ is required, so a new record needs a value there. DEFT's default
// "A""B" is read back as A"B: the doubled quote stands for one. IUNIQUE refuses a second record
// with the same I.
const QString kAllTypes = QStringLiteral(R"(
table ALLTYPES
  field ID Long autoincr
  field B Boolean
  field BY Byte
  field I Integer
  field L Long
  field C Currency
  field S Single
  field D Double
  field DT Date
  field T Text 8
  field TZ Text 8 zerolength
  field M Memo zerolength
  field BIN Binary
  field LB LongBinary
  field G GUID
  field REQ Text 5 required zerolength
  field DEFT Text 6 zerolength default="A""B"
  field DEFN Integer default=42
  field DEFB Boolean default=True
  index PrimaryKey primary unique : ID
  index IUNIQUE unique : I
)");

class RecordTest : public DaoTest
{
protected:
    // Each test gets its own R.MDB, so a test may reopen it by path or open it from a second
    // workspace without meeting another test's rows.
    void SetUp() override
    {
        db = makeDb(QStringLiteral("R.MDB"), kAllTypes);
        rs = db.OpenRecordset(QStringLiteral("ALLTYPES"), dao::dbOpenTable);
    }
    // Leaves rs in dbEditAdd with REQ set to a zero-length string, which REQ allows. Without it,
    // every Update fails with errNullInRequiredField, as the REQ case below shows. All other
    // fields keep their defaults or Null.
    void addValid()
    {
        rs.AddNew();
        rs.setField(QStringLiteral("REQ"), Variant(""));
    }
    dao::Database db;
    Recordset rs;
};

TEST_F(RecordTest, FieldsReportTheirTypeAndTheEnginesSize)
{
    struct Case
    {
        const char* name;
        int type;
        int size;
    };
    // The engine's sizes: Memo and LongBinary give 0, Text gives its declared length (8), GUID
    // gives 16.
    const Case cases[] = {
        {"B", dao::dbBoolean, 1}, {"BY", dao::dbByte, 1},       {"I", dao::dbInteger, 2},
        {"L", dao::dbLong, 4},    {"C", dao::dbCurrency, 8},    {"S", dao::dbSingle, 4},
        {"D", dao::dbDouble, 8},  {"DT", dao::dbDate, 8},       {"T", dao::dbText, 8},
        {"M", dao::dbMemo, 0},    {"LB", dao::dbLongBinary, 0}, {"G", dao::dbGUID, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Looked up in lower case but named in the declared spelling, so the lookup ignores case;
        // the same holds for the table name at the TableDefs lookup.
        dao::Field f = rs.Fields(QString::fromLatin1(c.name).toLower());
        EXPECT_EQ(f.Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(f.Type(), c.type);
        EXPECT_EQ(f.Size(), c.size);
        dao::Field d = db.TableDefs(QStringLiteral("alltypes")).Fields(QString::fromLatin1(c.name));
        EXPECT_EQ(d.Type(), c.type);
        EXPECT_EQ(d.Size(), c.size);
    }
    EXPECT_FALSE(rs.Fields(QStringLiteral("T")).AllowZeroLength());
    EXPECT_TRUE(rs.Fields(QStringLiteral("TZ")).AllowZeroLength());
    EXPECT_DAO_ERROR(dao::errItemNotFound, rs.Fields(QStringLiteral("NOSUCH")));
}

// Each value is converted to its field's type when set: 5 becomes True, "200" becomes Byte 200,
// and 0.1 stored in a Single reads back as 0.1f.
TEST_F(RecordTest, ValuesRoundTripWithTheirTypesAndSurviveAReopen)
{
    addValid();
    rs.setField(QStringLiteral("B"), Variant(5));
    rs.setField(QStringLiteral("BY"), Variant("200"));
    rs.setField(QStringLiteral("I"), Variant(2.5)); // half to even
    rs.setField(QStringLiteral("L"), Variant(-2000000000));
    rs.setField(QStringLiteral("C"), Variant(vb::Currency::fromRaw(123456789)));
    rs.setField(QStringLiteral("S"), Variant(0.1));
    rs.setField(QStringLiteral("D"), Variant(0.1));
    rs.setField(QStringLiteral("DT"), Variant("02/29/2024 13:30"));
    rs.setField(QStringLiteral("T"), Variant("AbC "));
    rs.setField(QStringLiteral("M"), Variant(QString(5000, QLatin1Char('m'))));
    rs.setField(QStringLiteral("LB"), Variant(QStringLiteral("\x01\xff")));
    rs.Update();
    // The bookmark outlives the close: the reopened recordset finds the same row by it.
    const QString bm = rs.LastModified();
    db.Close();

    dao::Database again = dao::DBEngine::OpenDatabase(path(QStringLiteral("R.MDB")));
    Recordset r = again.OpenRecordset(QStringLiteral("ALLTYPES"));
    r.setBookmark(bm);
    auto v = [&](const char* f) { return r.Fields(QString::fromLatin1(f)).Value(); };
    EXPECT_EQ(v("B").type(), vb::VarType::Boolean);
    EXPECT_TRUE(v("B").booleanValue());
    EXPECT_EQ(v("BY").type(), vb::VarType::Byte);
    EXPECT_EQ(v("BY").byteValue(), 200);
    EXPECT_EQ(v("I").type(), vb::VarType::Integer);
    EXPECT_EQ(v("I").integerValue(), 2);
    EXPECT_EQ(v("L").longValue(), -2000000000);
    EXPECT_EQ(v("C").currencyValue().raw(), 123456789);
    EXPECT_EQ(v("S").type(), vb::VarType::Single);
    EXPECT_EQ(v("S").singleValue(), 0.1f);
    EXPECT_EQ(v("D").doubleValue(), 0.1);
    EXPECT_EQ(v("DT").type(), vb::VarType::Date);
    EXPECT_EQ(v("DT").dateValue(), vb::CDate(Variant("02/29/2024 13:30")));
    EXPECT_EQ(v("T").stringValue(), QStringLiteral("AbC "));
    EXPECT_EQ(v("M").stringValue().size(), 5000);
    EXPECT_EQ(v("LB").stringValue(), QStringLiteral("\x01\xff"));
    // The counter starts at 1, and G, never set, stays Null.
    EXPECT_EQ(v("ID").longValue(), 1);
    EXPECT_TRUE(v("G").isNull());
}

TEST_F(RecordTest, NewRecordsTakeDefaultsElseNullAndCountUp)
{
    addValid();
    // A default is already in the field while the AddNew is open, before any Update.
    EXPECT_EQ(rs.Fields(QStringLiteral("DEFT")).Value().stringValue(), QStringLiteral("A\"B"));
    rs.Update();
    addValid();
    // An explicit Null is kept: the default fills only a field left unset, so this record reads
    // DEFN as Null while the first reads 42.
    rs.setField(QStringLiteral("DEFN"), Variant::Null());
    rs.Update();
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).Value().longValue(), 2);
    EXPECT_TRUE(rs.Fields(QStringLiteral("DEFN")).Value().isNull());
    EXPECT_TRUE(rs.Fields(QStringLiteral("T")).Value().isNull());
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(QStringLiteral("DEFN")).Value().integerValue(), 42);
    EXPECT_EQ(rs.Fields(QStringLiteral("DEFB")).Value().booleanValue(), true);
    EXPECT_EQ(rs.Fields(QStringLiteral("DEFT")).Value().stringValue(), QStringLiteral("A\"B"));
    // A counter value is never handed out twice, even after a delete.
    rs.MoveLast();
    rs.Delete();
    addValid();
    rs.Update();
    rs.setBookmark(rs.LastModified());
    // ID 2 was deleted, yet the next record gets 3, not 2.
    EXPECT_EQ(rs.Fields(QStringLiteral("ID")).Value().longValue(), 3);
}

TEST_F(RecordTest, UpdateRefusesValuesTheFieldCannotHold)
{
    struct Case
    {
        const char* field;
        Variant value;
        // A case's error may come from setField or from Update, so both run in one checked block.
        int error; // at assignment (3421) or at Update
    };
    const Case cases[] = {
        {"BY", Variant(256), dao::errNumericOverflow},
        {"BY", Variant(-1), dao::errNumericOverflow},
        {"I", Variant(32768), dao::errNumericOverflow},
        {"L", Variant(3000000000.0), dao::errNumericOverflow},
        {"S", Variant(1e300), dao::errNumericOverflow},
        {"DT", Variant(3000000.0), dao::errNumericOverflow},
        {"T", Variant("123456789"), dao::errFieldTooSmall},
        {"T", Variant(""), dao::errZeroLengthString},
        {"REQ", Variant::Null(), dao::errNullInRequiredField},
        {"L", Variant("abc"), dao::errDataConversion},
        {"DT", Variant("not a date"), dao::errDataConversion},
        {"B", Variant("maybe"), dao::errDataConversion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + vb::CStr(Variant(c.error)).toStdString());
        addValid();
        EXPECT_DAO_ERROR(c.error, {
            rs.setField(QString::fromLatin1(c.field), c.value);
            rs.Update();
        });
        // The refusal leaves the AddNew open; CancelUpdate drops it, so no case adds a row and the
        // count below stays 0.
        EXPECT_EQ(rs.EditMode(), dao::dbEditAdd); // the edit stays open to be mended
        rs.CancelUpdate();
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    // The text fits exactly.
    addValid();
    // Eight characters fill Text 8 exactly; the nine-character case above was refused.
    rs.setField(QStringLiteral("T"), Variant("12345678"));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(RecordTest, DuplicatesAndNullKeysAreRefused)
{
    addValid();
    rs.setField(QStringLiteral("I"), Variant(1));
    rs.Update();
    addValid();
    rs.setField(QStringLiteral("I"), Variant(1));
    EXPECT_DAO_ERROR(dao::errDuplicateKey, rs.Update());
    rs.setField(QStringLiteral("I"), Variant(2));
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 2);

    // A second database whose primary key is a text field. An AddNew that never sets A leaves the
    // key Null, which Update refuses with errNullInIndex.
    dao::Database k = makeDb(QStringLiteral("K.MDB"), QStringLiteral(R"(
table P
  field A Text 5 zerolength
  index PrimaryKey primary : A
)"));
    Recordset p = k.OpenRecordset(QStringLiteral("P"));
    p.AddNew();
    EXPECT_DAO_ERROR(dao::errNullInIndex, p.Update());
    p.setField(QStringLiteral("A"), Variant("x"));
    p.Update();
    p.AddNew();
    p.setField(QStringLiteral("A"), Variant("X")); // unique without regard to case
    EXPECT_DAO_ERROR(dao::errDuplicateKey, p.Update());
}

TEST_F(RecordTest, EditingNeedsAddNewOrEditAndAMoveDropsTheEdit)
{
    // With no AddNew or Edit open, both setField and Update are refused. Edit on the empty table
    // has no current record.
    EXPECT_DAO_ERROR(dao::errUpdateWithoutEdit, rs.setField(QStringLiteral("L"), Variant(1)));
    EXPECT_DAO_ERROR(dao::errUpdateWithoutEdit, rs.Update());
    EXPECT_DAO_ERROR(dao::errNoCurrentRecord, rs.Edit());
    addValid();
    rs.setField(QStringLiteral("L"), Variant(1));
    rs.Update();
    rs.MoveFirst();
    rs.Edit();
    rs.setField(QStringLiteral("L"), Variant(2));
    EXPECT_EQ(rs.Fields(QStringLiteral("L")).Value().longValue(), 2);
    rs.MoveFirst(); // drops the edit
    EXPECT_EQ(rs.EditMode(), dao::dbEditNone);
    EXPECT_EQ(rs.Fields(QStringLiteral("L")).Value().longValue(), 1);
    rs.Edit();
    rs.setField(QStringLiteral("L"), Variant(3));
    rs.CancelUpdate();
    EXPECT_EQ(rs.Fields(QStringLiteral("L")).Value().longValue(), 1);
    rs.Edit();
    // Assigning to a Field sets the edit's value as setField does.
    rs.Fields(QStringLiteral("L")) = Variant(4);
    rs.Update();
    EXPECT_EQ(rs.Fields(QStringLiteral("L")).Value().longValue(), 4);
    // After Update the current record is the one just modified.
    EXPECT_EQ(rs.LastModified(), rs.Bookmark());
}

TEST_F(RecordTest, AnEditMeetingAnotherUsersChangeFails)
{
    addValid();
    rs.Update();
    rs.MoveFirst();
    // A second workspace on the same file stands for another user.
    dao::Workspace other = dao::DBEngine::CreateWorkspace(QStringLiteral("wksOTHER"),
                                                          QStringLiteral("admin"), QString());
    Recordset theirs =
        other.OpenDatabase(path(QStringLiteral("R.MDB"))).OpenRecordset(QStringLiteral("ALLTYPES"));
    // rs takes its edit before the other user's change is saved. Its Update then finds the record
    // changed and fails, rather than overwriting 7 with 8.
    rs.Edit();
    theirs.Edit();
    theirs.setField(QStringLiteral("L"), Variant(7));
    theirs.Update();
    rs.setField(QStringLiteral("L"), Variant(8));
    EXPECT_DAO_ERROR(dao::errWriteConflict, rs.Update());
    rs.CancelUpdate();
    rs.Edit(); // reads the record afresh
    EXPECT_EQ(rs.Fields(QStringLiteral("L")).Value().longValue(), 7);
}

TEST_F(RecordTest, BookmarksNameTheSameRecordEverywhere)
{
    for (int i = 1; i <= 3; ++i) {
        addValid();
        rs.setField(QStringLiteral("L"), Variant(i * 10));
        rs.Update();
    }
    // Rows hold L = 10, 20, 30; bm names the second.
    rs.MoveFirst();
    rs.MoveNext();
    const QString bm = rs.Bookmark();
    EXPECT_FALSE(bm.trimmed().isEmpty());

    dao::Workspace ws2 = dao::DBEngine::CreateWorkspace(QStringLiteral("wksTWO"),
                                                        QStringLiteral("admin"), QString());
    Recordset other =
        ws2.OpenDatabase(path(QStringLiteral("R.MDB"))).OpenRecordset(QStringLiteral("ALLTYPES"));
    // The other recordset follows IUNIQUE, where the three first rows, with I Null, come first.
    other.setIndex(QStringLiteral("IUNIQUE"));
    for (int i = 0; i < 5; ++i) { // rows added elsewhere do not move it
        addValid();
        rs.setField(QStringLiteral("I"), Variant(-i));
        rs.Update();
    }
    other.setBookmark(bm);
    EXPECT_EQ(other.Fields(QStringLiteral("L")).Value().longValue(), 20);
    other.MoveNext(); // and moves go on in the recordset's own order: Nulls first
    EXPECT_EQ(other.Fields(QStringLiteral("L")).Value().longValue(), 30);
    other.MoveNext();
    EXPECT_EQ(other.Bookmark(), rs.LastModified());
    ws2.Close();

    db.Close();
    // Opened here as R.mdb; the test expects the same database, with bm still naming the row with
    // L = 20.
    dao::Database again = dao::DBEngine::OpenDatabase(path(QStringLiteral("R.mdb")));
    Recordset r = again.OpenRecordset(QStringLiteral("ALLTYPES"));
    r.setBookmark(bm);
    EXPECT_EQ(r.Fields(QStringLiteral("L")).Value().longValue(), 20);
    r.Delete();
    // A deleted record's bookmark gives errRecordDeleted; a blank or malformed one gives
    // errInvalidBookmark.
    EXPECT_DAO_ERROR(dao::errRecordDeleted, r.setBookmark(bm));
    EXPECT_DAO_ERROR(dao::errInvalidBookmark, r.setBookmark(QStringLiteral(" ")));
    EXPECT_DAO_ERROR(dao::errInvalidBookmark, r.setBookmark(QStringLiteral("x1")));
}

TEST_F(RecordTest, ClosedObjectsRefuseEveryUse)
{
    dao::Field f = rs.Fields(QStringLiteral("L"));
    // Closing the database makes the recordset and the Field taken from it invalid.
    db.Close();
    EXPECT_DAO_ERROR(dao::errObjectInvalid, rs.MoveFirst());
    EXPECT_DAO_ERROR(dao::errObjectInvalid, f.Value());
    EXPECT_DAO_ERROR(dao::errObjectInvalid, db.OpenRecordset(QStringLiteral("ALLTYPES")));
    // A default-constructed Recordset is invalid from the start.
    EXPECT_DAO_ERROR(dao::errObjectInvalid, Recordset().MoveFirst());
    // A fresh open by path works again, and a missing table gives errTableNotFound, not
    // errObjectInvalid.
    EXPECT_DAO_ERROR(dao::errTableNotFound,
                     dao::DBEngine::OpenDatabase(path(QStringLiteral("R.MDB")))
                         .OpenRecordset(QStringLiteral("NOSUCH")));
}

} // namespace
