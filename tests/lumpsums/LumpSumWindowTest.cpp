// The lump-sum window used as a user would: keys and clicks through QTest,
// answers through the scripted prompter and modals, results read from the
// rows, the error box and ZULQOX.MDB.

#include "LumpSumsFixture.h"
#include "invoicing/InvoiceRecords.h"
#include "library/frmvqSearch.h"
#include "lumpsums/frmQOXLS01.h"
#include "lumpsums/frmQOXLS02.h"
#include "platform/controls/zqCoJobNumber.h"
#include "platform/controls/zqErrorBox.h"
#include "platform/dao/FaultSeam.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/vb/DateTime.h"
#include "support/forms/RecordingServices.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace lumpsumtest;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

// Readable texts in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
// Prints each string on its own indented line, so a failed comparison of rows() shows one row per
// line instead of one long list.
[[maybe_unused]] static void PrintTo(const QStringList& l, std::ostream* os)
{
    for (const QString& s : l)
        *os << "\n  \"" << s.toStdString() << '"';
}

namespace {

// The background that marks the highlighted row; rows() tests the invoice cell against it to put
// the ">" mark.
const qint32 kYellow = forms::RGB(255, 255, 0);
// The background a box takes when its check fails, as the cost-code box shows after an unknown
// phase.
const qint32 kErrorColour = forms::RGB(0xFF, 0x80, 0x80);

// Expected on a first start, when the folder is built with tag -1: reading PATHTAG finds no
// current record, as the error text itself says.
const QString kNullCheckTitle = QStringLiteral("vq NullCheck Error");
const QString kNullCheckPrompt =
    QStringLiteral("Error Encountered In Function: vqNullCheck() Field: PATHTAG\r\nError Number: "
                   "3021\r\nError: No current record.");

// Each test gets a fresh data folder, a scripted prompter and recording services built before the
// window, so the window finds them when open() shows it.
class LumpSumWindow : public ::testing::Test
{
protected:
    // The tag goes to the folder; the default 1 opens on NORTH. The fixed clock is installed for
    // the whole test, so "today" is always the clock's day.
    explicit LumpSumWindow(int pathTag = 1) : folder(pathTag) { vb::setClock(&clock); }
    // Every loaded form, modals included, is unloaded before the window is destroyed; pending
    // DeferredDelete events are then delivered so objects queued with deleteLater go inside this
    // test; the clock is detached last.
    ~LumpSumWindow() override
    {
        for (forms::Form* f : forms::Forms())
            f->Unload();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vb::setClock(nullptr);
    }

    frmQOXLS01& open()
    {
        // The data path must be set before Show, because showing loads the databases, the job site
        // and the list at once.
        w = std::make_unique<frmQOXLS01>();
        w->strDATAPATH = kDataFolder;
        w->Show();
        // Focus on the scroll bar so that keys pressed next go to the list, as for a user who has
        // just opened the window.
        testsupport::focus(w->hsbMAIN);
        return *w;
    }

