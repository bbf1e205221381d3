#pragma once
// The clone of a lump-sum item over a range of days: one copy per day, equal
// to the item but for its dates. The range proposed runs from the day after
// the item's date to the end of the job's week. A dialog of the lump-sum
// window, one shared instance, shown modal.

#include "library/DatabaseHelpers.h"
#include "library/RecordForm.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QDate>
#include <QString>
#include <memory>

class frmQOXLS02 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXLS02(QWidget* parent = nullptr);
    ~frmQOXLS02() override;

    // The one instance the lump-sum windows share.
    static frmQOXLS02& instance();

    // Set by the opener, in this order, before it shows the dialog; bolClonedOK
    // is read back: True when the copies were written.
    bool bolClonedOK = false;
    QString strDATAPATH;    // the data folder (holds ZULQOX.MDB)
    QString strLSBookmark;  // the item to clone
    qint16 intCLONEDOW = 2; // the job's week end: 0 Friday, 1 Saturday, 2 Sunday

    forms::Label* lblCloneItem;
    forms::Label* lblHINVNO;
    forms::Label* lblINVNO;
    forms::Label* lblHDESC;
    forms::Label* lblDESC;
    forms::Label* lblHFDATE;
    forms::Label* lblFDATE;
    forms::Label* lblFDATEText;
    forms::Label* lblDateRange;
    forms::Label* lblStartDate;
    forms::TextBox* txtStartDate;
    forms::Label* lblStartText;
    forms::Label* lblEndDate;
    forms::TextBox* txtEndDate;
    forms::Label* lblEndText;
    forms::Label* lblNote;
    forms::CommandButton* cmdClone;
    forms::CommandButton* cmdExit;

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void fieldEntered(int field);
    void ValidateCurrentField();
    void checkDate(int field);
    void focusRequested();
    forms::TextBox* dateBox(int field) const { return field == 1 ? txtStartDate : txtEndDate; }
    void dateKey(forms::TextBox* box, forms::Label* words, int& keyAscii);
    void cmdClone_Click();
    void cmdExit_Click();
    void release();

    std::unique_ptr<DatabaseSession> m_qox; // wksQOX: ZULQOX.MDB
    dao::Recordset m_rs;
    bool bolDBOpen = false;
    // The date box the user is in (1 start, 2 end) and whether its check passed.
    library::RecordFormCycle m_cycle;

    qint16 m_company = 0;
    QString m_invoice;
    QString m_job;
    QString m_description;
    QString m_date;
};
