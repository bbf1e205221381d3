/*
 * Maps the site settings struct to the fields of a settings recordset in one fixed order, driving
 * both reading and writing from a single list of name, kind and member entries. Reader and Writer
 * are visitors over that list: the member's C++ type picks the overload, and the kind only changes
 * how a 16-bit value is read. Writes run inside one Edit and Update and cancel the edit when an
 * error escapes. The remaining functions convert between stored values and their shown forms:
 * cost-code group letters, site-type texts and the limit amount.
 */
#include "sitesettings/SiteSettingsRecord.h"

#include "library/DatabaseHelpers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

namespace sitesettings {

namespace {

// Only Reader's qint16 overload looks at the kind, and Writer ignores it, so Check,
// CheckReadAsYesNo and Integer fields are all written back as plain integers.
enum class Kind { Text, Integer, YesNo, Check, CheckReadAsYesNo, Long, Double };

// Calls `v(name, kind, member)` for the 58 fields in save order; used both to
// read and to write, so the two can never disagree on a name or an order.
template <class Record, class Visitor> void visitFields(Record& r, Visitor&& v)
{
    v("JOBNOTYPE", Kind::Text, r.JOBNOTYPE);
    v("JOBNOSIZE", Kind::Integer, r.JOBNOSIZE);
    v("MENUOPTWORKORDERS", Kind::YesNo, r.MENUOPTWORKORDERS);
    v("MENUOPTORACLEDL", Kind::YesNo, r.MENUOPTORACLEDL);
    v("MENUOPTMAS200DL", Kind::YesNo, r.MENUOPTMAS200DL);
    v("MENUOPTGPDL", Kind::YesNo, r.MENUOPTGPDL);
    v("MENUOPTECMSDL", Kind::YesNo, r.MENUOPTECMSDL);
    v("MENUOPTSPRDL", Kind::YesNo, r.MENUOPTSPRDL);
    v("MENUOPTPTDL", Kind::YesNo, r.MENUOPTPTDL);
    v("BOQUSEPRIDNO", Kind::Check, r.BOQUSEPRIDNO);
    v("BOQNOSSNO", Kind::Check, r.BOQNOSSNO);
    v("BOQNOTAXSTAT", Kind::Check, r.BOQNOTAXSTAT);
    v("BOQNOECNO", Kind::Check, r.BOQNOECNO);
    v("BOQNONCNO", Kind::Check, r.BOQNONCNO);
    v("BOQDTSSTYLE", Kind::Integer, r.BOQDTSSTYLE);
    v("JEVRAMETHOD", Kind::Integer, r.JEVRAMETHOD);
    v("CCERRORCK", Kind::Check, r.CCERRORCK);
    v("USESTATECODE", Kind::Check, r.USESTATECODE);
    v("BOQALLOWACTIVATION", Kind::Check, r.BOQALLOWACTIVATION);
    v("BOQALLOWEMPHISTORY", Kind::Check, r.BOQALLOWEMPHISTORY);
    v("BOQUSEBILLINGCODES", Kind::Check, r.BOQUSEBILLINGCODES);
    v("PYXUSECOL2", Kind::Check, r.PYXUSECOL2);
    v("PYXUCASEONLY", Kind::Check, r.PYXUCASEONLY);
    v("PYXQTYNOEDIT", Kind::Check, r.PYXQTYNOEDIT);
    v("PYXPRTQCSIGBLK", Kind::Check, r.PYXPRTQCSIGBLK);
    v("PYXCOL2TXT", Kind::Text, r.PYXCOL2TXT);
    v("PYXCOL10TXT", Kind::Text, r.PYXCOL10TXT);
    v("PYXCOL11TXT", Kind::Text, r.PYXCOL11TXT);
    v("MCODEDEFAULT", Kind::Text, r.MCODEDEFAULT);
    v("PYXNODECIMAL", Kind::Check, r.PYXNODECIMAL);
    v("USERTF", Kind::YesNo, r.USERTF);
    v("PYXCCSTL", Kind::Check, r.PYXCCSTL);
    v("PYXFORMATPONO", Kind::Check, r.PYXFORMATPONO);
    v("PYXPRINTPOTERMS", Kind::Check, r.PYXPRINTPOTERMS);
    v("PYXPRINTASSETCOL", Kind::Check, r.PYXPRINTASSETCOL);
    v("PYXUSEPONOCOUNTER", Kind::Check, r.PYXUSEPONOCOUNTER);
    v("PYXPRINTPONOTICE", Kind::Check, r.PYXPRINTPONOTICE);
    v("PYXJOBNOPRINTOPT", Kind::Check, r.PYXJOBNOPRINTOPT);
    v("PYXCOMBINEJNPONO", Kind::Check, r.PYXCOMBINEJNPONO);
    v("POLIMIT", Kind::Double, r.POLIMIT);
    v("JEVETRATESENABLE", Kind::Check, r.JEVETRATESENABLE);
    v("QOXL1OPTIONBOQ", Kind::Text, r.QOXL1OPTIONBOQ);
    v("QOXL2OPTIONBOQ", Kind::Text, r.QOXL2OPTIONBOQ);
    v("QOXL3OPTIONBOQ", Kind::Text, r.QOXL3OPTIONBOQ);
    v("QOXL1OPTIONPYX", Kind::Text, r.QOXL1OPTIONPYX);
    v("QOXL2OPTIONPYX", Kind::Text, r.QOXL2OPTIONPYX);
    v("QOXL3OPTIONPYX", Kind::Text, r.QOXL3OPTIONPYX);
    v("QOXL1OPTIONJEV", Kind::Text, r.QOXL1OPTIONJEV);
    v("QOXL2OPTIONJEV", Kind::Text, r.QOXL2OPTIONJEV);
    v("QOXL3OPTIONJEV", Kind::Text, r.QOXL3OPTIONJEV);
    v("JEVETUOM", Kind::Text, r.JEVETUOM);
    v("ERRORSOUND", Kind::Text, r.ERRORSOUND);
    v("BOQCOSTCODEOPT1", Kind::CheckReadAsYesNo, r.BOQCOSTCODEOPT1);
    v("ECOSYSXREF", Kind::YesNo, r.ECOSYSXREF);
    v("PROJTAG", Kind::Long, r.PROJTAG);
    v("PROJCODE", Kind::Text, r.PROJCODE);
    v("PROJNAME", Kind::Text, r.PROJNAME);
    v("SITETYPE", Kind::Integer, r.SITETYPE);
}

struct Reader
{
    dao::Recordset& rs;
    vb::Variant value(const char* name) const
    {
        // Every read goes through vqNullCheck before the CStr, CBool, CLng or CDbl conversion,
        // which is what makes the reads null-safe.
        return vqNullCheck(rs.Fields(QLatin1String(name)));
    }
    // The member's type chooses the overload: QString, bool, qint32 and double members ignore the
    // kind.
    void operator()(const char* name, Kind, QString& m) const { m = vb::CStr(value(name)); }
    void operator()(const char* name, Kind, bool& m) const { m = vb::CBool(value(name)); }
    void operator()(const char* name, Kind, qint32& m) const { m = vb::CLng(value(name)); }
    void operator()(const char* name, Kind, double& m) const { m = vb::CDbl(value(name)); }
    void operator()(const char* name, Kind kind, qint16& m) const
    {
        const vb::Variant v = value(name);
        if (kind == Kind::CheckReadAsYesNo) {
            // A yes/no is read as a check value here: any non-zero stored value becomes 1. A
            // stored -1 (true) reads as 1 and is later written back as 1.
            m = vb::CBool(v) ? 1 : 0;
            return;
        }
        // Integer fields take whatever CInt gives; only Check fields are range-checked below.
        m = vb::CInt(v);
        // A check box holds 0, 1 or 2 and refuses any other value.
        if (kind == Kind::Check && (m < 0 || m > 2))
            throw vb::RuntimeError(380, QStringLiteral("Invalid property value"));
    }
};

struct Writer
{
    dao::Recordset& rs;
    void set(const char* name, const vb::Variant& v) const
    {
        // Each field is only set within the pending edit; nothing is stored until the caller's
        // Update.
        rs.Fields(QLatin1String(name)).setValue(v);
    }
    void operator()(const char* name, Kind, const QString& m) const
    {
        set(name, vb::Variant::fromString(m));
    }
    void operator()(const char* name, Kind, const bool& m) const
    {
        set(name, vb::Variant::fromBoolean(m));
    }
    void operator()(const char* name, Kind, const qint32& m) const
    {
        set(name, vb::Variant::fromLong(m));
    }
    void operator()(const char* name, Kind, const double& m) const
    {
        set(name, vb::Variant::fromDouble(m));
    }
    void operator()(const char* name, Kind, const qint16& m) const
    {
        set(name, vb::Variant::fromInteger(m));
    }
};

} // namespace

QStringList siteSettingsFieldNames()
{
    QStringList names;
    SiteSettings s;
    // The default record exists only to give the visitor members to bind. The generic lambda
    // accepts any member type and collects the names in save order.
    visitFields(s, [&names](const char* name, Kind, auto&) { names << QLatin1String(name); });
    return names;
}

SiteSettings readSiteSettings(dao::Recordset& rs, bool addWhenEmpty)
{
    // On an empty table a blank record is added and saved first, so MoveFirst has a record to land
    // on and all later reads and writes use that one record.
    if (addWhenEmpty && rs.RecordCount() == 0) {
        rs.AddNew();
        rs.Update();
    }
    rs.MoveFirst();
    SiteSettings s;
    visitFields(s, Reader{rs});
    return s;
}

void writeSiteSettings(dao::Recordset& rs, const SiteSettings& s)
{
    rs.MoveFirst();
    rs.Edit();
    try {
        // All 58 assignments and the Update run inside the try, so a failure on any field, or in
        // Update itself, reaches the cancel below.
        visitFields(s, Writer{rs});
        rs.Update();
    } catch (const vb::RuntimeError&) {
        // CancelUpdate is called only while an edit is still pending; the error is then rethrown
        // unchanged.
        if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
        throw;
    }
}

bool writeJobNoSettings(dao::Recordset& rs, const QString& type, qint16 size)
{
    rs.MoveFirst();
    const QString storedType = fieldText(rs, QStringLiteral("JOBNOTYPE"));
    const qint16 storedSize = fieldInteger(rs, QStringLiteral("JOBNOSIZE"));
    // Unchanged values cost no edit: a stored type "A" and size 6, compared with "A" and 6, return
    // false without touching the record.
    if (storedType == type && storedSize == size)
        return false;
    rs.Edit();
    try {
        rs.Fields(QStringLiteral("JOBNOTYPE")).setValue(vb::Variant::fromString(type));
        rs.Fields(QStringLiteral("JOBNOSIZE")).setValue(vb::Variant::fromInteger(size));
        rs.Update();
    } catch (const vb::RuntimeError&) {
        if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
        throw;
    }
    return true;
}

QStringList groupChoices()
{
    return {QStringLiteral("(none)  "), QStringLiteral("Group A Cost Codes"),
            QStringLiteral("Group B Cost Codes"), QStringLiteral("Group C Cost Codes")};
}

QString groupOptionOf(const QString& choice)
{
    // Takes the seventh character: "Group B Cost Codes" gives "B", and "(none)  " gives a blank.
    return choice.mid(6, 1);
}

QString groupChoiceOf(const QString& option)
{
    const QStringList choices = groupChoices();
    for (const QString& choice : choices) {
        if (groupOptionOf(choice) == option)
            return choice;
    }
    // An option that matches no choice, such as "X", shows as "(none)  ".
    return choices.first();
}

QString siteTypeText(qint16 siteType)
{
    switch (siteType) {
    case 1:
        return QStringLiteral("BOQ - Staff");
    case 2:
        return QStringLiteral("BOQ - Craft");
    case 3:
        return QStringLiteral("PYX");
    case 4:
        return QStringLiteral("JEV");
    default:
        return QStringLiteral("Undefined");
    }
}

QString formatLimit(double amount)
{
    // For example, 1234.5 shows as "1,234.50".
    return vb::Format(vb::Variant::fromDouble(amount), QStringLiteral("###,###.00"));
}

double limitOfText(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    // Commas put in by formatLimit are dropped before Val, so "1,234.50" gives 1234.5. Val stops
    // at the first character that cannot continue a number, so "12abc" gives 12.
    return vb::Val(plain.trimmed());
}

} // namespace sitesettings
