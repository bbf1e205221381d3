#include "invoicing/frmQOXINV03.h"

#include <QPointer>

frmQOXINV03::frmQOXINV03(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXINV03"));
    setWindowTitle(QStringLiteral("Create an Invoice"));
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(9600, 7200);
}

frmQOXINV03& frmQOXINV03::instance()
{
    static QPointer<frmQOXINV03> window;
    if (!window)
        window = new frmQOXINV03();
    return *window;
}
