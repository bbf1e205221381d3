#pragma once
// The invoice list: the invoice headers of the data folder, 16 rows on the
// shared browse list. A child window of the main window, opened anew at every
// click of Invoicing, Invoices. It opens the header form (a new one per action),
// the text file viewer and the report window, and the one Create an Invoice
// window; it keeps in step with the header forms through the window registry.
// What it decides is in InvoiceListRules.

#include "library/DatabaseHelpers.h"
#include "library/browse/BrowseWindow.h"
#include "platform/forms/Controls.h"
#include "register/frmQOXINV02.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class frmQOXINV01 : public browse::BrowseWindow
{
    Q_OBJECT

public:
    explicit frmQOXINV01(QWidget* parent = nullptr);
    ~frmQOXINV01() override;

    // Set by the opener before the window loads.
    QString strDATAPATH;      // the data folder (holds ZULQOX.MDB)
    QString strQOXDOCPATH;    // the documents (file transfer) folder
    qint32 lngMAINHeight = 0; // the main window's client height, twips
    qint32 lngMAINWidth = 0;  // the main window's client width, twips

    forms::Label* lblRowTop;
    forms::Label* lblHINVNO;
    forms::Label* lblHPATHNAME;
    forms::Label* lblHCONO;
    forms::Label* lblHJOBNO;
    forms::Label* lblHINVDATE;
    forms::Label* lblHFNAME;
    forms::Label* lblHBEGDATE;
    forms::Label* lblHENDDATE;
    forms::Label* lblHINVTYPE;
    forms::Label* lblHCREDIT;
    forms::Label* lblHINVTOTAL;
    browse::LabelArray lblRowStart;
    browse::LabelArray lblINVNO;
    browse::LabelArray lblPATHNAME;
    browse::LabelArray lblCONO;
    browse::LabelArray lblJOBNO;
    browse::LabelArray lblINVDATE;
    browse::LabelArray lblFNAME;
    browse::LabelArray lblBEGDATE;
    browse::LabelArray lblENDDATE;
    browse::LabelArray lblINVTYPE;
    browse::LabelArray lblCREDIT;
    browse::LabelArray lblINVTOTAL;

    forms::CommandButton* cmdAdd;
    forms::CommandButton* cmdEdit;
    forms::CommandButton* cmdDelete;
    forms::CommandButton* CmdView;
    forms::CommandButton* cmdPrint;
    forms::CommandButton* cmdViewTextFile;
    forms::CommandButton* cmdCreate;
    forms::CommandButton* cmdCopy;
    forms::CommandButton* cmdExit;

    // For the window's tests.
    qint16 windowTag() const { return intWINTAG; }
    frmQOXINV02* lastHeaderForm() const { return m_lastForm; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool listAnswers() const override { return bolDatabasesOpen; }

private:
    void release();
    void showRecord(int row);
    void openHeaderForm(const QString& mode);
    bool positionOnCurrent();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void CmdView_Click();
    void cmdPrint_Click();
    void cmdViewTextFile_Click();
    void cmdCreate_Click();
    void cmdCopy_Click();

    std::unique_ptr<DatabaseSession> m_qox;
    std::unique_ptr<DatabaseSession> m_paths;
    dao::Recordset m_rs;
    dao::Recordset m_dbpaths;
    QPointer<frmQOXINV02> m_lastForm;

    qint16 intWINTAG = 0;
    qint32 lngINVTAG = 0;
    QString strNextBookmark = QStringLiteral(" ");
    qint16 intPATHTAG = 0;
    bool bolDatabasesOpen = false;
};
