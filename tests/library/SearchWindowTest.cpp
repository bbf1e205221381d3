// The search window and the standard searches, driven offscreen as a user
// would: keys to the focused control, clicks on cells, titles and buttons; the
// answer read back into a recordset of the caller's own workspace.

#include "library/SearchWindow.h"

#include "BrowseTestPrinters.h"
#include "library/StandardSearches.h"
#include "library/frmvqSearch.h"
#include "platform/forms/Colors.h"
#include "platform/vb/DateTime.h"
#include "support/db/TestDatabases.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The back colour that highlighted() treats as the mark of the chosen row. It is compared with the
// back colour of each cell in column 0.
constexpr qint32 kYellow = 0x0000FFFF;

// Pads a job number on the left with spaces to eight characters, the form in which JOBNO is
// written and shown. For example, jobNo(100) gives five spaces then "100". Cells are compared with
// " " + jobNo(n) because every cell carries one leading space.
QString jobNo(int n)
{
    return QString::number(n).rightJustified(8, QLatin1Char(' '));
}

class SearchWindowTest : public ::testing::Test
{
protected:
    // Each test gets a fresh MAIN.mdb in its own temporary folder. folder keeps that file's
    // absolute directory, which is what the standard searches take as their folder argument.
    void SetUp() override
    {
        main = dir.create(QStringLiteral("MAIN.mdb"), {}, QStringLiteral("SITE1"));
        folder = QFileInfo(main).absolutePath();
    }

