#include "jobprofiles/frmQOXJP01.h"

frmQOXJP01::frmQOXJP01(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXJP01"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Job Profiles"));
    setClientSize(11400, 6600);
}
