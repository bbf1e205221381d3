// A field rebuild interrupted by the user's Cancel or by the end of the
// process: every index keeps its flags and order, no record changes, and the
// next run finishes the work. An engine error at any statement of an update
// loses no index either, and is always told.

#include "DefinitionsFixture.h"
#include "RunFixture.h"
#include "platform/dao/FaultSeam.h"
#include "support/StoppedProcess.h"
#include "support/prompter/ScriptedPrompter.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace definitions;
using deftest::kTarget;
using deftest::RunTest;

namespace {

// Copies of database files taken once and put back before each run of a
// sweep, so that every run starts from the same files.
class PristineFiles
{
public:
    explicit PristineFiles(const QStringList& files) : m_files(files)
    {
        for (const QString& f : m_files)
            EXPECT_TRUE(QFile::copy(f, f + QStringLiteral(".orig"))) << f.toStdString();
    }
    void restore() const
    {
        for (const QString& f : m_files) {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(f + QLatin1String(suffix));
            EXPECT_TRUE(QFile::copy(f + QStringLiteral(".orig"), f)) << f.toStdString();
        }
    }

private:
    QStringList m_files;
};

// Every field of T (by name: a rebuilt field comes last until the field
// order is set) and its indexes in collection order, with the flags a wanted
// definition cannot give back (P primary, U unique, I ignore nulls, R
// required, "-" a descending key).
QStringList definition(const QString& path)
{
    QStringList out;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace("wksLOOK", "admin", "", dao::dbUseJet);
    dao::Database db = ws.OpenDatabase(path);
    dao::TableDef td = db.TableDefs("T");
    for (int f = 0; f < td.Fields().Count(); ++f)
        out << QStringLiteral("%1 %2 %3")
                   .arg(td.Fields(f).Name())
                   .arg(td.Fields(f).Type())
                   .arg(td.Fields(f).Size());
    out.sort();
    for (int i = 0; i < td.Indexes().Count(); ++i) {
        const dao::Index ix = td.Indexes(i);
        QStringList keys;
        for (int k = 0; k < ix.Fields().Count(); ++k) {
            const dao::Field key = ix.Fields().Item(k);
            keys << ((key.Attributes() & dao::dbDescending) ? QStringLiteral("-") : QString()) +
                        key.Name();
        }
        out << QStringLiteral("!%1 %2%3%4%5%6")
                   .arg(ix.Name(), keys.join(QLatin1Char(',')),
                        ix.Primary() ? QStringLiteral(" P") : QString(),
                        ix.Unique() ? QStringLiteral(" U") : QString(),
                        ix.IgnoreNulls() ? QStringLiteral(" I") : QString(),
                        ix.Required() ? QStringLiteral(" R") : QString());
    }
    db.Close();
    ws.Close();
    return out;
}

QStringList records(const QString& path)
{
    QStringList out;
    for (const testdb::Row& r : testdb::readRows(path, "T", {"K", "A", "B"}))
        out << QStringLiteral("%1|%2|%3")
                   .arg(vb::CStr(r[0]), vb::CStr(r[1]).trimmed(),
                        r[2].isNull() ? QString() : vb::CStr(r[2]).trimmed());
    return out;
}

const QStringList kIndexes{"!PrimaryKey K P U R", "!ByA -A U I", "!ByB B,K"};
const QStringList kRecords{"1|ANNA|X", "2|BORIS|", "3|CLARA|Z"};

QStringList wanted(int sizeA, int sizeB)
{
    return QStringList{QStringLiteral("A 10 %1").arg(sizeA), QStringLiteral("B 10 %1").arg(sizeB),
                       "K 4 4"} +
           kIndexes;
}

// (A rebuilt field holds no Null: an empty value becomes the field's blanks.)
// T with two text fields whose size grows: two rebuilds, each under indexes
// whose flags the wanted indexes do not carry.
class InterruptTest : public RunTest
{
protected:
    void SetUp() override
    {
        folder.listDatabases({{"JOB", "DBPATHS"}});
        folder.addWanted(QStringLiteral("JOB"),
                         {{"T", "K", 4, 4, 0}, {"T", "A", 20, 10, 1}, {"T", "B", 30, 10, 2}});
        folder.addWantedIndex("JOB", "T", "PrimaryKey", {"K"});
        folder.addWantedIndex("JOB", "T", "ByA", {"A"});
        folder.addWantedIndex("JOB", "T", "ByB", {"B", "K"});
        folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
        path = folder.target(kTarget, "table T\n  field K Long\n  field A Text 10\n"
                                      "  field B Text 10\n"
                                      "  index PrimaryKey primary unique : K\n"
                                      "  index ByA unique ignorenulls : A desc\n"
                                      "  index ByB : B, K\n");
        testdb::addRows(path, "T", {"K", "A", "B"},
                        {{testdb::Lng(1), vb::Variant("ANNA"), vb::Variant("X")},
                         {testdb::Lng(2), vb::Variant("BORIS"), testdb::Null()},
                         {testdb::Lng(3), vb::Variant("CLARA"), vb::Variant("Z")}});
        ASSERT_EQ(definition(path), wanted(10, 10));
    }
    // A second, undisturbed run brings T to its wanted definition.
    void expectASecondRunFinishes()
    {
        host = {};
        runOver(1);
        EXPECT_TRUE(host.questions.isEmpty()) << host.questions.join(',').toStdString();
        EXPECT_EQ(definition(path), wanted(20, 30));
        EXPECT_EQ(records(path), kRecords);
    }
    QString path;
};

TEST_F(InterruptTest, ACancelAfterTheFirstFieldLeavesEveryIndexWithItsFlags)
{
    host.onLog = [&](const LogRow& r) {
        if (r.fieldName == QLatin1String("A") && host.run)
            host.run->cancel();
    };
    runOver(1);
    EXPECT_FALSE(runFlag);
    EXPECT_EQ(folder.log().front().action, QStringLiteral("Changed Field Size.  "));
    EXPECT_EQ(definition(path), wanted(20, 10));
    EXPECT_EQ(records(path), kRecords);
    host.onLog = nullptr;
    expectASecondRunFinishes();
}

// An engine error in a rebuild, and the user's answer to "go on?": No ends the
// run with the fields done kept, Yes skips the rest of the table; either way
// every index stays with its flags and the next run finishes the work.
struct ErrorCase
{
    const char* name;
    bool inSecondField; // the second rebuild's first write fails, else the first's
    int error;
    bool goOn; // the answer
    const char* question;
    int closes;
    int sizeA;              // A's size after the run (B is skipped or not reached)
    const char* lastLogged; // the log's last action; nullptr: not looked at
};
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class InterruptErrorTest : public InterruptTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(InterruptErrorTest, LeavesEveryIndexAndTheNextRunFinishes)
{
    const ErrorCase& c = GetParam();
    dao::testing::FaultScope fault;
    if (c.inSecondField) {
        host.onLog = [&](const LogRow& r) {
            if (r.fieldName == QLatin1String("A"))
                dao::testing::failWriteTo(QStringLiteral("T"), c.error);
        };
    } else {
        dao::testing::failWriteTo(QStringLiteral("T"), c.error);
    }
    host.answers = {c.goOn};
    runOver(1);
    EXPECT_EQ(host.questions, QStringList{QLatin1String(c.question)});
    EXPECT_EQ(host.closes, c.closes);
    EXPECT_EQ(definition(path), wanted(c.sizeA, 10));
    EXPECT_EQ(records(path), kRecords);
    if (c.lastLogged) {
        EXPECT_EQ(folder.log().back().action, QLatin1String(c.lastLogged));
    }
    host.onLog = nullptr;
    expectASecondRunFinishes();
}

INSTANTIATE_TEST_SUITE_P(
    Answers, InterruptErrorTest,
    ::testing::Values(ErrorCase{"NoInTheSecondFieldLeavesTheFirstDone", true, dao::errDiskIO, false,
                                "frmDBUDDU ChangeFieldSize 3043", 1, 20, nullptr},
                      ErrorCase{"YesSkipsTheRestOfTheTable", false, dao::errCouldNotUpdateLocked,
                                true, "frmDBUDDU ChangeFieldSize 3218", 0, 10,
                                "DATABASE DEFINITION UPDATE INCOMPLETE."}),
    [](const auto& info) { return std::string(info.param.name); });

// How long a killed run may take at most, however loaded the machine: its
// alarm ends one that was never killed and never ends by itself.
constexpr unsigned kKilledRunSeconds = 120;

TEST_F(InterruptTest, AProcessKilledAtAnyStatementOfTheRebuildsLeavesTheTableWhole)
{
    // The statements of the two rebuilds, counted in an undisturbed run on a
    // copy of the same folder's files.
    const PristineFiles pristine({path, folder.zuldef()});
    int first = 0;
    int last = 0;
    {
        dao::testing::FaultScope counting;
        dao::testing::countStatements();
        host.onLog = [&](const LogRow&) { last = dao::testing::statementsRun(); };
        host.onYield = [&] {
            if (first == 0 && host.recordLabels)
                first = dao::testing::statementsRun();
        };
        runOver(1);
        host = {};
        ASSERT_EQ(definition(path), wanted(20, 30));
    }
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);

