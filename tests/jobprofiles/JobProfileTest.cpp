// The job profile record and the texts the windows show of it, on databases
// built from schema/: the stored form of every field, the clone's copy, the
// one-profile-per-key look-up, the location combos and the data sheet.

#include "jobprofiles/JobProfile.h"

#include "platform/vb/Text.h"
#include "support/QtPrinters.h"
#include "support/db/TestDatabases.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace jobprofiles;
using testdb::Int;
using testdb::Lng;

namespace {

// Each test gets a ZULQOX.MDB with a JPLIST table and a DBPATHS.MDB with three job sites. Site tag
// 40000 lies outside the 16-bit range that a profile's PATHTAG holds, which the job-site name
// checks rely on.
class JobProfileData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qox = dir.create(QStringLiteral("ZULQOX.MDB"), {QStringLiteral("JPLIST")});
        paths = dir.create(QStringLiteral("DBPATHS.MDB"));
        testdb::addRows(paths, QStringLiteral("DBPATHS"), {"DBTAG", "PATHNAME", "PathText"},
                        {{Lng(40000), "BIG", "C:\\BIG"},
                         {Lng(3), "NORTH", "C:\\NORTH"},
                         {Lng(5), "SOUTH", "C:\\SOUTH"}});
    }

    // Adds a profile through the record's own write and answers its bookmark.
    QString add(testdb::OpenDb& db, const JobProfile& p)
    {
        // JPTAG is set here and writeProfile fills in the rest. LastModified then answers the
        // bookmark of the new record, which the tests use to return to it.
        dao::Recordset rs = db.table(kTable, kKeyIndex);
        rs.AddNew();
        rs.setField(QStringLiteral("JPTAG"), vb::Variant::fromLong(p.JPTAG));
        writeProfile(rs, p);
        rs.Update();
        return rs.LastModified();
    }

    // Starts from blankProfile, so each text field already holds blanks to its length, and sets
    // only the tag and the key: site, company and job.
    static JobProfile profile(qint32 tag, qint16 site, qint16 cono, const QString& job)
    {
        JobProfile p = blankProfile();
        p.JPTAG = tag;
        p.PATHTAG = site;
        p.CONO = cono;
        p.JOBNO = job;
        return p;
    }

    testdb::TempFolder dir;
    QString qox;
    QString paths;
};

TEST_F(JobProfileData, EveryFieldIsStoredAsTypedAndReadBack)
{
    testdb::OpenDb db(qox);
    JobProfile p = profile(7, 3, 12, QStringLiteral("    J100"));
    int n = 0;
    // Each field gets its ordinal padded with "x" to its length and cut to it, so field 3 of
    // length 5 holds "3xxxx". Distinct values expose any field written to or read from the wrong
    // column.
    for (const TextFieldInfo& f : textFields())
        p.setText(
            f.name,
            QStringLiteral("%1").arg(++n).leftJustified(f.length, QLatin1Char('x')).left(f.length));
    p.setText(QStringLiteral("CONTRACT"), QStringLiteral("AB-1      ")); // trailing blanks kept
    p.USELOOKUPTABLE = 1;
    const QString bm = add(db, p);

    dao::Recordset rs = db.table(kTable);
    rs.setBookmark(bm);
    // Read back through the bookmark, so the same record is compared field by field.
    const JobProfile back = readProfile(rs);
    EXPECT_EQ(back.JPTAG, 7);
    EXPECT_EQ(back.PATHTAG, 3);
    EXPECT_EQ(back.CONO, 12);
    EXPECT_EQ(back.JOBNO, QStringLiteral("    J100"));
    EXPECT_EQ(back.USELOOKUPTABLE, 1);
    for (const TextFieldInfo& f : textFields())
        EXPECT_EQ(back.text(f.name), p.text(f.name)) << f.name.toStdString();
}