    void press(Qt::Key k)
    {
        // A key goes to the focused widget only if it lies in the window; otherwise, such as after
        // a modal closed, it goes to the list's scroll bar.
        QWidget* target = testsupport::focused();
        if (!target || !w->isAncestorOf(target))
            target = w->hsbMAIN;
        testsupport::key(target, k);
    }
    // Types into whatever holds the focus, so the caller must have focused the right box first.
    void type(const QString& text) { testsupport::type(testsupport::focused(), text); }
    // Replaces the text of the focused entry box, as a user selecting it all and typing.
    void retype(const QString& text)
    {
        auto* box = qobject_cast<QLineEdit*>(testsupport::focused());
        ASSERT_NE(box, nullptr);
        // Selecting all first makes the typed text replace the box's text instead of adding to it.
        box->selectAll();
        testsupport::type(box, text);
    }
    void tabTo(QWidget* box)
    {
        for (int i = 0; i < 12 && testsupport::focused() != box; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(testsupport::focused(), box);
    }

    // The rows as "invoice|description|amount|date", the highlighted one marked ">",
    // the end mark as "w".
    QStringList rows(int count = 12) const
    {
        QStringList out;
        for (int r = 0; r < count; ++r) {
            // A row counts as highlighted only by its invoice cell's background being kYellow.
            const bool lit = forms::BackColor(w->lblINVNO(r)) == kYellow;
            // The marker shows a glyph, so the end row is found by the raw caption "w", not by
            // text(); an end row reads "w | | | ".
            const bool end = forms::rawCaption(w->lblRowStart(r)) == QStringLiteral("w");
            // Cells are joined with "|", so a highlighted row reads like ">INV1| Crane|10.00 |"
            // followed by its date cell.
            out << QString(lit ? ">" : "") + (end ? "w" : "") + w->lblINVNO(r)->text() + "|" +
                       w->lblDESC(r)->text() + "|" + w->lblAMOUNT(r)->text() + "|" +
                       w->lblFDATE(r)->text();
        }
        return out;
    }
    int entryRow() const
    {
        // The entry boxes are moved over a list row; the row is the one whose invoice label has
        // the same Top as txtINVNO, and -1 means no row lines up.
        for (int r = 0; r <= frmQOXLS01::kLastRow; ++r)
            if (forms::Top(w->txtINVNO) == forms::Top(w->lblINVNO(r)))
                return r;
        return -1;
    }

    std::vector<QStringList> stored(const QStringList& fields) const
    {
        std::vector<QStringList> out;
        // Each LUMPSUM row's fields come back as text in the order asked for; a Null shows as
        // "<null>" so it can be told from a blank or empty value.
        for (const testdb::Row& r : testdb::readRows(folder.qox, "LUMPSUM", fields, "LUMPSUM")) {
            QStringList t;
            for (const vb::Variant& v : r)
                t << (v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
            out.push_back(t);
        }
        return out;
    }

    // The "=" key of the clone dialog fills in this clock's day.
    vb::FixedClock clock{QDateTime(QDate(2024, 5, 8), QTime(9, 0))};
    // Built from the constructor's tag, before the window, so the window opens on the files this
    // folder laid out.
    LumpSumFolder folder;
    // Messages must be expected before the action that shows them; messages() keeps what was
    // shown, in order.
    ScriptedPrompter prompter;
    // Records sounds; with no sound file in the folder a failed check records none.
    testsupport::RecordingServices services;
    // Held here so the destructor can drop the window after all forms are unloaded.
    std::unique_ptr<frmQOXLS01> w;
};

class LumpSumWindowWithoutSettings : public LumpSumWindow
{
protected:
    // Tag -1 makes a folder on which the window opens with no job site: caption "Undefined", path
    // tag 0.
    LumpSumWindowWithoutSettings() : LumpSumWindow(-1) {}
};

// ---- load, list and job site ---------------------------------------------------------

TEST_F(LumpSumWindowWithoutSettings, FirstStartOpensOnNoJobSite)
{
    // Expected before open(), because the message is shown during the load itself.
    prompter.expectMessage(kNullCheckTitle, kNullCheckPrompt);
    frmQOXLS01& l = open();
    EXPECT_EQ(l.windowTitle(), "Lump Sum Items");
    EXPECT_EQ(l.lblPATHNAME->text(), "Undefined");
    EXPECT_EQ(l.pathTag(), 0);
    // With no pair, row 0 carries the instruction text and is still highlighted.
    EXPECT_EQ(l.lblDESC(0)->text(), "Select Company/Job Number Pair First.");
    EXPECT_EQ(forms::BackColor(l.lblINVNO(0)), kYellow);

    // Every action asks for a pair first.
    prompter.expectMessage("Error", "Invalid Company/Job Number Pair Detected.");
    // Add is refused with the pair message, and the mode stays blank.
    press(Qt::Key_A);
    EXPECT_EQ(l.mode(), " ");
}

// A database that cannot be opened fails the load: the message, then only
// Exit, which closes the window.
TEST_F(LumpSumWindow, AMissingJobSiteListFailsTheLoad)
{
    // Without the job-site database the load fails; the message carries the engine's error number.
    ASSERT_TRUE(QFile::remove(folder.paths));
    // Answers the load error so the window can go on with only Exit shown.
    prompter.answer(vb::vbOK);
    frmQOXLS01& l = open();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].title, QStringLiteral("Error Displaying Form"));
    EXPECT_TRUE(prompter.messages()[0].prompt.contains(QStringLiteral("3024")))
        << prompter.messages()[0].prompt.toStdString();
    EXPECT_TRUE(l.cmdExit->isVisible());
    EXPECT_FALSE(l.cmdAdd->isVisible());
    // Exit is the one way out; it unloads the window.
    testsupport::click(l.cmdExit);
    EXPECT_FALSE(l.isLoaded());
}

TEST_F(LumpSumWindow, ListsTheItemsOfThePairWithTheDateInWords)
{
    // An amount of 0 shows as ".00" and 0.5 as ".50": no leading zero; an item without a date
    // shows " " in its date cell.
    folder.addItems(kJob100, {{"INV1", "Crane", 0, "05/06/2024"},
                              {"INV2", "Scaffold", 0.5, ""},
                              {"INV3", "Fence", 1234.5, "05/07/2024"}});
    // An item of another job, which must not appear in this pair's list.
    folder.addItems(kJob200, {{"OTHER", "Not this job", 9, "05/06/2024"}});
    frmQOXLS01& l = open();
    EXPECT_EQ(l.lblPATHNAME->text(), "NORTH");
    EXPECT_EQ(l.companyNumber(), 1);
    EXPECT_EQ(l.jobNumber(), kJob100);
    EXPECT_EQ(l.weekEndCode(), 0);
    EXPECT_EQ(l.lblHCCA->text(), " Phase");
    EXPECT_EQ(l.lblHCCB->text(), " Area");
    // Three items, then the end row marked "w", then blank rows.
    EXPECT_EQ(rows(5), QStringList({">INV1| Crane|.00 |05/06/2024", "INV2| Scaffold|.50 | ",
                                    "INV3| Fence|1,234.50 |05/07/2024", "w | | | ", " | | | "}));
    EXPECT_EQ(l.lblTextDate->text(), "Monday, May 6th, 2024");
    // Moving to an item without a date blanks the date in words.
    press(Qt::Key_Down);
    EXPECT_EQ(l.lblTextDate->text(), " "); // an item without a date
    // End and then Down land on the end row; the page then starts at the last item, as rows(2)
    // shows.
    press(Qt::Key_End);
    press(Qt::Key_Down);
    EXPECT_EQ(rows(2), QStringList({"INV3| Fence|1,234.50 |05/07/2024", "> | | | "}));
    EXPECT_EQ(l.lblTextDate->text(), " ");

    // On the end row Edit and Delete refuse; the Delete key does nothing.
    prompter.expectMessage("No Active Record.",
                           "Highlighted Browse Bar Must be on a Current Record to Continue.");
    // Both E and D are refused with the same message on the end row.
    press(Qt::Key_E);
    prompter.expectMessage("No Active Record.",
                           "Highlighted Browse Bar Must be on a Current Record to Continue.");
    press(Qt::Key_D);
    // The Delete key refuses without a message, so none is expected.
    press(Qt::Key_Delete);
    EXPECT_EQ(l.mode(), " ");
}

// The marker column as every list draws it: the same cell, the glyphs centred
// at the window's size, the diamond on the end row and the pointer on the
// current one.
TEST_F(LumpSumWindow, MarkersAreTheListsMarkersInTheWindowsFont)
{
    folder.addItems(kJob100, {{"INV1", "Crane", 10, "05/06/2024"}});
    frmQOXLS01& l = open();
    // Row 0 is current, row 1 the end row, row 2 blank; each marker cell has the same alignment,
    // font size and white background.
    for (int r : {0, 1, 2}) {
        forms::Label* m = l.lblRowStart(r);
        EXPECT_EQ(m->alignment(), Qt::AlignHCenter | Qt::AlignTop) << r;
        EXPECT_EQ(m->font().pointSizeF(), l.font().pointSizeF()) << r;
        EXPECT_EQ(forms::BackColor(m), forms::vbWhite) << r;
    }
    // The pointer marks the current row, the diamond the end row, and a blank row shows a space.
    EXPECT_EQ(l.lblRowStart(0)->text(), QString(QChar(0x25BA)));
    EXPECT_EQ(l.lblRowStart(1)->text(), QString(QChar(0x25C6)));
    EXPECT_EQ(l.lblRowStart(2)->text(), " ");
}

TEST_F(LumpSumWindow, AJobSiteThatCannotBeUsedIsRefusedAndNothingChanges)
{
    folder.addItems(kJob100, {{"INV1", "Crane", 10, "05/06/2024"}});
    frmQOXLS01& l = open();
    ScriptedModals modals;
    // The search lists job sites by name, so the first row is the one with no location.
    modals.answerWindow("frmvqSearch", [](forms::Form& f) {
        auto& s = static_cast<frmvqSearch&>(f);
        testsupport::click(s.lblCOL0.at(0)); // EMPTY comes first by name
        testsupport::click(s.CmdSelect);
    });
    // A site with no location is refused with this message.
    prompter.expectMessage("Select Job Site", "No Location Given for Job Site: EMPTY");
    testsupport::click(l.cmdDBSelect);

    // After the refusal the site, tag, pair, data path, list and stored settings are all as
    // before.
    EXPECT_EQ(l.lblPATHNAME->text(), "NORTH");
    EXPECT_EQ(l.pathTag(), 1);
    EXPECT_EQ(l.companyNumber(), 1);
    EXPECT_EQ(l.jobNumber(), kJob100);
    EXPECT_EQ(l.zqCoJobNumber1->DataPath(), "C:\\SITE1");
    EXPECT_EQ(rows(1), QStringList({">INV1| Crane|10.00 |05/06/2024"}));
    EXPECT_EQ(vb::CInt(testdb::readRows(folder.qox, "QOXSETTINGS", {"PATHTAG"})[0][0]), 1);
    EXPECT_EQ(testdb::countRows(folder.user, "BOQSETTINGS"), 1);

    // A usable job site is opened and remembered for the next window.
    modals.answerWindow("frmvqSearch", [](forms::Form& f) {
        auto& s = static_cast<frmvqSearch&>(f);
        // The third row by name is SOUTH.
        testsupport::click(s.lblCOL0.at(2)); // SOUTH
        testsupport::click(s.CmdSelect);
    });
    testsupport::click(l.cmdDBSelect);
    EXPECT_EQ(l.lblPATHNAME->text(), "SOUTH");
    // The new site's tag is stored as the one to open next time.
    EXPECT_EQ(l.pathTag(), 3);
    // SOUTH has no stored pair, so the company is 0 and row 0 asks for a pair.
    EXPECT_EQ(l.companyNumber(), 0); // no pair chosen there yet
    EXPECT_EQ(l.lblDESC(0)->text(), "Select Company/Job Number Pair First.");
    EXPECT_EQ(vb::CInt(testdb::readRows(folder.qox, "QOXSETTINGS", {"PATHTAG"})[0][0]), 3);
}

TEST_F(LumpSumWindow, AChangedPairReloadsTheListAndItsWeekEnd)
{
    folder.addItems(kJob200, {{"R1", "Road item", 5, "05/06/2024"}});
    frmQOXLS01& l = open();
    EXPECT_EQ(l.weekEndCode(), 0);
    QLineEdit* job = l.zqCoJobNumber1->jobField();
    // Typing a job and moving the focus away commits it, as a user tabbing out of the field.
    testsupport::focus(job);
    job->selectAll();
    testsupport::type(job, "200");
    testsupport::focus(l.hsbMAIN);
    EXPECT_EQ(l.jobNumber(), kJob200);
    // Job 200's week end differs from job 100's, so the code changes with the pair.
    EXPECT_EQ(l.weekEndCode(), 1); // Saturday, the week end of the job now shown
    EXPECT_EQ(rows(1), QStringList({">R1| Road item|5.00 |05/06/2024"}));
    // The new pair is saved to the user settings for the next window.
    const auto saved = testdb::readRows(folder.user, "BOQSETTINGS", {"CONOPAIR", "JOBNOPAIR"});
    EXPECT_EQ(vb::CStr(saved[0][1]), kJob200);

    // The clone is handed the current job's week end.
    ScriptedModals modals;
    // A value no week-end code takes, so a dialog that never opened leaves it at -9.
    qint16 handed = -9;
    modals.answerWindow("frmQOXLS02", [&](forms::Form& f) {
        auto& d = static_cast<frmQOXLS02&>(f);
        // The dialog's field holds the week end handed by the window.
        handed = d.intCLONEDOW;
        testsupport::click(d.cmdExit);
    });
    testsupport::click(l.cmdClone);
    EXPECT_EQ(handed, 1);
}

// ---- add and edit ------------------------------------------------------------------------

TEST_F(LumpSumWindow, AddThroughTheBoxesWithEachCheck)
{
    folder.addItems(kJob100, {{"INV1", "Crane", 10, "05/06/2024"}});
    frmQOXLS01& l = open();
    // A starts an Add with the entry boxes over the end row.
    press(Qt::Key_A);
    ASSERT_EQ(l.mode(), "A");
    EXPECT_EQ(entryRow(), 1); // the end row below the one item
    EXPECT_EQ(testsupport::focused(), l.txtINVNO);
    // The unit box proposes EA when no unit has been written yet.
    EXPECT_EQ(l.txtUOM->text(), "EA");
    EXPECT_TRUE(l.cmdUpdate->isVisible());
    EXPECT_FALSE(l.cmdAdd->isVisible());
    // During an Add the Exit button reads Cancel; "&" only marks its accelerator.
    EXPECT_EQ(l.cmdExit->text().remove('&'), "Cancel");

    type("  ls-7 b  ");
    press(Qt::Key_Return); // Enter moves on as Tab
    // The invoice is trimmed and uppercased; the inner space stays.
    EXPECT_EQ(l.txtINVNO->text(), "LS-7 B");
    type("Crane rental");
    press(Qt::Key_Tab);
    // The cost-code group A here is Phase, whose codes are padded to its size of 6: "99" becomes "
    // 99".
    retype("99"); // not a code of group A
    press(Qt::Key_Tab);
    EXPECT_EQ(l.txtCOSTCODEA->text(), "    99");
    EXPECT_TRUE(l.zqErrorBox1->isVisible());
    EXPECT_EQ(l.zqErrorBox1->ErrorText(), "Cannot Find Phase: 99");
    EXPECT_EQ(forms::BackColor(l.txtCOSTCODEA), kErrorColour);
    EXPECT_EQ(services.sounds.size(), 0u); // no sound file in this folder
    // Group B pads to four characters: "n1" becomes "  N1", and it is found whatever its case.
    retype("n1");
    press(Qt::Key_Tab);
    EXPECT_EQ(l.txtCOSTCODEB->text(), "  N1");
    // Tab past the third cost-code box, left blank, to the amount.
    press(Qt::Key_Tab);
    retype("12a");
    press(Qt::Key_Tab);
    // Tab past the unit to the date.
    press(Qt::Key_Tab);
    retype("13/45/2024");
    press(Qt::Key_Tab);
    // The faults are listed in the order of the boxes, one per line.
    EXPECT_EQ(l.zqErrorBox1->ErrorText(),
              "Cannot Find Phase: 99\r\nInvalid Amount\r\nInvalid Date");

    // Update repeats every fault and writes nothing; the focus goes to the box of the first fault
    // listed.
    prompter.expectMessage(
        "Cannot Update",
        "Errors Detected: \r\n\r\nCannot Find Phase: 99\r\nInvalid Amount\r\nInvalid Date",
        vb::vbCritical + vb::vbOKOnly);
    testsupport::click(l.cmdUpdate);
    EXPECT_EQ(l.mode(), "A");
    EXPECT_EQ(testsupport::focused(), l.txtCOSTCODEA); // the first fault
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 1);

