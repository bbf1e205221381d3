// One database file shared by several workspaces and processes: definitions
// one of them changes, the log while lists stay open, and the write lock.

#include "DaoTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace daotest;
using dao::Recordset;
using dao::Workspace;
using vb::Variant;

namespace {

const QString kTables = QStringLiteral(R"(
table ITEMS
  field N Long
  field NAME Text 40 zerolength
  index N primary : N
table OTHER
  field N Long
)");

Workspace workspace(const char* name)
{
    return dao::DBEngine::CreateWorkspace(QString::fromLatin1(name), QStringLiteral("admin"),
                                          QString(), dao::dbUseJet);
}

class SharingTest : public DaoTest
{
protected:
    void SetUp() override
    {
        file = path(QStringLiteral("S.MDB"));
        dao::Database db = makeDb(QStringLiteral("S.MDB"), kTables);
        Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
        for (int n = 1; n <= 3; ++n) {
            rs.AddNew();
            rs.setField(QStringLiteral("N"), Variant(n));
            rs.setField(QStringLiteral("NAME"), Variant(QStringLiteral("Name %1").arg(n)));
            rs.Update();
        }
        rs.Close();
        db.Close();  // nothing of the file stays open across a fork
    }

    static void appendField(dao::Database& db, const char* table, const char* name, int type)
    {
        dao::TableDef td = db.TableDefs(QString::fromLatin1(table));
        td.Fields().Append(td.CreateField(QString::fromLatin1(name), type));
    }

