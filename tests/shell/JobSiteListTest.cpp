// The job-site list used as a user would: keys and clicks through QTest,
// answers through the scripted prompter and the scripted modals, results read
// from the rows and from DBPATHS.MDB.

#include "JobSitesFixture.h"
#include "library/frmDBPSearch.h"
#include "library/frmvqPrint.h"
#include "platform/dao/FaultSeam.h"
#include "platform/forms/Colors.h"
#include "platform/printer/FakePrintSystem.h"
#include "platform/vb/DateTime.h"
#include "shell/frmDBPBrowse.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>

using jobsitestest::JobSiteFolder;
using jobsitestest::JobSiteRow;
using shell::JobSiteMode;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

namespace {

const qint32 kYellow = forms::RGB(255, 255, 0);

std::vector<JobSiteRow> sites(int n)
{
    std::vector<JobSiteRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("C:\\SITES\\%1").arg(i), i});
    return rows;
}

class JobSiteList : public ::testing::Test
{
protected:
    ~JobSiteList() override
    {
        for (forms::Form* f : forms::Forms())
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmDBPBrowse& open(const std::vector<JobSiteRow>& rows, qint32 nextTag = 0)
    {
        JobSiteFolder::createJobSites(rows, nextTag);
        return show();
    }
    frmDBPBrowse& show()
    {
        if (!w)
            w = std::make_unique<frmDBPBrowse>();
        w->strMODULEID = "I";
        w->lngMAINHeight = 10095;
        w->lngMAINWidth = 16200;
        w->Show();
        testsupport::focus(testsupport::focused() && w->isAncestorOf(testsupport::focused())
                               ? testsupport::focused()
                               : w->hsbMAIN);
        return *w;
    }

    // A key as the user presses it: to whatever has the focus in the window.
    void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = testsupport::focused();
        if (!target || !w->isAncestorOf(target))
            target = w->hsbMAIN;
        testsupport::key(target, k, mods);
    }
    void type(const QString& text) { testsupport::type(testsupport::focused(), text); }

    // The rows as "name|location", the highlighted one marked with ">".
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r <= frmDBPBrowse::kLastRow; ++r) {
            const bool lit = forms::BackColor(w->lblPATHNAME(r)) == kYellow;
            EXPECT_EQ(lit, forms::BackColor(w->lblPATHTEXT(r)) == kYellow) << "row " << r;
            out << (lit ? ">" : "") + w->lblPATHNAME(r)->text() + "|" + w->lblPATHTEXT(r)->text();
        }
        return out;
    }
    static QStringList page(QStringList shown)
    {
        while (shown.size() < frmDBPBrowse::kLastRow + 1)
            shown << " | ";
        return shown;
    }
    bool editing() const { return w->mode() != JobSiteMode::Browsing; }
    int entryRow() const
    {
        for (int r = 0; r <= frmDBPBrowse::kLastRow; ++r)
            if (forms::Top(w->txtPATHNAME) == forms::Top(w->lblPATHNAME(r)))
                return r;
        return -1;
    }

    JobSiteFolder folder;
    ScriptedPrompter prompter;
    std::unique_ptr<frmDBPBrowse> w;
};

TEST_F(JobSiteList, LayoutAndAnEmptyList)
{
    frmDBPBrowse& l = open({});
    EXPECT_EQ(l.windowTitle(), "Job Sites");
    EXPECT_EQ(l.lblHPATHNAME->text(), "Job Site");
    EXPECT_EQ(l.lblHPATHTEXT->text(), " Location of Database Files");
    EXPECT_EQ(forms::Top(l.lblPATHNAME(7)), 480 + 7 * 270);
    EXPECT_EQ(forms::Width(l.lblPATHTEXT(0)), 8520);
    EXPECT_EQ(l.cmdSelectPath->toolTip(), "Click for Location Selection Form");
    EXPECT_EQ(rows(), page({"> |List is Empty"}));
    EXPECT_FALSE(l.cmdUpdate->isVisible());
    EXPECT_FALSE(l.txtPATHNAME->isVisible());
    EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
    // E, D and Del on an empty list only keep the focus on the list.
    for (Qt::Key k : {Qt::Key_E, Qt::Key_D, Qt::Key_Delete, Qt::Key_Down}) {
        press(k);
        EXPECT_FALSE(editing());
        EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
    }
    EXPECT_TRUE(prompter.calls().empty());
}

