#pragma once
// A line's client codes (the cost object and the network activity code of its SD
// record) and the test that drops a line with a non-reimbursable cost code. Used by
// the builders of labour ("L"), materials, accounts-payable and lump-sum ("M") and
// equipment ("E") lines:
//
//     // once per run, before the loop:
//     invoicing::ClientCodes codes(run);   // opens QOXXREF, CCALIST, CCBLIST, CCCLIST on MAIN
//     codes.readOptions(QStringLiteral("PYX"));   // from ZULSYS.MDB
//     ... for each line, the source record `rs` standing on it:
//         const auto cc = codes.lineCodes(rs, QStringLiteral("M"));
//         if (!cc && !run.bolContinue)
//             break;                             // not written; the run ends incomplete
//         if (!cc)
//             continue;                          // non-reimbursable: not written, nothing asked
//         g.costObject = codes.strCOSTOBJECT;    // trimmed
//         g.networkActivity = codes.strNACODE;   // trimmed
//         g.from.costObject = codes.costObjectFrom;  // how a refusal names them
//         g.from.networkActivity = codes.naCodeFrom;
//         run.writeLineGroup(g);                 // D1 carries run.profile.APCODE, which
//                                                // the group way may have replaced
//
// Where the codes come from is the job profile's choice (run.profile):
// - USELOOKUPTABLE 1: from QOXXREF, keyed by module letter, company, job and the search
//   items that the three options pick among codes A, B, C. A missing combination is
//   asked ("Cannot Find Client Codes"); Yes opens the client-code dialog through
//   run.hooks.clientCodeDialog and a confirmed answer becomes a new QOXXREF row.
// - otherwise: from the codes themselves or their invoice codes in CCALIST, CCBLIST,
//   CCCLIST, as LOC1GROUP/LOC1FIELD (cost object) and LOC2GROUP/LOC2FIELD (NA code)
//   say; a non-blank APCODE of the chosen group replaces run.profile.APCODE for the rest
//   of the run.
// A question ending in "Quit Processing?" answered Yes, or "Add New Line to Look Up
// Table?." answered No, clears run.bolContinue; no answer ever sets it again, so a run
// that Cancel has stopped stays stopped. Engine errors go to the caller (the run), and
// so does a dialog answer holding a character the file cannot carry ("|", a control
// character, one Windows-1252 lacks) or longer than its QOXXREF field
// (UnsafeValueError, before any row is added): the run stops on it as on any value
// the file cannot carry.

#include "invoicing/LineBuilder.h"
#include "invoicing/UnsafeValueError.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <optional>

namespace invoicing {

// The three search-item options: "A", "B" or "C" names the cost-code group whose code
// becomes search item A, B or C; any other value names no group.
struct LookupOptions
{
    QString option1, option2, option3;
};

// QOXL1OPTION<module>, QOXL2OPTION<module>, QOXL3OPTION<module> of the record the
// SYSSETTINGS recordset stands on, as stored (module "BOQ", "PYX" or "JEV").
LookupOptions readLookupOptions(const dao::Recordset& sysSettings, const QString& module);

// A line's three cost codes (COSTCODEA, COSTCODEB, COSTCODEC of its source record),
// formatted as the job's groups say (vqFormatCode); blank where the line has none.
struct LineCostCodes
{
    QString a, b, c;
};

class ClientCodes
{
public:
    // Opens the four tables on run.dbMAIN with their indexes set (QOXXREF, CCALIST,
    // CCBLIST, CCCLIST). Engine errors go to the caller.
    explicit ClientCodes(RunState& run);

    void setOptions(const LookupOptions& options) { m_options = options; }
    // setOptions with the options of `module` read from the job site's ZULSYS.MDB, in a
    // session of its own that is closed again.
    void readOptions(const QString& module);
    const LookupOptions& options() const { return m_options; }

    // The line's client codes, filled by FindClientCodes (trimmed).
    QString strCOSTOBJECT;
    QString strNACODE;
    // The stored field each came from, for LineGroup::from: COSTOBJECT and NACODE of
    // the look-up table, or the line's own cost code where setCodeFields names it;
    // empty for a job's invoice code or no code.
    QString costObjectFrom, naCodeFrom;
    // Empties the codes before a line.
    void resetLine()
    {
        strCOSTOBJECT.clear();
        strNACODE.clear();
        costObjectFrom.clear();
        naCodeFrom.clear();
    }
    // The stored fields of codes A, B and C, when a window of this program edits
    // them (the lump-sum items'); none by default.
    void setCodeFields(const std::array<QString, 3>& fields) { m_codeFields = fields; }

    // The code's NONREIM in `list` (its current index over company, job and cost code);
    // false when the code is not in the list or the flag is Null.
    bool IsNonReimbursable(const QString& code, dao::Recordset& list);
    // A non-blank code A in CCALIST, then (while none is flagged) B in CCBLIST, then C
    // in CCCLIST: true at the first flagged one.
    bool anyNonReimbursable(const QString& codeA, const QString& codeB, const QString& codeC);

    // Fills strCOSTOBJECT and strNACODE for one line; may clear run.bolContinue, add a
    // QOXXREF row, or replace run.profile.APCODE (see above).
    void FindClientCodes(const QString& codeA, const QString& codeB, const QString& codeC,
                         const QString& moduleLetter);

    // Every line builder's step for one line: its cost codes read from the record `rs`
    // stands on and formatted, the client codes emptied, a line with a non-reimbursable
    // code dropped, and FindClientCodes for the others. Nothing when the line is not
    // written: a non-reimbursable code (nothing asked) or a stopped run (bolContinue).
    std::optional<LineCostCodes> lineCodes(const dao::Recordset& rs, const QString& moduleLetter);

    dao::Recordset rsQOXXREF, rsCCALIST, rsCCBLIST, rsCCCLIST;

private:
    void lookUpTable(const QString& codeA, const QString& codeB, const QString& codeC,
                     const QString& moduleLetter);
    void costCodeGroups(const QString& codeA, const QString& codeB, const QString& codeC);
    // One group of the group way: its invoice code and AP code, or a question.
    void readGroup(dao::Recordset& list, const QString& code, const QString& group,
                   const QString& invoiceField, QString& invoiceCode, QString& apCode);
    QString located(const QString& group, const QString& field, const QString (&codes)[3],
                    const QString (&invoiceCodes)[3], const QString (&apCodes)[3], QString& from);

    RunState& m_run;
    LookupOptions m_options;
    std::array<QString, 3> m_codeFields;
};

} // namespace invoicing
