// The invoice list's rules: where the page starts, what a row shows, where the
// list goes back to after a header form, and the file and Create checks.

#include "register/InvoiceListRules.h"

#include "RegisterFixture.h"
#include "library/DatabaseHelpers.h"
#include "platform/dao/FaultSeam.h"
#include "platform/files/FileSystem.h"

#include <QDir>
#include <QFile>

using namespace invoicereg;
using registertest::RegisterTest;

namespace {

// Opens for writing, so any existing file is replaced. ASSERT_TRUE in a void helper returns only
// from the helper: if the open fails, the test is marked failed and the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a copy that never arrived compares
// unequal to the expected bytes.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ListRulesTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // Must follow RegisterTest::SetUp, which creates the qox file that this opens.
        db = std::make_unique<testdb::OpenDb>(qox);
        paths = std::make_unique<testdb::OpenDb>(dir.filePath(QStringLiteral("DBPATHS.MDB")),
                                                 QStringLiteral("wksP"));
    }
    // Opens INVLIST on the INVTAG index, so Seek in bookmarkOf looks headers up by tag; the
    // activation test checks that the index is still INVTAG afterwards.
    dao::Recordset headers()
    {
        return db->table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
    }
    // Each call opens its own recordset. A tag with no header gives the single blank, the same
    // value the rules use for the end row and the empty list.
    QString bookmarkOf(int tag)
    {
        dao::Recordset rs = headers();
        rs.Seek(QStringLiteral("="), {testdb::Lng(tag)});
        return rs.NoMatch() ? QStringLiteral(" ") : rs.Bookmark();
    }
    // Reads INVTAG as a long through a fresh recordset, so a tag beyond 16 bits such as 40000
    // comes back whole.
    qint32 tagAt(const QString& bm)
    {
        dao::Recordset rs = headers();
        rs.setBookmark(bm);
        return rs.field(QStringLiteral("INVTAG")).longValue();
    }
    // Held by pointer so a test can close the file before pointing qox at another folder, then
    // reopen it.
    std::unique_ptr<testdb::OpenDb> db;
    std::unique_ptr<testdb::OpenDb> paths;
};

TEST_F(ListRulesTest, NewestHeaderIsCurrentBelowAtMostTwoOlderOnes)
{
    struct Case
    {
        int headers;
        int row;
        int topTag;
    };
    // Each case lists header count, current row and top tag. For 6 headers the newest (tag 6) is
    // current at row 2, so the page starts two rows up at tag 4. With 2 headers the newest sits at
    // row 1 under tag 1.
    for (const Case c :
         {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 1, 1}, Case{3, 2, 1}, Case{6, 2, 4}}) {
        SCOPED_TRACE(c.headers);
        // Closes the previous case's database before qox is replaced with a file in a fresh
        // folder.
        db.reset();
        testdb::TempFolder fresh;
        qox = fresh.create(QStringLiteral("ZULQOX.MDB"), {QStringLiteral("INVLIST")});
        for (int t = 1; t <= c.headers; ++t)
            addHeader(t, t % 2 ? 3 : 0, QByteArray::number(t).constData());
        db = std::make_unique<testdb::OpenDb>(qox);
        dao::Recordset rs = db->table(QStringLiteral("INVLIST"));
        const ListStart s = listStart(rs);
        EXPECT_EQ(s.empty, c.headers == 0);
        EXPECT_EQ(s.currentRow, c.row);
        if (c.headers == 0) {
            EXPECT_EQ(s.current, QStringLiteral(" "));
            continue;
        }
        EXPECT_EQ(tagAt(s.current), c.headers);
        EXPECT_EQ(tagAt(s.top), c.topTag);
        EXPECT_EQ(tagAt(s.first), 1);
        EXPECT_EQ(s.pathTag, c.headers % 2 ? 3 : 0);
        // Closes the file before `fresh` removes its folder at the end of the iteration.
        db.reset();
    }
}

