#include "ManualClock.h"
#include "ShellFixture.h"
#include "definitions/frmDBUDDU.h"
#include "jobprofiles/frmQOXJP01.h"
#include "jobprofiles/frmQOXJP02.h"
#include "jobprofiles/frmQOXJP03.h"
#include "library/frmvqPrint.h"
#include "lumpsums/frmQOXLS01.h"
#include "platform/forms/Twips.h"
#include "register/frmQOXINV01.h"
#include "register/frmQOXINV02.h"
#include "register/frmQOXINV04.h"
#include "register/frmQOXINV06.h"
#include "shell/frmAboutView.h"
#include "shell/frmDBPBrowse.h"
#include "shell/frmQOXMAIN.h"
#include "shell/frmQOXPATH.h"
#include "shell/frmQOXSplash.h"
#include "support/forms/RecordingServices.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using shelltest::ManualClock;
using shelltest::ShellFolder;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

namespace {

// A main window on a manual clock; ending the program is only recorded.
struct MainWindow
{
    testsupport::RecordingServices services;
    ManualClock* clock = new ManualClock;
    frmQOXMAIN w{std::unique_ptr<shell::TickClock>(clock)};

    int ends() const { return static_cast<int>(services.ends.size()); }

    template <class T> QList<T*> children() const
    {
        QList<T*> out;
        for (QMdiSubWindow* s : w.mdiArea()->subWindowList())
            if (auto* f = qobject_cast<T*>(s->widget()); f && f->isLoaded())
                out << f;
        return out;
    }
};

// Starts the program on a complete working folder, with the splash left alone.
void startRunning(MainWindow& m)
{
    m.w.Load();
    m.clock->advance(2000);
    ASSERT_TRUE(m.w.isVisible());
}

} // namespace

TEST(MainWindow, SplashUntouchedTheMainWindowAppearsOnTheFourthTick)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    m.w.Load();
    ASSERT_NE(m.w.splash(), nullptr);
    EXPECT_TRUE(m.w.splash()->isVisible());
    EXPECT_EQ(m.w.splash()->lblVersion->text(), QStringLiteral("Version 1.5.8"));
    EXPECT_FALSE(m.w.isVisible());
    EXPECT_TRUE(m.clock->isActive());

    EXPECT_EQ(m.clock->advance(1999), 3);
    EXPECT_FALSE(m.w.isVisible());
    EXPECT_EQ(m.clock->advance(1), 1);
    EXPECT_TRUE(m.w.isVisible());
    EXPECT_EQ(m.w.splash(), nullptr);
    EXPECT_FALSE(m.clock->isActive());
    EXPECT_EQ(m.w.Caption(), QStringLiteral("Orvanta - Tavrilo"));
    EXPECT_EQ(m.w.dataFolder(), QStringLiteral("C:\\ORVANTA\\DATA"));
    EXPECT_EQ(m.ends(), 0);
}

