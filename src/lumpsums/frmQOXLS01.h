#pragma once
// The lump-sum items of one job site, company and job, edited in place: Add
// and Edit lay the nine entry boxes over a row of the list, each box is
// checked as it is left (faults listed in the error box), and Update writes
// the item. A child window of the main window, opened anew at every click of
// Invoicing, Lump Sum Items.
//
// The rows are the shared browse list; the job site comes from the setting
// the last lump-sum window left, the company/job pair from the user's
// settings of that job site. What decides, and every database the window
// works on, is in LumpSumRules; the window pulls and pushes the boxes' texts.

#include "library/browse/BrowseWindow.h"
#include "lumpsums/LumpSumRules.h"
#include "platform/forms/Controls.h"

#include <QString>
#include <memory>

namespace controls {
class zqCoJobNumber;
class zqErrorBox;
} // namespace controls

class frmQOXLS01 : public browse::BrowseWindow
{
    Q_OBJECT

public:
    explicit frmQOXLS01(QWidget* parent = nullptr);
    ~frmQOXLS01() override;

    // Set by the opener before the window loads.
    QString strDATAPATH; // the data folder (holds ZULQOX.MDB)
    QString strINVNO;    // an invoice to start at; the main window leaves it blank

    controls::zqCoJobNumber* zqCoJobNumber1;
    forms::Label* lblCPathName;
    forms::Label* lblPATHNAME;
    forms::Label* lblHTextDate;
    forms::Label* lblTextDate;

    forms::Label* lblRowTop;
    forms::Label* lblHINVNO;
    forms::Label* LabelH2;
    forms::Label* lblHCCA;
    forms::Label* lblHCCB;
    forms::Label* lblHCCC;
    forms::Label* Label2;
    forms::Label* lblHUOM;
    forms::Label* lblHDate;
    forms::Label* lblHLCode;
    browse::LabelArray lblRowStart;
    browse::LabelArray lblINVNO;
    browse::LabelArray lblDESC;
    browse::LabelArray lblCOSTCODEA;
    browse::LabelArray lblCOSTCODEB;
    browse::LabelArray lblCOSTCODEC;
    browse::LabelArray lblAMOUNT;
    browse::LabelArray lblUOM;
    browse::LabelArray lblFDATE;
    browse::LabelArray lblLCODE;

    forms::TextBox* txtINVNO;
    forms::TextBox* txtDESC;
    forms::TextBox* txtCOSTCODEA;
    forms::TextBox* txtCOSTCODEB;
    forms::TextBox* txtCOSTCODEC;
    forms::TextBox* txtAMOUNT;
    forms::TextBox* txtUOM;
    forms::TextBox* txtFDATE;
    forms::TextBox* txtLCODE;

    forms::CommandButton* cmdAdd;
    forms::CommandButton* cmdEdit;
    forms::CommandButton* cmdDelete;
    forms::CommandButton* cmdDBSelect;
    forms::CommandButton* cmdClone;
    controls::zqErrorBox* zqErrorBox1;
    forms::CommandButton* cmdUpdate;
    forms::CommandButton* cmdExit;

    // The window's state, for its tests.
    QString mode() const { return m_mode; }
    qint16 pathTag() const { return m_rules.pathTag(); }
    qint16 companyNumber() const { return m_rules.company(); }
    QString jobNumber() const { return m_rules.job(); }
    qint16 weekEndCode() const { return m_rules.weekEndCode(); }
    int focusField() const { return m_focusField; }

    static constexpr int kLastRow = 11;
    static constexpr int kRowTop = 1890;
    static constexpr int kRowPitch = 270;
    static constexpr int kParkedTop = 5130;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool listAnswers() const override;

private:
    void showJobSite();
    void LoadCoJob();
    void RefreshList();
    bool CheckAction(const QString& mode);
    void SetEditMode();
    void SetBrowseMode();
    void showTextDate(int row, bool highlighted);
    void showItem(int row);
    void release();

    void pairGotFocus();
    void pairLostFocus();
    void checkField(forms::TextBox* box);
    void checkCostCode(forms::TextBox* box, int group);
    bool checkAmount();
    void costCodeChanged(forms::TextBox* box, int group);
    forms::TextBox* fieldById(int id) const;
    lumpsums::LumpSumBoxes boxes() const;
    void setBoxes(const lumpsums::LumpSumBoxes& b);
    // Shows a box's fault in the error box, or clears it ("").
    void showFault(forms::TextBox* box, int id, const QString& fault);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdDBSelect_Click();
    void cmdClone_Click();
    void cmdUpdate_Click();
    void cmdExit_Click();

    lumpsums::LumpSumRules m_rules;
    QString m_mode = QStringLiteral(" ");
    int m_focusField = 1;
    int m_addRow = 0; // the row a new item is entered on
    int m_entryTop = kParkedTop;
    bool m_entryActive = false;
    bool bolQOXOpen = false;
};
