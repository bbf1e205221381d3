/*
 * Tests dao::Session, which opens a named workspace and one database file together and closes
 * both. Each test starts from MAIN.mdb holding an empty ITEMS table. add writes one row through a
 * table-type recordset. count opens a separate session, so it reports what the file holds.
 */
#include "platform/dao/Session.h"

#include "DaoTestSupport.h"

#include <QFile>

using namespace daotest;
using vb::Variant;

namespace {

class SessionTest : public DaoTest
{
protected:
    void SetUp() override
    {
        // Closed at once so that no handle from setup stays open when a test opens its own
        // session.
        makeDb(QStringLiteral("MAIN.mdb"), QStringLiteral("table ITEMS\n  field N Long\n")).Close();
    }
    static void add(dao::Database& db, int n)
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable);
        rs.AddNew();
        rs.setField(QStringLiteral("N"), Variant(n));
        rs.Update();
    }
    int count()
    {
        // A session apart from the test's, so counts taken after a rollback reflect the file
        // itself.
        dao::Session s(QStringLiteral("wksCOUNT"), path(QStringLiteral("MAIN.mdb")));
        return s.database().OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable).RecordCount();
    }
};

} // namespace

TEST_F(SessionTest, OpensANamedWorkspaceOnTheEnginesAccount)
{
    dao::Session s(QStringLiteral("wksMAIN"), path(QStringLiteral("MAIN.mdb")));
    EXPECT_EQ(s.workspace().Name(), QStringLiteral("wksMAIN"));
    // The workspace is opened on the user name admin.
    EXPECT_EQ(s.workspace().UserName(), QStringLiteral("admin"));
    add(s.database(), 1);
    EXPECT_EQ(count(), 1);
}

// A failed opening raises the engine's own error and leaves no session.
TEST_F(SessionTest, AnOpeningThatFailsKeepsTheEnginesNumber)
{
    // A file that exists but holds plain text, so an unreadable format is told apart from a
    // missing file.
    QFile foreign(path(QStringLiteral("NOTES.mdb")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("plain text, not a database\n");
    foreign.close();
    EXPECT_DAO_ERROR(dao::errFileNotFound,
                     dao::Session(QStringLiteral("wksMAIN"), path(QStringLiteral("GONE.mdb"))));
    EXPECT_DAO_ERROR(dao::errUnrecognizedFormat,
                     dao::Session(QStringLiteral("wksMAIN"), path(QStringLiteral("NOTES.mdb"))));
}

// Leaving scope or closing undoes a pending transaction and closes the
// database with its recordsets, then the workspace; what the holder closed
// itself is no error.
TEST_F(SessionTest, ClosingRollsBackAndClosesEverythingOnce)
{
    {
        dao::Session s(QStringLiteral("wksMAIN"), path(QStringLiteral("MAIN.mdb")));
        s.workspace().BeginTrans();
        add(s.database(), 1);
    }
    // Leaving the scope rolled back the pending BeginTrans, so the row added inside it is gone.
    EXPECT_EQ(count(), 0);

    dao::Session s(QStringLiteral("wksMAIN"), path(QStringLiteral("MAIN.mdb")));
    dao::Database db = s.database();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable);
    s.workspace().BeginTrans();
    add(db, 2);
    s.close();
    EXPECT_TRUE(s.workspace().isNothing());
    EXPECT_TRUE(s.database().isNothing());
    // The copies rs and db were closed along with the session, so using them raises
    // errObjectInvalid.
    EXPECT_DAO_ERROR(dao::errObjectInvalid, rs.RecordCount());
    EXPECT_DAO_ERROR(dao::errObjectInvalid, db.OpenRecordset(QStringLiteral("ITEMS")));
    EXPECT_EQ(count(), 0);
    s.close(); // twice

    // The holder closes the workspace or the database itself first. The session's own close must
    // then not raise for the part already closed.
    for (const bool workspaceFirst : {true, false}) {
        dao::Session held(QStringLiteral("wksMAIN"), path(QStringLiteral("MAIN.mdb")));
        if (workspaceFirst)
            held.workspace().Close();
        else
            held.database().Close();
        held.close();
    }
}
