// The forms run time as the program's windows rely on it: load, activation
// and unload order, modal windows, deferred closes, keys, focus and click
// events, twips and colours. Driven through QTest on the offscreen platform.

#include "platform/forms/Form.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/MdiForm.h"
#include "support/forms/LiveBoxes.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace forms;
using testsupport::ScriptedModals;

namespace {

// A window that writes every event it hears to a log.
class frmProbe : public Form
{
public:
    explicit frmProbe(QStringList* log, const QString& tag = QStringLiteral("P"))
        : m_log(log), m_tag(tag)
    {
        setObjectName(QStringLiteral("frmProbe"));
        setClientSize(4500, 3000);
        txtA = new TextBox(this, QStringLiteral("txtA"));
        Move(txtA, 120, 120, 1500, 285);
        txtB = new TextBox(this, QStringLiteral("txtB"));
        Move(txtB, 120, 600, 1500, 285);
        ckbFlag = new CheckBox(this, QStringLiteral("ckbFlag"), QStringLiteral("&Flag"));
        Move(ckbFlag, 120, 1000, 1500, 285);
        lblInfo = new Label(this, QStringLiteral("lblInfo"), QStringLiteral("designed"));
        Move(lblInfo, 2000, 120, 1500, 285);
        cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
        Move(cmdOK, 2000, 2400, 1000, 360);
        cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
        Move(cmdCancel, 3100, 2400, 1000, 360);
        setTabOrder({txtA, txtB, ckbFlag, cmdOK, cmdCancel});

        onGotFocus(txtA, [this] { note(QStringLiteral("txtA_GotFocus")); });
        onLostFocus(txtA, [this] { note(QStringLiteral("txtA_LostFocus")); });
        onGotFocus(txtB, [this] { note(QStringLiteral("txtB_GotFocus")); });
        onLostFocus(txtB, [this] { note(QStringLiteral("txtB_LostFocus")); });
        onChange(txtA, [this] { note(QStringLiteral("txtA_Change")); });
        onClick(ckbFlag, [this] { note(QStringLiteral("ckbFlag_Click")); });
        onClick(lblInfo, [this] { note(QStringLiteral("lblInfo_Click")); });
        onDblClick(lblInfo, [this] { note(QStringLiteral("lblInfo_DblClick")); });
        onClick(cmdOK, [this] {
            note(QStringLiteral("cmdOK_Click"));
            strResult = QStringLiteral("OK:") + txtA->text();
            Unload();
        });
        onClick(cmdCancel, [this] {
            note(QStringLiteral("cmdCancel_Click"));
            strResult = QStringLiteral(" ");
            Unload();
        });
        onKeyPress(txtA, [this](int& k) {
            note(QStringLiteral("txtA_KeyPress %1").arg(k));
            if (upperCase && k >= 'a' && k <= 'z')
                k -= 32;
            if (k == '#')
                k = 0;
        });
        onKeyDown(txtA, [this](int& code, int shift) {
            note(QStringLiteral("txtA_KeyDown %1 %2").arg(code).arg(shift));
        });
    }

    // Public members, as an opener sets them.
    QString strDATAPATH;
    QString strResult;
    QString seenInLoad;
    bool unloadInLoad = false;
    bool refuseQuery = false;
    bool upperCase = false;
    int previewSwallow = 0;
    int askOnKey = -1;     // a key the window answers with a message box
    bool everyKey = false; // the window handles every key itself

    // Key preview on, OK the default button and Cancel the cancel button.
    void previewWithButtons()
    {
        setKeyPreview(true);
        setDefaultButton(cmdOK);
        setCancelButton(cmdCancel);
    }

    TextBox* txtA;
    TextBox* txtB;
    CheckBox* ckbFlag;
    Label* lblInfo;
    CommandButton* cmdOK;
    CommandButton* cmdCancel;

protected:
    void Form_Load() override
    {
        note(QStringLiteral("Load"));
        seenInLoad = strDATAPATH;
        if (unloadInLoad)
            Unload();
    }
    void Form_Activate() override { note(QStringLiteral("Activate %1").arg(activationCount())); }
    void Form_Deactivate() override { note(QStringLiteral("Deactivate")); }
    void Form_Resize() override { note(QStringLiteral("Resize %1").arg(WindowState())); }
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        note(QStringLiteral("QueryUnload %1").arg(mode));
        cancel = refuseQuery;
    }
    void Form_Unload(bool&) override { note(QStringLiteral("Unload")); }
    void Form_KeyDown(int& code, int shift) override
    {
        note(QStringLiteral("Form_KeyDown %1 %2").arg(code).arg(shift));
        if (code == askOnKey)
            vb::MsgBox(QStringLiteral("Asked."), vb::vbOKOnly, QStringLiteral("Probe"));
        if (code == previewSwallow)
            code = 0;
    }
    void Form_KeyPress(int& k) override { note(QStringLiteral("Form_KeyPress %1").arg(k)); }
    bool handlesEveryKey() const override { return everyKey; }

private:
    void note(const QString& s) { m_log->append(m_tag + QLatin1Char(' ') + s); }
    QStringList* m_log;
    QString m_tag;
};

QStringList only(const QStringList& log, const QString& prefix)
{
    QStringList out;
    for (const QString& s : log)
        if (s.contains(prefix))
            out << s;
    return out;
}

class FormTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (Form* f : Forms())
            f->Unload(vbFormCode);
        testsupport::settle();
    }
    QStringList log;
};

} // namespace

