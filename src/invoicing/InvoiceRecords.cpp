/*
 * Builds the records of the electronic invoice text file and the labels its messages use for their
 * fields. Each recordXX builder pairs a fixed list of labels with the values it is given through
 * make, so names[i] always describes values[i]. Labels come from fieldLabel, which builds one hash
 * on first use from kStoredFields and the shared client and vendor captions. lineGroupRecords
 * builds the five records of one line group, then relabels the fields whose value came from a
 * stored field. text() gives the written line, and unsafeField() with unsafeCharacter() finds the
 * first value the file cannot carry.
 */
#include "invoicing/InvoiceRecords.h"

#include "platform/files/Windows1252.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <QHash>

namespace invoicing {

QString Record::text() const
{
    // An empty tag marks a line without fields, such as the incomplete marker: only literal is
    // written, and names and values are ignored.
    if (tag.isEmpty())
        return literal;
    QString line = tag;
    for (const QString& v : values) {
        line += QLatin1Char('|');
        line += v;
    }
    // With values {"a.pdf"} and tag "H3", the line is "H3|a.pdf|" with the final separator and
    // "H3|a.pdf" without it; recordD1 and recordT2 leave it off.
    if (finalSeparator)
        line += QLatin1Char('|');
    return line;
}

std::optional<int> Record::unsafeField() const
{
    // The index counts values only, not the tag, so it also picks the matching entry of names for
    // a message.
    for (int i = 0; i < values.size(); ++i) {
        if (unsafeCharacter(values.at(i)))
            return i;
    }
    return std::nullopt;
}

bool isControlCharacter(char32_t c)
{
    // These are code points, not Windows-1252 bytes: the C0 range, DEL and C1 0x80 to 0x9F. A
    // character such as "€" (U+20AC) lies outside them.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::optional<char32_t> unsafeCharacter(const QString& value)
{
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        char32_t c = it->unicode();
        // Only a high surrogate followed by a low one is joined into one code point; a lone
        // surrogate is checked as its own 16-bit value.
        if (it->isHighSurrogate() && it + 1 != value.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            // Skips the low half so it is not checked a second time on its own.
            ++it;
        }
        // The first offending character in string order is returned, so "A|B\t" gives '|', not the
        // tab.
        if (isControlCharacter(c) || c == U'|' || !files::hasWindows1252Form(c))
            return c;
    }
    return std::nullopt;
}

QString characterName(char32_t c)
{
    // At least four hex digits, zero-padded and upper-cased: a tab (9) gives "U+0009", and 0x1F600
    // gives "U+1F600".
    const QString code =
        QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    // A surrogate code point has no character of its own to show in quotes, so like a control
    // character it is named by its code alone.
    const bool printable = !isControlCharacter(c) && !(c >= 0xD800 && c <= 0xDFFF);
    if (!printable)
        return code;
    return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QStringLiteral("\" (") + code +
           QLatin1Char(')');
}

// The array is built once on first call. Index 0, FUNCTION, is the one suffix storedFieldLabels
// does not label from the shared captions.
const std::array<QString, 10>& AddressBlock::suffixes()
{
    static const std::array<QString, 10> names = {
        QStringLiteral("FUNCTION"),     QStringLiteral("NAME"),
        QStringLiteral("ADDRESS"),      QStringLiteral("CITY"),
        QStringLiteral("STATE"),        QStringLiteral("ZIP"),
        QStringLiteral("COUNTRYKEY"),   QStringLiteral("CONTACTNAME"),
        QStringLiteral("CONTACTPHONE"), QStringLiteral("CONTACTEMAIL")};
    return names;
}

QString hyphenDate(const QString& yyyymmdd)
{
    // The length is not checked, and mid past the end gives empty text: "12345678" gives
    // "1234-56-78", while "1234" gives "1234--".
    return yyyymmdd.mid(0, 4) + QLatin1Char('-') + yyyymmdd.mid(4, 2) + QLatin1Char('-') +
           yyyymmdd.mid(6, 2);
}

QString bareAttachmentName(const QString& attachment)
{
    QString name = attachment.trimmed();
    // lastIndexOf returns -1 when there is no match, so +1 keeps the whole name; "C:\docs\a.pdf"
    // gives "a.pdf", and so does "C:a.pdf".
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    return name;
}

QString formatAmount(double value)
{
    return vb::Format(vb::Variant(value), QStringLiteral("#########.00")).trimmed();
}

namespace {

// The names of the stored fields the file carries. A window's caption is written as
// the window shows it, without accelerator and colon; where the window shows one
// caption for several boxes (the client's and the vendor's tabs, the three invoicing
// code frames), its tab or frame stands before it.
struct StoredField
{
    // The stored name, which closes the label in parentheses.
    const char* field;
    const char* caption;
    // With nullptr, fromLatin1 gives an empty string and the label has no "place - " part.
    const char* place = nullptr; // tab or frame
};

const StoredField kStoredFields[] = {
    // the invoice header form
    {"INVNO", "Invoice Number"},
    {"INVLDATE", "Invoice Date"},
    {"CREDIT", "Credit?"},
    {"FREEFORM", "Invoice Description"},
    {"DSCDESC", "Discount Description"},
    {"ATTACHMENT", "Attachment File Name"},
    {"REVIEWER", "Reviewer"},
    // the job profile form
    {"RUVVENDORNO", "RUV Vendor Number"},
    {"CONTRACT", "Contract Number"},
    {"CONTRACTLINENO", "Contract Line Number"},
    {"COCODE", "Company Code"},
    {"PLANTCODE", "Plant Code"},
    {"APCODE", "Approver Code"},
    {"WORKLOC", "Work Location"},
    {"GLCODE", "GL Code"},
    {"CLIENTFUNCTION", "Client Function"},
    {"VENDORFUNCTION", "Vendor Function"},
    {"PDSERVICENO", "RUV Service Number", "Per Diem Invoicing Codes"},
    {"PDCOCODE", "Cost Object", "Per Diem Invoicing Codes"},
    {"PDNACODE", "Network Activity Code", "Per Diem Invoicing Codes"},
    {"CCSERVICENO", "RUV Service Number", "Camp Cost Invoicing Codes"},
    {"CCCOCODE", "Cost Object", "Camp Cost Invoicing Codes"},
    {"CCNACODE", "Network Activity Code", "Camp Cost Invoicing Codes"},
    {"BPSERVICENO", "RUV Service Number", "Bonus Invoicing Codes"},
    {"BPCOCODE", "Cost Object", "Bonus Invoicing Codes"},
    {"BPNACODE", "Network Activity Code", "Bonus Invoicing Codes"},
    // the lump-sum window (the cost-code columns as headed before a job names its groups)
    {"Desc", "Description"},
    {"COSTCODEA", "Cost Code A"},
    {"COSTCODEB", "Cost Code B"},
    {"COSTCODEC", "Cost Code C"},
    {"UOM", "UOM"},
    {"LCODE", "Service Master #"},
    // the client-code dialog
    {"COSTOBJECT", "Cost Object"},
    {"NACODE", "Network Activity No."},
    // the header's fields that no window edits: what they hold
    {"ORIGINALINVNO", "original invoice number"},
    {"SHIPINFO", "shipping information"},
};

QHash<QString, QString> storedFieldLabels()
{
    QHash<QString, QString> labels;
    // The entry {"PDCOCODE", "Cost Object", "Per Diem Invoicing Codes"} gives "Per Diem Invoicing
    // Codes - Cost Object (PDCOCODE)", and {"INVNO", "Invoice Number"} gives "Invoice Number
    // (INVNO)". A repeated field would overwrite the earlier entry.
    auto add = [&labels](const QString& field, const QString& caption, const QString& place) {
        labels.insert(field, (place.isEmpty() ? QString() : place + QStringLiteral(" - ")) +
                                 caption + QStringLiteral(" (") + field + QLatin1Char(')'));
    };
    for (const StoredField& f : kStoredFields)
        add(QString::fromLatin1(f.field), QString::fromLatin1(f.caption),
            QString::fromLatin1(f.place));
    // The client's and the vendor's tabs share the captions of the other nine boxes;
    // state, zip and country key stand on one line under one caption.
    const QString shared[] = {QStringLiteral("Name"),
                              QStringLiteral("Address"),
                              QStringLiteral("City"),
                              QStringLiteral("State/Zip/Country Key"),
                              QStringLiteral("State/Zip/Country Key"),
                              QStringLiteral("State/Zip/Country Key"),
                              QStringLiteral("Contact Name"),
                              QStringLiteral("Contact Phone Number"),
                              QStringLiteral("Contact Email")};
    const std::pair<QString, QString> tabs[] = {
        {QStringLiteral("CLIENT"), QStringLiteral("Client Information")},
        {QStringLiteral("VENDOR"), QStringLiteral("Vendor Information")}};
    for (const auto& [prefix, tab] : tabs) {
        // Starting at 1 skips FUNCTION, whose two fields the table already holds. shared[i - 1]
        // lines up with the suffix: i = 1 gives NAME and "Name", and i = 5 gives VENDORZIP the
        // label "Vendor Information - State/Zip/Country Key (VENDORZIP)".
        for (size_t i = 1; i < AddressBlock::suffixes().size(); ++i)
            add(prefix + AddressBlock::suffixes()[i], shared[i - 1], tab);
    }
    return labels;
}

// Every field a writer names goes through fieldLabel, so a message names it the way
// the window that edits it does. The writers label their fixed lists once, not for
// every record of a run.
QStringList labelled(const QStringList& names)
{
    QStringList labels;
    labels.reserve(names.size());
    for (const QString& name : names)
        labels << fieldLabel(name);
    return labels;
}

// make does not check that labels and values have the same length; each builder keeps its two
// lists in step.
Record make(const QString& tag, const QStringList& labels, QStringList values,
            bool finalSeparator = true)
{
    Record r;
    r.tag = tag;
    r.names = labels;
    r.values = std::move(values);
    r.finalSeparator = finalSeparator;
    return r;
}

} // namespace

QString fieldLabel(const QString& field)
{
    // Built on first call and kept. A name missing from the hash comes back as it is, so
    // "quantity" stays "quantity".
    static const QHash<QString, QString> labels = storedFieldLabels();
    return labels.value(field, field);
}

Record recordH1(const HeaderRecordValues& v)
{
    // The labels are computed once for every H1, in the order of the values below. The kind value
    // is written under the CREDIT label, and "TYPE" is not in the table, so it is shown as "TYPE".
    static const QStringList labels =
        labelled({QStringLiteral("RUVVENDORNO"), QStringLiteral("INVNO"),
                  QStringLiteral("INVLDATE"), QStringLiteral("CREDIT"), QStringLiteral("CONTRACT"),
                  QStringLiteral("TYPE"), QStringLiteral("COCODE"), QStringLiteral("ORIGINALINVNO"),
                  QStringLiteral("FREEFORM"), QStringLiteral("SHIPINFO")});
    return make(QStringLiteral("H1"), labels,
                {v.vendorNo, v.invNo, v.invDate, v.kind, v.contract, v.typeCode, v.coCode,
                 v.originalInvNo, v.freeForm, v.shipInfo});
}

Record recordH2(const QString& prefix, const AddressBlock& block)
{
    QStringList names, values;
    // The names depend on the prefix, so they are labelled on each call rather than kept in a
    // static list.
    for (int i = 0; i < 10; ++i) {
        names << prefix + AddressBlock::suffixes()[i];
        values << block.values[i];
    }
    return make(QStringLiteral("H2"), labelled(names), values);
}

Record recordH3(const QString& attachmentName)
{
    static const QStringList labels = labelled({QStringLiteral("ATTACHMENT")});
    return make(QStringLiteral("H3"), labels, {attachmentName});
}

Record recordD1(const D1RunValues& run, const QString& reference, const QString& itemCode,
                bool codeInField10)
{
    // Thirteen values follow the tag. The item code goes to index 6 (field 8) or, with
    // codeInField10, to index 8 (field 10), and the other slot stays empty, as do fields 9, 11, 12
    // and 13.
    QStringList values = {QString::number(run.groupNumber),
                          run.contractLine,
                          run.plantCode,
                          run.apCode,
                          run.workLocation,
                          reference,
                          codeInField10 ? QString() : itemCode,
                          QString(),
                          codeInField10 ? itemCode : QString(),
                          QString(),
                          QString(),
                          QString(),
                          run.reviewer};
    static const QStringList labels = labelled(
        {QStringLiteral("line group number"), QStringLiteral("CONTRACTLINENO"),
         QStringLiteral("PLANTCODE"), QStringLiteral("APCODE"), QStringLiteral("WORKLOC"),
         QStringLiteral("reference"), QStringLiteral("item code"), QStringLiteral("field 9"),
         QStringLiteral("item code"), QStringLiteral("field 11"), QStringLiteral("field 12"),
         QStringLiteral("field 13"), QStringLiteral("REVIEWER")});
    // D1 is written without a trailing separator.
    return make(QStringLiteral("D1"), labels, values, false);
}

Record recordD2(const QString& firstDay, const QString& lastDay, const QString& timeCode,
                const QString& quantity, const QString& unit, const QString& rate,
                const QString& secondAmount)
{
    static const QStringList labels = labelled(
        {QStringLiteral("first day"), QStringLiteral("last day"), QStringLiteral("time code"),
         QStringLiteral("quantity"), QStringLiteral("unit of measure"), QStringLiteral("rate"),
         QStringLiteral("second amount")});
    return make(QStringLiteral("D2"), labels,
                {firstDay, lastDay, timeCode, quantity, unit, rate, secondAmount});
}

Record recordD3(const QString& name, const QString& firstName, const QString& middleInitial,
                const QString& number)
{
    static const QStringList labels =
        labelled({QStringLiteral("name"), QStringLiteral("first name"),
                  QStringLiteral("middle initial"), QStringLiteral("number")});
    return make(QStringLiteral("D3"), labels, {name, firstName, middleInitial, number});
}

Record recordD4(const QString& description)
{
    static const QStringList labels = labelled({QStringLiteral("description")});
    return make(QStringLiteral("D4"), labels, {description});
}

Record recordSD(const QString& costObject, const QString& networkActivity, const QString& glCode)
{
    static const QStringList labels =
        labelled({QStringLiteral("percent"), QStringLiteral("cost object"),
                  QStringLiteral("network activity"), QStringLiteral("GLCODE")});
    // The percent is fixed at "100.00", so the whole line goes to the one cost object given.
    return make(QStringLiteral("SD"), labels,
                {QStringLiteral("100.00"), costObject, networkActivity, glCode});
}

std::array<Record, 5> lineGroupRecords(const D1RunValues& run, const LineGroup& g,
                                       const QString& glCode)
{
    std::array<Record, 5> records = {
        recordD1(run, g.reference, g.itemCode, g.codeInField10),
        recordD2(g.firstDay, g.lastDay, g.timeCode, g.quantity, g.unit, g.rate, g.secondAmount),
        recordD3(g.name, g.firstName, g.middleInitial, g.number),
        recordD4(g.description),
        recordSD(g.costObject, g.networkActivity, glCode),
    };
    // Each entry names a record of the array, a field index within it and the stored field its
    // value came from. The indices match the builders above; the item code's index follows the
    // same codeInField10 choice as recordD1.
    const struct
    {
        int record, index;
        const QString& from;
    } sources[] = {
        {0, g.codeInField10 ? 8 : 6, g.from.itemCode},
        {1, 4, g.from.unit},
        {2, 0, g.from.name},
        {3, 0, g.from.description},
        {4, 1, g.from.costObject},
        {4, 2, g.from.networkActivity},
    };
    for (const auto& s : sources) {
        // An empty source keeps the builder's general label. The names list is a copy of the
        // static labels, so changing it leaves them for later records unchanged.
        if (!s.from.isEmpty())
            records[s.record].names[s.index] = fieldLabel(s.from);
    }
    return records;
}

Record recordT1(double total, int groups)
{
    static const QStringList labels = labelled(
        {QStringLiteral("total"), QStringLiteral("line groups"), QStringLiteral("currency")});
    // The group count is written as given, and the currency is always "USD".
    return make(QStringLiteral("T1"), labels,
                {formatAmount(total), QString::number(groups), QStringLiteral("USD")});
}

Record recordT2(double discount, const QString& description)
{
    static const QStringList labels =
        labelled({QStringLiteral("kind"), QStringLiteral("code"), QStringLiteral("discount"),
                  QStringLiteral("DSCDESC")});
    // The discount is written as a negative amount: 12.5 gives "-12.50". The kind "A" and code
    // "DSC" are fixed.
    return make(QStringLiteral("T2"), labels,
                {QStringLiteral("A"), QStringLiteral("DSC"),
                 QStringLiteral("-") + formatAmount(discount), description},
                false);
}

Record incompleteMarker()
{
    Record r;
    // The tag stays empty so text() writes only this line, and with no values unsafeField() finds
    // nothing to refuse.
    r.literal = QStringLiteral("ERROR. INVOICE INCOMPLETE");
    return r;
}

} // namespace invoicing
