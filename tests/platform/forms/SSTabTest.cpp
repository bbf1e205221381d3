// The tabbed control: a tab's controls show only while it is shown, Click
// follows every change of the tab shown, and a user's click on a tab gets
// there too.

#include "platform/forms/SSTab.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Form.h"
#include "support/forms/UserActions.h"

#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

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