    // A blank code leaves the fault listed; a code that exists clears it.
    retype("   ");
    press(Qt::Key_Tab);
    EXPECT_TRUE(l.zqErrorBox1->ErrorText().contains("Phase"));
    testsupport::focus(l.txtCOSTCODEA);
    retype("10");
    testsupport::focus(l.txtAMOUNT);
    retype("1,234,567.89");
    testsupport::focus(l.txtFDATE);
    retype("5-9-24");
    testsupport::focus(l.txtLCODE);
    // The date is normalized only by Update, not on leaving the box.
    EXPECT_EQ(l.txtFDATE->text(), "5-9-24"); // kept as typed until Update
    type("sm-1");
    testsupport::focus(l.txtUOM);
    retype("hr");
    testsupport::focus(l.txtLCODE);
    // Once every fault is cleared the error box hides.
    EXPECT_FALSE(l.zqErrorBox1->isVisible());
    testsupport::click(l.cmdUpdate);

    EXPECT_EQ(l.mode(), " ");
    EXPECT_FALSE(l.txtINVNO->isVisible());
    // Row 1 is the new item: the date normalized with slashes, LDATE in year-month-day digits,
    // unit and service code uppercased.
    EXPECT_EQ(stored({"INVNO", "Desc", "COSTCODEA", "COSTCODEB", "AMOUNT", "UOM", "FDATE", "LDATE",
                      "LCODE"})[1],
              QStringList({"LS-7 B", "Crane rental", "    10", "  N1", "1234568", "HR",
                           "05/09/2024", "20240509", "SM-1"}));
    // 1,234,567.89 is stored as a Single, 1234567.875, which the list rounds to 1,234,567.88.
    EXPECT_EQ(vb::CSng(testdb::readRows(folder.qox, "LUMPSUM", {"AMOUNT"}, "LUMPSUM")[1][0]),
              1234567.875f);
    EXPECT_EQ(rows(3), QStringList({"INV1| Crane|10.00 |05/06/2024",
                                    ">LS-7 B| Crane rental|1,234,567.88 |05/09/2024", "w | | | "}));