// The first job site, entered with the keyboard alone: Enter on the empty list
// adds, Enter moves from box to box and on to Update, which Enter presses.
TEST_F(JobSiteList, AddTheFirstJobSiteWithTheKeyboard)
{
    frmDBPBrowse& l = open({});
    press(Qt::Key_Return);
    ASSERT_TRUE(editing());
    EXPECT_EQ(l.mode(), JobSiteMode::Adding);
    EXPECT_EQ(entryRow(), 0);
    EXPECT_EQ(testsupport::focused(), l.txtPATHNAME);
    EXPECT_EQ(l.txtPATHNAME->text(), QString(16, ' '));
    EXPECT_EQ(l.txtPATHNAME->selectedText(), QString(16, ' ')) << "typing replaces the blanks";
    EXPECT_FALSE(l.cmdAdd->isVisible());
    EXPECT_TRUE(l.cmdUpdate->isVisible());
    EXPECT_EQ(l.cmdExit->text(), "&Cancel");

    type("north  ");
    press(Qt::Key_Return);
    EXPECT_EQ(testsupport::focused(), l.txtPATHTEXT);
    EXPECT_EQ(l.txtPATHNAME->text(), "NORTH  ") << "upper-cased when left";
    type("c:\\sites\\north\\");
    press(Qt::Key_Return);
    EXPECT_EQ(testsupport::focused(), l.cmdUpdate);
    EXPECT_EQ(l.txtPATHTEXT->text(), "C:\\SITES\\NORTH");
    press(Qt::Key_Return);

    EXPECT_FALSE(editing());
    EXPECT_EQ(JobSiteFolder::jobSites(),
              (std::vector<JobSiteRow>{{"NORTH  ", "C:\\SITES\\NORTH", 1}}));
    EXPECT_EQ(rows(), page({">NORTH  |C:\\SITES\\NORTH", " |End of List"}));
    EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
    EXPECT_FALSE(l.txtPATHNAME->isVisible());
    EXPECT_EQ(l.cmdExit->text(), "E&xit");
    EXPECT_TRUE(prompter.calls().empty());
}

// Every way of asking for a new job site on the end row opens the entry line there.
TEST_F(JobSiteList, AddStartsOnTheEndRowFromEachOfItsTriggers)
{
    const std::vector<std::function<void()>> triggers = {
        [this] { press(Qt::Key_Return); },
        [this] { press(Qt::Key_A); },
        [this] { testsupport::click(w->cmdVQBACTION); },
        [this] { testsupport::click(w->cmdAdd); },
        [this] { testsupport::click(w->lblPATHNAME(1)); }, // the end row: nothing
    };
    open(sites(3), 4);
    for (size_t i = 0; i < triggers.size(); ++i) {
        SCOPED_TRACE(i);
        press(Qt::Key_End);
        press(Qt::Key_Down); // the end row
        triggers[i]();
        if (i + 1 == triggers.size()) {
            EXPECT_FALSE(editing());
            continue;
        }
        ASSERT_TRUE(editing());
        EXPECT_EQ(entryRow(), 1) << "End puts the last record on row 0, the end row on row 1";
        press(Qt::Key_Escape);
        EXPECT_FALSE(editing());
    }
    EXPECT_EQ(JobSiteFolder::jobSites(), sites(3));
}

