/*
 * Checks the library's database helpers against real .mdb files that the LibraryDataTest fixtures
 * build from text schemas and rows in a temporary folder. The helpers covered turn Null fields
 * into typed empty values, seek an index for an exact match, test the current record against keys,
 * pick a neighbouring bookmark, find a job site by 16-bit tag, rebuild a table empty from its own
 * definition, and build database paths. Each fixture opens a workspace in SetUp and closes it in
 * TearDown, which also closes the databases and recordsets opened under it. Most tests create a
 * ScriptedPrompter before any helper runs: they script expected messages with expectMessage and
 * replies with answer, and read calls() or messages() to see whether a box appeared.
 * LookupErrorsRaise and the dao::testing fault seam turn a helper's reported failure into an error
 * the caller catches, which errorRaisedBy reads back as a number.
 */
#include "library/DatabaseHelpers.h"

#include "LibraryDataFixture.h"
#include "platform/dao/FaultSeam.h"
#include "platform/vb/Text.h"

#include <QFile>

using namespace librarytest;
using testsupport::ScriptedPrompter;
using vb::Variant;

namespace {

// ITEMS: a two-key index over company and code, with texts that differ from the
// keys only by case or by a trailing blank.
const char* kItemsSchema = R"(
table ITEMS
  field CONO Integer
  field CODE Text 4 zerolength
  field NAME Text 8 zerolength
  field AMT Double
  index ITEMS : CONO, CODE
)";

// rs is a table recordset on index ITEMS, so it runs in CONO, CODE order: (5,A0), (5,A2), (5,"AB
// "), (6,ab), (8,X1). The next-bookmark test relies on this order.
class DatabaseHelpersTest : public LibraryDataTest
{
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        createFromText(QStringLiteral("ITEMS.mdb"), QString::fromLatin1(kItemsSchema));
        // The Null AMT of A2 and the Null NAME of "AB " drive the null-check paths. (6,"ab")
        // differs from (5,"AB ") in case and in the trailing blank, which the seek cases use.
        addRows(QStringLiteral("ITEMS.mdb"), QStringLiteral("ITEMS"),
                {"CONO", "CODE", "NAME", "AMT"},
                {
                    {5, "A0", "first", 1.5},
                    {5, "A2", "second", Variant()},
                    {5, "AB ", Variant(), 3.0},
                    {6, "ab", "fourth", 4.0},
                    {8, "X1", "last", 5.0},
                });
        ws = dao::DBEngine::CreateWorkspace("wksMAIN", "admin", "");
        db = ws.OpenDatabase(path("ITEMS.mdb"));
        rs = db.OpenRecordset("ITEMS", dao::dbOpenTable);
        // A table recordset must have its Index set before Seek; vqSeek is then given the same
        // index name.
        rs.setIndex("ITEMS");
    }
    void TearDown() override
    {
        ws.Close();
        LibraryDataTest::TearDown();
    }

    // The NAME of the record a bookmark names (the recordset moves there).
    QString nameAt(const QString& bookmark)
    {
        // Moves rs to the bookmark, so the caller sees the recordset shift.
        rs.setBookmark(bookmark);
        // vqNullCheck turns a Null NAME into blanks. The seek test trims these, so the record with
        // no name answers "".
        return vb::CStr(vqNullCheck(rs.Fields("NAME")));
    }

    // The field comes from rs itself, so the helpers compare the key against the current record of
    // that recordset.
    KeyPair key(const Variant& value, const char* field) { return {value, rs.Fields(field)}; }

    dao::Workspace ws;
    dao::Database db;
    dao::Recordset rs;
};

// ---- vqNullCheck --------------------------------------------------------------------

TEST_F(DatabaseHelpersTest, NullCheckAnswersTheTypedEmptyValueOfEveryType)
{
    createFromText("TYPES.mdb", R"(
table T
  field B Boolean
  field BY Byte
  field I Integer
  field L Long
  field C Currency
  field S Single
  field D Double
  field DT Date
  field BIN Binary
  field TX Text 8 zerolength
  field LB LongBinary
  field M Memo zerolength
  field G GUID
)");
    // One row with no columns given, so every field is Null and vqNullCheck must give its typed
    // empty value.
    addRows("TYPES.mdb", "T", {}, {Row{}});
    dao::Database types = ws.OpenDatabase(path("TYPES.mdb"));
    dao::Recordset t = types.OpenRecordset("T");
    t.MoveFirst();

    // Text 8 gives eight blanks, the width of the field. Memo, LongBinary and GUID give one blank,
    // and Binary gives an empty Variant rather than a text.
    const struct
    {
        const char* field;
        Variant expected;
    } cases[] = {
        {"B", Variant::fromBoolean(false)},
        {"BY", Variant::fromInteger(0)},
        {"I", Variant::fromInteger(0)},
        {"L", Variant::fromLong(0)},
        {"C", Variant::fromCurrency(vb::Currency())},
        {"S", Variant::fromSingle(0.0f)},
        {"D", Variant::fromDouble(0.0)},
        {"DT", Variant::fromDate(2.0)}, // 1 January 1900
        {"BIN", Variant()},
        {"TX", Variant::fromString("        ")},
        {"LB", Variant::fromString(" ")},
        {"M", Variant::fromString(" ")},
        {"G", Variant::fromString(" ")},
    };
    ScriptedPrompter prompter;
    for (const auto& c : cases) {
        const Variant v = vqNullCheck(t.Fields(c.field));
        EXPECT_TRUE(v.sameAs(c.expected)) << c.field << ": " << v;
    }
}

