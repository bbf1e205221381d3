// Every window that browses by keys keeps them, on the sample folder, driven
// from the keyboard as a clerk works: Down moves the highlight, and moves it
// again after the menu bar was used (one menu, two menus opened by their Alt
// letters, the bar left by a click on the empty client area) and after a
// message box of the window closed. Each case starts the program afresh.

#include "ManualClock.h"
#include "invoicing/frmQOXINV03.h"
#include "library/browse/BrowseWindow.h"
#include "library/frmvqSearch.h"
#include "shell/frmDBPSelect.h"
#include "shell/frmQOXMAIN.h"
#include "support/db/TestDatabases.h"
#include "support/forms/LiveBoxes.h"
#include "support/forms/RecordingServices.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using testsupport::keyboard;

namespace {

void alt(Qt::Key k)
{
    keyboard(k, Qt::AltModifier);
}

void esc()
{
    keyboard(Qt::Key_Escape);
}

// The program started on the sample folder, its main window up.
struct Program
{
    Program()
    {
        w.Load();
        clock->advance(2000);
        testsupport::settle();
    }
    // The window the keys opened: the active child window.
    template <class T> T* active() const
    {
        QMdiSubWindow* s = w.mdiArea()->activeSubWindow();
        return s ? qobject_cast<T*>(s->widget()) : nullptr;
    }

    testsupport::RecordingServices services;
    shelltest::ManualClock* clock = new shelltest::ManualClock;
    frmQOXMAIN w{std::unique_ptr<shell::TickClock>(clock)};
};

class ListKeys : public ::testing::Test
{
protected:
    // Browsing changes nothing the cases read: one sample serves them all.
    static void SetUpTestSuite() { s_sample = std::make_unique<testdb::SampleFolder>(); }
    static void TearDownTestSuite() { s_sample.reset(); }
    static std::unique_ptr<testdb::SampleFolder> s_sample;
};
std::unique_ptr<testdb::SampleFolder> ListKeys::s_sample;

} // namespace

// The lists the main window opens (a child window each): the Invoicing
// menu's three and the job sites.
TEST_F(ListKeys, AChildListKeepsTheKeysAfterTheMenusAndAfterItsMessageBox)
{
    struct List
    {
        const char* name;
        std::function<void()> open;
        // Keys that make the list show a message box, and the key that closes it.
        std::function<void()> ask;
        Qt::Key answer;
        const char* title;
    };
    const List lists[] = {
        {"Invoices", [] { alt(Qt::Key_I), keyboard(Qt::Key_I); },
         // Copy, with the invoice's text file not written yet
         [] { alt(Qt::Key_O); }, Qt::Key_Return, "File Not Found."},
        {"Job Profiles", [] { alt(Qt::Key_I), keyboard(Qt::Key_J); }, nullptr, Qt::Key_Return, ""},
        {"Lump Sum Items", [] { alt(Qt::Key_I), keyboard(Qt::Key_L); }, [] { keyboard(Qt::Key_D); },
         Qt::Key_Escape, "Confirm Delete"},
        {"Job Sites", [] { alt(Qt::Key_F), keyboard(Qt::Key_2); }, [] { keyboard(Qt::Key_D); },
         Qt::Key_Escape, "Confirm Delete"},
    };
    struct After
    {
        const char* what;
        std::function<void(Program&, const List&)> act;
        bool asks = false; // for the lists that show a message box of their own
    };
    const After afters[] = {
        {"two menus",
         [](Program&, const List&) { alt(Qt::Key_F), esc(), alt(Qt::Key_I), esc(), esc(); }},
        {"one menu", [](Program&, const List&) { alt(Qt::Key_F), esc(), esc(); }},
        {"the menu bar left by a click on the empty client area",
         [](Program& p, const List&) {
             alt(Qt::Key_F), esc();
             QWidget* area = p.w.mdiArea()->viewport();
             testsupport::mouseClick(area, QPoint(2, area->height() - 3));
         }},
        {"a message box",
         [](Program&, const List& l) {
             testsupport::LiveBoxes boxes(l.answer);
             l.ask();
             EXPECT_EQ(boxes.titles(), QStringList{QString::fromLatin1(l.title)});
         },
         true},
    };
    for (const List& l : lists) {
        for (const After& after : afters) {
            if (after.asks && !l.ask)
                continue; // the job profile list shows none
            SCOPED_TRACE(std::string(l.name) + ", after " + after.what);
            Program p;
            l.open();
            auto* list = p.active<browse::BrowseWindow>();
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->windowTitle(), QString::fromLatin1(l.name));
            keyboard(Qt::Key_Home);
            QString was = list->list().strCurBookmark;
            keyboard(Qt::Key_Down);
            ASSERT_NE(list->list().strCurBookmark, was) << "Down moves the highlight";

            after.act(p, l);
            was = list->list().strCurBookmark;
            keyboard(Qt::Key_Down);
            EXPECT_NE(list->list().strCurBookmark, was) << "Down moves it again";
        }
    }
}

