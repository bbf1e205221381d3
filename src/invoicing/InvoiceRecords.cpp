#include "invoicing/InvoiceRecords.h"

#include "platform/files/Windows1252.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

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

std::optional<char32_t> unsafeCharacter(const QString& value)
{
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
        char32_t c = it->unicode();
        if (it->isHighSurrogate() && it + 1 != value.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        if (c < 0x20 || c == U'|' || !files::hasWindows1252Form(c))
            return c;
    }
    return std::nullopt;
}

QString characterName(char32_t c)
{
    const QString code =
        QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    const bool printable = c >= 0x20 && !(c >= 0xD800 && c <= 0xDFFF);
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

QString invoiceFilePath(const QString& dataFolder, const QString& fname)
{
    return dataFolder.trimmed() + QLatin1Char('\\') + fname.trimmed().toUpper() +
           QStringLiteral(".txt");
}

QString formatAmount(double value)
{
    return vb::Format(vb::Variant(value), QStringLiteral("#########.00")).trimmed();
}

namespace {

Record make(const QString& tag, QStringList names, QStringList values, bool finalSeparator = true)
{
    Record r;
    r.tag = tag;
    r.names = std::move(names);
    r.values = std::move(values);
    r.finalSeparator = finalSeparator;
    return r;
}

} // namespace

Record recordH1(const HeaderRecordValues& v)
{
    return make(QStringLiteral("H1"),
                {QStringLiteral("RUVVENDORNO"), QStringLiteral("INVNO"), QStringLiteral("INVLDATE"),
                 QStringLiteral("CREDIT"), QStringLiteral("CONTRACT"), QStringLiteral("TYPE"),
                 QStringLiteral("COCODE"), QStringLiteral("ORIGINALINVNO"),
                 QStringLiteral("FREEFORM"), QStringLiteral("SHIPINFO")},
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
    return make(QStringLiteral("H2"), names, values);
}

Record recordH3(const QString& attachmentName)
{
    return make(QStringLiteral("H3"), {QStringLiteral("ATTACHMENT")}, {attachmentName});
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
    QStringList names = {QStringLiteral("line group number"), QStringLiteral("CONTRACTLINENO"),
                         QStringLiteral("PLANTCODE"),         QStringLiteral("APCODE"),
                         QStringLiteral("WORKLOC"),           QStringLiteral("reference"),
                         QStringLiteral("item code"),         QStringLiteral("field 9"),
                         QStringLiteral("item code"),         QStringLiteral("field 11"),
                         QStringLiteral("field 12"),          QStringLiteral("field 13"),
                         QStringLiteral("REVIEWER")};
    return make(QStringLiteral("D1"), names, values, false);
}

Record recordD2(const QString& firstDay, const QString& lastDay, const QString& timeCode,
                const QString& quantity, const QString& unit, const QString& rate,
                const QString& secondAmount)
{
    return make(QStringLiteral("D2"),
                {QStringLiteral("first day"), QStringLiteral("last day"),
                 QStringLiteral("time code"), QStringLiteral("quantity"),
                 QStringLiteral("unit of measure"), QStringLiteral("rate"),
                 QStringLiteral("second amount")},
                {firstDay, lastDay, timeCode, quantity, unit, rate, secondAmount});
}

Record recordD3(const QString& name, const QString& firstName, const QString& middleInitial,
                const QString& number)
{
    return make(QStringLiteral("D3"),
                {QStringLiteral("name"), QStringLiteral("first name"),
                 QStringLiteral("middle initial"), QStringLiteral("number")},
                {name, firstName, middleInitial, number});
}

Record recordD4(const QString& description)
{
    return make(QStringLiteral("D4"), {QStringLiteral("description")}, {description});
}

Record recordSD(const QString& costObject, const QString& networkActivity, const QString& glCode)
{
    return make(QStringLiteral("SD"),
                {QStringLiteral("percent"), QStringLiteral("cost object"),
                 QStringLiteral("network activity"), QStringLiteral("GLCODE")},
                {QStringLiteral("100.00"), costObject, networkActivity, glCode});
}

Record recordT1(double total, int groups)
{
    return make(
        QStringLiteral("T1"),
        {QStringLiteral("total"), QStringLiteral("line groups"), QStringLiteral("currency")},
        {formatAmount(total), QString::number(groups), QStringLiteral("USD")});
}

Record recordT2(double discount, const QString& description)
{
    return make(QStringLiteral("T2"),
                {QStringLiteral("kind"), QStringLiteral("code"), QStringLiteral("discount"),
                 QStringLiteral("DSCDESC")},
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