TEST_F(ListRulesTest, RowShowsEveryCellAsTheListDrawsIt)
{
    addHeader(1, 3, "a-1", "INV1", "A", true, testdb::Dbl(1234567.5));
    addHeader(2, 0, "B-2", "INV2", "Q", false);
    addHeader(3, 77, "C-3", "INV3", "L", false, testdb::Dbl(0));
    dao::Recordset rs = headers();
    dao::Recordset dbp = paths->table(QStringLiteral("DBPATHS"));
    rs.MoveFirst();
    ListRow r = listRowOf(readInvoiceHeaderRow(rs), dbp);
    // The invoice number keeps the case it was stored in; addHeader padded it to 16 characters,
    // and the list adds a leading blank.
    EXPECT_EQ(r.invNo, QStringLiteral(" a-1             "));
    EXPECT_EQ(r.jobSite, QStringLiteral(" NORTH"));
    EXPECT_EQ(r.cono, QStringLiteral("5"));
    EXPECT_EQ(r.type, QStringLiteral(" Accounts Payable"));
    EXPECT_EQ(r.credit, QStringLiteral("Yes"));
    // Thousands separators, two decimals and a trailing blank. A zero total loses its leading
    // digit, as the second row's ".00 " shows.
    EXPECT_EQ(r.total, QStringLiteral("1,234,567.50 "));
    rs.MoveNext();
    r = listRowOf(readInvoiceHeaderRow(rs), dbp);
    // Job site 0 shows "(none)", type "Q" is unknown and shows question marks, and a false credit
    // shows three blanks.
    EXPECT_EQ(r.jobSite, QStringLiteral("(none)"));
    EXPECT_EQ(r.type, QStringLiteral(" ???????"));
    EXPECT_EQ(r.credit, QStringLiteral("   "));
    EXPECT_EQ(r.total, QStringLiteral(".00 ")); // never created: Null reads as 0
    rs.MoveNext();
    r = listRowOf(readInvoiceHeaderRow(rs), dbp);
    // Tag 77 has no DBPATHS row, so the job site shows ten question marks instead.
    EXPECT_EQ(r.jobSite, QStringLiteral("??????????"));
}

TEST_F(ListRulesTest, ActivationFindsTheReportedHeaderOrFallsBack)
{
    addHeader(1, 0, "A");
    addHeader(2, 3, "B");
    addHeader(40000, 3, "C"); // a tag beyond 16 bits is found like any other
    addHeader(4, 0, "D");
    dao::Recordset rs = headers();
    const QString neighbour = bookmarkOf(4);
    // Tag 0 gives the blank end-row bookmark; tag -1 hands back the neighbour unchanged.
    EXPECT_EQ(activationBookmark(rs, 0, neighbour, 3), QStringLiteral(" "));
    EXPECT_EQ(activationBookmark(rs, -1, neighbour, 3), neighbour);
    EXPECT_EQ(tagAt(activationBookmark(rs, 40000, neighbour, 0)), 40000);
    // a tag no longer there: the first header of the last job site drawn ...
    EXPECT_EQ(tagAt(activationBookmark(rs, 99, neighbour, 3)), 2);
    // ... or the first header when that job site has none
    EXPECT_EQ(tagAt(activationBookmark(rs, 99, neighbour, 8)), 1);
    EXPECT_EQ(rs.Index(), QStringLiteral("INVTAG"));
}

TEST_F(ListRulesTest, ViewAndCopyFindTheTextFileByItsSharedName)
{
    addHeader(1, 3, "A", "inv1 ");
    addHeader(2, 3, "B", "  ");
    addHeader(3, 3, "C", "NOFILE");
    writeFile(dataPath() + QStringLiteral("/INV1.txt"), "H|1\r\n");
    const QString transfer = dir.filePath(QStringLiteral("XFER"));
    ASSERT_TRUE(QDir().mkpath(transfer));
    writeFile(transfer + QStringLiteral("/INV1.txt"), "old copy");
    dao::Recordset rs = headers();

    EXPECT_FALSE(
        textFileToView(rs, QStringLiteral(" "), dataPath())); // end row: nothing, no message
    // The stored name is trimmed and uppercased ("inv1 " to INV1), ".txt" is appended, and it is
    // joined to the data path with a backslash.
    EXPECT_EQ(textFileToView(rs, bookmarkOf(1), dataPath()),
              dataPath() + QStringLiteral("\\INV1.txt"));
    prompter.expectMessage("File Name Undefined.", "Text File Name is Blank.", vb::vbCritical);
    // A name of blanks only is treated as undefined.
    EXPECT_FALSE(textFileToView(rs, bookmarkOf(2), dataPath()));
    prompter.expectMessage("File Not Found.",
                           QStringLiteral("Cannot Find Text File: ") + dataPath() +
                               QStringLiteral("\\NOFILE.txt"),
                           vb::vbCritical);
    EXPECT_FALSE(textFileToView(rs, bookmarkOf(3), dataPath()));

    // Copy replaces the target without asking and names the folder
    prompter.expectMessage("File Copied.", QStringLiteral("Text File Copied to: ") + transfer,
                           vb::vbInformation);
    EXPECT_TRUE(copyTextFile(rs, bookmarkOf(1), dataPath(),
                             QStringLiteral(" ") + transfer + QStringLiteral(" ")));
    EXPECT_EQ(readFile(transfer + QStringLiteral("/INV1.txt")), QByteArray("H|1\r\n"));
    prompter.expectMessage("File Name Undefined.", "Text File Name is Blank.");
    EXPECT_FALSE(copyTextFile(rs, bookmarkOf(2), dataPath(), transfer));
    // Unlike the viewer's message, the copy's not-found message names only the stored file name,
    // not its full path.
    prompter.expectMessage("File Not Found.", "Cannot Find Text File: NOFILE");
    EXPECT_FALSE(copyTextFile(rs, bookmarkOf(3), dataPath(), transfer));
    const QString missing = dir.filePath(QStringLiteral("NOWHERE"));
    prompter.expectMessage("Invalid Text File.",
                           QStringLiteral("Cannot Copy Text File. File not Found\r\n or ") +
                               missing + QStringLiteral(" not Found."),
                           vb::vbCritical);
    EXPECT_FALSE(copyTextFile(rs, bookmarkOf(1), dataPath(), missing));
}

