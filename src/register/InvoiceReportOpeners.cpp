/*
 * Each report window is created on the heap and set to delete itself on unload. Its members are
 * set before Show, and the pointer is returned without being kept.
 */
#include "register/InvoiceReportOpeners.h"

#include "register/frmQOXINV04.h"
#include "register/frmQOXINV06.h"

frmQOXINV04* openInvoiceTextViewer(const QString& loadFile)
{
    auto* viewer = new frmQOXINV04;
    viewer->setDeleteOnUnload(true);
    viewer->strLoadFile = loadFile;
    viewer->Show();
    return viewer;
}

frmQOXINV06* openInvoiceReports(const QString& dataPath, const QString& bookmark, qint32 mainHeight,
                                qint32 mainWidth)
{
    auto* reports = new frmQOXINV06;
    reports->setDeleteOnUnload(true);
    reports->strDATAPATH = dataPath;
    reports->strINVBookmark = bookmark;
    // Centred by halving each size difference: a main width of 12000 and a window width of 8000
    // give a left of 2000.
    reports->Move((mainWidth - reports->Width()) / 2, (mainHeight - reports->Height()) / 2);
    reports->Show();
    return reports;
}