    void addCompanies(const std::vector<std::pair<int, QString>>& companies)
    {
        // Writes one COLIST row per pair, the number into CONO and the name into CONAME, in the
        // order given. Callers pass them unsorted, so the window's own ordering can be checked.
        std::vector<testdb::Row> rows;
        for (const auto& [n, name] : companies)
            rows.push_back({testdb::Int(n), name});
        testdb::addRows(main, QStringLiteral("COLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("CONAME")}, rows);
    }

    // Twenty jobs of company 5 (numbers 100 to 119, descriptions in the
    // opposite order) between jobs of companies 4 and 6.
    void addJobs()
    {
        // Companies 6 and then 4 go in first, each with jobs 100 to 102. Company 5's jobs
        // therefore share their numbers with other companies' rows, and the window must keep to
        // company 5's range.
        std::vector<testdb::Row> rows;
        for (int co : {6, 4})
            for (int i = 0; i < 3; ++i)
                rows.push_back(
                    {testdb::Int(co), jobNo(100 + i), QStringLiteral("Other %1").arg(co)});
        // Counting i down from 19 writes job 119 with "Item 01" first and job 100 with "Item 20"
        // last. Descriptions thus sort in the reverse of job-number order, which the column-switch
        // test depends on.
        for (int i = 19; i >= 0; --i)
            rows.push_back({testdb::Int(5), jobNo(100 + i),
                            QStringLiteral("Item %1").arg(20 - i, 2, 10, QLatin1Char('0'))});
        testdb::addRows(
            main, QStringLiteral("JOBLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("JOBNAME")}, rows);
    }

    // Runs the search call with the user's actions on the window.
    QString search(std::function<void(frmvqSearch&)> user, std::function<QString()> call)
    {
        // The answer must be registered before call() runs, because the window is shown modally
        // inside the call and the scripted user acts while it is open. The cast holds because the
        // answer is keyed to the frmvqSearch form. call() returns the chosen record's bookmark, or
        // " " when nothing was chosen.
        modals.answerWindow(QStringLiteral("frmvqSearch"),
                            [user](forms::Form& f) { user(static_cast<frmvqSearch&>(f)); });
        return call();
    }

    // The record a bookmark names, read in a workspace of the caller's own.
    QString fieldAt(const QString& table, const QString& bookmark, const QString& field)
    {
        // The record is read through a separate workspace named wksCALLER. This shows that the
        // bookmark still names the right record outside the window's own connection.
        testdb::OpenDb db(main, QStringLiteral("wksCALLER"));
        dao::Recordset rs = db.table(table);
        rs.setBookmark(bookmark);
        return vb::CStr(rs.field(field));
    }

    // Holds every database a test creates; main and folder both point into it.
    testdb::TempFolder dir;
    QString main;
    QString folder;
    // Tests set expected messages or scripted answers on it before the call that shows them.
    testsupport::ScriptedPrompter prompter;
    // Routes the modal search window to the user lambda given to search().
    testsupport::ScriptedModals modals;
};

QWidget* target(frmvqSearch& w)
{
    // Keys go to the focused widget when it belongs to the search window. Otherwise they go to the
    // list's scroll bar hsbMAIN, where a freshly opened window puts the focus.
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == w.window() ? f : w.hsbMAIN;
}
void press(frmvqSearch& w, Qt::Key k, int times = 1)
{
    for (int i = 0; i < times; ++i)
        testsupport::key(target(w), k);
}
void typeText(frmvqSearch& w, const QString& text)
{
    testsupport::type(target(w), text);
}
QString cell(frmvqSearch& w, int column, int row)
{
    // Column and row index the visible grid, with row 0 at the top of the list.
    return w.columnCells(column).at(row)->text();
}
int highlighted(frmvqSearch& w)
{
    // Scans the first 12 rows of column 0 and returns the one highlighted row. It returns -1 when
    // no row is highlighted, and -2 as soon as a second one is found, so a double highlight fails
    // as a value of its own.
    int found = -1;
    for (int r = 0; r < 12; ++r)
        if (forms::BackColor(w.columnCells(0).at(r)) == kYellow) {
            if (found >= 0)
                return -2; // two rows highlighted
            found = r;
        }
    return found;
}

TEST_F(SearchWindowTest, CompaniesByNumberAndTheChoiceInTheCallersWorkspace)
{
    // The companies go in unsorted. The window lists them by number as 1, 5, 12, 15, 30, with the
    // end row on row 5.
    addCompanies({{30, "Omega"}, {1, "Acme"}, {12, "Gamma"}, {5, "Beta"}, {15, "Delta"}});
    const QString bm = search(
        [](frmvqSearch& w) {
            EXPECT_EQ(w.windowTitle(), "Search Company Numbers");
            EXPECT_EQ(w.lblSearchTitle->text(), "Company Numbers");
            EXPECT_EQ(w.lblInstruct1->text(),
                      "1. Enter the number of the item you are searching for.");
            EXPECT_TRUE(forms::Visible(w.lblInstructC));
            EXPECT_EQ(w.lblHCOL[0]->text(), " Co. #");
            EXPECT_EQ(w.lblHCOL[1]->text(), " Company Name");
            // The searchable colour on the second heading marks a column the search can switch to.
            // TitleColor marks one it cannot, as in the job-site test.
            EXPECT_EQ(forms::BackColor(w.lblHCOL[1]), SearchableTitleColor);
            EXPECT_FALSE(forms::Visible(w.lblHCOL[2]));
            EXPECT_FALSE(forms::Visible(w.columnCells(2).at(0)));
            // Positions are in the form's own units, checked within 15 either way.
            EXPECT_NEAR(forms::Left(w.columnCells(1).at(0)), 870, 15);
            EXPECT_NEAR(forms::Left(w.bar.action), 4880, 15);
            EXPECT_EQ(cell(w, 0, 0), " 1");
            EXPECT_EQ(cell(w, 1, 0), " Acme");
            EXPECT_EQ(cell(w, 0, 4), " 30");
            EXPECT_EQ(cell(w, 1, 5), " End of List");
            EXPECT_EQ(highlighted(w), 0);
            EXPECT_EQ(testsupport::focused(), w.hsbMAIN);

            // Typed characters add up in lblSearch, and the list scrolls to the first number from
            // the typed text. After "12", row 0 holds 12, rows 1 and 2 hold 15 and 30, and row 3
            // is the end row.
            typeText(w, "1");
            EXPECT_EQ(w.lblSearch->text(), "1");
            typeText(w, "2");
            EXPECT_EQ(w.lblSearch->text(), "12");
            EXPECT_EQ(cell(w, 0, 0), " 12");
            EXPECT_EQ(highlighted(w), 0);
            EXPECT_EQ(cell(w, 0, 3), " "); // the end row stands under company 30
            EXPECT_EQ(cell(w, 1, 3), " End of List");
            typeText(w, "x"); // the field holds 2 characters: the text stays
            EXPECT_EQ(w.lblSearch->text(), "12");
            // Down from row 0 highlights 15, which Enter chooses and returns as a bookmark.
            press(w, Qt::Key_Down);
            EXPECT_EQ(highlighted(w), 1);
            press(w, Qt::Key_Return);
        },
        [&] { return zulSearchCONO(folder); });
    EXPECT_EQ(fieldAt(QStringLiteral("COLIST"), bm, QStringLiteral("CONO")), "15");
    // Choosing a row unloads the window before the call returns.
    EXPECT_FALSE(frmvqSearch::instance().isLoaded());
}

TEST_F(SearchWindowTest, TheJobsOfOneCompanyFromItsFirstToItsLastJob)
{
    addJobs();
    const QString bm = search(
        [](frmvqSearch& w) {
            EXPECT_EQ(w.windowTitle(), "Search Job Numbers");
            EXPECT_EQ(w.lblSearchTitle->text(), "Job Numbers for Company:  5");
            EXPECT_EQ(w.lblInstruct1->text(),
                      "1. Type the first few characters you are looking for.");
            // Only company 5's jobs are listed, in job-number order, so job 100 with "Item 20"
            // heads the list.
            EXPECT_EQ(cell(w, 0, 0), " " + jobNo(100));
            EXPECT_EQ(cell(w, 1, 0), " Item 20");
            // End brings the last job, 119, to row 0 with the end row under it and blank rows
            // below.
            press(w, Qt::Key_End);
            EXPECT_EQ(cell(w, 0, 0), " " + jobNo(119));
            EXPECT_EQ(cell(w, 1, 1), " End of List");
            EXPECT_EQ(cell(w, 0, 2), " ");
            // Down moves onto the end row. PageDown cannot go past it, so the highlight stays on
            // row 1.
            press(w, Qt::Key_Down);
            press(w, Qt::Key_PageDown); // nothing on the end row
            EXPECT_EQ(highlighted(w), 1);
            press(w, Qt::Key_Home);
            EXPECT_EQ(cell(w, 0, 0), " " + jobNo(100));
            press(w, Qt::Key_Up); // the first job: nothing moves
            EXPECT_EQ(cell(w, 0, 0), " " + jobNo(100));
            // Home and then PageDown move the top from job 100 to 111, eleven rows. That leaves
            // 119 on row 8 and the end row on row 9.
            press(w, Qt::Key_PageDown);
            EXPECT_EQ(cell(w, 0, 0), " " + jobNo(111));
            EXPECT_EQ(cell(w, 0, 8), " " + jobNo(119));
            EXPECT_EQ(cell(w, 1, 9), " End of List");

            // A typed text past the company's jobs lands on company 6: nothing moves.
            typeText(w, "9");
            EXPECT_EQ(cell(w, 0, 0), " " + jobNo(111));
            EXPECT_EQ(highlighted(w), 0);

            // The browse bar moves as the keys do and hands the focus back.
            testsupport::click(w.bar.downArrow);
            testsupport::click(w.bar.downArrow);
            EXPECT_EQ(highlighted(w), 2);
            EXPECT_EQ(testsupport::focused(), w.hsbMAIN);
            // A single click on any column's cell highlights its row. After the two arrow clicks,
            // row 2 holds job 113 and row 4 holds 115; the double click on row 3 chooses job 114.
            testsupport::click(w.columnCells(1).at(4));
            EXPECT_EQ(highlighted(w), 4);
            testsupport::doubleClick(w.columnCells(0).at(3));
        },
        [&] { return zulSearchJOBNO(folder, 5); });
    EXPECT_EQ(fieldAt(QStringLiteral("JOBLIST"), bm, QStringLiteral("JOBNO")), jobNo(114));
    EXPECT_EQ(fieldAt(QStringLiteral("JOBLIST"), bm, QStringLiteral("CONO")), "5");
}

TEST_F(SearchWindowTest, AClickOnTheSecondTitleSearchesByThatColumn)
{
    addJobs();
    const QString bm = search(
        [](frmvqSearch& w) {
            // A typed space shows in lblSearch, so the clearing on the title click below can be
            // seen.
            typeText(w, " ");
            EXPECT_EQ(w.lblSearch->text(), " ");
            press(w, Qt::Key_Down, 3);
            // Clicking the second title swaps the columns and searches by Description. Column 0
            // widens to 6000, the search text clears, and the list reorders by description, so
            // Item 01 (job 119) heads it. The highlight and the focus return to row 0 and the
            // list.
            testsupport::click(w.lblHCOL[1]);
            EXPECT_EQ(w.lblHCOL[0]->text(), " Description");
            EXPECT_EQ(w.lblHCOL[1]->text(), " Job #");
            EXPECT_NEAR(forms::Width(w.columnCells(0).at(0)), 6000, 15);
            EXPECT_EQ(w.lblSearch->text(), "");
            EXPECT_EQ(w.lblInstruct1->text(),
                      "1. Type the first few characters you are looking for.");
            EXPECT_EQ(cell(w, 0, 0), " Item 01");
            EXPECT_EQ(cell(w, 1, 0), " " + jobNo(119));
            EXPECT_EQ(highlighted(w), 0);
            EXPECT_EQ(testsupport::focused(), w.hsbMAIN);

            // The match ignores case: "item 1" lands on "Item 10", the first description at or
            // after it.
            typeText(w, "item 1");
            EXPECT_EQ(cell(w, 0, 0), " Item 10");
            testsupport::click(w.lblHCOL[0]); // the column already searched
            EXPECT_EQ(w.lblSearch->text(), "item 1");
            // Switching back restarts the number search at job 100. Down and then Select therefore
            // choose job 101.
            testsupport::click(w.lblHCOL[1]); // back to the job numbers
            EXPECT_EQ(w.lblHCOL[0]->text(), " Job #");
            EXPECT_EQ(cell(w, 0, 0), " " + jobNo(100));
            press(w, Qt::Key_Down);
            testsupport::click(w.CmdSelect);
        },
        [&] { return zulSearchJOBNO(folder, 5); });
    EXPECT_EQ(fieldAt(QStringLiteral("JOBLIST"), bm, QStringLiteral("JOBNO")), jobNo(101));
}

TEST_F(SearchWindowTest, TheJobSiteSearchHasOneSearchableColumn)
{
    // The sites live in DBPATHS.MDB in the temporary folder. The call passes a blank folder, and
    // the current folder is set to that directory while the test runs.
    const QString sites = dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
    testdb::addRows(sites, QStringLiteral("DBPATHS"),
                    {QStringLiteral("PATHNAME"), QStringLiteral("PathText")},
                    {{"NORTH", "C:\\SITES\\NORTH"}, {"EAST", "C:\\SITES\\EAST"}});
    testdb::ScopedCurrentFolder here(dir.path());
    // Clicking the Location title only shows this message. The headings stay as they are, and Job
    // Sites remains the searched column.
    prompter.expectMessage("Search Not Available",
                           "There is no Search Available by Column: Location",
                           vb::vbInformation + vb::vbOKOnly);
    const QString bm = search(
        [](frmvqSearch& w) {
            EXPECT_FALSE(forms::Visible(w.lblInstructC));
            EXPECT_EQ(forms::BackColor(w.lblHCOL[1]), TitleColor);
            EXPECT_EQ(cell(w, 0, 0), " EAST");
            testsupport::click(w.lblHCOL[1]);
            EXPECT_EQ(w.lblHCOL[0]->text(), " Job Sites");
            typeText(w, "n");
            EXPECT_EQ(cell(w, 0, 0), " NORTH");
            press(w, Qt::Key_Escape);
        },
        [] {
            // Per-column arguments are separated by pipes, one entry for each of the two columns.
            return vqSearch(" ", "DBPATHS", "DBPATHS", "DBPATHS", "Search Job Sites", " ",
                            "PATHNAME|PATHTEXT", "C|C", "16|70", "Job Sites|Location", "1800|6000",
                            "0|0", 0);
        });
    // Esc closes the window and answers a blank.
    EXPECT_EQ(bm, " ");
}

TEST_F(SearchWindowTest, TheEndRowAndCancelAnswerABlank)
{
    addCompanies({{1, "Acme"}, {2, "Beta"}});
    // Enter on the end row.
    EXPECT_EQ(search(
                  [](frmvqSearch& w) {
                      // With two companies, three Downs stop on row 2, the end row, and Enter
                      // there answers a blank.
                      press(w, Qt::Key_Down, 3);
                      EXPECT_EQ(highlighted(w), 2);
                      EXPECT_EQ(cell(w, 1, 2), " End of List");
                      press(w, Qt::Key_Return);
                  },
                  [&] { return zulSearchCONO(folder); }),
              " ");
    // The action button does nothing there; Esc cancels.
    EXPECT_EQ(search(
                  [](frmvqSearch& w) {
                      // Two Downs reach the end row; the action button leaves the window open
                      // there.
                      press(w, Qt::Key_Down, 2);
                      testsupport::click(w.bar.action);
                      EXPECT_TRUE(w.isLoaded());
                      testsupport::click(w.columnCells(0).at(2)); // the end row: nothing
                      testsupport::click(w.columnCells(0).at(7)); // a blank row: nothing
                      EXPECT_EQ(highlighted(w), 2);
                      press(w, Qt::Key_Escape);
                  },
                  [&] { return zulSearchCONO(folder); }),
              " ");
    // Cancel after choosing a row.
    EXPECT_EQ(search(
                  [](frmvqSearch& w) {
                      // Highlighting Beta and then pressing Cancel still answers a blank.
                      testsupport::click(w.columnCells(1).at(1));
                      testsupport::click(w.CmdCancel);
                  },
                  [&] { return zulSearchCONO(folder); }),
              " ");
    // The action button on a record chooses it.
    const QString bm = search(
        [](frmvqSearch& w) {
            // The action button on row 1 chooses Beta, as read back through the bookmark.
            testsupport::click(w.columnCells(1).at(1));
            testsupport::click(w.bar.action);
        },
        [&] { return zulSearchCONO(folder); });
    EXPECT_EQ(fieldAt(QStringLiteral("COLIST"), bm, QStringLiteral("CONAME")), "Beta");
}

// A search cancelled with the mouse leaves the focus on Cancel as the window
// goes; the next search starts on the list all the same, so Enter chooses.
TEST_F(SearchWindowTest, EachSearchStartsWithTheFocusOnTheList)
{
    addCompanies({{1, "Acme"}, {2, "Beta"}});
    EXPECT_EQ(search([](frmvqSearch& w) { testsupport::click(w.CmdCancel); },
                     [&] { return zulSearchCONO(folder); }),
              " ");
    // A failed search: only Cancel is left, and it takes the focus.
    prompter.answer(vb::vbOK);
    // NOTABLE does not exist, so the window fails to load. Enter then acts on Cancel, the only
    // button left and the one with the focus.
    EXPECT_EQ(search([](frmvqSearch& w) { press(w, Qt::Key_Return); },
                     [&] {
                         return vqSearch(folder, "MAIN", "NOTABLE", "CONO", "Search", "Title",
                                         "CONO", "N", "2", "Co. #", "600", "0", 1);
                     }),
              " ");
    const QString bm = search(
        [](frmvqSearch& w) {
            // Focus is checked here because the two searches before left it on Cancel.
            EXPECT_EQ(testsupport::focused(), w.hsbMAIN);
            press(w, Qt::Key_Down);
            press(w, Qt::Key_Return);
        },
        [&] { return zulSearchCONO(folder); });
    EXPECT_EQ(fieldAt(QStringLiteral("COLIST"), bm, QStringLiteral("CONAME")), "Beta");
}

TEST_F(SearchWindowTest, AnEmptyRangeShowsNoItemsFoundWithoutSelect)
{
    addJobs(); // company 7 has no job
    const QString bm = search(
        [](frmvqSearch& w) {
            // An empty range fills row 0 with No Items Found, highlighted, and hides Select. Keys
            // and typed text leave it unchanged, and Enter closes the window with a blank.
            EXPECT_EQ(cell(w, 1, 0), " No Items Found");
            EXPECT_EQ(highlighted(w), 0);
            EXPECT_FALSE(forms::Visible(w.CmdSelect));
            press(w, Qt::Key_Down);
            press(w, Qt::Key_End);
            typeText(w, "1");
            EXPECT_EQ(cell(w, 1, 0), " No Items Found");
            EXPECT_EQ(cell(w, 1, 1), " ");
            press(w, Qt::Key_Return);
            EXPECT_FALSE(w.isLoaded());
        },
        [&] { return zulSearchJOBNO(folder, 7); });
    EXPECT_EQ(bm, " ");
}

TEST_F(SearchWindowTest, AFailedLoadLeavesOnlyCancel)
{
    addCompanies({{1, "Acme"}});
    struct Case
    {
        QString table;
        QString indexNames;
        QString number;
    };
    // Each case makes the load fail. The error message names the form and the engine's error
    // number given in the case.
    const Case cases[] = {
        {"COLIST", "A|B|C|D|E|F|G|H", "9"},   // an eighth column
        {"NOTABLE", "CONO", "3078"},          // a table the database lacks
        {"COLIST", "NOINDEX|CONAME", "3800"}, // an index the table lacks
    };
    for (const Case& c : cases) {
        // Acknowledges the error message the failed load shows.
        prompter.answer(vb::vbOK);
        const QString bm = search(
            [](frmvqSearch& w) {
                EXPECT_TRUE(forms::Visible(w.CmdCancel));
                EXPECT_FALSE(forms::Visible(w.CmdSelect));
                // After a failed load, the list and its scroll bar are hidden and only Cancel
                // remains. The Down press has nothing to move.
                EXPECT_FALSE(forms::Visible(w.columnCells(0).at(0)));
                EXPECT_FALSE(forms::Visible(w.hsbMAIN));
                press(w, Qt::Key_Down);
                testsupport::click(w.CmdCancel);
            },
            [&] {
                return vqSearch(folder, "MAIN", c.table, c.indexNames, "Search", "Title",
                                "CONO|CONAME", "N|C", "2|30", "Co. #|Company Name", "600|4000",
                                "0|0", 1);
            });
        EXPECT_EQ(bm, " ");
        ASSERT_FALSE(prompter.messages().empty());
        EXPECT_EQ(prompter.messages().back().title, "Error Displaying Form");
        EXPECT_EQ(prompter.messages().back().style, vb::vbCritical + vb::vbOKOnly);
        const QString prompt = prompter.messages().back().prompt;
        // The prompt is streamed on failure so the actual text shows in the output.
        EXPECT_TRUE(prompt.startsWith("Error Loading Form: frmvqSearch")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("Error Number: " + c.number)) << prompt.toStdString();
    }
}

TEST_F(SearchWindowTest, AnInstructionOfTheCallerReplacesTheFirstLine)
{
    addCompanies({{1, "Acme"}});
    search(
        [](frmvqSearch& w) {
            EXPECT_EQ(w.lblInstruct1->text(), "1. Pick a company.");
            press(w, Qt::Key_Escape);
        },
        [&] {
            // The optional last argument replaces the first instruction line; the argument before
            // it is left empty.
            return vqSearch(folder, "MAIN", "COLIST", "CONO|CONAME", "Search", "Title",
                            "CONO|CONAME", "N|C", "2|30", "Co. #|Company Name", "600|4000", "0|0",
                            1, {}, "1. Pick a company.");
        });
}

class PeriodEndingSearch : public SearchWindowTest
{
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        // Four periods go in out of date order with tags 1 to 4, each with blank FBDATE and
        // FEDATE.
        std::vector<testdb::Row> rows;
        int tag = 1;
        for (const char* d : {"20240126", "20240105", "20240119", "20240112"})
            rows.push_back({testdb::Int(tag++), d, "", ""});
        testdb::addRows(main, QStringLiteral("PELIST"),
                        {QStringLiteral("PETAG"), QStringLiteral("LDATE"), QStringLiteral("FBDATE"),
                         QStringLiteral("FEDATE")},
                        rows);
        // setClock returns the clock it replaces. TearDown restores it so later tests see the
        // clock they had before.
        previous = vb::setClock(&clock);
    }
    void TearDown() override { vb::setClock(previous); }

    // The period the window opens on, for a day.
    QString opensOn(int month, int day)
    {
        // Only the day matters to these cases; the time is fixed at 09:30 UTC.
        clock.set(QDateTime(QDate(2024, month, day), QTime(9, 30), Qt::UTC));
        QString first;
        search(
            [&](frmvqSearch& w) {
                // The period the window opens on is always on row 0 and highlighted.
                EXPECT_EQ(highlighted(w), 0);
                first = cell(w, 0, 0);
                press(w, Qt::Key_Escape);
            },
            [&] {
                return vqSearch(folder, "MAIN", "PELIST", "PELIST", "Search Periods", "Periods",
                                "LDATE", "C", "8", "Period End", "1200", "0", 1);
            });
        return first;
    }

    // Starts with a null time, which opensOn replaces before each search.
    vb::FixedClock clock{QDateTime()};
    vb::Clock* previous = nullptr;
};

TEST_F(PeriodEndingSearch, OpensOnThePeriodBeforeTheOneEndingWithinTheWeek)
{
    EXPECT_EQ(opensOn(1, 17), " 20240112"); // 19 January ends within the week
    EXPECT_EQ(opensOn(1, 19), " 20240112"); // today ends one
    EXPECT_EQ(opensOn(1, 13), " 20240112"); // 19 January is the sixth day on
    // 12 January itself ends a period on that day, so the window opens on the one before it, 5
    // January.
    EXPECT_EQ(opensOn(1, 12), " 20240105");
    EXPECT_EQ(opensOn(2, 10), " 20240105"); // none within the week: the first
    EXPECT_EQ(opensOn(1, 1), " 20240105");  // the first period has none before it
}

// ---- the standard searches ----------------------------------------------------------

struct Seen
{
    // What look() reads before cancelling: the caption, the search title, both headings and the
    // first cell.
    QString caption, title, heading0, heading1, first;
};

class StandardSearchTest : public SearchWindowTest
{
protected:
    void SetUp() override
    {
        SearchWindowTest::SetUp();
        std::vector<testdb::Row> rows;
        // Three cost-code tables, CCALIST, CCBLIST and CCCLIST, each with field names ending in
        // the group letter. Each holds two codes for company 5 and job 100, and their descriptions
        // sort in the opposite order to their codes.
        for (const char* table : {"CCALIST", "CCBLIST", "CCCLIST"}) {
            // table[2] is the group letter A, B or C.
            const QChar g = QLatin1Char(table[2]);
            rows = {{testdb::Int(5), jobNo(100), "   20", "Alpha work"},
                    {testdb::Int(5), jobNo(100), "   10", "Zulu work"}};
            testdb::addRows(main, QLatin1String(table),
                            {QStringLiteral("CONO"), QStringLiteral("JOBNO"),
                             QStringLiteral("COSTCODE") + g, QStringLiteral("DESC") + g},
                            rows);
        }
    }
    // look() cancels after reading, so every call answers a blank; only what the window showed is
    // kept.
    Seen look(std::function<QString()> call)
    {
        Seen s;
        search(
            [&](frmvqSearch& w) {
                s = {w.windowTitle(), w.lblSearchTitle->text(), w.lblHCOL[0]->text(),
                     w.lblHCOL[1]->text(), cell(w, 0, 0)};
                testsupport::click(w.CmdCancel);
            },
            call);
        return s;
    }
};

TEST_F(StandardSearchTest, CostCodeCaptionsTakeThePluralOfTheGroupName)
{
    struct Case
    {
        char group;
        QString name;
        QString plural;
    };
    // Traced cases: "ACTIVITY" gives "Activities" and "AREA" gives "Areas". Names already ending
    // in s, such as "PHASES" and "Class", stay as given. "Area " keeps its space before the s. The
    // heading always shows the name exactly as passed.
    const Case cases[] = {
        {'A', "ACTIVITY", "Activities"}, {'B', "Activity", "Activities"},
        {'C', "activity", "Activities"}, {'A', "Phases", "Phases"},
        {'B', "PHASES", "PHASES"},       {'C', "Class", "Class"},
        {'A', "CLASS", "CLASS"},         {'A', "A", "As"},
        {'B', "AREA", "Areas"},          {'C', "area", "Areas"},
        {'A', "Area ", "Area s"},        {'A', "Y", "Ys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString job = jobNo(100);
        const Seen s = look([&] {
            switch (c.group) {
            case 'A':
                // With false, group A lists the description first, like groups B and C, so "Alpha
                // work" heads the list.
                return zulSearchCCA(folder, 5, job, c.name, false);
            case 'B':
                return zulSearchCCB(folder, 5, job, c.name);
            default:
                return zulSearchCCC(folder, 5, job, c.name);
            }
        });
        EXPECT_EQ(s.caption, "Search " + c.plural);
        EXPECT_EQ(s.title, c.plural + " for Company:  5 and Job: " + job);
        EXPECT_EQ(s.heading0, " Description");
        EXPECT_EQ(s.heading1, " " + c.name);
        EXPECT_EQ(s.first, " Alpha work");
    }
}

TEST_F(StandardSearchTest, GroupACodeFirstListsTheCodesInCodeOrder)
{
    // With true, the code comes first. Code "   10" sorts before "   20" and is shown with the
    // leading space as "    10".
    const Seen s = look([&] { return zulSearchCCA(folder, 5, jobNo(100), "Phase", true); });
    EXPECT_EQ(s.caption, "Search Phases");
    EXPECT_EQ(s.heading0, " Phase");
    EXPECT_EQ(s.heading1, " Description");
    EXPECT_EQ(s.first, "    10");
}

TEST_F(StandardSearchTest, AGroupWithoutANameNeverOpensTheWindow)
{
    // An empty group name stops before the window opens. The message shows the job number without
    // its padding: jobNo(100) reads as 100.
    prompter.expectMessage("Invalid Cost Code",
                           "Cost Code Group 'B' is not Defined for Job Number: 100",
                           vb::vbCritical + vb::vbOKOnly);
    EXPECT_EQ(zulSearchCCB(folder, 5, jobNo(100), ""), " ");
    prompter.expectMessage("Invalid Cost Code",
                           "Cost Code Group 'A' is not Defined for Job Number: 7",
                           vb::vbCritical + vb::vbOKOnly);
    EXPECT_EQ(zulSearchCCA(folder, 5, "7", "", true), " ");
    // No modal window was shown by either call.
    EXPECT_TRUE(modals.shown().isEmpty());
}

TEST_F(StandardSearchTest, JobsAndProjects)
{
    addJobs();
    const Seen jobs = look([&] { return zulSearchJOBNO(folder, 5); });
    EXPECT_EQ(jobs.title, "Job Numbers for Company:  5");
    EXPECT_EQ(jobs.heading0, " Job #");
    EXPECT_EQ(jobs.heading1, " Description");

    // Projects live in their own VORMAIN.mdb, and the search takes that file's folder.
    const QString vor = dir.create(QStringLiteral("VORMAIN.mdb"), {}, QStringLiteral("VOR"));
    testdb::addRows(
        vor, QStringLiteral("PROJECTS"),
        {QStringLiteral("PROJTAG"), QStringLiteral("PROJCODE"), QStringLiteral("PROJNAME")},
        {{testdb::Lng(1), "P2", "Second"}, {testdb::Lng(2), "P1", "First"}});
    const Seen projects = look([&] { return zulSearchProjects(QFileInfo(vor).absolutePath()); });
    EXPECT_EQ(projects.caption, "Search EcoSys Projects List");
    EXPECT_EQ(projects.title, "Projects");
    EXPECT_EQ(projects.heading0, " Code");
    EXPECT_EQ(projects.heading1, " Project Name");
    // P1 heads the list although it was written second, so projects are listed by code.
    EXPECT_EQ(projects.first, " P1");
}

} // namespace