// The splash closes on a character key and on a click on its face (but not
// its trade mark sign or version text); the main window follows on the tick
// after the one that notices.
TEST(MainWindow, TheUserClosesTheSplash)
{
    struct Case
    {
        const char* what;
        std::function<void(frmQOXSplash&)> act;
        bool closes;
    };
    const Case cases[] = {
        {"letter key", [](frmQOXSplash& s) { QTest::keyClick(&s, Qt::Key_A); }, true},
        {"Esc", [](frmQOXSplash& s) { QTest::keyClick(&s, Qt::Key_Escape); }, true},
        {"Enter", [](frmQOXSplash& s) { QTest::keyClick(&s, Qt::Key_Return); }, true},
        {"arrow key", [](frmQOXSplash& s) { QTest::keyClick(&s, Qt::Key_Down); }, false},
        {"function key", [](frmQOXSplash& s) { QTest::keyClick(&s, Qt::Key_F5); }, false},
        {"product name", [](frmQOXSplash& s) { testsupport::click(s.lblProductName); }, true},
        {"frame", [](frmQOXSplash& s) { testsupport::click(s.Frame1); }, true},
        {"version", [](frmQOXSplash& s) { testsupport::click(s.lblVersion); }, false},
        {"trade mark", [](frmQOXSplash& s) { testsupport::click(s.lblTrademark); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShellFolder f;
        f.createComplete();
        ScriptedPrompter p;
        MainWindow m;
        m.w.Load();
        EXPECT_EQ(m.clock->advance(600), 1);
        testsupport::focus(m.w.splash());
        c.act(*m.w.splash());
        testsupport::settle();
        EXPECT_EQ(m.w.splash()->isLoaded(), !c.closes);
        m.clock->advance(400); // tick 2 notices a closed splash
        EXPECT_FALSE(m.w.isVisible());
        m.clock->advance(500); // tick 3
        EXPECT_EQ(m.w.isVisible(), c.closes);
        m.clock->advance(500); // tick 4
        EXPECT_TRUE(m.w.isVisible());
    }
}

TEST(MainWindow, ProgramDatabaseMissingTheMainWindowShowsAtTheEndOfTheLoad)
{
    ShellFolder f;
    f.createComplete();
    f.removeFile(f.driveC() + "/ORVANTA/DATA/ZULQOX.MDB");
    ScriptedPrompter p;
    p.answer(vb::vbOK);
    MainWindow m;
    m.w.Load();
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.messages()[0].title, QStringLiteral("Cannot Find Database"));
    EXPECT_TRUE(m.w.isVisible());
    EXPECT_EQ(m.w.splash(), nullptr);
    EXPECT_FALSE(m.clock->isActive());
    EXPECT_EQ(m.w.documentsFolder(), QStringLiteral("C:\\ORVANTA\\DOCS"));
    EXPECT_EQ(m.ends(), 0);
}

TEST(MainWindow, RequiredDatabasesMissingEndTheProgramWithoutTheMainWindow)
{
    for (const bool userDatabase : {false, true}) {
        ShellFolder f;
        f.createComplete();
        if (userDatabase)
            f.removeFile(f.driveC() + "/ZULUSER/ZULUSER.MDB");
        else
            f.removeFile(f.work() + "/DBPATHS.MDB");
        ScriptedPrompter p;
        p.answer(vb::vbOK);
        MainWindow m;
        m.w.Load();
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_EQ(p.messages()[0].title, userDatabase
                                             ? QStringLiteral("A Required Database is Missing.")
                                             : QStringLiteral("Startup Error"));
        EXPECT_EQ(m.ends(), 1);
        EXPECT_TRUE(m.w.programEnded());
        EXPECT_EQ(m.w.splash(), nullptr);
        EXPECT_FALSE(m.clock->isActive());
        m.clock->advance(5000);
        EXPECT_FALSE(m.w.isVisible());
    }
}

TEST(MainWindow, MenusCarryTheirCaptions)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    const std::pair<QAction*, const char*> entries[] = {
        {m.w.miFile->menuAction(), "&File"},
        {m.w.miQOXPATH, "&1 - Tavrilo  Database Location"},
        {m.w.miDBBrowse, "&2 - Job Sites"},
        {m.w.miQOXDOCPATH, "&3 - QOX Documents Location"},
        {m.w.miExit, "E&xit"},
        {m.w.miInvoice->menuAction(), "&Invoicing"},
        {m.w.miQOXINV01, "&Invoices"},
        {m.w.miQOXJP01, "&Job Profiles"},
        {m.w.miQOXLS01, "&Lump Sum Items"},
        {m.w.miUtil->menuAction(), "&Utilities"},
        {m.w.miDBUDDU, "&Database Definition Update"},
        {m.w.miWindow->menuAction(), "&Window"},
        {m.w.miHorizontally, "Tile &Horizontally"},
        {m.w.miVertical, "Tile &Vertically"},
        {m.w.miCascade, "&Cascade"},
        {m.w.miAbout->menuAction(), "&About"},
        {m.w.miAbout1, "&About Tavrilo"},
    };
    for (const auto& [action, caption] : entries) {
        EXPECT_EQ(action->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
}

// Invoice, job profile and lump-sum lists open anew at every click, each with
// the folders and size of the moment; the job-site list is one window.
TEST(MainWindow, MenuEntriesOpenTheirWindowsWithTheirMembers)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);
    // The test screen is too small for the main window: it opened maximised.
    // Restored, it centres the windows it opens.
    m.w.SetWindowState(forms::vbNormal);
    testsupport::settle();

    m.w.miQOXINV01->trigger();
    m.w.miQOXINV01->trigger();
    const auto invoices = m.children<frmQOXINV01>();
    ASSERT_EQ(invoices.size(), 2);
    EXPECT_NE(invoices[0], invoices[1]);
    const qint32 clientHeight = forms::toTwips(m.w.mdiArea()->height());
    const qint32 clientWidth = forms::toTwips(m.w.mdiArea()->width());
    for (frmQOXINV01* w : invoices) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->strDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
        EXPECT_EQ(w->strQOXDOCPATH, QStringLiteral("C:\\ORVANTA\\DOCS"));
        EXPECT_EQ(w->lngMAINHeight, clientHeight);
        EXPECT_EQ(w->lngMAINWidth, clientWidth);
        // Centred in the client area.
        EXPECT_NEAR(w->Top(), (clientHeight - w->Height()) / 2, forms::TwipsPerPixel);
        EXPECT_NEAR(w->Left(), (clientWidth - w->Width()) / 2, forms::TwipsPerPixel);
    }

    m.w.miQOXJP01->trigger();
    m.w.miQOXJP01->trigger();
    ASSERT_EQ(m.children<frmQOXJP01>().size(), 2);
    EXPECT_EQ(m.children<frmQOXJP01>()[0]->strDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
    EXPECT_EQ(m.children<frmQOXJP01>()[0]->lngMAINWidth, clientWidth);

    // The job profile list has added the settings row (job site 0): the lump-sum
    // windows open on no job site without a message.
    m.w.miQOXLS01->trigger();
    m.w.miQOXLS01->trigger();
    ASSERT_EQ(m.children<frmQOXLS01>().size(), 2);
    EXPECT_EQ(m.children<frmQOXLS01>()[1]->strDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
    EXPECT_EQ(m.children<frmQOXLS01>()[1]->strINVNO, QString());

    m.w.miDBBrowse->trigger();
    frmDBPBrowse* sites = m.children<frmDBPBrowse>().value(0);
    ASSERT_NE(sites, nullptr);
    EXPECT_EQ(sites->strMODULEID, QStringLiteral("I"));
    sites->Move(0, 0);
    m.w.miQOXINV01->trigger(); // the job-site list is no longer in front
    m.w.miDBBrowse->trigger();
    ASSERT_EQ(m.children<frmDBPBrowse>().size(), 1);
    EXPECT_EQ(m.children<frmDBPBrowse>()[0], sites);
    EXPECT_EQ(m.w.mdiArea()->activeSubWindow(), sites->subWindow());
    EXPECT_NEAR(sites->Top(), (clientHeight - sites->Height()) / 2, forms::TwipsPerPixel);

    // Closing a list releases it; the others stay.
    invoices[0]->Unload();
    EXPECT_EQ(m.children<frmQOXINV01>().size(), 2); // the third one opened above
}

TEST(MainWindow, WindowsOpenedWhileMaximisedKeepThePlatformsPlace)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);
    m.w.SetWindowState(forms::vbMaximized);
    m.w.miQOXINV01->trigger();
    frmQOXINV01* w = m.children<frmQOXINV01>().value(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Top(), 0);
    EXPECT_EQ(w->Left(), 0);
}

