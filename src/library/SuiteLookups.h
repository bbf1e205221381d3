#pragma once
// The small look-ups every module of the suite shares: module titles, item type
// names, the job-number settings of a job site, a class code's pay rate at a date,
// the per-job-site user settings, and the location of the network database.

#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The title of a module letter ("I" gives "Tavrilo"); any other text, compared
// exactly, gives "BOQ Module".
QString zulModuleName(const QString& letter);

// The suite's invoice item types: the one list of them. The invoice form offers
// them in this order, and the invoice run has one line builder for each.
struct ItemType
{
    QString letter;
    QString name;
};
const QList<ItemType>& zulItemTypes();

// The display name of an invoice item type letter ("L" gives "Labor"); any other
// text, compared exactly, gives "???????".
QString zulItemTypeName(const QString& letter);

// Tells the user that `databaseFile` is not under `folder` as the location setting
// `description` says; returns when the user closes the message.
void zulCannotFindDatabase(const QString& folder, const QString& databaseFile,
                           const QString& description);

// The job-number size of the job site in `folder` (JOBNOSIZE of SYSSETTINGS in
// ZULSYS.mdb); 0 after a message when that database is missing. A size of 0 or Null,
// or an empty table, is replaced by 8 (and written back) after a message. Engine
// errors go to the caller.
qint16 zulGetJOBNOSIZE(const QString& folder);

// The job-number type of the job site in `folder` (JOBNOTYPE) as stored; "C" when
// the database is missing, and "C" written back after a message when it is blank or
// the table is empty. Engine errors go to the caller.
QString zulGetJOBNOTYPE(const QString& folder);

// The pay rate of class code `ccTag` on `date` (YYYYMMDD): the PAYRATE of the last
// CCRATES row of the tag, in the order of the index "CCRATES", whose LDATE is on or
// before the date; the class code's own PAYRATE when none is. 0 after a message when
// the class code is not in CCLIST. Both recordsets are left where the search ended.
// `itemNumber` and `alternateRates` only serve the message. Engine errors go to
// the caller.
double zulFindPayRate(dao::Recordset& classCodes, dao::Recordset& rates, qint16 ccTag,
                      const QString& date, qint32 itemNumber, bool alternateRates);

// One field of the job site's record in BOQSETTINGS (created with CONO 0, CONOPAIR 0
// and JOBNOPAIR " " when missing); the recordset is left on that record. On an error
// the message "Could not Retreive User Settings." and the field's typed empty value.
vb::Variant zulGetUserSetting(dao::Recordset& settings, qint32 dbTag, const QString& fieldName);

// Saves one field of the job site's record in BOQSETTINGS (created as above when
// missing). On an error the message "Could not Save User Settings." and nothing saved.
void zulSaveUserSetting(dao::Recordset& settings, qint32 dbTag, const QString& fieldName,
                        const vb::Variant& value);

// The full path of ZULNET.mdb, from the folder kept in NETPATH of NETPATH.mdb in the
// current folder (created as "C:\ZULDATA\ZULNET" when the table is empty; the current
// folder when blank). "ERROR" after a message when NETPATH.mdb is missing, on an
// error, and, unless `quiet`, when ZULNET.mdb is not there; " " when quiet and
// ZULNET.mdb is not there.
QString vqNetPath(bool quiet);
