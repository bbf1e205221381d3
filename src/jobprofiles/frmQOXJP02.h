#pragma once
// The job profile form: adds, edits, deletes or shows one job profile. Opened
// by the job profile list, anew for every request, modeless; it tells the
// list through the window registry what it did when it closes.

#include "platform/forms/Form.h"

#include <QString>

class frmQOXJP02 : public forms::Form
{
    Q_OBJECT

public:
    explicit frmQOXJP02(QWidget* parent = nullptr);

    // Set by the job profile list before the window loads.
    QString strDATAPATH;     // the data folder (holds ZULQOX.MDB)
    QString strJPBookmark;   // the profile to edit, delete or view (" " on the list's end row)
    QString strUpdateMode;   // "A" add, "E" edit, "D" delete, "V" view
    qint32 lngHOTTAG = 0;    // set and read by nobody
    qint16 intWINTAG = 0;    // the list's window tag in the registry
    qint32 lngJPTAG = 0;     // the profile's tag; the new tag after an add, -1 after a delete

protected:
    void Form_Unload(bool& cancel) override;
};
