// One engine error at a time, at the statements of whole runs of every invoice type
// of the sample folder: whatever fails, a run never writes another complete invoice.
// It completes with exactly the fault-free file and totals, or ends the file with
// the marker after whole groups and writes 0 and 0, or keeps the earlier file and
// totals. Every question is answered No, and a faulted run asks nothing the
// fault-free run did not: a look-up that took its error for "not found" asks a
// builder's question, which a Yes would hide by stopping the run. The sweep runs
// once as the sample stands and once with the client-code look-up table on, so
// that its look-ups fail too.

#include "SampleInvoiceRun.h"
#include "platform/dao/FaultSeam.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using testsupport::ScriptedPrompter;

const QByteArray kMarker = "ERROR. INVOICE INCOMPLETE\r\n";

// A box that asks something: what a builder shows when a look-up found nothing.
bool asks(const testsupport::PromptCall& m)
{
    return m.kind == testsupport::PromptCall::Input || m.buttons() != vb::vbOKOnly;
}

bool same(const testsupport::PromptCall& a, const testsupport::PromptCall& b)
{
    return a.title == b.title && a.prompt == b.prompt && a.style == b.style;
}

using invtest::RunOutcome;

// A sample invoice as the sweep runs it: every question answered No, and the
// seam disarmed as the run ends, with the statements it recorded kept.
class SweptInvoice
{
public:
    SweptInvoice(const sample::Layout& l, const invtest::SampleHeader& h) : m_invoice(l, h) {}

    RunOutcome run(const std::function<void()>& arm = {})
    {
        return m_invoice.run(
            arm,
            [this] {
                m_texts = dao::testing::recordedStatements();
                dao::testing::disarm();
            },
            ScriptedPrompter::AnswerNo);
    }
    QByteArray fileBytes() const { return m_invoice.fileBytes(); }
    std::pair<double, double> totals() const { return m_invoice.totals(); }

    // The statements of the last run, when it recorded them.
    std::vector<QByteArray> m_texts;

private:
    invtest::SampleInvoice m_invoice;
};

// The header records of a file, then its line groups: each D1 starts one.
struct Split
{
    QList<QByteArray> head;
    QList<QByteArray> groups; // the lines of each group joined
};
Split split(const QByteArray& file)
{
    Split s;
    QList<QByteArray> lines = file.split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.startsWith("D1|"))
            s.groups << line;
        else if (!s.groups.isEmpty() && !line.startsWith("T") && !line.startsWith("ERROR"))
            s.groups.last() += '\n' + line;
        else if (s.groups.isEmpty() && line.startsWith("H"))
            s.head << line;
    }
    return s;
}

// The fault points of a run: where each kind of statement runs first, second and
// last, and a stride over the rest. The kinds in `known` are left to the stride.
std::set<int> faultPoints(const std::vector<QByteArray>& texts, int stride,
                          const std::set<QByteArray>& known)
{
    std::map<QByteArray, std::vector<int>> where;
    for (size_t i = 0; i < texts.size(); ++i)
        if (!known.contains(texts[i]))
            where[texts[i]].push_back(static_cast<int>(i) + 1);
    std::set<int> points;
    for (const auto& [text, at] : where) {
        points.insert(at.front());
        if (at.size() > 1)
            points.insert(at[1]);
        points.insert(at.back());
    }
    for (int n = 1; n <= static_cast<int>(texts.size()); n += stride)
        points.insert(n);
    return points;
}

// The kinds of statement a run of the invoice also runs in another setting.
using KnownKinds = std::function<std::set<QByteArray>(SweptInvoice&)>;

