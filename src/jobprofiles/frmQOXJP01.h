#pragma once
// The job profile list: every job profile of the data folder, eight rows at a
// time in the order of job site, company and job. A child window of the main
// window, opened anew at every click of Invoicing, Job Profiles. It opens the
// profile form (add, edit, delete, view), the report window and the clone
// dialog on its current profile, and follows what the profile forms did
// through the window registry when it is activated again.
//
// The rows are the shared browse list; what is this list's own: no marker
// column, " End of List." and " List is Empty." in the Contract cell, the
// row click that looks at the company cell, its keys, and the activation.

#include "library/browse/BrowseWindow.h"
#include "platform/forms/Controls.h"

#include <QString>
#include <memory>

class DatabaseSession;

class frmQOXJP01 : public browse::BrowseWindow
{
    Q_OBJECT

public:
    explicit frmQOXJP01(QWidget* parent = nullptr);
    ~frmQOXJP01() override;

    // Set by the opener before the window loads.
    QString strDATAPATH;      // the data folder (holds ZULQOX.MDB)
    qint32 lngMAINHeight = 0; // the main window's client height, twips
    qint32 lngMAINWidth = 0;  // the main window's client width, twips

    forms::Label* lblHPATHNAME;
    forms::Label* lblHCONO;
    forms::Label* lblHJOBNO;
    forms::Label* lblHContract;
    forms::Label* lblHRUVVENDORNO;
    browse::LabelArray lblPATHNAME;
    browse::LabelArray lblCONO;
    browse::LabelArray lblJOBNO;
    browse::LabelArray lblContract;
    browse::LabelArray lblRUVVENDORNO;
    forms::CommandButton* cmdAdd;
    forms::CommandButton* cmdEdit;
    forms::CommandButton* cmdDelete;
    forms::CommandButton* CmdView;
    forms::CommandButton* cmdPrint;
    forms::CommandButton* cmdClone;
    forms::CommandButton* cmdExit;

    // The window and job site tags, for the window's tests.
    qint16 windowTag() const { return intWINTAG; }
    qint16 jobSiteTag() const { return intPATHTAG; }

    static constexpr int kLastRow = 7;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool listAnswers() const override { return bolLoaded && !isBusy(); }

private:
    void FirstDisplay();
    void RefreshList();
    void reopenList();
    void ShowRecordInRow(int row);
    void release();
    bool takeCurrentTag(const QString& procedure);
    bool takeRecordForForm(const QString& procedure);
    void OpenProfileForm(const QString& mode);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void CmdView_Click();
    void cmdPrint_Click();
    void cmdClone_Click();
    void cmdExit_Click();

    std::unique_ptr<DatabaseSession> m_qox;     // wksQOX and ZULQOX.MDB
    std::unique_ptr<DatabaseSession> m_dbPaths; // wksDBPATHS and DBPATHS.MDB
    dao::Recordset m_rs;                        // JPLIST, the list's recordset
    dao::Recordset m_settings;                  // QOXSETTINGS
    dao::Recordset m_sites;                     // DBPATHS
    qint16 intWINTAG = 0;
    qint32 lngJPTAG = 0;
    qint16 intPATHTAG = 0;
    QString strNextBookmark = QStringLiteral(" ");
    bool bolLoaded = false;
    bool bolActivated = false;
};