    // The next Add proposes the unit last written.
    press(Qt::Key_A);
    // The unit last written becomes the next Add's proposal.
    EXPECT_EQ(l.txtUOM->text(), "HR");
}

TEST_F(LumpSumWindow, AnAmountNeverEnteredIsRefusedAndADateNeverVisitedIsBlank)
{
    frmQOXLS01& l = open();
    // An empty list shows only the highlighted end row.
    EXPECT_EQ(rows(1), QStringList({"> | | | "}));
    press(Qt::Key_Return); // Enter on the end row adds
    ASSERT_EQ(l.mode(), "A");
    EXPECT_EQ(entryRow(), 0);
    type("A1");
    // An amount box never typed into is refused.
    prompter.expectMessage("Cannot Update", "Errors Detected: \r\n\r\nInvalid Amount");
    testsupport::click(l.cmdUpdate);
    EXPECT_EQ(testsupport::focused(), l.txtAMOUNT);
    EXPECT_EQ(l.zqErrorBox1->FirstErrorId(), 6);
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 0);

    // The focus is already on the amount after the refusal, so typing goes there.
    type("250");
    testsupport::click(l.cmdUpdate);
    // A date never visited is stored as " " in FDATE and as eight spaces in LDATE.
    EXPECT_EQ(stored({"PATHTAG", "CONO", "JOBNO", "INVNO", "AMOUNT", "FDATE", "LDATE"}),
              std::vector<QStringList>({{"1", "1", kJob100, "A1", "250", " ", "        "}}));
}

