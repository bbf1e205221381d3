#pragma once
// An invoice header as INVLIST (ZULQOX.MDB) stores it: every field read once,
// null-safely, as stored. The register's list and form and the invoice run all
// read the header through it and trim, format or cut what their windows and the
// invoice file need.
//
//     rs.setBookmark(bookmark);
//     const InvoiceHeaderRow h = readInvoiceHeaderRow(rs);
//     const QString invoiceNumber = h.INVNO.trimmed();

#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>

struct InvoiceHeaderRow
{
    qint32 INVTAG = 0;
    qint16 PATHTAG = 0;
    qint16 CONO = 0;
    QString JOBNO;
    QString INVNO;
    QString INVDATE;
    QString INVLDATE;
    QString FNAME;
    QString BEGDATE;
    QString ENDDATE;
    QString INVTYPE;
    bool CREDIT = false;
    QString FREEFORM;
    qint16 DSCPER = 0;
    QString DSCDESC;
    QString ATTACHMENT;
    QString REVIEWER;
    double INVTOTAL = 0.0;
    double DSCAMT = 0.0;
    QString ORIGINALINVNO;
    QString SHIPINFO;
};

// The header the recordset stands on; a Null reads as the typed empty value
// (vqNullCheck), a text as stored, blanks and all.
InvoiceHeaderRow readInvoiceHeaderRow(const dao::Recordset& rs);
