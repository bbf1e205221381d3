// Data safety: a process killed inside a transaction, damaged files, and two
// processes drawing the pessimistic lock.

#include "DaoTestSupport.h"
#include "platform/dao/FaultSeam.h"
#include "platform/dao/Internal.h"
#include "platform/files/LookupFailures.h"
#include "platform/files/Testing.h"
#include "support/FolderMovedWhileOpen.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace daotest;
using dao::Recordset;
using dao::Workspace;
using vb::Variant;

namespace {

const QString kSafetyTables = QStringLiteral(R"(
table ITEMS
  field N Long
  field NAME Text 40 zerolength
  index N primary : N
  index NAME : NAME
)");

Workspace workspace()
{
    return dao::DBEngine::CreateWorkspace(QStringLiteral("wksMAIN"), QStringLiteral("admin"),
                                          QString(), dao::dbUseJet);
}

void addRows(Recordset& rs, int from, int to)
{
    for (int n = from; n < to; ++n) {
        rs.AddNew();
        rs.setField(QStringLiteral("N"), Variant(n));
        rs.setField(QStringLiteral("NAME"), Variant(QStringLiteral("Name %1").arg(n)));
        rs.Update();
    }
}

class SafetyTest : public DaoTest
{
protected:
    void SetUp() override
    {
        file = path(QStringLiteral("S.MDB"));
        dao::Database db = makeDb(QStringLiteral("S.MDB"), kSafetyTables);
        Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
        addRows(rs, 0, 200);
        rs.Close();
        db.Close(); // nothing of the file stays open across a fork
    }
    QString file;
};

TEST_F(SafetyTest, AProcessKilledInsideATransactionLeavesTheDatabaseIntact)
{
    StoppedProcess child(kOtherProcessSeconds, [&](const auto& c) {
        Workspace ws = workspace();
        dao::Database db = ws.OpenDatabase(file);
        Recordset rs = db.OpenRecordset(QStringLiteral("ITEMS"));
        ws.BeginTrans();
        addRows(rs, 1000, 3000); // enough to spill pages to the file
        rs.setIndex(QStringLiteral("N"));
        rs.MoveFirst();
        rs.Delete();
        c.tell('k');
        pause();
        return 0;
    });
    ASSERT_EQ(child.hear(), 'k');
    child.kill(SIGKILL);
    const int status = child.wait();
    EXPECT_TRUE(WIFSIGNALED(status));

    Workspace ws = workspace();
    Recordset rs = ws.OpenDatabase(file).OpenRecordset(QStringLiteral("ITEMS"));
    EXPECT_EQ(rs.RecordCount(), 200);
    rs.setIndex(QStringLiteral("NAME"));
    int n = 0;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        ++n;
        rs.MoveNext();
    }
    EXPECT_EQ(n, 200);
    rs.setIndex(QStringLiteral("N"));
    rs.Seek(QStringLiteral("="), {Variant(0)});
    EXPECT_FALSE(rs.NoMatch());
    rs.Close();
    ws.Close();
    EXPECT_EQ(integrityCheck(file), QStringLiteral("ok"));
}

