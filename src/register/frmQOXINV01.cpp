#include "register/frmQOXINV01.h"

frmQOXINV01::frmQOXINV01(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXINV01"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Invoices"));
    setClientSize(11400, 6600);
}
