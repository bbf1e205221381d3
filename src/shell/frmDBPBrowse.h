#pragma once
// The list of job sites (DBPATHS.MDB of the current folder), edited in place:
// the entry boxes are laid over the row being added or changed. A child window
// of the main window; one object serves the whole run, and each opening after
// a close loads the list afresh (the reminder flag lives with the object).
//
// The rows are the shared browse list; what is particular to this list is the
// add row (the page scrolls one line when it is full), the entry line, and
// the reload of the table after each save and delete. The decisions (entry
// rules, tags, questions) are in JobSiteRules.

#include "library/DatabaseHelpers.h"
#include "library/browse/BrowseWindow.h"
#include "platform/forms/Controls.h"
#include "shell/JobSiteRules.h"

#include <QString>
#include <memory>

class frmDBPBrowse : public browse::BrowseWindow
{
    Q_OBJECT

public:
    explicit frmDBPBrowse(QWidget* parent = nullptr);
    ~frmDBPBrowse() override;

    // Set by the opener before it shows the window.
    QString strMODULEID;      // the opening module's letter ("I" from the main window)
    qint32 lngMAINHeight = 0; // the main window's client height, twips
    qint32 lngMAINWidth = 0;  // the main window's client width, twips

    forms::Label* lblHPATHNAME;
    forms::Label* lblHPATHTEXT;
    browse::LabelArray lblPATHNAME;
    browse::LabelArray lblPATHTEXT;
    forms::TextBox* txtPATHNAME;
    forms::TextBox* txtPATHTEXT;
    forms::CommandButton* cmdSelectPath;
    forms::CommandButton* cmdAdd;
    forms::CommandButton* cmdEdit;
    forms::CommandButton* cmdDelete;
    forms::CommandButton* cmdPrint;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdExit;

    // The window's state, for its tests.
    shell::JobSiteMode mode() const { return m_mode; }
    int addRow() const { return m_addRow; }
    bool changedFlag() const { return bolChanged; }

    static constexpr int kLastRow = 7;
    static constexpr int kRowTop = 480;
    static constexpr int kRowPitch = 270;
    static constexpr int kParkedTop = 2700;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool listAnswers() const override;

private:
    void LoadList();
    void RefreshList();
    void EditModeOn(int row);
    void EditModeOff();
    void browsingControls();
    // Ends the entry without saving and shows the page again; an error is
    // told as `procedure`'s.
    void cancelEdit(const QString& procedure);
    void release();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdUpdate_Click();
    void cmdExit_Click();
    void cmdSelectPath_Click();

    std::unique_ptr<DatabaseSession> m_session; // the workspace "wksPATH" and DBPATHS.MDB
    dao::Recordset m_rs;
    shell::JobSiteMode m_mode = shell::JobSiteMode::Browsing;
    int m_addRow = 0;
    int m_focusColumn = 1;
    bool bolLoaded = false;
    bool bolChanged = false;
};
