// The Qt message box: the run time's icons, buttons, default and escape
// button for each style, and a live box answered from a timer (the test
// decides when the box's own loop ends, so nothing waits on a user).

#include "platform/forms/QtPrompter.h"

#include "platform/forms/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;
using B = QMessageBox;

TEST(QtPrompter, EachStyleShowsTheRunTimesIconButtonsAndDefault)
{
    struct Case
    {
        int style;
        QMessageBox::Icon icon;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton def;
        QMessageBox::StandardButton esc;
    };
    const Case cases[] = {
        {vb::vbOKOnly, B::NoIcon, {B::Ok}, B::Ok, B::Ok},
        {vb::vbCritical, B::Critical, {B::Ok}, B::Ok, B::Ok},
        {vb::vbOKCancel + vb::vbQuestion, B::Question, {B::Ok, B::Cancel}, B::Ok, B::Cancel},
        {vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
         B::Question,
         {B::Yes, B::No},
         B::No,
         B::NoButton},
        {vb::vbYesNoCancel + vb::vbExclamation + vb::vbDefaultButton3,
         B::Warning,
         {B::Yes, B::No, B::Cancel},
         B::Cancel,
         B::Cancel},
        {vb::vbAbortRetryIgnore + vb::vbDefaultButton2,
         B::NoIcon,
         {B::Abort, B::Retry, B::Ignore},
         B::Retry,
         B::NoButton},
        {vb::vbRetryCancel + vb::vbInformation,
         B::Information,
         {B::Retry, B::Cancel},
         B::Retry,
         B::Cancel},
        // A default button beyond the buttons shown falls back to the first.
        {vb::vbOKOnly + vb::vbDefaultButton3, B::NoIcon, {B::Ok}, B::Ok, B::Ok},
    };
    for (const Case& c : cases) {
        const MessageBoxLook look = messageBoxLook(c.style);
        EXPECT_EQ(look.icon, c.icon) << c.style;
        EXPECT_EQ(look.buttons, c.buttons) << c.style;
        EXPECT_EQ(look.defaultButton, c.def) << c.style;
        EXPECT_EQ(look.escapeButton, c.esc) << c.style;
    }
    EXPECT_EQ(answerOf(B::Yes), vb::vbYes);
    EXPECT_EQ(answerOf(B::No), vb::vbNo);
    EXPECT_EQ(answerOf(B::Ignore), vb::vbIgnore);
}

TEST(QtPrompter, PromptLinesBreakAtCarriageReturns)
{
    EXPECT_EQ(promptText(QStringLiteral("Error: 3021\r\n\r\nNo current record.")),
              QStringLiteral("Error: 3021\n\nNo current record."));
}

// A message naming a path wraps at its blanks only: the path stays whole.
TEST(QtPrompter, PathsInAPromptAreNotBrokenAcrossLines)
{
    const QString prompt = QStringLiteral("The database must be on the local C Drive under the "
                                          "folder: C:\\ZULUSER and C:/ORVANTA/SITE1");
    const QString shown = keepPathsWhole(prompt);
    QString plain = shown;
    plain.remove(QChar(0x2060));
    EXPECT_EQ(plain, prompt) << "only invisible joiners are added";

    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, shown);
    QStringList pieces;
    qsizetype from = 0;
    for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary()) {
        pieces << shown.mid(from, at - from).remove(QChar(0x2060)).trimmed();
        from = at;
    }
    EXPECT_TRUE(pieces.contains(QStringLiteral("C:\\ZULUSER"))) << pieces.join('|').toStdString();
    EXPECT_TRUE(pieces.contains(QStringLiteral("C:/ORVANTA/SITE1")))
        << pieces.join('|').toStdString();
    EXPECT_TRUE(pieces.contains(QStringLiteral("folder:")));
}

TEST(QtPrompter, ALiveBoxShowsTitleTextAndAnswersTheButtonPressed)
{
    QtPrompter p;
    QString title, text;
    QMessageBox::Icon icon = B::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(B::No));
        box->button(B::Yes)->click();
    });
    // Should the box not appear as expected, the test still ends.
    QTimer::singleShot(5000, [] {
        if (auto* w = QApplication::activeModalWidget())
            w->close();
    });
    const int answer = p.msgBox(QStringLiteral("Abandon Changes?"),
                                vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                                QStringLiteral("Verify Exit"));
    EXPECT_EQ(answer, vb::vbYes);
    EXPECT_EQ(title, QStringLiteral("Verify Exit"));
    EXPECT_EQ(text, QStringLiteral("Abandon Changes?"));
    EXPECT_EQ(icon, B::Question);
}

// The title's text as the window frame draws it: the desktop's title font,
// in bold, as the frame of a dialog shows it.
static int titleTextWidth(const QString& title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title);
}

// The program's own small, narrow window font, as the program sets it.
class WindowFontScope
{
public:
    WindowFontScope() : m_before(QApplication::font()) { QApplication::setFont(windowFont()); }
    ~WindowFontScope() { QApplication::setFont(m_before); }

private:
    QFont m_before;
};

// The production prompter's message box as it is shown, read while it is up
// and then answered.
struct ShownBox
{
    int width = 0;
    Qt::WindowFlags flags;
    QSize minimum, maximum;
};

static ShownBox showMessageBox(const QString& title)
{
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.width = box->width();
        shown.flags = box->windowFlags();
        shown.minimum = box->minimumSize();
        shown.maximum = box->maximumSize();
        box->button(B::Ok)->click();
    });
    QTimer::singleShot(5000, [] {
        if (auto* w = QApplication::activeModalWidget())
            w->close();
    });
    QtPrompter().msgBox(QStringLiteral("OK?"), vb::vbOKOnly, title);
    return shown;
}

// A box as wide as its whole title, however short its text; a dialog's frame:
// no minimise, no maximise, a fixed size. Each title is wider than the box
// its text and button alone would make, so a box that leaves the title out
// of its width shows here.
TEST(QtPrompter, ABoxShowsItsWholeTitleWithADialogsFrame)
{
    WindowFontScope windowFont;
    const int withoutTitle = showMessageBox(QString()).width;
    for (const char* t :
         {"Invoice Creation in Progress", "Error During Processing", "Job Number Refresh Error",
          "Cannot Find Client Codes", "Settings for Job Site:  C:\\ORVANTA\\NORTHFIELD REFINERY"}) {
        const QString title = QString::fromLatin1(t);
        SCOPED_TRACE(t);
        ASSERT_GT(titleTextWidth(title), withoutTitle) << "a title the box must grow for";
        const ShownBox box = showMessageBox(title);
        EXPECT_GE(box.width, titleTextWidth(title));
        EXPECT_EQ(box.flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(box.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(box.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(box.minimum, box.maximum) << "a fixed size";
    }
}

TEST(QtPrompter, AnInputBoxShowsItsWholeTitle)
{
    WindowFontScope windowFont;
    const QString title = QStringLiteral("Invoice Creation in Progress");
    QtPrompter p;
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        width = dialog->width();
        dialog->reject();
    });
    QTimer::singleShot(5000, [] {
        if (auto* w = QApplication::activeModalWidget())
            w->close();
    });
    EXPECT_EQ(p.inputBox(QStringLiteral("No."), title, QString()), QString());
    EXPECT_GE(width, titleTextWidth(title));
}
