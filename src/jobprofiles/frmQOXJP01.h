#pragma once
// The job profile list. A child window of the main window, opened anew at
// every click of Invoicing, Job Profiles.

#include "platform/forms/Form.h"

#include <QString>

class frmQOXJP01 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXJP01(QWidget* parent = nullptr);

    // Set by the opener before the window loads.
    QString strDATAPATH;     // the data folder (holds ZULQOX.MDB)
    qint32 lngMAINHeight = 0;  // the main window's client height, twips
    qint32 lngMAINWidth = 0;   // the main window's client width, twips
};
