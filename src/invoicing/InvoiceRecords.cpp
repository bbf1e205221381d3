#include "invoicing/InvoiceRecords.h"

#include "platform/files/Windows1252.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <QHash>

namespace invoicing {

QString Record::text() const
{
    if (tag.isEmpty())
        return literal;
    QString line = tag;
    for (const QString& v : values) {
        line += QLatin1Char('|');
        line += v;
    }
    if (finalSeparator)
        line += QLatin1Char('|');
    return line;
}

std::optional<int> Record::unsafeField() const
{
    for (int i = 0; i < values.size(); ++i) {
        if (unsafeCharacter(values.at(i)))
            return i;
    }
    return std::nullopt;
}

bool isControlCharacter(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::optional<char32_t> unsafeCharacter(const QString& value)
{
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != value.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (isControlCharacter(c) || c == U'|' || !files::hasWindows1252Form(c))
            return c;
    }
    return std::nullopt;
}

QString characterName(char32_t c)
{
    const QString code =
        QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    const bool printable = !isControlCharacter(c) && !(c >= 0xD800 && c <= 0xDFFF);
    if (!printable)
        return code;
    return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QStringLiteral("\" (") + code +
           QLatin1Char(')');
}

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
    return yyyymmdd.mid(0, 4) + QLatin1Char('-') + yyyymmdd.mid(4, 2) + QLatin1Char('-') +
           yyyymmdd.mid(6, 2);
}

QString bareAttachmentName(const QString& attachment)
{
    QString name = attachment.trimmed();
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
    return name;
}

QString formatAmount(double value)
{
    return vb::Format(vb::Variant(value), QStringLiteral("#########.00")).trimmed();
}

namespace {

// The labels of the stored fields the file carries that a window edits: the caption
// of the box (without accelerator and colon), then the stored name in parentheses.
QHash<QString, QString> storedFieldLabels()
{
    QHash<QString, QString> captions = {
        // the invoice header form
        {QStringLiteral("INVNO"), QStringLiteral("Invoice Number")},
        {QStringLiteral("INVLDATE"), QStringLiteral("Invoice Date")},
        {QStringLiteral("CREDIT"), QStringLiteral("Credit?")},
        {QStringLiteral("FREEFORM"), QStringLiteral("Invoice Description")},
        {QStringLiteral("DSCDESC"), QStringLiteral("Discount Description")},
        {QStringLiteral("ATTACHMENT"), QStringLiteral("Attachment File Name")},
        {QStringLiteral("REVIEWER"), QStringLiteral("Reviewer")},
        // the job profile form
        {QStringLiteral("RUVVENDORNO"), QStringLiteral("RUV Vendor Number")},
        {QStringLiteral("CONTRACT"), QStringLiteral("Contract Number")},
        {QStringLiteral("CONTRACTLINENO"), QStringLiteral("Contract Line Number")},
        {QStringLiteral("COCODE"), QStringLiteral("Company Code")},
        {QStringLiteral("PLANTCODE"), QStringLiteral("Plant Code")},
        {QStringLiteral("APCODE"), QStringLiteral("Approver Code")},
        {QStringLiteral("WORKLOC"), QStringLiteral("Work Location")},
        {QStringLiteral("GLCODE"), QStringLiteral("GL Code")},
        {QStringLiteral("CLIENTFUNCTION"), QStringLiteral("Client Function")},
        {QStringLiteral("VENDORFUNCTION"), QStringLiteral("Vendor Function")},
        // the client-code dialog
        {QStringLiteral("COSTOBJECT"), QStringLiteral("Cost Object")},
        {QStringLiteral("NACODE"), QStringLiteral("Network Activity No.")},
    };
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
    for (const QString& prefix : {QStringLiteral("CLIENT"), QStringLiteral("VENDOR")}) {
        for (size_t i = 1; i < AddressBlock::suffixes().size(); ++i)
            captions.insert(prefix + AddressBlock::suffixes()[i], shared[i - 1]);
    }
    for (auto it = captions.begin(); it != captions.end(); ++it)
        *it += QStringLiteral(" (") + it.key() + QLatin1Char(')');
    return captions;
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
    static const QHash<QString, QString> labels = storedFieldLabels();
    return labels.value(field, field);
}

Record recordH1(const HeaderRecordValues& v)
{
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
    return make(QStringLiteral("SD"), labels,
                {QStringLiteral("100.00"), costObject, networkActivity, glCode});
}

Record recordT1(double total, int groups)
{
    static const QStringList labels = labelled(
        {QStringLiteral("total"), QStringLiteral("line groups"), QStringLiteral("currency")});
    return make(QStringLiteral("T1"), labels,
                {formatAmount(total), QString::number(groups), QStringLiteral("USD")});
}

Record recordT2(double discount, const QString& description)
{
    static const QStringList labels =
        labelled({QStringLiteral("kind"), QStringLiteral("code"), QStringLiteral("discount"),
                  QStringLiteral("DSCDESC")});
    return make(QStringLiteral("T2"), labels,
                {QStringLiteral("A"), QStringLiteral("DSC"),
                 QStringLiteral("-") + formatAmount(discount), description},
                false);
}

Record incompleteMarker()
{
    Record r;
    r.literal = QStringLiteral("ERROR. INVOICE INCOMPLETE");
    return r;
}

} // namespace invoicing