// A full page scrolls one line for the entry line on row 7; the saved job site
// then keeps its row when enough job sites precede it in name order.
TEST_F(JobSiteList, AddOnAFullPageScrollsOneLine)
{
    frmDBPBrowse& l = open(sites(10), 11);
    press(Qt::Key_Down);
    press(Qt::Key_Down); // S03 on row 2
    press(Qt::Key_A);
    ASSERT_TRUE(editing());
    EXPECT_EQ(entryRow(), 7);
    EXPECT_EQ(l.addRow(), 7);
    EXPECT_EQ(rows(),
              page({"S02|C:\\SITES\\2", "S03|C:\\SITES\\3", "S04|C:\\SITES\\4", "S05|C:\\SITES\\5",
                    "S06|C:\\SITES\\6", "S07|C:\\SITES\\7", "S08|C:\\SITES\\8", " |End of List"}));

    // Esc cancels: the page stays scrolled, nothing is stored.
    press(Qt::Key_Escape);
    EXPECT_FALSE(editing());
    EXPECT_EQ(rows()[0], "S02|C:\\SITES\\2");
    EXPECT_EQ(rows()[2], ">S04|C:\\SITES\\4");
    EXPECT_EQ(JobSiteFolder::jobSites().size(), 10u);

    // A name after every other stays on row 7.
    press(Qt::Key_A);
    type("zed");
    press(Qt::Key_Return);
    type("c:\\z");
    testsupport::click(l.cmdUpdate);
    EXPECT_FALSE(editing());
    EXPECT_EQ(rows(),
              page({"S04|C:\\SITES\\4", "S05|C:\\SITES\\5", "S06|C:\\SITES\\6", "S07|C:\\SITES\\7",
                    "S08|C:\\SITES\\8", "S09|C:\\SITES\\9", "S10|C:\\SITES\\10", ">ZED|C:\\Z"}));
    EXPECT_EQ(JobSiteFolder::jobSites().back().tag, 11);

    // One that sorts early rises to the row its predecessors leave it.
    press(Qt::Key_Home);
    press(Qt::Key_A); // a page of 8 from S01: scrolls, entry on row 7
    ASSERT_EQ(entryRow(), 7);
    type("s01a");
    press(Qt::Key_Return);
    type("c:\\a");
    testsupport::click(l.cmdUpdate);
    EXPECT_EQ(l.list().intCurRow, 1);
    EXPECT_EQ(rows()[0], "S01|C:\\SITES\\1");
    EXPECT_TRUE(rows()[1].startsWith(">S01A"));
    EXPECT_TRUE(prompter.calls().empty());
}

// Clicks pick rows while browsing; a click on the current row edits it, in the
// box of the column clicked last.
TEST_F(JobSiteList, ClicksSelectAndEditChangesAreRemindedAtEveryExit)
{
    frmDBPBrowse& l = open(sites(3), 4);
    testsupport::click(l.lblPATHTEXT(1));
    EXPECT_FALSE(editing());
    EXPECT_EQ(rows()[1], ">S02|C:\\SITES\\2");
    testsupport::click(l.lblPATHTEXT(5)); // a blank row: nothing
    EXPECT_EQ(rows()[1], ">S02|C:\\SITES\\2");
    press(Qt::Key_Return); // the location column was clicked last
    ASSERT_TRUE(editing());
    EXPECT_EQ(l.mode(), JobSiteMode::Changing);
    EXPECT_EQ(entryRow(), 1);
    EXPECT_EQ(testsupport::focused(), l.txtPATHTEXT);
    EXPECT_EQ(l.txtPATHNAME->text(), "S02");
    EXPECT_EQ(l.txtPATHTEXT->text(), "C:\\SITES\\2");
    type("d:\\two\\\\");
    press(Qt::Key_Return);
    testsupport::click(l.cmdUpdate);
    EXPECT_FALSE(editing());
    EXPECT_EQ(JobSiteFolder::jobSites()[1], (JobSiteRow{"S02", "D:\\TWO\\", 2}));
    EXPECT_EQ(rows()[1], ">S02|D:\\TWO\\");
    EXPECT_TRUE(l.changedFlag());

    // A click on the current row's name edits in the name box.
    testsupport::click(l.lblPATHNAME(1));
    ASSERT_TRUE(editing());
    EXPECT_EQ(testsupport::focused(), l.txtPATHNAME);
    testsupport::click(l.cmdExit); // Cancel
    EXPECT_FALSE(editing());

    prompter.expectMessage("Reminder", shell::jobSiteReminderText(), vb::vbOKOnly);
    press(Qt::Key_X);
    EXPECT_FALSE(l.isLoaded());

    // The flag lives with the window: the next opening shows it again at Exit.
    show();
    EXPECT_EQ(rows()[0], ">S01|C:\\SITES\\1");
    prompter.expectMessage("Reminder", shell::jobSiteReminderText(), vb::vbOKOnly);
    testsupport::click(l.cmdExit);
    EXPECT_FALSE(l.isLoaded());
}

TEST_F(JobSiteList, AddingAloneNeverReminds)
{
    frmDBPBrowse& l = open({}, 0);
    press(Qt::Key_A);
    type("a");
    press(Qt::Key_Return);
    type("b");
    testsupport::click(l.cmdUpdate);
    ASSERT_EQ(JobSiteFolder::jobSites().size(), 1u);
    press(Qt::Key_X);
    EXPECT_FALSE(l.isLoaded());
    EXPECT_TRUE(prompter.calls().empty());
}

