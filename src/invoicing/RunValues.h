#pragma once
// What the run reads once and its builders read after it: the invoice header
// (INVLIST), the job's cost-code groups (JOBLIST) and the job profile (JPLIST),
// each as the run keeps it: trimmed, cut and formatted as the window and the file
// need it.

#include "invoicing/InvoiceRecords.h"
#include "library/InvoiceHeaderRow.h"
#include "library/JobProfileRow.h"
#include "platform/dao/Dao.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace invoicing {

// The invoice header's values (INVLIST), read once per run, null-safe.
struct HeaderValues
{
    qint16 PATHTAG = 0;
    qint16 CONO = 0;
    QString JOBNO;         // as stored
    QString FNAME;         // as stored
    QString INVTYPE;       // as stored
    QString INVNO;         // trimmed
    QString INVDATE;       // as stored (month/day/year)
    QString BEGDATE;       // as stored (month/day/year)
    QString ENDDATE;       // as stored (month/day/year)
    QString INVLDATE;      // year-month-day with hyphens (from the stored eight digits)
    QString FREEFORM;      // as stored (the file has it trimmed)
    QString ORIGINALINVNO; // trimmed
    QString SHIPINFO;      // trimmed
    QString REVIEWER;      // trimmed
    QString ATTACHMENT;    // the bare file name
    bool CREDIT = false;
    qint16 DSCPER = 0;
    QString DSCDESC; // as stored
};

HeaderValues headerValues(const InvoiceHeaderRow& row);

// A header date (month/day/year, as stored) as a date; one that is not a date (the
// run refuses those before a builder is called) as a null date, which walks no day.
QDate headerDate(const QString& stored);

// The job's cost-code groups (JOBLIST): type "N" or "C" and size of groups A, B, C.
struct JobValues
{
    QString CCTYPEA, CCTYPEB, CCTYPEC;
    qint16 CCSIZEA = 0, CCSIZEB = 0, CCSIZEC = 0;
};

// The groups of the job `joblist` stands on.
JobValues jobValues(const dao::Recordset& joblist);

// The job profile's values (JPLIST). Trimmed unless said otherwise. Builders may
// change CONTRACTLINENO, APCODE and WORKLOC for the lines that follow: D1 carries the
// values held here.
struct ProfileValues
{
    QString RUVVENDORNO, CONTRACT, CONTRACTLINENO, COCODE, PLANTCODE, APCODE, WORKLOC, GLCODE,
        ESNCOL;
    AddressBlock client; // CLIENTFUNCTION ... CLIENTCONTACTEMAIL
    AddressBlock vendor; // VENDORFUNCTION ... VENDORCONTACTEMAIL
    // Not trimmed.
    QString LOC1GROUP, LOC1FIELD, LOC2GROUP, LOC2FIELD;
    bool USELOOKUPTABLE = false; // the stored value is 1
    // Read as stored, not trimmed.
    QString PDSERVICENO, PDCOCODE, PDNACODE, CCCOCODE, CCNACODE, BPCOCODE, BPNACODE;
};

ProfileValues profileValues(const jobprofiles::JobProfile& stored);

} // namespace invoicing
