// A new database: whole before it has its name, holding the engine's locks
// from its first moment, never joined by a log that is not its own, and never
// half made by a creation that was killed or lost a race.

#include "DaoTestSupport.h"
#include "platform/files/Testing.h"
#include "support/StoppedProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace daotest;
using dao::Recordset;
using dao::Workspace;
using testsupport::StoppedProcess;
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

// The rows of a table as another program reads the file; -1 when it has no
// such table (or is no database).
int rowsOf(const QString& file, const char* table)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    int rows = -1;
    const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The records of the database's table T, as another workspace reads them;
// -1 when it has no such table.
int recordsOfT(const QString& file)
{
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(
        QStringLiteral("wksOTHER"), QStringLiteral("admin"), QString(), dao::dbUseJet);
    int records = -1;
    try {
        records = ws.OpenDatabase(file).OpenRecordset(QStringLiteral("T")).RecordCount();
    } catch (const dao::DaoError& e) {
        if (e.number() != dao::errTableNotFound)
            throw;
    }
    ws.Close();
    return records;
}

// How many names the file has on the disk (0 when there is none).
int namesOf(const QString& file)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(file).constData(), &info) == 0 ? int(info.st_nlink) : 0;
}

// A creation's outcome as a child's exit code: 0 when it made the database,
// else the engine's error number less 3000.
int outcomeOf(const std::function<void()>& create)
{
    try {
        create();
    } catch (const dao::DaoError& e) {
        return e.number() - 3000;
    }
    return 0;
}
constexpr int kMade = 0;
constexpr int kExists = dao::errDatabaseExists - 3000;

// Moments of a creation in its folder, told by what the folder holds: its
// hidden file just made (before a byte is written); the name just looked at
// in the folder's listing (before the stale companions go); the name about
// to be given (the stale companions gone).
enum class Moment { HiddenMade, NameLookedAt, NameAboutToBeGiven };