// Sweeps the sample's eight invoices at the points of faultPoints(), with a stride of
// a run's statements / `spread`. With `known`, the kinds it names for an invoice are
// left to the stride, and an invoice whose run has no other kind is not swept.
void sweep(const sample::Layout& l, int spread, const KnownKinds& known = {})
{
    const std::vector<invtest::SampleHeader> headers = invtest::sampleHeaders(l);
    ASSERT_EQ(headers.size(), 8u);
    int swept = 0;
    for (const invtest::SampleHeader& h : headers) {
        SCOPED_TRACE(h.type.toStdString());
        SweptInvoice run(l, h);
        const std::set<QByteArray> skip = known ? known(run) : std::set<QByteArray>();
        // A first run leaves rows in the scratch tables, so that emptying them is work
        // that can fail too.
        const RunOutcome good = run.run();
        ASSERT_TRUE(good.complete);
        dao::testing::FaultScope seam;
        const RunOutcome recorded = run.run(dao::testing::recordStatements);
        ASSERT_EQ(recorded.file, good.file);
        ASSERT_TRUE(std::equal(recorded.boxes.begin(), recorded.boxes.end(), good.boxes.begin(),
                               good.boxes.end(), same));
        const std::vector<QByteArray> texts = run.m_texts;
        if (known && std::all_of(texts.begin(), texts.end(),
                                 [&skip](const QByteArray& t) { return skip.contains(t); }))
            continue;
        ++swept;
        const Split whole = split(good.file);
        ASSERT_FALSE(whole.groups.isEmpty());

        const int stride = std::max(1, static_cast<int>(texts.size()) / spread);
        for (int n : faultPoints(texts, stride, skip)) {
            SCOPED_TRACE("statement " + std::to_string(n) + " of " + std::to_string(texts.size()) +
                         ": " + texts[n - 1].left(120).toStdString());
            const QByteArray oldFile = run.fileBytes();
            const std::pair<double, double> oldTotals = run.totals();
            const RunOutcome got =
                run.run([n = n] { dao::testing::failStatement(n, dao::errDiskFull); });
            // An error is told as an error: a question the fault-free run did not ask
            // is a look-up that took its error for "not found".
            for (const testsupport::PromptCall& m : got.boxes)
                EXPECT_TRUE(!asks(m) || std::any_of(good.boxes.begin(), good.boxes.end(),
                                                    [&m](const auto& g) { return same(g, m); }))
                    << m;
            if (got.complete) {
                EXPECT_EQ(got.file, good.file);
                EXPECT_EQ(got.totals, good.totals);
            } else if (got.file == oldFile && got.totals == oldTotals) {
                // kept as it was
            } else {
                // Ended with the marker after whole groups, each as the fault-free run
                // wrote it, and 0 and 0.
                EXPECT_TRUE(got.file.endsWith(kMarker)) << got.file.right(200).toStdString();
                const Split part = split(got.file);
                EXPECT_EQ(part.head, whole.head);
                ASSERT_LE(part.groups.size(), whole.groups.size());
                EXPECT_EQ(part.groups, whole.groups.mid(0, part.groups.size()));
                EXPECT_EQ(got.totals, std::make_pair(0.0, 0.0));
            }
        }
    }
    EXPECT_GT(swept, 0);
}

TEST(InvoiceRunFaultSweep, AnEngineErrorAnywhereNeverWritesAnotherCompleteInvoice)
{
    testdb::SampleFolder sample;
    sweep(sample.layout(), 40);
}

// The sample's job profiles take the client codes from the cost-code groups; with the
// look-up table on, the builders that bill cost codes read QOXXREF instead. Each
// look-up keys on group A alone, which the sample's table holds for every code it
// bills, so the fault-free runs ask nothing. The statements the runs also run with
// the table off are swept above: here they are left to the stride.
TEST(InvoiceRunFaultSweep, WithTheClientCodeLookUpTableOn)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    const auto lookUpTable = [&l](bool on) {
        testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("JPLIST"));
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            rs.Edit();
            rs.setField(QStringLiteral("USELOOKUPTABLE"), vb::Variant::fromInteger(on ? 1 : 0));
            rs.Update();
        }
    };
    for (const sample::JobSite& site : l.sites) {
        testdb::OpenDb sys(site.diskPath + QStringLiteral("/ZULSYS.mdb"));
        dao::Recordset rs = sys.table(QStringLiteral("SYSSETTINGS"));
        rs.MoveFirst();
        rs.Edit();
        for (const char* module : {"BOQ", "PYX", "JEV"})
            for (const char* option : {"QOXL2OPTION", "QOXL3OPTION"})
                rs.setField(QString::fromLatin1(option) + QString::fromLatin1(module),
                            vb::Variant(QStringLiteral(" ")));
        rs.Update();
    }
    lookUpTable(true);
    sweep(l, 20, [&lookUpTable](SweptInvoice& run) {
        lookUpTable(false);
        dao::testing::FaultScope seam;
        run.run(dao::testing::recordStatements);
        lookUpTable(true);
        return std::set<QByteArray>(run.m_texts.begin(), run.m_texts.end());
    });
}

} // namespace
