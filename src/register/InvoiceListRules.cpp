/*
 * Free functions that make the invoice list's decisions over a recordset of invoice headers, with
 * a second recordset of job sites looked up by tag. listStart places the page on the last header
 * in INVTAG order, listRowOf builds one row's cell texts through jobSiteCellText, and
 * activationBookmark picks the record to return to after a header form closes. textFileToView,
 * copyTextFile and createAllowed each move the recordset to a bookmark, read the header there and
 * report the first failed check in a critical message box. Several of these change the recordset's
 * index or current record, so a caller cannot count on its position staying where it was.
 */
#include "register/InvoiceListRules.h"

#include "library/DatabaseHelpers.h"
#include "library/InvoiceTextFile.h"
#include "library/TextHelpers.h"
#include "library/browse/BrowseList.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace invoicereg {

namespace {

// Leading blank put before several cell texts, and also the bookmark returned for the end row,
// where no record is current.
const QString kBlank = QStringLiteral(" ");

// One-button message with the critical icon, used by each failed check below.
void critical(const QString& prompt, const QString& title)
{
    vb::MsgBox(prompt, vb::vbOKOnly + vb::vbCritical, title);
}

// Leaves the recordset's current record on `bookmark` as well as returning that header's file
// name.
QString fileNameAt(dao::Recordset& rs, const QString& bookmark)
{
    rs.setBookmark(bookmark);
    return readInvoiceHeaderRow(rs).FNAME;
}

} // namespace

// Makes the last record in INVTAG order current, then walks back at most two records to find the
// page top. currentRow counts the steps taken, so it is the current record's row on the page: with
// five headers it ends at 2, with one header at 0.
ListStart listStart(dao::Recordset& rs)
{
    ListStart s;
    rs.setIndex(QStringLiteral("INVTAG"));
    // An empty table keeps every default: blank bookmarks, row 0 and `empty` true.
    if (rs.RecordCount() == 0)
        return s;
    s.empty = false;
    rs.MoveFirst();
    s.first = rs.Bookmark();
    rs.MoveLast();
    s.last = rs.Bookmark();
    s.top = s.current = s.last;
    // The path tag is read here, while the last record is still current, because the loop below
    // moves away from it.
    s.pathTag = readInvoiceHeaderRow(rs).PATHTAG;
    for (int i = 0; i < 2; ++i) {
        rs.MovePrevious();
        // Stops at the start of the table, so with two headers the top is the first and currentRow
        // is 1. The recordset is left on the top record or just past it, not on the current one.
        if (!vqInbounds(rs))
            break;
        s.top = rs.Bookmark();
        ++s.currentRow;
    }
    return s;
}

QString jobSiteCellText(dao::Recordset& dbpaths, qint16 pathTag)
{
    // Tag 0 means the header has no job site, which is shown as a word rather than as a failed
    // lookup.
    if (pathTag == 0)
        return QStringLiteral("(none)");
    if (findJobSiteRow(dbpaths, pathTag))
        return kBlank + fieldText(dbpaths, QStringLiteral("PATHNAME"));
    return QStringLiteral("??????????");
}

ListRow listRowOf(const InvoiceHeader& h, dao::Recordset& dbpaths)
{
    ListRow r;
    r.invNo = kBlank + h.INVNO;
    r.cono = QString::number(h.CONO);
    r.jobNo = h.JOBNO;
    r.invDate = h.INVDATE;
    r.fileName = kBlank + h.FNAME;
    r.begDate = h.BEGDATE;
    r.endDate = h.ENDDATE;
    r.type = kBlank + invoiceTypeName(h.INVTYPE);
    // A non-credit header shows three blanks rather than an empty cell.
    r.credit = h.CREDIT ? QStringLiteral("Yes") : QStringLiteral("   ");
    r.total = listTotalText(h.INVTOTAL);
    r.jobSite = jobSiteCellText(dbpaths, h.PATHTAG);
    return r;
}

// Tried in order: 0 gives the end row, -1 gives `neighbour` unchanged, then an exact INVTAG match,
// then vqSeek on INVLIST for a header with this path tag, then the first record. Blank comes back
// only for 0 or an empty table.
QString activationBookmark(dao::Recordset& rs, qint32 hotTag, const QString& neighbour,
                           qint16 pathTag)
{
    if (hotTag == 0)
        return kBlank;
    if (hotTag == -1)
        return neighbour;
    rs.setIndex(QStringLiteral("INVTAG"));
    rs.Seek(QStringLiteral("="), {vb::Variant::fromLong(hotTag)});
    if (!rs.NoMatch())
        return rs.Bookmark();
    QString bm =
        vqSeek(rs, QStringLiteral("INVLIST"),
               {{vb::Variant::fromInteger(pathTag), rs.Fields(QStringLiteral("PATHTAG"))}});
    // Puts the INVTAG index back after vqSeek, so the MoveFirst below and the caller both work in
    // tag order.
    rs.setIndex(QStringLiteral("INVTAG"));
    // No header of that job site was found, so fall back to the first header in tag order.
    if (vqIsBlank(bm)) {
        if (rs.RecordCount() == 0)
            return kBlank;
        rs.MoveFirst();
        bm = rs.Bookmark();
    }
    return bm;
}