// The lists in windows of their own, which hold the program while they are
// open (the menu bar waits): after a message box of the window closed, Down
// moves the highlight.
TEST_F(ListKeys, AListOfItsOwnKeepsTheKeysAfterItsMessageBox)
{
    {
        SCOPED_TRACE("the search window (the lump-sum list's job sites)");
        Program p;
        alt(Qt::Key_I), keyboard(Qt::Key_L);
        testsupport::ScriptedModals modals;
        modals.answerWindow("frmvqSearch", [](forms::Form& f) {
            browse::BrowseList& l = static_cast<frmvqSearch&>(f).list();
            QString was = l.strCurBookmark;
            keyboard(Qt::Key_Down);
            ASSERT_NE(l.strCurBookmark, was);
            testsupport::LiveBoxes boxes;
            for (Qt::Key k : {Qt::Key_V, Qt::Key_Q, Qt::Key_S, Qt::Key_E, Qt::Key_A, Qt::Key_R,
                              Qt::Key_C, Qt::Key_H})
                keyboard(k); // the typed search's keyword answers with a box
            EXPECT_EQ(boxes.titles(), QStringList{"vqSearch"});
            was = l.strCurBookmark;
            keyboard(Qt::Key_Down);
            EXPECT_NE(l.strCurBookmark, was);
            esc();
        });
        alt(Qt::Key_S);
        EXPECT_EQ(modals.shown(), QStringList{"frmvqSearch"});
    }
    {
        SCOPED_TRACE("the job-site quick select");
        Program p;
        frmDBPSelect select;
        testsupport::ScriptedModals modals;
        modals.answerWindow("frmDBPSelect", [](forms::Form& f) {
            forms::ListBox* names = static_cast<frmDBPSelect&>(f).lstPATHNAME;
            testsupport::LiveBoxes boxes;
            keyboard(Qt::Key_Return); // nothing chosen yet
            EXPECT_EQ(boxes.titles(), QStringList{"Invalid Selection"});
            keyboard(Qt::Key_Down);
            keyboard(Qt::Key_Down);
            EXPECT_EQ(names->ListIndex(), 1);
            esc();
        });
        select.Show(forms::vbModal);
        EXPECT_EQ(modals.shown(), QStringList{"frmDBPSelect"});
    }
    {
        SCOPED_TRACE("the lines of Create an Invoice");
        Program p;
        alt(Qt::Key_I), keyboard(Qt::Key_I);
        keyboard(Qt::Key_End); // the sample's lump-sum invoice of January
        testsupport::ScriptedModals modals;
        modals.answerWindow("frmQOXINV03", [](forms::Form& f) {
            const invoicing::ScreenCopy& lines = static_cast<frmQOXINV03&>(f).run().screen();
            {
                testsupport::LiveBoxes boxes; // Begin asks where the contract comes from
                alt(Qt::Key_B);
                EXPECT_EQ(boxes.titles(), QStringList{"Select Option"});
            }
            ASSERT_TRUE(lines.listLoaded());
            keyboard(Qt::Key_Home);
            keyboard(Qt::Key_Down);
            EXPECT_EQ(lines.currentRow(), 1);
            keyboard(Qt::Key_X);
        });
        alt(Qt::Key_C);
        EXPECT_EQ(modals.shown(), QStringList{"frmQOXINV03"});
    }
}