TEST_F(SafetyTest, DamagedFilesAndOtherFilesGiveAnEngineErrorNeverACrash)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    ASSERT_GT(good.size(), 8192);

    // A file that is no database of this engine is 3343; a database with
    // damage is 3049, however far a walk gets before it meets the damage.
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool mustFail;
        int number;
    };
    QByteArray headerBroken = good;
    headerBroken.replace(0, 16, QByteArray(16, 'x'));
    QByteArray pageSizeBroken = good;
    pageSizeBroken[16] = 3;
    QByteArray middleBroken = good;
    for (qsizetype i = good.size() / 3; i < good.size() / 3 + 3000; ++i)
        middleBroken[i] = static_cast<char>(i * 7);
    QByteArray everyPageBroken = good;
    for (qsizetype i = 4096 + 100; i < good.size(); i += 4096)
        everyPageBroken.replace(i, 64, QByteArray(64, '\xff'));
    const Case cases[] = {
        {"text file", QByteArray("PATHNAME|C:\\ZULDATA\r\nnot a database\r\n"), true,
         dao::errUnrecognizedFormat},
        {"empty file", QByteArray(), true, dao::errUnrecognizedFormat},
        {"header overwritten", headerBroken, true, dao::errUnrecognizedFormat},
        {"page size broken", pageSizeBroken, true, dao::errUnrecognizedFormat},
        {"truncated to 100 bytes", good.left(100), true, dao::errCannotOpenDatabase},
        {"truncated to half", good.left(good.size() / 2), false, dao::errCannotOpenDatabase},
        {"bytes overwritten in the middle", middleBroken, false, dao::errCannotOpenDatabase},
        {"every page damaged", everyPageBroken, false, dao::errCannotOpenDatabase},
        {"random bytes", QByteArray(20000, '\x5a'), true, dao::errUnrecognizedFormat},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = path(QStringLiteral("COPY%1.MDB").arg(i++));
        QFile out(copy);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        bool failed = false;
        try {
            Workspace ws = workspace();
            dao::Database db = ws.OpenDatabase(copy);
            for (int t = 0; t < db.TableDefs().Count(); ++t) {
                Recordset rs = db.OpenRecordset(db.TableDefs(t).Name());
                for (const QString& index :
                     {QString(), QStringLiteral("N"), QStringLiteral("NAME")}) {
                    if (!index.isEmpty() && rs.Name() != QLatin1String("ITEMS"))
                        continue;
                    rs.setIndex(index);
                    while (!rs.EOF_()) {
                        for (int k = 0; k < rs.Fields().Count(); ++k)
                            rs.Fields(k).Value();
                        rs.MoveNext();
                    }
                }
                if (rs.Name() == QLatin1String("ITEMS")) {
                    rs.setIndex(QStringLiteral("N"));
                    rs.Seek(QStringLiteral(">="), {Variant(150)});
                    rs.AddNew();
                    rs.setField(QStringLiteral("N"), Variant(5000));
                    rs.Update();
                }
            }
        } catch (const dao::DaoError& e) {
            failed = true;
            EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
            EXPECT_NE(e.sqliteCode(), 0); // SQLite's own code stays for the log
            EXPECT_FALSE(e.description().contains(QStringLiteral("MSys")))
                << e.description().toStdString();
        }
        if (c.mustFail) {
            EXPECT_TRUE(failed);
        }
    }
}

// A catalog entry that does not match the file is damage (3049), never a
// "Disk or network error" that names the file's inner tables and columns.
TEST_F(SafetyTest, ADamagedCatalogEntryIsADamagedDatabase)
{
    struct Case
    {
        const char* name;
        const char* sql;
    } cases[] = {
        {"a field without its column",
         "INSERT INTO MSysFields VALUES(999, (SELECT Id FROM MSysTables WHERE Name = 'ITEMS'),"
         " 'GHOST', 4, 4, 5, 0, 0, NULL, 0, 1)"},
        {"a table without its records", "INSERT INTO MSysTables VALUES(998, 'ITEMS2', 0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString copy = path(QStringLiteral("DAMAGED.MDB"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file, copy));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(copy).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "UPDATE MSysDatabase SET Value = Value + 1"
                               " WHERE Name = 'CatalogVersion'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        Workspace ws = workspace();
        dao::Database db = ws.OpenDatabase(copy);
        try {
            for (const QString& table : {QStringLiteral("ITEMS"), QStringLiteral("ITEMS2")}) {
                if (db.TableDefs().Count() == 0)
                    break;
                Recordset rs = db.OpenRecordset(table);
                rs.MoveLast();
                rs.Edit();
                rs.Update();
            }
            ADD_FAILURE() << "the damage went unseen";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::errCannotOpenDatabase) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("GHOST")) ||
                         e.description().contains(QStringLiteral("T998")) ||
                         e.description().contains(QStringLiteral("F999")))
                << e.description().toStdString();
            EXPECT_NE(e.sqliteCode(), 0);
        }
        ws.Close();
    }
}