std::optional<QString> textFileToView(dao::Recordset& rs, const QString& bookmark,
                                      const QString& dataPath)
{
    if (vqIsBlank(bookmark))
        return std::nullopt;
    const QString name = fileNameAt(rs, bookmark);
    if (vqIsBlank(name)) {
        critical(QStringLiteral("Text File Name is Blank."),
                 QStringLiteral("File Name Undefined."));
        return std::nullopt;
    }
    const QString path = invoiceTextFilePath(dataPath, name);
    // A blank answer from vqDir is taken to mean that the file does not exist.
    if (vqIsBlank(vqDir(path))) {
        critical(QStringLiteral("Cannot Find Text File: ") + path,
                 QStringLiteral("File Not Found."));
        return std::nullopt;
    }
    // Puts the recordset back on the chosen header before returning the path.
    rs.setBookmark(bookmark);
    return path;
}

bool copyTextFile(dao::Recordset& rs, const QString& bookmark, const QString& dataPath,
                  const QString& transferFolder)
{
    if (vqIsBlank(bookmark))
        return false;
    // Reading the header and copying share one try, so any std::exception from either ends in the
    // same copy-failed message.
    try {
        const QString name = fileNameAt(rs, bookmark);
        if (vqIsBlank(name)) {
            critical(QStringLiteral("Text File Name is Blank."),
                     QStringLiteral("File Name Undefined."));
            return false;
        }
        const QString source = invoiceTextFilePath(dataPath, name);
        if (vqIsBlank(vqDir(source))) {
            critical(QStringLiteral("Cannot Find Text File: ") + name,
                     QStringLiteral("File Not Found."));
            return false;
        }
        // The copy keeps the same file name inside the transfer folder.
        files::FileCopy(source, invoiceTextFilePath(transferFolder, name));
    } catch (const std::exception&) {
        // The copy writes beside the target and renames, so a failure leaves
        // any earlier copy whole.
        critical(QStringLiteral("Cannot Copy Text File. File not Found\r\n or ") +
                     vb::Trim(transferFolder) + QStringLiteral(" not Found."),
                 QStringLiteral("Invalid Text File."));
        return false;
    }
    // The success message is reached only when the copy returned without throwing.
    vb::MsgBox(QStringLiteral("Text File Copied to: ") + vb::Trim(transferFolder),
               vb::vbOKOnly + vb::vbInformation, QStringLiteral("File Copied."));
    return true;
}

bool createAllowed(dao::Recordset& rs, const QString& bookmark, dao::Recordset& dbpaths,
                   qint16& pathTag)
{
    // pathTag is set before any check, so the caller gets the header's job site even when a check
    // fails.
    rs.setBookmark(bookmark);
    const InvoiceHeaderRow h = readInvoiceHeaderRow(rs);
    pathTag = h.PATHTAG;
    if (vqIsBlank(h.FNAME)) {
        critical(QStringLiteral("File Name for Text File is Missing."),
                 QStringLiteral("Invalid File Name"));
        return false;
    }
    if (pathTag == 0) {
        critical(QStringLiteral("Job Site is Empty. Must Define a Valid Job Site First."),
                 QStringLiteral("Invalid Job Site"));
        return false;
    }
    // A job site row that exists but has a blank PathText gets the same message as a missing row.
    if (!findJobSiteRow(dbpaths, pathTag) ||
        vqIsBlank(fieldText(dbpaths, QStringLiteral("PathText")))) {
        critical(QStringLiteral("Cannot Find the Target Job Site."),
                 QStringLiteral("Invalid Job Site"));
        return false;
    }
    return true;
}

double totalAfterCreate(dao::Recordset& rs, const QString& bookmark, double handedBack)
{
    // Every exception is caught here. It goes to reportUnlessGone under the handler name, and the
    // window's own total is returned either way.
    try {
        rs.setBookmark(bookmark);
        return readInvoiceHeaderRow(rs).INVTOTAL;
    } catch (...) {
        browse::reportUnlessGone(QStringLiteral("cmdCreate_Click"));
        return handedBack;
    }
}

} // namespace invoicereg
