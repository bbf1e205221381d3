#pragma once
// The job profile reports: the data sheet of the profile current in the list,
// the data sheets of every profile, or the list of profiles, laid out in the
// preview for the user to page through and print. Opened by the job profile
// list, anew for every press of Print, modeless.

#include "library/ReportWindow.h"

#include <QString>

class frmQOXJP03 : public ReportWindow
{
    Q_OBJECT

public:
    explicit frmQOXJP03(QWidget* parent = nullptr);

    // Set by the job profile list before the window loads.
    QString strDATAPATH;     // the data folder (holds ZULQOX.MDB)
    QString strJPBookmark;   // the profile of the data sheet (blank on the list's end row)
};