TEST_F(DatabaseHelpersTest, NullCheckAnswersAValueAsItIs)
{
    rs.MoveFirst();
    ScriptedPrompter prompter;
    // Values that are not Null come back unchanged, each with its own type.
    EXPECT_TRUE(vqNullCheck(rs.Fields("CONO")).sameAs(Variant::fromInteger(5)));
    EXPECT_TRUE(vqNullCheck(rs.Fields("CODE")).sameAs(Variant::fromString("A0")));
    EXPECT_TRUE(vqNullCheck(rs.Fields("AMT")).sameAs(Variant::fromDouble(1.5)));
}

TEST_F(DatabaseHelpersTest, NullCheckWithoutACurrentRecordReportsAndAnswersEmpty)
{
    // A table with no rows, so neither field has a current record.
    createFromText("EMPTY.mdb", "table T\n field TX Text 6 zerolength\n field DT Date\n");
    dao::Database empty = ws.OpenDatabase(path("EMPTY.mdb"));
    dao::Recordset t = empty.OpenRecordset("T");
    const QString description = dao::DaoError::standardDescription(dao::errNoCurrentRecord);

    ScriptedPrompter prompter;
    // Expected in this order: one report for TX, then one for DT, each quoting error 3021 and its
    // standard description.
    prompter.expectMessage(
        "vq NullCheck Error",
        "Error Encountered In Function: vqNullCheck() Field: TX\r\nError Number: 3021\r\nError: " +
            description,
        kCritical);
    prompter.expectMessage(
        "vq NullCheck Error",
        "Error Encountered In Function: vqNullCheck() Field: DT\r\nError Number: 3021\r\nError: " +
            description,
        kCritical);
    // After its report, a Text 6 field still answers six blanks.
    EXPECT_TRUE(vqNullCheck(t.Fields("TX")).sameAs(Variant::fromString("      ")));
    // A date field gives the text of an empty date here, not the date 1 January 1900.
    EXPECT_TRUE(vqNullCheck(t.Fields("DT")).sameAs(Variant::fromString("  /  /  ")));
}

TEST_F(DatabaseHelpersTest, NullCheckOfAMissingFieldIsTheCallersError)
{
    ScriptedPrompter prompter;
    // A field that is not there is not reported: vqNullCheck raises a RuntimeError and shows no
    // box.
    EXPECT_THROW(vqNullCheck(dao::Field()), vb::RuntimeError);
    EXPECT_TRUE(prompter.calls().empty());
}

// ---- vqSeek -------------------------------------------------------------------------

struct SeekCase
{
    const char* label;
    // Each key is a value and the name of a field in rs; std::nullopt becomes vqMissing.
    std::vector<std::optional<std::pair<Variant, const char*>>> keys;
    const char* expectedName; // nullptr: no record answers
};

TEST_F(DatabaseHelpersTest, SeekAnswersOnlyAnExactMatchOfTheKeysGiven)
{
    // An expected name of "" means a record was found whose NAME is Null, which reads as blanks
    // and trims to empty. "A1" lands on A2, and "AB" lands on a record that differs in case or
    // blank, but the exact comparison rejects them. A missing key ends the list, so the NAME key
    // after it is never compared. Double 8.0 equals CONO 8, while Integer 1 never equals a text
    // CODE.
    const SeekCase cases[] = {
        {"both keys equal", {{{5, "CONO"}}, {{"A2", "CODE"}}}, "second"},
        {"the record at or after differs", {{{5, "CONO"}}, {{"A1", "CODE"}}}, nullptr},
        {"differs only in case", {{{6, "CONO"}}, {{"AB", "CODE"}}}, nullptr},
        {"same case", {{{6, "CONO"}}, {{"ab", "CODE"}}}, "fourth"},
        {"differs by a trailing blank", {{{5, "CONO"}}, {{"AB", "CODE"}}}, nullptr},
        {"with the trailing blank", {{{5, "CONO"}}, {{"AB ", "CODE"}}}, ""},
        {"first key alone", {{{5, "CONO"}}}, "first"},
        {"a skipped key ends the list", {{{5, "CONO"}}, std::nullopt, {{"zz", "NAME"}}}, "first"},
        {"numbers compare by value", {{{Variant::fromDouble(8.0), "CONO"}}}, "last"},
        {"a number never equals a text",
         {{{8, "CONO"}}, {{Variant::fromInteger(1), "CODE"}}},
         nullptr},
        {"past the last record", {{{9, "CONO"}}}, nullptr},
    };
    for (const SeekCase& c : cases) {
        KeyList keys;
        for (const auto& k : c.keys)
            keys.push_back(k ? key(k->first, k->second) : vqMissing);
        ScriptedPrompter prompter;
        const QString bookmark = vqSeek(rs, "ITEMS", keys);
        if (!c.expectedName) {
            // No match answers the empty QString, not a blank.
            EXPECT_EQ(bookmark, QString()) << c.label;
            continue;
        }
        // A found bookmark must hold more than blanks.
        ASSERT_FALSE(bookmark.trimmed().isEmpty()) << c.label;
        // The recordset stays on the record found.
        EXPECT_EQ(rs.Bookmark(), bookmark) << c.label;
        // nameAt moves to the bookmark and reads NAME through vqNullCheck; Trim strips the
        // padding.
        EXPECT_EQ(vb::Trim(nameAt(bookmark)), QString::fromLatin1(c.expectedName)) << c.label;
    }
}