TEST_F(SafetyTest, AMissingFileOrFolderIsAnError)
{
    Workspace ws = workspace();
    EXPECT_DAO_ERROR(dao::errFileNotFound, ws.OpenDatabase(path(QStringLiteral("NONE.MDB"))));
    try {
        ws.OpenDatabase(path(QStringLiteral("NONE")));
        ADD_FAILURE() << "a missing database without its extension opened";
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.number(), dao::errFileNotFound);
        EXPECT_EQ(
            e.description(),
            QStringLiteral("Could not find file '%1'.").arg(path(QStringLiteral("NONE.mdb"))));
    }
    EXPECT_DAO_ERROR(dao::errDatabaseExists, ws.CreateDatabase(file, dao::dbLangGeneral));
    EXPECT_DAO_ERROR(dao::errInvalidPath,
                     ws.CreateDatabase(path(QStringLiteral("NOFOLDER/X.MDB")), dao::dbLangGeneral));
}

// A folder that cannot be listed while the file's name is looked up is not a
// missing file where the look-ups raise (a run): it keeps the files layer's 75.
TEST_F(SafetyTest, AFolderThatCannotBeListedIsNotAMissingFile)
{
    const QString folder = QFileInfo(file).absolutePath();
    files::testing::setListFault([&](const QString& listed) { return listed == folder ? EIO : 0; });
    Workspace ws = workspace();
    const QString otherSpelling = path(QStringLiteral("s.mdb")); // found by listing the folder
    EXPECT_DAO_ERROR(dao::errFileNotFound, ws.OpenDatabase(otherSpelling));
    {
        files::LookupFailuresRaise raise;
        try {
            ws.OpenDatabase(otherSpelling);
            ADD_FAILURE() << "opened through a folder that could not be listed";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), 75);
            EXPECT_EQ(e.description(), QStringLiteral("Path/File access error: ") + otherSpelling);
        }
        // Its exact spelling needs no listing.
        EXPECT_NO_THROW(ws.OpenDatabase(file).Close());
    }
    files::testing::clearFaults();
    EXPECT_NO_THROW(ws.OpenDatabase(otherSpelling).Close());
}

// "Could not find file" is said only of a folder that was open and holds no
// such file. A folder that is not there is the engine's "not a valid path";
// the folder renamed away while the file's name is looked up in it is still
// the folder that holds the file: back at the look-up's next step (a listing
// for a name in another case), the file opens; away from then on, the engine
// cannot open the file and the folder is told as not there, never as a file
// held by another user. So in a run's scope as out of one.
TEST_F(SafetyTest, AFileIsMissingOnlyFromAFolderThatWasOpen)
{
    Workspace ws = workspace();
    const QString folder = QFileInfo(file).absolutePath();
    const QString otherSpelling = path(QStringLiteral("s.mdb")); // found by listing the folder
    for (const bool inScope : {false, true}) {
        SCOPED_TRACE(inScope ? "inside a scope" : "outside a scope");
        std::optional<files::LookupFailuresRaise> scope;
        if (inScope)
            scope.emplace();
        EXPECT_DAO_ERROR(dao::errInvalidPath,
                         ws.OpenDatabase(path(QStringLiteral("NOFOLDER/S.MDB"))));
        EXPECT_DAO_ERROR(dao::errFileNotFound, ws.OpenDatabase(path(QStringLiteral("X.MDB"))));
        {
            const QString away = folder + QStringLiteral(".away");
            bool moved = false;
            files::testing::setFolderOpened([&](const QString& opened, auto) {
                if (opened == folder && !moved)
                    moved = QDir().rename(folder, away);
            });
            EXPECT_DAO_ERROR(dao::errInvalidPath, ws.OpenDatabase(file));
            files::testing::clearFaults();
            ASSERT_TRUE(moved);
            ASSERT_TRUE(QDir().rename(away, folder));
        }
        testsupport::FolderMovedWhileOpen moved(folder);
        dao::Database db = ws.OpenDatabase(otherSpelling);
        EXPECT_EQ(moved.moves(), 1);
        EXPECT_EQ(db.OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 200);
        db.Close();
    }
}

