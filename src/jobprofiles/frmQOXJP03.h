#pragma once
// The job profile reports: the data sheet of the profile current in the list,
// the data sheets of every profile, or the list of profiles, laid out in the
// preview for the user to page through and print. Opened by the job profile
// list, anew for every press of Print, modeless. It only reads.

#include "library/ReportWindow.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <memory>

class DatabaseSession;

class frmQOXJP03 : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmQOXJP03(QWidget* parent = nullptr);
    ~frmQOXJP03() override;

    // Set by the job profile list before the window loads.
    QString strDATAPATH;   // the data folder (holds ZULQOX.MDB)
    QString strJPBookmark; // the profile of the data sheet (blank on the list's end row)

    forms::CommandButton* cmdPrintAll;
    forms::CommandButton* cmdPrintReport;
    forms::CommandButton* cmdDataSheet;

    // The list's page break: a page header is needed before the next record
    // once a row has brought y this far.
    static constexpr qint32 kListPageEnd = 14000;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void cmdDataSheet_Click();
    void cmdPrintAll_Click();
    void cmdPrintReport_Click();
    void PrintData();
    void PrintList();
    void PrintListHeader();
    void release();

    std::unique_ptr<DatabaseSession> m_qox;     // wksQOX and ZULQOX.MDB
    std::unique_ptr<DatabaseSession> m_dbPaths; // wksDBPATHS and DBPATHS.MDB
    dao::Recordset m_rs;                        // JPLIST
    dao::Recordset m_sites;                     // DBPATHS
    QString strReportTitle;
    QString strStartBookmark;
    QString strEndBookmark;
    qint32 lngY = 0;
    bool bolHeaderNeeded = false;
    bool bolNewPage = false;
    bool bolLoaded = false;
};
