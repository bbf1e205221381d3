/*
 * Writes job profiles into JPLIST records, clones them, finds them by the PATHTAG, CONO and JOBNO
 * key, and builds the texts the profile windows show. writeProfile and clonedFields both follow
 * the order of textFields() and put USELOOKUPTABLE just before PDSERVICENO. findProfile and
 * keyHeldByAnother set the key index and leave the recordset where the seek or the walk stopped.
 * Job site names come from a DBPATHS recordset through findJobSiteName, which the list and the
 * report callers each present in their own way.
 */
#include "jobprofiles/JobProfile.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"

namespace jobprofiles {

namespace {

QString rJustify(qint32 value, int width)
{
    // The width is narrowed to the 16-bit type that vqRJustifyLong takes.
    return vqRJustifyLong(value, static_cast<qint16>(width));
}

QString joined(const JobProfile& p, const QString& prefix)
{
    // The three parts are trimmed and joined with slashes, e.g. "TX " / " 77001" / "US" gives
    // "TX/77001/US".
    return vb::Trim(p.text(prefix + QStringLiteral("STATE"))) + QStringLiteral("/") +
           vb::Trim(p.text(prefix + QStringLiteral("ZIP"))) + QStringLiteral("/") +
           vb::Trim(p.text(prefix + QStringLiteral("COUNTRYKEY")));
}

} // namespace

JobProfile blankProfile()
{
    JobProfile p;
    // In add mode the job number starts as eight blanks.
    p.JOBNO = vb::Space(8);
    for (const TextFieldInfo& f : textFields())
        p.texts.emplace_back(f.name, vb::Space(f.length));
    return p;
}

void writeProfile(dao::Recordset& rs, const JobProfile& p)
{
    rs.setField(QStringLiteral("PATHTAG"), vb::Variant::fromInteger(p.PATHTAG));
    rs.setField(QStringLiteral("CONO"), vb::Variant::fromInteger(p.CONO));
    rs.setField(QStringLiteral("JOBNO"), vb::Variant::fromString(p.JOBNO));
    for (const TextFieldInfo& f : textFields()) {
        // USELOOKUPTABLE is written just before PDSERVICENO, so the fields go in in the form's
        // order.
        if (f.name == QLatin1String("PDSERVICENO"))
            rs.setField(QStringLiteral("USELOOKUPTABLE"),
                        vb::Variant::fromInteger(p.USELOOKUPTABLE));
        rs.setField(f.name, vb::Variant::fromString(p.text(f.name)));
    }
}

const QStringList& clonedFields()
{
    // The list is built once, on the first call, and the same list is returned after that.
    static const QStringList fields = [] {
        QStringList out;
        for (const TextFieldInfo& f : textFields()) {
            // Fields skipped here are not written by addClone, so the new record keeps whatever
            // the table gives them.
            if (f.name == QLatin1String("ESNCOL") || f.name.startsWith(QLatin1String("BP")))
                continue;
            if (f.name == QLatin1String("PDSERVICENO"))
                out << QStringLiteral("USELOOKUPTABLE");
            out << f.name;
        }
        return out;
    }();
    return fields;
}

void addClone(dao::Recordset& rs, qint32 tag, const ProfileKey& target, const JobProfile& source)
{
    rs.AddNew();
    // The tag and the key come from the caller and the target, never from the source record.
    rs.setField(QStringLiteral("JPTAG"), vb::Variant::fromLong(tag));
    rs.setField(QStringLiteral("PATHTAG"), vb::Variant::fromInteger(target.pathTag));
    rs.setField(QStringLiteral("CONO"), vb::Variant::fromInteger(target.cono));
    rs.setField(QStringLiteral("JOBNO"), vb::Variant::fromString(target.jobNo));
    for (const QString& name : clonedFields()) {
        // USELOOKUPTABLE is the one entry written as an integer; every other entry is copied as
        // text.
        if (name == QLatin1String("USELOOKUPTABLE"))
            rs.setField(name, vb::Variant::fromInteger(source.USELOOKUPTABLE));
        else
            rs.setField(name, vb::Variant::fromString(source.text(name)));
    }
    rs.Update();
}

QString findProfile(dao::Recordset& rs, const ProfileKey& key)
{
    rs.setIndex(kKeyIndex);
    rs.Seek(QStringLiteral("="),
            {vb::Variant::fromInteger(key.pathTag), vb::Variant::fromInteger(key.cono),
             vb::Variant::fromString(key.jobNo)});
    // An empty string means no match, and callers test it with isEmpty.
    return rs.NoMatch() ? QString() : rs.Bookmark();
}

bool keyHeldByAnother(dao::Recordset& rs, const ProfileKey& key, const QString& ownBookmark)
{
    // On a match, findProfile leaves the recordset on the first record of the key in index order,
    // so the walk starts there.
    if (findProfile(rs, key).isEmpty())
        return false;
    // A blank bookmark means add mode, where any match counts as held by another.
    const QString own = vb::Trim(ownBookmark);
    // Every profile of the key, in case older data holds more than one.
    while (!rs.EOF_()) {
        const ProfileKey k = readProfile(rs).key();
        // The walk stops at the first record with a different key, and job numbers are compared
        // without regard to case. E.g. if the own profile is the first match and a second record
        // has the same key, the second pass returns true.
        if (k.pathTag != key.pathTag || k.cono != key.cono ||
            k.jobNo.compare(key.jobNo, Qt::CaseInsensitive) != 0)
            break;
        if (own.isEmpty() || rs.Bookmark() != own)
            return true;
        rs.MoveNext();
    }
    return false;
}

bool pathTagFits(qint32 dbTag)
{
    // Only the upper bound is tested.
    return dbTag <= kLargestPathTag;
}

QString findJobSiteName(dao::Recordset& dbPaths, qint16 tag, bool* found)
{
    *found = findJobSiteRow(dbPaths, tag);
    // PATHNAME is read only when a row was found; otherwise the name is empty.
    return *found ? fieldText(dbPaths, QStringLiteral("PATHNAME")) : QString();
}

QString reportJobSiteName(dao::Recordset& dbPaths, qint16 tag)
{
    if (tag == 0)
        return QStringLiteral("<None>");
    bool found = false;
    const QString name = findJobSiteName(dbPaths, tag, &found);
    return found ? name : QStringLiteral("??????????");
}

QStringList listRowCells(const JobProfile& p, dao::Recordset& dbPaths)
{
    QString site = QStringLiteral("(none)");
    // A tag of 0 is never looked up; it shows as "(none)".
    if (p.PATHTAG != 0) {
        bool found = false;
        const QString name = findJobSiteName(dbPaths, p.PATHTAG, &found);
        // Unlike the report form, a found name gets a leading space in the list.
        site = found ? QStringLiteral(" ") + name : QStringLiteral("??????????");
    }
    return {site, QString::number(p.CONO), p.JOBNO,
            QStringLiteral(" ") + p.text(QStringLiteral("CONTRACT")),
            QStringLiteral(" ") + p.text(QStringLiteral("RUVVENDORNO"))};
}

QStringList locationFieldItems()
{
    return {QStringLiteral("  - (none)           "), QStringLiteral("1 - Cost Code        "),
            QStringLiteral("2 - Invoice Code     ")};
}

QStringList locationGroupItems(const std::array<QString, 3>& names)
{
    return {QStringLiteral("  - (none)           "), QStringLiteral("A - ") + names[0],
            QStringLiteral("B - ") + names[1], QStringLiteral("C - ") + names[2]};
}

std::array<QString, 3> defaultGroupNames()
{
    return {QStringLiteral("Group A Cost Code"), QStringLiteral("Group B Cost Code"),
            QStringLiteral("Group C Cost Code")};
}

int locationItemIndex(const QStringList& items, const QString& value)
{
    // An empty value returns -1 at once, so it can never match an item.
    if (value.isEmpty())
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i].left(1) == value)
            return i;
    return -1;
}