// A database that is there is never created over: not when its folder is
// renamed away while the name is looked up in it (the name found there in its
// own or another spelling), nor when the file appears between the look-up and
// the making of the new file. Each is 3204, the database whole.
TEST_F(SafetyTest, ADatabaseThatIsThereIsNeverCreatedOver)
{
    Workspace ws = workspace();
    const QString folder = QFileInfo(file).absolutePath();
    const auto rows = [&](const QString& path) {
        dao::Database db = ws.OpenDatabase(path);
        const int count = db.OpenRecordset(QStringLiteral("ITEMS")).RecordCount();
        db.Close();
        return count;
    };
    for (const QString& given : {file, path(QStringLiteral("s.mdb"))}) {
        SCOPED_TRACE(given.toStdString());
        testsupport::FolderMovedWhileOpen moved(folder);
        EXPECT_DAO_ERROR(dao::errDatabaseExists, ws.CreateDatabase(given, dao::dbLangGeneral));
        EXPECT_EQ(moved.moves(), 1);
    }
    const QString appearing = path(QStringLiteral("NEW.MDB"));
    files::testing::setFolderOpened([&](const QString&, files::testing::FolderStep step) {
        if (step == files::testing::FolderStep::Listing && !QFileInfo::exists(appearing))
            QFile::copy(file, appearing);
    });
    EXPECT_DAO_ERROR(dao::errDatabaseExists, ws.CreateDatabase(appearing, dao::dbLangGeneral));
    files::testing::clearFaults();
    EXPECT_EQ(rows(file), 200);
    EXPECT_EQ(rows(appearing), 200);
}

