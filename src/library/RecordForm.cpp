/*
 * Turns a mode letter into a RecordMode and a ModeRow of button captions and flags, and runs the
 * field validation cycle of a record window. On entering a field, RecordFormCycle first validates
 * the field being left through m_check, and moves its register only while m_passed holds. fail and
 * failSilently clear m_passed and may leave a field to focus, which takeFocusRequest hands out
 * once. updateAction maps the mode to the action the update button performs.
 */
#include "library/RecordForm.h"

#include "library/WindowRegistry.h"
#include "platform/vb/Interaction.h"

namespace library {

RecordMode recordModeOf(const QString& letter)
{
    // Trimming and upper-casing make " e" Edit; anything unrecognised, empty included, becomes
    // View.
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("A"))
        return RecordMode::Add;
    if (l == QLatin1String("E"))
        return RecordMode::Edit;
    if (l == QLatin1String("D"))
        return RecordMode::Delete;
    return RecordMode::View;
}

ModeRow modeRowOf(RecordMode mode)
{
    ModeRow row;
    switch (mode) {
    case RecordMode::Add:
    case RecordMode::Edit:
        // Add and Edit differ only in the caption suffix.
        row.captionSuffix =
            mode == RecordMode::Add ? QStringLiteral("Add") : QStringLiteral("Edit");
        row.cancelCaption = QStringLiteral("&Cancel");
        row.updateCaption = QStringLiteral("&Update");
        row.cancelLastInTabOrder = true;
        break;
    case RecordMode::Delete:
        row.captionSuffix = QStringLiteral("Delete");
        row.cancelCaption = QStringLiteral("&Cancel");
        row.updateCaption = QStringLiteral("&Delete");
        row.editable = false;
        row.firstFocusOnCancel = true;
        break;
    case RecordMode::View:
        row.captionSuffix = QStringLiteral("View");
        row.cancelCaption = QStringLiteral("E&xit");
        row.updateCaption = QStringLiteral("&Update");
        row.updateVisible = false;
        row.editable = false;
        row.firstFocusOnCancel = true;
        break;
    // None has no caption suffix, so caption() returns the base caption alone.
    case RecordMode::None:
        row.cancelCaption = QStringLiteral("E&xit");
        row.updateCaption = QStringLiteral("&Update");
        break;
    }
    return row;
}

// A default cycle uses the None row, and its updateAction is Add.
RecordFormCycle::RecordFormCycle() : m_row(modeRowOf(RecordMode::None)) {}

RecordFormCycle::RecordFormCycle(const QString& baseCaption, const QString& modeLetter)
    : m_mode(recordModeOf(modeLetter)), m_row(modeRowOf(m_mode)), m_baseCaption(baseCaption)
{
}

QString RecordFormCycle::caption() const
{
    // Example: base "Customers" with mode "E" gives "Customers - Edit".
    if (m_row.captionSuffix.isEmpty())
        return m_baseCaption;
    return m_baseCaption + QStringLiteral(" - ") + m_row.captionSuffix;
}

bool RecordFormCycle::enterField(int field)
{
    // Only moving to a different field validates the one left; re-entering the same field skips
    // the check. The read-only check runs whether or not validation passed.
    if (m_register != field)
        validateCurrentField();
    if (m_passed)
        m_register = field;
    return checkFieldEntry();
}

bool RecordFormCycle::enterSearchButton()
{
    return checkFieldEntry();
}

bool RecordFormCycle::checkFieldEntry()
{
    // Delete and View rows are not editable, so entering a field there shows the message and
    // refuses.
    if (m_row.editable)
        return true;
    vb::MsgBox(QStringLiteral("Changes Not Allowed When Viewing."),
               vb::vbOKOnly + vb::vbInformation, QStringLiteral("Changes Not Allowed"));
    return false;
}

void RecordFormCycle::validateCurrentField()
{
    // After a load failure no field is validated.
    if (m_loadFailed)
        return;
    // A register of 0 means no field is waiting to be checked.
    if (m_register != 0 && m_check)
        m_check(m_register);
    // The register clears only on a pass, so a failing field stays registered and is checked again
    // on the next move.
    if (m_passed)
        m_register = 0;
}

UpdateAction RecordFormCycle::updateAction() const
{
    if (!m_passed || m_loadFailed)
        return UpdateAction::None;
    switch (m_mode) {
    case RecordMode::Add:
        return UpdateAction::Add;
    case RecordMode::Edit:
        return UpdateAction::Edit;
    case RecordMode::Delete:
        return UpdateAction::Delete;
    case RecordMode::View:
        return UpdateAction::None;
    case RecordMode::None:
        // A cycle with no mode letter updates as an add.
        return UpdateAction::Add;
    }
    return UpdateAction::None;
}

void RecordFormCycle::fail(const QString& message, const QString& title, int focusField)
{
    vb::MsgBox(message, vb::vbOKOnly + vb::vbCritical, title);
    failSilently(focusField);
}

void RecordFormCycle::failSilently(int focusField)
{
    m_passed = false;
    // A focus field of 0 keeps any earlier request.
    if (focusField != 0)
        m_focusRequest = focusField;
}

int RecordFormCycle::takeFocusRequest()
{
    // The request is handed out once and then cleared.
    const int f = m_focusRequest;
    m_focusRequest = 0;
    return f;
}

qint16 RecordFormCycle::reportUnload(const QString& dataPath, qint16 winTag, qint32 hotTag,
                                     const QString& databaseFile)
{
    return vqUnloadWindow(dataPath, winTag, hotTag, databaseFile);
}

} // namespace library
