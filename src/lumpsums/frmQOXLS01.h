#pragma once
// The lump-sum items with in-place entry. A child window of the main window,
// opened anew at every click of Invoicing, Lump Sum Items.

#include "platform/forms/Form.h"

#include <QString>

class frmQOXLS01 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXLS01(QWidget* parent = nullptr);

    // Set by the opener before the window loads.
    QString strDATAPATH;  // the data folder (holds ZULQOX.MDB)
    QString strINVNO;     // an invoice to start at; the main window leaves it blank
};
