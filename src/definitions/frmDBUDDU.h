#pragma once
// The database definition update window: a top-level window, opened modally
// and afresh at every click of Utilities, Database Definition Update.

#include "platform/forms/Form.h"

#include <QString>

class frmDBUDDU : public forms::Form
{
    Q_OBJECT

public:
    explicit frmDBUDDU(QWidget* parent = nullptr);

    // Set by the opener before the window loads.
    QString strMODULEID;   // the calling module's letter ("M" from the main window)
    QString strDATAPATH;   // left blank by the main window
    QString strUSERPATH;   // left blank by the main window
    qint32 lngUSERTAG = 0;   // left 0 by the main window
};
