// The invoice list and the header form as a user drives them: the list keeps
// in step with the forms it opened through the window registry, the view mode
// refuses entry, and Create refuses or shows the header's stored total.

#include "RegisterFixture.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/frmQOXINV03.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiForm.h"
#include "register/frmQOXINV01.h"
#include "register/frmQOXINV02.h"
#include "register/frmQOXINV04.h"
#include "register/frmQOXINV06.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using registertest::RegisterTest;
using testdb::Int;
using testsupport::click;
using testsupport::focus;
using testsupport::key;
using testsupport::type;

class RegisterWindowsTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        // The Create an Invoice window keeps its screen copy in the user database.
        dir.create(QStringLiteral("ZULUSER.MDB"), {}, QStringLiteral("C/ZULUSER"));
        driveC = std::make_unique<testdb::ScopedDrive>('C', dir.filePath(QStringLiteral("C")));
        const QString sys = dir.create(QStringLiteral("ZULSYS.mdb"),
                                       {QStringLiteral("SYSSETTINGS")}, QStringLiteral("NORTH"));
        testdb::addRows(sys, QStringLiteral("SYSSETTINGS"),
                        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
                        {{"N", Int(8)}});
        testdb::addRows(qox, QStringLiteral("QOXTAGS"),
                        {QStringLiteral("INVTAG"), QStringLiteral("JPTAG")},
                        {{testdb::Lng(3), testdb::Lng(1)}});
    }
    void TearDown() override
    {
        for (forms::Form* f : forms::Forms())
            f->Unload();
        delete list;
        driveC.reset();
        RegisterTest::TearDown();
    }
    std::unique_ptr<testdb::ScopedDrive> driveC;
    frmQOXINV01& openList()
    {
        list = new frmQOXINV01();
        list->strDATAPATH = dataPath();
        list->strQOXDOCPATH = dir.path();
        list->lngMAINHeight = 9000;
        list->lngMAINWidth = 15000;
        list->Show();
        testsupport::settle();
        return *list;
    }
    // The list becomes the active window again.
    void backToList()
    {
        focus(list->hsbMAIN);
        testsupport::settle();
    }
    QString invNo(int row) const { return list->lblINVNO(row)->text(); }
    void enter(QWidget* field, const QString& text)
    {
        focus(field);
        type(field, text);
    }

    QPointer<frmQOXINV01> list;
};

TEST_F(RegisterWindowsTest, AddCancelAndDeleteKeepTheListInStep)
{
    addHeader(1, 3, "A-1");
    addHeader(2, 0, "B-2", "INV2", "A", true);
    frmQOXINV01& l = openList();
    EXPECT_EQ(l.list().intCurRow, 1);
    EXPECT_EQ(invNo(1), QStringLiteral(" B-2             "));
    EXPECT_EQ(l.lblPATHNAME(0)->text(), QStringLiteral(" NORTH"));
    EXPECT_EQ(l.lblINVTYPE(1)->text(), QStringLiteral(" Accounts Payable"));
    EXPECT_EQ(l.lblCREDIT(1)->text(), QStringLiteral("Yes"));

    // A: a new form in mode "A", handed the current header's tag
    key(l.hsbMAIN, Qt::Key_A);
    frmQOXINV02* form = l.lastHeaderForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Invoice Information - Add"));
    EXPECT_EQ(form->lngINVTAG, 2);
    EXPECT_EQ(form->cmdCancel->text(), QStringLiteral("&Cancel"));
    enter(form->txtINVNO, QStringLiteral("n-9"));
    enter(form->txtINVDATE, QStringLiteral("3/4/24"));
    EXPECT_EQ(form->txtINVNO->text(), QStringLiteral("N-9             "));
    enter(form->txtBEGDATE, QStringLiteral("030124"));
    enter(form->txtENDDATE, QStringLiteral("03.31.2024"));
    enter(form->cboINVTYPE->lineEdit(), QStringLiteral("Labor"));
    focus(form->txtPATHNAME);
    type(form->txtPATHNAME, QStringLiteral("north"));
    enter(form->txtCONO, QStringLiteral("5"));
    EXPECT_EQ(form->txtPATHNAME->text(), QStringLiteral("NORTH"));
    enter(form->txtJOBNO, QStringLiteral("101"));
    focus(form->txtFNAME);
    EXPECT_EQ(form->lblCONAME->text(), QStringLiteral("ACME"));
    EXPECT_EQ(form->lblJOBNAME->text(), QStringLiteral("PIPELINE"));
    click(form->cmdUpdate);
    testsupport::settle();
    EXPECT_EQ(testdb::countRows(qox, QStringLiteral("INVLIST")), 3);

    backToList();
    // the new header is current; the refresh keeps the current row where it was
    EXPECT_EQ(l.list().intCurRow, 1);
    EXPECT_EQ(invNo(1), QStringLiteral(" N-9             "));
    EXPECT_EQ(l.lblJOBNO(1)->text(), QStringLiteral("     101"));
    EXPECT_EQ(invNo(0), QStringLiteral(" B-2             "));

    // an add cancelled: the header that was current stays current
    key(l.hsbMAIN, Qt::Key_Up);
    ASSERT_EQ(l.list().intCurRow, 0);
    key(l.hsbMAIN, Qt::Key_A);
    ASSERT_TRUE(l.lastHeaderForm());
    click(l.lastHeaderForm()->cmdCancel);
    backToList();
    EXPECT_EQ(l.list().intCurRow, 0);
    EXPECT_EQ(invNo(0), QStringLiteral(" B-2             "));

    // a delete: the header after the deleted one becomes current
    key(l.hsbMAIN, Qt::Key_Delete);
    form = l.lastHeaderForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->cmdUpdate->text(), QStringLiteral("&Delete"));
    click(form->cmdUpdate);
    backToList();
    EXPECT_EQ(invNo(l.list().intCurRow), QStringLiteral(" N-9             "));
    EXPECT_EQ(testdb::countRows(qox, QStringLiteral("INVLIST")), 2);
}

