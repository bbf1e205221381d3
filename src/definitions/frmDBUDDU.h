#pragma once
// The database definition update window: a top-level window, opened modally
// and afresh at every click of Utilities, Database Definition Update.
//
// The upper list shows the job sites (DBPATHS.mdb) to tag; Begin runs the
// update over the tagged ones (DefinitionUpdate) and turns into Cancel; the
// lower list shows the activity log as the run writes it and the whole log
// when it ends; Print shows the log's report. One run per opening.
//
// A close asked for while the run yields (the close box, Exit once Cancel has
// shown it, X) acts as Cancel: the run stops at its next test of the run flag
// and the window closes when the run has returned, so no database is closed
// under the run.

#include "definitions/DefinitionUpdate.h"
#include "library/DatabaseHelpers.h"
#include "library/browse/BrowseWindow.h"
#include "platform/forms/Controls.h"

#include <QString>
#include <array>
#include <memory>

class frmDBUDDU : public browse::BrowseWindow, private definitions::RunHost
{
    Q_OBJECT

public:
    explicit frmDBUDDU(QWidget* parent = nullptr);
    ~frmDBUDDU() override;

    // Set by the opener before the window loads.
    QString strDATAPATH;   // handed to the refresh window; left blank by the main window
    QString strUSERPATH;   // the folder of the "ZULUSER" databases; blank: C:\ZULUSER
    QString strMODULEID;   // the calling module's letter ("M" from the main window)
    qint32 lngUSERTAG = 0; // left 0 by the main window

    forms::Label* lblHJOBSITES;
    forms::Label* lblHPATHNAME;
    forms::Label* lblHPATHTEXT;
    browse::LabelArray lblPATHNAME;
    browse::LabelArray lblPATHTEXT;

    forms::Frame* fraInstructions;
    forms::Label* lblInstructions1;
    forms::Label* lblInstructions2;
    forms::Label* Label2;

    forms::Frame* fraNOWPROCESSING;
    forms::Label* lblNPPATHNAME;
    forms::Label* lblNPPATHTEXT;
    forms::Label* lblNPDBNAME;
    forms::Label* lblNP2;
    forms::Label* lblNP3;
    forms::Label* lblNP4;
    forms::Label* lblNP5;
    forms::Label* lblNP6;

    forms::Label* lblHHActivityLog;
    forms::Label* lblHALPATHNAME;
    forms::Label* lblHDBNAME;
    forms::Label* lblHTABLENAME;
    forms::Label* lblHINDEXNAME;
    forms::Label* lblHFIELDNAME;
    forms::Label* lblHACTION;
    browse::LabelArray lblALPATHNAME;
    browse::LabelArray lblDBNAME;
    browse::LabelArray lblTABLENAME;
    browse::LabelArray lblINDEXNAME;
    browse::LabelArray lblFIELDNAME;
    browse::LabelArray lblACTION;
    forms::CommandButton* cmdALBHOME;
    forms::CommandButton* cmdALBPGUP;
    forms::CommandButton* cmdALBUPARROW;
    forms::CommandButton* cmdALBACTION;
    forms::CommandButton* cmdALBDNARROW;
    forms::CommandButton* cmdALBPGDN;
    forms::CommandButton* cmdALBEND;
    forms::HScrollBar* hsbALMAIN;

    forms::CheckBox* ckbUpdateUAI;
    forms::CommandButton* cmdRefresh;
    forms::CommandButton* cmdPrint;
    forms::CommandButton* cmdTAGEM;
    forms::CommandButton* cmdTAGALL;
    forms::CommandButton* cmdClearTags;
    forms::CommandButton* cmdCancel;
    forms::CommandButton* cmdExit;

    static constexpr int kLastRow = 7;

    // The window's state, for its tests.
    const definitions::TagList& tagList() const { return m_run->tags; }
    definitions::DefinitionUpdate& run() { return *m_run; }
    qint16 rowTag(int row) const { return m_rowTag.at(static_cast<size_t>(row)); }
    const browse::BrowseList& jobSiteList() const { return *m_list; }
    const browse::BrowseList& logList() const { return *m_alList; }
    bool logListCurrent() const { return m_logListCurrent; }
    bool developer() const { return bolDeveloper; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(bool& cancel) override;
    bool listAnswers() const override { return bolLoaded && !m_logListCurrent; }

private:
    void cmdTAGEM_Click();
    void cmdTAGALL_Click();
    void cmdClearTags_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();
    void cmdRefresh_Click();
    void cmdExit_Click();
    void alButton(int keyCode);
    void paintJobSiteRow(int row, bool highlighted);
    void focusCurrentList();
    void release();
    void reportError(const QString& procedure);

    // What the run asks of the window.
    void runStarting() override;
    std::optional<definitions::JobSite> currentJobSite() override;
    void currentJobSiteTagged(qint16 tag) override;
    void closeJobSiteList() override;
    void showJobSite(const QString& name, const QString& folder) override;
    void showFolder(const QString& folder) override;
    void showDatabase(const QString& name) override;
    void showTable(const QString& name) override;
    void showRecordLabels(bool visible) override;
    void showRecordCount(qint32 count) override;
    void showRecordNumber(const QString& number) override;
    void showEndTexts(const QString& line1, const QString& line2) override;
    void showLogRow(const definitions::LogRow& row) override;
    void yield() override;
    bool continueOnError(const QString& procedure, int number, const QString& description) override;
    void closeWindow() override;
    bool updateUserAccessItems() override;
    void runEnded() override;

    std::unique_ptr<definitions::DefinitionUpdate> m_run;
    std::unique_ptr<DatabaseSession> m_session; // "wksPATH" and DBPATHS.mdb
    dao::Recordset m_rs;
    browse::BrowseBar m_alBar;
    std::unique_ptr<browse::BrowseLabels> m_alCells;
    std::unique_ptr<browse::BrowseList> m_alList;
    std::array<qint16, kLastRow + 1> m_rowTag{};
    int m_nextLogRow = 0;
    bool m_logListCurrent = false;
    bool m_logListLoaded = false;
    bool bolLoaded = false;
    bool bolDeveloper = false;
};
