// The list window's wiring: the own keys (the ones that want a record, the
// swallowed ones), Enter's Add or Edit, the row clicks and their guard, the
// entry line that holds the list, and a reload whose reopening fails.

#include "library/browse/BrowseWindow.h"

#include "BrowseTestPrinters.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"
#include "support/db/TestDatabases.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Rows on one page. open() adds two jobs, so the records take rows 0 and 1, the end row takes row
// 2, and row 3 is left over; the cases count on the end row being on the page.
constexpr int kRows = 4;

// A list of jobs with one column, an Add button, Update and Exit.
class frmTestList : public browse::BrowseWindow
{
public:
    // swallow is handed on to setOwnKeys. With it true, a key found in the own-key table comes
    // back as 0 from keyDown, even when its handler does not run; keys outside the table come back
    // unchanged.
    explicit frmTestList(bool swallow)
    {
        setObjectName(QStringLiteral("frmTestList"));
        setWindowTitle(QStringLiteral("Test List"));
        setClientSize(6000, 3000);
        for (int r = 0; r < kRows; ++r) {
            // Each row sits 270 below the last, starting at 120: row 2's labels get top 120 + 2 *
            // 270 = 660. JOBNO is 3000 wide at left 120 and JOBNAME is 2000 wide at 3120.
            forms::Move(lblJOBNO.create(r, this, QStringLiteral("lblJOBNO")), 120, 120 + r * 270,
                        3000, 270);
            forms::Move(lblJOBNAME.create(r, this, QStringLiteral("lblJOBNAME")), 3120,
                        120 + r * 270, 2000, 270);
        }
        cmdAdd = new forms::CommandButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
        cmdUpdate =
            new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
        cmdExit =
            new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
        // Seven tops on the same 270 step as the rows.
        const int tops[7] = {120, 390, 660, 930, 1200, 1470, 1740};
        placeBar(5400, 240, tops, 270, 270);

        // Options for makeList: the page height in rows, text marks for the end and empty rows,
        // column 0 as blankTestColumn, and Action for a click on the current row.
        browse::BrowseOptions o;
        o.rows = kRows;
        o.marks = browse::BrowseMarks::text(QStringLiteral("End"), QStringLiteral("Empty"), 0);
        o.blankTestColumn = 0;
        o.clickOnCurrent = browse::ClickOnCurrent::Action;
        makeList({&lblJOBNO, &lblJOBNAME}, nullptr, o);
        // Only the JOBNO label is filled from the recordset. The tests read lblJOBNO alone, so the
        // JOBNAME labels keep whatever they had.
        m_list->showRecordInRow = [this](int row) {
            lblJOBNO(row)->setText(
                vb::CStr(m_list->recordset().Fields(QStringLiteral("JOBNO")).Value()));
        };
        // These are the add and edit runners for the list's action; the key cases show Enter
        // logging "edit" on a record and "add" on the end row.
        addOrEdit([this] { ran << QStringLiteral("add"); },
                  [this] { ran << QStringLiteral("edit"); });
        // Return goes through m_list->action(), so Enter picks add or edit just as any other
        // action does. 'D' carries OnRecord: on the end row it is still taken, and the swallow
        // case clears it, but its handler does not run. 'A' runs on any row.
        setOwnKeys({{browse::KeyReturn, [this] { m_list->action(); }},
                    {'D', [this] { ran << QStringLiteral("delete"); }, OnRecord},
                    {'A', [this] { ran << QStringLiteral("add"); }}},
                   swallow);
        // A click on either label array selects the clicked row. The callback logs the column
        // index in the order of this list: 0 for JOBNO, 1 for JOBNAME.
        selectRowsOnClick({&lblJOBNO, &lblJOBNAME},
                          [this](int column) { ran << QStringLiteral("column %1").arg(column); });
    }

    void load(const dao::Recordset& rs)
    {
        Show();
        setKeyPreview(true);
        // The recordset is kept as a member for as long as the window lives, and the list is given
        // that member, not the argument.
        m_rs = rs;
        m_list->setSource(m_rs, QStringLiteral("JOBLIST"));
        m_list->LoadList();
    }
    // The key as the key preview hands it; answers the code left.
    int keyDown(int keyCode)
    {
        // A key that is swallowed comes back as 0; any other key comes back as it was, which is
        // what the cases' codeLeft holds.
        Form_KeyDown(keyCode, 0);
        return keyCode;
    }
    // Opening the entry line holds the list, hides Add, shows Update and relabels Exit to &Cancel;
    // closing undoes each of these.
    void openEntry() { openEntryLine({cmdAdd}, cmdUpdate, cmdExit); }
    void closeEntry() { closeEntryLine({cmdAdd}, cmdUpdate, cmdExit); }
    // reloadList runs the reopen callback. When the callback throws, the page and the current row
    // stay as they were.
    void reload(const std::function<void()>& reopen) { reloadList(reopen); }
    browse::BrowseList& browseList() { return *m_list; }

