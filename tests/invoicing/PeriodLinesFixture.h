#pragma once
// A job site with weekly pay periods, a small crew and their position and class codes,
// for the builders that bill by pay period; and a run that answers the file's lines.
//
// Periods (tag: Monday to Sunday): 1 01/01-01/07/2024, 2 01/08-01/14, 4 01/22-01/28,
// 5 01/29-02/04; tag 3 is missing from PELIST. Employees: 1 SMITH (position 1
// FOREMAN, class 2 WELDER), 2 JONES (no position, class 2), 3 LEE (position 7, not in
// PCLIST, class 2), 4 KIM (position 1, class 9, not in CCLIST).

#include "InvoicingFixture.h"
#include "invoicing/InvoiceRun.h"
#include "support/prompter/ScriptedPrompter.h"

#include <functional>
#include <string>
#include <vector>

namespace invtest {

class PeriodWorld : public World
{
public:
    PeriodWorld()
    {
        const QStringList peFields = {QStringLiteral("PETAG"), QStringLiteral("LDATE"),
                                      QStringLiteral("FBDATE"), QStringLiteral("FEDATE")};
        testdb::addRows(main, QStringLiteral("PELIST"), peFields,
                        {{testdb::Int(1), S("20240107"), S("01/01/2024"), S("01/07/2024")},
                         {testdb::Int(2), S("20240114"), S("01/08/2024"), S("01/14/2024")},
                         {testdb::Int(4), S("20240128"), S("01/22/2024"), S("01/28/2024")},
                         {testdb::Int(5), S("20240204"), S("01/29/2024"), S("02/04/2024")}});
        testdb::addRows(
            main, QStringLiteral("EMPLOYEE"),
            {QStringLiteral("TAGNO"), QStringLiteral("LNAME"), QStringLiteral("FNAME"),
             QStringLiteral("MI"), QStringLiteral("EMPNO"), QStringLiteral("PCTAG"),
             QStringLiteral("CCTAG")},
            {{testdb::Int(1), S("SMITH"), S("JOHN"), S("Q"), S("E-1"), testdb::Int(1),
              testdb::Int(2)},
             {testdb::Int(2), S("JONES"), S("ANN"), S(""), S("E-2"), testdb::Int(0),
              testdb::Int(2)},
             {testdb::Int(3), S("LEE"), S("SAM"), S("B"), S("E-3"), testdb::Int(7), testdb::Int(2)},
             {testdb::Int(4), S("KIM"), S("MIN"), S(""), S("E-4"), testdb::Int(1),
              testdb::Int(9)}});
        testdb::addRows(main, QStringLiteral("PCLIST"),
                        {QStringLiteral("PCTAG"), QStringLiteral("PCNAME")},
                        {{testdb::Int(1), S(" FOREMAN ")}});
        testdb::addRows(
            main, QStringLiteral("CCLIST"),
            {QStringLiteral("CCTAG"), QStringLiteral("CCNAME"), QStringLiteral("PAYRATE")},
            {{testdb::Int(2), S("WELDER "), testdb::Sng(20.0)}});
    }
};

// Lines as one text, for comparisons that print readably.
inline std::string text(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The outcome of one run.
struct RunResult
{
    QStringList body;  // the line groups' records
    QString last;      // T1, or the incomplete marker
    double total = -1; // the run's total as written back
    bool complete = false;
};

// Runs the header with the program's builders; `onYield` sees each yield with its
// count and the run's state.
inline RunResult runInvoice(World& world, const QString& bookmark,
                            const std::function<void(int, invoicing::RunState&)>& onYield = nullptr)
{
    invoicing::InvoiceRun run;
    int yields = 0;
    run.state.hooks.doEvents = [&] {
        if (onYield)
            onYield(++yields, run.state);
    };
    run.load(QStringLiteral("C:\\DATA"), bookmark);
    run.CreateInvoice();
    RunResult r;
    r.complete = run.state.bolContinue;
    run.unload();
    QStringList lines = QString::fromLatin1(world.fileBytes()).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last CR LF
    // H1 and the two H2 records come first.
    r.last = lines.takeLast();
    r.body = lines.mid(3);
    testdb::OpenDb db(world.qox);
    dao::Recordset rs = db.table(QStringLiteral("INVLIST"));
    rs.setBookmark(bookmark);
    r.total = vb::CDbl(rs.field(QStringLiteral("INVTOTAL")));
    return r;
}

// The five records of one group as the period builders write them.
inline QStringList periodGroup(int number, const QString& workLoc, const QString& code,
                               const QString& first, const QString& last, const QString& quantity,
                               const QString& unit, const QString& rate, const QString& names,
                               const QString& description, const QString& costObject,
                               const QString& activity)
{
    return {QStringLiteral("D1|%1|10|PL9|AP5|%2||%3||||||").arg(number).arg(workLoc, code),
            QStringLiteral("D2|%1|%2|TH|%3|%4|%5||").arg(first, last, quantity, unit, rate),
            QStringLiteral("D3|%1|").arg(names), QStringLiteral("D4|%1|").arg(description),
            QStringLiteral("SD|100.00|%1|%2|4100|").arg(costObject, activity)};
}

// A code of the job profile that a period builder writes into every line group, and
// how a refusal names it: as the job profile form shows it.
struct ProfileCode
{
    const char* field;
    const char* record; // the record it goes into
    const char* name;
};

// Tries every refused value in each code, one run each: `setUp` adds what bills one
// line group and answers the header. The code goes into every group, so the run
// writes no invoice, with one message that names the code. A value longer than the
// field is left out: the profile cannot hold it.
inline void expectProfileCodesRefused(const std::vector<ProfileCode>& codes,
                                      const std::function<QString(PeriodWorld&)>& setUp)
{
    for (const ProfileCode& code : codes) {
        for (const Refused& bad : refusedValues()) {
            SCOPED_TRACE(std::string(code.field) + ", " + bad.name);
            PeriodWorld w;
            const QString bookmark = setUp(w);
            {
                testdb::OpenDb db(w.qox);
                dao::Recordset rs = db.table(QStringLiteral("JPLIST"));
                rs.MoveFirst();
                const QString field = QString::fromLatin1(code.field);
                if (bad.value.size() > rs.Fields(field).Size())
                    continue;
                rs.Edit();
                rs.setField(field, vb::Variant(bad.value));
                rs.Update();
            }
            testsupport::ScriptedPrompter prompts;
            prompts.answer(vb::vbOK);
            invoicing::InvoiceRun run;
            run.load(QStringLiteral("C:\\DATA"), bookmark);
            run.CreateInvoice();
            EXPECT_FALSE(run.state.bolContinue);
            run.unload();
            ASSERT_EQ(prompts.messages().size(), 1u);
            const QString prompt = prompts.messages()[0].prompt;
            EXPECT_TRUE(prompt.contains(QStringLiteral("Cannot Write Record ") +
                                        QLatin1String(code.record) + QStringLiteral(": the ") +
                                        QLatin1String(code.name) + QStringLiteral(" holds")) &&
                        prompt.contains(bad.character))
                << prompt.toStdString();
            EXPECT_FALSE(w.fileExists());
        }
    }
}

} // namespace invtest
