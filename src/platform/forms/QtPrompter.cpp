#include "platform/forms/QtPrompter.h"

#include "platform/forms/Fonts.h"
#include "platform/forms/Modal.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QPushButton>

namespace forms {

MessageBoxLook messageBoxLook(int style)
{
    MessageBoxLook look;
    switch (vb::iconOf(style)) {
    case vb::vbCritical:
        look.icon = QMessageBox::Critical;
        break;
    case vb::vbQuestion:
        look.icon = QMessageBox::Question;
        break;
    case vb::vbExclamation:
        look.icon = QMessageBox::Warning;
        break;
    case vb::vbInformation:
        look.icon = QMessageBox::Information;
        break;
    default:
        look.icon = QMessageBox::NoIcon;
        break;
    }
    using B = QMessageBox;
    switch (vb::buttonsOf(style)) {
    case vb::vbOKCancel:
        look.buttons = {B::Ok, B::Cancel};
        look.escapeButton = B::Cancel;
        break;
    case vb::vbAbortRetryIgnore:
        look.buttons = {B::Abort, B::Retry, B::Ignore};
        break;
    case vb::vbYesNoCancel:
        look.buttons = {B::Yes, B::No, B::Cancel};
        look.escapeButton = B::Cancel;
        break;
    case vb::vbYesNo:
        look.buttons = {B::Yes, B::No};
        break;
    case vb::vbRetryCancel:
        look.buttons = {B::Retry, B::Cancel};
        look.escapeButton = B::Cancel;
        break;
    default:
        look.buttons = {B::Ok};
        look.escapeButton = B::Ok;
        break;
    }
    const int d = vb::defaultButtonOf(style) - 1;
    look.defaultButton = d < look.buttons.size() ? look.buttons.at(d) : look.buttons.first();
    return look;
}

int answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return vb::vbOK;
    case QMessageBox::Cancel:
        return vb::vbCancel;
    case QMessageBox::Abort:
        return vb::vbAbort;
    case QMessageBox::Retry:
        return vb::vbRetry;
    case QMessageBox::Ignore:
        return vb::vbIgnore;
    case QMessageBox::Yes:
        return vb::vbYes;
    case QMessageBox::No:
        return vb::vbNo;
    default:
        return vb::vbCancel;
    }
}

QString promptText(const QString& prompt)
{
    QString t = prompt;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString keepPathsWhole(const QString& text)
{
    const QChar joiner(0x2060); // word joiner: no break, no width
    auto inWord = [&](qsizetype i) { return i >= 0 && i < text.size() && !text.at(i).isSpace(); };
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool separator =
            c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':');
        if (separator && inWord(i - 1) && !out.endsWith(joiner))
            out += joiner;
        out += c;
        if (separator && inWord(i + 1))
            out += joiner;
    }
    return out;
}

int titleRoom(const QString& title)
{
    // The window manager draws the title in a font of its own that the
    // program cannot read; the windows' font is a small narrow one, far from
    // it. The desktop's title font, as Qt reports it, in bold stands in for
    // it; the frame adds its icon, three buttons and margins.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 4 * 28 + 2 * 16;
}

void keepTitleWhole(QDialog& dialog, const QString& title)
{
    const int room = titleRoom(title);
    // The message box and the input dialog set their own size from their
    // layouts: a spacer across the layout makes that size hold the title.
    auto* spacer = new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addItem(spacer, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
        return;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout())) {
        box->addSpacerItem(spacer);
        return;
    }
    delete spacer;
    dialog.setMinimumWidth(room);
}

int QtPrompter::msgBox(const QString& prompt, int buttons, const QString& title)
{
    // When the box has gone the keys are the window's again, on the control
    // that had them, whatever the window manager does with the focus.
    const FocusReturn focusBack;
    const MessageBoxLook look = messageBoxLook(buttons);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(keepPathsWhole(promptText(prompt)));
    box.setIcon(look.icon);
    for (QMessageBox::StandardButton b : look.buttons)
        box.addButton(b);
    box.setDefaultButton(look.defaultButton);
    if (look.escapeButton != QMessageBox::NoButton) {
        box.setEscapeButton(look.escapeButton);
    } else {
        // No escape: the box's close box does nothing either.
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) &
                           ~Qt::WindowCloseButtonHint);
    }
    // Last: setting the icon or the text lays the box out anew.
    keepTitleWhole(box, title);
    box.exec();
    auto* clicked = box.clickedButton();
    if (!clicked)
        return answerOf(look.escapeButton != QMessageBox::NoButton ? look.escapeButton
                                                                   : look.defaultButton);
    return answerOf(box.standardButton(clicked));
}

QString QtPrompter::inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText)
{
    const FocusReturn focusBack;
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(promptText(prompt));
    dialog.setTextValue(defaultText);
    // The dialog makes its layout when first measured.
    (void)dialog.minimumSizeHint();
    keepTitleWhole(dialog, title);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

void installQtPrompter()
{
    static QtPrompter prompter;
    vb::setPrompter(&prompter);
}

void installQtRuntime()
{
    installFontSubstitutions();
    QApplication::setFont(windowFont());
    installQtPrompter();
    setModalHandler(nullptr);
}

} // namespace forms