// An open entry line holds the list: neither the browse bar nor a row click
// moves it, so Update saves onto the job site the entry was opened on.
TEST_F(JobSiteList, AnOpenEntryHoldsTheListInPlace)
{
    frmDBPBrowse& l = open(sites(3), 4);
    press(Qt::Key_E);
    ASSERT_TRUE(editing());
    testsupport::focus(l.txtPATHNAME);
    type("FIRST");
    for (QWidget* b : {static_cast<QWidget*>(l.cmdVQBDNARROW), static_cast<QWidget*>(l.cmdVQBEND),
                       static_cast<QWidget*>(l.cmdVQBPGDN), static_cast<QWidget*>(l.cmdVQBACTION),
                       static_cast<QWidget*>(l.lblPATHNAME(2))}) {
        testsupport::click(b);
        EXPECT_EQ(l.list().strCurBookmark, l.list().strFirstBookmark)
            << b->objectName().toStdString();
        EXPECT_EQ(entryRow(), 0);
        EXPECT_EQ(l.mode(), JobSiteMode::Changing);
    }
    testsupport::click(l.cmdUpdate);
    EXPECT_FALSE(editing());
    std::vector<JobSiteRow> expected = sites(3);
    expected[0].name = "FIRST";
    EXPECT_EQ(JobSiteFolder::jobSites(), expected);
    // Browsing again, the bar moves the list.
    testsupport::click(l.cmdVQBDNARROW);
    EXPECT_EQ(rows()[1], ">S02|C:\\SITES\\2");
    EXPECT_TRUE(prompter.calls().empty());
}