// A new data folder reaches the lists opened after it, not those already open;
// Cancel changes nothing, in the main window or on disk.
TEST(MainWindow, ANewDataFolderReachesOnlyListsOpenedAfterwards)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);
    m.w.miQOXINV01->trigger();
    frmQOXINV01* before = m.children<frmQOXINV01>().value(0);
    ASSERT_NE(before, nullptr);

    {
        ScriptedModals modals;
        modals.answerWindow("frmQOXPATH", [](forms::Form& d) {
            auto& dialog = static_cast<frmQOXPATH&>(d);
            EXPECT_EQ(dialog.txtQOXPATH->Text(), QStringLiteral("C:\\ORVANTA\\DATA"));
            testsupport::focus(dialog.txtQOXPATH);
            testsupport::type(dialog.txtQOXPATH, QStringLiteral("c:\\other"));
            testsupport::click(dialog.cmdCancel);
        });
        m.w.miQOXPATH->trigger();
    }
    EXPECT_EQ(m.w.dataFolder(), QStringLiteral("C:\\ORVANTA\\DATA"));
    EXPECT_EQ(f.locationPaths("QOXPATH.MDB", "QOXPATH"), QStringList{"C:\\ORVANTA\\DATA"});

    {
        ScriptedModals modals;
        modals.answerWindow("frmQOXPATH", [](forms::Form& d) {
            auto& dialog = static_cast<frmQOXPATH&>(d);
            testsupport::focus(dialog.txtQOXPATH);
            testsupport::type(dialog.txtQOXPATH, QStringLiteral("c:\\other"));
            testsupport::click(dialog.cmdUpdate);
        });
        m.w.miQOXPATH->trigger();
    }
    EXPECT_EQ(m.w.dataFolder(), QStringLiteral("C:\\OTHER"));
    EXPECT_EQ(f.locationPaths("QOXPATH.MDB", "QOXPATH"), QStringList{"C:\\OTHER"});

    // the invoice list opens its data folder's database as it loads
    f.makeFolder(QStringLiteral("OTHER"));
    f.createDatabase(QStringLiteral("ZULQOX.MDB"), QStringLiteral("C:\\OTHER\\ZULQOX.MDB"));
    m.w.miQOXINV01->trigger();
    // The lump-sum window loads from the new data folder, whose settings row is not there yet.
    p.expectMessage(
        "vq NullCheck Error",
        "Error Encountered In Function: vqNullCheck() Field: PATHTAG\r\nError Number: 3021\r\n"
        "Error: No current record.");
    m.w.miQOXLS01->trigger();
    EXPECT_EQ(before->strDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
    for (frmQOXINV01* w : m.children<frmQOXINV01>()) {
        if (w != before) {
            EXPECT_EQ(w->strDATAPATH, QStringLiteral("C:\\OTHER"));
        }
    }
    EXPECT_EQ(m.children<frmQOXLS01>().value(0)->strDATAPATH, QStringLiteral("C:\\OTHER"));

    // The documents folder the same way, in its own dialog.
    {
        ScriptedModals modals;
        modals.answerWindow("frmQOXDOCPATH", [](forms::Form& d) {
            auto& dialog = static_cast<frmQOXDOCPATH&>(d);
            testsupport::focus(dialog.txtQOXDOCPATH);
            testsupport::type(dialog.txtQOXDOCPATH, QStringLiteral("C:\\SEND"));
            testsupport::click(dialog.cmdUpdate);
        });
        m.w.miQOXDOCPATH->trigger();
    }
    EXPECT_EQ(m.w.documentsFolder(), QStringLiteral("C:\\SEND"));
    m.w.miQOXINV01->trigger();
    EXPECT_EQ(m.children<frmQOXINV01>().last()->strQOXDOCPATH, QStringLiteral("C:\\SEND"));
    EXPECT_EQ(before->strQOXDOCPATH, QStringLiteral("C:\\ORVANTA\\DOCS"));
}