TEST_F(LumpSumWindow, AddOnAFullPageScrollsByOneItem)
{
    std::vector<std::tuple<const char*, const char*, double, const char*>> items;
    static const char* const names[12] = {"I01", "I02", "I03", "I04", "I05", "I06",
                                          "I07", "I08", "I09", "I10", "I11", "I12"};
    // Twelve items fill every row of the page, leaving no end row on it.
    for (const char* n : names)
        items.emplace_back(n, "x", 1, "05/06/2024");
    folder.addItems(kJob100, items);
    frmQOXLS01& l = open();
    // An Add on a full page scrolls by one item, so I02 tops the page and the entry boxes sit on
    // the last row.
    press(Qt::Key_A);
    EXPECT_EQ(entryRow(), 11);
    EXPECT_EQ(l.lblINVNO(0)->text(), "I02");
    // Cancel leaves the page scrolled and writes nothing.
    press(Qt::Key_Escape);
    EXPECT_EQ(l.mode(), " ");
    EXPECT_EQ(l.lblINVNO(0)->text(), "I02");
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 12);
}

TEST_F(LumpSumWindow, EditFromAClickOnTheAmountKeepsTheStoredValue)
{
    folder.addItems(kJob100, {{"INV1", "Crane", 10, "05/06/2024"},
                              {"INV2", "Hoist", 1234567.89, "05/07/2024"}});
    frmQOXLS01& l = open();
    // The first click only makes the row current; a second click on the current row edits it, with
    // the focus in the clicked column's box.
    testsupport::click(l.lblAMOUNT.at(1)); // the row becomes current
    EXPECT_EQ(l.mode(), " ");
    testsupport::click(l.lblAMOUNT.at(1)); // a click on the current row edits it
    ASSERT_EQ(l.mode(), "E");
    EXPECT_EQ(entryRow(), 1);
    EXPECT_EQ(testsupport::focused(), l.txtAMOUNT);
    // The box shows "1234567.9" for the stored 1234567.875; at this size Singles step by 0.125, so
    // "1234567.9" rounds back to the same 1234567.875.
    EXPECT_EQ(l.txtAMOUNT->text(), "1234567.9");
    EXPECT_EQ(l.txtFDATE->text(), "05/07/2024");
    // Clicks and keys of the list do nothing while editing.
    testsupport::click(l.lblINVNO.at(0));
    EXPECT_EQ(l.list().intCurRow, 1);
    testsupport::focus(l.txtDESC);
    retype("Hoist, big");
    testsupport::click(l.cmdUpdate);
    EXPECT_EQ(l.mode(), " ");
    const auto s = stored({"INVNO", "Desc", "AMOUNT"});
    EXPECT_EQ(s[1], QStringList({"INV2", "Hoist, big", "1234568"}));
    EXPECT_EQ(vb::CSng(testdb::readRows(folder.qox, "LUMPSUM", {"AMOUNT"}, "LUMPSUM")[1][0]),
              1234567.875f);
    // Edit rewrites the row in place; the count stays 2.
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 2);
}

