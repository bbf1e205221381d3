#pragma once
// The search window: up to seven columns of a table in a grid of twelve rows,
// in the order of one index, limited to the records that carry up to four fixed
// key values. The user types the first characters (or the number) of the item,
// pages, clicks a column title to search by another column, and chooses a
// record; strSelBookmark then holds its bookmark text, " " when nothing was
// chosen. vqSearch (SearchWindow.h) is the way in; the window exists once.

#include "library/DatabaseHelpers.h"
#include "library/SearchDefinition.h"
#include "library/browse/BrowseBar.h"
#include "library/browse/BrowseLabels.h"
#include "library/browse/BrowseList.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/Variant.h"

#include <array>
#include <memory>

class frmvqSearch : public forms::Form
{
    Q_OBJECT

public:
    explicit frmvqSearch(QWidget* parent = nullptr);
    ~frmvqSearch() override;

    // The one window every search uses.
    static frmvqSearch& instance();

    // ---- the search definition (set before the window loads) -------------
    QString strDATAPATH;
    QString strDBNAME;
    QString strTable;
    QString strColIName;
    QString strCaption;
    QString strSearchTitle;
    QString strColFName;
    QString strColFType;
    QString strColFSize;
    QString strColHText;
    QString strColWidth;
    QString strColAlign;
    qint16 intSearchCol = 0;
    vb::Variant varIndexKey1, varIndexKey2, varIndexKey3, varIndexKey4;
    QString strIndexField1, strIndexField2, strIndexField3, strIndexField4;
    // The result: the chosen record's bookmark text, " " for none.
    QString strSelBookmark = QStringLiteral(" ");

    // ---- controls ------------------------------------------------------------
    forms::Label* lblSearchTitle;
    forms::Label* lblInstruct1;
    forms::Label* lblInstruct2;
    forms::Label* lblInstruct3;
    forms::Label* lblInstructC;
    forms::Label* lblSearch;
    forms::ControlArray<forms::Label> lblDisplay;
    std::array<forms::Label*, SearchColumnCount> lblHCOL{}; // lblHCOL0 .. lblHCOL6
    forms::ControlArray<forms::Label> lblCOL0, lblCOL1, lblCol2, lblCol3, lblCol4, lblCOL5, lblCOL6;
    browse::BrowseBar bar; // cmdVQBHOME ... cmdVQBEND and hsbMAIN
    forms::HScrollBar* hsbMAIN;
    forms::CommandButton* CmdSelect;
    forms::CommandButton* CmdCancel;

    // ---- state, for the window's own procedures and for tests -----------------
    const SearchColumns& columns() const { return m_columns; }
    browse::BrowseList& list() { return *m_list; }
    int intKeyCount = 0;
    // The label array of a column (0 to 6).
    const forms::ControlArray<forms::Label>& columnCells(int column) const;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    void SetupGrid();
    void SetInstruction(int column);
    void SetSearchColumn(int column);
    void showFirstPage();
    void preselectPeriod();
    void cmdSelect_Click();
    void cmdCancel_Click();
    void letGo();

    SearchColumns m_columns;
    std::unique_ptr<browse::BrowseLabels> m_cells;
    std::unique_ptr<browse::BrowseList> m_list;
    std::unique_ptr<DatabaseSession> m_session; // the workspace "wksSEARCH" and its database
    dao::Recordset m_rs;
    int m_searchColumn = 0; // the column whose index the set-up takes
    bool m_ready = false;   // the load ended without error
};
