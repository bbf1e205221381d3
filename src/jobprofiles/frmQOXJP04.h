#pragma once
// Clone a job profile: copies the profile at the bookmark to another job
// site, company and job. One shared instance, shown modal by the job profile
// list; it hands nothing back.

#include "platform/forms/Form.h"

#include <QString>

class frmQOXJP04 : public forms::Form
{
    Q_OBJECT

public:
    static frmQOXJP04& instance();

    // Set by the job profile list before the dialog is shown.
    QString strDATAPATH;     // the data folder (holds ZULQOX.MDB)
    QString strJPBookmark;   // the source profile

private:
    explicit frmQOXJP04(QWidget* parent = nullptr);
};
