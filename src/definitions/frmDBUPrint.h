#pragma once
// The activity-log report: "Print Database Definition Update Activity Log",
// opened modally by the update window's Print button. Begin lays the last
// run's log (ACTIVITYLOG of ZULDEF.mdb) out as a landscape report, one row
// per log row, a header with the run's date and time on every page; then the
// paging keys and "P" work as in every preview window.

#include "library/DatabaseHelpers.h"
#include "library/ReportWindow.h"

#include <QString>
#include <memory>

class frmDBUPrint : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmDBUPrint(QWidget* parent = nullptr);
    ~frmDBUPrint() override;

    // Layout of the report, twips.
    static constexpr int kRowHeight = 250;
    static constexpr int kBottomLimit = 11000;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void beginWhileIdle() override;

private:
    void PrintActivityLog();
    void PrintPageHeader();
    void printRow(const QString (&cells)[6]);

    std::unique_ptr<DatabaseSession> m_session; // "wksDBU" and ZULDEF.mdb
    dao::Recordset m_rs;
    bool bolOpen = false;
    bool bolNewPage = true;
    bool bolPageBegun = false;
    double dblX = 0;
    double dblY = 0;
    QString strDate;
    QString strTime;
};