TEST_F(RegisterWindowsTest, ViewModeRefusesEntryAndHidesUpdate)
{
    addHeader(1, 3, "A-1");
    frmQOXINV01& l = openList();
    key(l.hsbMAIN, Qt::Key_Space);
    frmQOXINV02* form = l.lastHeaderForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Invoice Information - View"));
    EXPECT_FALSE(form->cmdUpdate->isVisible());
    EXPECT_EQ(form->cmdCancel->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(form->txtPATHNAME->text(), QStringLiteral("NORTH"));
    EXPECT_EQ(form->lblCONAME->text(), QStringLiteral("ACME"));
    prompter.expectMessage("Changes Not Allowed", "Changes Not Allowed When Viewing.",
                           vb::vbInformation);
    focus(form->txtREVIEWER);
    EXPECT_EQ(testsupport::focused(), form->cmdCancel);
}

// Esc in the open Invoice Type list closes the list only: the form stays
// open with the description as typed; closed, Esc is Cancel again.
TEST_F(RegisterWindowsTest, EscInTheOpenTypeListKeepsTheFormAndItsEdit)
{
    addHeader(1, 3, "A-1");
    frmQOXINV01& l = openList();
    key(l.hsbMAIN, Qt::Key_E);
    frmQOXINV02* form = l.lastHeaderForm();
    ASSERT_NE(form, nullptr);
    focus(form->txtFREEFORM);
    type(form->txtFREEFORM, QStringLiteral(" X"));
    const QString typed = form->txtFREEFORM->text();
    ASSERT_TRUE(typed.contains(QLatin1Char('X')));
    const QString invType = form->cboINVTYPE->Text();
    focus(form->cboINVTYPE);
    key(testsupport::focused(), Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    key(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(form->isLoaded());
    EXPECT_EQ(form->txtFREEFORM->text(), typed);
    EXPECT_EQ(form->cboINVTYPE->Text(), invType);
    const QPointer<frmQOXINV02> guard(form);
    key(testsupport::focused(), Qt::Key_Escape);
    EXPECT_TRUE(!guard || !guard->isLoaded());
}

// Both buttons open their report window on the current header, not a
// "not ready" message.
TEST_F(RegisterWindowsTest, ViewTextFileAndPrintOpenTheirWindows)
{
    addHeader(1, 3, "A-1", "INV1");
    {
        QFile text(dataPath() + QStringLiteral("/INV1.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("H1|A-1|\r\n");
    }
    frmQOXINV01& l = openList();
    auto opened = [](const char* name) -> forms::Form* {
        for (forms::Form* f : forms::Forms())
            if (f->objectName() == QLatin1String(name))
                return f;
        return nullptr;
    };

    click(l.cmdViewTextFile);
    auto* viewer = qobject_cast<frmQOXINV04*>(opened("frmQOXINV04"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->strLoadFile.endsWith(QStringLiteral("INV1.txt")))
        << viewer->strLoadFile.toStdString();

    backToList();
    click(l.cmdPrint);
    auto* reports = qobject_cast<frmQOXINV06*>(opened("frmQOXINV06"));
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->strDATAPATH, dataPath());
    EXPECT_EQ(reports->strINVBookmark, l.list().strCurBookmark);
}

// T on a header whose text file is missing: one message, however the user
// closes it (the Enter and the release of T reach the box, not the list),
// then the keys are the list's again.
TEST_F(RegisterWindowsTest, TheTextFileKeyTellsAMissingFileOnce)
{
    addHeader(1, 3, "A-1", "NOFILE");
    frmQOXINV01& l = openList();
    focus(l.hsbMAIN);
    QWidget box;
    prompter
        .expectMessage("File Not Found.",
                       QStringLiteral("Cannot Find Text File: ") + dataPath() +
                           QStringLiteral("\\NOFILE.txt"),
                       vb::vbCritical)
        .meanwhile([&box] {
            QTest::keyRelease(&box, Qt::Key_T);
            QTest::keyClick(&box, Qt::Key_Return);
        });
    key(l.hsbMAIN, Qt::Key_T);
    testsupport::settle();
    EXPECT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
}

// Printing from the text-file viewer: once the print dialog has gone (and
// the window manager left the focus nowhere), the keys are the viewer's again:
// Alt+X closes it, and the invoice list it came from takes Up and Down.
TEST_F(RegisterWindowsTest, AfterThePrintDialogTheKeysGoBackToTheViewerAndThenToTheList)
{
    forms::MDIForm main;
    main.Move(0, 0, 15000, 10000);
    main.Show();
    addHeader(1, 3, "A-1", "INV1");
    addHeader(2, 3, "A-2", "INV2");
    for (const char* name : {"/INV1.txt", "/INV2.txt"}) {
        QFile text(dataPath() + QString::fromLatin1(name));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("H1|A-1|\r\n");
    }
    frmQOXINV01& l = openList();
    ASSERT_TRUE(l.subWindow());
    key(l.hsbMAIN, Qt::Key_Home);
    focus(l.hsbMAIN);
    key(l.hsbMAIN, Qt::Key_T, Qt::AltModifier);
    testsupport::settle();
    frmQOXINV04* viewer = nullptr;
    for (forms::Form* f : forms::Forms())
        if (auto* v = qobject_cast<frmQOXINV04*>(f))
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->subWindow());
    focus(viewer->cmdPrint);

    testsupport::ScriptedModals modals;
    modals.answerPrint(false, [] {
        // The dialog takes the focus; when it closes, no window has it.
        QWidget dialog;
        auto* field = new QLineEdit(&dialog);
        dialog.show();
        focus(field);
        dialog.hide();
        QApplication::setActiveWindow(nullptr);
        testsupport::settle();
    });
    key(viewer->cmdPrint, Qt::Key_P);
    testsupport::settle();
    EXPECT_EQ(modals.shown(), QStringList{QStringLiteral("print")});
    ASSERT_EQ(testsupport::focused(), viewer->cmdPrint) << "the viewer has the keys again";

    key(testsupport::focused(), Qt::Key_X, Qt::AltModifier);
    testsupport::settle();
    EXPECT_FALSE(viewer->isLoaded());
    ASSERT_EQ(testsupport::focused(), l.hsbMAIN) << "the list has the keys";
    const int row = l.list().intCurRow;
    key(l.hsbMAIN, Qt::Key_Down);
    EXPECT_EQ(l.list().intCurRow, row + 1);

    // The windows go before the main window that holds them, as the
    // program's main window takes its children down.
    l.Unload();
    delete list;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(RegisterWindowsTest, CreateRefusesAndThenShowsTheStoredTotal)
{
    addHeader(1, 0, "A-1", "INV1");
    addHeader(2, 3, "B-2", "INV2", "L", false, testdb::Dbl(50));
    frmQOXINV01& l = openList();
    // the end row: only the focus
    key(l.hsbMAIN, Qt::Key_Down);
    click(l.cmdCreate);
    key(l.hsbMAIN, Qt::Key_Home);
    prompter.expectMessage("Invalid Job Site",
                           "Job Site is Empty. Must Define a Valid Job Site First.",
                           vb::vbCritical);
    click(l.cmdCreate);

    key(l.hsbMAIN, Qt::Key_Down);
    testsupport::ScriptedModals modals;
    modals.answerWindow("frmQOXINV03", [&](forms::Form& f) {
        auto& create = static_cast<frmQOXINV03&>(f);
        EXPECT_EQ(create.strDATAPATH, dataPath());
        // A window of its own: placed over the main window, never at the
        // screen position the list's client-area arithmetic would give.
        EXPECT_EQ(create.StartUpPosition(), forms::vbStartUpOwner);
        EXPECT_EQ(create.strINVBookmark, l.list().strCurBookmark);
        // an interrupted run: the window hands back its total, the header holds 0
        create.dblINVTOTAL = 75.25;
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table(QStringLiteral("INVLIST"));
        rs.setBookmark(create.strINVBookmark);
        rs.Edit();
        rs.setField(QStringLiteral("INVTOTAL"), testdb::Dbl(0));
        rs.Update();
        create.Unload();
    });
    click(l.cmdCreate);
    EXPECT_EQ(l.lblINVTOTAL(1)->text(), QStringLiteral(".00 "));
}

TEST(RegisterSample, TheSampleFolderListsItsHeadersOnItsJobSites)
{
    testsupport::ScriptedPrompter prompter;
    testdb::SampleFolder sampleFolder;
    auto* l = new frmQOXINV01();
    l->strDATAPATH = sampleFolder.layout().dataPath;
    l->strQOXDOCPATH = sampleFolder.layout().docPath;
    l->Show();
    testsupport::settle();
    EXPECT_EQ(l->list().intCurRow, 2);
    EXPECT_EQ(l->lblINVNO(2)->text(), QStringLiteral(" NF-2401-S"));
    EXPECT_EQ(l->lblPATHNAME(2)->text(), QStringLiteral(" NORTHFIELD"));
    // every header's company and job exist at its job site: the form names them
    for (int row = 0; row < 12; ++row) {
        SCOPED_TRACE(row);
        testsupport::key(l->hsbMAIN, row == 0 ? Qt::Key_Home : Qt::Key_Down);
        if (row == 0) {
            EXPECT_EQ(l->lblINVTOTAL(0)->text(), QStringLiteral("48,210.75 "));
        }
        testsupport::key(l->hsbMAIN, Qt::Key_V);
        frmQOXINV02* form = l->lastHeaderForm();
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->lblCONAME->text().trimmed().isEmpty());
        EXPECT_NE(form->lblCONAME->text(), QString(30, QLatin1Char('?')));
        EXPECT_FALSE(form->lblJOBNAME->text().trimmed().isEmpty());
        form->Unload();
        testsupport::settle();
    }
    l->Unload();
    delete l;
}

// A refusal of the invoice run names each header field the file carries as the
// header form labels its box, the stored name after it.
TEST(InvoiceHeaderCaptions, TheInvoiceRunNamesEachHeaderFieldAsTheFormLabelsIt)
{
    frmQOXINV02 w; // not shown: the captions as the form makes them
    const std::pair<const forms::Label*, QString> boxes[] = {
        {w.lblINVNO, "INVNO"},       {w.lblINVDATE, "INVLDATE"}, {w.lblCREDIT, "CREDIT"},
        {w.lblFREEFORM, "FREEFORM"}, {w.lblDSCDESC, "DSCDESC"},  {w.lblATTACHMENT, "ATTACHMENT"},
        {w.lblHREVIEWER, "REVIEWER"}};
    for (const auto& [caption, field] : boxes)
        EXPECT_EQ(invoicing::fieldLabel(field),
                  caption->text().chopped(1) + QStringLiteral(" (") + field + QLatin1Char(')'));
}
