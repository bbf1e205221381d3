// One database file shared by several workspaces and processes: definitions
// one of them changes, the log while lists stay open, and the write lock.

#include "DaoTestSupport.h"
#include "platform/dao/FaultSeam.h"
#include "platform/dao/Internal.h"
#include "platform/dao/Session.h"
#include "support/WriteLockHeld.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace daotest;
using dao::Recordset;
using dao::Workspace;
using vb::Variant;

namespace {

const QString kSharingTables = QStringLiteral(R"(
table ITEMS
  field N Long
  field NAME Text 40 zerolength
  index N primary : N
table OTHER
  field N Long
table SYSTAGS
  field NEXTTAG Long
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
        dao::Database db = makeDb(QStringLiteral("S.MDB"), kSharingTables);
        Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
        for (int n = 1; n <= 3; ++n) {
            rs.AddNew();
            rs.setField(QStringLiteral("N"), Variant(n));
            rs.setField(QStringLiteral("NAME"), Variant(QStringLiteral("Name %1").arg(n)));
            rs.Update();
        }
        rs.Close();
        Recordset tags = db.OpenRecordset(QStringLiteral("SYSTAGS"));
        tags.AddNew();
        tags.setField(QStringLiteral("NEXTTAG"), Variant(1));
        tags.Update();
        tags.Close();
        db.Close(); // nothing of the file stays open across a fork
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

    EXPECT_DAO_ERROR(dao::errItemNotFound,
                     da.TableDefs(QStringLiteral("ITEMS")).Fields(QStringLiteral("GONE")));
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
    StoppedProcess child(kOtherProcessSeconds, [&](const auto& c) {
        if (c.hear() != 'g')
            return 2;
        Workspace w = workspace("wksDEF");
        dao::Database db = w.OpenDatabase(file);
        db.TableDefs(QStringLiteral("ITEMS")).Fields().Delete(QStringLiteral("NAME"));
        appendField(db, "ITEMS", "QTY", dao::dbLong);
        db.TableDefs().Delete(QStringLiteral("OTHER"));
        w.Close();
        c.tell('d');
        return 0;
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
    child.tell('g');
    ASSERT_EQ(child.hear(), 'd');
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

// Counts what a database's connection runs: the reads of the catalog's
// version row and the questions for the engine's data version.
class CatalogReads
{
public:
    explicit CatalogReads(dao::Database& db) : m_db(dao::detail::Access::impl(db)->conn->db())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &CatalogReads::traced, this);
    }
    ~CatalogReads() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    CatalogReads(const CatalogReads&) = delete;
    CatalogReads& operator=(const CatalogReads&) = delete;
    void reset() { versionRows = dataVersions = 0; }

    int versionRows = 0;
    int dataVersions = 0;

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        auto* me = static_cast<CatalogReads*>(self);
        const QByteArray text(static_cast<const char*>(sql));
        if (text.contains("'CatalogVersion'") && text.startsWith("SELECT"))
            ++me->versionRows;
        if (text.contains("data_version"))
            ++me->dataVersions;
        return 0;
    }
    sqlite3* m_db;
};

// The catalog is read again only when it may have changed: never inside the
// connection's own transaction once read there, and outside one only after
// another connection committed; that connection's definition change shows
// at the next action all the same.
TEST_F(SharingTest, TheCatalogIsReadOnlyWhenAnotherConnectionCommitted)
{
    Workspace ws = workspace("wksLIST");
    dao::Database db = ws.OpenDatabase(file);
    Recordset items = db.OpenRecordset(QStringLiteral("ITEMS"));
    items.setIndex(QStringLiteral("N"));
    CatalogReads reads(db);

    for (int i = 0; i < 20; ++i) {
        items.Seek(QStringLiteral("="), {Variant(2)});
        items.MoveFirst();
    }
    EXPECT_EQ(reads.versionRows, 0);

    ws.BeginTrans();
    reads.reset();
    for (int n = 10; n < 30; ++n) {
        items.Seek(QStringLiteral("="), {Variant(2)});
        items.AddNew();
        items.setField(QStringLiteral("N"), Variant(n));
        items.Update();
        items.Edit();
        items.setField(QStringLiteral("NAME"), Variant(QStringLiteral("x")));
        items.Update();
    }
    ws.CommitTrans();
    EXPECT_EQ(reads.versionRows, 0);
    // Once at the first read, once more when the first write took the lock.
    EXPECT_LE(reads.dataVersions, 2);

    // Another connection's commit, even of data only, makes the next action look.
    Workspace other = workspace("wksOTHER");
    dao::Database otherDb = other.OpenDatabase(file);
    Recordset rows = otherDb.OpenRecordset(QStringLiteral("OTHER"));
    rows.AddNew();
    rows.setField(QStringLiteral("N"), Variant(1));
    rows.Update();
    reads.reset();
    items.Seek(QStringLiteral("="), {Variant(3)});
    items.Seek(QStringLiteral("="), {Variant(2)});
    EXPECT_EQ(reads.versionRows, 1);

    // A definition changed there shows here at the next action, in a
    // transaction begun after it as well.
    // (A table open in a recordset of this process cannot change: OTHER is closed.)
    rows.Close();
    SharingTest::appendField(otherDb, "OTHER", "QTY", dao::dbLong);
    ws.BeginTrans();
    items.Seek(QStringLiteral("="), {Variant(2)});
    EXPECT_EQ(db.TableDefs(QStringLiteral("OTHER")).Fields().Count(), 2);
    ws.Rollback();
    SharingTest::appendField(otherDb, "OTHER", "PRICE", dao::dbDouble);
    items.MoveFirst();
    EXPECT_EQ(db.TableDefs(QStringLiteral("OTHER")).Fields().Count(), 3);
}

// A list left standing on a record while another workspace commits must not
// keep the log from being reused: it would grow with every commit.
TEST_F(SharingTest, OpenRecordsetsDoNotHoldTheLogBetweenActions)
{
    constexpr int kCommits = 2000;
    constexpr qint64 kBound = 8 * 1024 * 1024; // about twice the log's own refill point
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
    StoppedProcess child(kOtherProcessSeconds, [&](const auto& c) {
        if (c.hear() != 'g')
            return 2;
        Workspace b = workspace("wksRUN");
        Recordset out = b.OpenDatabase(file).OpenRecordset(QStringLiteral("OTHER"));
        commitMany(out, false);
        c.tell('d');
        return 0;
    });
    Workspace a = workspace("wksLIST");
    Recordset list = a.OpenDatabase(file).OpenRecordset(QStringLiteral("ITEMS"));
    list.setIndex(QStringLiteral("N"));
    list.MoveFirst();
    list.MoveNext();
    QCoreApplication::processEvents(); // back in the event loop: the action is over
    child.tell('g');
    EXPECT_EQ(child.hear(), 'd');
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

// A fresh action asks the engine's data version in the read its rows come
// from: another process's definition change landing between the question and
// the rows shows at the next action, not as a failure halfway through this
// one. A move straight after a bookmark goes on in that read, and the read
// goes when the program is back in its event loop or another workspace writes.
TEST_F(SharingTest, AnActionChecksTheCatalogInTheReadItsRowsComeFrom)
{
    StoppedProcess child(kOtherProcessSeconds, [&](const auto& c) {
        if (c.hear() != 'g')
            return 2;
        Workspace w = workspace("wksDEF");
        dao::Database db = w.OpenDatabase(file);
        db.TableDefs(QStringLiteral("ITEMS")).Fields().Delete(QStringLiteral("NAME"));
        w.Close();
        c.tell('d');
        return 0;
    });
    Workspace ws = workspace("wksLIST");
    dao::Database db = ws.OpenDatabase(file);
    sqlite3* handle = dao::detail::Access::impl(db)->conn->db();
    Recordset items = db.OpenRecordset(QStringLiteral("ITEMS"));
    items.setIndex(QStringLiteral("N"));
    QCoreApplication::processEvents();
    {
        dao::testing::FaultScope seam;
        // The question is the action's first statement; the walk's comes next.
        dao::testing::atStatement(2, [&] {
            child.tell('g');
            EXPECT_EQ(child.hear(), 'd');
        });
        items.Seek(QStringLiteral(">="), {Variant(2)});
        EXPECT_TRUE(dao::testing::fired());
    }
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(items.field(QStringLiteral("NAME")), Variant(QStringLiteral("Name 2")));
    const QString second = items.Bookmark();
    QCoreApplication::processEvents();
    items.MoveFirst();
    EXPECT_DAO_ERROR(dao::errItemNotFound, items.Fields(QStringLiteral("NAME")));

    // One question for a bookmark and the moves after it.
    QCoreApplication::processEvents();
    CatalogReads reads(db);
    items.setBookmark(second);
    items.MoveNext();
    items.MovePrevious();
    items.MovePrevious();
    EXPECT_EQ(items.field(QStringLiteral("N")), Variant(1));
    EXPECT_EQ(reads.dataVersions, 1);

    // The read an action parks no walk in goes all the same.
    items.setBookmark(second);
    EXPECT_EQ(sqlite3_txn_state(handle, "main"), SQLITE_TXN_READ);
    QCoreApplication::processEvents();
    EXPECT_EQ(sqlite3_txn_state(handle, "main"), SQLITE_TXN_NONE);
    items.setBookmark(second);
    Workspace other = workspace("wksOTHER");
    Recordset rows = other.OpenDatabase(file).OpenRecordset(QStringLiteral("OTHER"));
    rows.AddNew();
    rows.setField(QStringLiteral("N"), Variant(1));
    rows.Update();
    EXPECT_EQ(sqlite3_txn_state(handle, "main"), SQLITE_TXN_NONE);
}

// Empties ITEMS as the library's table emptying does: drops the table and
// creates it again from its definition (fields, then the index), in one
// transaction of a workspace of its own. With `refill`, its three records
// come back in a second transaction.
void rebuildItems(const QString& file, bool refill)
{
    dao::Session s(QStringLiteral("wksTEMP"), file);
    dao::Database& db = s.database();
    s.workspace().BeginTrans();
    db.TableDefs().Delete(QStringLiteral("ITEMS"));
    dao::TableDef td = db.CreateTableDef(QStringLiteral("ITEMS"));
    td.Fields().Append(td.CreateField(QStringLiteral("N"), dao::dbLong));
    dao::Field name = td.CreateField(QStringLiteral("NAME"), dao::dbText, 40);
    td.Fields().Append(name);
    name.setAllowZeroLength(true);
    db.TableDefs().Append(td);
    dao::Index key = td.CreateIndex(QStringLiteral("N"));
    key.Fields().Append(key.CreateField(QStringLiteral("N")));
    td.Indexes().Append(key);
    s.workspace().CommitTrans();
    if (!refill)
        return;
    Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
    s.workspace().BeginTrans();
    for (int n = 1; n <= 3; ++n) {
        rs.AddNew();
        rs.setField(QStringLiteral("N"), Variant(n));
        rs.setField(QStringLiteral("NAME"), Variant(QStringLiteral("Name %1").arg(n)));
        rs.Update();
    }
    s.workspace().CommitTrans();
}

// Another process that rebuilds ITEMS once told 'g', and says 'd' when it has.
StoppedProcess startRebuild(const QString& file, bool refill)
{
    return StoppedProcess(kOtherProcessSeconds, [&](const auto& c) {
        if (c.hear() != 'g')
            return 2;
        rebuildItems(file, refill);
        c.tell('d');
        return 0;
    });
}

// Another process empties a table by building it again (under a new physical
// name) while this one opens it: the recordset takes the table, the catalog's
// version and its first record from one read, so it stands on the table as
// one commit or the other left it, never on the table the rebuild dropped.
// The rebuild's first commit alone (the table empty), or both (filled again),
// lands before each statement of the open and the walk in turn: up to one of
// them the open finds the rebuilt table, from there on the one it replaced.
TEST_F(SharingTest, ATableRebuiltByAnotherProcessOpensAsOneOfItsCommitsLeftIt)
{
    const QStringList filled = {QStringLiteral("Name 1"), QStringLiteral("Name 2"),
                                QStringLiteral("Name 3")};
    for (const bool refill : {false, true}) {
        SCOPED_TRACE(refill ? "emptied and filled again" : "emptied");
        const QStringList rebuilt = refill ? filled : QStringList();
        bool before = true; // the rebuild still lands before the open's read
        for (int at = 1;; ++at) {
            SCOPED_TRACE("the rebuild before statement " + std::to_string(at));
            rebuildItems(file, true);
            StoppedProcess child = startRebuild(file, refill);
            QStringList names;
            std::optional<std::pair<int, std::string>> error;
            bool landed = false;
            {
                dao::testing::FaultScope seam;
                dao::testing::atStatement(at, [&] {
                    child.tell('g');
                    EXPECT_EQ(child.hear(), 'd');
                });
                try {
                    dao::Session s(QStringLiteral("wksLIST"), file);
                    Recordset rs = s.database().OpenRecordset(QStringLiteral("ITEMS"));
                    for (; !rs.EOF_(); rs.MoveNext())
                        names << vb::CStr(rs.field(QStringLiteral("NAME")));
                } catch (const dao::DaoError& e) {
                    error.emplace(e.number(), e.description().toStdString());
                }
                landed = dao::testing::fired();
            }
            if (!landed) {
                child.tell('q');
                EXPECT_TRUE(WIFEXITED(child.wait()));
                EXPECT_GT(at, 1);
                // The open's read came at one of its statements: the rebuild
                // landed after it at the last.
                if (!refill) {
                    EXPECT_FALSE(before) << "the rebuild showed whichever statement it came at";
                }
                break;
            }
            EXPECT_EQ(child.wait(), 0);
            EXPECT_EQ(error, std::nullopt);
            if (before && names != rebuilt)
                before = false;
            EXPECT_EQ(names, before ? rebuilt : filled);
            if (HasFailure())
                return;
        }
    }
}

// Another process rebuilds a table that recordsets of this one hold open: the
// table they stood on is gone, and each tells it as gone at whatever access
// comes first and at every access after it, with one number and one text;
// never as a damaged file (3049) or a missing table (3078) that the rebuilt
// table would make of the old one's name.
TEST_F(SharingTest, ATableRebuiltUnderARecordsetIsGoneAtEveryAccess)
{
    StoppedProcess child = startRebuild(file, true);
    using Access = std::function<void(Recordset&)>;
    QString bookmark;
    const Access update = [](Recordset& rs) { rs.Update(); };
    // The accesses that reach the table, each as the first one after the
    // rebuild; "update" ends an AddNew or Edit begun before it.
    const std::vector<std::pair<const char*, Access>> reaching = {
        {"MoveFirst", [](Recordset& rs) { rs.MoveFirst(); }},
        {"MoveLast", [](Recordset& rs) { rs.MoveLast(); }},
        {"MoveNext", [](Recordset& rs) { rs.MoveNext(); }},
        {"MovePrevious", [](Recordset& rs) { rs.MovePrevious(); }},
        {"Seek", [](Recordset& rs) { rs.Seek(QStringLiteral("="), {Variant(2)}); }},
        {"Index", [](Recordset& rs) { rs.setIndex(QStringLiteral("N")); }},
        {"Bookmark", [&](Recordset& rs) { rs.setBookmark(bookmark); }},
        {"RecordCount", [](Recordset& rs) { rs.RecordCount(); }},
        {"AddNew", [](Recordset& rs) { rs.AddNew(); }},
        {"Edit", [](Recordset& rs) { rs.Edit(); }},
        {"Delete", [](Recordset& rs) { rs.Delete(); }},
        {"Update of an AddNew", update},
        {"Update of an Edit", update},
    };
    // Every access after the first.
    std::vector<std::pair<const char*, Access>> every = reaching;
    const std::vector<std::pair<const char*, Access>> more = {
        {"Fields", [](Recordset& rs) { rs.Fields(); }},
        {"Fields().Count", [](Recordset& rs) { rs.Fields().Count(); }},
        {"Fields(name)", [](Recordset& rs) { rs.Fields(QStringLiteral("NAME")); }},
        {"field value", [](Recordset& rs) { rs.field(QStringLiteral("N")); }},
        {"field set", [](Recordset& rs) { rs.setField(QStringLiteral("N"), Variant(9)); }},
        {"Bookmark read", [](Recordset& rs) { rs.Bookmark(); }},
        {"LastModified", [](Recordset& rs) { rs.LastModified(); }},
        {"Update", update},
        {"CancelUpdate", [](Recordset& rs) { rs.CancelUpdate(); }},
        {"EOF", [](Recordset& rs) { rs.EOF_(); }},
        {"BOF", [](Recordset& rs) { rs.BOF(); }},
        {"NoMatch", [](Recordset& rs) { rs.NoMatch(); }},
        {"EditMode", [](Recordset& rs) { rs.EditMode(); }},
        {"Index read", [](Recordset& rs) { rs.Index(); }},
        {"Name", [](Recordset& rs) { rs.Name(); }},
    };
    every.insert(every.end(), more.begin(), more.end());

    Workspace ws = workspace("wksLIST");
    dao::Database db = ws.OpenDatabase(file);
    std::vector<Recordset> lists;
    std::vector<dao::Field> heldFields;
    for (const auto& [name, access] : reaching) {
        Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
        rs.setIndex(QStringLiteral("N"));
        rs.MoveFirst();
        rs.MoveNext();
        bookmark = rs.Bookmark();
        if (QLatin1String(name) == QLatin1String("Update of an AddNew")) {
            rs.AddNew();
            rs.setField(QStringLiteral("N"), Variant(4));
        } else if (QLatin1String(name) == QLatin1String("Update of an Edit")) {
            rs.Edit();
            rs.setField(QStringLiteral("NAME"), Variant(QStringLiteral("edited")));
        }
        heldFields.push_back(rs.Fields(QStringLiteral("NAME")));
        lists.push_back(rs);
    }
    QCoreApplication::processEvents(); // no read of this process stays held
    child.tell('g');
    ASSERT_EQ(child.hear(), 'd');
    ASSERT_EQ(child.wait(), 0);

    const std::pair<int, std::string> gone{dao::errItemNotFound,
                                           "Item not found in this collection."};
    auto errorOf = [](const Access& access, Recordset& rs) -> std::pair<int, std::string> {
        try {
            access(rs);
        } catch (const dao::DaoError& e) {
            return {e.number(), e.description().toStdString()};
        }
        return {0, std::string()};
    };
    for (size_t i = 0; i < reaching.size(); ++i) {
        SCOPED_TRACE(std::string("first: ") + reaching[i].first);
        EXPECT_EQ(errorOf(reaching[i].second, lists[i]), gone);
        for (const auto& [name, access] : every) {
            SCOPED_TRACE(std::string("then: ") + name);
            EXPECT_EQ(errorOf(access, lists[i]), gone);
        }
        EXPECT_EQ(errorOf([&](Recordset&) { heldFields[i].Value(); }, lists[i]), gone);
        lists[i].Close();
    }
    // The rebuilt table is another one, whole, and nothing was written to it.
    Recordset fresh = db.OpenRecordset(QStringLiteral("ITEMS"));
    EXPECT_EQ(fresh.RecordCount(), 3);
    EXPECT_EQ(walk(fresh, QStringLiteral("NAME")),
              (QStringList{QStringLiteral("Name 1"), QStringLiteral("Name 2"),
                           QStringLiteral("Name 3")}));
}

// An appender's open looks at the catalog once: a rebuild by another process
// right after it leaves the appender on a table that is gone, told as such
// at its first record, not as a damaged file.
TEST_F(SharingTest, AnAppenderOpenedBeforeAnotherProcessRebuiltItsTableFindsItGone)
{
    StoppedProcess child = startRebuild(file, false);
    Workspace ws = workspace("wksRUN");
    dao::Database db = ws.OpenDatabase(file);
    db.OpenRecordset(QStringLiteral("OTHER")).Close(); // the catalog is read
    QCoreApplication::processEvents();
    dao::testing::FaultScope seam;
    // The open's look at the catalog is the first statement.
    dao::testing::atStatement(2, [&] {
        child.tell('g');
        EXPECT_EQ(child.hear(), 'd');
    });
    dao::Appender lines = db.OpenAppender(QStringLiteral("ITEMS"), {QStringLiteral("N")});
    EXPECT_DAO_ERROR(dao::errItemNotFound, lines.Append({Variant(4)}));
    EXPECT_TRUE(dao::testing::fired());
    EXPECT_EQ(child.wait(), 0);
    lines.Close();
    dao::Appender again = db.OpenAppender(QStringLiteral("ITEMS"), {QStringLiteral("N")});
    again.Append({Variant(4)});
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 1);
}

// A tag draw as the program makes it: the counter under the pessimistic
// lock inside a transaction. Answers the tag, 0 when the draw failed.
int drawTag(const QString& file)
{
    try {
        Workspace ws = workspace("wksMAIN");
        Recordset rs = ws.OpenDatabase(file).OpenRecordset(
            QStringLiteral("SYSTAGS"), dao::dbOpenTable, dao::dbSeeChanges, dao::dbPessimistic);
        ws.BeginTrans();
        rs.MoveFirst();
        rs.Edit();
        const int n = vb::CLng(rs.field(QStringLiteral("NEXTTAG")));
        rs.setField(QStringLiteral("NEXTTAG"), Variant(n + 1));
        rs.Update();
        ws.CommitTrans(dao::dbForceOSFlush);
        return n;
    } catch (const dao::DaoError&) {
        return 0;
    }
}

int storedCounter(const QString& file)
{
    Workspace ws = workspace("wksCHECK");
    Recordset rs = ws.OpenDatabase(file).OpenRecordset(QStringLiteral("SYSTAGS"));
    return vb::CLng(rs.field(QStringLiteral("NEXTTAG")));
}

int otherRows(const QString& file)
{
    Workspace ws = workspace("wksCHECK");
    return ws.OpenDatabase(file).OpenRecordset(QStringLiteral("OTHER")).RecordCount();
}

// A draw locks the whole file where the original engine locked one record.
// This process draws while another drawer, or a writer of another table (one
// record in a transaction), is stopped before each of its statements in turn:
// the draw meets the other's lock only while the other holds the file's write
// lock, and then fails once the wait is over, keeping the counter; at every
// other moment it draws. No tag is drawn twice, and the counter goes on by
// exactly the draws made.
TEST_F(SharingTest, TagDrawsMeetTheLockOnlyWhileItIsHeldAndNeverRepeatATag)
{
    for (const bool otherDraws : {true, false}) {
        SCOPED_TRACE(otherDraws ? "another drawer" : "a writer of another table");
        int locked = 0;
        for (int at = 1;; ++at) {
            SCOPED_TRACE("the other stopped at statement " + std::to_string(at));
            const int before = storedCounter(file);
            const int rowsBefore = otherRows(file);
            // The other's exit code: 1 + its tag less `before` (0 for a failed
            // draw), or 1 for its record written.
            StoppedProcess other(kOtherProcessSeconds, [&](const auto& c) {
                dao::testing::atStatement(at, [&] {
                    c.tell('s');
                    c.hear();
                });
                if (otherDraws) {
                    const int tag = drawTag(file);
                    return tag == 0 ? 0 : 1 + tag - before;
                }
                Workspace ws = workspace("wksRUN");
                Recordset rs = ws.OpenDatabase(file).OpenRecordset(QStringLiteral("OTHER"));
                ws.BeginTrans();
                rs.AddNew();
                rs.setField(QStringLiteral("N"), Variant(at));
                rs.Update();
                ws.CommitTrans(dao::dbForceOSFlush);
                return 1;
            });
            if (other.hear() != 's') {
                const int status = other.wait();
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
                EXPECT_GT(at, 1);
                break;
            }
            const bool held = testsupport::writeLockHeld(file);
            // Meeting the lock costs the whole wait: at the first statement
            // under it is enough to see it.
            const bool draw = !held || locked == 0;
            locked += held;
            const int mine = draw ? drawTag(file) : 0;
            other.tell('g');
            const int status = other.wait();
            ASSERT_TRUE(WIFEXITED(status)) << status;
            const int theirs = WEXITSTATUS(status);

            std::vector<int> tags; // every tag drawn
            if (otherDraws) {
                EXPECT_NE(theirs, 0) << "the other's draw failed";
                if (theirs != 0)
                    tags.push_back(before - 1 + theirs);
            } else {
                EXPECT_EQ(theirs, 1);
            }
            if (held)
                EXPECT_EQ(mine, 0);
            else
                tags.push_back(mine);
            // Each once, and none skipped.
            std::sort(tags.begin(), tags.end());
            std::vector<int> expected(tags.size());
            std::iota(expected.begin(), expected.end(), before);
            EXPECT_EQ(tags, expected);
            EXPECT_EQ(storedCounter(file), before + static_cast<int>(tags.size()));
            EXPECT_EQ(otherRows(file), rowsBefore + (otherDraws ? 0 : 1));
            if (HasFailure())
                return;
        }
        // The other held the lock at some of its statements, and this process met it.
        EXPECT_GT(locked, 0);
    }
}

} // namespace