TEST_F(DatabaseHelpersTest, SeekComparesTheRawValueSoANullFieldEqualsNothing)
{
    // A code left Null: the Seek lands on it, and Null equals no key, not even Null.
    rs.AddNew();
    // Only CONO is set, so CODE stays Null on the new record (9, Null).
    rs.Fields("CONO") = Variant::fromInteger(9);
    rs.Update();
    ScriptedPrompter prompter;
    // The Seek lands on (9, Null), but Null compares equal to no key, not even to Null, so the
    // answer is empty.
    EXPECT_EQ(vqSeek(rs, "ITEMS", {key(9, "CONO"), key(Variant::Null(), "CODE")}), QString());
    EXPECT_TRUE(rs.Fields("CODE").Value().isNull()); // where the Seek put it
    // With CONO alone, the same record is found.
    EXPECT_NE(vqSeek(rs, "ITEMS", {key(9, "CONO")}), QString());
}

// A Seek on the index the recordset already has, refused (a key that is no
// number, named in the index's own case or another): the recordset stays on
// the record it stood on, as it would after a refused Seek of its own; the
// index is not set again, which would move it to the first record first.
TEST_F(DatabaseHelpersTest, ARefusedSeekOnTheCurrentIndexLeavesTheRecordsetWhereItWas)
{
    for (const char* index : {"ITEMS", "items"}) {
        SCOPED_TRACE(index);
        // Puts rs on (6,ab), the first record whose CONO is at or above 6.
        rs.Seek(">=", {Variant::fromInteger(6)});
        const QString fourth = rs.Bookmark();
        ScriptedPrompter prompter;
        // One OK reply for the box shown for the refused key.
        prompter.answer(vb::vbOK); // the refusal's message
        // "abc" cannot be a CONO number, so the Seek is refused.
        EXPECT_EQ(vqSeek(rs, index, {key("abc", "CONO")}), QString());
        EXPECT_EQ(rs.Bookmark(), fourth);
        // Index stays as stored, whatever case the caller used for the name.
        EXPECT_EQ(rs.Index(), QStringLiteral("ITEMS"));
    }
}

TEST_F(DatabaseHelpersTest, SeekReportsARefusedCallAndAnswersEmpty)
{
    const struct
    {
        const char* label;
        const char* index;
        // Each case shows "Error: vqSeek Function " followed by the index name, and answers empty.
        KeyList keys;
    } cases[] = {
        {"no such index", "NOPE", {key(5, "CONO")}},
        {"more keys than the index has",
         "ITEMS",
         {key(5, "CONO"), key("A2", "CODE"), key("second", "NAME")}},
        {"a key that is no number", "ITEMS", {key("abc", "CONO")}},
        {"a key without its field", "ITEMS", {KeyPair{Variant(5), dao::Field()}}},
        {"no key at all", "ITEMS", {}},
        {"seven keys", "ITEMS", KeyList(7, key(5, "CONO"))},
    };
    for (const auto& c : cases) {
        // A new prompter for each case, each expecting exactly one message.
        ScriptedPrompter prompter;
        prompter.expectMessage("Error", QStringLiteral("Error: vqSeek Function ") + c.index,
                               kCritical);
        EXPECT_EQ(vqSeek(rs, c.index, c.keys), QString()) << c.label;
    }
}

// ---- vqInbounds ---------------------------------------------------------------------

TEST_F(DatabaseHelpersTest, InboundsTestsThePositionAndTheKeysGiven)
{
    ScriptedPrompter prompter;
    rs.MoveFirst(); // 5, "A0", "first"
    // With no keys, only the position is tested.
    EXPECT_TRUE(vqInbounds(rs));
    EXPECT_TRUE(vqInbounds(rs, {key(5, "CONO")}));
    // vqMissing ends the key list, so the NAME key after it is not compared.
    EXPECT_TRUE(vqInbounds(rs, {key(5, "CONO"), vqMissing, key("no", "NAME")}));
    EXPECT_FALSE(vqInbounds(rs, {key(6, "CONO")}));
    // Keys compare exactly: "a0" and "A0 " both differ from the stored "A0".
    EXPECT_FALSE(vqInbounds(rs, {key(5, "CONO"), key("a0", "CODE")}));
    EXPECT_FALSE(vqInbounds(rs, {key(5, "CONO"), key("A0 ", "CODE")}));

    rs.MoveNext(); // 5, "A2", "second", AMT Null
    // The Null AMT is read through vqNullCheck as Double 0, so the key 0 matches.
    EXPECT_TRUE(vqInbounds(rs, {key(5, "CONO"), key(0, "AMT")}));
    rs.MoveNext(); // 5, "AB ", NAME Null
    // The Null NAME reads as eight blanks, the width of Text 8, so "" does not match.
    EXPECT_TRUE(vqInbounds(rs, {key(5, "CONO"), key("AB ", "CODE"), key("        ", "NAME")}));
    EXPECT_FALSE(vqInbounds(rs, {key(5, "CONO"), key("AB ", "CODE"), key("", "NAME")}));

    rs.MoveLast();
    rs.MoveNext();
    // Past the last record and before the first are both out of bounds, and neither shows a box.
    EXPECT_FALSE(vqInbounds(rs));
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_FALSE(vqInbounds(rs));
    EXPECT_TRUE(prompter.calls().empty());
}

