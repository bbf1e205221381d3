#include "library/ErrorReporting.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/controls/zqErrorBox.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Services.h"
#include "platform/vb/Interaction.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The directory look-up finds the file; a missing drive or folder, or a name
// no drive can hold, means there is none.
bool soundFileThere(const QString& path)
{
    try {
        return vqNotBlank(files::Dir(path));
    } catch (const files::FileSystemError&) {
        return false;
    }
}
} // namespace

void vqFormLoadError(forms::Form& window, QWidget* exitControl, const QString& windowName,
                     const QString& errorNumber, const QString& description)
{
    // A data folder not set has been reported as a missing database already.
    const bool reported = errorNumber == QString::number(errDataFolderNotSet) &&
                          description == vqDataFolderNotSetText();
    if (!reported)
        vb::MsgBox(QStringLiteral("Error Loading Form: ") + windowName + kCrLf + kCrLf +
                       QStringLiteral("Error Number: ") + errorNumber + kCrLf + kCrLf +
                       QStringLiteral("Error Description: ") + description,
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Error Displaying Form"));
    // Whatever fails on the way is passed over: the window must end with its
    // exit control shown.
    for (QObject* c : window.Controls()) {
        if (c->objectName().left(3) == QLatin1String("tmr"))
            continue;
        if (auto* w = qobject_cast<QWidget*>(c))
            w->setVisible(false);
    }
    if (exitControl) {
        exitControl->setVisible(true);
        // The keys stay in this window, on its one control: no key of the
        // failed window reaches the main window's menus.
        forms::SetFocus(exitControl);
    }
}

QString vqErrorSoundPath()
{
    QString folder = files::CurDir();
    // At a drive's root the current folder already ends in "\".
    while (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder + QStringLiteral("\\ZULMedia\\ErrorSound.wav");
}

void vqShowFieldError(controls::zqErrorBox& box, qint32 errorColour, QWidget* field, qint16 fieldId,
                      const QString& message)
{
    if (!box.Visible())
        box.setVisible(true);
    box.AddError(message, fieldId);
    const QString sound = vqErrorSoundPath();
    if (soundFileThere(sound))
        vqPlaySound(sound);
    forms::setBackColor(field, errorColour);
}

void vqClearFieldError(controls::zqErrorBox& box, qint32 normalColour, QWidget* field,
                       qint16 fieldId)
{
    box.setRemoveError(fieldId);
    if (!box.HasErrors())
        box.setVisible(false);
    forms::setBackColor(field, normalColour);
}

void vqClearAllErrors(controls::zqErrorBox& box, qint32 normalColour, forms::Form& window)
{
    box.setClearErrors(true);
    for (QObject* c : window.Controls()) {
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) ||
            qobject_cast<QTextEdit*>(c))
            forms::setBackColor(static_cast<QWidget*>(c), normalColour);
    }
}

void vqPlaySound(const QString& file)
{
    try {
        forms::services().playSound(files::toNativePath(file));
    } catch (const files::FileSystemError&) {
        // A path no drive can hold plays nothing.
    }
}