TEST(MainWindow, DefinitionUpdateAndAboutAreModal)
{
    ShellFolder f;
    f.createComplete();
    // The About box shows the site information of the data folder.
    f.createDatabase("MAIN.mdb", "C:\\ORVANTA\\DATA\\MAIN.mdb", {"SITEINFO"});
    // The update window loads the definitions database of the current folder.
    f.createDatabase("ZULDEF.mdb", "ZULDEF.mdb");
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);

    QList<frmDBUDDU*> seen;
    ScriptedModals modals;
    const auto answerUpdate = [&seen](forms::Form& d) {
        auto& w = static_cast<frmDBUDDU&>(d);
        seen << &w;
        EXPECT_EQ(w.strMODULEID, QStringLiteral("M"));
        EXPECT_EQ(w.strDATAPATH, QString());
        EXPECT_EQ(w.strUSERPATH, QString());
        EXPECT_EQ(w.lngUSERTAG, 0);
        EXPECT_EQ(w.Caption(), QStringLiteral("Database Definition Update Utility"));
        EXPECT_FALSE(w.isMdiChild());
    };
    modals.answerWindow("frmDBUDDU", answerUpdate);
    modals.answerWindow("frmDBUDDU", answerUpdate);
    m.w.miDBUDDU->trigger();
    m.w.miDBUDDU->trigger();
    ASSERT_EQ(seen.size(), 2);

    modals.answerWindow("frmAboutView", [](forms::Form& d) {
        auto& w = static_cast<frmAboutView&>(d);
        EXPECT_EQ(w.Caption(), QStringLiteral("About Tavrilo"));
        EXPECT_EQ(w.lblModuleName->text(), QStringLiteral("Tavrilo"));
        EXPECT_EQ(w.lblVersionNumber->text(), QStringLiteral("Version 1.5.8"));
        EXPECT_EQ(w.strDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
        EXPECT_EQ(w.strMODULEID, QStringLiteral("I"));
        EXPECT_FALSE(w.strCopyRight.isEmpty());
        testsupport::click(w.cmdOK);
        EXPECT_FALSE(w.isLoaded());
    });
    m.w.miAbout1->trigger();
    EXPECT_EQ(modals.shown(), (QStringList{"frmDBUDDU", "frmDBUDDU", "frmAboutView"}));
}

