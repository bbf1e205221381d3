// The About box and the site information editor, used as a user would: the
// editor opens by Shift+F10 and is filled with keys; buttons are clicked.

#include "JobSitesFixture.h"
#include "shell/ProductInfo.h"
#include "shell/SystemInfo.h"
#include "shell/frmAboutEdit.h"
#include "shell/frmAboutView.h"
#include "support/forms/RecordingServices.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QCoreApplication>
#include <functional>
#include <gtest/gtest.h>

using jobsitestest::JobSiteFolder;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

namespace {

// Holds one SITEINFO row, with its fields in the same order that table() reads them.
struct Record
{
    QString CONAME, ADDRESS1, ADDRESS2, CITY, State, ZIP, PLUS4, SITELICENSENO;
    int LOCATIONNO = 0;
};

class AboutBox : public ::testing::Test
{
protected:
    AboutBox()
    {
        // Each test starts with a main database whose SITEINFO table is empty.
        JobSiteFolder::createDatabase("MAIN.mdb", JobSiteFolder::mainDatabase(), {"SITEINFO"});
    }
    ~AboutBox() override
    {
        // Every loaded form is unloaded, editors included, so no modal or window carries over to
        // the next test. Deferred deletes are then flushed.
        for (forms::Form* f : forms::Forms())
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void store(const Record& r)
    {
        dao::Database db = dao::DBEngine::OpenDatabase(JobSiteFolder::mainDatabase());
        dao::Recordset rs = db.OpenRecordset("SITEINFO");
        rs.AddNew();
        rs.setField("CONAME", vb::Variant(r.CONAME));
        rs.setField("ADDRESS1", vb::Variant(r.ADDRESS1));
        rs.setField("ADDRESS2", vb::Variant(r.ADDRESS2));
        rs.setField("CITY", vb::Variant(r.CITY));
        rs.setField("State", vb::Variant(r.State));
        rs.setField("ZIP", vb::Variant(r.ZIP));
        rs.setField("PLUS4", vb::Variant(r.PLUS4));
        rs.setField("SITELICENSENO", vb::Variant(r.SITELICENSENO));
        // LOCATIONNO is stored as a 16-bit integer, the range the editor enforces.
        rs.setField("LOCATIONNO", vb::Variant::fromInteger(static_cast<qint16>(r.LOCATIONNO)));
        rs.Update();
        db.Close();
    }
    static QStringList table()
    {
        // Gives one string per row, its nine fields joined by '|'. As the expectations show, a
        // null field appears as <null>.
        QStringList out;
        dao::Database db = dao::DBEngine::OpenDatabase(JobSiteFolder::mainDatabase());
        dao::Recordset rs = db.OpenRecordset("SITEINFO");
        while (!rs.EOF_()) {
            QStringList fields;
            for (const char* f : {"CONAME", "ADDRESS1", "ADDRESS2", "CITY", "State", "ZIP", "PLUS4",
                                  "SITELICENSENO", "LOCATIONNO"})
                fields << JobSiteFolder::text(rs.field(f));
            out << fields.join('|');
            rs.MoveNext();
        }
        db.Close();
        return out;
    }

    frmAboutView& open()
    {
        about = std::make_unique<frmAboutView>();
        about->strDATAPATH = JobSiteFolder::dataFolder();
        about->strMODULEID = "I";
        // The caption, data folder and module id are set before Show. Focus then goes to OK so
        // that typed keys have a target in the box.
        about->setCaption("About Tavrilo");
        about->Show();
        testsupport::focus(about->cmdOK);
        return *about;
    }
    QStringList lines() const
    {
        return {about->lblCompany->text(),      about->lblAddress1->text(),
                about->lblAddress2->text(),     about->lblAddress3->text(),
                about->lblSerialNumber->text(), about->lblJobSiteNumber->text()};
    }

    // Where a key typed on the About box goes.
    QWidget* keyTarget() const
    {
        // A key sent to a widget of another window would never reach the About box, so it falls
        // back to OK.
        QWidget* w = testsupport::focused();
        return w && w->window() == about->window() ? w : about->cmdOK;
    }

    // Shift+F10 with the editor answered by `act`.
    void edit(std::function<void(frmAboutEdit&)> act)
    {
        ScriptedModals modals;
        // The editor is modal, and ScriptedModals runs act inside it while it is shown. The check
        // after the key asks that the editor, and only the editor, was shown.
        modals.answerWindow("frmAboutEdit",
                            [&](forms::Form& f) { act(static_cast<frmAboutEdit&>(f)); });
        testsupport::key(keyTarget(), Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_EQ(modals.shown(), QStringList{"frmAboutEdit"});
    }

    JobSiteFolder folder;
    ScriptedPrompter prompter;
    std::unique_ptr<frmAboutView> about;
};

TEST_F(AboutBox, ShowsTheSiteInformation)
{
    struct Case
    {
        const char* address2;
        const char* plus4;
        QStringList lines;
    };
    // A blank second address moves the city line up to the third line and leaves the fourth blank.
    // A given PLUS4 is added to the ZIP after a hyphen.
    const Case cases[] = {
        {"", "", {"ACME", "1 MAIN", "CALGARY, AB 12345", "", "SN-9", "42"}},
        {"SUITE 4", "6789", {"ACME", "1 MAIN", "SUITE 4", "CALGARY, AB 12345-6789", "SN-9", "42"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address2);
        JobSiteFolder f;
        // Each case builds its own database, so the table holds exactly the one row stored for
        // that case.
        JobSiteFolder::createDatabase("MAIN.mdb", JobSiteFolder::mainDatabase(), {"SITEINFO"});
        store({"ACME", "1 MAIN", c.address2, "CALGARY", "AB", "12345", c.plus4, "SN-9", 42});
        frmAboutView& a = open();
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(a.windowTitle(), "About Tavrilo");
        // With no notice from the opener, the box shows the product's default notice.
        EXPECT_EQ(a.lblCopyRight->text(), shell::noticeText());
        a.Unload();
    }
    // After the loop, about still holds the last, unloaded window. Showing it again with a notice
    // set shows the opener's text instead of the default.
    about->strCopyRight = "Notice of the opener";
    about->Show();
    EXPECT_EQ(about->lblCopyRight->text(), "Notice of the opener");
}

TEST_F(AboutBox, AnEmptyTableGetsOneRecordAndTheEditorFindsIt)
{
    open();
    // An empty table gets one record on open. The name line shows 50 spaces and the location shows
    // "0", yet every stored field stays null.
    EXPECT_EQ(lines()[0], QString(50, ' '));
    EXPECT_EQ(lines()[5], "0");
    EXPECT_EQ(table().size(), 1);
    edit([](frmAboutEdit& e) {
        EXPECT_EQ(e.txtCONAME->text(), QString(50, ' '));
        EXPECT_EQ(e.txtLOCATIONNO->text(), "0");
        testsupport::click(e.cmdExit);
    });
    EXPECT_EQ(table(),
              QStringList{"<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"});
}

TEST_F(AboutBox, TheEditorOpenedFirstAddsItsRecordWithABlankName)
{
    frmAboutEdit e;
    e.strDATAPATH = JobSiteFolder::dataFolder();
    ScriptedModals modals;
    modals.answerWindow("frmAboutEdit", [](forms::Form& f) {
        // The editor shown without the About box adds its own record, with a single space as the
        // name and every other field null.
        EXPECT_EQ(static_cast<frmAboutEdit&>(f).txtCONAME->text(), " ");
        testsupport::click(static_cast<frmAboutEdit&>(f).cmdExit);
    });
    e.Show(forms::vbModal);
    EXPECT_EQ(table(), QStringList{" |<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"});
}

// Typed with the keyboard: Enter moves from box to box, each box selects its
// text on entry, and Update saves the texts exactly as typed.
TEST_F(AboutBox, ShiftF10EditsAndTheAboutBoxShowsTheNewLines)
{
    store({"OLD", "1 MAIN", "SUITE 4", "CALGARY", "AB", "12345", "6789", "SN-1", 7});
    frmAboutView& a = open();
    // Only Shift+F10 opens the editor.
    testsupport::key(keyTarget(), Qt::Key_F10);
    testsupport::key(keyTarget(), Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(a.editor(), nullptr);

    edit([](frmAboutEdit& e) {
        EXPECT_EQ(testsupport::focused(), e.txtCONAME);
        // The nine values follow the field order. An empty one is made by Delete, which works only
        // because each box selects all its text on entry.
        const QStringList typed = {" new co ", "2 Elm", "",     "Banff", "ab",
                                   "T1L",      "",      "SN-2", "12abc"};
        for (const QString& t : typed) {
            QWidget* box = testsupport::focused();
            EXPECT_EQ(static_cast<QLineEdit*>(box)->selectedText(),
                      static_cast<QLineEdit*>(box)->text());
            if (t.isEmpty())
                testsupport::key(box, Qt::Key_Delete);
            else
                testsupport::type(box, t);
            testsupport::key(box, Qt::Key_Return);
        }
        EXPECT_EQ(testsupport::focused(), e.cmdUpdate);
        testsupport::key(e.cmdUpdate, Qt::Key_Return);
    });
    // Leading and trailing spaces are kept, and "12abc" is stored as 12, its leading number.
    EXPECT_EQ(table(), QStringList{" new co |2 Elm||Banff|ab|T1L||SN-2|12"});
    EXPECT_EQ(lines(), (QStringList{" new co ", "2 Elm", "Banff, ab T1L", "", "SN-2", "12"}))
        << "a blanked second line moves the city line up";
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(AboutBox, LocationNumberRoundsAndAnOutOfRangeOneKeepsTheEditorOpen)
{
    store({"CO", "A1", "", "C", "S", "Z", "", "N", 1});
    open();
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    // The cases show rounding half to even: 2.5 becomes 2 and 3.5 becomes 4. An empty box stores
    // 0.
    for (const Case c : {Case{"2.5", "2"}, Case{"3.5", "4"}, Case{"", "0"}, Case{"-7", "-7"}}) {
        SCOPED_TRACE(c.typed);
        edit([&](frmAboutEdit& e) {
            e.txtLOCATIONNO->setText(c.typed);
            testsupport::click(e.cmdUpdate);
        });
        EXPECT_TRUE(table().value(0).endsWith(QString("|") + c.stored));
        EXPECT_EQ(lines()[5], c.stored);
    }
    edit([&](frmAboutEdit& e) {
        e.txtCONAME->setText("KEPT");
        // 99999 is outside the 16-bit range. Update refuses it, keeps the editor and the other
        // typed values, and puts the focus back on the location box. A valid 5 then saves KEPT
        // along with it.
        e.txtLOCATIONNO->setText("99999");
        prompter.expectMessage("Cannot Update Record",
                               "Location Number must be between -32768 and 32767.",
                               vb::vbOKOnly + vb::vbCritical);
        testsupport::click(e.cmdUpdate);
        EXPECT_TRUE(e.isLoaded());
        EXPECT_EQ(e.txtCONAME->text(), "KEPT");
        EXPECT_EQ(testsupport::focused(), e.txtLOCATIONNO);
        e.txtLOCATIONNO->setText("5");
        testsupport::click(e.cmdUpdate);
    });
    EXPECT_EQ(table(), QStringList{"KEPT|A1||C|S|Z||N|5"});
}

TEST_F(AboutBox, ExitOfTheEditorChangesNothing)
{
    store({"CO", "A1", "A2", "C", "S", "Z", "P", "N", 3});
    open();
    const QStringList before = table();
    const QStringList shown = lines();
    edit([](frmAboutEdit& e) {
        e.txtCONAME->setText("CHANGED");
        // Esc leaves the editor without saving, so neither the table nor the About lines change.
        testsupport::key(e.txtCONAME, Qt::Key_Escape);
    });
    EXPECT_EQ(table(), before);
    EXPECT_EQ(lines(), shown);
}

TEST_F(AboutBox, SystemInfoButtonWithAndWithoutACommandAndTheLink)
{
    store({"CO", "A1", "", "C", "S", "Z", "", "N", 3});
    frmAboutView& a = open();
    // The recording services note the programs and links they are asked to open instead of opening
    // them.
    testsupport::RecordingServices services;
    prompter.expectMessage(vb::appTitle(), "System Information Is Unavailable At This Time",
                           vb::vbOKOnly);
    testsupport::click(a.cmdSysInfo);
    EXPECT_TRUE(services.programs.isEmpty());

    // With the registry value set, System Info launches exactly the program it names.
    services.registry["HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH"] =
        "/usr/bin/sysinfo";
    testsupport::click(a.cmdSysInfo);
    EXPECT_EQ(services.programs, QStringList{"/usr/bin/sysinfo"});

    testsupport::click(a.lblLink);
    EXPECT_EQ(services.links, QStringList{frmAboutView::linkAddress()});
    // Without a web browser the user is told.
    services.linksOpen = false;
    prompter.expectMessage(vb::appTitle(),
                           "The link " + frmAboutView::linkAddress() +
                               " cannot be opened: no web browser was found.",
                           vb::vbExclamation + vb::vbOKOnly);
    testsupport::click(a.lblLink);
    // The link is still recorded when no browser opens it, so two attempts are counted.
    EXPECT_EQ(services.links.size(), 2);
    testsupport::click(a.cmdOK);
    EXPECT_FALSE(a.isLoaded());
}

TEST_F(AboutBox, AMissingDatabaseLeavesOnlyOK)
{
    JobSiteFolder other;
    about = std::make_unique<frmAboutView>();
    about->strDATAPATH = JobSiteFolder::dataFolder();
    prompter.answer(vb::vbOK);
    about->Show();
    // The missing database gives exactly one prompt, a load error. Only OK is left, and Shift+F10
    // then opens no editor.
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_TRUE(prompter.calls()[0].prompt.startsWith("Error Loading Form: frmAboutView"));
    EXPECT_TRUE(about->cmdOK->isVisible());
    EXPECT_FALSE(about->cmdSysInfo->isVisible());
    testsupport::key(about->cmdOK, Qt::Key_F10, Qt::ShiftModifier); // no editor
    EXPECT_EQ(about->editor(), nullptr);
    testsupport::click(about->cmdOK);
    EXPECT_FALSE(about->isLoaded());
}

// A data folder not set is a missing database, told once; nothing opens.
TEST_F(AboutBox, ABlankDataFolderIsAMissingDatabase)
{
    about = std::make_unique<frmAboutView>();
    about->strDATAPATH = "  ";
    prompter.answer(vb::vbOK);
    about->Show();
    ASSERT_EQ(prompter.calls().size(), 1u);
    // Blank spaces count as no folder. The single prompt names the missing database, and no load
    // error follows it.
    EXPECT_EQ(prompter.calls()[0].title, "Cannot Find Database");
    EXPECT_TRUE(about->cmdOK->isVisible());
    EXPECT_FALSE(about->cmdSysInfo->isVisible());
    testsupport::click(about->cmdOK);
    EXPECT_FALSE(about->isLoaded());
}

} // namespace