TEST_F(LumpSumWindow, CostCodeSearchCancelledPutsBackTheLastChoice)
{
    frmQOXLS01& l = open();
    press(Qt::Key_A);
    testsupport::focus(l.txtCOSTCODEA);
    ScriptedModals modals;
    modals.answerWindow("frmvqSearch", [](forms::Form& f) {
        auto& s = static_cast<frmvqSearch&>(f);
        testsupport::click(s.CmdSelect); // the first code
    });
    // "?" in a cost-code box opens the search; its answer fills the box and the focus stays there.
    retype("?");
    EXPECT_EQ(l.txtCOSTCODEA->text(), "    10");
    EXPECT_EQ(l.ActiveControl(), l.txtCOSTCODEA); // the focus stays in the field
    testsupport::focus(l.txtCOSTCODEA);
    modals.answerWindow("frmvqSearch", [](forms::Form& f) {
        testsupport::click(static_cast<frmvqSearch&>(f).CmdCancel);
    });
    // "/" also opens the search; a cancel puts back the code last chosen for that group.
    retype("/");
    EXPECT_EQ(l.txtCOSTCODEA->text(), "    10");
    testsupport::focus(l.txtCOSTCODEB);
    modals.answerWindow("frmvqSearch", [](forms::Form& f) {
        testsupport::click(static_cast<frmvqSearch&>(f).CmdCancel);
    });
    // Group B has no earlier choice, so a cancel leaves the box empty.
    retype("?");
    EXPECT_EQ(l.txtCOSTCODEB->text(), ""); // nothing chosen yet for group B
}

// ---- delete --------------------------------------------------------------------------------

// With the database locked by another writer, Delete says why nothing was
// deleted (the engine's number and description) instead of nothing at all.
TEST_F(LumpSumWindow, ADeleteTheLockedDatabaseRefusesIsShown)
{
    folder.addItems(kJob100, {{"A", "first", 1, "05/06/2024"}});
    frmQOXLS01& l = open();
    // Another writer holds the write lock while Delete runs.
    auto lock = std::make_unique<lumpsumtest::WriteLock>(folder.qox);

    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: A first?", -1, vb::vbOK);
    // Answers the engine's error, the second message.
    prompter.answer(vb::vbOK);
    testsupport::click(l.cmdDelete);
    const auto shown = prompter.messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "Error During Processing");
    EXPECT_TRUE(shown[1].prompt.contains("3218")) << shown[1].prompt.toStdString();
    lock.reset();
    // The refused delete leaves the list and its highlight as they were.
    EXPECT_EQ(rows(2), QStringList({">A| first|1.00 |05/06/2024", "w | | | "}));
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 1);
}

TEST_F(LumpSumWindow, DeleteAsksAndMovesToTheNeighbour)
{
    folder.addItems(kJob100, {{"A", "first", 1, "05/06/2024"},
                              {"B", "second", 2, "05/06/2024"},
                              {"C", "third", 3, "05/06/2024"}});
    frmQOXLS01& l = open();
    // Down makes B current, so D and the Delete key act on B.
    press(Qt::Key_Down);
    // Only this first confirmation checks the buttons and icon; Cancel keeps all three items.
    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: B second?",
                           vb::vbQuestion + vb::vbOKCancel, vb::vbCancel);
    press(Qt::Key_D);
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 3);

    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: B second?", -1, vb::vbOK);
    // The Delete key deletes after OK, like D; the next item, C, becomes current.
    press(Qt::Key_Delete);
    EXPECT_EQ(rows(3),
              QStringList({"A| first|1.00 |05/06/2024", ">C| third|3.00 |05/06/2024", "w | | | "}));

    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: C third?", -1, vb::vbOK);
    // Deleting the last item moves the highlight to the item before it.
    testsupport::click(l.cmdDelete);
    EXPECT_EQ(rows(2), QStringList({">A| first|1.00 |05/06/2024", "w | | | "}));

    prompter.expectMessage("Confirm Delete", "OK to Delete Lump Sum Item: A first?", -1, vb::vbOK);
    testsupport::click(l.cmdDelete);
    // Deleting the only item leaves the highlighted end row alone.
    EXPECT_EQ(rows(2), QStringList({"> | | | ", " | | | "}));
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 0);
}