// A child window that may refuse to close, as its close box would let it.
class frmRefusing : public forms::Form
{
public:
    explicit frmRefusing(bool child = true)
    {
        setObjectName(QStringLiteral("frmRefusing"));
        setMdiChild(child);
        setWindowTitle(QStringLiteral("Refusing"));
    }
    bool refuse = true;
    QList<int> modes;

protected:
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        modes << mode;
        cancel = refuse;
    }
};

// Exit closes every open window through its own close (the children hear it
// as from the main window) and ends the program once the main window has gone;
// a window that refuses keeps the program running, with every window open.
TEST(MainWindow, ExitClosesEveryWindowThroughItsOwnCloseThenEnds)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);
    m.w.miQOXINV01->trigger();
    m.w.miDBBrowse->trigger();
    QPointer<frmQOXINV01> list = m.children<frmQOXINV01>().value(0);
    ASSERT_TRUE(list);
    frmRefusing refusing;
    refusing.Show();
    ASSERT_TRUE(refusing.subWindow());

    m.w.miExit->trigger();
    testsupport::settle();
    EXPECT_EQ(m.ends(), 0);
    EXPECT_EQ(refusing.modes, QList<int>{forms::vbFormMDIForm});
    EXPECT_TRUE(list && list->isLoaded());
    EXPECT_TRUE(m.w.jobSiteList().isLoaded());
    EXPECT_TRUE(m.w.isLoaded());

    refusing.refuse = false;
    m.w.miExit->trigger();
    testsupport::settle();
    EXPECT_FALSE(refusing.isLoaded());
    EXPECT_TRUE(!list || !list->isLoaded());
    EXPECT_FALSE(m.w.jobSiteList().isLoaded());
    EXPECT_EQ(m.ends(), 1);
}

TEST(MainWindow, ClosingTheMainWindowClosesItsChildrenThenEnds)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);
    m.w.miQOXINV01->trigger();
    m.w.miDBBrowse->trigger();
    QPointer<frmQOXINV01> list = m.children<frmQOXINV01>().value(0);
    m.w.close();
    testsupport::settle();
    EXPECT_TRUE(!list || !list->isLoaded());
    EXPECT_FALSE(m.w.jobSiteList().isLoaded());
    EXPECT_EQ(m.ends(), 1);
}

