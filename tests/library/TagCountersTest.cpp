#include "library/TagCounters.h"

#include "LibraryDataFixture.h"
#include "platform/dao/FaultSeam.h"
#include "support/StoppedProcess.h"
#include "support/WriteLockHeld.h"

#include <QFile>
#include <set>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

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

// How long a drawing process may take at most: should the test never let it go
// on, the alarm ends it.
constexpr unsigned kDrawerSeconds = 60;

// Exit codes of a draw in a process of its own, beside a tag.
constexpr int kBoxShown = 250; // a tag drawn, and an error box all the same
constexpr int kBeyond = 251;   // a tag too large for an exit code

// One draw of an INVTAG in a process of its own, stopped just before its
// `at`-th statement (each read and write of a record, the catalog's included)
// until it is let go on; its exit code is the tag drawn, 0 for a failed draw.
class DrawStoppedAtAStatement : public testsupport::StoppedProcess
{
public:
    DrawStoppedAtAStatement(const QString& folder, int at)
        : StoppedProcess(kDrawerSeconds, [&](const Inside& child) {
              ScriptedPrompter quiet(ScriptedPrompter::AnswerDefaults);
              dao::testing::atStatement(at, [&] { child.stop(); });
              const qint32 tag = vqGetNewTag(folder, "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0);
              return tag < 0 || tag >= kBoxShown             ? kBeyond
                     : tag != 0 && !quiet.messages().empty() ? kBoxShown
                                                             : int(tag);
          })
    {
    }
};

// Two processes drawing at once, on a file whose counter row exists and on a new
// file with none: this process draws while the other is stopped at each of its
// statements in turn. A draw meets the other's lock only while the other holds
// the file's write lock, and then fails (after the wait) with the lock's
// message, keeping the counter; otherwise it draws. Either way no tag is drawn
// twice, none is skipped, and there is one counter row: the table is seen empty
// only by the lock's holder. (The wait itself is the engine layer's:
// SafetyTest.TwoProcessesDrawingTheLockTheSecondWaitsThenFails.)
TEST_F(TagCountersTest, TwoProcessesDrawingAtOnceNeverReceiveTheSameTag)
{
    for (const bool newFile : {true, false}) {
        SCOPED_TRACE(newFile ? "a new file" : "a counter row");
        int locked = 0;
        for (int at = 1;; ++at) {
            SCOPED_TRACE("the other stopped at statement " + std::to_string(at));
            const QString sub = QStringLiteral("%1-%2").arg(newFile ? "new" : "row").arg(at);
            createFromSchema("ZULQOX.MDB", {"QOXTAGS"}, sub);
            const QString file = sub + QStringLiteral("/ZULQOX.MDB");
            if (!newFile)
                addRows(file, "QOXTAGS", {"INVTAG"}, {{Variant::fromLong(7)}});
            const qint32 first = newFile ? 1 : 7;

            DrawStoppedAtAStatement other(path(sub), at);
            if (!other.stopped()) {
                EXPECT_EQ(other.finish(), first);
                EXPECT_GT(at, 1) << "the draw ran no statement";
                break;
            }
            const bool held = testsupport::writeLockHeld(path(file));
            // Meeting the lock costs the whole wait: at its first statement under
            // the lock is enough to see it.
            const bool draw = !held || locked == 0;
            locked += held;
            ScriptedPrompter prompter;
            if (held && draw)
                prompter.expectMessage("Error: vqGetNewTag",
                                       "Attempt to Assign New Tag Number Failed.\r\n" +
                                           dao::DaoError::standardDescription(dao::errLockedByUser),
                                       kCounterCritical);
            const qint32 mine =
                draw ? vqGetNewTag(path(sub), "INVTAG", "ZULQOX.MDB", "QOXTAGS", 0) : 0;
            const int theirs = other.finish();

            std::multiset<qint32> drawn{theirs};
            if (held)
                EXPECT_EQ(mine, 0);
            else
                drawn.insert(mine);
            // Every tag once, and no gap: a failed draw never used up a number.
            EXPECT_EQ(drawn, (held ? std::multiset<qint32>{first}
                                   : std::multiset<qint32>{first, first + 1}));
            const auto after = rows(file, "QOXTAGS", {"INVTAG"});
            ASSERT_EQ(after.size(), 1u);
            EXPECT_TRUE(after[0][0].sameAs(Variant::fromLong(first + qint32(drawn.size()))));
            if (HasFailure())
                return;
        }
        // The other held the lock at some of its statements, and this process met it.
        EXPECT_GT(locked, 0);
    }
}

} // namespace