TEST_F(JobProfileData, ABlankProfileStoresBlanksToEachLengthAndNullsReadAsBlanks)
{
    testdb::OpenDb db(qox);
    // A blank profile for company 1 with an eight-blank job.
    add(db, profile(1, 0, 1, vb::Space(8)));
    dao::Recordset rs = db.table(kTable);
    rs.MoveFirst();
    // Stored text is blanks to the column's length (ten for the vendor number, one for ESNCOL),
    // and the flag stores 0.
    EXPECT_EQ(vb::CStr(rs.field(QStringLiteral("RUVVENDORNO"))), vb::Space(10));
    EXPECT_EQ(vb::CStr(rs.field(QStringLiteral("ESNCOL"))), QStringLiteral(" "));
    EXPECT_EQ(vb::CInt(rs.field(QStringLiteral("USELOOKUPTABLE"))), 0);

    // A record whose fields were never set (as older data may hold).
    testdb::addRows(db.db(), kTable, {"JPTAG"}, {{Lng(2)}});
    // The last record is the one added with only JPTAG set. readProfile turns each null text into
    // blanks to its length (50 and 40 for the two e-mail columns) and the null flag into 0.
    rs.MoveLast();
    const JobProfile nulls = readProfile(rs);
    EXPECT_EQ(nulls.text(QStringLiteral("CLIENTCONTACTEMAIL")), vb::Space(50));
    EXPECT_EQ(nulls.text(QStringLiteral("VENDORCONTACTEMAIL")), vb::Space(40));
    EXPECT_EQ(nulls.JOBNO, vb::Space(8));
    EXPECT_EQ(nulls.USELOOKUPTABLE, 0);
}

TEST_F(JobProfileData, ACloneCopiesAllButTheEsnColumnAndBonusCodesUnderItsOwnTagAndKey)
{
    testdb::OpenDb db(qox);
    JobProfile src = profile(4, 3, 1, QStringLiteral("     100"));
    for (const TextFieldInfo& f : textFields())
        src.setText(f.name, QStringLiteral("S").repeated(f.length));
    src.USELOOKUPTABLE = 1;
    add(db, src);

    dao::Recordset rs = db.table(kTable, kKeyIndex);
    // Clones src as tag 9 under the key site 5, company 2, job 200, through the recordset opened
    // on the key index.
    addClone(rs, 9, {5, 2, QStringLiteral("     200")}, src);
    rs.setBookmark(rs.LastModified());
    const JobProfile copy = readProfile(rs);
    EXPECT_EQ(copy.JPTAG, 9);
    EXPECT_EQ(copy.PATHTAG, 5);
    EXPECT_EQ(copy.CONO, 2);
    EXPECT_EQ(copy.JOBNO, QStringLiteral("     200"));
    EXPECT_EQ(copy.USELOOKUPTABLE, 1);
    for (const TextFieldInfo& f : textFields()) {
        // ESNCOL and every field whose name starts with "BP" are left out of the copy.
        const bool copied =
            f.name != QLatin1String("ESNCOL") && !f.name.startsWith(QLatin1String("BP"));
        // Fields left out stay null in the table, unlike the blanks a blank profile stores, yet
        // they still read back as blanks.
        EXPECT_EQ(rs.field(f.name).isNull(), !copied) << f.name.toStdString();
        EXPECT_EQ(copy.text(f.name), copied ? src.text(f.name) : vb::Space(f.length))
            << f.name.toStdString();
    }
}

