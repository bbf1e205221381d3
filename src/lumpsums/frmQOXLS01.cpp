#include "lumpsums/frmQOXLS01.h"

frmQOXLS01::frmQOXLS01(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXLS01"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Lump Sum Items"));
    setClientSize(11400, 6600);
}
