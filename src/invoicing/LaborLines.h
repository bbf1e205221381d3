#pragma once
// The line builder of a labour invoice (type "L"). Two passes:
// - gathering: for every day of the billing period, the time cards of the invoice's
//   company and job on that day file one row per employee and day in LINVBUFF (the
//   data folder's scratch table), with the employee's sort name;
// - writing: LINVBUFF in sort-name order; for each employee the D3 names are looked
//   up, and each of the employee's days goes to WriteLaborLines, which reads that
//   day's cards again, prices them (LaborPricing.h) and writes up to three line
//   groups per card.
// The position and class codes and their dated rates come from the job site's
// ZULARS.MDB when it has one, else from MAIN.MDB.

#include "invoicing/ClientCodes.h"
#include "invoicing/LineBuilder.h"
#include "library/DatabaseHelpers.h"

#include <memory>

namespace invoicing {

class LaborLines : public LineBuilder
{
public:
    ~LaborLines() override;
    void build(RunState& run) override { BuildLaborLines(run); }

    void BuildLaborLines(RunState& run);
    // The cards of the current employee and day.
    void WriteLaborLines(RunState& run);

private:
    void open(RunState& run);
    void gather(RunState& run);
    void writeAll(RunState& run);
    void writeCard(RunState& run);
    void findEmployee(qint16 tag);
    void close();

    // Set for the writer.
    qint16 m_tag = 0;
    QString m_sortName;
    QString m_LNAME, m_FNAME, m_MI, m_EMPNO; // the D3 names
    QString m_dayKey;                        // eight digits
    QString m_fromDate;                      // the day with hyphens (from and to date)

    bool m_alternateRates = false;
    std::unique_ptr<DatabaseSession> m_wksREAD, m_wksBUFF, m_wksARS, m_wksSYS;
    std::unique_ptr<ClientCodes> m_codes;
    dao::Recordset m_rsTCLIST, m_rsEMPLOYEE, m_rsPCLIST, m_rsCCLIST, m_rsCCRATES, m_rsLINVBUFF,
        m_rsSYSSETTINGS;
};

} // namespace invoicing