// Standing on a record it deleted itself, the recordset has records only
// while others are left: then the read of the deleted record fails; once the
// table is empty the answer is False before any read.
TEST_F(DatabaseHelpersTest, InboundsOnARecordDeletedHere)
{
    createFromText("ONE.mdb", "table T\n field N Integer\n");
    dao::Database one = ws.OpenDatabase(path("ONE.mdb"));
    dao::Recordset t = one.OpenRecordset("T");
    // Two records, N = 1 and N = 2.
    for (int n : {1, 2}) {
        t.AddNew();
        t.setField("N", Variant(n));
        t.Update();
    }
    ScriptedPrompter prompter;
    t.MoveFirst();
    t.Delete();
    prompter.answer(vb::vbOK); // vqNullCheck's message for the deleted record
    // A record is still left, so vqInbounds reads the deleted one. The read fails, vqNullCheck
    // shows its box, which is answered OK, and the answer is False.
    EXPECT_FALSE(vqInbounds(t, {KeyPair{Variant(1), t.Fields("N")}}));
    t.MoveFirst();
    // Deleting the last record empties the table, so False comes before any read; only one box is
    // shown in total.
    t.Delete(); // the last one
    EXPECT_FALSE(vqInbounds(t, {KeyPair{Variant(2), t.Fields("N")}}));
    EXPECT_EQ(prompter.calls().size(), 1u);
}

TEST_F(DatabaseHelpersTest, InboundsOnAnEmptyTableIsFalse)
{
    createFromText("EMPTY.mdb", "table T\n field N Integer\n");
    dao::Database empty = ws.OpenDatabase(path("EMPTY.mdb"));
    dao::Recordset t = empty.OpenRecordset("T");
    ScriptedPrompter prompter;
    EXPECT_FALSE(vqInbounds(t));
    // An empty table is out of bounds with keys or without them.
    EXPECT_FALSE(vqInbounds(t, {KeyPair{Variant(0), t.Fields("N")}}));
}

TEST_F(DatabaseHelpersTest, InboundsReportsAFailedComparisonAsADifference)
{
    rs.MoveFirst();
    ScriptedPrompter prompter;
    // A key without its field and a list of ten keys are both failed comparisons: each shows
    // "Error: vqInbounds" and answers False.
    prompter.expectMessage("Error", "Error: vqInbounds", kCritical);
    EXPECT_FALSE(vqInbounds(rs, {key(5, "CONO"), KeyPair{Variant("A0"), dao::Field()}}));
    prompter.expectMessage("Error", "Error: vqInbounds", kCritical);
    EXPECT_FALSE(vqInbounds(rs, KeyList(10, key(5, "CONO"))));
}

// ---- a failed look-up is never "found nothing" to a caller that writes -------------

// The number of the error `call` raised; 0 when it raised none.
int errorRaisedBy(const std::function<void()>& call)
{
    // The call runs inside try, so any exception counts. vqCaughtError is asked inside the
    // handler, while the exception is still being handled, and its number is returned.
    try {
        call();
        return 0;
    } catch (...) {
        return vqCaughtError().number;
    }
}

TEST_F(DatabaseHelpersTest, InsideLookupErrorsRaiseEachLookupLetsItsErrorGoWithItsNumber)
{
    createFromText("EMPTY.mdb", "table T\n field TX Text 6 zerolength\n");
    dao::Database empty = ws.OpenDatabase(path("EMPTY.mdb"));
    dao::Recordset t = empty.OpenRecordset("T");
    const struct
    {
        const char* label;
        std::function<void()> call;
        int number;
    } cases[] = {
        {"an engine error in a seek",
         [&] {
             // Fails the first engine statement with errDiskFull. The fault is armed inside the
             // call, so every run of the call meets it again.
             dao::testing::failStatement(1, dao::errDiskFull);
             vqSeek(rs, "ITEMS", {key(5, "CONO")});
         },
         dao::errDiskFull},
        {"a seek on no such index", [&] { vqSeek(rs, "NOPE", {key(5, "CONO")}); }, 3800},
        {"a bounds test with a field that is not there",
         [&] {
             rs.MoveFirst();
             vqInbounds(rs, {key(5, "CONO"), KeyPair{Variant("A0"), dao::Field()}});
         },
         dao::errObjectInvalid},
        {"a field read with no current record", [&] { vqNullCheck(t.Fields("TX")); },
         dao::errNoCurrentRecord},
    };
    for (const auto& c : cases) {
        // Each case has its own FaultScope and prompter.
        dao::testing::FaultScope seam;
        ScriptedPrompter prompter; // no box: the caller reports
        {
            // Inside LookupErrorsRaise, the helper's error reaches errorRaisedBy with its number
            // instead of showing a box.
            LookupErrorsRaise raise;
            EXPECT_EQ(errorRaisedBy(c.call), c.number) << c.label;
        }
        // Outside the scope, and while it is paused, the look-ups trap as before.
        LookupErrorsRaise raise;
        // With the scope paused, the same call traps as before: no error comes out, and exactly
        // one box is shown and answered OK.
        LookupErrorsRaise::Pause pause;
        prompter.answer(vb::vbOK);
        EXPECT_EQ(errorRaisedBy(c.call), 0) << c.label;
        EXPECT_EQ(prompter.messages().size(), 1u) << c.label;
    }
}