TEST_F(FormTest, MembersSetBeforeLoadAreSeenByTheLoadWhichRunsOnFirstTouch)
{
    frmProbe f(&log);
    f.strDATAPATH = QStringLiteral("C:\\ZULDATA");
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(log.isEmpty());

    EXPECT_EQ(f.Width(), f.Width()); // a touch of the geometry loads it
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.seenInLoad, QStringLiteral("C:\\ZULDATA"));
    f.Show();
    f.Show();
    EXPECT_EQ(only(log, "Load").size(), 1);
}

TEST_F(FormTest, ShowAndUnloadFollowTheRunTimesOrder)
{
    frmProbe f(&log);
    f.Show();
    testsupport::settle();
    EXPECT_EQ(log.mid(0, 4),
              (QStringList{"P Load", "P Resize 0", "P Activate 1", "P txtA_GotFocus"}));

    log.clear();
    EXPECT_TRUE(f.Unload());
    EXPECT_EQ(log, (QStringList{"P QueryUnload 1", "P Unload"}));
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormTest, QueryUnloadCanRefuseTheCloseBox)
{
    frmProbe f(&log);
    f.Show();
    f.refuseQuery = true;
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(log.contains("P QueryUnload 0"));
    EXPECT_FALSE(log.contains("P Unload"));
    f.refuseQuery = false;
    EXPECT_FALSE(f.close()); // the window never closes itself: it unloads
    EXPECT_FALSE(f.isLoaded());
}

TEST_F(FormTest, ALoadAgainStartsFromTheDesignedControls)
{
    frmProbe f(&log);
    f.Show();
    f.lblInfo->setText(QStringLiteral("changed"));
    f.cmdOK->hide();
    f.txtA->setText(QStringLiteral("typed"));
    setBackColor(f.txtB, RGB(0xFF, 0x80, 0x80));
    f.strResult = QStringLiteral("kept");
    f.Unload();

    f.Show();
    EXPECT_EQ(f.lblInfo->text(), QStringLiteral("designed"));
    EXPECT_FALSE(f.cmdOK->isHidden());
    EXPECT_EQ(f.txtA->text(), QString());
    EXPECT_NE(BackColor(f.txtB), RGB(0xFF, 0x80, 0x80));
    EXPECT_EQ(f.strResult, QStringLiteral("kept")); // members are the object's
    EXPECT_EQ(only(log, "Load").size(), 2);
    EXPECT_TRUE(log.contains("P txtA_Change")) << "restoring the design raises no Change";
}

TEST_F(FormTest, AModalWindowsResultIsReadAfterItCloses)
{
    frmProbe opener(&log, QStringLiteral("O"));
    opener.Show();
    frmProbe dialog(&log, QStringLiteral("D"));
    ScriptedModals modals;
    modals.answerWindow(QStringLiteral("frmProbe"), [](Form& f) {
        auto& d = static_cast<frmProbe&>(f);
        testsupport::focus(d.txtA);
        testsupport::type(d.txtA, QStringLiteral("abc"));
        testsupport::click(d.cmdOK);
    });
    log.clear();
    dialog.Show(vbModal);

    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_EQ(dialog.strResult, QStringLiteral("OK:abc"));
    EXPECT_EQ(dialog.txtA->text(), QString()) << "the controls went with the window";
    EXPECT_EQ(modals.shown(), QStringList{"frmProbe"});
    // The opener is active again: its second activation.
    EXPECT_EQ(activeForm(), &opener);
    EXPECT_TRUE(log.contains("O Activate 2"));
    EXPECT_LT(log.indexOf("D Activate 1"), log.indexOf("D cmdOK_Click"));
}

TEST_F(FormTest, AModalWindowLeftOpenByItsAnswerIsClosedByTheCloseBox)
{
    frmProbe dialog(&log);
    ScriptedModals modals;
    modals.answerWindow(QStringLiteral("frmProbe"), [](Form&) {});
    dialog.Show(vbModal);
    EXPECT_FALSE(dialog.isLoaded());
    EXPECT_TRUE(log.contains("P QueryUnload 0"));
}

TEST_F(FormTest, AWindowMayCloseItselfDuringItsLoad)
{
    frmProbe f(&log);
    f.unloadInLoad = true;
    ScriptedModals modals; // nothing is scripted: nothing may be shown
    f.Show(vbModal);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(log, (QStringList{"P Load", "P QueryUnload 1", "P Unload"}));
    EXPECT_TRUE(modals.shown().isEmpty());
}

TEST_F(FormTest, ACloseAskedForWhileBusyWaitsForTheRunToEnd)
{
    frmProbe f(&log);
    f.Show();
    int steps = 0;
    bool reentered = false;
    {
        BusyGuard run(f);
        ASSERT_TRUE(run.entered());
        for (steps = 0; steps < 5; ++steps) {
            if (steps == 1) {
                EXPECT_FALSE(f.close()); // the user's close box, mid-run
                BusyGuard again(f);
                reentered = again.entered();
            }
            DoEvents();
            EXPECT_TRUE(f.isLoaded()) << "step " << steps;
        }
        EXPECT_TRUE(f.unloadPending());
    }
    EXPECT_FALSE(reentered);
    EXPECT_EQ(steps, 5);
    EXPECT_FALSE(f.isLoaded());
    EXPECT_TRUE(log.contains("P QueryUnload 0"));
}