// The folder renamed away at each moment the layer holds it while it creates
// a database (the name looked up, the folder held, the hidden file made,
// written and flushed, the name given, the open), and back at the
// next step or kept away; or the layer's seam throwing there. The database is
// made whole in the folder the creation held, or the creation fails; either
// way the name holds no file or a whole database, no hidden file stays, no
// descriptor stays open, and the next creation makes it or finds it there.
TEST_F(SafetyTest, ANewDatabaseNotMadeWholeLeavesNothingBehind)
{
    using Back = testsupport::FolderMovedWhileOpen::Back;
    struct Thrown
    {
    };
    Workspace ws = workspace();
    const QString folder = QFileInfo(file).absolutePath();
    const QString made = path(QStringLiteral("NEW.MDB"));
    const auto leftovers = [&] {
        // A creation's hidden file (".~", a hash of the name, ".create~"),
        // and the engine's companions.
        return QDir(folder).entryList({QStringLiteral(".~*.create~*"), QStringLiteral("NEW.MDB-*")},
                                      QDir::Files | QDir::Hidden);
    };
    // The lock file of the creation's turn. One left where the seam threw
    // just after it was made is left as a killed creation leaves it: the next
    // creation of the name takes it, and removes it.
    const auto lockFiles = [&] {
        return QDir(folder).entryList({QStringLiteral(".~*.lock")}, QDir::Files | QDir::Hidden);
    };
    const auto descriptors = [] {
        return QDir(QStringLiteral("/proc/self/fd"))
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
            .size();
    };
    const auto createAndFill = [&] {
        dao::Database db = ws.CreateDatabase(made, dao::dbLangGeneral);
        dao::TableDef td = db.CreateTableDef(QStringLiteral("T"));
        td.Fields().Append(td.CreateField(QStringLiteral("N"), dao::dbLong));
        db.TableDefs().Append(td);
        db.Close();
    };
    // Moved at a hold, kept away or not: the error the creation failed with
    // (0 when it was made), and whether the name then held the database.
    std::map<std::pair<int, bool>, std::pair<int, bool>> outcomes;
    for (const bool throws : {false, true}) {
        for (const Back back : {Back::AtNextStep, Back::WhenPutBack}) {
            for (int at = 1;; ++at) {
                SCOPED_TRACE(
                    QStringLiteral("%1 at hold %2, %3")
                        .arg(throws ? "thrown" : "moved")
                        .arg(at)
                        .arg(back == Back::AtNextStep ? "back at the next step" : "kept away")
                        .toStdString());
                const qsizetype before = descriptors();
                int number = 0;
                int moves = 0;
                bool thrown = false;
                {
                    testsupport::FolderMovedWhileOpen moved(folder, throws ? 0 : at, back);
                    int holds = 0;
                    if (throws)
                        files::testing::setFolderOpened([&](const QString& held, auto) {
                            if (held == folder && ++holds == at)
                                throw Thrown();
                        });
                    try {
                        createAndFill();
                    } catch (const dao::DaoError& e) {
                        number = e.number();
                    } catch (const Thrown&) {
                        thrown = true;
                    }
                    moved.putBack();
                    moves = throws ? int(thrown) : moved.moves();
                }
                EXPECT_EQ(descriptors(), before);
                EXPECT_EQ(leftovers(), QStringList());
                if (!thrown) {
                    EXPECT_EQ(lockFiles(), QStringList());
                }
                if (moves == 0) {
                    EXPECT_GT(at, 8);
                    EXPECT_EQ(number, 0);
                    QFile::remove(made);
                    break;
                }
                const bool there = QFileInfo::exists(made);
                if (!throws)
                    outcomes[{at, back == Back::WhenPutBack}] = {number, there};
                EXPECT_TRUE(number == 0 || number == dao::errInvalidPath) << number;
                if (there) {
                    // A whole database: the next update opens it.
                    EXPECT_DAO_ERROR(dao::errDatabaseExists,
                                     ws.CreateDatabase(made, dao::dbLangGeneral));
                    dao::Database db = ws.OpenDatabase(made);
                    if (number == 0 && !thrown)
                        EXPECT_EQ(db.OpenRecordset(QStringLiteral("T")).RecordCount(), 0);
                    else
                        EXPECT_DAO_ERROR(dao::errTableNotFound,
                                         db.OpenRecordset(QStringLiteral("T")));
                    db.Close();
                } else {
                    EXPECT_TRUE(number != 0 || thrown);
                }
                QFile::remove(made);
                createAndFill(); // the next creation makes it whole
                EXPECT_EQ(lockFiles(), QStringList());
                QFile::remove(made);
                for (const QString& name : leftovers())
                    QFile::remove(QDir(folder).filePath(name));
            }
        }
    }
    // The holds: the name looked up in its folder (1) and in its listing (2),
    // the folder held to make the file (3), the lock file of its turn made
    // under a hidden name (4) and linked under its own (5), the folder listed
    // for the leftovers of killed creations (6), the hidden file made (7),
    // written (8) and flushed (9), the name looked at again in the folder's
    // listing (10), the stale companions removed (11), the name given (12),
    // the folder flushed (13), then the open's: the name examined (14) and
    // the engine's open (15). Back at the next step, the database is made.
    // Kept away from the look-up, the folder is not there (3044). Kept away
    // from any later hold, the database is made whole in the folder held and
    // the open by its path finds no folder (3044); put back, the database is
    // there.
    const int away = dao::errInvalidPath;
    std::map<std::pair<int, bool>, std::pair<int, bool>> expected;
    for (int at = 1; at <= 15; ++at) {
        expected[{at, false}] = {0, true};
        expected[{at, true}] = {away, at > 2};
    }
    EXPECT_EQ(outcomes, expected);
}

