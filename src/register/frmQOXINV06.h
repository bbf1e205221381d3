#pragma once
// "Print the List of Invoices/Invoice Data Sheet": the data sheet of the
// invoice current in the invoice list, the data sheets of all invoices in
// invoice-number order, or the list of invoices, previewed and printed. The
// invoice list opens a new one per Print and sets its members before it
// loads. One window makes one report.

#include "library/DatabaseHelpers.h"
#include "library/ReportWindow.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <memory>

class frmQOXINV06 : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmQOXINV06(QWidget* parent = nullptr);
    ~frmQOXINV06() override;

    // Set by the opener.
    QString strDATAPATH;    // the data folder (holds ZULQOX.MDB)
    QString strINVBookmark; // the invoice of the data sheet; " " on the list's end row

    forms::CommandButton* cmdDataSheet;
    forms::CommandButton* cmdPrintAll;
    forms::CommandButton* cmdPrintReport;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void cmdDataSheet_Click();
    void cmdPrintAll_Click();
    void cmdPrintReport_Click();
    void PrintData();
    void PrintList();

    std::unique_ptr<DatabaseSession> m_qox; // "wksQOX" and ZULQOX.MDB
    dao::Recordset rsINV;
    std::unique_ptr<DatabaseSession> m_dbpaths; // "wksDBPATHS" and DBPATHS.MDB
    dao::Recordset rsDBPATHS;
    bool bolDBOpen = false;
    QString strStartBookmark;
    QString strEndBookmark;
};
