/*
 * Holds the validation and storage rules of the invoice header form over the INVLIST table in
 * ZULQOX.MDB. The constructor installs check as the record cycle's field check and hands the job
 * site, company and job fields to a JobSiteTrio. open must run before load, check or update,
 * because all three use the table it opens. load fills the boxes from a record, and check
 * validates one field, reporting any failure through the cycle. update then rechecks every field
 * and adds, edits or deletes the record, turning a duplicate-number failure back into a field
 * error.
 */
#include "register/InvoiceHeaderRules.h"

#include "library/TagCounters.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "register/InvoiceHeader.h"

#include <cmath>

namespace invoicereg {

using library::RecordMode;

namespace {

// These are the window titles the failure messages use.
const QString kNotAllowed = QStringLiteral("Update Not Allowed");
const QString kCannotUpdate = QStringLiteral("Cannot Update");

// The numeric value of a text rounded half to even, or nullopt beyond 16 bits.
std::optional<qint16> roundedValue(const QString& text)
{
    // Val reads only the leading number, so "12abc" gives 12 and a blank gives 0. nearbyint rounds
    // half to even, so 2.5 gives 2. The range test comes before the cast, because casting an
    // out-of-range double to qint16 is undefined.
    const double v = std::nearbyint(vb::Val(text));
    if (v > 32767.0 || v < -32768.0)
        return std::nullopt;
    return static_cast<qint16>(v);
}

QString padded(const QString& text, int size)
{
    // Appends size blanks and then cuts to size, so the result always has exactly size characters:
    // "AB" at size 4 gives "AB  ", and a longer text is truncated.
    return vb::Left(text + vb::Space(size), size);
}

} // namespace

InvoiceHeaderRules::InvoiceHeaderRules(library::RecordFormCycle& cycle,
                                       library::JobSiteTrioServices& services)
    : m_cycle(cycle)
{
    library::JobSiteTrioOptions o;
    o.jobSiteField = fldPATHNAME;
    o.companyField = fldCONO;
    o.jobField = fldJOBNO;
    // The trio shares the cycle and owns the PATHNAME, CONO and JOBNO fields; check asks it first.
    m_trio = std::make_unique<library::JobSiteTrio>(cycle, services, o);
    // The lambda captures this, so the cycle must not call its field check after this object is
    // destroyed.
    m_cycle.setFieldCheck([this](int field) { check(field); });
}

InvoiceHeaderRules::~InvoiceHeaderRules()
{
    // close checks m_qox before touching the session, so destroying an object that was never
    // opened does not close a session that does not exist.
    close();
}

void InvoiceHeaderRules::open(const QString& dataPath)
{
    m_qox = std::make_unique<DatabaseSession>(QStringLiteral("wksQOX"),
                                              dataPath + QStringLiteral("\\ZULQOX.MDB"));
    m_invlist = m_qox->openTable(QStringLiteral("INVLIST"));
    m_trio->openJobSiteList();
}

void InvoiceHeaderRules::close()
{
    m_trio->close();
    if (m_qox) {
        // The recordset is replaced by an empty one before its session closes, so it does not
        // outlive its database.
        m_invlist = dao::Recordset();
        m_qox->close();
        m_qox.reset();
    }
}

void InvoiceHeaderRules::clearBoxes()
{
    // Each box is filled with blanks to its declared size, the same width that load and padded
    // produce, and credit starts as N. The cycle is reset to a passed state on field 0.
    boxes.invNo = vb::Space(kInvNoSize);
    m_trio->boxes.pathName = vb::Space(16);
    m_trio->boxes.cono = vb::Space(2);
    m_trio->boxes.jobNo = vb::Space(kJobNoSize);
    boxes.invDate = vb::Space(kDateSize);
    boxes.fileName = vb::Space(kFileNameSize);
    boxes.begDate = vb::Space(kDateSize);
    boxes.endDate = vb::Space(kDateSize);
    boxes.invType = vb::Space(6);
    boxes.credit = QStringLiteral("N");
    boxes.freeform = vb::Space(kTextSize);
    boxes.dscPer = vb::Space(3);
    boxes.dscDesc = vb::Space(kTextSize);
    boxes.attachment = vb::Space(kTextSize);
    boxes.reviewer = vb::Space(kReviewerSize);
    m_cycle.setValidationPassed(true);
    m_cycle.setCurrentField(0);
}

bool InvoiceHeaderRules::load(const QString& bookmark)
{
    // The bookmark is kept so that checkInvoiceNumber can recognise the record under edit. The
    // stored job number and the trio's job box right after loading are saved so that write can
    // tell whether the user changed the job.
    m_bookmark = bookmark;
    m_invlist.setBookmark(bookmark);
    const InvoiceHeader h = readInvoiceHeaderRow(m_invlist);
    boxes.invNo = h.INVNO;
    boxes.invDate = h.INVDATE;
    boxes.fileName = h.FNAME;
    boxes.begDate = h.BEGDATE;
    boxes.endDate = h.ENDDATE;
    boxes.freeform = h.FREEFORM;
    boxes.dscDesc = h.DSCDESC;
    boxes.attachment = h.ATTACHMENT;
    boxes.reviewer = h.REVIEWER;
    boxes.invType = invoiceTypeName(h.INVTYPE);
    boxes.credit = h.CREDIT ? QStringLiteral("Y") : QStringLiteral("N");
    boxes.dscPer = vqRJustify(h.DSCPER, 3);
    boxes.total = formTotalText(h.INVTOTAL);
    m_loadedJobNo = h.JOBNO;
    m_trio->boxes.pathName = vb::Space(16);
    const bool ok = m_trio->load(h.PATHTAG, h.CONO, h.JOBNO);
    m_loadedJobBox = m_trio->boxes.jobNo;
    return ok;
}

void InvoiceHeaderRules::check(int field, bool verifyOnly)
{
    // The trio answers true for its own fields, so the switch below handles only header fields,
    // and verifyOnly reaches only the trio.
    if (m_trio->checkField(field, verifyOnly))
        return;
    switch (field) {
    case fldINVNO:
        checkInvoiceNumber(m_bookmark);
        break;
    case fldINVDATE:
        checkDate(boxes.invDate, QStringLiteral("Invoice Date is Empty."),
                  QStringLiteral("Invalid Date"));
        break;
    case fldFNAME:
        checkFileName();
        break;
    case fldBEGDATE:
        checkDate(boxes.begDate, QStringLiteral("Beginning Date is Empty."),
                  QStringLiteral("Invalid Beginning Date"));
        break;
    case fldENDDATE:
        checkDate(boxes.endDate, QStringLiteral("Ending Date is Empty."),
                  QStringLiteral("Invalid Ending Date"));
        break;
    case fldINVTYPE:
        m_cycle.beginCheck();
        if (vqIsBlank(boxes.invType))
            m_cycle.fail(QStringLiteral("Must Select an Invoice Type"), kNotAllowed);
        break;
    case fldCREDIT:
        checkCredit();
        break;
    case fldDSCPER:
        checkDiscount();
        break;
    case fldDSCDESC:
        checkDiscountDescription();
        break;
    case fldFREEFORM:
        m_cycle.beginCheck();
        break;
    default:
        break; // attachment and reviewer have no check
    }
}

void InvoiceHeaderRules::checkInvoiceNumber(const QString& bookmark)
{
    m_cycle.beginCheck();
    if (vqIsBlank(boxes.invNo))
        m_cycle.fail(QStringLiteral("Invoice Number is Empty."), kCannotUpdate, fldINVNO);
    // A blank number has already failed, but the code goes on to normalise it. The number is
    // trimmed, upper-cased and padded to 16 characters so it matches the fixed-width stored key: "
    // ab12" becomes "AB12" followed by 12 blanks.
    const QString number = padded(vb::UCase(vb::Trim(boxes.invNo)), kInvNoSize);
    boxes.invNo = number;
    const RecordMode mode = m_cycle.mode();
    if (mode == RecordMode::Delete || mode == RecordMode::View)
        return;
    const QString found =
        vqSeek(m_invlist, QStringLiteral("INVNO"),
               {{vb::Variant(number), m_invlist.Fields(QStringLiteral("INVNO"))}});
    // A blank result means no record holds this number. Otherwise the found value is compared with
    // the bookmark of the record being edited.
    if (vqIsBlank(found))
        return;
    if (mode == RecordMode::Edit && found == bookmark)
        return; // the header being edited is not its own duplicate
    m_cycle.fail(QStringLiteral("Duplicate Invoice Number Detected."), kCannotUpdate, fldINVNO);
}

void InvoiceHeaderRules::checkDate(QString& box, const QString& emptyMessage,
                                   const QString& invalidTitle)
{
    m_cycle.beginCheck();
    if (vqIsBlank(box)) {
        m_cycle.fail(emptyMessage, QStringLiteral("Invalid Date"));
        return;
    }
    // vqFormatDate gives a blank text when the box cannot be read as a date. On success the box is
    // replaced with the formatted date, so a valid entry is normalised in place.
    const QString date = vqFormatDate(box, 0, 0);
    if (vqIsBlank(date)) {
        m_cycle.fail(QStringLiteral("Invalid Character String for a Date: ") + vb::Trim(box),
                     invalidTitle);
        return;
    }
    box = date;
}

void InvoiceHeaderRules::checkFileName()
{
    m_cycle.beginCheck();
    boxes.fileName = vb::UCase(boxes.fileName);
    // Each of these eight characters is tested in this order, and only the first one found is
    // reported.
    for (const QChar c : QStringLiteral("\\/:*?<>|")) {
        if (boxes.fileName.contains(c)) {
            m_cycle.fail(QStringLiteral("Invalid Character: ") + c +
                             QStringLiteral(" Detected in File Name."),
                         QStringLiteral("Invalid File Name"));
            return;
        }
    }
}

void InvoiceHeaderRules::checkCredit()
{
    m_cycle.beginCheck();
    // Upper-casing first lets y and n pass. An empty box or a single blank also passes, and write
    // stores False for anything other than Y.
    boxes.credit = vb::UCase(boxes.credit);
    if (boxes.credit.isEmpty() || boxes.credit == QLatin1String(" ") ||
        boxes.credit == QLatin1String("Y") || boxes.credit == QLatin1String("N"))
        return;
    m_cycle.fail(QStringLiteral("Credit Entry Must be Empty, 'Y', or 'N'."), kNotAllowed);
}

void InvoiceHeaderRules::checkDiscount()
{
    m_cycle.beginCheck();
    // A box with no number reads as 0 and passes. 100.5 rounds half to even to 100 and passes;
    // 100.6 rounds to 101 and fails.
    const std::optional<qint16> v = roundedValue(boxes.dscPer);
    if (!v || *v < 0 || *v > 100)
        m_cycle.fail(QStringLiteral("Discount Percentage Must be Between 0 and 100."), kNotAllowed);
}

void InvoiceHeaderRules::checkDiscountDescription()
{
    m_cycle.beginCheck();
    const std::optional<qint16> v = roundedValue(boxes.dscPer);
    // A discount beyond 16 bits counts as nonzero through value_or(1), so a description is still
    // required. A zero or blank discount needs none.
    if (v.value_or(1) != 0 && vqIsBlank(boxes.dscDesc))
        m_cycle.fail(QStringLiteral("Must Enter a Discount Description if There is a Discount."),
                     kNotAllowed);
}

// The checks of fields 1 and 5 to 13 again, in field order, and of the job
// site, company and job when the job site was changed here; the first failure
// stops and stays in the register.
bool InvoiceHeaderRules::recheckAll()
{
    std::vector<int> fields{fldINVNO};
    if (m_trio->jobSiteChanged())
        fields.insert(fields.end(), {fldPATHNAME, fldCONO, fldJOBNO});
    // Every field number from fldINVDATE to fldDSCDESC is checked, in numeric order.
    for (int f = fldINVDATE; f <= fldDSCDESC; ++f)
        fields.push_back(f);
    for (int f : fields) {
        // After each check, validationPassed shows whether that field failed. The failed field
        // becomes current so the form can return to it.
        check(f, true);
        if (!m_cycle.validationPassed()) {
            m_cycle.setCurrentField(f);
            return false;
        }
    }
    return true;
}

void InvoiceHeaderRules::write(dao::Recordset& rs)
{
    const library::JobSiteTrio& t = *m_trio;
    QString jobNo = t.formattedJob();
    // A header whose job site is unknown (or has no job-number settings) keeps
    // its stored job number unless the user changed the job or the job site.
    if (t.jobNumberSize() < 1 && !t.jobSiteChanged() && m_cycle.mode() == RecordMode::Edit &&
        t.boxes.jobNo == m_loadedJobBox)
        jobNo = m_loadedJobNo;
    rs.setField(QStringLiteral("PATHTAG"), vb::Variant::fromInteger(t.tag()));
    rs.setField(QStringLiteral("CONO"), vb::Variant::fromInteger(t.company()));
    rs.setField(QStringLiteral("JOBNO"), vb::Variant(vb::Left(jobNo, kJobNoSize)));
    rs.setField(QStringLiteral("INVDATE"), vb::Variant(vb::Left(boxes.invDate, kDateSize)));
    rs.setField(QStringLiteral("INVLDATE"),
                vb::Variant(vb::Left(vqDateToYMD(boxes.invDate, 0), 8)));
    rs.setField(QStringLiteral("FNAME"), vb::Variant(vb::Left(boxes.fileName, kFileNameSize)));
    rs.setField(QStringLiteral("INVNO"), vb::Variant(vb::Left(boxes.invNo, kInvNoSize)));
    rs.setField(QStringLiteral("BEGDATE"), vb::Variant(vb::Left(boxes.begDate, kDateSize)));
    rs.setField(QStringLiteral("ENDDATE"), vb::Variant(vb::Left(boxes.endDate, kDateSize)));
    rs.setField(QStringLiteral("INVTYPE"), vb::Variant(invoiceTypeLetter(boxes.invType)));
    rs.setField(QStringLiteral("CREDIT"), vb::Variant(boxes.credit == QLatin1String("Y")));
    rs.setField(QStringLiteral("FREEFORM"), vb::Variant(vb::Left(boxes.freeform, kTextSize)));
    rs.setField(QStringLiteral("DSCPER"),
                vb::Variant::fromInteger(roundedValue(boxes.dscPer).value_or(0)));
    rs.setField(QStringLiteral("DSCDESC"), vb::Variant(vb::Left(boxes.dscDesc, kTextSize)));
    rs.setField(QStringLiteral("ATTACHMENT"), vb::Variant(vb::Left(boxes.attachment, kTextSize)));
    rs.setField(QStringLiteral("REVIEWER"), vb::Variant(vb::Left(boxes.reviewer, kReviewerSize)));
}

bool InvoiceHeaderRules::update(const QString& dataPath, const QString& bookmark, qint32& invTag)
{
    // The update writes nothing after a failed check or in View mode, or when recheckAll fails in
    // Add or Edit; Delete skips the recheck. invTag is in and out: Add sets it to the new tag,
    // Delete sets it to -1, and a thrown error restores the value it came in with.
    if (!m_cycle.validationPassed())
        return false;
    const RecordMode mode = m_cycle.mode();
    if (mode == RecordMode::View)
        return false;
    if ((mode == RecordMode::Add || mode == RecordMode::Edit) && !recheckAll())
        return false;

    const qint32 givenTag = invTag;
    try {
        switch (mode) {
        case RecordMode::Add: {
            // The tag is drawn from QOXTAGS before AddNew, so a tag of 0 ends the update with
            // nothing added to the recordset.
            const qint32 tag =
                vqGetNewTag(dataPath, QStringLiteral("INVTAG"), QStringLiteral("ZULQOX.MDB"),
                            QStringLiteral("QOXTAGS"), 0);
            if (tag == 0)
                return false; // the draw has told the user; nothing is written
            invTag = tag;
            m_invlist.AddNew();
            m_invlist.setField(QStringLiteral("INVTAG"), vb::Variant::fromLong(tag));
            write(m_invlist);
            m_invlist.Update();
            break;
        }
        case RecordMode::Edit:
            m_invlist.setBookmark(bookmark);
            m_invlist.Edit();
            write(m_invlist);
            m_invlist.Update();
            break;
        case RecordMode::Delete:
            invTag = -1;
            m_invlist.setBookmark(bookmark);
            m_invlist.Delete();
            break;
        default:
            return false;
        }
    } catch (const std::exception&) {
        // The caught error is read first. Then any pending AddNew or Edit is cancelled, so the
        // recordset leaves edit mode before the seek below moves it.
        const CaughtError e = vqCaughtError();
        if (m_invlist.EditMode() != dao::dbEditNone)
            m_invlist.CancelUpdate();
        invTag = givenTag;
        bool numberTaken = false;
        if (e.number == dao::errDuplicateKey) {
            // The only unique index the user can collide with is the number's;
            // another key (a tag drawn twice) is reported as the engine's error.
            try {
                // The index is switched to INVNO so the typed number can be looked up. If that
                // lookup throws, it counts as no match, and the general error message is shown
                // instead.
                m_invlist.setIndex(QStringLiteral("INVNO"));
                m_invlist.Seek(QStringLiteral("="),
                               {vb::Variant(vb::Left(boxes.invNo, kInvNoSize))});
                numberTaken = !m_invlist.NoMatch();
            } catch (const std::exception&) {
                numberTaken = false;
            }
        }
        if (numberTaken) {
            m_cycle.fail(QStringLiteral("Duplicate Invoice Number Detected."), kCannotUpdate,
                         fldINVNO);
            // The duplicate case leaves validation failed with INVNO current, so the next update
            // stops at the first check until that field passes again.
            m_cycle.setCurrentField(fldINVNO);
        } else {
            m_cycle.fail(
                QStringLiteral("The Invoice Header Could not be Saved.\r\nError Number: ") +
                    QString::number(e.number) + QStringLiteral("\r\nError: ") + e.description,
                kCannotUpdate);
            m_cycle.setValidationPassed(true); // nothing of the user's entries is at fault
        }
        return false;
    }
    return true;
}

} // namespace invoicereg
