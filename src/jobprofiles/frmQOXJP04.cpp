#include "jobprofiles/frmQOXJP04.h"

#include <QPointer>

frmQOXJP04& frmQOXJP04::instance()
{
    static QPointer<frmQOXJP04> dialog;
    if (!dialog)
        dialog = new frmQOXJP04();
    return *dialog;
}

frmQOXJP04::frmQOXJP04(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXJP04"));
    setWindowTitle(QStringLiteral("Clone a Job Profile"));
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(8115, 4305);
}
