#pragma once
// What the invoice header form decides, apart from its window: the load of a
// header into the boxes, the check of each field, the job site / company / job
// trio, and Update (add, edit or delete). The window copies its boxes into
// `boxes` (and the trio's into `trio.boxes`) before each call and back after it,
// and drives the record-form cycle it was given.
//
//     library::RecordFormCycle cycle("Invoice Information", strUpdateMode);
//     InvoiceHeaderRules rules(cycle, services);
//     rules.open(strDATAPATH);                     // ZULQOX.MDB and DBPATHS.MDB
//     rules.clearBoxes();
//     if (mode != Add && !rules.load(strINVBookmark)) -> load failure
//     ... fields: cycle.enterField(n) runs rules.check(n) through the cycle
//     ... Update clicked: if (rules.update(strDATAPATH, strINVBookmark, lngINVTAG)) Unload

#include "library/DatabaseHelpers.h"
#include "library/JobSiteTrio.h"
#include "library/RecordForm.h"

#include <QString>
#include <memory>

namespace invoicereg {

// The field numbers of the form (the register's values).
enum HeaderField {
    fldINVNO = 1,
    fldPATHNAME = 2,
    fldCONO = 3,
    fldJOBNO = 4,
    fldINVDATE = 5,
    fldFNAME = 6,
    fldBEGDATE = 7,
    fldENDDATE = 8,
    fldINVTYPE = 9,
    fldCREDIT = 10,
    fldFREEFORM = 11,
    fldDSCPER = 12,
    fldDSCDESC = 13,
    fldATTACHMENT = 14,
    fldREVIEWER = 15,
};

// The box texts of the fields other than the trio's.
struct HeaderBoxes
{
    QString invNo;
    QString invDate;
    QString fileName;
    QString begDate;
    QString endDate;
    QString invType;
    QString credit;
    QString freeform;
    QString dscPer;
    QString dscDesc;
    QString attachment;
    QString reviewer;
    QString total;
};

class InvoiceHeaderRules
{
public:
    InvoiceHeaderRules(library::RecordFormCycle& cycle, library::JobSiteTrioServices& services);
    ~InvoiceHeaderRules();

    // Opens ZULQOX.MDB of the data folder with INVLIST and DBPATHS.MDB of the
    // current folder. Engine errors go to the caller (the load failure).
    void open(const QString& dataPath);
    void close();

    // Every box blank to its length, the type box 6 blanks, credit "N".
    void clearBoxes();
    // Reads the header at `bookmark` into the boxes and finds its job site,
    // company and job. False when the job site's job-number size is below 1.
    // Engine errors go to the caller.
    bool load(const QString& bookmark);

    // The check of one field (through the cycle). With `verifyOnly` (Update) a
    // passing check changes no other box.
    void check(int field, bool verifyOnly = false);

    // Update clicked. Writes (or deletes) and answers true when the window is to
    // unload; false when nothing was written and the window stays open: a check
    // that failed (again), no tag drawn, or the engine refused the write (its
    // message shown). `invTag` becomes the new tag after an add and -1 after a
    // delete.
    bool update(const QString& dataPath, const QString& bookmark, qint32& invTag);

    HeaderBoxes boxes;
    library::JobSiteTrio& trio() { return *m_trio; }
    dao::Recordset& headers() { return m_invlist; }

private:
    void checkInvoiceNumber(const QString& bookmark);
    void checkDate(QString& box, const QString& emptyMessage, const QString& invalidTitle);
    void checkFileName();
    void checkCredit();
    void checkDiscount();
    void checkDiscountDescription();
    bool recheckAll();
    void write(dao::Recordset& rs);

    library::RecordFormCycle& m_cycle;
    std::unique_ptr<library::JobSiteTrio> m_trio;
    std::unique_ptr<DatabaseSession> m_qox;
    dao::Recordset m_invlist;
    QString m_bookmark;
    QString m_loadedJobNo;  // the stored JOBNO of the header being edited
    QString m_loadedJobBox; // the job box as loaded
};

} // namespace invoicereg