TEST_F(DatabaseHelpersTest, InsideLookupErrorsRaiseARecordNotThereIsStillNotFound)
{
    ScriptedPrompter prompter;
    LookupErrorsRaise raise;
    // Under LookupErrorsRaise, a key with no record still answers empty or False: only failures
    // raise, never a miss.
    EXPECT_EQ(vqSeek(rs, "ITEMS", {key(5, "CONO"), key("A1", "CODE")}), QString());
    EXPECT_EQ(vqSeek(rs, "ITEMS", {key(9, "CONO")}), QString());
    EXPECT_FALSE(vqInbounds(rs, {key(9, "CONO")}));
}

// ---- vqNextBookmark -----------------------------------------------------------------

TEST_F(DatabaseHelpersTest, NextBookmarkPrefersTheNextRecordOfTheRange)
{
    ScriptedPrompter prompter;
    // Bookmarks of the five records: first (5,A0), second (5,A2), third (5,"AB "), only6 (6,ab)
    // and last (8,X1).
    const QString first = vqSeek(rs, "ITEMS", {key(5, "CONO"), key("A0", "CODE")});
    const QString second = vqSeek(rs, "ITEMS", {key(5, "CONO"), key("A2", "CODE")});
    const QString third = vqSeek(rs, "ITEMS", {key(5, "CONO"), key("AB ", "CODE")});
    const QString only6 = vqSeek(rs, "ITEMS", {key(6, "CONO")});
    const QString last = vqSeek(rs, "ITEMS", {key(8, "CONO")});

    // The range is the set of records matching the keys, here CONO 5: after second comes third,
    // and after first comes second.
    EXPECT_EQ(vqNextBookmark(rs, second, {key(5, "CONO")}), third);
    EXPECT_EQ(vqNextBookmark(rs, first, {key(5, "CONO")}), second);
    // The last record of the range: the one before it.
    EXPECT_EQ(vqNextBookmark(rs, third, {key(5, "CONO")}), second);
    // The only record of its range: none.
    EXPECT_EQ(vqNextBookmark(rs, only6, {key(6, "CONO")}), QStringLiteral(" "));
    // Without keys the whole table is the range.
    EXPECT_EQ(vqNextBookmark(rs, last), only6);
    // (8,X1) has no next record, so the one before it, only6, is answered. From third, the next
    // record of the whole table is also only6.
    EXPECT_EQ(vqNextBookmark(rs, third), only6);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(DatabaseHelpersTest, NextBookmarkLetsItsErrorsGoToTheCaller)
{
    ScriptedPrompter prompter;
    rs.MoveFirst();
    // The bookmark of a record that is deleted on the next line.
    const QString gone = rs.Bookmark();
    rs.Delete();
    // Errors are not reported here: the caller gets a RuntimeError and no box appears.
    EXPECT_THROW(vqNextBookmark(rs, gone), vb::RuntimeError);
    EXPECT_TRUE(prompter.calls().empty());
}

// ---- findJobSiteRow -----------------------------------------------------------------

// The job sites in stored order. DBTAG is a floating field here, as an older
// or foreign file may hold it, so that a fractional tag can be stored.
class JobSiteRowTest : public LibraryDataTest
{
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        createFromText("DBPATHS.MDB", R"(
table DBPATHS
  field PATHNAME Text 16 zerolength
  field DBTAG Double
)");
        // Tags are Null, 2.5, 40000 (beyond 16 bits) and two rows with 7.
        addRows("DBPATHS.MDB", "DBPATHS", {"PATHNAME", "DBTAG"},
                {
                    {"NOTAG", Variant()},
                    {"HALF", 2.5},
                    {"WIDE", 40000.0},
                    {"SEVEN", 7.0},
                    {"SEVEN AGAIN", 7.0},
                });
        ws = dao::DBEngine::CreateWorkspace("wksDBPATHS", "admin", "");
        db = ws.OpenDatabase(path("DBPATHS.MDB"));
        // No index is set on sites, so rows are walked in stored order.
        sites = db.OpenRecordset("DBPATHS", dao::dbOpenTable);
    }
    void TearDown() override
    {
        ws.Close();
        LibraryDataTest::TearDown();
    }

    dao::Workspace ws;
    dao::Database db;
    dao::Recordset sites;
};