TEST_F(ListRulesTest, ADataFolderWithBlanksAroundItNamesTheFileTheRunWrote)
{
    addHeader(1, 3, "A", "inv1");
    writeFile(dataPath() + QStringLiteral("/INV1.txt"), "H|1\r\n");
    const QString transfer = dir.filePath(QStringLiteral("XFER"));
    ASSERT_TRUE(QDir().mkpath(transfer));
    dao::Recordset rs = headers();
    const QString padded = QStringLiteral(" ") + dataPath() + QStringLiteral(" ");

    // The padded data folder is trimmed before the path is built, so the result matches the
    // unpadded one.
    EXPECT_EQ(textFileToView(rs, bookmarkOf(1), padded), dataPath() + QStringLiteral("\\INV1.txt"));
    prompter.expectMessage("File Copied.", QStringLiteral("Text File Copied to: ") + transfer,
                           vb::vbInformation);
    EXPECT_TRUE(copyTextFile(rs, bookmarkOf(1), padded, transfer));
    EXPECT_EQ(readFile(transfer + QStringLiteral("/INV1.txt")), QByteArray("H|1\r\n"));
}

TEST_F(ListRulesTest, CreateRefusesOnlyByTheFirstFailingCheck)
{
    addHeader(1, 0, "A", " "); // blank file name and no job site: only the file name speaks
    addHeader(2, 0, "B", "INV2");
    addHeader(3, 8, "C", "INV3"); // a job site without folder
    addHeader(4, 9, "D", "INV4"); // a job site that is gone
    addHeader(5, 3, "E", "INV5");
    dao::Recordset rs = headers();
    dao::Recordset dbp = paths->table(QStringLiteral("DBPATHS"));
    struct Case
    {
        int tag;
        const char* title;
        const char* message;
    };
    // Checks run in order: blank file name, then job site 0, then a job site whose folder is blank
    // (8) or whose row is absent (9). Tags 8 and 9 give the same message.
    const Case cases[] = {
        {1, "Invalid File Name", "File Name for Text File is Missing."},
        {2, "Invalid Job Site", "Job Site is Empty. Must Define a Valid Job Site First."},
        {3, "Invalid Job Site", "Cannot Find the Target Job Site."},
        {4, "Invalid Job Site", "Cannot Find the Target Job Site."},
    };
    // Starts at -1, so the last check shows that the passing call writes the header's job site tag
    // into it.
    qint16 pathTag = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        prompter.expectMessage(QString::fromLatin1(c.title), QString::fromLatin1(c.message),
                               vb::vbCritical);
        EXPECT_FALSE(createAllowed(rs, bookmarkOf(c.tag), dbp, pathTag));
    }
    EXPECT_TRUE(createAllowed(rs, bookmarkOf(5), dbp, pathTag));
    EXPECT_EQ(pathTag, 3);
}

// After Create an Invoice the list shows what the header now holds; a header gone
// meanwhile keeps the window's total quietly, an engine error keeps it and is told.
TEST_F(ListRulesTest, TheTotalAfterCreateIsTheStoredOneUnlessItCannotBeRead)
{
    addHeader(1, 3, "A", "INV1", "L", false, vb::Variant::fromDouble(125.5));
    addHeader(2, 3, "B", "INV2", "L", false, vb::Variant::fromDouble(7));
    dao::Recordset rs = headers();
    // Taken before the delete, so `gone` becomes a bookmark to a removed row. The delete runs
    // through a separate recordset, leaving rs untouched.
    const QString gone = bookmarkOf(2);
    {
        dao::Recordset del = headers();
        del.setBookmark(gone);
        del.Delete();
    }
    EXPECT_EQ(totalAfterCreate(rs, bookmarkOf(1), 99.0), 125.5);
    EXPECT_EQ(totalAfterCreate(rs, gone, 99.0), 99.0);
    // Taken before the fault scope opens, so bookmarkOf's own lookup is not the statement made to
    // fail.
    const QString first = bookmarkOf(1);
    dao::testing::FaultScope seam;
    dao::testing::failStatement(1, dao::errDiskFull);
    // Answers the error box the failed read brings up. The assertions then require exactly one
    // message, carrying the number 3026.
    prompter.answer(vb::vbOK);
    EXPECT_EQ(totalAfterCreate(rs, first, 99.0), 99.0);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_TRUE(prompter.messages()[0].prompt.contains(QStringLiteral("3026")))
        << prompter.messages()[0].prompt.toStdString();
}
