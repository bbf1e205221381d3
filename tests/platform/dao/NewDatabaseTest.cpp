// A new database: whole before it has its name, holding the engine's locks
// from its first moment, never joined by a log that is not its own, and never
// half made by a creation that was killed or lost a race.

#include "DaoTestSupport.h"
#include "platform/files/Testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace daotest;
using dao::Recordset;
using dao::Workspace;
using vb::Variant;

namespace {

Workspace newWorkspace()
{
    return dao::DBEngine::CreateWorkspace(QStringLiteral("wksMAIN"), QStringLiteral("admin"),
                                          QString(), dao::dbUseJet);
}

// Whether another process holds a POSIX lock on the file, as this process
// finds it (F_GETLK for a write lock over the whole file). Asked by another
// process than the one that holds it: the kernel's list of locks shows the
// holders' process ids in its own namespace, which need not be the test's.
char lockedByAnother(const QString& file)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return '?';
    struct flock probe
    {
    };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const int rc = ::fcntl(fd, F_GETLK, &probe);
    ::close(fd);
    return rc != 0 ? '?' : probe.l_type == F_UNLCK ? 'u' : 'l';
}

void addRowN(dao::Database& db, int n)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("T"));
    rs.AddNew();
    rs.setField(QStringLiteral("N"), Variant(n));
    rs.Update();
}

void addTableT(dao::Database& db)
{
    dao::TableDef td = db.CreateTableDef(QStringLiteral("T"));
    td.Fields().Append(td.CreateField(QStringLiteral("N"), dao::dbLong));
    db.TableDefs().Append(td);
}

class NewDatabaseTest : public DaoTest
{
protected:
    QString folder() const { return QFileInfo(made).absolutePath(); }
    // Every file of the folder that belongs to NEW.MDB: the database, its
    // companions and the hidden files of creations.
    QStringList filesOfIt() const
    {
        return QDir(folder()).entryList({QStringLiteral("NEW.MDB*"), QStringLiteral(".NEW.MDB*")},
                                        QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList hiddenFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral(".NEW.MDB*")}, QDir::Files | QDir::Hidden);
    }

    const QString made = path(QStringLiteral("NEW.MDB"));
};

// Right after its creation the process holds the engine's locks on the file,
// as after any open: another process that opens it, reads and closes takes
// itself for the last user no more than it would then, and removes no log
// that this connection still writes into. Every committed row is seen.
TEST_F(NewDatabaseTest, ANewDatabaseHoldsTheEnginesLocksFromItsFirstMoment)
{
    // The other process is forked before any database is open here: nothing
    // of the engine's crosses the fork. It looks for this process's locks
    // ('k'), or opens the database, reads and closes it ('r').
    StoppedProcess other(kOtherProcessSeconds, [&](const auto& c) {
        for (char asked = c.hear(); asked == 'k' || asked == 'r'; asked = c.hear()) {
            if (asked == 'k') {
                c.tell(lockedByAnother(made));
                continue;
            }
            Workspace ws = newWorkspace();
            dao::Database db = ws.OpenDatabase(made);
            const int rows = db.OpenRecordset(QStringLiteral("T")).RecordCount();
            db.Close();
            ws.Close();
            c.tell(char('0' + rows));
        }
        return 0;
    });

    Workspace ws = newWorkspace();
    dao::Database db = ws.CreateDatabase(made, dao::dbLangGeneral);
    other.tell('k');
    const char afterCreating = other.hear();
    addTableT(db);
    addRowN(db, 1);
    other.tell('r');
    EXPECT_EQ(other.hear(), '1');
    addRowN(db, 2);
    other.tell('r');
    EXPECT_EQ(other.hear(), '2') << "a committed row went into a log another process removed";

    db.Close();
    dao::Database again = ws.OpenDatabase(made);
    other.tell('k');
    const char afterOpening = other.hear();
    other.tell('q');
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(afterOpening, 'l');
    EXPECT_EQ(afterCreating, afterOpening);
    EXPECT_EQ(again.OpenRecordset(QStringLiteral("T")).RecordCount(), 2);
}

// A creation killed at each moment it holds its folder (as a crash or a power
// cut would stop it): the name is left with no file, or with a whole
// database; never a file that stops the next open. The next creation makes
// it, and removes the hidden file a killed one left; a database there is
// opened.
TEST_F(NewDatabaseTest, ACreationKilledAtAnyStepLeavesNoDatabaseOrAWholeOne)
{
    const QString held = QDir::cleanPath(folder());
    int killedWithoutName = 0, killedWithName = 0, hiddenLeft = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed at hold " + std::to_string(at));
        StoppedProcess creator(kOtherProcessSeconds, [&](const auto&) {
            int holds = 0;
            files::testing::setFolderOpened([&](const QString& f, files::testing::FolderStep) {
                if (QDir::cleanPath(f) == held && ++holds == at)
                    ::raise(SIGKILL);
            });
            Workspace ws = newWorkspace();
            dao::Database db = ws.CreateDatabase(made, dao::dbLangGeneral);
            addTableT(db);
            db.Close();
            return 0;
        });
        const int status = creator.wait();
        if (!WIFSIGNALED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_GT(at, 6);
            break;
        }
        hiddenLeft += hiddenFiles().size();
        Workspace ws = newWorkspace();
        if (QFileInfo::exists(made)) {
            ++killedWithName;
            EXPECT_EQ(integrityCheck(made), QStringLiteral("ok"));
            dao::Database db = ws.OpenDatabase(made);
            EXPECT_DAO_ERROR(dao::errTableNotFound, db.OpenRecordset(QStringLiteral("T")));
            db.Close();
        } else {
            ++killedWithoutName;
            ws.CreateDatabase(made, dao::dbLangGeneral).Close();
            EXPECT_EQ(hiddenFiles(), QStringList());
        }
        ws.Close();
        for (const QString& name : filesOfIt())
            QFile::remove(QDir(folder()).filePath(name));
    }
    // Both kinds of moment were met, and some kills left a hidden file.
    EXPECT_GT(killedWithoutName, 0);
    EXPECT_GT(killedWithName, 0);
    EXPECT_GT(hiddenLeft, 0);
}

