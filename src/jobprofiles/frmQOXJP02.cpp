#include "jobprofiles/frmQOXJP02.h"

#include "library/WindowRegistry.h"

frmQOXJP02::frmQOXJP02(QWidget* parent)
    : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXJP02"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Job Profile Information"));
    setClientSize(9645, 8310);
}

void frmQOXJP02::Form_Unload(bool& cancel)
{
    (void)cancel;
    vqUnloadWindow(strDATAPATH, intWINTAG, lngJPTAG, QStringLiteral("ZULQOX.MDB"));
}