// A new database file takes 0666 less the umask, as every file a run makes,
// so a folder shared by a group stays writable by the group; the engine's log
// and shared-memory file take its bits.
TEST_F(SafetyTest, ANewDatabaseTakesTheModeOfEveryFileARunMakes)
{
    Workspace ws = workspace();
    for (const auto& [mask, mode] :
         {std::pair<mode_t, mode_t>{077, 0600}, std::pair<mode_t, mode_t>{022, 0644},
          std::pair<mode_t, mode_t>{002, 0664}}) {
        SCOPED_TRACE(mask);
        const mode_t previous = ::umask(mask);
        const QString made = path(QStringLiteral("OURS%1.MDB").arg(mask));
        dao::Database db = ws.CreateDatabase(made, dao::dbLangGeneral);
        dao::TableDef td = db.CreateTableDef(QStringLiteral("T"));
        td.Fields().Append(td.CreateField(QStringLiteral("N"), dao::dbLong));
        db.TableDefs().Append(td);
        ::umask(previous);
        for (const QString& file :
             {made, made + QStringLiteral("-wal"), made + QStringLiteral("-shm")}) {
            struct stat info
            {
            };
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
            EXPECT_EQ(info.st_mode & 07777, mode) << file.toStdString();
        }
        db.Close();
    }
}

// The folder renamed away just as the engine opens a database, or just after
// (its first statements), and back at the next step: the file its folder held
// an instant before is opened once more. Kept away, it is the folder's error
// (3044), never a file held by another user nor a disk error.
TEST_F(SafetyTest, ADatabaseWhoseFolderWasAwayAMomentIsOpenedOnceMore)
{
    using Back = testsupport::FolderMovedWhileOpen::Back;
    Workspace ws = workspace();
    const QString folder = QFileInfo(file).absolutePath();
    // Holds of the folder: the name looked up (1), the file identified (2),
    // the engine's open (3) and its first statements (4).
    for (const int at : {3, 4}) {
        for (const Back back : {Back::AtNextStep, Back::WhenPutBack}) {
            SCOPED_TRACE(QStringLiteral("moved at hold %1, %2")
                             .arg(at)
                             .arg(back == Back::AtNextStep ? "back at the next step" : "kept away")
                             .toStdString());
            testsupport::FolderMovedWhileOpen moved(folder, at, back);
            try {
                dao::Database db = ws.OpenDatabase(file);
                EXPECT_EQ(back, Back::AtNextStep);
                EXPECT_EQ(db.OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 200);
                db.Close();
            } catch (const dao::DaoError& e) {
                EXPECT_EQ(back, Back::WhenPutBack);
                EXPECT_EQ(e.number(), dao::errInvalidPath) << e.description().toStdString();
            }
            EXPECT_EQ(moved.moves(), 1);
        }
    }
}

// A connection whose file cannot be identified at its open stands for its
// file alone: a table open in a recordset of another such connection, on
// another file, does not stop this one from deleting its own table of that
// name (each file's first table has the same id).
TEST_F(SafetyTest, AConnectionWhoseFileCannotBeIdentifiedStandsAlone)
{
    makeDb(QStringLiteral("OTHER.MDB"), kSafetyTables).Close();
    dao::testing::FaultScope scope;
    dao::testing::failFileIdentity();
    Workspace first = workspace();
    Workspace second = workspace();
    dao::Database a = first.OpenDatabase(file);
    Recordset open = a.OpenRecordset(QStringLiteral("ITEMS"));
    dao::Database b = second.OpenDatabase(path(QStringLiteral("OTHER.MDB")));
    EXPECT_NO_THROW(b.TableDefs().Delete(QStringLiteral("ITEMS")));
    EXPECT_EQ(open.RecordCount(), 200);
    // The same file opened twice, unidentified, is two connections that
    // still see each other's committed writes.
    dao::Database again = second.OpenDatabase(file);
    Recordset rs = again.OpenRecordset(QStringLiteral("ITEMS"));
    addRows(rs, 200, 201);
    rs.Close();
    EXPECT_EQ(a.OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 201);
}

