/*
 * Helpers for lump-sum items: they write an item's fields into a recordset buffer, parse and
 * format the amount, work out the clone range's last day, write one copy per day inside a
 * transaction, and read, check and remember job sites. No function keeps state. Each one works on
 * the recordset and the row the caller has positioned. cloneItem needs `rs` to belong to the
 * workspace's database, so that a rollback also undoes its copies.
 */
#include "lumpsums/LumpSumItems.h"

#include "library/DatabaseHelpers.h"
#include "library/JobSiteTrio.h"
#include "platform/vb/Text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lumpsums {

namespace {

QString textOf(const vb::Variant& v)
{
    // A Null field gives an empty string rather than passing Null to CStr.
    return v.isNull() ? QString() : vb::CStr(v);
}

} // namespace

void setItemFields(dao::Recordset& rs, const LumpSumItem& item)
{
    // The tag and company go in as 16-bit integers and the amount as a single; the two dates are
    // stored as the text the item already holds.
    rs.setField(QStringLiteral("PATHTAG"), vb::Variant::fromInteger(item.pathTag));
    rs.setField(QStringLiteral("CONO"), vb::Variant::fromInteger(item.company));
    rs.setField(QStringLiteral("JOBNO"), vb::Variant(item.job));
    rs.setField(QStringLiteral("INVNO"), vb::Variant(item.invoice));
    rs.setField(QStringLiteral("Desc"), vb::Variant(item.description));
    rs.setField(QStringLiteral("COSTCODEA"), vb::Variant(item.codeA));
    rs.setField(QStringLiteral("COSTCODEB"), vb::Variant(item.codeB));
    rs.setField(QStringLiteral("COSTCODEC"), vb::Variant(item.codeC));
    rs.setField(QStringLiteral("AMOUNT"), vb::Variant::fromSingle(item.amount));
    rs.setField(QStringLiteral("UOM"), vb::Variant(item.unit));
    rs.setField(QStringLiteral("FDATE"), vb::Variant(item.date));
    rs.setField(QStringLiteral("LDATE"), vb::Variant(item.sortDate));
    rs.setField(QStringLiteral("LCODE"), vb::Variant(item.serviceCode));
}

std::optional<float> amountOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Only the plain forms of an amount: no hexadecimal, no exponent, no date.
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.') &&
            c != QLatin1Char('-') && c != QLatin1Char('+'))
            return std::nullopt;
    // The character filter only narrows the input; IsNumeric then decides whether the signs,
    // commas and points form a number, so a string like "+-" passes the filter but stops here.
    const vb::Variant v(t);
    if (!vb::IsNumeric(v))
        return std::nullopt;
    try {
        const float f = vb::CSng(v);
        // An infinite or NaN result would not fit the field, so it counts as no amount.
        if (!std::isfinite(f))
            return std::nullopt;
        return f;
    } catch (const vb::RuntimeError&) {
        return std::nullopt; // too large for a single-precision number
    }
}