TEST_F(FormTest, DefaultAndCancelButtonsTakeEnterAndEscBeforeTheWindow)
{
    MDIForm main;
    main.Show();
    frmProbe child(&log);
    child.setMdiChild(true);
    child.previewWithButtons();
    child.Show();
    ASSERT_TRUE(child.subWindow());
    testsupport::focus(child.txtA);
    child.txtA->setText(QStringLiteral("x"));
    log.clear();

    testsupport::key(child.txtA, Qt::Key_Return);
    EXPECT_EQ(child.strResult, QStringLiteral("OK:x"));
    EXPECT_TRUE(only(log, "KeyDown").isEmpty()) << log.join('|').toStdString();

    child.Show();
    testsupport::focus(child.txtB);
    log.clear();
    testsupport::key(child.txtB, Qt::Key_Escape);
    EXPECT_EQ(child.strResult, QStringLiteral(" "));
    EXPECT_FALSE(child.isLoaded());
}

TEST_F(FormTest, AHiddenDefaultButtonLeavesEnterToTheWindow)
{
    frmProbe f(&log);
    f.setKeyPreview(true);
    f.setDefaultButton(f.cmdOK);
    f.Show();
    f.cmdOK->hide();
    testsupport::focus(f.txtB);
    log.clear();
    testsupport::key(f.txtB, Qt::Key_Return);
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(log.value(0), QStringLiteral("P Form_KeyDown 13 0"));
    EXPECT_EQ(log.value(1), QStringLiteral("P Form_KeyPress 13"));
}

// A window that handles every key itself sees Enter and Esc first, on a
// button too; its buttons take neither.
TEST_F(FormTest, AWindowThatHandlesEveryKeySeesEnterAndEscBeforeItsButtons)
{
    frmProbe f(&log);
    f.previewWithButtons();
    f.everyKey = true;
    f.Show();
    const struct
    {
        QWidget* at;
        Qt::Key key;
        int code;
    } cases[] = {{f.cmdCancel, Qt::Key_Return, 13},
                 {f.cmdOK, Qt::Key_Enter, 13},
                 {f.txtA, Qt::Key_Return, 13},
                 {f.txtA, Qt::Key_Escape, 27},
                 {f.cmdOK, Qt::Key_Escape, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at->objectName().toStdString() + " " + std::to_string(c.key));
        f.previewSwallow = c.code;
        testsupport::focus(c.at);
        log.clear();
        testsupport::key(c.at, c.key);
        EXPECT_TRUE(f.isLoaded());
        EXPECT_EQ(f.strResult, QString());
        EXPECT_EQ(log.value(0), QStringLiteral("P Form_KeyDown %1 0").arg(c.code));
    }
    // Once it no longer does, the buttons take them first again.
    f.everyKey = false;
    testsupport::focus(f.txtA);
    testsupport::key(f.txtA, Qt::Key_Escape);
    EXPECT_EQ(f.strResult, QStringLiteral(" "));
}

// The keys of an open drop-down list are the list's: Esc closes the list and
// Enter chooses in it, the arrows and paging keys move in it; the window, its
// buttons and its key preview see none of them. Closed, Esc is the window's.
TEST_F(FormTest, TheKeysOfAnOpenListAreTheListsNotTheWindows)
{
    MDIForm main;
    main.Show();
    frmProbe child(&log);
    child.setMdiChild(true);
    child.previewWithButtons();
    for (int style : {0, 2}) {
        auto* cbo = new ComboBox(&child, QStringLiteral("cboType%1").arg(style), style);
        Move(cbo, 120, 1500 + style * 200, 2000, 315);
        for (const char* item : {"Labor", "Lump Sum", "Materials", "Other"})
            cbo->AddItem(QString::fromLatin1(item));
    }
    child.Show();
    const struct
    {
        QList<Qt::Key> keys; // pressed in the open list
        int chosen;
    } cases[] = {{{Qt::Key_Escape}, 0},
                 {{Qt::Key_Down, Qt::Key_Escape}, 0},
                 {{Qt::Key_Down, Qt::Key_Return}, 1},
                 {{Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Enter}, 2},
                 {{Qt::Key_End, Qt::Key_Home, Qt::Key_Down, Qt::Key_Return}, 1}};
    for (int style : {0, 2}) {
        auto* cbo = child.findChild<ComboBox*>(QStringLiteral("cboType%1").arg(style));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(style) + " " + std::to_string(c.keys.size()) + " keys to " +
                         std::to_string(c.chosen));
            cbo->setListIndex(0);
            testsupport::focus(cbo);
            testsupport::key(testsupport::focused(), Qt::Key_Down, Qt::AltModifier);
            ASSERT_NE(QApplication::activePopupWidget(), nullptr);
            log.clear();
            for (Qt::Key k : c.keys) {
                QWidget* list = QApplication::activePopupWidget();
                ASSERT_NE(list, nullptr);
                testsupport::key(list->focusWidget() ? list->focusWidget() : list, k);
            }
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(child.isLoaded());
            EXPECT_EQ(child.strResult, QString());
            EXPECT_EQ(cbo->ListIndex(), c.chosen);
            EXPECT_TRUE(only(log, "Form_Key").isEmpty()) << log.join('|').toStdString();
        }
    }
    testsupport::key(testsupport::focused(), Qt::Key_Escape);
    EXPECT_EQ(child.strResult, QStringLiteral(" "));
    EXPECT_FALSE(child.isLoaded());
}