// ---- the clone dialog ----------------------------------------------------------------------

class LumpSumCloneDialog : public LumpSumWindow
{
protected:
    // Opens the clone of the first item from the window, lets `user` act on it.
    void cloneFirst(std::function<void(frmQOXLS02&)> user)
    {
        // The answer must be set before the Clone click, because the dialog is modal and the click
        // returns only once it closes.
        ScriptedModals modals;
        modals.answerWindow("frmQOXLS02",
                            [user](forms::Form& f) { user(static_cast<frmQOXLS02&>(f)); });
        testsupport::click(w->cmdClone);
    }
};

TEST_F(LumpSumCloneDialog, ProposesTheRestOfTheWeekAndWritesOneItemPerDay)
{
    folder.addItems(
        kJob100, {{"LS1", "Crane", 100, "05/08/2024"}}); // a Wednesday; the job's week ends Friday
    open();
    cloneFirst([](frmQOXLS02& d) {
        EXPECT_EQ(d.windowTitle(), " Clone a Lump Sum Item");
        EXPECT_EQ(d.StartUpPosition(), forms::vbStartUpOwner); // over the main window
        EXPECT_EQ(d.lblINVNO->text(), "LS1");
        EXPECT_EQ(d.lblFDATEText->text(), "Wednesday, May 8th, 2024");
        EXPECT_EQ(d.txtStartDate->text(), "05/09/2024");
        EXPECT_EQ(d.txtEndDate->text(), "05/10/2024");
        EXPECT_EQ(d.lblEndText->text(), "Friday, May 10th, 2024");
        // Two more days of the week: the end moved on by the "+" key.
        testsupport::focus(d.txtEndDate);
        // Each "+" moves the end one day on; two give Sunday, a third Monday.
        testsupport::type(d.txtEndDate, "++");
        EXPECT_EQ(d.txtEndDate->text(), "05/12/2024");
        EXPECT_EQ(d.lblEndText->text(), "Sunday, May 12th, 2024");
        testsupport::type(d.txtEndDate, "+");
        // Clone writes one item for every day from start to end, so five items join the original.
        testsupport::click(d.cmdClone);
    });
    EXPECT_TRUE(frmQOXLS02::instance().bolClonedOK);
    EXPECT_EQ(stored({"INVNO", "Desc", "AMOUNT", "FDATE", "LDATE"}),
              std::vector<QStringList>({{"LS1", "Crane", "100", "05/08/2024", "20240508"},
                                        {"LS1", "Crane", "100", "05/09/2024", "20240509"},
                                        {"LS1", "Crane", "100", "05/10/2024", "20240510"},
                                        {"LS1", "Crane", "100", "05/11/2024", "20240511"},
                                        {"LS1", "Crane", "100", "05/12/2024", "20240512"},
                                        {"LS1", "Crane", "100", "05/13/2024", "20240513"}}));
    // The window refreshed its list: six items and the end row.
    EXPECT_EQ(rows(7).last(), "w | | | "); // the window refreshed its list
}

TEST_F(LumpSumCloneDialog, AFailedWriteLeavesNoItemAndTheDialogOpenWithTheEnginesError)
{
    folder.addItems(kJob100, {{"LS1", "Crane", 100, "05/08/2024"}});
    open();
    // The scope keeps the injected write fault to this test.
    dao::testing::FaultScope fault;
    cloneFirst([this](frmQOXLS02& d) {
        // Every write to LUMPSUM now fails with the disk-full error, whose engine number is 3026.
        dao::testing::failWriteTo(QStringLiteral("LUMPSUM"), dao::errDiskFull);
        prompter.expectMessage("Clone Failed",
                               "Cannot Clone. No Item Was Written.\r\n\r\nError Number: 3026"
                               "\r\n\r\nError: " +
                                   dao::DaoError::standardDescription(dao::errDiskFull),
                               vb::vbCritical + vb::vbOKOnly);
        // The dialog stays open after the failure, and the original is the only item left.
        testsupport::click(d.cmdClone);
        EXPECT_TRUE(dao::testing::fired());
        EXPECT_TRUE(d.isVisible());
        testsupport::click(d.cmdExit);
    });
    EXPECT_FALSE(frmQOXLS02::instance().bolClonedOK);
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 1);
}

