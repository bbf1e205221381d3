// One engine error at a time, at the statements of whole runs of every invoice type
// of the sample folder: whatever fails, a run never writes another complete invoice.
// It completes with exactly the fault-free file and totals, or ends the file with
// the marker after whole groups and writes 0 and 0, or keeps the earlier file and
// totals.

#include "invoicing/InvoiceRun.h"
#include "platform/dao/FaultSeam.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using testsupport::ScriptedPrompter;

const QByteArray kMarker = "ERROR. INVOICE INCOMPLETE\r\n";

struct Outcome
{
    QByteArray file;
    std::pair<double, double> totals;
    bool complete = false;
};

class SampleRun
{
public:
    SampleRun(const sample::Layout& l, const QString& bookmark, const QString& filePath)
        : m_layout(l), m_bookmark(bookmark), m_filePath(filePath)
    {
    }

    // The run, with the seam armed by `arm` once the window's load is done.
    Outcome run(const std::function<void()>& arm = {})
    {
        // Questions a fault may raise get their default answer; what matters is the
        // file and the totals.
        ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
        invoicing::InvoiceRun run;
        run.load(m_layout.dataPath, m_bookmark);
        if (arm)
            arm();
        run.CreateInvoice();
        m_texts = dao::testing::recordedStatements();
        dao::testing::disarm();
        const bool complete = run.state.bolContinue;
        run.unload();
        return {fileBytes(), totals(), complete};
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

    // The statements of the last run, when it recorded them.
    std::vector<QByteArray> m_texts;

private:
    const sample::Layout& m_layout;
    QString m_bookmark, m_filePath;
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
// last, and a stride over the rest.
std::set<int> faultPoints(const std::vector<QByteArray>& texts, int stride)
{
    std::map<QByteArray, std::vector<int>> where;
    for (size_t i = 0; i < texts.size(); ++i)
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

TEST(InvoiceRunFaultSweep, AnEngineErrorAnywhereNeverWritesAnotherCompleteInvoice)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    std::vector<std::pair<QString, QString>> headers; // type, bookmark
    {
        testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            if (vb::CStr(rs.field(QStringLiteral("INVNO"))).startsWith(QLatin1String("NF-2401-")))
                headers.emplace_back(vb::CStr(rs.field(QStringLiteral("INVTYPE"))), rs.Bookmark());
        }
    }
    ASSERT_EQ(headers.size(), 8u);
    for (const auto& [type, bookmark] : headers) {
        SCOPED_TRACE(type.toStdString());
        SampleRun run(l, bookmark,
                      l.dataDiskPath + QStringLiteral("/NF2401") + type + QStringLiteral(".txt"));
        // A first run leaves rows in the scratch tables, so that emptying them is work
        // that can fail too.
        const Outcome good = run.run();
        ASSERT_TRUE(good.complete);
        dao::testing::FaultScope seam;
        ASSERT_EQ(run.run(dao::testing::recordStatements).file, good.file);
        const std::vector<QByteArray> texts = run.m_texts;
        const Split whole = split(good.file);
        ASSERT_FALSE(whole.groups.isEmpty());

        const int stride = std::max(1, static_cast<int>(texts.size()) / 40);
        for (int n : faultPoints(texts, stride)) {
            SCOPED_TRACE("statement " + std::to_string(n) + " of " + std::to_string(texts.size()) +
                         ": " + texts[n - 1].left(120).toStdString());
            const QByteArray oldFile = run.fileBytes();
            const std::pair<double, double> oldTotals = run.totals();
            const Outcome got =
                run.run([n = n] { dao::testing::failStatement(n, dao::errDiskFull); });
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
}

} // namespace