// Edit, and Cancel leaving an edit, when the engine fails: a job site gone
// from under the list passes without a word (the list is read afresh); any
// other error is told with its number, and the list goes on browsing.
TEST_F(JobSiteList, EditAndItsCancelTellAnEngineErrorButNotAJobSiteGone)
{
    frmDBPBrowse& l = open(sites(3), 4);
    press(Qt::Key_Down);
    const QStringList shown = rows();
    const struct
    {
        int number;
        bool told;
    } cases[] = {{dao::errDiskFull, true}, {dao::errRecordDeleted, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto expectTold = [&](const char* procedure) {
            if (c.told)
                prompter.expectMessage(
                    "Error During Processing",
                    QStringLiteral("Error Encountered In Form: frmDBPBrowse.%1\r\nError: %2\r\n%3")
                        .arg(QLatin1String(procedure))
                        .arg(c.number)
                        .arg(dao::DaoError::standardDescription(c.number)),
                    vb::vbCritical + vb::vbOKOnly);
        };
        dao::testing::FaultScope fault;
        expectTold("cmdEdit_Click");
        dao::testing::failStatement(1, c.number);
        testsupport::click(l.cmdEdit);
        EXPECT_TRUE(dao::testing::fired());
        EXPECT_FALSE(editing());
        EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
        EXPECT_EQ(rows(), shown);

        press(Qt::Key_E);
        ASSERT_TRUE(editing());
        expectTold("cmdExit_Click");
        dao::testing::failStatement(1, c.number);
        testsupport::click(l.cmdExit); // Cancel
        EXPECT_TRUE(dao::testing::fired());
        EXPECT_FALSE(editing());
        EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
        EXPECT_EQ(prompter.pending(), 0u);
        // Browsing goes on.
        press(Qt::Key_Up);
        press(Qt::Key_Down);
        EXPECT_EQ(rows(), shown);
    }
    EXPECT_EQ(JobSiteFolder::jobSites(), sites(3));
}

TEST_F(JobSiteList, TheCloseBoxWhileEditingSavesNothingAndTheNextOpeningBrowses)
{
    frmDBPBrowse& l = open(sites(2), 3);
    press(Qt::Key_E);
    type("CHANGED");
    ASSERT_TRUE(editing());
    l.Unload(forms::vbFormControlMenu);
    EXPECT_FALSE(l.isLoaded());
    EXPECT_EQ(JobSiteFolder::jobSites(), sites(2));

    show();
    EXPECT_FALSE(editing());
    EXPECT_TRUE(l.cmdAdd->isVisible());
    EXPECT_FALSE(l.cmdUpdate->isVisible());
    EXPECT_EQ(l.cmdExit->text(), "E&xit");
    EXPECT_TRUE(l.hsbMAIN->isEnabled());
    EXPECT_EQ(rows()[0], ">S01|C:\\SITES\\1");
    press(Qt::Key_Down);
    EXPECT_EQ(rows()[1], ">S02|C:\\SITES\\2");
    press(Qt::Key_A);
    EXPECT_EQ(entryRow(), 2);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(JobSiteList, FailedChecksKeepOrAbandonTheEntry)
{
    frmDBPBrowse& l = open(sites(1), 2);
    press(Qt::Key_A);
    // Both blank: only the name is reported; OK goes on editing in the name box.
    prompter.expectMessage("Cannot Update Record", "Database Name is Empty.",
                           vb::vbOKCancel + vb::vbCritical, vb::vbOK);
    testsupport::click(l.cmdUpdate);
    EXPECT_TRUE(editing());
    EXPECT_EQ(testsupport::focused(), l.txtPATHNAME);

    type("two");
    prompter.expectMessage("Cannot Update Record", "Path String is Empty.",
                           vb::vbOKCancel + vb::vbCritical, vb::vbOK);
    testsupport::click(l.cmdUpdate);
    EXPECT_TRUE(editing());
    EXPECT_EQ(testsupport::focused(), l.txtPATHNAME) << "also after the location message";

    prompter.expectMessage("Cannot Update Record", "Path String is Empty.", -1, vb::vbCancel);
    testsupport::click(l.cmdUpdate);
    EXPECT_FALSE(editing());
    EXPECT_EQ(JobSiteFolder::jobSites(), sites(1));
    EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
}

// The tag rules: no tag, nothing stored and the list stays in add mode; a tag
// the other tables cannot hold is refused the same way.
TEST_F(JobSiteList, AJobSiteIsStoredOnlyWithATagFromOneTo32767)
{
    struct Case
    {
        const char* name;
        qint32 counter;
        bool counterTable;
    };
    for (const Case c : {Case{"no tag", 0, false}, Case{"too high", 32768, true}}) {
        SCOPED_TRACE(c.name);
        JobSiteFolder f;
        if (c.counterTable)
            JobSiteFolder::createJobSites(sites(1), c.counter);
        else
            JobSiteFolder::createDatabase("DBPATHS.MDB", "DBPATHS.MDB", {"DBPATHS"});
        w.reset();
        frmDBPBrowse& l = show();
        press(Qt::Key_A);
        type("new");
        press(Qt::Key_Return);
        type("c:\\new");
        prompter.answer(vb::vbOK);
        testsupport::click(l.cmdUpdate);
        ASSERT_EQ(prompter.calls().size(), 1u);
        EXPECT_EQ(prompter.calls()[0].title,
                  c.counterTable ? "Cannot Update Record" : "Error: vqGetNewTag");
        prompter.clearCalls();
        EXPECT_EQ(l.mode(), JobSiteMode::Adding);
        EXPECT_TRUE(l.txtPATHNAME->isVisible());
        EXPECT_EQ(l.txtPATHNAME->text(), "NEW");
        EXPECT_EQ(JobSiteFolder::jobSites().size(), c.counterTable ? 1u : 0u);
        l.Unload();
    }
}

TEST_F(JobSiteList, DeleteAsksAndMovesToTheNextElseThePrevious)
{
    frmDBPBrowse& l = open(sites(3), 4);
    press(Qt::Key_Down);
    prompter.expectMessage("Confirm Delete", "OK to Delete Job Site: S02  ?",
                           vb::vbOKCancel + vb::vbQuestion, vb::vbCancel);
    press(Qt::Key_D);
    EXPECT_EQ(JobSiteFolder::jobSites().size(), 3u);
    EXPECT_EQ(testsupport::focused(), l.hsbMAIN);

    prompter.expectMessage("Confirm Delete", "OK to Delete Job Site: S02  ?", -1, vb::vbOK);
    press(Qt::Key_Delete);
    EXPECT_EQ(rows(), page({"S01|C:\\SITES\\1", ">S03|C:\\SITES\\3", " |End of List"}));

    prompter.expectMessage("Confirm Delete", "OK to Delete Job Site: S03  ?", -1, vb::vbOK);
    testsupport::click(l.cmdDelete);
    EXPECT_EQ(rows(), page({">S01|C:\\SITES\\1", " |End of List"}));

    press(Qt::Key_Down); // the end row: nothing to delete, no question
    press(Qt::Key_Delete);
    press(Qt::Key_Up);
    prompter.expectMessage("Confirm Delete", "OK to Delete Job Site: S01  ?", -1, vb::vbOK);
    press(Qt::Key_D);
    EXPECT_EQ(rows(), page({"> |List is Empty"}));
    EXPECT_TRUE(JobSiteFolder::jobSites().empty());
    EXPECT_EQ(JobSiteFolder::nextTag(), 4);
}

TEST_F(JobSiteList, TheFolderPickerFillsTheLocationBoxUnlessCancelled)
{
    frmDBPBrowse& l = open(sites(1), 2);
    press(Qt::Key_Return); // edit S01
    ASSERT_TRUE(editing());
    ScriptedModals modals;
    modals.answerWindow("frmDBPSearch", [](forms::Form& picker) {
        testsupport::click(static_cast<frmDBPSearch&>(picker).cmdCancel);
    });
    testsupport::click(l.cmdSelectPath);
    EXPECT_EQ(l.txtPATHTEXT->text(), "C:\\SITES\\1");

    QString picked;
    modals.answerWindow("frmDBPSearch", [&picked](forms::Form& picker) {
        auto& p = static_cast<frmDBPSearch&>(picker);
        picked = p.lblPATHNAME->text().trimmed();
        testsupport::click(p.cmdSelect);
    });
    testsupport::click(l.cmdSelectPath);
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(l.txtPATHTEXT->text(), picked);
    testsupport::click(l.cmdUpdate);
    EXPECT_EQ(JobSiteFolder::jobSites(), (std::vector<JobSiteRow>{{"S01", picked, 1}}))
        << "stored as the picker returned it";
    EXPECT_EQ(modals.shown(), (QStringList{"frmDBPSearch", "frmDBPSearch"}));
}

TEST_F(JobSiteList, PrintsTheListThroughTheTablePrint)
{
    FakePrintSystem printers;
    vb::FixedClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 0))};
    vb::setClock(&clock);
    frmDBPBrowse& l = open({{"NORTH", "C:\\SITES\\NORTH", 1}, {"EAST", "C:\\SITES\\EAST", 2}}, 3);
    testsupport::click(l.cmdPrint);
    frmvqPrint* print = nullptr;
    for (forms::Form* f : forms::Forms())
        if (auto* p = qobject_cast<frmvqPrint*>(f))
            print = p;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->windowTitle(), "Print the List of Job Sites");
    ASSERT_TRUE(print->reportDone());
    const printer::Page& p = print->VSPrinter->page(1);
    EXPECT_NE(p.findText("List of Job Sites"), nullptr);
    EXPECT_NE(p.findText("Job Site"), nullptr);
    EXPECT_NE(p.findText("Location of Database Files"), nullptr);
    EXPECT_NE(p.findText("  Tavrilo"), nullptr) << "the module line of module letter I";
    const printer::DrawOp* east = p.findText(" EAST");
    const printer::DrawOp* north = p.findText(" NORTH");
    ASSERT_TRUE(east && north);
    EXPECT_LT(east->y(), north->y()) << "in name order";
    EXPECT_NE(p.findText(" C:\\SITES\\NORTH"), nullptr);
    EXPECT_TRUE(l.isLoaded()) << "the list stays open beside the print";
    vb::setClock(nullptr);
}

TEST_F(JobSiteList, AMissingListLeavesOnlyExit)
{
    w = std::make_unique<frmDBPBrowse>();
    prompter.answer(vb::vbOK);
    w->Show();
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].title, "Error Displaying Form");
    EXPECT_TRUE(prompter.calls()[0].prompt.startsWith("Error Loading Form: frmDBPBrowse"));
    EXPECT_TRUE(w->cmdExit->isVisible());
    EXPECT_FALSE(w->cmdAdd->isVisible());
    EXPECT_FALSE(w->lblPATHNAME(0)->isVisible());
    testsupport::key(w->cmdExit, Qt::Key_A);
    testsupport::key(w->cmdExit, Qt::Key_Return);
    EXPECT_FALSE(editing());
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->isLoaded());
}

} // namespace
