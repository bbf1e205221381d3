#include "library/TagCounters.h"

#include "LibraryDataFixture.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace librarytest;
using testsupport::ScriptedPrompter;
using vb::Variant;

namespace {

const int kCounterCritical = vb::vbOKOnly + vb::vbCritical;

class TagCountersTest : public LibraryDataTest
{
protected:
    void SetUp() override
    {
        LibraryDataTest::SetUp();
        createFromSchema("ZULQOX.MDB", {"QOXTAGS"});
    }
    // The counter rows of QOXTAGS as (INVTAG, JPTAG).
    std::vector<Row> counters() { return rows("ZULQOX.MDB", "QOXTAGS", {"INVTAG", "JPTAG"}); }
};

TEST_F(TagCountersTest, TheCounterHoldsTheNextTagAndZeroOrNullCountsAsOne)
{
    const struct
    {
        const char* label;
        std::optional<Variant> stored; // nullopt: no row at all
        qint32 prefix;
        qint32 tag;
        qint32 after;
    } cases[] = {
        {"empty table", std::nullopt, 0, 1, 2},
        {"Null", Variant(), 0, 1, 2},
        {"zero", Variant::fromLong(0), 0, 1, 2},
        {"41", Variant::fromLong(41), 0, 41, 42},
        {"prefix 3", Variant::fromLong(7), 3, 3000007, 8},
        {"one below the top", Variant::fromLong(2147483646), 0, 2147483646, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        createFromSchema("ZULQOX.MDB", {"QOXTAGS"}, c.label);
        const QString sub = folder() + "/" + c.label;
        if (c.stored) {
            dao::Workspace w = dao::DBEngine::CreateWorkspace("wksT", "admin", "");
            dao::Recordset rs = w.OpenDatabase(sub + "/ZULQOX.MDB").OpenRecordset("QOXTAGS");
            rs.AddNew();
            if (!c.stored->isEmpty())
                rs.Fields("INVTAG") = *c.stored;
            rs.Update();
            w.Close();
        }
        ScriptedPrompter prompter;
        EXPECT_EQ(vqGetNewTag(sub, "INVTAG", "ZULQOX.MDB", "QOXTAGS", c.prefix), c.tag);

        dao::Workspace w = dao::DBEngine::CreateWorkspace("wksT", "admin", "");
        dao::Recordset rs = w.OpenDatabase(sub + "/ZULQOX.MDB").OpenRecordset("QOXTAGS");
        EXPECT_EQ(rs.RecordCount(), 1);
        rs.MoveFirst();
        EXPECT_TRUE(rs.Fields("INVTAG").Value().sameAs(Variant::fromLong(c.after)));
        // The other counter of the row is not touched.
        EXPECT_TRUE(rs.Fields("JPTAG").Value().isNull());
        w.Close();
    }
}

TEST_F(TagCountersTest, SuccessiveDrawsNeverRepeatATag)
{
    ScriptedPrompter prompter;
    EXPECT_EQ(vqGetNewTag(folder(), "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0), 1);
    EXPECT_EQ(vqGetNewTag(folder(), "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0), 2);
    EXPECT_EQ(vqGetNewTag(folder(), "JPTAG", "ZULQOX.MDB", "QOXTAGS", 0), 1);
    EXPECT_EQ(vqGetNewTag(folder(), "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0), 3);
    ASSERT_EQ(counters().size(), 1u);
    EXPECT_TRUE(counters()[0][0].sameAs(Variant::fromLong(4)));
    EXPECT_TRUE(counters()[0][1].sameAs(Variant::fromLong(2)));
}

TEST_F(TagCountersTest, ATagBeyondTheRangeIsRefusedAndTheCounterKept)
{
    const struct
    {
        const char* label;
        qint32 stored;
        qint32 prefix;
    } cases[] = {
        {"counter at the top", 2147483647, 0},
        {"prefix and counter beyond the top", 483648, 2147},
        {"negative prefix beyond the bottom", 1, -2148},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        createFromSchema("ZULQOX.MDB", {"QOXTAGS"}, c.label);
        const QString sub = folder() + "/" + c.label;
        addRows(QString(c.label) + "/ZULQOX.MDB", "QOXTAGS", {"INVTAG"},
                {{Variant::fromLong(c.stored)}});
        ScriptedPrompter prompter;
        prompter.expectMessage("Error: vqGetNewTag",
                               "Attempt to Assign New Tag Number Failed.\r\nOverflow",
                               kCounterCritical);
        EXPECT_EQ(vqGetNewTag(sub, "INVTAG", "ZULQOX.MDB", "QOXTAGS", c.prefix), 0);
        const auto after = rows(QString(c.label) + "/ZULQOX.MDB", "QOXTAGS", {"INVTAG"});
        ASSERT_EQ(after.size(), 1u);
        EXPECT_TRUE(after[0][0].sameAs(Variant::fromLong(c.stored)));
    }
}

TEST_F(TagCountersTest, AMissingDatabaseTableOrFieldGivesTheEnginesDescriptionAndZero)
{
    const struct
    {
        const char* label;
        QString file;
        QString table;
        QString field;
        QString description;
    } cases[] = {
        {"no database", "NONE.MDB", "QOXTAGS", "INVTAG",
         dao::DaoError::standardDescription(dao::errFileNotFound, folder() + "\\NONE.MDB")},
        {"no table", "ZULQOX.MDB", "NOTAGS", "INVTAG",
         dao::DaoError::standardDescription(dao::errTableNotFound, "NOTAGS")},
        {"no field", "ZULQOX.MDB", "QOXTAGS", "NOTAG",
         dao::DaoError::standardDescription(dao::errItemNotFound)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedPrompter prompter;
        prompter.expectMessage("Error: vqGetNewTag",
                               "Attempt to Assign New Tag Number Failed.\r\n" + c.description,
                               kCounterCritical);
        EXPECT_EQ(vqGetNewTag(folder(), c.field, c.file, c.table, 0), 0);
    }
    // Nothing was added to the counter table by the failed draws.
    EXPECT_TRUE(counters().empty());
}

TEST_F(TagCountersTest, EmptyNamesMeanMainMdbAndSystagsAndABlankFolderTheCurrentOne)
{
    createFromSchema("MAIN.mdb", {"SYSTAGS"});
    files::setCurrentFolder(folder());
    ScriptedPrompter prompter;
    EXPECT_EQ(vqGetNewTag(" ", "CCTAG", "", "", 0), 1);
    EXPECT_EQ(vqGetNewTag(folder(), "CCTAG", "", "", 0), 2);
    const auto after = rows("MAIN.mdb", "SYSTAGS", {"CCTAG"});
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(after[0][0].sameAs(Variant::fromLong(3)));
}

TEST_F(TagCountersTest, ARowHeldByAnotherUserFailsAtOnceAndKeepsTheCounter)
{
    addRows("ZULQOX.MDB", "QOXTAGS", {"INVTAG"}, {{Variant::fromLong(10)}});
    dao::Workspace other = dao::DBEngine::CreateWorkspace("wksOTHER", "admin", "");
    dao::Recordset held =
        other.OpenDatabase(path("ZULQOX.MDB"))
            .OpenRecordset("QOXTAGS", dao::dbOpenTable, dao::dbSeeChanges, dao::dbPessimistic);
    other.BeginTrans();
    held.MoveFirst();
    held.Edit();
    held.Fields("INVTAG") = Variant::fromLong(11);
    held.Update();

    ScriptedPrompter prompter;
    prompter.expectMessage("Error: vqGetNewTag",
                           "Attempt to Assign New Tag Number Failed.\r\n" +
                               dao::DaoError::standardDescription(dao::errLockedByUser),
                           kCounterCritical);
    EXPECT_EQ(vqGetNewTag(folder(), "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0), 0);

    other.Rollback();
    other.Close();
    EXPECT_TRUE(counters()[0][0].sameAs(Variant::fromLong(10)));
    EXPECT_EQ(vqGetNewTag(folder(), "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0), 10);
}

// Counts the message boxes of a child process without a test around it.
class CountingPrompter : public vb::Prompter
{
public:
    int msgBox(const QString&, int, const QString&) override
    {
        ++count;
        return vb::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    int count = 0;
};

// What a drawing child does: it writes each tag it keeps with `keep` and returns
// its exit status (0 when it drew what it should).
using Drawing =
    std::function<int(const std::function<void(qint32)>& keep, CountingPrompter& quiet)>;

// Starts one child process per output file; each answers its boxes quietly,
// writes the tags it keeps to its own file and ends with what `draw` returns
// (2 when its file cannot be opened).
void startDrawers(const std::vector<QString>& outputs, const Drawing& draw,
                  std::vector<pid_t>& children)
{
    for (const QString& output : outputs) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CountingPrompter quiet;
            vb::setPrompter(&quiet);
            QFile out(output);
            if (!out.open(QIODevice::WriteOnly))
                _exit(2);
            const int status =
                draw([&out](qint32 tag) { out.write(QByteArray::number(tag) + "\n"); }, quiet);
            out.close();
            _exit(status);
        }
        children.push_back(pid);
    }
}

// Waits for every child: each must end by itself with status 0.
void expectAllDrew(const std::vector<pid_t>& children, const char* otherwise)
{
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << otherwise;
    }
}

// The tags the children wrote, file after file.
void readTags(const std::vector<QString>& outputs, std::vector<qint32>& tags)
{
    for (const QString& file : outputs) {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        for (const QByteArray& line : in.readAll().split('\n'))
            if (!line.isEmpty())
                tags.push_back(line.toInt());
    }
}

TEST_F(TagCountersTest, TwoProcessesDrawingAtOnceNeverReceiveTheSameTag)
{
    constexpr int kProcesses = 2;
    constexpr int kTagsEach = 40;
    constexpr int kMostAttempts = 20000;

    std::vector<QString> outputs;
    for (int p = 0; p < kProcesses; ++p)
        outputs.push_back(path(QStringLiteral("tags%1.txt").arg(p)));
    std::vector<pid_t> children;
    // Each child draws until it holds its share; a draw that meets the other
    // process's lock fails at once and is simply tried again here.
    ASSERT_NO_FATAL_FAILURE(startDrawers(
        outputs,
        [&](const std::function<void(qint32)>& keep, CountingPrompter&) {
            int drawn = 0;
            for (int attempt = 0; attempt < kMostAttempts && drawn < kTagsEach; ++attempt) {
                const qint32 tag = vqGetNewTag(folder(), "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0);
                if (tag != 0) {
                    keep(tag);
                    ++drawn;
                }
            }
            return drawn == kTagsEach ? 0 : 3;
        },
        children));
    ASSERT_NO_FATAL_FAILURE(expectAllDrew(children, ""));

    std::vector<qint32> drawn;
    ASSERT_NO_FATAL_FAILURE(readTags(outputs, drawn));
    const std::multiset<qint32> all(drawn.begin(), drawn.end());
    ASSERT_EQ(all.size(), static_cast<size_t>(kProcesses * kTagsEach));
    // Every tag once, and no gap: a failed draw never used up a number.
    qint32 expected = 1;
    for (qint32 tag : all)
        EXPECT_EQ(tag, expected++);
    EXPECT_TRUE(counters()[0][0].sameAs(Variant::fromLong(kProcesses * kTagsEach + 1)));
}

TEST_F(TagCountersTest, FourProcessesDrawingTheFirstTagsOfANewFileMakeOneCounterRow)
{
    constexpr int kProcesses = 4;
    constexpr int kTagsEach = 3;
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // A new file each round: its QOXTAGS has no row yet.
        const QString sub = path(QStringLiteral("round%1").arg(round));
        ASSERT_TRUE(QDir().mkpath(sub));
        ASSERT_TRUE(
            QFile::copy(path(QStringLiteral("ZULQOX.MDB")), sub + QStringLiteral("/ZULQOX.MDB")));
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<QString> outputs;
        for (int p = 0; p < kProcesses; ++p)
            outputs.push_back(sub + QStringLiteral("/tags%1.txt").arg(p));
        std::vector<pid_t> children;
        ASSERT_NO_FATAL_FAILURE(startDrawers(
            outputs,
            [&](const std::function<void(qint32)>& keep, CountingPrompter& quiet) {
                close(go[1]);
                char c = 0;
                if (read(go[0], &c, 1) != 0) // all start when the parent closes the pipe
                    return 2;
                // No retry: every draw must succeed the first time.
                for (int t = 0; t < kTagsEach; ++t)
                    keep(vqGetNewTag(sub, "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0));
                return quiet.count == 0 ? 0 : 3;
            },
            children));
        close(go[0]);
        close(go[1]);
        ASSERT_NO_FATAL_FAILURE(expectAllDrew(children, "a draw was refused"));
        std::vector<qint32> drawn;
        ASSERT_NO_FATAL_FAILURE(readTags(outputs, drawn));
        std::set<qint32> all;
        for (qint32 tag : drawn)
            EXPECT_TRUE(all.insert(tag).second) << "drawn twice: " << tag;
        EXPECT_EQ(all.size(), static_cast<size_t>(kProcesses * kTagsEach));
        EXPECT_EQ(all.count(0), 0u);
        EXPECT_EQ(
            rows(QStringLiteral("round%1/ZULQOX.MDB").arg(round), "QOXTAGS", {"INVTAG"}).size(),
            1u);
    }
}

} // namespace
