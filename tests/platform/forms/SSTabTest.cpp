// The tabbed control: a tab's controls show only while it is shown, Click
// follows every change of the tab shown, and a user's click on a tab gets
// there too.

#include "platform/forms/SSTab.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Form.h"
#include "platform/forms/MdiForm.h"
#include "support/forms/UserActions.h"

#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

using namespace forms;

namespace {

class frmTabs : public Form
{
public:
    frmTabs()
    {
        setObjectName(QStringLiteral("frmTabs"));
        setClientSize(6000, 4000);
        SSTab1 = new SSTab(this, QStringLiteral("SSTab1"),
                           {QStringLiteral("Client "), QStringLiteral("Codes       ")});
        Move(SSTab1, 100, 100, 5000, 3000);
        txtFIRST = new TextBox(SSTab1->page(0), QStringLiteral("txtFIRST"));
        txtSECOND = new TextBox(SSTab1->page(1), QStringLiteral("txtSECOND"));
        onClick(SSTab1, [this] {
            clicks << SSTab1->Tab();
            SetFocus(SSTab1->Tab() == 0 ? static_cast<QWidget*>(txtFIRST) : txtSECOND);
        });
    }
    SSTab* SSTab1;
    TextBox* txtFIRST;
    TextBox* txtSECOND;
    QList<int> clicks;
};

TEST(SSTab, KeepsCaptionsAndShowsOnlyTheCurrentTabsControls)
{
    frmTabs w;
    w.Show();
    testsupport::settle();
    EXPECT_EQ(w.SSTab1->Tabs(), 2);
    EXPECT_EQ(w.SSTab1->TabCaption(1), QStringLiteral("Codes       "));
    EXPECT_EQ(w.SSTab1->Tab(), 0);
    EXPECT_TRUE(w.txtFIRST->isVisible());
    EXPECT_FALSE(w.txtSECOND->isVisible());
    // The tab's controls are the window's controls.
    EXPECT_EQ(w.control(QStringLiteral("txtSECOND")), w.txtSECOND);

    w.SSTab1->setTab(1);
    testsupport::settle();
    EXPECT_FALSE(w.txtFIRST->isVisible());
    EXPECT_TRUE(w.txtSECOND->isVisible());
    EXPECT_EQ(w.clicks, QList<int>{1});
    EXPECT_EQ(testsupport::focused(), w.txtSECOND);
    w.Unload();
}

TEST(SSTab, AUsersClickOnATabRaisesClickAfterTheTabIsShown)
{
    frmTabs w;
    w.Show();
    testsupport::settle();
    QTabBar* bar = w.SSTab1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    testsupport::settle();
    EXPECT_EQ(w.SSTab1->Tab(), 1);
    EXPECT_EQ(w.clicks, QList<int>{1});
    EXPECT_EQ(testsupport::focused(), w.txtSECOND);
    // Clicking the tab already shown changes nothing.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    testsupport::settle();
    EXPECT_EQ(w.clicks, QList<int>{1});
    w.Unload();
}

} // namespace

// Five long captions on a tab control of the width the job profile form gives
// it: every caption is shown whole, none shortened.
TEST(SSTab, LongCaptionsFitTheirTabsInTheWindowsFont)
{
    Form f;
    f.setClientSize(9800, 4000);
    const QStringList captions{
        QStringLiteral("Client Information "), QStringLiteral("Vendor Information "),
        QStringLiteral("Client Code Options "), QStringLiteral("Per Diem/Camp Cost Codes"),
        QStringLiteral("Employee Bonus Codes       ")};
    auto* tabs = new SSTab(&f, QStringLiteral("SSTab1"), captions);
    Move(tabs, 210, 100, 9165, 3585);
    setFont(tabs, QStringLiteral("MS Sans Serif"), 8.25, false);
    f.Show();
    QTabBar* bar = tabs->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // The room the captions need as they stand, with the style's space around
    // each, against the width of the control.
    const QFontMetrics metrics(bar->font());
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    int needed = 0;
    for (const QString& caption : captions)
        needed += metrics.horizontalAdvance(caption) + space;
    EXPECT_LE(needed, tabs->width());
    f.Unload();
}

