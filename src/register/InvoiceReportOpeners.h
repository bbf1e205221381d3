#pragma once
// How the invoice list opens the report windows: a new window per action,
// its members set before it loads, shown modeless and released when it
// closes. The list calls these from View Invoice Text File and Print.

#include <QString>
#include <QtGlobal>

class frmQOXINV04;
class frmQOXINV06;

// The text file viewer for `loadFile` (the data folder, "\", the file name
// and ".txt"), placed as it places itself.
frmQOXINV04* openInvoiceTextViewer(const QString& loadFile);

// The data sheets and list window for the data folder and the list's current
// bookmark (" " on the end row), centred in the main window's client area of
// `mainHeight` by `mainWidth` twips.
frmQOXINV06* openInvoiceReports(const QString& dataPath, const QString& bookmark, qint32 mainHeight,
                                qint32 mainWidth);
