// Two clerks at once: invoice runs of one data folder in two processes, and other
// users' changes while a labour run works. A run either writes exactly its own
// invoice or is refused before it touches anything; it never reads another run's
// scratch rows, and it holds no write lock while it yields.

#include "invoicing/InvoiceRun.h"
#include "library/DatabaseHelpers.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cstdio>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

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
    // caller's prompter), of the sample's data folder unless told another.
    RunEnd run(const QString& bookmark, const QString& dataPath = QString(),
               const invoicing::RunHooks& hooks = {})
    {
        invoicing::InvoiceRun run;
        run.load(dataPath.isEmpty() ? layout().dataPath : dataPath, bookmark);
        run.state.hooks = hooks;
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

// Two data folders of one user: both runs work in the user's one screen copy, so
// while one run holds it, a run of the other folder is refused before it
// touches anything (its own folder's lock is free), and goes on once it ends.
TEST(InvoiceRunConcurrency, ARunOfAnotherDataFolderWaitsForTheScreenCopy)
{
    SampleSite site;
    const Invoice labour = site.invoice(QStringLiteral("L"));
    // A second data folder like the first: the same headers, another folder.
    const QString data2 = QStringLiteral("C:\\ORVANTA\\DATA2");
    const QString data2Disk = site.layout().driveC + QStringLiteral("/ORVANTA/DATA2");
    ASSERT_TRUE(QDir().mkpath(data2Disk));
    for (const QFileInfo& f :
         QDir(site.layout().dataDiskPath).entryInfoList({QStringLiteral("*.mdb")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(f.filePath(), data2Disk + QLatin1Char('/') + f.fileName()));
    const QString file2 = data2Disk + QLatin1Char('/') + QFileInfo(labour.filePath).fileName();
    site.makeOld(labour);

    // The first run stops once it holds its locks, until it is let go on (or
    // the test ends: the pipe's close lets it go too).
    struct HeldRun
    {
        pid_t pid = -1;
        int held[2] = {-1, -1};
        int go[2] = {-1, -1};
        // Lets the run go on and answers how it ended.
        RunEnd finish()
        {
            if (go[1] >= 0)
                ::close(std::exchange(go[1], -1));
            int status = 0;
            if (pid <= 0 || waitpid(std::exchange(pid, -1), &status, 0) <= 0 || !WIFEXITED(status))
                return Other;
            return static_cast<RunEnd>(WEXITSTATUS(status));
        }
        ~HeldRun()
        {
            finish();
            for (int fd : {held[0], held[1], go[0]})
                if (fd >= 0)
                    ::close(fd);
        }
    } first;
    ASSERT_EQ(pipe(first.held), 0);
    ASSERT_EQ(pipe(first.go), 0);
    first.pid = fork();
    ASSERT_GE(first.pid, 0);
    if (first.pid == 0) {
        ::close(first.held[0]);
        ::close(first.go[1]);
        invoicing::RunHooks hooks;
        hooks.step = [&](invoicing::RunStep at) {
            if (at != invoicing::RunStep::ScreenCopyStart)
                return;
            const char c = 'H';
            [[maybe_unused]] auto n = write(first.held[1], &c, 1);
            char none = 0;
            n = read(first.go[0], &none, 1); // returns at the close too
        };
        try {
            ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
            _exit(site.run(labour.bookmark, QString(), hooks));
        } catch (...) {
            _exit(Other);
        }
    }
    ::close(std::exchange(first.held[1], -1));
    ::close(std::exchange(first.go[0], -1));
    char c = 0;
    ASSERT_EQ(read(first.held[0], &c, 1), 1);
    {
        ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
        EXPECT_EQ(site.run(labour.bookmark, data2), Refused);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Invoice Creation in Progress"));
        EXPECT_TRUE(prompts.messages()[0].prompt.startsWith(
            QStringLiteral("An invoice is being created in another window.")))
            << prompts.messages()[0].prompt.toStdString();
    }
    EXPECT_FALSE(QFile::exists(file2));
    EXPECT_EQ(first.finish(), Complete);
    expectExactOrUntouched(site, labour, Complete);

    // The screen copy free again, the other folder's run goes on.
    ScriptedPrompter prompts;
    EXPECT_EQ(site.run(labour.bookmark, data2), Complete);
    QFile f(file2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), labour.file);
}

// Two clerks with accounts of their own in one group, sharing the data folder
// (and here one drive C, so one screen copy too): every file a run leaves there
// serves the other account. Accounts of no one, made up where the tests run as
// the administrator.
constexpr gid_t kClerks = 41000;
constexpr uid_t kClerkA = 41001;
constexpr uid_t kClerkB = 41002;

// Gives a folder tree to the clerks' group, as an administrator sets up a shared
// data folder: the group reads and writes every file and folder, and a folder
// passes its group on to the files made in it.
void shareWithClerks(const QString& folder)
{
    auto share = [](const QString& path) {
        const QByteArray p = QFile::encodeName(path);
        struct stat info
        {
        };
        ASSERT_EQ(::lstat(p.constData(), &info), 0) << p.constData();
        ASSERT_EQ(::lchown(p.constData(), static_cast<uid_t>(-1), kClerks), 0);
        const mode_t add = S_ISDIR(info.st_mode) ? (S_ISGID | S_IRWXG) : (S_IRGRP | S_IWGRP);
        ASSERT_EQ(::chmod(p.constData(), (info.st_mode & 07777) | add), 0);
    };
    share(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        share(it.next());
}

// Runs `body` in a process of a clerk (group kClerks, umask 022) and answers its
// exit code; Other when the process could not become the clerk.
template <typename F> int asClerk(uid_t clerk, F&& body)
{
    const pid_t pid = fork();
    if (pid < 0)
        return Other;
    if (pid == 0) {
        const gid_t groups[] = {kClerks};
        if (::setgroups(1, groups) != 0 || ::setgid(kClerks) != 0 || ::setuid(clerk) != 0)
            _exit(Other);
        ::umask(022);
        try {
            _exit(body());
        } catch (...) {
            _exit(Other);
        }
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return Other;
    return WEXITSTATUS(status);
}

// One run of the header by a clerk; answers how it ended, its boxes told on the
// error output.
RunEnd runAsClerk(SampleSite& site, uid_t clerk, const Invoice& inv)
{
    return static_cast<RunEnd>(asClerk(clerk, [&] {
        ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
        const RunEnd end = site.run(inv.bookmark);
        for (const testsupport::PromptCall& m : prompts.messages())
            std::fprintf(stderr, "clerk %u: %s: %s\n", clerk, m.title.toLocal8Bit().constData(),
                         m.prompt.toLocal8Bit().constData());
        return end;
    }));
}

int modeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 0777)
               : -1;
}

TEST(InvoiceRunConcurrency, TwoAccountsOfOneGroupReCreateEachOthersInvoices)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "runs as two other accounts, which only the administrator can become";
    if (asClerk(kClerkA, [] { return Complete; }) != Complete)
        GTEST_SKIP() << "this system lets no process become another account (uid " << kClerkA
                     << ", gid " << kClerks << ")";
    // The temporary folders must be open to the clerks' accounts.
    QByteArray outer = QFile::encodeName(QStringLiteral("/tmp/tavrilo-clerks-XXXXXX"));
    ASSERT_TRUE(::mkdtemp(outer.data()));
    const QString outerPath = QFile::decodeName(outer);
    std::unique_ptr<SampleSite> site;
    const auto removeAll = qScopeGuard([&] {
        site.reset();
        QDir(outerPath).removeRecursively();
    });
    ASSERT_EQ(::chmod(outer.constData(), 0755), 0);
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", outer);
    site = std::make_unique<SampleSite>();
    if (hadTmpdir)
        qputenv("TMPDIR", tmpdir);
    else
        qunsetenv("TMPDIR");
    const QString sampleTemp = QFileInfo(site->layout().folder).absolutePath();
    ASSERT_TRUE(sampleTemp.startsWith(outerPath)) << sampleTemp.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(sampleTemp).constData(), 0755), 0);

    const Invoice labour = site->invoice(QStringLiteral("L"));
    const Invoice lumpSum = site->invoice(QStringLiteral("S"));
    // The clerks make the lock files afresh.
    const QString qox = site->layout().dataDiskPath + QStringLiteral("/ZULQOX.MDB");
    const QString user = site->layout().userDatabaseDiskPath;
    QFile::remove(qox + QStringLiteral("-run"));
    QFile::remove(user + QStringLiteral("-run"));
    shareWithClerks(site->layout().folder);
    const int invoiceMode = modeOf(labour.filePath);
    ASSERT_EQ(invoiceMode & 0060, 0060);

    const struct
    {
        const char* name;
        uid_t clerk;
        const Invoice& inv;
    } runs[] = {
        {"A writes the labour invoice", kClerkA, labour},
        {"B writes it again", kClerkB, labour},
        {"B writes the lump-sum invoice", kClerkB, lumpSum},
        {"A writes it again", kClerkA, lumpSum},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        site->makeOld(r.inv);
        EXPECT_EQ(runAsClerk(*site, r.clerk, r.inv), Complete);
        expectExactOrUntouched(*site, r.inv, Complete);
        EXPECT_EQ(modeOf(r.inv.filePath), invoiceMode);
    }
    // The lock files a clerk made serve the group as their databases do.
    EXPECT_EQ(modeOf(qox + QStringLiteral("-run")), modeOf(qox));
    EXPECT_EQ(modeOf(user + QStringLiteral("-run")), modeOf(user));
}

} // namespace