// The main window's close box acts as Exit: a window of its own (the
// definition update, Create an Invoice) hears its close first and may refuse,
// which keeps the program running; it is not ended under it.
TEST(MainWindow, TheCloseBoxActsAsExitForTheWindowsOfTheirOwn)
{
    const struct
    {
        const char* how;
        void (*close)(frmQOXMAIN&);
    } ways[] = {
        {"Exit", [](frmQOXMAIN& w) { w.miExit->trigger(); }},
        {"close box", [](frmQOXMAIN& w) { w.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ShellFolder f;
        f.createComplete();
        ScriptedPrompter p;
        MainWindow m;
        startRunning(m);
        frmRefusing own(false);
        own.Show();
        ASSERT_FALSE(own.subWindow());

        way.close(m.w);
        testsupport::settle();
        EXPECT_EQ(m.ends(), 0);
        EXPECT_EQ(own.modes, QList<int>{forms::vbAppWindows});
        EXPECT_TRUE(own.isLoaded());
        EXPECT_TRUE(m.w.isLoaded());

        own.refuse = false;
        way.close(m.w);
        testsupport::settle();
        EXPECT_FALSE(own.isLoaded());
        EXPECT_FALSE(m.w.isLoaded());
        EXPECT_EQ(m.ends(), 1);
    }
}

// The main window opens centred with room for its largest child window, or
// maximised on a screen too small for that.
TEST(MainWindow, OpensCentredWithRoomForItsLargestChildOrMaximised)
{
    const struct
    {
        const char* screen;
        QRect free;
        QSize outer;
        bool fits;
    } cases[] = {
        {"1600 x 1000", QRect(0, 0, 1600, 1000), QSize(1096, 760), true},
        {"with a panel on the left", QRect(64, 0, 1536, 1000), QSize(1096, 760), true},
        {"1024 x 768", QRect(0, 0, 1024, 768), QSize(1096, 760), false},
        {"1280 x 720", QRect(0, 0, 1280, 720), QSize(1096, 760), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const std::optional<QPoint> at = frmQOXMAIN::openingPlace(c.outer, c.free);
        ASSERT_EQ(at.has_value(), c.fits);
        if (at) {
            EXPECT_TRUE(c.free.contains(QRect(*at, c.outer)));
            EXPECT_LE(std::abs(QRect(*at, c.outer).center().x() - c.free.center().x()), 1);
        }
    }

    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);
    // The test screen (800 x 800) is smaller than the main window.
    EXPECT_EQ(m.w.WindowState(), forms::vbMaximized);
    m.w.SetWindowState(forms::vbNormal);
    EXPECT_GE(m.w.mdiArea()->width(), forms::toPixels(frmQOXMAIN::kLargestChildWidth));
    EXPECT_GE(m.w.mdiArea()->height(), forms::toPixels(frmQOXMAIN::kLargestChildHeight));
}

// The largest child window the main window makes room for is the largest of
// the windows that open in its client area.
TEST(MainWindow, EveryChildWindowFitsTheRoomMadeForTheLargest)
{
    std::vector<std::unique_ptr<forms::Form>> windows;
    windows.push_back(std::make_unique<frmQOXINV01>());
    windows.push_back(std::make_unique<frmQOXINV02>());
    windows.push_back(std::make_unique<frmQOXINV04>());
    windows.push_back(std::make_unique<frmQOXINV06>());
    windows.push_back(std::make_unique<frmQOXJP01>());
    windows.push_back(std::make_unique<frmQOXJP02>());
    windows.push_back(std::make_unique<frmQOXJP03>());
    windows.push_back(std::make_unique<frmQOXLS01>());
    windows.push_back(std::make_unique<frmvqPrint>());
    windows.push_back(std::make_unique<frmDBPBrowse>());
    int widest = 0, tallest = 0;
    for (const auto& w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isMdiChild());
        widest = std::max(widest, forms::toTwips(w->size().width()));
        tallest = std::max(tallest, forms::toTwips(w->size().height()));
    }
    EXPECT_EQ(widest, frmQOXMAIN::kLargestChildWidth);
    EXPECT_EQ(tallest, frmQOXMAIN::kLargestChildHeight);
}

TEST(MainWindow, WindowMenuArrangesAndListsTheChildWindows)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p;
    MainWindow m;
    startRunning(m);
    m.w.miQOXINV01->trigger();
    m.w.miQOXJP01->trigger();
    const QList<QMdiSubWindow*> subs = m.w.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 2);
    const QRect client = m.w.mdiArea()->viewport()->rect();

    m.w.miHorizontally->trigger();
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, client.width(), client.height() / 2));
    EXPECT_EQ(subs[1]->geometry().top(), client.height() / 2);
    m.w.miVertical->trigger();
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, client.width() / 2, client.height()));
    EXPECT_EQ(subs[1]->geometry().left(), client.width() / 2);

    // A click on the empty client area cascades, as Cascade does.
    m.w.miHorizontally->trigger();
    QTest::mouseClick(m.w.mdiArea()->viewport(), Qt::LeftButton, {},
                      QPoint(2, client.height() - 2));
    testsupport::settle();
    EXPECT_LT(subs[0]->geometry().top(), subs[1]->geometry().top());
    EXPECT_LT(subs[0]->geometry().left(), subs[1]->geometry().left());

    // The window list follows the three entries; choosing one activates it.
    emit m.w.miWindow->aboutToShow();
    QStringList listed;
    QAction* first = nullptr;
    for (QAction* a : m.w.miWindow->actions()) {
        if (a->isCheckable()) {
            listed << a->text();
            if (!first)
                first = a;
        }
    }
    EXPECT_EQ(listed, (QStringList{"&1 Invoices", "&2 Job Profiles"}));
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(m.w.mdiArea()->activeSubWindow(), subs[0]);
}

// A window the main window opens must not load before its opener has set its
// members: its load reads the data folder.
TEST(MainWindow, OpenedWindowsDoNotLoadInTheirConstructors)
{
    frmQOXINV01 invoices;
    frmQOXJP01 profiles;
    frmQOXLS01 lumpSums;
    frmDBUDDU update;
    EXPECT_FALSE(invoices.isLoaded());
    EXPECT_FALSE(profiles.isLoaded());
    EXPECT_FALSE(lumpSums.isLoaded());
    EXPECT_FALSE(update.isLoaded());
    EXPECT_EQ(invoices.windowTitle(), QStringLiteral("Invoices"));
    EXPECT_EQ(update.windowTitle(), QStringLiteral("Database Definition Update Utility"));
}
