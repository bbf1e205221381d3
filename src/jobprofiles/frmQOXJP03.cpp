#include "jobprofiles/frmQOXJP03.h"

frmQOXJP03::frmQOXJP03(QWidget* parent)
    : ReportWindow(QStringLiteral("frmQOXJP03"), parent)
{
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Print Job Profile Information"));
    setClientSize(11520, 7440);
}