// One file is one connection in a workspace, whichever look at its folder
// finds it away for a moment while the file is opened a second time (the
// look for an open connection on it above all): the open is either refused as
// the folder's (3044) or the same connection, so a write through the second
// handle inside the workspace's transaction is the workspace's own, sees what
// the first handle wrote and waits for nobody.
TEST_F(SafetyTest, OneFileIsOneConnectionInAWorkspace)
{
    const QString folder = QDir::cleanPath(QFileInfo(file).absolutePath());
    int opened = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("the folder away at look " + std::to_string(at));
        Workspace ws = workspace();
        dao::Database first = ws.OpenDatabase(file);
        std::optional<dao::Database> second;
        int looks = 0;
        files::testing::setExamineFault([&](const QString& path) {
            return QDir::cleanPath(path) == folder && ++looks == at ? ENOENT : 0;
        });
        try {
            second = ws.OpenDatabase(file);
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::errInvalidPath);
        }
        files::testing::clearFaults();
        if (looks < at)
            break;
        if (!second)
            continue;
        ++opened;
        EXPECT_EQ(dao::detail::Access::impl(first)->conn, dao::detail::Access::impl(*second)->conn);
        ws.BeginTrans();
        Recordset a = first.OpenRecordset(QStringLiteral("ITEMS"));
        addRows(a, 200, 201);
        Recordset b = second->OpenRecordset(QStringLiteral("ITEMS"));
        EXPECT_EQ(b.RecordCount(), 201);
        // (A second connection would wait for the first's write lock, then fail.)
        EXPECT_NO_THROW(addRows(b, 201, 202));
        EXPECT_EQ(a.RecordCount(), 202);
        ws.Rollback();
        EXPECT_EQ(a.RecordCount(), 200);
        ws.Close();
    }
    EXPECT_GT(opened, 0);
}

// A database file with a second name (a hard link) is refused at the open,
// under either name, with a message that names it: the engine would give it
// a log under each name, and two writers that never see each other.
TEST_F(SafetyTest, ADatabaseWithASecondNameIsRefused)
{
    const QString second = path(QStringLiteral("SECOND.MDB"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(second).constData()),
              0);
    Workspace ws = workspace();
    for (const QString& name : {file, second}) {
        SCOPED_TRACE(name.toStdString());
        try {
            ws.OpenDatabase(name);
            ADD_FAILURE() << "opened";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), dao::errCannotOpenFile);
            EXPECT_EQ(e.description(),
                      QStringLiteral("The database engine cannot open the file '%1'. The file "
                                     "has more than one name on the disk (a hard link); open it "
                                     "by one name only, and remove the others.")
                          .arg(name));
        }
        EXPECT_FALSE(QFileInfo::exists(name + QStringLiteral("-wal")));
    }
    QFile::remove(second);
    EXPECT_EQ(ws.OpenDatabase(file).OpenRecordset(QStringLiteral("ITEMS")).RecordCount(), 200);
}

// "Could not find file" is said only of a name with no file behind it; a name
// the disk cannot tell about (here a loop of links: stat fails with ELOOP, as
// it fails with EACCES or EIO for a folder that refuses the search) is 75.
TEST_F(SafetyTest, ANameTheDiskCannotTellAboutIsNotAMissingFile)
{
    const QDir folder = QFileInfo(file).absoluteDir();
    ASSERT_EQ(::symlink("LOOP.mdb", QFile::encodeName(folder.filePath("LOOP.mdb")).constData()), 0);
    ASSERT_EQ(
        ::symlink("NOWHERE.mdb", QFile::encodeName(folder.filePath("DANGLING.mdb")).constData()),
        0);
    ASSERT_TRUE(folder.mkdir(QStringLiteral("FOLDER.mdb")));
    const struct
    {
        const char* name;
        int number;
    } cases[] = {
        {"LOOP.mdb", 75},
        {"DANGLING.mdb", dao::errFileNotFound},
        {"FOLDER.mdb", dao::errFileNotFound},
        {"ABSENT.mdb", dao::errFileNotFound},
    };
    Workspace ws = workspace();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString given = folder.filePath(QString::fromLatin1(c.name));
        try {
            ws.OpenDatabase(given);
            ADD_FAILURE() << "opened";
        } catch (const dao::DaoError& e) {
            EXPECT_EQ(e.number(), c.number);
            if (c.number == 75) {
                EXPECT_EQ(e.description(), QStringLiteral("Path/File access error: ") + given);
            }
        }
    }
}

