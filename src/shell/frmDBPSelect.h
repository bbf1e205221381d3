#pragma once
// The job-site quick select: the names of the job sites of DBPATHS.MDB (current
// folder) in a list; the one picked hands back its folder. Ready for any
// opener that needs a job site's folder:
//
//     frmDBPSelect w;  w.strDATAPATH = current;  w.Show(forms::vbModal);
//     current = w.strDATAPATH;   // unchanged after Cancel

#include "library/DatabaseHelpers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>
#include <memory>

class frmDBPSelect : public forms::Form
{
    Q_OBJECT

public:
    explicit frmDBPSelect(QWidget* parent = nullptr);
    ~frmDBPSelect() override;

    // In: whatever the opener holds. Out: the chosen job site's folder as
    // stored; unchanged when cancelled or when the name is no longer there.
    QString strDATAPATH;

    forms::ListBox* lstPATHNAME;
    forms::CommandButton* cmdSelect;
    forms::CommandButton* cmdCancel;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void SelectJobSite();
    void release();

    std::unique_ptr<DatabaseSession> m_session; // "wksPATH" and DBPATHS.MDB
    dao::Recordset m_rs;
    QString strChosenName;
};
