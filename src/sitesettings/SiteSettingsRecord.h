#pragma once
// The job site's settings record: the one record of SYSSETTINGS in ZULSYS.mdb of
// a job-site folder, read null-safely and written in one edit, field by field in
// the save order the family's modules agree on.
//
//     SiteSettings s = readSiteSettings(rs);   // rs: SYSSETTINGS, table-type
//     s.PYXCOL2TXT = "Unit";
//     writeSiteSettings(rs, s);                 // first record, Edit, 58 fields, Update
//
// Kinds of field: text as stored (a Null reads as blanks of the field's width);
// yes/no as a Boolean (read true when non-zero); check values as the check box
// keeps them (0 off, 1 on, 2 greyed); BOQCOSTCODEOPT1 is read as a yes/no and
// written as a check value.

#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace sitesettings {

struct SiteSettings
{
    QString JOBNOTYPE;
    qint16 JOBNOSIZE = 0;
    bool MENUOPTWORKORDERS = false;
    bool MENUOPTORACLEDL = false;
    bool MENUOPTMAS200DL = false;
    bool MENUOPTGPDL = false;
    bool MENUOPTECMSDL = false;
    bool MENUOPTSPRDL = false;
    bool MENUOPTPTDL = false;
    qint16 BOQUSEPRIDNO = 0;
    qint16 BOQNOSSNO = 0;
    qint16 BOQNOTAXSTAT = 0;
    qint16 BOQNOECNO = 0;
    qint16 BOQNONCNO = 0;
    qint16 BOQDTSSTYLE = 0;
    qint16 JEVRAMETHOD = 0;
    qint16 CCERRORCK = 0;
    qint16 USESTATECODE = 0;
    qint16 BOQALLOWACTIVATION = 0;
    qint16 BOQALLOWEMPHISTORY = 0;
    qint16 BOQUSEBILLINGCODES = 0;
    qint16 PYXUSECOL2 = 0;
    qint16 PYXUCASEONLY = 0;
    qint16 PYXQTYNOEDIT = 0;
    qint16 PYXPRTQCSIGBLK = 0;
    QString PYXCOL2TXT;
    QString PYXCOL10TXT;
    QString PYXCOL11TXT;
    QString MCODEDEFAULT;
    qint16 PYXNODECIMAL = 0;
    bool USERTF = false;
    qint16 PYXCCSTL = 0;
    qint16 PYXFORMATPONO = 0;
    qint16 PYXPRINTPOTERMS = 0;
    qint16 PYXPRINTASSETCOL = 0;
    qint16 PYXUSEPONOCOUNTER = 0;
    qint16 PYXPRINTPONOTICE = 0;
    qint16 PYXJOBNOPRINTOPT = 0;
    qint16 PYXCOMBINEJNPONO = 0;
    double POLIMIT = 0;
    qint16 JEVETRATESENABLE = 0;
    QString QOXL1OPTIONBOQ;
    QString QOXL2OPTIONBOQ;
    QString QOXL3OPTIONBOQ;
    QString QOXL1OPTIONPYX;
    QString QOXL2OPTIONPYX;
    QString QOXL3OPTIONPYX;
    QString QOXL1OPTIONJEV;
    QString QOXL2OPTIONJEV;
    QString QOXL3OPTIONJEV;
    QString JEVETUOM;
    QString ERRORSOUND;
    qint16 BOQCOSTCODEOPT1 = 0;
    bool ECOSYSXREF = false;
    qint32 PROJTAG = 0;
    QString PROJCODE;
    QString PROJNAME;
    qint16 SITETYPE = 0;
};

// The 58 field names in save order.
QStringList siteSettingsFieldNames();

// Moves to the first record (adding an empty one first when the table is empty
// and `addWhenEmpty`) and reads every field null-safely. A stored check value
// outside 0 to 2 is error 380 "Invalid property value" (the check box cannot take
// it); engine errors go to the caller.
SiteSettings readSiteSettings(dao::Recordset& rs, bool addWhenEmpty = true);

// Moves to the first record, edits it, writes the 58 fields in save order and
// commits them with one Update. On an error the edit is cancelled, the record
// keeps its previous contents and the error goes to the caller.
void writeSiteSettings(dao::Recordset& rs, const SiteSettings& s);

// The job-number settings alone, in one edit of the first record, and only when
// one of them differs from the stored one. True when they were written.
bool writeJobNoSettings(dao::Recordset& rs, const QString& type, qint16 size);

// ---- encodings -------------------------------------------------------------------

// The four choices of a cost-code group list, in list order.
QStringList groupChoices();
// The stored character of a choice: its seventh character (" " for "(none)  ").
QString groupOptionOf(const QString& choice);
// The choice shown for a stored option: the first whose seventh character equals
// it; "(none)  " when none does.
QString groupChoiceOf(const QString& option);

// The site type's text: 1 "BOQ - Staff", 2 "BOQ - Craft", 3 "PYX", 4 "JEV",
// any other "Undefined".
QString siteTypeText(qint16 siteType);

// The limit amount as its field shows it ("###,###.00": 0 gives ".00").
QString formatLimit(double amount);
// The amount a limit text stands for: the number it begins with once its commas
// are removed, 0 when it begins with none.
double limitOfText(const QString& text);

} // namespace sitesettings