TEST_F(LumpSumCloneDialog, DatesAreCheckedBeforeAnythingIsWritten)
{
    folder.addItems(kJob100, {{"LS1", "Crane", 100, "05/10/2024"}});
    open();
    cloneFirst([this](frmQOXLS02& d) {
        // An item on a Friday gets the Saturday after it to the next Friday.
        EXPECT_EQ(d.txtStartDate->text(), "05/11/2024");
        EXPECT_EQ(d.txtEndDate->text(), "05/17/2024"); // Saturday to the next Friday
        testsupport::focus(d.txtStartDate);
        d.txtStartDate->selectAll();
        // "-" goes into the box as typed because the box does not hold a valid date.
        testsupport::type(d.txtStartDate, "13/1/24-"); // "-" in a box without a date is typed
        prompter.expectMessage("Invalid Date", "Invalid Date: 13/1/24-",
                               vb::vbCritical + vb::vbOKOnly);
        // Leaving a box with an invalid date shows the message and puts the focus back.
        testsupport::focus(d.txtEndDate);
        EXPECT_EQ(testsupport::focused(), d.txtStartDate); // back into the faulty box
        d.txtStartDate->selectAll();
        testsupport::type(d.txtStartDate, "5/20/2024");
        testsupport::focus(d.txtEndDate);
        // "=" fills in today, the fixed clock's day, which falls before the start.
        testsupport::type(d.txtEndDate, "="); // today
        EXPECT_EQ(d.txtEndDate->text(), "05/08/2024");
        prompter.expectMessage("Invalid Dates",
                               "Cannot Clone. Starting Date Greater Than Ending Date.");
        // A start after the end is refused before anything is written, and the dialog stays open.
        testsupport::click(d.cmdClone);
        EXPECT_EQ(d.txtStartDate->text(), "05/20/2024");
        EXPECT_TRUE(d.isVisible());
        testsupport::click(d.cmdExit);
    });
    EXPECT_FALSE(frmQOXLS02::instance().bolClonedOK);
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 1);
}

TEST_F(LumpSumCloneDialog, AnItemWithoutADateCannotBeCloned)
{
    folder.addItems(kJob100, {{"LS1", "Crane", 100, ""}});
    open();
    // An item without a date fails the dialog's load with a type mismatch, leaving only Exit.
    prompter.expectMessage("Error Displaying Form",
                           "Error Loading Form: frmQOXLS02\r\n\r\nError Number: 13\r\n\r\nError "
                           "Description: Type mismatch");
    cloneFirst([](frmQOXLS02& d) {
        EXPECT_TRUE(d.cmdExit->isVisible());
        EXPECT_FALSE(d.cmdClone->isVisible());
        testsupport::click(d.cmdExit);
    });
    EXPECT_EQ(testdb::countRows(folder.qox, "LUMPSUM"), 1);
}

} // namespace

namespace {

// The sample folder opens on its first job site with a week of items.
TEST(LumpSumSample, OpensOnTheSampleJobSitesWeekOfItems)
{
    testdb::SampleFolder sample;
    ScriptedPrompter prompter;
    frmQOXLS01 w;
    // The window opens on the sample folder's first job site.
    w.strDATAPATH = sample.layout().dataPath;
    w.Show();
    EXPECT_EQ(w.lblPATHNAME->text(), sample.layout().sites.front().name);
    EXPECT_EQ(w.companyNumber(), 1);
    // The week of invoice NF-2402-S, in date order, among the job's items.
    QStringList shown;
    // Only rows of invoice NF-2402-S are kept, in the order the list shows them.
    for (int r = 0; r <= frmQOXLS01::kLastRow; ++r)
        if (w.lblINVNO(r)->text() == QLatin1String("NF-2402-S"))
            shown << w.lblAMOUNT(r)->text() + "|" + w.lblFDATE(r)->text() + "|" +
                         w.lblUOM(r)->text();
    // Five consecutive days at 1,450.00 with unit DY, in date order.
    EXPECT_EQ(shown, QStringList({"1,450.00 |02/05/2024|DY", "1,450.00 |02/06/2024|DY",
                                  "1,450.00 |02/07/2024|DY", "1,450.00 |02/08/2024|DY",
                                  "1,450.00 |02/09/2024|DY"}));
    // Unloaded here; it is a local object, not owned by a fixture.
    w.Unload();
}

} // namespace

// A refusal of the invoice run names a lump-sum item's fields as this window heads
// their columns; the cost-code columns as headed before a job names its groups.
TEST(LumpSumWindowHeadings, TheInvoiceRunNamesEachItemFieldAsItsColumnIsHeaded)
{
    // The headings exist from construction, before any job names its groups.
    frmQOXLS01 w; // not shown: the headings as the window makes them
    // Each heading label paired with the field name the invoice run names.
    const std::pair<const forms::Label*, QString> columns[] = {
        {w.LabelH2, "Desc"},      {w.lblHCCA, "COSTCODEA"}, {w.lblHCCB, "COSTCODEB"},
        {w.lblHCCC, "COSTCODEC"}, {w.lblHUOM, "UOM"},       {w.lblHLCode, "LCODE"}};
    // The run's label is the heading trimmed plus the field in brackets: a heading " X " for UOM
    // gives "X (UOM)".
    for (const auto& [heading, field] : columns)
        EXPECT_EQ(invoicing::fieldLabel(field),
                  heading->text().trimmed() + QStringLiteral(" (") + field + QLatin1Char(')'));
}
