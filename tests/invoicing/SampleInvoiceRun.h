#pragma once
// Whole runs of the sample folder's eight invoices of January 2024
// ("NF-2401-<type>", file NF2401<type>.txt in the data folder), judged by what
// they leave: the file, INVLIST's totals, the complete flag and the boxes shown.
//
//   testdb::SampleFolder sample;
//   for (const invtest::SampleHeader& h : invtest::sampleHeaders(sample.layout())) {
//       invtest::SampleInvoice invoice(sample.layout(), h);
//       const invtest::RunOutcome good = invoice.run();
//       ...
//   }

#include "invoicing/InvoiceRun.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <functional>
#include <utility>
#include <vector>

namespace invtest {

struct SampleHeader
{
    QString type;
    QString bookmark; // of its INVLIST record
};

// The sample's invoices in INVTAG order.
inline std::vector<SampleHeader> sampleHeaders(const sample::Layout& l)
{
    std::vector<SampleHeader> headers;
    testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    dao::Recordset rs = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        if (vb::CStr(rs.field(QStringLiteral("INVNO"))).startsWith(QLatin1String("NF-2401-")))
            headers.push_back({vb::CStr(rs.field(QStringLiteral("INVTYPE"))), rs.Bookmark()});
    }
    return headers;
}

struct RunOutcome
{
    QByteArray file;
    std::pair<double, double> totals; // INVTOTAL, DSCAMT
    bool complete = false;
    std::vector<testsupport::PromptCall> boxes;
};

class SampleInvoice
{
public:
    SampleInvoice(const sample::Layout& l, const SampleHeader& h)
        : m_layout(l), m_bookmark(h.bookmark),
          m_filePath(l.dataDiskPath + QStringLiteral("/NF2401") + h.type + QStringLiteral(".txt"))
    {
    }

    // The run, with `arm` called once the window's load is done and `ended` as
    // soon as the run has ended, before the window's unload. Every box (message
    // or input) is recorded and answered as `answers` says: the caller judges
    // each one.
    RunOutcome run(const std::function<void()>& arm = {}, const std::function<void()>& ended = {},
                   testsupport::ScriptedPrompter::Mode answers =
                       testsupport::ScriptedPrompter::AnswerDefaults) const
    {
        testsupport::ScriptedPrompter prompts(answers);
        invoicing::InvoiceRun run;
        run.load(m_layout.dataPath, m_bookmark);
        if (arm)
            arm();
        run.CreateInvoice();
        if (ended)
            ended();
        const bool complete = run.state.bolContinue;
        run.unload();
        return {fileBytes(), totals(), complete, prompts.calls()};
    }

    QByteArray fileBytes() const
    {
        QFile f(m_filePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::pair<double, double> totals() const
    {
        testdb::OpenDb qox(m_layout.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"));
        rs.setBookmark(m_bookmark);
        return {vb::CDbl(rs.field(QStringLiteral("INVTOTAL"))),
                vb::CDbl(rs.field(QStringLiteral("DSCAMT")))};
    }

private:
    const sample::Layout& m_layout;
    QString m_bookmark, m_filePath;
};

} // namespace invtest
