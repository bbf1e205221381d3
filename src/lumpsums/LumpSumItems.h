#pragma once
// The lump-sum items of a job (LUMPSUM of ZULQOX.MDB) as the lump-sum window
// and its clone dialog write them, and the few decisions they take that need
// no window: the amount typed, the end of the job's week, the copies of an
// item over a range of days, the job site chosen.

#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace lumpsums {

// The entry fields by the ids the error box lists them under.
enum FieldId : qint16 {
    FieldInvoice = 1,
    FieldDescription = 2,
    FieldCodeA = 3,
    FieldCodeB = 4,
    FieldCodeC = 5,
    FieldAmount = 6,
    FieldUnit = 7,
    FieldDate = 8,
    FieldServiceCode = 9,
};

// One item, field by field as the table holds it.
struct LumpSumItem
{
    qint16 pathTag = 0;
    qint16 company = 0;
    QString job;
    QString invoice;
    QString description;
    QString codeA;
    QString codeB;
    QString codeC;
    float amount = 0;
    QString unit;
    QString date;     // FDATE: MM/DD/YYYY, or " " for none
    QString sortDate; // LDATE: YYYYMMDD, or eight blanks
    QString serviceCode;
};

// Fills the buffer of an AddNew or Edit with the thirteen fields, in the
// order of the table. The caller runs Update.
void setItemFields(dao::Recordset& rs, const LumpSumItem& item);

// The amount of an entry text, as the single-precision number the table
// keeps: digits with an optional sign, grouping commas and point. Nothing for
// a blank text, a text that is no number, or one too large for the field.
std::optional<float> amountOf(const QString& text);

// The amount as the entry field shows it for a change: a plain number with
// no grouping and no trailing zeros, and just the digits that give back the
// stored value (1234567.875 shows 1234567.9, which stores the same again).
QString amountEntryText(float amount);

// The week-end code the clone dialog is handed: the job's CLONEDOW, Sunday (2)
// for a job that is not found; any code above 2 also counts as Sunday.
qint16 weekEndCode(std::optional<qint16> jobCode);

// The last day the clone proposes: from `start` on, the first day that is the
// week's end for the code (0 Friday, 1 Saturday, 2 Sunday); `start` itself for
// any other code. `step` runs after each day passed (the dialog yields there).
QDate cloneEndDay(const QDate& start, int weekEndCode, const std::function<void()>& step = {});

// The two stored forms of a day: MM/DD/YYYY and YYYYMMDD.
QString displayDate(const QDate& day);
QString sortDate(const QDate& day);

// What a clone did: the items written, or the engine's error that stopped it
// (then nothing of the range is left written).
struct CloneResult
{
    int written = 0;
    bool ok = true;
    int errorNumber = 0;
    QString description;
};

// Adds a copy of `item` for every day from `first` to `last`, each with that
// day's two dates, in one transaction of `workspace` (the workspace that holds
// `rs`'s database). `progress` hears each day's text before its copy is
// written. A failed write rolls the whole range back.
CloneResult cloneItem(dao::Workspace& workspace, dao::Recordset& rs, const LumpSumItem& item,
                      const QDate& first, const QDate& last,
                      const std::function<void(const QString& dayText)>& progress = {});

// The job site whose DBTAG is `dbTag` in DBPATHS; nothing when there is none.
// The recordset is left on the row found.
struct JobSite
{
    qint32 dbTag = 0;
    QString name;
    QString folder; // PathText trimmed
};
std::optional<JobSite> findJobSite(dao::Recordset& dbPaths, qint16 dbTag);

// The job site of the DBPATHS row the recordset stands on (a chosen one).
JobSite jobSiteHere(dao::Recordset& dbPaths);

// Whether the job site's tag fits the 16-bit tag items keep it by (1 to 32767).
bool jobSiteTagFits(const JobSite& site);

// Why a job site cannot be chosen for the lump-sum window; "" when it can.
// A tag beyond the 16 bits is refused rather than cut, with the text every
// window that chooses a job site gives.
QString jobSiteRefusal(const JobSite& site);

// Remembers the job site last chosen: PATHTAG of the one row of QOXSETTINGS
// (the row is added when the table is empty).
void saveJobSiteTag(dao::Recordset& settings, qint16 pathTag);

} // namespace lumpsums