TEST_F(JobProfileData, AKeyIsHeldByAnotherProfileOnlyWhenTheProfileIsNotTheOneBeingEdited)
{
    testdb::OpenDb db(qox);
    // Two profiles share site 3 and company 1 and differ only in job: 100 and 200.
    const QString first = add(db, profile(1, 3, 1, QStringLiteral("     100")));
    const QString second = add(db, profile(2, 3, 1, QStringLiteral("     200")));
    dao::Recordset rs = db.table(kTable);

    struct Case
    {
        const char* what;
        ProfileKey key;
        QString own;
        bool held;
    };
    // own is the bookmark of the profile being edited, or " " when adding. A key counts as held
    // only when a record other than own has it: the first profile editing onto its own key is not
    // held, but editing onto job 200 is.
    const Case cases[] = {
        {"add on a used key", {3, 1, QStringLiteral("     100")}, QStringLiteral(" "), true},
        {"add on a free key", {3, 1, QStringLiteral("     300")}, QStringLiteral(" "), false},
        {"another site", {5, 1, QStringLiteral("     100")}, QStringLiteral(" "), false},
        {"another company", {3, 2, QStringLiteral("     100")}, QStringLiteral(" "), false},
        {"edit keeping its key", {3, 1, QStringLiteral("     100")}, first, false},
        {"edit onto another's key", {3, 1, QStringLiteral("     200")}, first, true},
        {"edit onto a free key", {3, 1, QStringLiteral("     300")}, second, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyHeldByAnother(rs, c.key, c.own), c.held) << c.what;

    // Older data may already hold two profiles of one key: each is held by the other.
    const QString twin = add(db, profile(3, 3, 1, QStringLiteral("     100")));
    // With a third profile on job 100, whichever of the two is edited, the other still holds the
    // key; findProfile answers the first one added.
    EXPECT_TRUE(keyHeldByAnother(rs, {3, 1, QStringLiteral("     100")}, first));
    EXPECT_TRUE(keyHeldByAnother(rs, {3, 1, QStringLiteral("     100")}, twin));
    EXPECT_EQ(findProfile(rs, {3, 1, QStringLiteral("     100")}), first);
}

TEST_F(JobProfileData, JobSiteNamesForTheListAndTheReports)
{
    testdb::OpenDb db(paths);
    dao::Recordset sites = db.table(QStringLiteral("DBPATHS"));
    // Tag 0 reads "<None>"; a tag with no site row reads ten question marks.
    EXPECT_EQ(reportJobSiteName(sites, 0), QStringLiteral("<None>"));
    EXPECT_EQ(reportJobSiteName(sites, 5), QStringLiteral("SOUTH"));
    EXPECT_EQ(reportJobSiteName(sites, 4), QStringLiteral("??????????"));
    // A tag that does not fit in 16 bits matches no profile's tag (40000 - 65536).
    EXPECT_EQ(reportJobSiteName(sites, static_cast<qint16>(-25536)), QStringLiteral("??????????"));

    JobProfile p = profile(1, 3, 7, QStringLiteral("     100"));
    p.setText(QStringLiteral("CONTRACT"), QStringLiteral("K-1"));
    p.setText(QStringLiteral("RUVVENDORNO"), QStringLiteral("V9"));
    // The list row holds the site name after one blank, the company number as is, the job as
    // stored, and the contract and vendor after one blank each.
    EXPECT_EQ(listRowCells(p, sites), QStringList({" NORTH", "7", "     100", " K-1", " V9"}));
    p.PATHTAG = 0;
    // The list says "(none)" for tag 0 where the report says "<None>"; an unknown tag gives the
    // same ten question marks in both.
    EXPECT_EQ(listRowCells(p, sites).first(), QStringLiteral("(none)"));
    p.PATHTAG = 8;
    EXPECT_EQ(listRowCells(p, sites).first(), QStringLiteral("??????????"));

    // 32767 is the largest value a 16-bit PATHTAG holds.
    EXPECT_TRUE(pathTagFits(32767));
    EXPECT_FALSE(pathTagFits(32768));
}

TEST(LocationCombos, StoredValueSelectsItsItemAndTheItemGivesTheValueBack)
{
    // Each item is the letter, " - " and the name, so an empty name gives "B - ". The first item
    // stands for no group and is padded to 21 characters, the width of every field item.
    const QStringList groups = locationGroupItems({"Labour", "", "Equipment"});
    EXPECT_EQ(groups,
              QStringList({"  - (none)           ", "A - Labour", "B - ", "C - Equipment"}));
    // With no job, the default names give "Group B Cost Code" for B.
    EXPECT_EQ(locationGroupItems(defaultGroupNames())[2], QStringLiteral("B - Group B Cost Code"));
    const QStringList fields = locationFieldItems();
    for (const QString& item : fields)
        EXPECT_EQ(item.size(), 21);

    struct Case
    {
        QStringList items;
        QString stored;
        int index;
    };
    // locationItemIndex matches the stored value against each item's first character, case
    // included: " " selects the none item, "a" finds nothing though "A" does, and "" or an unknown
    // letter gives -1.
    const Case cases[] = {
        {groups, " ", 0}, {groups, "A", 1},  {groups, "B", 2},  {groups, "C", 3},
        {groups, "", -1}, {groups, "Z", -1}, {groups, "a", -1}, {fields, " ", 0},
        {fields, "1", 1}, {fields, "2", 2},  {fields, "3", -1},
    };
    for (const Case& c : cases) {
        const int i = locationItemIndex(c.items, c.stored);
        EXPECT_EQ(i, c.index) << c.stored.toStdString();
        if (i >= 0) {
            // Each found item gives back exactly the stored value.
            EXPECT_EQ(locationValue(c.items[i]), c.stored);
        }
    }
    // What the user types is stored as its first character, as typed.
    EXPECT_EQ(locationValue(QStringLiteral("b - whatever")), QStringLiteral("b"));
    EXPECT_EQ(locationValue(QString()), QString());
    // Filled again for the same job, a group combo shows the item that stands for
    // what it showed (the names as the job now gives them), else what it showed.
    const std::pair<const char*, const char*> refills[] = {{"A - Labour  ", "A - Labour"},
                                                           {"B - Old name", "B - "},
                                                           {"  - (none)", "  - (none)           "},
                                                           {"b - typed", "b - typed"},
                                                           {"", ""}};
    // Trailing blanks are dropped from "A - Labour  "; "B - Old name" takes the job's current
    // name, which is empty; the none item comes back padded; the lower-case typed text matches no
    // item and stays; an empty text stays empty.
    for (const auto& [shown, after] : refills)
        EXPECT_EQ(groupTextAfterRefill(groups, QString::fromLatin1(shown)),
                  QString::fromLatin1(after))
            << shown;
}

TEST(ContractLineNumber, IsTheNumberRightJustifiedInTwo)
{
    // Any text becomes the number right-justified in two: "07" gives " 7", text that is not a
    // number gives " 0", and halves go to the even number, so 2.5 gives " 2" and 3.5 gives " 4".
    const std::pair<const char*, const char*> cases[] = {{"7", " 7"},  {"07", " 7"}, {"12", "12"},
                                                         {"ab", " 0"}, {" 3", " 3"}, {"2.5", " 2"},
                                                         {"3.5", " 4"}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(contractLineNo(QString::fromLatin1(typed)), QString::fromLatin1(stored)) << typed;
}

TEST(DataSheet, LinesJoinTheAddressPartsAndKeepEachLocationInItsOwnLines)
{
    JobProfile p = blankProfile();
    p.CONO = 4;
    p.setText(QStringLiteral("VENDORSTATE"), QStringLiteral("AB "));
    p.setText(QStringLiteral("VENDORZIP"), QStringLiteral("T5J      "));
    p.setText(QStringLiteral("LOC1GROUP"), QStringLiteral("A"));
    p.setText(QStringLiteral("LOC1FIELD"), QStringLiteral("1"));
    p.setText(QStringLiteral("LOC2GROUP"), QStringLiteral("C"));
    p.setText(QStringLiteral("LOC2FIELD"), QStringLiteral("2"));
    // The sheet is 38 label and value pairs; the site name passed in is the first value.
    const auto lines = dataSheetLines(p, QStringLiteral("NORTH"));
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[0].second, QStringLiteral("NORTH"));
    // Company 4, right-justified in two.
    EXPECT_EQ(lines[1].second, QStringLiteral(" 4"));
    EXPECT_EQ(lines[15].first, QStringLiteral("Client State/Zip/Country Key:"));
    // Parts are trimmed and joined by "/": blank client parts give "//", and vendor "AB " and "T5J
    // " with a blank country give "AB/T5J/".
    EXPECT_EQ(lines[15].second, QStringLiteral("//"));
    EXPECT_EQ(lines[23].second, QStringLiteral("AB/T5J/"));
    // The lookup flag reads "No" at 0 and "Yes" at 1.
    EXPECT_EQ(lines[27].second, QStringLiteral("No"));
    const std::pair<int, const char*> locations[] = {{28, "A"}, {29, "1"}, {30, "C"}, {31, "2"}};
    for (const auto& [line, value] : locations)
        EXPECT_EQ(lines[line].second, QString::fromLatin1(value))
            << lines[line].first.toStdString();
    EXPECT_EQ(lines[37].first, QStringLiteral("Camp Costs Network Activity Code:"));
    p.USELOOKUPTABLE = 1;
    EXPECT_EQ(dataSheetLines(p, QString())[27].second, QStringLiteral("Yes"));
}

} // namespace