TEST_F(JobSiteRowTest, FindsTheFirstRowWhoseTagTakenIn16BitsEqualsTheTag)
{
    // 2.5 rounds half to even to 2, so HALF answers tag 2 and nothing answers 3. Since 40000 −
    // 65536 = −25536, finding no match for −25536 shows that 40000 is not wrapped into 16 bits.
    const struct
    {
        qint16 tag;
        const char* name; // nullptr: no row has the tag
    } cases[] = {
        {7, "SEVEN"}, // the first of two in stored order
        {2, "HALF"},  // 2.5 taken as the run time takes it: half to even
        {3, nullptr},
        {0, nullptr},                           // a Null tag is no tag, not 0
        {static_cast<qint16>(-25536), nullptr}, // 40000 does not wrap into 16 bits
        {9, nullptr},
    };
    ScriptedPrompter prompter; // no box
    for (const auto& c : cases) {
        // findJobSiteRow leaves sites on the row it found, or at EOF when none matches.
        const bool found = findJobSiteRow(sites, c.tag);
        EXPECT_EQ(found, c.name != nullptr) << c.tag;
        if (c.name)
            EXPECT_EQ(fieldText(sites, "PATHNAME").trimmed(), c.name) << c.tag;
        else
            EXPECT_TRUE(sites.EOF_()) << c.tag;
    }

    // An empty table with a Long tag answers False.
    createFromText("EMPTY.MDB", "table DBPATHS\n field PATHNAME Text 16\n field DBTAG Long\n");
    dao::Recordset none = ws.OpenDatabase(path("EMPTY.MDB")).OpenRecordset("DBPATHS");
    EXPECT_FALSE(findJobSiteRow(none, 1));
}

TEST_F(JobSiteRowTest, AnEngineErrorAnywhereOnTheWayGoesToTheCallerNeverNotFound)
{
    ScriptedPrompter prompter; // no box: the caller reports, with no scope opened
    dao::testing::FaultScope seam;
    // Counts the engine statements of a walk that finds nothing, so every row is visited.
    dao::testing::countStatements();
    ASSERT_FALSE(findJobSiteRow(sites, 9));
    const int walk = dao::testing::statementsRun();
    ASSERT_GT(walk, 0);
    // Fails each statement of that walk in turn, from 1 to walk. Every one must reach the caller
    // as errDiskFull, never as a False answer.
    for (int n = 1; n <= walk; ++n) {
        dao::testing::failStatement(n, dao::errDiskFull);
        EXPECT_EQ(errorRaisedBy([&] { findJobSiteRow(sites, 9); }), dao::errDiskFull) << n;
    }
}

// ---- vqZap --------------------------------------------------------------------------

const char* kZapSchema = R"(
table ZAPME
  field ID Long autoincr
  field NAME Text 10 required default="X"
  field NOTE Memo
  field AMT Currency default=5
  field FLAG Boolean
  index PrimaryKey primary unique : ID
  index BYNAME : NAME desc, AMT
)";

// ZAP.mdb has a counter, a required field with a default, a descending index and a primary unique
// key; the rebuild test checks that each of these is dropped.
class ZapTest : public LibraryDataTest
{
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        createFromText("ZAP.mdb", QString::fromLatin1(kZapSchema));
    }
    // Two rows; ID takes its counter values.
    void fill() { addRows("ZAP.mdb", "ZAPME", {"NAME", "AMT"}, {{"one", 1.0}, {"two", 2.0}}); }

    struct Definition
    {
        std::vector<std::tuple<QString, int, int>> fields;
        std::vector<std::pair<QString, QStringList>> indexes;
    };
    // Reads field names, types and sizes and the index key fields in a separate workspace, which
    // is closed before returning.
    Definition definition()
    {
        dao::Workspace w = dao::DBEngine::CreateWorkspace("wksCHECK", "admin", "");
        dao::Database d = w.OpenDatabase(path("ZAP.mdb"));
        const dao::TableDef td = d.TableDefs("ZAPME");
        Definition def;
        for (int i = 0; i < td.Fields().Count(); ++i) {
            const dao::Field f = td.Fields(i);
            def.fields.emplace_back(f.Name(), f.Type(), f.Size());
        }
        for (int i = 0; i < td.Indexes().Count(); ++i) {
            const dao::Index ix = td.Indexes(i);
            QStringList keyFields;
            for (int k = 0; k < ix.Fields().Count(); ++k)
                keyFields << ix.Fields()(k).Name();
            def.indexes.emplace_back(ix.Name(), keyFields);
        }
        w.Close();
        return def;
    }
};

