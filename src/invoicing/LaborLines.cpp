/*
 * Builds the lines of a labour invoice in two passes over the time cards of the header's company
 * and job. BuildLaborLines opens the read-only sources in one read transaction, empties the
 * LINVBUFF scratch table, and gathers one row per employee and day into it. Then, unless the run
 * stopped, it walks that table in sort-name order, reads each employee's cards again for each day
 * and prices them into line groups. The tag, day key and names set by writeAll and findEmployee
 * are member state that WriteLaborLines and writeCard read, so those two only work after writeAll
 * has set them. close may run twice: at the end of the build and again from the destructor.
 */
#include "invoicing/LaborLines.h"

#include "invoicing/LaborPricing.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"

#include <QDate>
#include <QSet>

namespace invoicing {

namespace {

// Right-justifies the tag to five places and trims the padding off again, so messages show the
// bare number.
QString tagText(qint16 tag)
{
    return vqRJustify(tag, 5).trimmed();
}

} // namespace

// Also reached when a step throws out of BuildLaborLines, so the sessions and the read transaction
// are released on that path too.
LaborLines::~LaborLines()
{
    close();
}

void LaborLines::BuildLaborLines(RunState& run)
{
    open(run);
    // The scratch table of the last labour run goes first. It is the run's own while
    // the run holds the job site's run lock.
    m_wksBUFF = std::make_unique<DatabaseSession>(
        QStringLiteral("wksBUFF"), vqDatabasePath(run.strDATAPATH, QStringLiteral("ZULQOX.MDB")));
    // vqZap is given this open recordset; afterwards the table is opened again under the
    // LINVBUFFTAGNO index.
    m_rsLINVBUFF = m_wksBUFF->openTable(QStringLiteral("LINVBUFF"));
    if (!vqZap(run.strDATAPATH, QStringLiteral("ZULQOX.MDB"), m_rsLINVBUFF)) {
        // vqZap has told why; the lines of another run must never be billed.
        close();
        // close runs before the throw, so the read transaction begun in open is rolled back here
        // rather than left to the destructor.
        throw StepFailed(QStringLiteral("Cannot Empty the Table: LINVBUFF"));
    }
    m_rsLINVBUFF =
        m_wksBUFF->openTable(QStringLiteral("LINVBUFF"), QStringLiteral("LINVBUFFTAGNO"));
    // The seeks in gather and WriteLaborLines go through TCINV (company, job, day, then tag);
    // findEmployee goes through EMPTAGNO by tag.
    m_rsTCLIST.setIndex(QStringLiteral("TCINV"));
    m_rsEMPLOYEE.setIndex(QStringLiteral("EMPTAGNO"));

    gather(run);
    // A yield that returned false stops gather early with bolContinue false, so no line is ever
    // written from a half-filled table.
    if (run.bolContinue)
        writeAll(run);

    close();
    // Reached only when no step threw.
    run.bolRunning = false;
}

void LaborLines::open(RunState& run)
{
    // The cards, employees and rates are only read: they are read in one read
    // transaction of a workspace of their own, so that thousands of seeks do not each
    // take and release the database's locks.
    m_wksREAD = std::make_unique<DatabaseSession>(
        QStringLiteral("wksREAD"), vqDatabasePath(run.strDBPATH, QStringLiteral("MAIN.MDB")));
    m_wksREAD->workspace().BeginTrans();
    dao::Database main = m_wksREAD->database();
    m_rsTCLIST = main.OpenRecordset(QStringLiteral("TCLIST"));
    m_codes = std::make_unique<ClientCodes>(run);
    m_rsEMPLOYEE = main.OpenRecordset(QStringLiteral("EMPLOYEE"));

    const QString ars = run.strDBPATH + QStringLiteral("\\ZULARS.MDB");
    // A non-blank directory look-up of ZULARS.MDB moves the three rate tables to it. Otherwise
    // they are read from MAIN.MDB inside the read transaction.
    m_alternateRates = vqNotBlank(vqDir(ars));
    dao::Database rates = main;
    if (m_alternateRates) {
        m_wksARS = std::make_unique<DatabaseSession>(QStringLiteral("wksARS"), ars);
        rates = m_wksARS->database();
    }
    m_rsPCLIST = rates.OpenRecordset(QStringLiteral("PCLIST"));
    m_rsCCLIST = rates.OpenRecordset(QStringLiteral("CCLIST"));
    m_rsCCRATES = rates.OpenRecordset(QStringLiteral("CCRATES"));

    m_wksSYS = std::make_unique<DatabaseSession>(QStringLiteral("wksSYS"),
                                                 run.strDBPATH + QStringLiteral("\\ZULSYS.MDB"));
    m_rsSYSSETTINGS = m_wksSYS->openTable(QStringLiteral("SYSSETTINGS"));
    // The options are handed to m_codes before any card is read.
    m_codes->setOptions(readLookupOptions(m_rsSYSSETTINGS, QStringLiteral("BOQ")));
}

void LaborLines::gather(RunState& run)
{
    const HeaderValues& h = run.header;
    // The keys and fields are fetched once outside the loops; each seek moves the recordset under
    // them.
    const vb::Variant cono = vb::Variant::fromInteger(h.CONO);
    const vb::Variant jobno(h.JOBNO);
    const dao::Field tcCONO = m_rsTCLIST.Fields(QStringLiteral("CONO"));
    const dao::Field tcJOBNO = m_rsTCLIST.Fields(QStringLiteral("JOBNO"));
    const dao::Field tcLDATE = m_rsTCLIST.Fields(QStringLiteral("LDATE"));
    const dao::Field tcTAGNO = m_rsTCLIST.Fields(QStringLiteral("TAGNO"));
    const dao::Field empRNAME = m_rsEMPLOYEE.Fields(QStringLiteral("RNAME"));
    // Employees missing from EMPLOYEE still get rows, under a sort name of thirty question marks.
    const QString unknown = vqRepeat(QStringLiteral("?"), 30);
    // The table was emptied and only this loop fills it: a pair of tag and day
    // is in it when it was appended that day.
    dao::Appender buffer = m_wksBUFF->database().OpenAppender(
        QStringLiteral("LINVBUFF"),
        {QStringLiteral("TAGNO"), QStringLiteral("LDATE"), QStringLiteral("RNAME")});

    // Each day's rows are written in one short transaction of their own: the write
    // lock of ZULQOX.MDB, which other users need for their headers and profiles, is
    // never held across a yield.
    dao::Workspace& ws = m_wksBUFF->workspace();
    const QDate last = headerDate(h.ENDDATE);
    // Both ends of the period are included. An invalid begin date ends the loop before its first
    // day.
    for (QDate day = headerDate(h.BEGDATE); day.isValid() && day <= last; day = day.addDays(1)) {
        // The day goes through its MM/dd/yyyy text to the eight-digit key that the LDATE seeks
        // match.
        const QString dayKey = vqDateToYMD(day.toString(QStringLiteral("MM/dd/yyyy")), 0);
        ws.BeginTrans();
        const vb::Variant ldate(dayKey);
        const KeyList keys = {{cono, tcCONO}, {jobno, tcJOBNO}, {ldate, tcLDATE}};
        // Reset each day: an employee with several cards on one day gets one row, so the writing
        // pass reads that day's cards once for them.
        QSet<qint16> buffered;
        // The seek lands on the first card of the company, job and day; vqInbounds stops at the
        // first card whose three keys differ.
        if (vqNotBlank(vqSeek(m_rsTCLIST, QStringLiteral("TCINV"), keys))) {
            while (vqInbounds(m_rsTCLIST, keys)) {
                const qint16 tag = fieldInteger(tcTAGNO);
                const vb::Variant tagKey = vb::Variant::fromInteger(tag);
                m_rsEMPLOYEE.Seek(QStringLiteral("="), {tagKey});
                const QString sortName = m_rsEMPLOYEE.NoMatch() ? unknown : fieldText(empRNAME);
                if (!buffered.contains(tag)) {
                    buffer.Append({tagKey, ldate, vb::Variant(sortName)});
                    buffered.insert(tag);
                }
                m_rsTCLIST.MoveNext();
            }
        }
        ws.CommitTrans();
        // When the yield ends the run, the day's rows are already committed, and BuildLaborLines
        // then skips the writing pass.
        if (!run.yield())
            return;
    }
}

void LaborLines::findEmployee(qint16 tag)
{
    // Cleared first: an employee missing from the list must never carry the names
    // of the one before.
    m_LNAME.clear();
    m_FNAME.clear();
    m_MI.clear();
    m_EMPNO.clear();
    m_rsEMPLOYEE.Seek(QStringLiteral("="), {vb::Variant::fromInteger(tag)});
    if (m_rsEMPLOYEE.NoMatch()) {
        // Here the tag keeps its five-place padding.
        vb::MsgBox(QStringLiteral("Cannot Find Employee Tag Number: ") + vqRJustify(tag, 5),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Invalid Tag Number"));
        return;
    }
    m_LNAME = fieldText(m_rsEMPLOYEE.Fields(QStringLiteral("LNAME"))).trimmed();
    m_FNAME = fieldText(m_rsEMPLOYEE.Fields(QStringLiteral("FNAME"))).trimmed();
    m_MI = fieldText(m_rsEMPLOYEE.Fields(QStringLiteral("MI"))).trimmed();
    m_EMPNO = fieldText(m_rsEMPLOYEE.Fields(QStringLiteral("EMPNO"))).trimmed();
}

void LaborLines::writeAll(RunState& run)
{
    // writeCard seeks position and class codes by tag under these indexes.
    m_rsPCLIST.setIndex(QStringLiteral("PCTAG"));
    m_rsCCLIST.setIndex(QStringLiteral("CCTAG"));
    // Reopened under LINVBUFFRNAME so the writing pass meets the rows in sort-name order, not in
    // the tag order they were gathered in.
    m_rsLINVBUFF.Close();
    m_rsLINVBUFF =
        m_wksBUFF->openTable(QStringLiteral("LINVBUFF"), QStringLiteral("LINVBUFFRNAME"));
    const dao::Field bufRNAME = m_rsLINVBUFF.Fields(QStringLiteral("RNAME"));
    const dao::Field bufTAGNO = m_rsLINVBUFF.Fields(QStringLiteral("TAGNO"));
    const dao::Field bufLDATE = m_rsLINVBUFF.Fields(QStringLiteral("LDATE"));

    while (vqInbounds(m_rsLINVBUFF)) {
        m_sortName = fieldText(bufRNAME);
        m_tag = fieldInteger(bufTAGNO);
        // The names are looked up once per employee and reused for every one of that employee's
        // days.
        findEmployee(m_tag);
        // The inner loop keeps to the rows of this sort name and tag, one per day. The current row
        // always matches, so at least one day is written and the outer loop always advances.
        const KeyList same = {{vb::Variant(m_sortName), bufRNAME},
                              {vb::Variant::fromInteger(m_tag), bufTAGNO}};
        while (vqInbounds(m_rsLINVBUFF, same)) {
            m_dayKey = fieldText(bufLDATE);
            m_fromDate = hyphenDate(m_dayKey);
            WriteLaborLines(run);
            m_rsLINVBUFF.MoveNext();
            // A false yield, after any day or any employee, leaves the rest of LINVBUFF unwritten.
            if (!run.yield())
                return;
        }
        if (!run.yield())
            return;
    }
}

void LaborLines::WriteLaborLines(RunState& run)
{
    const HeaderValues& h = run.header;
    const KeyList keys = {
        {vb::Variant::fromInteger(h.CONO), m_rsTCLIST.Fields(QStringLiteral("CONO"))},
        {vb::Variant(h.JOBNO), m_rsTCLIST.Fields(QStringLiteral("JOBNO"))},
        {vb::Variant(m_dayKey), m_rsTCLIST.Fields(QStringLiteral("LDATE"))},
        {vb::Variant::fromInteger(m_tag), m_rsTCLIST.Fields(QStringLiteral("TAGNO"))}};
    // The four keys pick this employee's cards on this day; when none is found, the day writes
    // nothing.
    if (!vqNotBlank(vqSeek(m_rsTCLIST, QStringLiteral("TCINV"), keys)))
        return;
    while (vqInbounds(m_rsTCLIST, keys)) {
        writeCard(run);
        m_rsTCLIST.MoveNext();
        if (!run.yield())
            return;
    }
}

void LaborLines::writeCard(RunState& run)
{
    const dao::Recordset& tc = m_rsTCLIST;
    LaborHours hours;
    hours.ST = fieldSingle(tc, QStringLiteral("ST"));
    hours.OT = fieldSingle(tc, QStringLiteral("OT"));
    hours.DT = fieldSingle(tc, QStringLiteral("DT"));
    const qint32 item = vb::CLng(vqNullCheck(tc.Fields(QStringLiteral("TCTAG"))));
    const QString itemText = vqRJustifyLong(item, 8).trimmed();
    // The item is set before any check, so the run knows which card it is on while this card is
    // priced.
    run.setCurrentItem(QStringLiteral("Time Card Item Number: ") + itemText);

    // A credit invoice skips cards whose hours do not sum below zero: for example ST -8 is billed,
    // ST 8 is skipped.
    if (!isCardBilled(hours, run.header.CREDIT))
        return;
    const std::optional<LineCostCodes> codes = m_codes->lineCodes(tc, QStringLiteral("L"));
    // With no cost codes the card is skipped and writes no line.
    if (!codes)
        return;
    if (run.bolContractFromGroupC)
        run.profile.CONTRACTLINENO = codes->c.right(1);

    const qint16 pctag = fieldInteger(tc, QStringLiteral("PCTAG"));
    m_rsPCLIST.Seek(QStringLiteral("="), {vb::Variant::fromInteger(pctag)});
    if (m_rsPCLIST.NoMatch()) {
        // askToQuit gets the message; the card is skipped either way.
        askToQuit(run,
                  QStringLiteral("Cannot Find Position Code Tag Number: ") + tagText(pctag) +
                      kCrLf + kCrLf + QStringLiteral("Time Card Item Number: ") + itemText + kCrLf +
                      kCrLf + QStringLiteral("Quit Processing?"),
                  QStringLiteral("Invalid Position Code Tag"));
        return;
    }
    const QString description = fieldText(m_rsPCLIST.Fields(QStringLiteral("PCNAME"))).trimmed();

    const qint16 cctag = fieldInteger(tc, QStringLiteral("CCTAG"));
    const vb::Variant ccKey = vb::Variant::fromInteger(cctag);
    m_rsCCLIST.Seek(QStringLiteral("="), {ccKey});
    if (m_rsCCLIST.NoMatch()) {
        askToQuit(run,
                  QStringLiteral("Cannot Find Class Code Tag: ") + tagText(cctag) + kCrLf + kCrLf +
                      QStringLiteral("Time Card Item Number: ") + itemText + kCrLf + kCrLf +
                      QStringLiteral("Quit Processing?"),
                  QStringLiteral("Invalid Class Code Tag"));
        return;
    }
    // The four fields fill pay, st, ot and dt in that order.
    auto rates = [](const dao::Recordset& rs) {
        return LaborRates{
            fieldSingle(rs, QStringLiteral("PAYRATE")), fieldSingle(rs, QStringLiteral("STBRATE")),
            fieldSingle(rs, QStringLiteral("OTBRATE")), fieldSingle(rs, QStringLiteral("DTBRATE"))};
    };
    LaborClass cls;
    cls.LTYPEST = fieldText(m_rsCCLIST.Fields(QStringLiteral("LTYPEST"))).trimmed();
    cls.LTYPEOT = fieldText(m_rsCCLIST.Fields(QStringLiteral("LTYPEOT"))).trimmed();
    cls.DAYRATE = vb::CBool(vqNullCheck(m_rsCCLIST.Fields(QStringLiteral("DAYRATE"))));
    cls.rates = rates(m_rsCCLIST);

    const KeyList rateKeys = {{ccKey, m_rsCCRATES.Fields(QStringLiteral("CCTAG"))}};
    // Each dated row of the class, in CCRATES index order, replaces the rates when its day is not
    // after the card's. For example, with rows dated before and after the card's day, the earlier
    // row's rates are used. With no row applying, CCLIST's own rates stand.
    if (vqNotBlank(vqSeek(m_rsCCRATES, QStringLiteral("CCRATES"), rateKeys))) {
        const dao::Field rowDate = m_rsCCRATES.Fields(QStringLiteral("LDATE"));
        while (vqInbounds(m_rsCCRATES, rateKeys)) {
            applyDatedRates(cls.rates, fieldText(rowDate), rates(m_rsCCRATES), m_dayKey);
            m_rsCCRATES.MoveNext();
        }
    }

    const bool inField10 = !run.profile.ESNCOL.isEmpty();
    for (const LaborLine& line : priceCard(hours, cls)) {
        // Checked before each line, so nothing more is written once the run stops.
        if (!run.bolContinue)
            break;
        LineGroup g;
        g.itemCode = line.itemCode;
        g.codeInField10 = inField10;
        // A card covers one day, so the first and last day are the same hyphenated day.
        g.firstDay = g.lastDay = m_fromDate;
        g.timeCode = line.timeCode;
        g.quantity = line.quantity;
        g.unit = line.unit;
        g.rate = line.rate;
        g.secondAmount = line.payRate;
        g.name = m_LNAME;
        g.firstName = m_FNAME;
        g.middleInitial = m_MI;
        g.number = m_EMPNO;
        g.description = description;
        g.costObject = m_codes->strCOSTOBJECT;
        g.networkActivity = m_codes->strNACODE;
        g.from.costObject = m_codes->costObjectFrom;
        g.from.networkActivity = m_codes->naCodeFrom;
        run.writeLineGroup(g);
        // Added only after writeLineGroup returns, so a group refused by the line limit or a value
        // check never counts toward the total.
        run.addToTotal(line.amount);
    }
}

void LaborLines::close()
{
    // The recordsets are emptied before the sessions that own their databases are released.
    for (dao::Recordset* rs : {&m_rsTCLIST, &m_rsEMPLOYEE, &m_rsPCLIST, &m_rsCCLIST, &m_rsCCRATES,
                               &m_rsLINVBUFF, &m_rsSYSSETTINGS})
        *rs = dao::Recordset();
    m_codes.reset();
    m_wksBUFF.reset();
    // After the first call m_wksREAD is null, so the destructor's second call does not roll back
    // again.
    if (m_wksREAD)
        m_wksREAD->workspace().Rollback(); // nothing was written in it
    m_wksREAD.reset();
    m_wksARS.reset();
    m_wksSYS.reset();
}

} // namespace invoicing
