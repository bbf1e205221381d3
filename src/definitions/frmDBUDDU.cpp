#include "definitions/frmDBUDDU.h"

frmDBUDDU::frmDBUDDU(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmDBUDDU"));
    setWindowTitle(QStringLiteral("Database Definition Update Utility"));
    setClientSize(9600, 6000);
}
