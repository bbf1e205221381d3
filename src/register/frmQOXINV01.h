#pragma once
// The invoice list: the invoice headers of the data folder. A child window of
// the main window, opened anew at every click of Invoicing, Invoices.

#include "platform/forms/Form.h"

#include <QString>

class frmQOXINV01 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXINV01(QWidget* parent = nullptr);

    // Set by the opener before the window loads.
    QString strDATAPATH;     // the data folder (holds ZULQOX.MDB)
    QString strQOXDOCPATH;   // the documents (file transfer) folder
    qint32 lngMAINHeight = 0;  // the main window's client height, twips
    qint32 lngMAINWidth = 0;   // the main window's client width, twips
};