TEST_F(ZapTest, AnEmptyTableIsLeftAloneAndItsRecordsetStaysOpen)
{
    dao::Workspace w = dao::DBEngine::CreateWorkspace("wksQOX", "admin", "");
    dao::Recordset rs = w.OpenDatabase(path("ZAP.mdb")).OpenRecordset("ZAPME");
    ScriptedPrompter prompter;
    // An empty table is not rebuilt: vqZap answers True and rs stays open.
    EXPECT_TRUE(vqZap(folder(), "ZAP.mdb", rs));
    EXPECT_EQ(rs.RecordCount(), 0); // still open
    w.Close();
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(ZapTest, ATableWithRecordsComesBackEmptyFromItsOwnDefinition)
{
    fill();
    const Definition before = definition();
    dao::Workspace w = dao::DBEngine::CreateWorkspace("wksQOX", "admin", "");
    dao::Database d = w.OpenDatabase(path("ZAP.mdb"));
    dao::Recordset rs = d.OpenRecordset("ZAPME");
    ScriptedPrompter prompter;
    // With records present, vqZap rebuilds the table and closes the recordset it was given.
    EXPECT_TRUE(vqZap(folder(), "ZAP.mdb", rs));
    EXPECT_TRUE(prompter.calls().empty());
    EXPECT_THROW(rs.RecordCount(), vb::RuntimeError); // the recordset passed in is closed

    const Definition after = definition();
    // The rebuilt table keeps the same field names, types and sizes and the same index fields.
    EXPECT_EQ(after.fields, before.fields);
    EXPECT_EQ(after.indexes, before.indexes);

    // Only names, types, sizes and index fields come back: the indexes are plain and
    // ascending, the fields lose their counter, default and required flag, and the
    // texts accept empty values.
    dao::Recordset again = d.OpenRecordset("ZAPME");
    EXPECT_EQ(again.RecordCount(), 0);
    const dao::TableDef td = d.TableDefs("ZAPME");
    for (int i = 0; i < td.Indexes().Count(); ++i) {
        const dao::Index ix = td.Indexes(i);
        EXPECT_FALSE(ix.Primary()) << ix.Name().toStdString();
        EXPECT_FALSE(ix.Unique()) << ix.Name().toStdString();
        for (int k = 0; k < ix.Fields().Count(); ++k)
            EXPECT_EQ(ix.Fields()(k).Attributes() & dao::dbDescending, 0);
    }
    EXPECT_EQ(td.Fields("ID").Attributes() & dao::dbAutoIncrField, 0);
    EXPECT_FALSE(td.Fields("NAME").Required());
    EXPECT_EQ(td.Fields("NAME").DefaultValue(), QString());
    EXPECT_TRUE(td.Fields("NAME").AllowZeroLength());
    EXPECT_TRUE(td.Fields("NOTE").AllowZeroLength());

    // Two rows with the same ID 7 and an empty NAME are accepted, so there is no unique index, no
    // counter, no required flag, and zero length is allowed.
    for (int i = 0; i < 2; ++i) {
        again.AddNew();
        again.Fields("ID") = Variant::fromLong(7);
        again.Fields("NAME") = Variant::fromString("");
        again.Update();
    }
    EXPECT_EQ(again.RecordCount(), 2);
    w.Close();
}

TEST_F(ZapTest, ATableHeldOpenElsewhereIsRefusedAndKeptWhole)
{
    fill();
    const Definition before = definition();
    dao::Workspace other = dao::DBEngine::CreateWorkspace("wksOTHER", "admin", "");
    // Another workspace holds a recordset on ZAPME, so vqZap fails with errTableInUse.
    dao::Recordset held = other.OpenDatabase(path("ZAP.mdb")).OpenRecordset("ZAPME");

    dao::Workspace w = dao::DBEngine::CreateWorkspace("wksQOX", "admin", "");
    dao::Recordset rs = w.OpenDatabase(path("ZAP.mdb")).OpenRecordset("ZAPME");
    ScriptedPrompter prompter;
    prompter.expectMessage("Error: vqZap",
                           "Cannot Empty the Table: ZAPME\r\nError: " +
                               dao::DaoError::standardDescription(dao::errTableInUse, "ZAPME"),
                           kCritical);
    EXPECT_FALSE(vqZap(folder(), "ZAP.mdb", rs));
    other.Close();
    w.Close();

    // Both rows, the field list and the primary key are still there.
    EXPECT_EQ(rows("ZAP.mdb", "ZAPME", {"NAME"}).size(), 2u);
    EXPECT_EQ(definition().fields, before.fields);
    dao::Workspace check = dao::DBEngine::CreateWorkspace("wksCHECK", "admin", "");
    EXPECT_TRUE(
        check.OpenDatabase(path("ZAP.mdb")).TableDefs("ZAPME").Indexes("PrimaryKey").Primary());
    check.Close();
}

TEST_F(ZapTest, AFailedRebuildLeavesTheTableAsItWas)
{
    // Two index names that are one once trimmed: the rebuild fails after the
    // table was dropped, and the transaction brings it back with its records.
    {
        dao::Workspace w = dao::DBEngine::CreateWorkspace("wksT", "admin", "");
        dao::Database d = w.CreateDatabase(path("TWIN.mdb"), dao::dbLangGeneral);
        dao::TableDef td = d.CreateTableDef("TWIN");
        td.Fields().Append(td.CreateField("A", dao::dbInteger));
        td.Fields().Append(td.CreateField("B", dao::dbInteger));
        // The index names "IX " and "IX" are distinct when created but equal once trimmed, so the
        // rebuild fails with errIndexExists after the table was dropped.
        dao::Index spaced = td.CreateIndex("IX ");
        spaced.Fields().Append(spaced.CreateField("A"));
        td.Indexes().Append(spaced);
        dao::Index plain = td.CreateIndex("IX");
        plain.Fields().Append(plain.CreateField("B"));
        td.Indexes().Append(plain);
        d.TableDefs().Append(td);
        w.Close();
    }
    addRows("TWIN.mdb", "TWIN", {"A", "B"}, {{1, 2}, {3, 4}});
    dao::Workspace w = dao::DBEngine::CreateWorkspace("wksQOX", "admin", "");
    dao::Recordset rs = w.OpenDatabase(path("TWIN.mdb")).OpenRecordset("TWIN");
    ScriptedPrompter prompter;
    prompter.expectMessage("Error: vqZap",
                           "Cannot Empty the Table: TWIN\r\nError: " +
                               dao::DaoError::standardDescription(dao::errIndexExists),
                           kCritical);
    EXPECT_FALSE(vqZap(folder(), "TWIN.mdb", rs));
    w.Close();
    // The transaction brings back both rows and both indexes.
    EXPECT_EQ(rows("TWIN.mdb", "TWIN", {"A", "B"}).size(), 2u);
    dao::Workspace check = dao::DBEngine::CreateWorkspace("wksCHECK", "admin", "");
    EXPECT_EQ(check.OpenDatabase(path("TWIN.mdb")).TableDefs("TWIN").Indexes().Count(), 2);
    check.Close();
}

TEST_F(ZapTest, ADefinitionTooLargeIsRefusedBeforeAnythingChanges)
{
    QString text = "table WIDE\n";
    // With 202 fields, vqZap refuses with "Subscript out of range" before changing anything, so
    // the one row stays.
    for (int i = 0; i < 202; ++i)
        text += QStringLiteral(" field F%1 Integer\n").arg(i);
    createFromText("WIDE.mdb", text);
    addRows("WIDE.mdb", "WIDE", {"F0"}, {{1}});
    dao::Workspace w = dao::DBEngine::CreateWorkspace("wksQOX", "admin", "");
    dao::Recordset rs = w.OpenDatabase(path("WIDE.mdb")).OpenRecordset("WIDE");
    ScriptedPrompter prompter;
    prompter.expectMessage(
        "Error: vqZap", "Cannot Empty the Table: WIDE\r\nError: Subscript out of range", kCritical);
    EXPECT_FALSE(vqZap(folder(), "WIDE.mdb", rs));
    w.Close();
    EXPECT_EQ(rows("WIDE.mdb", "WIDE", {"F0"}).size(), 1u);
}

TEST_F(ZapTest, ABlankFolderMeansTheCurrentFolderAndAnEmptyNameMainMdb)
{
    createFromText("MAIN.mdb", "table T\n field N Integer\n");
    addRows("MAIN.mdb", "T", {"N"}, {{1}});
    // Makes a blank folder resolve to the test folder.
    files::setCurrentFolder(folder());
    dao::Workspace w = dao::DBEngine::CreateWorkspace("wksMAIN", "admin", "");
    dao::Recordset rs = w.OpenDatabase(path("MAIN.mdb")).OpenRecordset("T");
    ScriptedPrompter prompter;
    // A folder of blanks and an empty name reach MAIN.mdb in the current folder.
    EXPECT_TRUE(vqZap("   ", "", rs));
    w.Close();
    EXPECT_TRUE(rows("MAIN.mdb", "T", {"N"}).empty());
}

// ---- vqDir and the database path ----------------------------------------------------

TEST_F(DatabaseHelpersTest, DirAnswersTheFileNameNothingOrABlankOnAFailure)
{
    // Drive Q points at a folder that does not exist, for the Q: case.
    testdb::ScopedDrive noDrive('Q', folder() + "/no-such-drive");
    const struct
    {
        QString path;
        QString expected;
    } cases[] = {
        {path("ITEMS.mdb"), "ITEMS.mdb"},
        {path("items.MDB"), "ITEMS.mdb"},
        {path("NONE.mdb"), ""},
        // A folder that is not there is a look-up that failed, not an empty folder.
        {path("missing-folder/NONE.mdb"), " "},
        {"Q:\\ZULDATA\\MAIN.mdb", " "},
        {path("bad|name.mdb"), " "},
    };
    // A file that is found answers its stored name, so "items.MDB" gives "ITEMS.mdb". A missing
    // file in an existing folder answers "". A missing folder, a missing drive or an invalid name
    // answers one blank.
    for (const auto& c : cases)
        EXPECT_EQ(vqDir(c.path), c.expected) << c.path.toStdString();
}

TEST(DatabasePath, JoinsTheTrimmedFolderAndTheFileName)
{
    // The folder is trimmed and joined to the name with a backslash. An empty name becomes
    // MAIN.mdb, and a blank folder leaves the name alone. A third argument gives the name used
    // when the second is empty.
    EXPECT_EQ(vqDatabasePath(" C:\\DATA ", "ZULQOX.MDB"), "C:\\DATA\\ZULQOX.MDB");
    EXPECT_EQ(vqDatabasePath("C:\\DATA", ""), "C:\\DATA\\MAIN.mdb");
    EXPECT_EQ(vqDatabasePath(" ", "DBPATHS.mdb"), "DBPATHS.mdb");
    EXPECT_EQ(vqDatabasePath("", "", "X.mdb"), "X.mdb");
}

} // namespace