    QString file;
};

// A field added and rolled back in one workspace must not stand for the
// field another workspace adds next: a write would land in its column.
TEST_F(SharingTest, ADefinitionRolledBackLeavesNoTraceInTheCatalog)
{
    Workspace a = workspace("wksA");
    Workspace b = workspace("wksB");
    dao::Database da = a.OpenDatabase(file);
    dao::Database db = b.OpenDatabase(file);
    a.BeginTrans();
    appendField(da, "ITEMS", "GONE", dao::dbText);
    EXPECT_EQ(da.TableDefs(QStringLiteral("ITEMS")).Fields().Count(), 3);
    a.Rollback();
    appendField(db, "ITEMS", "QTY", dao::dbLong);

    EXPECT_DAO_ERROR(dao::errItemNotFound, da.TableDefs(QStringLiteral("ITEMS")).Fields(QStringLiteral("GONE")));
    Recordset rs = da.OpenRecordset(QStringLiteral("ITEMS"));
    EXPECT_DAO_ERROR(dao::errItemNotFound, rs.Fields(QStringLiteral("GONE")));
    rs.Edit();
    rs.setField(QStringLiteral("QTY"), Variant(7));
    rs.Update();
    Recordset check = db.OpenRecordset(QStringLiteral("ITEMS"));
    EXPECT_EQ(check.field(QStringLiteral("QTY")), Variant(7));

    // The same after a failed definition change inside a transaction, and a
    // deleted field's place is never taken by the next one.
    rs.Close();
    check.Close();
    db.TableDefs(QStringLiteral("ITEMS")).Fields().Delete(QStringLiteral("QTY"));
    appendField(db, "ITEMS", "PRICE", dao::dbDouble);
    Recordset again = da.OpenRecordset(QStringLiteral("ITEMS"));
    EXPECT_DAO_ERROR(dao::errItemNotFound, again.Fields(QStringLiteral("QTY")));
    EXPECT_TRUE(again.field(QStringLiteral("PRICE")).isNull());
}

// Another process may change the definition of a table this one has open:
// the change shows at the next action, and a field or table it took away is
// "not found", never a write to another column.
TEST_F(SharingTest, ADefinitionChangedByAnotherProcessShowsAtTheNextAction)
{
    Child child;
    child.start([&](Child& c) {
        if (c.fromParent() != 'g')
            _exit(2);
        Workspace w = workspace("wksDEF");
        dao::Database db = w.OpenDatabase(file);
        db.TableDefs(QStringLiteral("ITEMS")).Fields().Delete(QStringLiteral("NAME"));
        appendField(db, "ITEMS", "QTY", dao::dbLong);
        db.TableDefs().Delete(QStringLiteral("OTHER"));
        w.Close();
        c.tell('d');
    });
    Workspace ws = workspace("wksLIST");
    dao::Database db = ws.OpenDatabase(file);
    Recordset items = db.OpenRecordset(QStringLiteral("ITEMS"));
    Recordset other = db.OpenRecordset(QStringLiteral("OTHER"));
    items.setIndex(QStringLiteral("N"));
    items.MoveFirst();
    dao::Field name = items.Fields(QStringLiteral("NAME"));
    dao::Field number = items.Fields(QStringLiteral("N"));
    items.Edit();
    items.setField(QStringLiteral("NAME"), Variant(QStringLiteral("edited")));
    child.toTheChild('g');
    ASSERT_EQ(child.fromChild(), 'd');
    ASSERT_EQ(child.wait(), 0);

    // The edit wrote to a field that is gone.
    EXPECT_DAO_ERROR(dao::errItemNotFound, items.Update());
    EXPECT_EQ(items.EditMode(), dao::dbEditNone);
    EXPECT_DAO_ERROR(dao::errItemNotFound, items.Fields(QStringLiteral("NAME")));
    EXPECT_DAO_ERROR(dao::errItemNotFound, name.Value());
    EXPECT_EQ(number.Value(), Variant(1));
    items.Edit();
    items.setField(QStringLiteral("QTY"), Variant(5));
    items.Update();
    items.MoveNext();
    EXPECT_EQ(items.field(QStringLiteral("N")), Variant(2));
    EXPECT_TRUE(items.field(QStringLiteral("QTY")).isNull());
    EXPECT_DAO_ERROR(dao::errItemNotFound, other.MoveFirst());

    Recordset check = db.OpenRecordset(QStringLiteral("ITEMS"));
    check.setIndex(QStringLiteral("N"));
    check.Seek(QStringLiteral("="), {Variant(1)});
    EXPECT_EQ(check.field(QStringLiteral("QTY")), Variant(5));
    EXPECT_EQ(check.Fields().Count(), 2);
}

// A list left standing on a record while another workspace commits must not
// keep the log from being reused: it would grow with every commit.
TEST_F(SharingTest, OpenRecordsetsDoNotHoldTheLogBetweenActions)
{
    constexpr int kCommits = 2000;
    constexpr qint64 kBound = 8 * 1024 * 1024;  // about twice the log's own refill point
    const QString log = file + QStringLiteral("-wal");
    auto commitMany = [&](Recordset& out, bool edit) {
        if (edit)
            out.MoveFirst();
        for (int n = 0; n < kCommits; ++n) {
            if (edit)
                out.Edit();
            else
                out.AddNew();
            out.setField(QStringLiteral("N"), Variant(edit ? -n : n));
            out.Update();
        }
    };
    // Another process commits while the user looks at the list.
    Child child;
    child.start([&](Child& c) {
        if (c.fromParent() != 'g')
            _exit(2);
        Workspace b = workspace("wksRUN");
        Recordset out = b.OpenDatabase(file).OpenRecordset(QStringLiteral("OTHER"));
        commitMany(out, false);
        c.tell('d');
    });
    Workspace a = workspace("wksLIST");
    Recordset list = a.OpenDatabase(file).OpenRecordset(QStringLiteral("ITEMS"));
    list.setIndex(QStringLiteral("N"));
    list.MoveFirst();
    list.MoveNext();
    QCoreApplication::processEvents();  // back in the event loop: the action is over
    child.toTheChild('g');
    EXPECT_EQ(child.fromChild(), 'd');
    EXPECT_EQ(child.wait(), 0);
    EXPECT_LT(QFileInfo(log).size(), kBound);
    list.MoveNext();
    EXPECT_EQ(list.field(QStringLiteral("N")), Variant(3));

    // One action that walks a list while it writes through another workspace.
    Workspace b = workspace("wksRUN");
    Recordset out = b.OpenDatabase(file).OpenRecordset(QStringLiteral("OTHER"));
    list.MoveFirst();
    list.MoveNext();
    commitMany(out, true);
    list.MoveNext();
    EXPECT_LT(QFileInfo(log).size(), kBound);
    EXPECT_EQ(list.field(QStringLiteral("N")), Variant(3));
}

}  // namespace
