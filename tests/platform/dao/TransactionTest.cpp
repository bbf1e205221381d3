/*
 * Tests how workspace transactions behave in the dao layer over two fresh files, A.MDB and B.MDB,
 * each holding one ITEMS table. Each test opens them through named workspaces and checks which
 * rows other workspaces can see after commit, rollback, close, release and nesting. It also checks
 * account validation and the pessimistic locks that Edit takes. The count helper works as an
 * outside observer, so its figures show only committed rows.
 */
#include "DaoTestSupport.h"

using namespace daotest;
using dao::Recordset;
using dao::Workspace;
using vb::Variant;

namespace {

const QString kTable = QStringLiteral(R"(
table ITEMS
  field N Long
  index N : N
)");

class TransactionTest : public DaoTest
{
protected:
    // Each file is rebuilt before every test, so all counts start at 0. Each one is closed at
    // once, so the test's own workspaces find no handle already open.
    void SetUp() override
    {
        makeDb(QStringLiteral("A.MDB"), kTable).Close();
        makeDb(QStringLiteral("B.MDB"), kTable).Close();
    }
    // Every workspace uses account admin with an empty password under Jet; the account test shows
    // that another account or a password raises errInvalidAccount.
    static Workspace workspace(const char* name)
    {
        return dao::DBEngine::CreateWorkspace(QString::fromLatin1(name), QStringLiteral("admin"),
                                              QString(), dao::dbUseJet);
    }
    // Appends one row with N = n. Any dao error from opening, adding or saving passes straight to
    // the caller, which the lock test relies on.
    static void add(dao::Database& db, int n)
    {
        Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
        rs.AddNew();
        rs.setField(QStringLiteral("N"), Variant(n));
        rs.Update();
    }
    // Uses its own workspace, wksCOUNT, outside any transaction of the caller, so the count covers
    // committed rows only.
    int count(const char* file)
    {
        Workspace w = workspace("wksCOUNT");
        return w.OpenDatabase(path(QString::fromLatin1(file)))
            .OpenRecordset(QStringLiteral("ITEMS"))
            .RecordCount();
    }
};

TEST_F(TransactionTest, ATransactionCoversEveryDatabaseOfItsWorkspace)
{
    Workspace ws = workspace("wksMAIN");
    dao::Database a = ws.OpenDatabase(path(QStringLiteral("A.MDB")));
    ws.BeginTrans();
    dao::Database b = ws.OpenDatabase(path(QStringLiteral("B.MDB"))); // joins it
    add(a, 1);
    add(b, 2);
    EXPECT_EQ(count("A.MDB"), 0); // other workspaces see only what is committed
    // Rolling back discards the rows in both databases. The next line checks this through a's own
    // connection, not just from outside.
    ws.Rollback();
    EXPECT_EQ(a.OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 0);
    EXPECT_EQ(count("B.MDB"), 0);

    ws.BeginTrans();
    add(a, 1);
    add(b, 2);
    // After the commit, each file holds exactly the one row added to it.
    ws.CommitTrans(dao::dbForceOSFlush);
    EXPECT_EQ(count("A.MDB"), 1);
    EXPECT_EQ(count("B.MDB"), 1);
}

TEST_F(TransactionTest, ClosingOrReleasingAWorkspaceInsideATransactionRollsBack)
{
    {
        Workspace ws = workspace("wksMAIN");
        dao::Database a = ws.OpenDatabase(path(QStringLiteral("A.MDB")));
        ws.BeginTrans();
        add(a, 1);
        // Closing the workspace mid-transaction rolls back the row and invalidates every database
        // opened through it.
        ws.Close();
        EXPECT_DAO_ERROR(dao::errObjectInvalid, a.OpenRecordset(QStringLiteral("ITEMS")));
    }
    EXPECT_EQ(count("A.MDB"), 0);
    {
        Workspace ws = workspace("wksMAIN");
        dao::Database a = ws.OpenDatabase(path(QStringLiteral("A.MDB")));
        ws.BeginTrans();
        add(a, 1);
    } // released
    EXPECT_EQ(count("A.MDB"), 0);
}

TEST_F(TransactionTest, TransactionsNestAndRefuseWhatIsNotBegun)
{
    Workspace ws = workspace("wksMAIN");
    dao::Database a = ws.OpenDatabase(path(QStringLiteral("A.MDB")));
    // With no transaction begun, both ending calls raise the same error.
    EXPECT_DAO_ERROR(dao::errCommitWithoutBegin, ws.CommitTrans());
    EXPECT_DAO_ERROR(dao::errCommitWithoutBegin, ws.Rollback());
    ws.BeginTrans();
    add(a, 1);
    ws.BeginTrans();
    add(a, 2);
    // The rollback ends only the inner level and drops row 2. The outer commit keeps row 1, so the
    // count is 1.
    ws.Rollback();
    ws.CommitTrans();
    EXPECT_EQ(count("A.MDB"), 1);
    // Depth is back to 0 here. Five BeginTrans calls succeed and the sixth raises
    // errTooManyTransactions, so nesting stops at five levels.
    for (int i = 0; i < 5; ++i)
        ws.BeginTrans();
    EXPECT_DAO_ERROR(dao::errTooManyTransactions, ws.BeginTrans());
}

TEST_F(TransactionTest, WorkspacesOfOneNameAreSeparateAndAccountsAreChecked)
{
    Workspace one = workspace("wksSAME");
    Workspace two = workspace("wksSAME");
    dao::Database a1 = one.OpenDatabase(path(QStringLiteral("A.MDB")));
    dao::Database a2 = two.OpenDatabase(path(QStringLiteral("A.MDB")));
    one.BeginTrans();
    add(a1, 1);
    // Sharing a workspace name does not share a transaction: a2 sees 0 rows until one commits,
    // then 1.
    EXPECT_EQ(a2.OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 0);
    one.CommitTrans();
    EXPECT_EQ(a2.OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 1);
    EXPECT_EQ(two.Name(), QStringLiteral("wksSAME"));
    EXPECT_DAO_ERROR(
        dao::errInvalidAccount,
        dao::DBEngine::CreateWorkspace(QStringLiteral("w"), QStringLiteral("guest"), QString()));
    EXPECT_DAO_ERROR(dao::errInvalidAccount,
                     dao::DBEngine::CreateWorkspace(QStringLiteral("w"), QStringLiteral("admin"),
                                                    QStringLiteral("secret")));
}

// The tag counter's draw: a transaction, a pessimistic lock from Edit to
// Update; a second drawer meets the lock and fails at once.
TEST_F(TransactionTest, APessimisticLockFailsTheSecondDrawerAtOnce)
{
    {
        Workspace ws = workspace("wksMAIN");
        dao::Database a = ws.OpenDatabase(path(QStringLiteral("A.MDB")));
        // Opened outside any transaction, so the seed row 41 is committed at once.
        add(a, 41);
    }
    Workspace first = workspace("wksMAIN");
    Recordset r1 = first.OpenDatabase(path(QStringLiteral("A.MDB")))
                       .OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable, dao::dbSeeChanges,
                                      dao::dbPessimistic);
    first.BeginTrans();
    r1.MoveFirst();
    // On a pessimistic recordset, Edit locks the row from here until Update.
    r1.Edit();