// The tab keys of a tabbed child window: Ctrl+PgDn and Ctrl+Tab show the next
// tab, Ctrl+PgUp and Ctrl+Shift+Tab the one before, round the ends and past a
// disabled tab, and the main window keeps its child active. From a control of
// the page left, the new page's first control takes the focus (not the one
// the page had it on last), unless the window's Click chose one there; a
// control outside the tabs keeps it.
TEST(SSTab, TheTabKeysChangeTheTabOfTheWindowNotTheMainWindowsChild)
{
    MDIForm main;
    main.Show();
    Form other;
    other.setMdiChild(true);
    other.setClientSize(3000, 2000);
    new TextBox(&other, QStringLiteral("txtOTHER"));
    other.Show();

    Form f;
    f.setMdiChild(true);
    f.setClientSize(6000, 4500);
    auto* txtTOP = new TextBox(&f, QStringLiteral("txtTOP"));
    Move(txtTOP, 100, 100, 1500, 285);
    auto* tabs = new SSTab(&f, QStringLiteral("SSTab1"),
                           {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Off"),
                            QStringLiteral("Four")});
    Move(tabs, 100, 500, 5000, 3000);
    tabs->setTabEnabled(2, false);
    QList<QWidget*> first, second;
    QList<QWidget*> order{txtTOP};
    for (int t = 0; t < 4; ++t) {
        auto* label =
            new Label(tabs->page(t), QStringLiteral("lblP%1").arg(t), QStringLiteral("x"));
        Move(label, 100, 100, 1000, 285);
        auto* disabled = new TextBox(tabs->page(t), QStringLiteral("txtOFF%1").arg(t));
        disabled->setEnabled(false);
        auto* a = new TextBox(tabs->page(t), QStringLiteral("txtA%1").arg(t));
        auto* b = new TextBox(tabs->page(t), QStringLiteral("txtB%1").arg(t));
        Move(b, 100, 500, 1500, 285);
        order << disabled << a << b;
        first << a;
        second << b;
    }
    auto* cmdOK = new CommandButton(&f, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    Move(cmdOK, 100, 3700, 1000, 360);
    order << cmdOK;
    f.setTabOrder(order);
    QList<int> clicks;
    QWidget* clickFocus = nullptr; // where the window's Click puts the focus
    f.onClick(tabs, [&] {
        clicks << tabs->Tab();
        if (clickFocus)
            clickFocus->setFocus();
    });
    f.Show();
    testsupport::focus(first.at(0));
    ASSERT_EQ(main.ActiveForm(), &f);

    // As a keyboard sends it: Ctrl down, the key, Ctrl up (the main window's
    // area changes its child when Ctrl goes up).
    auto press = [](Qt::Key key, Qt::KeyboardModifiers mods) {
        QWidget* at = testsupport::focused();
        QTest::keyPress(at, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(at, key, mods);
        QTest::keyRelease(testsupport::focused(), Qt::Key_Control);
        testsupport::settle();
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int tab;
    } steps[] = {{Qt::Key_PageDown, ctrl, 1},
                 {Qt::Key_PageDown, ctrl, 3},
                 {Qt::Key_Tab, ctrl, 0},
                 {Qt::Key_Tab, ctrl, 1},
                 {Qt::Key_Backtab, ctrl | Qt::ShiftModifier, 0},
                 {Qt::Key_PageUp, ctrl, 3},
                 {Qt::Key_Tab, ctrl | Qt::ShiftModifier, 1}};
    QList<int> expectedClicks;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + " to " + std::to_string(s.tab));
        press(s.key, s.mods);
        expectedClicks << s.tab;
        EXPECT_EQ(tabs->Tab(), s.tab);
        EXPECT_EQ(testsupport::focused(), first.at(s.tab));
        EXPECT_EQ(main.ActiveForm(), &f);
        // Left from its second box, a page is entered on its first again
        // (the last page is left from its first, for the case below).
        if (s.tab != 3) {
            testsupport::key(testsupport::focused(), Qt::Key_Tab);
            ASSERT_EQ(testsupport::focused(), second.at(s.tab));
        }
    }
    EXPECT_EQ(clicks, expectedClicks);

    // The window's own choice on the page stays.
    clickFocus = second.at(3);
    press(Qt::Key_PageDown, ctrl);
    EXPECT_EQ(tabs->Tab(), 3);
    EXPECT_EQ(testsupport::focused(), second.at(3));
    // A control outside the tabs keeps the focus.
    clickFocus = nullptr;
    testsupport::focus(cmdOK);
    press(Qt::Key_PageDown, ctrl);
    EXPECT_EQ(tabs->Tab(), 0);
    EXPECT_EQ(testsupport::focused(), cmdOK);
    f.Unload();
    other.Unload();
}
