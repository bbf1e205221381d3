/*
 * Keeps the JPLIST text fields and their lengths in one fixed table, and reads a profile record
 * into JobProfile. The key and number fields are read by name. Then every text field of the table
 * is read, in table order, into the profile's name/value list, which text and setText search by
 * name.
 */
#include "library/JobProfileRow.h"

#include "library/DatabaseHelpers.h"
#include "platform/vb/Variant.h"

namespace jobprofiles {

const std::vector<TextFieldInfo>& textFields()
{
    // The table is built once, on the first call, and shared after that. Its order is the order in
    // which readProfile stores the texts.
    static const std::vector<TextFieldInfo> fields = {
        {QStringLiteral("RUVVENDORNO"), 10},
        {QStringLiteral("CONTRACT"), 10},
        {QStringLiteral("CONTRACTLINENO"), 2},
        {QStringLiteral("COCODE"), 4},
        {QStringLiteral("PLANTCODE"), 10},
        {QStringLiteral("APCODE"), 12},
        {QStringLiteral("WORKLOC"), 25},
        {QStringLiteral("GLCODE"), 7},
        {QStringLiteral("ESNCOL"), 1},
        {QStringLiteral("CLIENTFUNCTION"), 2},
        {QStringLiteral("CLIENTNAME"), 35},
        {QStringLiteral("CLIENTADDRESS"), 35},
        {QStringLiteral("CLIENTCITY"), 35},
        {QStringLiteral("CLIENTSTATE"), 3},
        {QStringLiteral("CLIENTZIP"), 9},
        {QStringLiteral("CLIENTCOUNTRYKEY"), 3},
        {QStringLiteral("CLIENTCONTACTNAME"), 35},
        {QStringLiteral("CLIENTCONTACTPHONE"), 25},
        {QStringLiteral("CLIENTCONTACTEMAIL"), 50},
        {QStringLiteral("VENDORFUNCTION"), 2},
        {QStringLiteral("VENDORNAME"), 35},
        {QStringLiteral("VENDORADDRESS"), 35},
        {QStringLiteral("VENDORCITY"), 35},
        {QStringLiteral("VENDORSTATE"), 3},
        {QStringLiteral("VENDORZIP"), 9},
        {QStringLiteral("VENDORCOUNTRYKEY"), 3},
        {QStringLiteral("VENDORCONTACTNAME"), 35},
        {QStringLiteral("VENDORCONTACTPHONE"), 25},
        {QStringLiteral("VENDORCONTACTEMAIL"), 40},
        {QStringLiteral("LOC1GROUP"), 1},
        {QStringLiteral("LOC2GROUP"), 1},
        {QStringLiteral("LOC1FIELD"), 1},
        {QStringLiteral("LOC2FIELD"), 1},
        {QStringLiteral("PDSERVICENO"), 10},
        {QStringLiteral("PDCOCODE"), 24},
        {QStringLiteral("PDNACODE"), 4},
        {QStringLiteral("CCSERVICENO"), 10},
        {QStringLiteral("CCCOCODE"), 24},
        {QStringLiteral("CCNACODE"), 4},
        {QStringLiteral("BPSERVICENO"), 10},
        {QStringLiteral("BPCOCODE"), 24},
        {QStringLiteral("BPNACODE"), 4},
    };
    return fields;
}

int textFieldLength(const QString& name)
{
    // A linear search over the 42 entries. The name must match exactly, case included, so
    // "contract" answers 0.
    for (const TextFieldInfo& f : textFields())
        if (f.name == name)
            return f.length;
    return 0;
}

QString JobProfile::text(const QString& field) const
{
    // The first pair with an equal name wins. A name that is not in texts answers a null QString,
    // not blanks.
    for (const auto& [name, value] : texts)
        if (name == field)
            return value;
    return QString();
}

void JobProfile::setText(const QString& field, const QString& value)
{
    // Overwrites the value of the first pair with that name. An unknown name is appended at the
    // end, behind the names that readProfile placed in table order.
    for (auto& [name, v] : texts)
        if (name == field) {
            v = value;
            return;
        }
    texts.emplace_back(field, value);
}

JobProfile readProfile(const dao::Recordset& rs)
{
    JobProfile p;
    // JPTAG goes through CLng of the null-safe value, so a Null reads as 0. The other numbers use
    // fieldInteger and are 16 bits.
    p.JPTAG = vb::CLng(vqNullCheck(rs.Fields(QStringLiteral("JPTAG"))));
    p.PATHTAG = fieldInteger(rs, QStringLiteral("PATHTAG"));
    p.CONO = fieldInteger(rs, QStringLiteral("CONO"));
    p.JOBNO = fieldText(rs, QStringLiteral("JOBNO"));
    p.USELOOKUPTABLE = fieldInteger(rs, QStringLiteral("USELOOKUPTABLE"));
    // One pair per table entry, in table order, so after a read text() finds every name of
    // textFields(). The values stay untrimmed.
    for (const TextFieldInfo& f : textFields())
        p.texts.emplace_back(f.name, fieldText(rs, f.name));
    return p;
}

} // namespace jobprofiles