// The second drawer waits for the lock, two seconds at most, and fails when
// the first keeps it.
TEST_F(SafetyTest, TwoProcessesDrawingTheLockTheSecondWaitsThenFails)
{
    StoppedProcess child(kOtherProcessSeconds, [&](const auto& c) {
        Workspace ws = workspace();
        Recordset rs = ws.OpenDatabase(file).OpenRecordset(
            QStringLiteral("ITEMS"), dao::dbOpenTable, dao::dbSeeChanges, dao::dbPessimistic);
        ws.BeginTrans();
        rs.MoveFirst();
        rs.Edit();
        c.tell('l'); // holding the lock
        if (c.hear() != 'g')
            return 4;
        rs.setField(QStringLiteral("NAME"), Variant("child"));
        rs.Update();
        ws.CommitTrans(dao::dbForceOSFlush);
        c.tell('d');
        return 0;
    });
    ASSERT_EQ(child.hear(), 'l');
    {
        Workspace ws = workspace();
        Recordset rs = ws.OpenDatabase(file).OpenRecordset(
            QStringLiteral("ITEMS"), dao::dbOpenTable, dao::dbSeeChanges, dao::dbPessimistic);
        ws.BeginTrans();
        rs.MoveFirst();
        QElapsedTimer timer;
        timer.start();
        EXPECT_DAO_ERROR(dao::errLockedByUser, rs.Edit());
        EXPECT_GE(timer.elapsed(), dao::kLockWaitMs - 50);
        EXPECT_LT(timer.elapsed(), dao::kLockWaitMs + 1000);
        ws.Close();
    }
    child.tell('g');
    EXPECT_EQ(child.hear(), 'd');
    EXPECT_EQ(child.wait(), 0);

    Workspace ws = workspace();
    Recordset rs = ws.OpenDatabase(file).OpenRecordset(QStringLiteral("ITEMS"), dao::dbOpenTable,
                                                       dao::dbSeeChanges, dao::dbPessimistic);
    ws.BeginTrans();
    rs.MoveFirst();
    rs.Edit();
    EXPECT_EQ(rs.Fields(QStringLiteral("NAME")).Value().stringValue(), QStringLiteral("child"));
    rs.setField(QStringLiteral("NAME"), Variant("parent"));
    rs.Update();
    ws.CommitTrans(dao::dbForceOSFlush);
}

} // namespace

namespace {

// A value the engine refuses to bind fails the write with the engine's
// number; it is never written as Null in its place.
TEST(BindResults, AValueTooBigToBindFailsTheWriteAndWritesNothing)
{
    QTemporaryDir dir;
    const dao::Schema s = dao::parseSchema(QStringLiteral("database B.MDB\n"
                                                          "table NOTES\n"
                                                          "  field N Long\n"
                                                          "  field BODY Memo zerolength\n"));
    dao::Database db = dao::createDatabase(s, dir.filePath(QStringLiteral("B.MDB")));
    sqlite3* handle = dao::detail::Access::impl(db)->conn->db();
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1000);
    Recordset rs = db.OpenRecordset(QStringLiteral("NOTES"));
    rs.AddNew();
    rs.setField(QStringLiteral("N"), Variant(1));
    rs.setField(QStringLiteral("BODY"), Variant(QString(2000, QLatin1Char('x'))));
    EXPECT_DAO_ERROR(dao::errFieldTooSmall, rs.Update());
    EXPECT_EQ(rs.RecordCount(), 0);

    dao::Appender app = db.OpenAppender(QStringLiteral("NOTES"), {QStringLiteral("BODY")});
    EXPECT_DAO_ERROR(dao::errFieldTooSmall, app.Append({Variant(QString(2000, QLatin1Char('y')))}));
    EXPECT_EQ(rs.RecordCount(), 0);
}

} // namespace
