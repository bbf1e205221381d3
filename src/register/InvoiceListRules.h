#pragma once
// What the invoice list decides, apart from its window: where the page starts,
// what a header's row shows, where the list goes back to after a header form
// has closed, and the checks and messages of View Text File, Copy and Create
// Invoice. Messages go through vb::MsgBox.
//
//     const ListStart s = listStart(rs);          // the newest header current
//     ...
//     const QString bm = activationBookmark(rs, hotTag, neighbour, pathTag);
//     if (auto path = textFileToView(rs, bm, strDATAPATH)) open the viewer on *path;
//     copyTextFile(rs, bm, strDATAPATH, strQOXDOCPATH);
//     if (createAllowed(rs, bm, dbpaths, pathTag)) open Create an Invoice;
//     cell = listTotalText(totalAfterCreate(rs, bm, window.dblINVTOTAL));

#include "platform/dao/Dao.h"
#include "register/InvoiceHeader.h"

#include <QString>
#include <optional>

namespace invoicereg {

inline constexpr int kListRows = 16;

// Where the page starts: the newest header current, below at most two older
// ones (row 0, 1 or 2), the end row after it. `empty` when the table has none.
struct ListStart
{
    bool empty = true;
    QString first = QStringLiteral(" ");
    QString last = QStringLiteral(" ");
    QString top = QStringLiteral(" ");
    QString current = QStringLiteral(" ");
    int currentRow = 0;
    qint16 pathTag = 0; // the newest header's job site
};
// Sets the index "INVTAG" and reads the start.
ListStart listStart(dao::Recordset& rs);

// The texts of one row, cell by cell.
struct ListRow
{
    QString invNo;
    QString jobSite;
    QString cono;
    QString jobNo;
    QString invDate;
    QString fileName;
    QString begDate;
    QString endDate;
    QString type;
    QString credit;
    QString total;
};
// `dbpaths` is walked from its first row for the job site's name.
ListRow listRowOf(const InvoiceHeader& h, dao::Recordset& dbpaths);
// "(none)" for tag 0, " " & PATHNAME when found, "??????????" otherwise.
QString jobSiteCellText(dao::Recordset& dbpaths, qint16 pathTag);

// The record to show after a header form reported `hotTag`: the end row (" ")
// for 0, `neighbour` for -1, the header of that tag, else the first header of
// job site `pathTag` in the order of the index "INVLIST", else the first
// header. Leaves the index "INVTAG" set.
QString activationBookmark(dao::Recordset& rs, qint32 hotTag, const QString& neighbour,
                           qint16 pathTag);

// View Text File: the file's full name, or nullopt after its message (blank
// name, no such file); nothing for a blank bookmark (nullopt, no message).
std::optional<QString> textFileToView(dao::Recordset& rs, const QString& bookmark,
                                      const QString& dataPath);

// Copy Text File to File Transfer Folder, with every message of its own. True
// when the file was copied.
bool copyTextFile(dao::Recordset& rs, const QString& bookmark, const QString& dataPath,
                  const QString& transferFolder);

// Create Invoice's checks on the header at `bookmark` (not blank): the file
// name, the job site, the job site's folder; the first that fails speaks.
// `pathTag` receives the header's job site.
bool createAllowed(dao::Recordset& rs, const QString& bookmark, dao::Recordset& dbpaths,
                   qint16& pathTag);

// The total the list shows after Create an Invoice has closed: what the header
// at `bookmark` now holds (the run stores 0 for an incomplete invoice). A header
// gone meanwhile keeps `handedBack`, the window's total; any other error is
// shown with its number and keeps it too.
double totalAfterCreate(dao::Recordset& rs, const QString& bookmark, double handedBack);

} // namespace invoicereg
