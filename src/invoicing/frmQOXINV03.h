#pragma once
// "Create an Invoice": turns one invoice header of the register into its
// electronic invoice text file. One instance serves every caller; the invoice
// list sets strDATAPATH and strINVBookmark, shows it modal and reads
// dblINVTOTAL once it has closed.

#include "platform/forms/Form.h"

#include <QString>

class frmQOXINV03 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXINV03(QWidget* parent = nullptr);

    // The program's one Create an Invoice window.
    static frmQOXINV03& instance();

    // Set by the opener before the window loads.
    QString strDATAPATH;     // the data folder (holds ZULQOX.MDB)
    QString strINVBookmark;  // bookmark text of the header in INVLIST
    // Read by the opener after the window has closed: the invoice total net of
    // the discount; 0 when no run took place or the run was interrupted.
    double dblINVTOTAL = 0.0;
};
