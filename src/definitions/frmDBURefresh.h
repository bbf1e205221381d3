#pragma once
// "Refresh Database Definitions": rebuilds the wanted definitions of
// ZULDEF.mdb from the master copies that DATABASES names, then copies the
// network database's modules and user access items. Opened modally by the
// update window's Refresh button on the developer's machine; one refresh per
// opening.

#include "definitions/DefinitionRefresh.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>

class frmDBURefresh : public forms::Form, private definitions::RefreshHost
{
    Q_OBJECT

public:
    explicit frmDBURefresh(QWidget* parent = nullptr);

    QString strDATAPATH; // set by the opener

    forms::Label* lblHDBNAME;
    forms::Label* lblDBNAME;
    forms::Label* lblHDBDESC;
    forms::Label* lblDBDESC;
    forms::Label* lblHTNAME;
    forms::Label* lblTNAME;
    forms::Label* lblHFNAME;
    forms::Label* lblFNAME;
    forms::Label* lblHINAME;
    forms::Label* lblINAME;
    forms::CommandButton* cmdCancel;
    forms::CommandButton* cmdExit;

    const definitions::DefinitionRefresh& refresh() const { return m_refresh; }

protected:
    void Form_Load() override;

private:
    void cmdCancel_Click();

    void showDatabase(const QString& name, const QString& description) override;
    void showTable(const QString& name) override;
    void showField(const QString& name) override;
    void showIndex(const QString& name) override;
    void yield() override;
    QString networkDatabase() override;
    void errorMessage(const QString& procedure, int number, const QString& description) override;

    definitions::DefinitionRefresh m_refresh;
    bool m_done = false;
};