class NewDatabaseTest : public DaoTest
{
protected:
    QString folder() const { return QFileInfo(made).absolutePath(); }
    // Every file of the folder that belongs to NEW.MDB: the database, its
    // companions, and a creation's own files (named ".~" and a hash of the
    // name): its hidden files and the lock file of its turn.
    QStringList filesOfIt() const
    {
        return QDir(folder()).entryList({QStringLiteral("NEW.MDB*"), QStringLiteral(".~*")},
                                        QDir::Files | QDir::Hidden, QDir::Name);
    }
    QStringList hiddenFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral(".~*.create~*")},
                                        QDir::Files | QDir::Hidden);
    }
    QStringList lockFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral(".~*.lock")}, QDir::Files | QDir::Hidden);
    }

    // Calls `act` once, at `moment` of the next creation in the folder (of
    // this process, or of a child forked after this call).
    void atMoment(Moment moment, std::function<void()> act) const
    {
        const QString held = QDir::cleanPath(folder());
        auto looked = std::make_shared<bool>(false);
        auto actsAfterLook = std::make_shared<int>(0);
        auto done = std::make_shared<bool>(false);
        files::testing::setFolderOpened(
            [=, this](const QString& f, files::testing::FolderStep step) {
                if (*done || QDir::cleanPath(f) != held || hiddenFiles().isEmpty())
                    return;
                if (step == files::testing::FolderStep::Listing) {
                    *looked = true;
                    return;
                }
                if (step != files::testing::FolderStep::Acting)
                    return;
                const bool now =
                    moment == Moment::HiddenMade ||
                    (*looked && ++*actsAfterLook == (moment == Moment::NameLookedAt ? 1 : 2));
                if (now) {
                    *done = true;
                    act();
                }
            });
    }

    void removeFilesOfIt() const
    {
        for (const QString& name : filesOfIt())
            QFile::remove(QDir(folder()).filePath(name));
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

// A database that another program (one that takes no turns) makes at the
// name while this creation writes its hidden file, or just before the
// creation gives the file its name, and keeps open with rows still in its
// log: the creation is refused (3204), never replaces that database, and
// leaves it and its log alone.
TEST_F(NewDatabaseTest, ADatabaseMadeAtTheNameMeanwhileKeepsItsLog)
{
    const QString held = QDir::cleanPath(folder());
    for (const Moment moment : {Moment::HiddenMade, Moment::NameAboutToBeGiven}) {
        SCOPED_TRACE(int(moment));
        sqlite3* theirs = nullptr;
        atMoment(moment, [&] {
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
        EXPECT_EQ(rowsOf(made, "THEIRS"), 3);
        sqlite3_close(theirs);
        removeFilesOfIt();
    }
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

// Creations of one name, in any spelling, take turns: one stopped at a moment
// of its own while another creation of the name (in the same spelling or
// another) would make the database, open it and commit rows. One of the two
// makes it and the other is refused (3204); a third program sees what the
// maker committed; the folder holds the name in one spelling; no file of
// either creation stays.
TEST_F(NewDatabaseTest, CreationsOfOneNameInAnySpellingTakeTurns)
{
    for (const Moment moment : {Moment::HiddenMade, Moment::NameLookedAt}) {
        for (const QString& theirs : {made, path(QStringLiteral("new.Mdb"))}) {
            SCOPED_TRACE(QStringLiteral("stopped at moment %1, the other making %2")
                             .arg(int(moment))
                             .arg(QFileInfo(theirs).fileName())
                             .toStdString());
            StoppedProcess first(kOtherProcessSeconds, [&](const auto& child) {
                atMoment(moment, [&] { child.stop(); });
                return outcomeOf(
                    [&] { newWorkspace().CreateDatabase(made, dao::dbLangGeneral).Close(); });
            });
            ASSERT_TRUE(first.stopped());
            // The other stops where it waits for its turn; one that never
            // waits stops with its rows committed and the database open.
            StoppedProcess second(kOtherProcessSeconds, [&](const auto& child) {
                files::testing::setFolderOpened(
                    [&](const QString&, files::testing::FolderStep step) {
                        if (step == files::testing::FolderStep::Waiting)
                            child.stop();
                    });
                return outcomeOf([&] {
                    Workspace ws = newWorkspace();
                    dao::Database db = ws.CreateDatabase(theirs, dao::dbLangGeneral);
                    addTableT(db);
                    for (int n = 1; n <= 10; ++n)
                        addRowN(db, n);
                    child.stop();
                    db.Close();
                });
            });
            ASSERT_TRUE(second.stopped());
            const int firstMade = first.finish();
            const QStringList spellings =
                QDir(folder()).entryList({QStringLiteral("new.mdb")}, QDir::Files);
            const int rows =
                spellings.size() == 1 ? recordsOfT(QDir(folder()).filePath(spellings.first())) : -2;
            const int secondMade = second.finish();

            EXPECT_EQ(spellings.size(), 1) << spellings.join(u',').toStdString();
            const std::set<int> outcomes{firstMade, secondMade};
            EXPECT_EQ(outcomes, (std::set<int>{kMade, kExists}));
            // The other's rows, committed while the first was stopped, or no
            // table of the other's in the first's database.
            EXPECT_EQ(rows, secondMade == kMade ? 10 : -1);
            EXPECT_EQ(hiddenFiles(), QStringList());
            EXPECT_EQ(lockFiles(), QStringList());
            if (spellings.size() == 1) {
                EXPECT_EQ(integrityCheck(QDir(folder()).filePath(spellings.first())),
                          QStringLiteral("ok"));
            }
            removeFilesOfIt();
            for (const QString& name : QDir(folder()).entryList({QStringLiteral("new.mdb*")}))
                QFile::remove(QDir(folder()).filePath(name));
        }
    }
}

// The hidden file taken from the creation while it is written (removed by
// hand, or by a program that takes no turns): made again under another name,
// and the database made whole.
TEST_F(NewDatabaseTest, AHiddenFileTakenWhileItIsWrittenIsMadeAgain)
{
    QString taken;
    atMoment(Moment::HiddenMade, [&] {
        taken = hiddenFiles().value(0);
        QFile::remove(QDir(folder()).filePath(taken));
    });
    Workspace ws = newWorkspace();
    dao::Database db = ws.CreateDatabase(made, dao::dbLangGeneral);
    files::testing::clearFaults();
    ASSERT_FALSE(taken.isEmpty());
    addTableT(db);
    addRowN(db, 1);
    db.Close();
    EXPECT_EQ(hiddenFiles(), QStringList());
    EXPECT_EQ(recordsOfT(made), 1);
}

// A creation that fails removes its hidden file only while that name is its
// own: a file put under the name meanwhile stays as it is.
TEST_F(NewDatabaseTest, AFailedCreationRemovesOnlyItsOwnHiddenFile)
{
    const QString stranger = path(QStringLiteral("STRANGER"));
    QString hidden;
    atMoment(Moment::NameAboutToBeGiven, [&] {
        hidden = hiddenFiles().value(0);
        QFile file(stranger);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not the creation's");
        file.close();
        ASSERT_EQ(::rename(QFile::encodeName(stranger).constData(),
                           QFile::encodeName(QDir(folder()).filePath(hidden)).constData()),
                  0);
    });
    files::testing::setNamingFault([](files::testing::NamingStep step, const QString&) {
        return step == files::testing::NamingStep::Rename ? EIO : 0;
    });
    Workspace ws = newWorkspace();
    EXPECT_DAO_ERROR(dao::errDiskIO, ws.CreateDatabase(made, dao::dbLangGeneral));
    files::testing::clearFaults();
    ASSERT_FALSE(hidden.isEmpty());
    QFile kept(QDir(folder()).filePath(hidden));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not the creation's"));
    EXPECT_FALSE(QFileInfo::exists(made));
}

// A disk without the rename that refuses a name already there (EINVAL,
// ENOSYS, EOPNOTSUPP): the name is given by a link, and the hidden name then
// removed. Should that removal fail, the name just given is taken back: the
// creation fails with the disk's error, the file never has two names, and
// the next creation makes it. A rename refused for lack of permission is the
// engine's permission message.
TEST_F(NewDatabaseTest, WithoutTheRenameThatRefusesANameTheNameIsGivenByALink)
{
    const struct
    {
        int rename;
        int unlink;
        int number;
    } cases[] = {
        {EINVAL, 0, 0},
        {ENOSYS, 0, 0},
        {EOPNOTSUPP, 0, 0},
        {EINVAL, EIO, dao::errDiskIO},
        {EOPNOTSUPP, EACCES, dao::errCannotOpenFile},
        {EACCES, 0, dao::errCannotOpenFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("rename %1, unlink %2").arg(c.rename).arg(c.unlink).toStdString());
        files::testing::setNamingFault([&](files::testing::NamingStep step, const QString&) {
            return step == files::testing::NamingStep::Rename   ? c.rename
                   : step == files::testing::NamingStep::Unlink ? c.unlink
                                                                : 0;
        });
        Workspace ws = newWorkspace();
        int number = 0;
        QString description;
        try {
            ws.CreateDatabase(made, dao::dbLangGeneral).Close();
        } catch (const dao::DaoError& e) {
            number = e.number();
            description = e.description();
        }
        files::testing::clearFaults();
        EXPECT_EQ(number, c.number);
        if (number == dao::errCannotOpenFile) {
            EXPECT_EQ(description, dao::DaoError::standardDescription(number, made));
        }
        EXPECT_EQ(hiddenFiles(), QStringList());
        EXPECT_EQ(namesOf(made), number == 0 ? 1 : 0);
        if (number != 0)
            ws.CreateDatabase(made, dao::dbLangGeneral).Close();
        dao::Database db = ws.OpenDatabase(made);
        addTableT(db);
        db.Close();
        ws.Close();
        EXPECT_EQ(namesOf(made), 1);
        removeFilesOfIt();
    }
}

// A creation killed between the link that gives the name and the removal of
// the hidden name leaves the database whole under both. The hidden name goes
// at the next open of the database, or creation of its name (3204): the
// database is opened as any, never refused for a second name.
TEST_F(NewDatabaseTest, AHiddenNameAKilledCreationLeftGoesAtTheNextUse)
{
    for (const bool byCreation : {false, true}) {
        SCOPED_TRACE(byCreation ? "created again" : "opened");
        StoppedProcess creator(kOtherProcessSeconds, [&](const auto&) {
            files::testing::setNamingFault([](files::testing::NamingStep step, const QString&) {
                return step == files::testing::NamingStep::Rename ? EINVAL : 0;
            });
            files::testing::setFolderOpened([&](const QString&, files::testing::FolderStep) {
                if (QFileInfo::exists(made) && !hiddenFiles().isEmpty())
                    ::raise(SIGKILL);
            });
            newWorkspace().CreateDatabase(made, dao::dbLangGeneral).Close();
            return 0;
        });
        EXPECT_EQ(creator.finish(), -1) << "not killed between the link and the unlink";
        ASSERT_EQ(namesOf(made), 2);
        ASSERT_EQ(hiddenFiles().size(), 1);

        Workspace ws = newWorkspace();
        if (byCreation)
            EXPECT_DAO_ERROR(dao::errDatabaseExists, ws.CreateDatabase(made, dao::dbLangGeneral));
        dao::Database db = ws.OpenDatabase(made);
        EXPECT_EQ(hiddenFiles(), QStringList());
        EXPECT_EQ(namesOf(made), 1);
        addTableT(db);
        addRowN(db, 1);
        db.Close();
        ws.Close();
        EXPECT_EQ(recordsOfT(made), 1);
        removeFilesOfIt();
    }
}

// Once it has its name the new database is free to every program: opened by
// another just as the folder is flushed, it is not locked.
TEST_F(NewDatabaseTest, TheNewDatabaseIsFreeToOthersOnceItHasItsName)
{
    const QString held = QDir::cleanPath(folder());
    int answer = -1;
    files::testing::setFolderOpened([&](const QString& f, files::testing::FolderStep step) {
        if (answer != -1 || step != files::testing::FolderStep::Acting ||
            QDir::cleanPath(f) != held || !QFileInfo::exists(made))
            return;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(made).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        answer = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    Workspace ws = newWorkspace();
    ws.CreateDatabase(made, dao::dbLangGeneral).Close();
    files::testing::clearFaults();
    EXPECT_EQ(answer, SQLITE_OK) << sqlite3_errstr(answer);
}

// A second name given to the database at any moment of its open, the
// engine's own open among them: the open is refused.
TEST_F(NewDatabaseTest, ASecondNameGivenWhileTheDatabaseIsOpenedIsRefused)
{
    newWorkspace().CreateDatabase(made, dao::dbLangGeneral).Close();
    const QString held = QDir::cleanPath(folder());
    const QString second = path(QStringLiteral("SECOND.MDB"));
    for (int at = 1;; ++at) {
        SCOPED_TRACE("linked at hold " + std::to_string(at));
        int holds = 0;
        bool linked = false;
        files::testing::setFolderOpened([&](const QString& f, files::testing::FolderStep) {
            if (QDir::cleanPath(f) == held && ++holds == at)
                linked = ::link(QFile::encodeName(made).constData(),
                                QFile::encodeName(second).constData()) == 0;
        });
        Workspace ws = newWorkspace();
        const int number =
            testsupport::errorOf<dao::DaoError>([&] { ws.OpenDatabase(made).Close(); });
        files::testing::clearFaults();
        ws.Close();
        QFile::remove(second);
        if (!linked) {
            EXPECT_EQ(number, 0);
            EXPECT_GT(at, 3);
            break;
        }
        EXPECT_EQ(number, dao::errCannotOpenFile);
    }
}

// Any name the disk takes with the engine's companions beside it ("-wal",
// "-shm") is made and opened again, however long; a longer one is not a
// valid file name (3055) and leaves nothing.
TEST_F(NewDatabaseTest, AnyNameTheDiskTakesBesideTheEnginesFilesIsMade)
{
    Workspace ws = newWorkspace();
    for (const int length : {240, 251}) {
        SCOPED_TRACE(length);
        const QString name = path(QString(length - 4, u'N') + QStringLiteral(".MDB"));
        dao::Database db = ws.CreateDatabase(name, dao::dbLangGeneral);
        addTableT(db);
        addRowN(db, length);
        db.Close();
        EXPECT_EQ(ws.OpenDatabase(name).OpenRecordset(QStringLiteral("T")).RecordCount(), 1);
    }
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden);
    for (const int length : {252, 255, 300}) {
        SCOPED_TRACE(length);
        const QString name = path(QString(length - 4, u'L') + QStringLiteral(".MDB"));
        EXPECT_DAO_ERROR(dao::errInvalidFileName, ws.CreateDatabase(name, dao::dbLangGeneral));
    }
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

} // namespace
