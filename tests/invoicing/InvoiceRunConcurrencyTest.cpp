// Two clerks at once: invoice runs of one data folder in two processes, and other
// users' changes while a labour run works. A run either writes exactly its own
// invoice or is refused before it touches anything; it never reads another run's
// scratch rows, and it holds no write lock while it yields.

#include "invoicing/InvoiceRun.h"
#include "library/DatabaseHelpers.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::ScriptedPrompter;

const QByteArray kOldInvoice = "OLD INVOICE\r\n";

// What one run ended with, as a process exit code.
enum RunEnd { Complete = 0, Refused = 1, Other = 2 };

struct Invoice
{
    QString bookmark, filePath;
    QByteArray file; // as a run alone writes it
    std::pair<double, double> totals;
};

class SampleSite
{
public:
    SampleSite()
    {
        const sample::Layout& l = layout();
        testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            if (vb::CStr(rs.field(QStringLiteral("INVNO"))).startsWith(QLatin1String("NF-2401-")))
                m_headers[vb::CStr(rs.field(QStringLiteral("INVTYPE")))] = rs.Bookmark();
        }
    }

    const sample::Layout& layout() const { return m_sample.layout(); }

    // The sample's header of a type, as a run alone writes it.
    Invoice invoice(const QString& type) { return alone(m_headers.at(type)); }

    // A second header like the sample's of `type`, with its own number and file.
    Invoice copy(const QString& type, const QString& fname)
    {
        const sample::Layout& l = layout();
        QString bookmark;
        {
            testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
            dao::Recordset rs = qox.table(QStringLiteral("INVLIST"));
            rs.setBookmark(m_headers.at(type));
            std::vector<std::pair<QString, vb::Variant>> values;
            const dao::Fields fields = rs.Fields();
            for (int i = 0; i < fields.Count(); ++i)
                values.emplace_back(fields.Item(i).Name(), fields.Item(i).Value());
            rs.AddNew();
            for (const auto& [name, value] : values)
                rs.setField(name, value);
            rs.setField(QStringLiteral("INVTAG"), vb::Variant::fromLong(9000 + ++m_copies));
            rs.setField(QStringLiteral("INVNO"), vb::Variant(QStringLiteral("NF-COPY-") + fname));
            rs.setField(QStringLiteral("FNAME"), vb::Variant(fname));
            rs.Update();
            bookmark = rs.LastModified();
        }
        return alone(bookmark);
    }

    QString filePath(const QString& bookmark)
    {
        testdb::OpenDb qox(layout().dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"));
        rs.setBookmark(bookmark);
        return layout().dataDiskPath + QLatin1Char('/') +
               vb::CStr(rs.field(QStringLiteral("FNAME"))).trimmed().toUpper() +
               QStringLiteral(".txt");
    }

    std::pair<double, double> totals(const QString& bookmark)
    {
        testdb::OpenDb qox(layout().dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"));
        rs.setBookmark(bookmark);
        return {vb::CDbl(rs.field(QStringLiteral("INVTOTAL"))),
                vb::CDbl(rs.field(QStringLiteral("DSCAMT")))};
    }

    // An old file and old totals the next run must replace or keep whole.
    void makeOld(const Invoice& inv)
    {
        QFile f(inv.filePath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kOldInvoice);
        f.close();
        testdb::OpenDb qox(layout().dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"));
        rs.setBookmark(inv.bookmark);
        rs.Edit();
        rs.setField(QStringLiteral("INVTOTAL"), vb::Variant::fromDouble(-1));
        rs.setField(QStringLiteral("DSCAMT"), vb::Variant::fromDouble(-1));
        rs.Update();
    }

    // One run of the header, as the window starts it (its boxes go to the
    // caller's prompter).
    RunEnd run(const QString& bookmark)
    {
        invoicing::InvoiceRun run;
        run.load(layout().dataPath, bookmark);
        run.CreateInvoice();
        if (!run.started())
            return Refused;
        const bool complete = run.state.bolContinue;
        run.unload();
        return complete ? Complete : Other;
    }

private:
    Invoice alone(const QString& bookmark)
    {
        ScriptedPrompter prompts; // the sample asks nothing
        EXPECT_EQ(run(bookmark), Complete);
        Invoice inv{bookmark, filePath(bookmark), {}, totals(bookmark)};
        QFile f(inv.filePath);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        inv.file = f.readAll();
        return inv;
    }

    testdb::SampleFolder m_sample;
    std::map<QString, QString> m_headers;
    int m_copies = 0;
};

// Runs `first` in a child process and `second` here, started together; answers how
// each ended.
std::pair<RunEnd, RunEnd> runTogether(SampleSite& site, const Invoice& first, const Invoice& second)
{
    int go[2];
    EXPECT_EQ(pipe(go), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(go[1]);
        char c = 0;
        if (read(go[0], &c, 1) != 1)
            _exit(Other);
        // Nothing may leave the child but its exit code: a test runner going on in
        // it would remove the sample folder both work in.
        try {
            ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
            _exit(site.run(first.bookmark));
        } catch (...) {
            const CaughtError e = vqCaughtError();
            std::fprintf(stderr, "child: error %d: %s\n", e.number,
                         e.description.toLocal8Bit().constData());
            _exit(Other);
        }
    }
    close(go[0]);
    ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
    const char c = 'G';
    EXPECT_EQ(write(go[1], &c, 1), 1);
    close(go[1]);
    const RunEnd here = site.run(second.bookmark);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    const RunEnd there = WIFEXITED(status) ? static_cast<RunEnd>(WEXITSTATUS(status)) : Other;
    // A refusal is told, and says why.
    for (const testsupport::PromptCall& m : prompts.messages())
        EXPECT_EQ(m.title, QStringLiteral("Invoice Creation in Progress"))
            << m.prompt.toStdString();
    return {there, here};
}

void expectExactOrUntouched(SampleSite& site, const Invoice& inv, RunEnd end)
{
    QFile f(inv.filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    if (end == Complete) {
        EXPECT_EQ(file, inv.file);
        EXPECT_EQ(site.totals(inv.bookmark), inv.totals);
    } else {
        EXPECT_EQ(end, Refused);
        EXPECT_EQ(file, kOldInvoice);
        EXPECT_EQ(site.totals(inv.bookmark), std::make_pair(-1.0, -1.0));
    }
}

TEST(InvoiceRunConcurrency, TwoRunsAtOnceWriteTheirOwnInvoiceOrTheSecondIsRefused)
{
    SampleSite site;
    const Invoice labour = site.invoice(QStringLiteral("L"));
    const Invoice labour2 = site.copy(QStringLiteral("L"), QStringLiteral("NF2401L2"));
    const Invoice lumpSum = site.invoice(QStringLiteral("S"));
    ASSERT_NE(labour.file, labour2.file);
    const struct
    {
        const char* name;
        const Invoice& first;
        const Invoice& second;
    } cases[] = {
        {"the same header twice", labour, labour},
        {"two labour headers of one job site", labour, labour2},
        {"labour and lump sum", labour, lumpSum},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            site.makeOld(c.first);
            site.makeOld(c.second);
            const auto [first, second] = runTogether(site, c.first, c.second);
            EXPECT_TRUE(first == Complete || second == Complete);
            if (&c.first == &c.second) {
                // The same header: one writes it, the other is refused.
                EXPECT_NE(first, second);
                expectExactOrUntouched(site, c.first, Complete);
                continue;
            }
            expectExactOrUntouched(site, c.first, first);
            expectExactOrUntouched(site, c.second, second);
        }
    }
}

// While a labour run gathers and writes, other users change an invoice header, a
// job profile and a lump-sum item at every yield (a connection of their own: a
// write lock held by the run would refuse them at once).
TEST(InvoiceRunConcurrency, OthersChangeHeadersProfilesAndLumpSumsAtEveryYieldOfALabourRun)
{
    SampleSite site;
    const Invoice labour = site.invoice(QStringLiteral("L"));
    const Invoice lumpSum = site.invoice(QStringLiteral("S"));
    const QString qoxPath = site.layout().dataPath + QStringLiteral("\\ZULQOX.MDB");
    int yields = 0, changes = 0;
    std::vector<std::string> refusals;
    ScriptedPrompter prompts;
    invoicing::InvoiceRun run;
    run.load(site.layout().dataPath, labour.bookmark);
    run.state.hooks.doEvents = [&] {
        ++yields;
        try {
            dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksOTHER"),
                                                               QStringLiteral("admin"), QString());
            dao::Database db = ws.OpenDatabase(qoxPath);
            dao::Recordset header = db.OpenRecordset(QStringLiteral("INVLIST"));
            header.setBookmark(lumpSum.bookmark);
            header.Edit();
            header.setField(QStringLiteral("SHIPINFO"),
                            vb::Variant(QStringLiteral("CHANGE ") + QString::number(yields)));
            header.Update();
            for (const QString& table : {QStringLiteral("JPLIST"), QStringLiteral("LUMPSUM")}) {
                dao::Recordset rs = db.OpenRecordset(table);
                rs.MoveFirst();
                rs.Edit();
                const QString field = table == QLatin1String("JPLIST") ? QStringLiteral("GLCODE")
                                                                       : QStringLiteral("UOM");
                rs.setField(field, rs.Fields(field).Value());
                rs.Update();
            }
            ws.Close();
            ++changes;
        } catch (const dao::DaoError& e) {
            refusals.push_back(std::to_string(e.number()));
        }
    };
    run.CreateInvoice();
    EXPECT_TRUE(run.state.bolContinue);
    EXPECT_GT(yields, 10);
    EXPECT_EQ(changes, yields);
    EXPECT_TRUE(refusals.empty()) << refusals.front();
}

// Another process holding ZULQOX.MDB past the wait as a labour run starts: its
// scratch table cannot be emptied, and the finished earlier invoice stays whole
// with its totals.
TEST(InvoiceRunConcurrency, ALockAtTheStartOfALabourRunKeepsTheEarlierInvoice)
{
    SampleSite site;
    const Invoice labour = site.invoice(QStringLiteral("L"));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const QString qoxPath = site.layout().dataDiskPath + QStringLiteral("/ZULQOX.MDB");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksHOLD"),
                                                               QStringLiteral("admin"), QString());
            dao::Database db = ws.OpenDatabase(qoxPath);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("QOXSETTINGS"));
            ws.BeginTrans();
            rs.AddNew();
            rs.Update(); // the file's write lock, held until the rollback
            const char c = 'L';
            [[maybe_unused]] auto n = write(ready[1], &c, 1);
            usleep((dao::kLockWaitMs + 3000) * 1000);
            ws.Rollback();
        } catch (...) {
            _exit(Other);
        }
        _exit(Complete);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK); // vqZap's own message
    prompts.answer(vb::vbOK);
    EXPECT_EQ(site.run(labour.bookmark), Other);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == Complete) << status;
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Error: vqZap"));
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Invoice Not Created"));
    EXPECT_TRUE(prompts.messages()[1].prompt.contains(QStringLiteral("LINVBUFF")));
    QFile f(labour.filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), labour.file);
    EXPECT_EQ(site.totals(labour.bookmark), labour.totals);
}

} // namespace
