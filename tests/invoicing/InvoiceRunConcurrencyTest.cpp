// Two clerks at once: invoice runs of one data folder in two processes, and other
// users' changes while a labour run works. A run either writes exactly its own
// invoice or is refused before it touches anything; it never reads another run's
// scratch rows, and it holds no write lock while it yields.

#include "invoicing/InvoiceRun.h"
#include "library/DatabaseHelpers.h"
#include "support/StoppedProcess.h"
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
#include <optional>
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

// The invoice as a run alone writes it: its file and its totals.
void expectWritten(SampleSite& site, const Invoice& inv)
{
    QFile f(inv.filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), inv.file);
    EXPECT_EQ(site.totals(inv.bookmark), inv.totals);
}

// The invoice as makeOld left it: no run wrote its file or its totals.
void expectUntouched(SampleSite& site, const Invoice& inv)
{
    QFile f(inv.filePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kOldInvoice);
    EXPECT_EQ(site.totals(inv.bookmark), std::make_pair(-1.0, -1.0));
}

// How long a child process may take at most, however loaded the machine: should
// the test never let it go on (or never hear it), the alarm ends it.
constexpr unsigned kChildSeconds = 180;

// A run of one header in a child process that stops once it holds its run locks
// (the screen copy and the job site, before it touches anything) and waits there
// until it is let go on: a run started meanwhile always meets it. Its exit code
// is how it ended.
class HeldRun : public testsupport::StoppedProcess
{
public:
    HeldRun(SampleSite& site, const Invoice& inv)
        : StoppedProcess(kChildSeconds, [&](const Inside& child) {
              invoicing::RunHooks hooks;
              hooks.step = [&](invoicing::RunStep at) {
                  if (at == invoicing::RunStep::ScreenCopyStart)
                      child.stop();
              };
              try {
                  ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
                  const RunEnd end = site.run(inv.bookmark, QString(), hooks);
                  for (const testsupport::PromptCall& m : prompts.messages())
                      std::fprintf(stderr, "held run: %s: %s\n", m.title.toLocal8Bit().constData(),
                                   m.prompt.toLocal8Bit().constData());
                  return int(end);
              } catch (...) {
                  const CaughtError e = vqCaughtError();
                  std::fprintf(stderr, "held run: error %d: %s\n", e.number,
                               e.description.toLocal8Bit().constData());
                  return int(Other);
              }
          })
    {
    }

    // Waits until the run holds its locks; false when it ended (or never
    // started) without reaching its hold.
    bool held() { return stopped(); }
    // Whether the run is still at its hold: it has neither gone on nor ended.
    bool stillHeld() const { return stillStopped(); }
    // Lets the run go on and answers how it ended.
    RunEnd finish()
    {
        const int code = StoppedProcess::finish();
        return code < 0 ? Other : static_cast<RunEnd>(code);
    }
};