QString locationValue(const QString& comboText)
{
    return comboText.left(1);
}

QString groupTextAfterRefill(const QStringList& items, const QString& shown)
{
    const int index = locationItemIndex(items, locationValue(shown));
    // E.g. the text "B - Old Name" gives "B", which is found at index 2, so the combo shows "B - "
    // followed by the new names[1]. A typed "xyz" matches no item and stays as it was.
    return index < 0 ? shown : items.at(index);
}

QString contractLineNo(const QString& text)
{
    // Val reads the leading number of the text, e.g. "12abc" gives 12, and CInt then converts it
    // to an integer before it is justified.
    return rJustify(vb::CInt(vb::Variant::fromDouble(vb::Val(text))), 2);
}

std::vector<std::pair<QString, QString>> dataSheetLines(const JobProfile& p,
                                                        const QString& jobSiteName)
{
    // t reads a text field of the profile as stored, untrimmed.
    auto t = [&p](const char* field) { return p.text(QString::fromLatin1(field)); };
    return {
        {QStringLiteral("Job Site:"), jobSiteName},
        {QStringLiteral("Company Number:"), rJustify(p.CONO, 2)},
        {QStringLiteral("Job Number:"), p.JOBNO},
        {QStringLiteral("RUV Vendor Number:"), t("RUVVENDORNO")},
        {QStringLiteral("Contract Number:"), t("CONTRACT")},
        {QStringLiteral("Contract Line Number:"), t("CONTRACTLINENO")},
        {QStringLiteral("Company Code:"), t("COCODE")},
        {QStringLiteral("Plant Code:"), t("PLANTCODE")},
        {QStringLiteral("Approver Code:"), t("APCODE")},
        {QStringLiteral("Work Location:"), t("WORKLOC")},
        {QStringLiteral("GL Code:"), t("GLCODE")},
        {QStringLiteral("Client Function:"), t("CLIENTFUNCTION")},
        {QStringLiteral("Client Name:"), t("CLIENTNAME")},
        {QStringLiteral("Client Address:"), t("CLIENTADDRESS")},
        {QStringLiteral("Client City:"), t("CLIENTCITY")},
        {QStringLiteral("Client State/Zip/Country Key:"), joined(p, QStringLiteral("CLIENT"))},
        {QStringLiteral("Client Contact Name:"), t("CLIENTCONTACTNAME")},
        {QStringLiteral("Client Contact Phone Number:"), t("CLIENTCONTACTPHONE")},
        {QStringLiteral("Client Contact Email:"), t("CLIENTCONTACTEMAIL")},
        {QStringLiteral("Vendor Function:"), t("VENDORFUNCTION")},
        {QStringLiteral("Vendor Name:"), t("VENDORNAME")},
        {QStringLiteral("Vendor Address:"), t("VENDORADDRESS")},
        {QStringLiteral("Vendor City:"), t("VENDORCITY")},
        {QStringLiteral("Vendor State/Zip/Country Key:"), joined(p, QStringLiteral("VENDOR"))},
        {QStringLiteral("Vendor Contact Name:"), t("VENDORCONTACTNAME")},
        {QStringLiteral("Vendor Contact Phone Number:"), t("VENDORCONTACTPHONE")},
        {QStringLiteral("Vendor Contact Email:"), t("VENDORCONTACTEMAIL")},
        {QStringLiteral("Use Look Up Table?:"),
         p.USELOOKUPTABLE == 1 ? QStringLiteral("Yes") : QStringLiteral("No")},
        {QStringLiteral("Cost Object Location CC Group:"), t("LOC1GROUP")},
        {QStringLiteral("Cost Object Location CC Field:"), t("LOC1FIELD")},
        {QStringLiteral("Network Activity Code Location CC Group:"), t("LOC2GROUP")},
        {QStringLiteral("Network Activity Code Location CC Field:"), t("LOC2FIELD")},
        {QStringLiteral("Per Diem RUV Service Number:"), t("PDSERVICENO")},
        {QStringLiteral("Per Diem Cost Object:"), t("PDCOCODE")},
        {QStringLiteral("Per Diem Network Activity Code:"), t("PDNACODE")},
        {QStringLiteral("Camp Costs RUV Service Number:"), t("CCSERVICENO")},
        {QStringLiteral("Camp Costs Cost Object:"), t("CCCOCODE")},
        {QStringLiteral("Camp Costs Network Activity Code:"), t("CCNACODE")},
    };
}

QStringList printedListRow(const JobProfile& p, const QString& jobSiteName)
{
    // Unlike listRowCells, no leading spaces are added, and the caller gives the site name.
    return {jobSiteName, rJustify(p.CONO, 2), p.JOBNO, p.text(QStringLiteral("CONTRACT")),
            p.text(QStringLiteral("RUVVENDORNO"))};
}

} // namespace jobprofiles