    Workspace second = workspace("wksMAIN");
    Recordset r2 = second.OpenDatabase(path(QStringLiteral("A.MDB")))
                       .OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable, dao::dbSeeChanges,
                                      dao::dbPessimistic);
    second.BeginTrans();
    r2.MoveFirst();
    EXPECT_EQ(r2.Fields(QStringLiteral("N")).Value().longValue(), 41);
    QElapsedTimer timer;
    timer.start();
    // The second Edit must fail with errLockedByUser within 500 ms, rather than waiting for the
    // lock.
    EXPECT_DAO_ERROR(dao::errLockedByUser, r2.Edit());
    EXPECT_LT(timer.elapsed(), 500);
    second.Close(); // the failed drawer abandons its workspace

    r1.setField(QStringLiteral("N"), Variant(42));
    r1.Update();
    first.CommitTrans(dao::dbForceOSFlush);

    Workspace third = workspace("wksMAIN");
    Recordset r3 = third.OpenDatabase(path(QStringLiteral("A.MDB")))
                       .OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable, dao::dbSeeChanges,
                                      dao::dbPessimistic);
    third.BeginTrans();
    r3.MoveFirst();
    r3.Edit();
    // The third workspace sees the first one's committed 42, then writes 43.
    EXPECT_EQ(r3.Fields(QStringLiteral("N")).Value().longValue(), 42);
    r3.setField(QStringLiteral("N"), Variant(43));
    r3.Update();
    third.CommitTrans(dao::dbForceOSFlush);
    // r1 still reports 42 after the third workspace commits 43.
    EXPECT_EQ(vb::CLng(r1.Fields(QStringLiteral("N")).Value()), 42);
}

TEST_F(TransactionTest, ALockTakenOutsideATransactionEndsWithTheEdit)
{
    {
        Workspace ws = workspace("wksMAIN");
        dao::Database a = ws.OpenDatabase(path(QStringLiteral("A.MDB")));
        add(a, 1);
    }
    Workspace ws = workspace("wksMAIN");
    Recordset r =
        ws.OpenDatabase(path(QStringLiteral("A.MDB")))
            .OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable, 0, dao::dbPessimistic);
    Workspace other = workspace("wksOTHER");
    dao::Database b = other.OpenDatabase(path(QStringLiteral("A.MDB")));
    r.Edit();
    // While r's Edit holds the lock, an add from another workspace fails with
    // errCouldNotUpdateLocked.
    EXPECT_DAO_ERROR(dao::errCouldNotUpdateLocked, add(b, 2));
    // Cancelling the edit frees the lock, so the retried add succeeds.
    r.CancelUpdate();
    add(b, 2);
    r.AddNew();
    r.setField(QStringLiteral("N"), Variant(3));
    r.Update();
    add(b, 4);
    // Rows 1, 2, 3 and 4 are all committed, giving 4.
    EXPECT_EQ(count("A.MDB"), 4);
}

} // namespace
