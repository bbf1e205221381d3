#pragma once
// The print window of the generic table print (see TablePrint.h): a child
// window of the main window holding the preview control, Begin, Exit and the
// status line. Its members are set before it loads; its load runs the whole
// report. Once the report has ended, Page Down, Page Up, End and Home page the
// preview, "P" prints through the print dialog, and Begin toggles max view.

#include "library/DatabaseHelpers.h"
#include "library/TablePrint.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/printer/PrintPreview.h"
#include "platform/vb/Variant.h"

#include <array>
#include <memory>
#include <optional>

class frmvqPrint : public forms::Form
{
    Q_OBJECT

public:
    explicit frmvqPrint(QWidget* parent = nullptr);
    ~frmvqPrint() override;

    // The print definition.
    QString strDATAPATH;
    QString strDBNAME;
    QString strTable;
    QString strIndex;
    QString strReportTitle;
    QString strModule;
    QString strColFName;
    QString strColFType;
    QString strColFSize;
    QString strColHText;
    QString strColWidth;
    QString strColAlign;
    QString strCONAME;
    QString strJOBTEXT;
    vb::Variant varIndexKey1 = vb::Variant::fromInteger(0);
    QString strIndexField1;
    vb::Variant varIndexKey2 = vb::Variant::fromInteger(0);
    QString strIndexField2;
    vb::Variant varIndexKey3 = vb::Variant::fromInteger(0);
    QString strIndexField3;
    // "P" or "L", set by the report itself.
    QString strOrientation;

    // Controls.
    printer::PrintPreview* VSPrinter;
    forms::CommandButton* cmdBegin;
    forms::CommandButton* cmdExit;
    forms::Label* lblProcess;

    // Whether the report has ended (completed).
    bool reportDone() const { return bolReportDone; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(bool& cancel) override;

private:
    void cmdBegin_Click();
    void cmdExit_Click();
    void PrintReport();
    void PageHeader();
    QString CellText(const std::optional<dao::Field>& field, int column) const;
    QString GetFirstBookmark();
    bool InRange();
    KeyList keys() const;

    PrintColumns columns;
    std::array<QString, PrintColumns::kMaxColumns> strCellText;
    // Fields are bound once (assigning a field writes its value).
    std::array<std::optional<dao::Field>, PrintColumns::kMaxColumns> fldCol;
    std::optional<dao::Field> fldKey1, fldKey2, fldKey3;
    qint16 intKeyCount = 0;
    std::unique_ptr<DatabaseSession> m_session; // the workspace "wksPRINT" and its database
    dao::Recordset rsPRINT;
    qint32 lngVSPTop = 0, lngVSPLeft = 0, lngVSPHeight = 0, lngVSPWidth = 0;
    vb::Variant varOrientation;
    qint32 lngTotalWidth = 0;
    qint32 lngLeftOffset = 0;
    qint32 lngLineHeight = 250;
    qint32 lngPageBottom = 0;
    qint32 lngX = 0, lngY = 0;
    bool bolNewPage = true;
    bool bolPageStarted = false;
    bool bolContinue = false;
    bool bolReportDone = false;
    QString strFirstBookmark;
};