// Another process creating the same database, held just before it gives the
// file its name: this creation makes the database and leaves the other's
// hidden file alone (it is in use); the other is then refused (3204) and
// removes only its own hidden file, never this database nor its log.
TEST_F(NewDatabaseTest, TwoCreationsOfOneNameNeverTouchEachOthersFiles)
{
    const QString held = QDir::cleanPath(folder());
    StoppedProcess other(kOtherProcessSeconds, [&](const auto& c) {
        bool paused = false;
        files::testing::setFolderOpened([&](const QString& f, files::testing::FolderStep) {
            // The first hold once the hidden file is written, before it has
            // its name.
            const QStringList hidden = hiddenFiles();
            if (!paused && QDir::cleanPath(f) == held && hidden.size() == 1 &&
                QFileInfo(QDir(folder()).filePath(hidden.first())).size() > 0) {
                paused = true;
                c.tell('h');
                (void)c.hear();
            }
        });
        Workspace ws = newWorkspace();
        try {
            ws.CreateDatabase(made, dao::dbLangGeneral);
        } catch (const dao::DaoError& e) {
            return e.number() == dao::errDatabaseExists ? 7 : 8;
        }
        if (!paused)
            c.tell('n'); // never held: the parent must not wait for it
        return 0;
    });
    ASSERT_EQ(other.hear(), 'h');
    const QStringList othersHidden = hiddenFiles();
    ASSERT_EQ(othersHidden.size(), 1);

    Workspace ws = newWorkspace();
    dao::Database db = ws.CreateDatabase(made, dao::dbLangGeneral);
    EXPECT_EQ(hiddenFiles(), othersHidden);
    addTableT(db);
    addRowN(db, 1);
    other.tell('g');
    EXPECT_EQ(other.finish(), 7);
    EXPECT_EQ(hiddenFiles(), QStringList());
    addRowN(db, 2);
    Workspace third = newWorkspace();
    EXPECT_EQ(third.OpenDatabase(made).OpenRecordset(QStringLiteral("T")).RecordCount(), 2);
}

// A database that another program makes at the name while this creation
// writes its hidden file, and keeps open with rows still in its log: the
// creation is refused (3204) and leaves that database and its log alone.
TEST_F(NewDatabaseTest, ADatabaseMadeAtTheNameMeanwhileKeepsItsLog)
{
    const QString held = QDir::cleanPath(folder());
    sqlite3* theirs = nullptr;
    files::testing::setFolderOpened([&](const QString& f, files::testing::FolderStep) {
        if (theirs || QDir::cleanPath(f) != held || hiddenFiles().isEmpty())
            return;
        sqlite3_open(QFile::encodeName(made).constData(), &theirs);
        sqlite3_exec(theirs,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE THEIRS(X); INSERT INTO THEIRS VALUES(1),(2),(3);",
                     nullptr, nullptr, nullptr);
    });
    Workspace ws = newWorkspace();
    EXPECT_DAO_ERROR(dao::errDatabaseExists, ws.CreateDatabase(made, dao::dbLangGeneral));
    files::testing::clearFaults();
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(hiddenFiles(), QStringList());
    sqlite3* look = nullptr;
    sqlite3_open_v2(QFile::encodeName(made).constData(), &look, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(look, "SELECT count(*) FROM THEIRS", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(look);
    sqlite3_close(theirs);
    EXPECT_EQ(rows, 3);
}

// A log left beside the name by another database (removed by hand, or lost
// in a crash) never reaches the new file: the engine would take its pages
// for the new database's.
TEST_F(NewDatabaseTest, AStaleLogBesideTheNameNeverReachesTheNewDatabase)
{
    const QString other = path(QStringLiteral("OTHER.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(other).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE STRAY(X); INSERT INTO STRAY VALUES(1),(2),(3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFile::copy(other + QStringLiteral("-wal"), made + QStringLiteral("-wal")));
    sqlite3_close(db);

    Workspace ws = newWorkspace();
    dao::Database created = ws.CreateDatabase(made, dao::dbLangGeneral);
    EXPECT_DAO_ERROR(dao::errTableNotFound, created.OpenRecordset(QStringLiteral("STRAY")));
    addTableT(created);
    addRowN(created, 1);
    created.Close();
    EXPECT_EQ(integrityCheck(made), QStringLiteral("ok"));
}

} // namespace