// A run locks the whole data folder (its scratch tables, its invoice files and
// their totals) and its user's one screen copy. So while a run of one header
// holds its locks, a run of any header of the same data folder is refused
// before it touches anything: the same header, another labour header of the
// job site, a lump sum. In another window of the same user the screen copy
// refuses it first; on another clerk's computer (a screen copy of its own, the
// same data folder on the network) the job site does. Once the first has ended,
// the second goes on and writes its own invoice.
TEST(InvoiceRunConcurrency, TwoRunsAtOnceTheFirstWritesItsInvoiceAndTheSecondIsRefused)
{
    SampleSite site;
    const Invoice labour = site.invoice(QStringLiteral("L"));
    const Invoice labour2 = site.copy(QStringLiteral("L"), QStringLiteral("NF2401L2"));
    const Invoice lumpSum = site.invoice(QStringLiteral("S"));
    ASSERT_NE(labour.file, labour2.file);

    // Another clerk's drive C: a user database of its own, and the same data
    // folder and job sites, as a share on the network shows them.
    const sample::Layout& l = site.layout();
    const QString otherDriveC = l.folder + QStringLiteral("/drive_c_other");
    ASSERT_TRUE(QDir().mkpath(otherDriveC + QStringLiteral("/ZULUSER")));
    ASSERT_TRUE(
        QFile::copy(l.userDatabaseDiskPath, otherDriveC + QStringLiteral("/ZULUSER/ZULUSER.MDB")));
    ASSERT_TRUE(QFile::link(l.driveC + QStringLiteral("/ORVANTA"),
                            otherDriveC + QStringLiteral("/ORVANTA")));

    const QString inAnotherWindow =
        QStringLiteral("An invoice is being created in another window.\r\n"
                       "Try again when it has finished.");
    const QString forThisJobSite =
        QStringLiteral("An invoice is being created for this job site by another user or in "
                       "another window: C:\\ORVANTA\\DATA\r\nTry again when it has finished.");
    const struct
    {
        const char* name;
        const Invoice& first;
        const Invoice& second;
        bool anotherComputer; // the second run's
        const QString& refusal;
    } cases[] = {
        {"the same header twice, in another window", labour, labour, false, inAnotherWindow},
        {"the same header twice, by another clerk", labour, labour, true, forThisJobSite},
        {"two labour headers of one job site, in another window", labour, labour2, false,
         inAnotherWindow},
        {"two labour headers of one job site, by another clerk", labour, labour2, true,
         forThisJobSite},
        {"labour and lump sum, in another window", labour, lumpSum, false, inAnotherWindow},
        {"labour and lump sum, by another clerk", labour, lumpSum, true, forThisJobSite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.makeOld(c.first);
        site.makeOld(c.second);
        // The second run, here: on the other clerk's drive C when it is theirs.
        const auto runSecond = [&] {
            std::optional<testdb::ScopedDrive> drive;
            if (c.anotherComputer)
                drive.emplace(QLatin1Char('C'), otherDriveC);
            return site.run(c.second.bookmark);
        };
        {
            HeldRun first(site, c.first);
            ASSERT_TRUE(first.held()) << "the first run ended before it held its locks";
            {
                ScriptedPrompter prompts;
                prompts.expectMessage(QStringLiteral("Invoice Creation in Progress"), c.refusal);
                EXPECT_EQ(runSecond(), Refused);
            }
            EXPECT_TRUE(first.stillHeld()) << "the first run went on before the second ended";
            expectUntouched(site, c.second);
            EXPECT_EQ(first.finish(), Complete);
        }
        expectWritten(site, c.first);
        if (&c.first != &c.second)
            expectUntouched(site, c.second);

        // The first ended: the second goes on.
        site.makeOld(c.second);
        ScriptedPrompter prompts;
        EXPECT_EQ(runSecond(), Complete);
        expectWritten(site, c.second);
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
// with its totals. The lock is held until the run has ended, however long a
// loaded machine makes it take to reach the scratch table.
TEST(InvoiceRunConcurrency, ALockAtTheStartOfALabourRunKeepsTheEarlierInvoice)
{
    SampleSite site;
    const Invoice labour = site.invoice(QStringLiteral("L"));
    const QString qoxPath = site.layout().dataDiskPath + QStringLiteral("/ZULQOX.MDB");
    testsupport::StoppedProcess holder(kChildSeconds, [&](const auto& child) {
        try {
            dao::Workspace ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksHOLD"),
                                                               QStringLiteral("admin"), QString());
            dao::Database db = ws.OpenDatabase(qoxPath);
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("QOXSETTINGS"));
            ws.BeginTrans();
            rs.AddNew();
            rs.Update(); // the file's write lock, held until the rollback
            child.stop();
            ws.Rollback();
        } catch (...) {
            return int(Other);
        }
        return int(Complete);
    });
    ASSERT_TRUE(holder.stopped()) << "the other process ended before it held the lock";
    ScriptedPrompter prompts;
    prompts.answer(vb::vbOK); // vqZap's own message
    prompts.answer(vb::vbOK);
    EXPECT_EQ(site.run(labour.bookmark), Other);
    EXPECT_EQ(holder.finish(), Complete);
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Error: vqZap"));
    EXPECT_EQ(prompts.messages()[1].title, QStringLiteral("Invoice Not Created"));
    EXPECT_TRUE(prompts.messages()[1].prompt.contains(QStringLiteral("LINVBUFF")));
    expectWritten(site, labour);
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

    HeldRun first(site, labour);
    ASSERT_TRUE(first.held()) << "the first run ended before it held its locks";
    {
        ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
        EXPECT_EQ(site.run(labour.bookmark, data2), Refused);
        ASSERT_EQ(prompts.messages().size(), 1u);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Invoice Creation in Progress"));
        EXPECT_TRUE(prompts.messages()[0].prompt.startsWith(
            QStringLiteral("An invoice is being created in another window.")))
            << prompts.messages()[0].prompt.toStdString();
    }
    EXPECT_TRUE(first.stillHeld()) << "the first run went on before the second ended";
    EXPECT_FALSE(QFile::exists(file2));
    EXPECT_EQ(first.finish(), Complete);
    expectWritten(site, labour);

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
        ::alarm(kChildSeconds);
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
        expectWritten(*site, r.inv);
        EXPECT_EQ(modeOf(r.inv.filePath), invoiceMode);
    }
    // The lock files a clerk made serve the group as their databases do.
    EXPECT_EQ(modeOf(qox + QStringLiteral("-run")), modeOf(qox));
    EXPECT_EQ(modeOf(user + QStringLiteral("-run")), modeOf(user));
}

} // namespace