    browse::LabelArray lblJOBNO;
    browse::LabelArray lblJOBNAME;
    forms::CommandButton* cmdAdd;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdExit;
    // Read by listAnswers(). While it is false, the list ignores keys and row clicks until it is
    // set back.
    bool answers = true;
    QStringList ran;

protected:
    bool listAnswers() const override { return answers; }

private:
    dao::Recordset m_rs;
};

class BrowseWindowTest : public ::testing::Test
{
protected:
    // Two jobs: the list shows them on rows 0 and 1 and the end row on row 2.
    frmTestList& open(bool swallow = false)
    {
        // ++opened gives every call within one test a new value (1, 2, ...) for dir.create, and
        // the key-case loop calls open once per case.
        const QString path = dir.create(QStringLiteral("MAIN.mdb"), {QStringLiteral("JOBLIST")},
                                        QString::number(++opened));
        testdb::addRows(
            path, QStringLiteral("JOBLIST"), {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
            {{testdb::Int(1), QStringLiteral("J1")}, {testdb::Int(1), QStringLiteral("J2")}});
        db = std::make_unique<testdb::OpenDb>(path);
        w = std::make_unique<frmTestList>(swallow);
        w->load(db->table(QStringLiteral("JOBLIST"), QStringLiteral("JOBLIST")));
        return *w;
    }
    void TearDown() override
    {
        // TearDown runs twice in the key-case test, once by hand for each case and once by the
        // framework at the end. After the first run w is null, so Unload is skipped.
        if (w)
            w->Unload();
        w.reset();
        // Objects queued with deleteLater are destroyed here, so nothing from this window is left
        // when the next open starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    testdb::TempFolder dir;
    int opened = 0;
    std::unique_ptr<testdb::OpenDb> db;
    std::unique_ptr<frmTestList> w;
};

TEST_F(BrowseWindowTest, OwnKeysRunOnTheirRowsAndAreSwallowedOnlyWhenAsked)
{
    struct Case
    {
        const char* what;
        bool swallow;
        int row; // the current row: 0 a record, 2 the end row
        int key;
        QStringList ran;
        int codeLeft;
    };
    // codeLeft is 0 only where swallow is set and the key is an own key. 'D' on the end row is
    // taken without running its handler, and 'Q' belongs to no one.
    const Case cases[] = {
        {"delete on a record", false, 0, 'D', {"delete"}, 'D'},
        {"delete on the end row is taken, does nothing", false, 2, 'D', {}, 'D'},
        {"delete on the end row, swallowed", true, 2, 'D', {}, 0},
        {"add on the end row", true, 2, 'A', {"add"}, 0},
        {"Enter on a record edits", false, 0, browse::KeyReturn, {"edit"}, browse::KeyReturn},
        {"Enter on the end row adds", false, 2, browse::KeyReturn, {"add"}, browse::KeyReturn},
        {"a key of no one is never swallowed", true, 0, 'Q', {}, 'Q'},
    };
    for (const Case& c : cases) {
        frmTestList& l = open(c.swallow);
        // Each Down press moves the current row down by one from row 0.
        for (int i = 0; i < c.row; ++i)
            l.keyDown(browse::KeyDown);
        // ASSERT stops the test if the row was not reached, since the rest of the case would
        // otherwise read the wrong row.
        ASSERT_EQ(l.list().intCurRow, c.row) << c.what;
        EXPECT_EQ(l.keyDown(c.key), c.codeLeft) << c.what;
        EXPECT_EQ(l.ran, c.ran) << c.what;
        // Called by hand so that the next case gets a fresh window and database.
        TearDown();
    }
}

TEST_F(BrowseWindowTest, KeysAndRowClicksWaitWhileTheListDoesNotAnswer)
{
    frmTestList& l = open();
    // With answers false, both the Down press and the click on row 1 are dropped: the row stays 0
    // and no column is logged.
    l.answers = false;
    l.keyDown(browse::KeyDown);
    testsupport::click(l.lblJOBNAME(1));
    EXPECT_EQ(l.list().intCurRow, 0);
    EXPECT_TRUE(l.ran.isEmpty());

    l.answers = true;
    // lblJOBNAME is the second array given to selectRowsOnClick, hence the column 1 in the log.
    testsupport::click(l.lblJOBNAME(1));
    EXPECT_EQ(l.list().intCurRow, 1);
    EXPECT_EQ(l.ran, QStringList{QStringLiteral("column 1")});
}

TEST_F(BrowseWindowTest, TheEntryLineHoldsTheListUntilItCloses)
{
    frmTestList& l = open();
    l.keyDown(browse::KeyDown);
    l.openEntry();
    EXPECT_TRUE(l.list().held());
    EXPECT_FALSE(l.hsbMAIN->isEnabled());
    EXPECT_FALSE(l.cmdAdd->isVisible());
    EXPECT_TRUE(l.cmdUpdate->isVisible());
    EXPECT_EQ(l.cmdExit->text(), QStringLiteral("&Cancel"));
    // While the list is held, Home and a click on row 0 both leave the current row at 1.
    testsupport::click(l.cmdVQBHOME);
    testsupport::click(l.lblJOBNO(0));
    EXPECT_EQ(l.list().intCurRow, 1);

    l.closeEntry();
    EXPECT_FALSE(l.list().held());
    EXPECT_TRUE(l.hsbMAIN->isEnabled());
    EXPECT_TRUE(l.cmdAdd->isVisible());
    EXPECT_FALSE(l.cmdUpdate->isVisible());
    EXPECT_EQ(l.cmdExit->text(), QStringLiteral("E&xit"));
    // Once the entry line is closed, Home reaches row 0 again.
    testsupport::click(l.cmdVQBHOME);
    EXPECT_EQ(l.list().intCurRow, 0);
}

TEST_F(BrowseWindowTest, AReloadThatCannotReopenKeepsThePageShown)
{
    frmTestList& l = open();
    l.keyDown(browse::KeyDown);
    // errRecordDeleted passes quietly, so this reload leaves the labels and current row 1 as they
    // were.
    l.reload([] { throw dao::DaoError::make(dao::errRecordDeleted); });
    EXPECT_EQ(l.lblJOBNO(0)->text(), QStringLiteral("J1"));
    EXPECT_EQ(l.lblJOBNO(1)->text(), QStringLiteral("J2"));
    EXPECT_EQ(l.list().intCurRow, 1);

    // J0 is written straight into the database, so only a reload that reopens the source can show
    // it.
    testdb::addRows(db->db(), QStringLiteral("JOBLIST"),
                    {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
                    {{testdb::Int(1), QStringLiteral("J0")}});
    l.reload([&] {
        l.browseList().setSource(db->table(QStringLiteral("JOBLIST"), QStringLiteral("JOBLIST")),
                                 QStringLiteral("JOBLIST"));
    });
    // The current job keeps its row; the job added before it is there above.
    EXPECT_EQ(l.list().intCurRow, 1);
    EXPECT_EQ(l.lblJOBNO(1)->text(), QStringLiteral("J2"));
    // Home moves to the first record, which shows that J0 now sits above J2.
    l.keyDown(browse::KeyHome);
    EXPECT_EQ(l.lblJOBNO(0)->text(), QStringLiteral("J0"));
}

// The reload's reopening fails: only a record that has gone passes quietly;
// every other error is told with its number and description, and the page
// stays as it was.
TEST_F(BrowseWindowTest, AReloadThatFailsTellsEveryErrorButARecordGone)
{
    const struct
    {
        int number;
        bool told;
    } cases[] = {
        {dao::errNoCurrentRecord, false}, {dao::errRecordDeleted, false},
        {dao::errInvalidBookmark, false}, {dao::errCouldNotUpdateLocked, true},
        {dao::errLockedByUser, true},     {3044, true},
        {dao::errItemNotFound, true},
    };
    frmTestList& l = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // A new prompter for each case, so messages() counts only this case's box.
        testsupport::ScriptedPrompter prompts;
        const QString description = dao::DaoError::standardDescription(c.number, "X");
        if (c.told)
            prompts.expectMessage(
                QStringLiteral("Error During Processing"),
                QStringLiteral("Error Encountered In Form: frmTestList.RefreshList"
                               "\r\nError: %1\r\n%2")
                    .arg(c.number)
                    .arg(description),
                vb::vbCritical + vb::vbOKOnly);
        // The reopen throws a DaoError built from the case's number and description, the same pair
        // the expected message quotes.
        l.reload([&] { throw dao::DaoError(c.number, description); });
        EXPECT_EQ(prompts.messages().size(), c.told ? 1u : 0u);
        EXPECT_EQ(l.lblJOBNO(0)->text(), QStringLiteral("J1"));
        // Whether or not a box was shown, row 0 still shows J1 and focus ends on hsbMAIN.
        EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
    }
}

} // namespace