QString amountEntryText(float amount)
{
    char buf[64];
    // Fixed format with no precision gives the shortest digits that convert back to the same
    // float, with no exponent: 2.5f gives "2.5", 1e10f gives "10000000000".
    const auto r = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
    QString s = QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
    // Negative zero would otherwise show as "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

qint16 weekEndCode(std::optional<qint16> jobCode)
{
    if (!jobCode)
        return 2;
    // For example, no job gives 2, 5 gives 2 and 1 stays 1; a negative code passes through
    // unchanged, and cloneEndDay then returns the start day.
    return *jobCode > 2 ? qint16(2) : *jobCode;
}

QDate cloneEndDay(const QDate& start, int code, const std::function<void()>& step)
{
    // Qt counts Monday 1 ... Sunday 7.
    int target = 0;
    switch (code) {
    case 0:
        target = Qt::Friday;
        break;
    case 1:
        target = Qt::Saturday;
        break;
    case 2:
        target = Qt::Sunday;
        break;
    default:
        return start;
    }
    QDate day = start;
    // If the start day is already the target, it is returned with no step. From a Wednesday with
    // code 0, the loop steps to Thursday and then Friday, which is two calls to `step`. The loop
    // never runs more than six times.
    while (day.dayOfWeek() != target) {
        day = day.addDays(1);
        if (step)
            step();
    }
    return day;
}

QString displayDate(const QDate& day)
{
    // Qt pads the month and day to two digits, so the text always has ten characters.
    return day.toString(QStringLiteral("MM/dd/yyyy"));
}

QString sortDate(const QDate& day)
{
    return day.toString(QStringLiteral("yyyyMMdd"));
}

CloneResult cloneItem(dao::Workspace& workspace, dao::Recordset& rs, const LumpSumItem& item,
                      const QDate& first, const QDate& last,
                      const std::function<void(const QString& dayText)>& progress)
{
    CloneResult result;
    // When `first` is after `last`, the transaction still opens and commits, with no rows written.
    workspace.BeginTrans();
    try {
        // Each copy keeps every field of the item; only the two date fields change from day to
        // day.
        LumpSumItem copy = item;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            copy.date = displayDate(day);
            copy.sortDate = sortDate(day);
            if (progress)
                progress(copy.date);
            rs.AddNew();
            setItemFields(rs, copy);
            rs.Update();
            ++result.written;
        }
        workspace.CommitTrans();
    } catch (const vb::RuntimeError& e) {
        try {
            // A failing Update or setField can leave the AddNew buffer open. It is cancelled
            // before the rollback, and an error from the cancel itself is ignored.
            rs.CancelUpdate();
        } catch (const vb::RuntimeError&) {
            // No edit was open.
        }
        workspace.Rollback();
        result.ok = false;
        // The rollback undoes every copy already written, so the count goes back to zero.
        result.written = 0;
        result.errorNumber = e.number();
        result.description = e.description();
    }
    return result;
}

JobSite jobSiteHere(dao::Recordset& dbPaths)
{
    JobSite site;
    const vb::Variant tag = dbPaths.field(QStringLiteral("DBTAG"));
    // A Null DBTAG becomes 0, which jobSiteTagFits then refuses.
    site.dbTag = tag.isNull() ? 0 : vb::CLng(tag);
    site.name = textOf(dbPaths.field(QStringLiteral("PATHNAME")));
    site.folder = vb::Trim(textOf(dbPaths.field(QStringLiteral("PathText"))));
    return site;
}

std::optional<JobSite> findJobSite(dao::Recordset& dbPaths, qint16 dbTag)
{
    if (!findJobSiteRow(dbPaths, dbTag))
        return std::nullopt;
    return jobSiteHere(dbPaths);
}

bool jobSiteTagFits(const JobSite& site)
{
    // For example, a tag of 0 or 40000 is refused, and 1 or 32767 fits.
    return site.dbTag >= 1 && site.dbTag <= std::numeric_limits<qint16>::max();
}

QString jobSiteRefusal(const JobSite& site)
{
    // The tag is checked first, so a site with both a bad tag and no folder gets the tag message.
    if (!jobSiteTagFits(site))
        return library::jobSiteTagOutOfRange(vb::Trim(site.name));
    if (site.folder.trimmed().isEmpty())
        return QStringLiteral("No Location Given for Job Site: ") + site.name.trimmed();
    return QString();
}

void saveJobSiteTag(dao::Recordset& settings, qint16 pathTag)
{
    // Only the first row is ever updated; the table gets a row of its own only when it is empty.
    if (settings.RecordCount() > 0) {
        settings.MoveFirst();
        settings.Edit();
    } else {
        settings.AddNew();
    }
    settings.setField(QStringLiteral("PATHTAG"), vb::Variant::fromInteger(pathTag));
    settings.Update();
}

} // namespace lumpsums