    const int stride = std::max(1, (last - first) / 40);
    for (int n = first - 5; n <= last + 1; n += stride) {
        pristine.restore();
        testsupport::StoppedProcess killed(kKilledRunSeconds, [&](const auto&) {
            dao::testing::atStatement(n, [] { ::kill(::getpid(), SIGKILL); });
            runOver(1);
            return 0;
        });
        const int status = killed.wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << n;
        const QStringList after = definition(path);
        EXPECT_TRUE(after == wanted(10, 10) || after == wanted(20, 10) || after == wanted(20, 30))
            << n << ": " << after.join(" | ").toStdString();
        EXPECT_EQ(records(path), kRecords) << n;
        expectASecondRunFinishes();
        if (HasFailure())
            break;
    }
}

// ---- one engine error at every statement ---------------------------------------------

// The boxes the library's look-ups show when they trap an error: a look-up
// that shows one has answered "found nothing" to its caller.
bool isLookupBox(const testsupport::PromptCall& c)
{
    return c.title == QLatin1String("Error") || c.title == QLatin1String("vq NullCheck Error");
}

const QStringList kSweepIndexes{"!PrimaryKey K P U R", "!ByA -A,K U I"};
QStringList sweepDefinition(int sizeA)
{
    return QStringList{QStringLiteral("A 10 %1").arg(sizeA), "K 4 4"} + kSweepIndexes;
}