TEST_F(FormTest, KeyPreviewSeesKeysFirstAndCanSwallowThem)
{
    frmProbe f(&log);
    f.setKeyPreview(true);
    f.previewSwallow = vbKeyDown;
    f.Show();
    testsupport::focus(f.txtA);
    log.clear();

    testsupport::key(f.txtA, Qt::Key_Q, Qt::ShiftModifier);
    EXPECT_EQ(log.mid(0, 4), (QStringList{"P Form_KeyDown 16 1", "P txtA_KeyDown 16 1",
                                          "P Form_KeyDown 81 1", "P txtA_KeyDown 81 1"}));
    log.clear();
    testsupport::type(f.txtA, QStringLiteral("Q"));
    EXPECT_EQ(log, (QStringList{"P Form_KeyDown 81 0", "P txtA_KeyDown 81 0", "P Form_KeyPress 81",
                                "P txtA_KeyPress 81", "P txtA_Change"}));
    log.clear();
    testsupport::key(f.txtA, Qt::Key_Down);
    EXPECT_EQ(log, QStringList{"P Form_KeyDown 40 0"}) << "KeyCode 0 ends the key";

    // Switched off at run time: the control alone hears the key.
    f.setKeyPreview(false);
    log.clear();
    testsupport::key(f.txtA, Qt::Key_Slash);
    EXPECT_EQ(log, (QStringList{"P txtA_KeyDown 191 0", "P txtA_KeyPress 47", "P txtA_Change"}));
}

// A dialog the window opens (its print dialog, say) has the keys while it is
// open: the window's key preview does not see them, so typing, Tab and Esc
// work in the dialog and a window key cannot open a second one.
TEST_F(FormTest, KeyPreviewStandsAsideWhileADialogOfTheWindowIsOpen)
{
    frmProbe f(&log);
    f.setKeyPreview(true);
    f.setCancelButton(f.cmdCancel);
    f.Show();
    QDialog dialog(&f);
    auto* name = new QLineEdit(&dialog);
    auto* other = new QLineEdit(&dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    testsupport::focus(name);
    log.clear();
    testsupport::type(name, QStringLiteral("print.pdf"));
    EXPECT_EQ(name->text(), QStringLiteral("print.pdf"));
    testsupport::key(name, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), other);
    testsupport::key(other, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(log.isEmpty()) << log.join('|').toStdString();
}

// A key the window answers with a message box, on a control that does not
// take it (Qt then offers it to the control's parents): the box shows once,
// however many keys the box itself took before it closed.
TEST_F(FormTest, AKeyThatOpensAMessageBoxActsOnceWhateverKeysTheBoxTook)
{
    frmProbe f(&log);
    f.setKeyPreview(true);
    f.askOnKey = 'T';
    f.Show();
    testsupport::focus(f.cmdOK);
    log.clear();
    testsupport::ScriptedPrompter prompter;
    QWidget box;
    prompter.expectMessage(QStringLiteral("Probe"), QStringLiteral("Asked.")).meanwhile([&box] {
        QTest::keyClick(&box, Qt::Key_Return);
    });
    testsupport::key(f.cmdOK, Qt::Key_T);
    EXPECT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(only(log, "Form_KeyDown"), QStringList{"P Form_KeyDown 84 0"});
    EXPECT_TRUE(f.isLoaded());
}

// A fixed frame is a fixed size with a close box only; a sizable one is not.
TEST_F(FormTest, AFixedFrameHasAFixedSizeAndOnlyACloseBox)
{
    frmProbe fixed(&log);
    fixed.setBorderStyle(vbFixedDialog);
    fixed.Show();
    EXPECT_EQ(fixed.minimumSize(), fixed.size());
    EXPECT_EQ(fixed.maximumSize(), fixed.size());
    const Qt::WindowFlags flags = fixed.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(fixed.windowType(), Qt::Dialog) << "a dialog to the window manager";
    // The window itself still sizes it.
    fixed.setClientSize(6000, 4000);
    EXPECT_EQ(fixed.size(), QSize(toPixels(6000), toPixels(4000)));
    EXPECT_EQ(fixed.maximumSize(), fixed.size());

    frmProbe sizable(&log);
    sizable.Show();
    EXPECT_NE(sizable.maximumSize(), sizable.size());
    fixed.Unload();
    sizable.Unload();
}

TEST_F(FormTest, AKeyPressHandlerChangesOrSwallowsTheCharacter)
{
    frmProbe f(&log);
    f.upperCase = true;
    f.Show();
    testsupport::focus(f.txtA);
    testsupport::type(f.txtA, QStringLiteral("ab#1"));
    EXPECT_EQ(f.txtA->text(), QStringLiteral("AB1"));
}

TEST_F(FormTest, TabWalksTheWindowsControlsAndFocusEventsFollowIt)
{
    frmProbe f(&log);
    f.Show();
    testsupport::focus(f.txtA);
    log.clear();
    testsupport::key(f.txtA, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), f.txtB);
    EXPECT_EQ(log, (QStringList{"P txtA_LostFocus", "P txtB_GotFocus"}));

    // Tab from the last control comes round to the first, never leaving the window.
    testsupport::focus(f.cmdCancel);
    testsupport::key(f.cmdCancel, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), f.txtA);
    testsupport::key(f.txtA, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(testsupport::focused(), f.cmdCancel);
}

