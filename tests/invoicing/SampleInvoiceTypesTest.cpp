/*
 * Walks INVLIST in INVTAG order and keeps only this month's headers whose type has an expected
 * entry. Each kept header gets a full invoice run against the sample folder. The file it writes is
 * then read back, and its first line group plus its T1 trailer are compared with that type's
 * expected records.
 */
#include "PeriodLinesFixture.h"
#include "invoicing/InvoiceRun.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompter;

// The sample folder's per diem, camp cost, bonus and equipment invoices: their first
// line group and their totals. The bonus of ALVAREZ (class 11 at 32.25 from January:
// 40 straight-time and 2 overtime hours in the first week, 5 % marked up 10 %) is
// 1,386.75 x 5 % x 1.1 = 76.27.
TEST(SampleInvoiceTypes, PerDiemCampCostBonusAndEquipment)
{
    // %1 takes each type's item code; the equipment group's D1 differs in more than that code, so
    // its D1 is written out in full below.
    const QString d1 =
        QStringLiteral("D1|1|10|NF01|AP-MORALES|NORTHFIELD REFINERY||%1||||||R.OKAFOR");
    const QString alvarez = QStringLiteral("D3|ALVAREZ|MARIA|T|100231|");
    const QString foreman = QStringLiteral("D4|CREW FOREMAN - FOREMAN|");
    // Keyed by INVTYPE, each value lists the five records of the first group and then the T1
    // trailer, the same order in which `got` is assembled.
    const std::map<QString, QStringList> expected = {
        {QStringLiteral("P"),
         {d1.arg(QStringLiteral("PD-400")),
          QStringLiteral("D2|2024-01-01|2024-01-07|TH|5.000|EA |85.00||"), alvarez, foreman,
          QStringLiteral("SD|100.00|4500-PD-0001|0410|6210000|"),
          QStringLiteral("T1|17250.00|40|USD|")}},
        {QStringLiteral("C"),
         {d1.arg(QStringLiteral("CMP-100")),
          QStringLiteral("D2|2024-01-01|2024-01-07|TH|5.000|DAY|125.00||"), alvarez, foreman,
          QStringLiteral("SD|100.00|4500-CC-0001|0420|6210000|"),
          QStringLiteral("T1|12375.00|25|USD|")}},
        {QStringLiteral("B"),
         {d1.arg(QStringLiteral("BON-200")),
          QStringLiteral("D2|2024-01-01|2024-01-07|TH|1.000|PU|76.27||"), alvarez, foreman,
          QStringLiteral("SD|100.00|4500-BP-0001|0430|6210000|"),
          QStringLiteral("T1|1284.14|15|USD|")}},
        {QStringLiteral("E"),
         {QStringLiteral("D1|1|10|NF01|AP-KLINE||1|EQ-100||||||R.OKAFOR"),
          QStringLiteral("D2|2024-01-01|2024-01-01|TH|8.0|HR|185.00||"),
          QStringLiteral("D3|X|X||CR1042|"),
          QStringLiteral("D4|CRANES - HYDRAULIC CRANE 50 TON - STANDARD OPERATING|"),
          QStringLiteral("SD|100.00|4500-77846|PH1|6210000|"),
          QStringLiteral("T1|83114.00|84|USD|")}},
    };
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    dao::Recordset headers = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
    int seen = 0;
    for (headers.MoveFirst(); !headers.EOF_(); headers.MoveNext()) {
        const QString type = vb::CStr(headers.field(QStringLiteral("INVTYPE")));
        auto it = expected.find(type);
        // the headers of the sample's month, not the register's examples
        if (it == expected.end() ||
            !vb::CStr(headers.field(QStringLiteral("INVNO"))).startsWith(QLatin1String("NF-2401-")))
            continue;
        // Labels any failure inside this iteration with the invoice type.
        SCOPED_TRACE(type.toStdString());
        ++seen;
        ScriptedPrompter prompts;
        invoicing::InvoiceRun run;
        run.load(l.dataPath, headers.Bookmark());
        run.CreateInvoice();
        EXPECT_TRUE(run.state.bolContinue);
        QFile f(l.dataDiskPath + QStringLiteral("/NF2401") + type + QStringLiteral(".txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Splitting on CR LF leaves an empty string after the final CR LF; removeLast drops it so
        // that last() is the T1 record.
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lines.removeLast();
        const QStringList got = lines.mid(3, 5) + QStringList{lines.last()};
        EXPECT_EQ(invtest::text(got), invtest::text(it->second));
    }
    // Exactly four headers must pass the filter, so a loop that skips everything cannot pass
    // silently.
    EXPECT_EQ(seen, 4);
}