// T of two records whose A grows: one rebuild, under an index with flags the
// wanted indexes do not carry. The answer to every error question is the
// test's parameter.
class FaultSweepTest : public RunTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        folder.listDatabases({{"JOB", "DBPATHS"}});
        folder.addWanted(QStringLiteral("JOB"), {{"T", "K", 4, 4, 0}, {"T", "A", 20, 10, 1}});
        folder.addWantedIndex("JOB", "T", "PrimaryKey", {"K"});
        folder.addWantedIndex("JOB", "T", "ByA", {"A", "K"});
        folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
        path = folder.target(kTarget, "table T\n  field K Long\n  field A Text 10\n"
                                      "  index PrimaryKey primary unique : K\n"
                                      "  index ByA unique ignorenulls : A desc, K\n");
        testdb::addRows(path, "T", {"K", "A"},
                        {{testdb::Lng(1), vb::Variant("ANNA")}, {testdb::Lng(2), testdb::Null()}});
        ASSERT_EQ(definition(path), sweepDefinition(10));
    }
    QString path;
};

TEST_P(FaultSweepTest, AnErrorAtAnyStatementLosesNoIndexAndNothingSilently)
{
    const bool goOn = GetParam();
    const PristineFiles pristine({path, folder.zuldef()});
    // (A rebuilt A holds blanks where it held Null.)
    auto rows = [&] {
        QStringList out;
        for (const testdb::Row& r : testdb::readRows(path, "T", {"K", "A"}))
            out << vb::CStr(r[0]) + QLatin1Char('|') +
                       (r[1].isNull() ? QString() : vb::CStr(r[1]).trimmed());
        return out;
    };
    int statements = 0;
    {
        dao::testing::FaultScope counting;
        host.onRunStarting = [] { dao::testing::countStatements(); };
        runOver(1);
        statements = dao::testing::statementsRun();
        ASSERT_EQ(definition(path), sweepDefinition(20));
    }
    ASSERT_GT(statements, 0);

    testsupport::ScriptedPrompter boxes(testsupport::ScriptedPrompter::AnswerDefaults);
    for (int n = 1; n <= statements; ++n) {
        SCOPED_TRACE(n);
        pristine.restore();
        host = {};
        host.answers = {goOn, goOn, goOn};
        boxes.clearCalls();
        {
            dao::testing::FaultScope fault;
            host.onRunStarting = [n] { dao::testing::failStatement(n, dao::errDiskFull); };
            runOver(1);
            EXPECT_TRUE(dao::testing::fired());
        }
        for (const testsupport::PromptCall& c : boxes.calls())
            EXPECT_FALSE(isLookupBox(c)) << c;
        const QStringList after = definition(path);
        EXPECT_TRUE(after == sweepDefinition(10) || after == sweepDefinition(20))
            << after.join(" | ").toStdString();
        EXPECT_EQ(rows(), (QStringList{"1|ANNA", "2|"}));
        const std::vector<LogRow> log = folder.log();
        const bool incomplete = std::any_of(log.begin(), log.end(), [](const LogRow& r) {
            return r.action == QLatin1String("DATABASE DEFINITION UPDATE INCOMPLETE.");
        });
        if (after != sweepDefinition(20)) {
            // Told: a question, a box, or the database logged incomplete.
            EXPECT_TRUE(!host.questions.isEmpty() || !boxes.calls().empty());
            if (host.line2 == QLatin1String("Database Definitions Have Been Updated.")) {
                EXPECT_TRUE(incomplete);
            }
        }
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, FaultSweepTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

} // namespace
