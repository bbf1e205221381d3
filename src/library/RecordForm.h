#pragma once
// The record-form cycle shared by every record form and entry dialog: the mode
// table, the current-field register, the validation-passed flag, the entry guard,
// Update/Cancel and the report to the window registry at unload. Headless: the
// window holds the controls and drives the cycle; messages go through vb::MsgBox.
//
// Usage (a record form with a mode):
//
//     RecordFormCycle cycle(QStringLiteral("Invoice Information"), strUpdateMode);
//     cycle.setFieldCheck([this](int field) { rules.check(field); });  // each check
//                                     // calls cycle.beginCheck() and, on failure,
//                                     // cycle.fail(message, title, focusField)
//     setWindowTitle(cycle.caption());                   // "... - Add"
//     cmdUpdate->setVisible(cycle.modeRow().updateVisible);
//
//     // a field receives the focus:
//     if (!cycle.enterField(3)) cmdCancel->setFocus();   // guard refused (D/V)
//     if (int f = cycle.takeFocusRequest()) focusField(f);
//     // a search button receives the focus:
//     if (!cycle.enterSearchButton()) cmdCancel->setFocus();
//     // the Update button receives the focus, then is clicked:
//     cycle.validateCurrentField();
//     switch (cycle.updateAction()) { case UpdateAction::None: return; ... }
//     // unload (always, whatever happened):
//     cycle.reportUnload(strDATAPATH, intWINTAG, lngINVTAG);
//
// A record form with a job site / company / job trio drives the cycle through
// RecordFormWiring (RecordFormWiring.h), which does the steps above for it.
//
// An entry dialog without modes (the clone dialogs) builds the cycle with the
// default constructor: every field may be entered and no guard ever refuses.
//
// The register: a field number (0 = none). While a check has failed, the register
// keeps the failed field whichever field is entered next, so that check runs again
// at every change of field, and again when the action button is entered.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace library {

enum class RecordMode { Add, Edit, Delete, View, None };

// One row of the mode table.
struct ModeRow
{
    QString captionSuffix; // "Add", "Edit", "Delete", "View"; "" without modes
    QString cancelCaption; // "&Cancel" or "E&xit"
    QString updateCaption; // "&Update" or "&Delete"
    bool updateVisible = true;
    bool cancelLastInTabOrder = false; // A and E move Cancel to the end of the tab order
    bool editable = true;
    bool firstFocusOnCancel = false; // D and V start on the Cancel button
};

// The mode of a mode letter ("A", "E", "D", "V", compared after trimming, upper
// case). Any other letter is taken as View, so a form opened with an unknown
// mode can never write.
RecordMode recordModeOf(const QString& letter);
ModeRow modeRowOf(RecordMode mode);

// What Update does after the checks.
enum class UpdateAction { None, Add, Edit, Delete };

class RecordFormCycle
{
public:
    // An entry dialog without modes.
    RecordFormCycle();
    // A record form: `baseCaption` is the window's caption before " - " and the mode.
    RecordFormCycle(const QString& baseCaption, const QString& modeLetter);

    RecordMode mode() const { return m_mode; }
    const ModeRow& modeRow() const { return m_row; }
    bool editable() const { return m_row.editable; }
    // "Invoice Information - Add"; the base caption alone without modes.
    QString caption() const;

    // The check run by validateCurrentField for the register's field (not for 0).
    void setFieldCheck(std::function<void(int field)> check) { m_check = std::move(check); }

    // The load failed: no check runs from now on (the window shows only its exit).
    void setLoadFailed() { m_loadFailed = true; }
    bool loadFailed() const { return m_loadFailed; }

    int currentField() const { return m_register; }
    void setCurrentField(int field) { m_register = field; }
    bool validationPassed() const { return m_passed; }
    void setValidationPassed(bool passed) { m_passed = passed; }

    // A field receives the focus: runs the check of the register's field when the
    // register holds another field, moves the register to `field` when the checks
    // have passed, then runs the entry guard. False when the guard refused entry:
    // the window moves the focus to its Cancel button.
    bool enterField(int field);
    // A search button receives the focus: the entry guard only.
    bool enterSearchButton();
    // The entry guard alone: in a mode that is not editable, "Changes Not Allowed
    // When Viewing." titled "Changes Not Allowed" (information, OK) and false.
    bool checkFieldEntry();

    // Runs the check of the register's field (nothing for 0, nothing after a failed
    // load), then clears the register when the checks have passed.
    void validateCurrentField();

    // What the click of Update does: None while a check has failed (or in View),
    // else the mode's action.
    UpdateAction updateAction() const;

    // For the checks: every check begins by setting the flag ...
    void beginCheck() { m_passed = true; }
    // ... and a failure shows its message (critical, OK), clears the flag and, when
    // `focusField` is not 0, asks the window to put the focus back into that field.
    void fail(const QString& message, const QString& title, int focusField = 0);
    // A failure without a message (a form that stays silent), same effects.
    void failSilently(int focusField = 0);

    // A focus move asked for by the last check (0 = none); reading clears it.
    void requestFocus(int field) { m_focusRequest = field; }
    int takeFocusRequest();
    int pendingFocusRequest() const { return m_focusRequest; }

    // The report at unload: the list's window tag gets action 1 and `hotTag`
    // (vqUnloadWindow). Answers its result (1 done, 0 not found).
    static qint16 reportUnload(const QString& dataPath, qint16 winTag, qint32 hotTag,
                               const QString& databaseFile = QStringLiteral("ZULQOX.MDB"));

private:
    RecordMode m_mode = RecordMode::None;
    ModeRow m_row;
    QString m_baseCaption;
    std::function<void(int)> m_check;
    int m_register = 0;
    bool m_passed = true;
    bool m_loadFailed = false;
    int m_focusRequest = 0;
};

} // namespace library