// A group of options is one stop for Tab: it enters on the chosen option (the
// first met when none is chosen), leaves the group at the next Tab, and Shift+Tab
// comes back to the option it entered on.
// An editable combo box keeps what was typed, letter case included, when the
// focus leaves it: only an exact match is one of its items (the rules that
// read the box compare exactly).
TEST_F(FormTest, AnEditableComboBoxKeepsTheTypedCaseOnLeaving)
{
    frmProbe f(&log);
    auto* cbo = new ComboBox(&f, QStringLiteral("cboType"), 0);
    Move(cbo, 120, 1500, 2000, 315);
    for (const char* item : {"Labor", "Lump Sum", "Materials"})
        cbo->AddItem(QString::fromLatin1(item));
    f.setTabOrder({f.txtA, cbo, f.txtB});
    f.Show();
    const struct
    {
        const char* typed;
        int index; // the item chosen on leaving
    } cases[] = {{"lump sum", -1}, {"LUMP SUM", -1}, {"Lump", -1}, {"Lump Sum", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        cbo->setListIndex(-1);
        testsupport::focus(cbo);
        cbo->setText(QString());
        testsupport::type(cbo, QString::fromLatin1(c.typed));
        testsupport::key(testsupport::focused(), Qt::Key_Tab);
        ASSERT_EQ(testsupport::focused(), f.txtB);
        EXPECT_EQ(cbo->Text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(cbo->ListIndex(), c.index);
    }
}

TEST_F(FormTest, TabStopsOnceInAGroupOfOptionsOnItsChosenOne)
{
    Form f;
    f.setClientSize(4000, 3000);
    auto* txtA = new TextBox(&f, QStringLiteral("txtA"));
    auto* group = new Frame(&f, QStringLiteral("fraType"), QStringLiteral("Type"));
    ControlArray<OptionButton> optType;
    for (int i = 0; i < 3; ++i)
        Move(optType.create(i, group, QStringLiteral("optType")), 120, 240 + i * 300, 1500, 255);
    auto* cmdOK = new CommandButton(&f, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    Move(txtA, 100, 100, 1500, 285);
    Move(group, 100, 500, 2000, 1200);
    Move(cmdOK, 100, 2000, 1000, 360);
    f.Show();

    struct Case
    {
        int chosen; // -1: none
        QWidget* entered;
    };
    // None chosen first: once one is, the group keeps one chosen.
    for (const Case& c : {Case{-1, optType(0)}, Case{1, optType(1)}}) {
        if (c.chosen >= 0)
            optType(c.chosen)->setValue(true);
        testsupport::focus(txtA);
        testsupport::key(txtA, Qt::Key_Tab);
        EXPECT_EQ(testsupport::focused(), c.entered) << "chosen " << c.chosen;
        testsupport::key(testsupport::focused(), Qt::Key_Tab);
        EXPECT_EQ(testsupport::focused(), cmdOK) << "chosen " << c.chosen;
        testsupport::key(cmdOK, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(testsupport::focused(), c.entered) << "chosen " << c.chosen;
    }
    f.Unload();
}

TEST_F(FormTest, TabInAChildWindowStaysInThatWindow)
{
    MDIForm main;
    main.Show();
    frmProbe one(&log, QStringLiteral("1"));
    one.setMdiChild(true);
    frmProbe two(&log, QStringLiteral("2"));
    two.setMdiChild(true);
    one.Show();
    two.Show();
    testsupport::focus(two.cmdCancel);
    testsupport::key(two.cmdCancel, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), two.txtA);
}

TEST_F(FormTest, ClickAlsoFollowsCodeSettingACheckBoxAndDoubleClickFollowsClick)
{
    frmProbe f(&log);
    f.Show();
    log.clear();
    f.ckbFlag->setValue(vbChecked);
    f.ckbFlag->setValue(vbChecked); // no change, no event
    testsupport::click(f.ckbFlag);
    EXPECT_EQ(only(log, "ckbFlag"), (QStringList{"P ckbFlag_Click", "P ckbFlag_Click"}));
    EXPECT_EQ(f.ckbFlag->Value(), vbUnchecked);

    log.clear();
    testsupport::doubleClick(f.lblInfo);
    EXPECT_EQ(only(log, "lblInfo"), (QStringList{"P lblInfo_Click", "P lblInfo_DblClick"}));
}

TEST_F(FormTest, EventsOfAnUnloadedWindowAreNotRaised)
{
    frmProbe f(&log);
    f.txtA->setText(QStringLiteral("before load"));
    f.Show();
    f.Unload();
    log.clear();
    f.ckbFlag->setValue(vbChecked);
    f.txtA->setText(QStringLiteral("after unload"));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FormTest, ActivateTellsTheFirstActivationFromLaterOnes)
{
    MDIForm main;
    main.Show();
    frmProbe one(&log, QStringLiteral("1"));
    one.setMdiChild(true);
    frmProbe two(&log, QStringLiteral("2"));
    two.setMdiChild(true);
    one.Show();
    two.Show();
    testsupport::settle();
    main.mdiArea()->setActiveSubWindow(one.subWindow());
    testsupport::settle();
    EXPECT_EQ(only(log, "ctivate"), (QStringList{"1 Activate 1", "1 Deactivate", "2 Activate 1",
                                                 "2 Deactivate", "1 Activate 2"}));
    EXPECT_EQ(activeForm(), &one);

    // Closing the active child activates the other.
    log.clear();
    one.Unload();
    testsupport::settle();
    EXPECT_EQ(activeForm(), &two);
    EXPECT_TRUE(log.contains("2 Activate 2"));
}

// A child maximised or restored from one of its own buttons keeps the focus
// on that button: its key preview still hears the keys that follow.
TEST_F(FormTest, AChildKeepsItsFocusAcrossMaximiseAndRestore)
{
    MDIForm main;
    main.Show();
    frmProbe f(&log);
    f.setMdiChild(true);
    f.Show();
    testsupport::settle();
    testsupport::focus(f.cmdOK);
    for (int state : {vbMaximized, vbNormal}) {
        f.SetWindowState(state);
        testsupport::settle();
        EXPECT_EQ(QApplication::focusWidget(), f.cmdOK) << "state " << state;
    }
}

// The menu bar holds the keyboard only while the user is in it: however it
// is left (Esc after two menus opened by their Alt letters, Alt, a click on
// the empty client area with a menu open or with the bar still held), the
// keys go back to the active child window, on the control that had them.
TEST_F(FormTest, KeysComeBackToTheChildWindowWhenTheMenuBarLetsGo)
{
    using testsupport::keyboard;
    const auto alt = [](Qt::Key k) { keyboard(k, Qt::AltModifier); };
    const auto esc = [] { keyboard(Qt::Key_Escape); };
    const auto clickClientArea = [](MDIForm& main) {
        QWidget* area = main.mdiArea()->viewport();
        testsupport::mouseClick(area, QPoint(area->width() - 4, area->height() - 4));
    };
    const struct
    {
        const char* how;
        std::function<void(MDIForm&)> leave;
    } ways[] = {
        {"one menu, Esc", [&](MDIForm&) { alt(Qt::Key_R), esc(), esc(); }},
        {"two menus, Esc", [&](MDIForm&) { alt(Qt::Key_R), esc(), alt(Qt::Key_I), esc(), esc(); }},
        {"two menus, Alt",
         [&](MDIForm&) { alt(Qt::Key_R), esc(), alt(Qt::Key_I), esc(), keyboard(Qt::Key_Alt); }},
        {"a menu closed by a click elsewhere",
         [&](MDIForm& m) { alt(Qt::Key_R), clickClientArea(m); }},
        {"the bar left by a click elsewhere",
         [&](MDIForm& m) { alt(Qt::Key_R), esc(), clickClientArea(m); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        MDIForm main;
        // Letters that no control of the probe marks.
        for (const char* caption : {"&Records", "&Invoicing"})
            main.menuBar()
                ->addMenu(QString::fromLatin1(caption))
                ->addAction(QStringLiteral("&Entry"));
        main.Move(0, 0, 15000, 10000);
        main.Show();
        frmProbe child(&log);
        child.setMdiChild(true);
        child.setKeyPreview(true);
        child.Show();
        testsupport::focus(child.txtB);
        log.clear();

        way.leave(main);
        EXPECT_TRUE(only(log, "Form_KeyDown 27").isEmpty()) << "Esc was the menus'";
        keyboard(Qt::Key_Down);
        EXPECT_EQ(only(log, "Form_KeyDown 40"), QStringList{"P Form_KeyDown 40 0"});
        EXPECT_EQ(testsupport::focused(), child.txtB);
        EXPECT_EQ(main.menuBar()->activeAction(), nullptr);
        child.Unload();
        log.clear();
    }
}

// A message box the window shows (the program's own, closed by Enter) gives
// the keys back to the control that had them, in a child window and in a
// window of its own, whatever the platform does with the focus meanwhile.
TEST_F(FormTest, KeysComeBackToTheWindowWhenAMessageBoxCloses)
{
    for (const bool child : {true, false}) {
        SCOPED_TRACE(child ? "child window" : "window of its own");
        MDIForm main;
        main.Move(0, 0, 15000, 10000);
        main.Show();
        frmProbe f(&log);
        f.setMdiChild(child);
        f.setKeyPreview(true);
        f.askOnKey = 'T';
        f.Show();
        testsupport::focus(f.txtB);
        log.clear();

        testsupport::LiveBoxes boxes;
        testsupport::keyboard(Qt::Key_T);
        EXPECT_EQ(boxes.titles(), QStringList{"Probe"});
        testsupport::keyboard(Qt::Key_Down);
        EXPECT_EQ(only(log, "Form_KeyDown 40"), QStringList{"P Form_KeyDown 40 0"});
        EXPECT_EQ(testsupport::focused(), f.txtB);
        f.Unload();
        log.clear();
    }
}

// A box, an input box or a modal window that a menu command opens has the
// keys while it is up, however the menu was reached: the keys the menu bar
// gives back once it lets go never go to the main window while another
// window comes up (the offscreen platform makes a box active only after the
// bar has let go, as a slow window manager may). Once it has gone, the keys
// are the child window's again.
TEST_F(FormTest, AWindowAMenuCommandOpensHasTheKeysUntilItCloses)
{
    using testsupport::keyboard;
    const auto alt = [](Qt::Key k) { keyboard(k, Qt::AltModifier); };
    const auto esc = [] { keyboard(Qt::Key_Escape); };
    const struct
    {
        const char* how;
        std::function<void()> choose; // the keys that choose Invoicing, Ask
    } routes[] = {
        {"one menu", [&] { alt(Qt::Key_I), keyboard(Qt::Key_A); }},
        {"the menu again from the bar",
         [&] { alt(Qt::Key_I), esc(), alt(Qt::Key_I), keyboard(Qt::Key_A); }},
        {"a second menu from the bar",
         [&] { alt(Qt::Key_R), esc(), alt(Qt::Key_I), keyboard(Qt::Key_A); }},
    };
    const struct
    {
        const char* title;
        std::function<void(Form& modal)> command; // what Invoicing, Ask does
        bool box; // answered as a box is, else as a modal window of the program's
    } opens[] = {
        {"Message",
         [](Form&) {
             vb::MsgBox(QStringLiteral("Asked."), vb::vbOKOnly, QStringLiteral("Message"));
         },
         true},
        {"Input", [](Form&) { vb::InputBox(QStringLiteral("Name?"), QStringLiteral("Input")); },
         true},
        {"Modal", [](Form& modal) { modal.Show(vbModal); }, false},
    };

    for (const auto& route : routes) {
        for (const auto& open : opens) {
            SCOPED_TRACE(std::string(open.title) + ", after " + route.how);
            const QString title = QString::fromLatin1(open.title);
            MDIForm main;
            main.menuBar()
                ->addMenu(QStringLiteral("&Records"))
                ->addAction(QStringLiteral("&Entry"));
            QAction* ask = main.menuBar()
                               ->addMenu(QStringLiteral("&Invoicing"))
                               ->addAction(QStringLiteral("&Ask"));
            main.Move(0, 0, 15000, 10000);
            main.Show();
            frmProbe child(&log);
            child.setMdiChild(true);
            child.setKeyPreview(true);
            child.Show();
            testsupport::focus(child.txtB);

            frmProbe modal(&log, QStringLiteral("M"));
            modal.setCaption(title);
            modal.previewWithButtons();
            QObject::connect(ask, &QAction::triggered, &main, [&] { open.command(modal); });
            // The window the keys were last put in while a modal one was up:
            // where they are when the user comes to it.
            QString keysIn;
            const QMetaObject::Connection watch =
                QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
                    if (now && QApplication::activeModalWidget())
                        keysIn = now->window()->windowTitle();
                });
            // Boxes are answered by their key once they are active; one that
            // never is still goes, and the test ends.
            testsupport::LiveBoxes boxes;
            QTimer stuck;
            stuck.setSingleShot(true);
            QObject::connect(&stuck, &QTimer::timeout, [] {
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
            });
            stuck.start(5000);
            ScriptedModals modals;
            if (!open.box) {
                modals.answerWindow(QStringLiteral("frmProbe"), [&](Form& f) {
                    testsupport::settle(); // what was queued before it came up
                    QObject::disconnect(watch);
                    EXPECT_EQ(QApplication::activeWindow(), &f);
                    esc();
                });
            }
            log.clear();

            route.choose();
            QObject::disconnect(watch);
            EXPECT_EQ(keysIn, title);
            if (open.box)
                EXPECT_EQ(boxes.titles(), QStringList{title});
            else
                EXPECT_EQ(only(log, "M cmd"), QStringList{"M cmdCancel_Click"});

            keyboard(Qt::Key_Down);
            EXPECT_EQ(only(log, "Form_KeyDown 40"), QStringList{"P Form_KeyDown 40 0"});
            EXPECT_EQ(testsupport::focused(), child.txtB);
            EXPECT_EQ(main.menuBar()->activeAction(), nullptr);
            child.Unload();
            log.clear();
        }
    }
}

TEST_F(FormTest, TheMainWindowAsksEveryChildBeforeClosing)
{
    auto main = std::make_unique<MDIForm>();
    main->Show();
    frmProbe one(&log, QStringLiteral("1"));
    one.setMdiChild(true);
    frmProbe two(&log, QStringLiteral("2"));
    two.setMdiChild(true);
    one.Show();
    two.Show();
    two.refuseQuery = true;
    log.clear();
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(one.isLoaded());
    EXPECT_EQ(only(log, "Unload"), (QStringList{"1 QueryUnload 4", "2 QueryUnload 4"}));

    two.refuseQuery = false;
    log.clear();
    main->close();
    EXPECT_FALSE(main->isLoaded());
    EXPECT_FALSE(one.isLoaded());
    EXPECT_FALSE(two.isLoaded());
    EXPECT_EQ(only(log, "Unload"),
              (QStringList{"1 QueryUnload 4", "2 QueryUnload 4", "1 Unload", "2 Unload"}));
}

TEST_F(FormTest, GeometryIsInTwips)
{
    frmProbe f(&log);
    EXPECT_EQ(f.ScaleWidth(), 4500);
    EXPECT_EQ(f.ScaleHeight(), 3000);
    EXPECT_EQ(forms::Left(f.cmdOK), 1995); // 2000 twips are 133.3 pixels: 133 of 15 twips
    EXPECT_EQ(forms::Width(f.cmdOK), 1005);
    f.Move(1500, 750, 6000, 4500);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 750);
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_EQ(f.Height(), 4500);
    f.Show();
    f.SetWindowState(vbMaximized);
    testsupport::settle();
    EXPECT_EQ(f.WindowState(), vbMaximized);
    EXPECT_TRUE(log.contains("P Resize 2"));
}

TEST_F(FormTest, ControlsAreWalkedAndFoundByName)
{
    frmProbe f(&log);
    ControlArray<Label> lblPATHNAME;
    for (int i = 0; i < 4; ++i)
        lblPATHNAME.create(i, &f, QStringLiteral("lblPATHNAME"));
    QStringList names;
    for (QObject* c : f.Controls())
        names << c->objectName();
    EXPECT_EQ(names.mid(0, 6),
              (QStringList{"txtA", "txtB", "ckbFlag", "lblInfo", "cmdOK", "cmdCancel"}));
    EXPECT_TRUE(names.contains("lblPATHNAME(3)"));
    EXPECT_EQ(f.control(QStringLiteral("LBLpathname(3)")), lblPATHNAME(3));
    EXPECT_EQ(lblPATHNAME.indexOf(lblPATHNAME(2)), 2);

    QStringList clicked;
    f.onClickArray(lblPATHNAME, [&](int i) { clicked << QString::number(i); });
    f.Show();
    testsupport::click(lblPATHNAME(2));
    EXPECT_EQ(clicked, QStringList{"2"});
}

TEST_F(FormTest, ColoursAreTheRunTimesBgrNumbers)
{
    EXPECT_EQ(RGB(0xFF, 0x80, 0x80), 0x8080FF);
    const QColor c = toQColor(0xC0FFFF); // RGB FFFFC0 written as &H00C0FFFF
    EXPECT_EQ(c, QColor(0xFF, 0xFF, 0xC0));
    Label l(nullptr, QStringLiteral("lblX"));
    TextBox t(nullptr, QStringLiteral("txtX"));
    setBackColor(&l, RGB(0xE0, 0xE0, 0xE0));
    setBackColor(&t, RGB(0xFF, 0x80, 0x80));
    EXPECT_EQ(l.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(t.palette().color(QPalette::Base), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(BackColor(&t), 0x8080FF);
}

// A dialog of its own opens centred over the main window wherever that
// window stands, and is kept on the screen; without the setting it stays
// where the program put it.
TEST_F(FormTest, ADialogOpensOverTheMainWindowInsideTheScreen)
{
    MDIForm main;
    main.Move(4500, 3000, 9000, 6000);
    main.Show();
    const QRect screen = main.screen()->availableGeometry();

    struct Case
    {
        const char* what;
        QPoint mainAt;
        int position;
    };
    const Case cases[] = {
        {"over the main window", QPoint(300, 200), vbStartUpOwner},
        {"main window near the screen's corner",
         QPoint(screen.right() - 100, screen.bottom() - 100), vbStartUpOwner},
        {"placed by the program", QPoint(300, 200), vbStartUpManual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main.move(c.mainAt);
        frmProbe dialog(&log);
        dialog.setStartUpPosition(c.position);
        dialog.Move(0, 0);
        dialog.Show();
        const QRect at = dialog.frameGeometry();
        if (c.position == vbStartUpManual) {
            EXPECT_EQ(at.topLeft(), QPoint(0, 0));
            continue;
        }
        EXPECT_TRUE(screen.contains(at))
            << "kept on the screen: " << at.x() << "," << at.y() << " " << at.width() << "x"
            << at.height() << " in " << screen.width() << "x" << screen.height();
        if (main.frameGeometry().contains(at.center()) && screen.contains(main.frameGeometry())) {
            EXPECT_LE((at.center() - main.frameGeometry().center()).manhattanLength(), 2);
        } else {
            EXPECT_NE(at.topLeft(), QPoint(0, 0)) << "not in the screen's corner";
        }
    }
}

// A window of its own shown modally from another window of its own (the
// activity-log report from the update window) opens over that window, not
// over the main window.
TEST_F(FormTest, AModalDialogOpensOverTheWindowOfItsOwnThatOpenedIt)
{
    MDIForm main;
    main.Move(0, 0, 4500, 3000);
    main.Show();
    frmProbe opener(&log, QStringLiteral("O"));
    opener.Move(6000, 4500);
    opener.Show();
    testsupport::focus(opener.txtA); // the user works in it
    ASSERT_EQ(activeForm(), &opener);
    ASSERT_FALSE(main.frameGeometry().contains(opener.frameGeometry().center()));

    ScriptedModals modals;
    QRect at;
    modals.answerWindow(QStringLiteral("frmProbe"), [&](Form& f) {
        at = f.frameGeometry();
        f.Unload();
    });
    frmProbe dialog(&log, QStringLiteral("D"));
    dialog.setClientSize(3000, 2000);
    dialog.setStartUpPosition(vbStartUpOwner);
    dialog.Show(vbModal);
    EXPECT_LE((at.center() - opener.frameGeometry().center()).manhattanLength(), 2)
        << at.x() << "," << at.y();
}

// A child window opens inside the main window's client area: placed past
// its edge by the program, or by the area's own placement after others.
TEST_F(FormTest, AChildWindowOpensInsideTheClientArea)
{
    MDIForm main;
    main.Move(0, 0, 12000, 9000);
    main.Show();
    const QRect room(QPoint(0, 0), main.mdiArea()->viewport()->size());
    std::vector<std::unique_ptr<frmProbe>> children;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto child = std::make_unique<frmProbe>(&log);
        child->setMdiChild(true);
        if (i == 0)
            child->Move(9000, 7000); // its right and bottom past the area's
        child->Show();
        ASSERT_TRUE(child->subWindow());
        const QRect at = child->subWindow()->geometry();
        EXPECT_TRUE(room.contains(at))
            << at.x() << "," << at.y() << " " << at.width() << "x" << at.height() << " in "
            << room.width() << "x" << room.height();
        children.push_back(std::move(child));
    }
    for (auto& c : children)
        c->Unload();
}

// The windows' font fits a full-width value in the cell the layout gives it:
// a job-site name of 16 capitals in its 1605-twip list cell and entry box
// (the box's frame and margins take 4 pixels a side).
TEST(WindowFont, AFullWidthJobSiteNameFitsItsCell)
{
    const QFontMetricsF metrics(windowFont());
    const double cell = toPixels(1605) - 8;
    for (const char* name :
         {"ABCDEFGHIJKLMNOP", "NORTHFIELD PLANT", "RIVERBEND UNIT 2", "MOUNTAIN GROVE W"}) {
        SCOPED_TRACE(name);
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(name)), cell);
    }
}
