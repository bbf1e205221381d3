// The definition update of a TORV job site with one folder listing failing, at
// each listing of a whole run in turn, under both answers to the error
// question: the folder cannot be read (EIO, or EACCES: refused), is not there
// for that listing (ENOENT, a folder renamed away and back), or is renamed away
// once the listing has read it, before the names it listed are examined. A
// listing that failed is never taken for "no TORV.mdb" (a 24-character cost
// code cut to 12) nor for "no database" (logged as missing, then changed): the
// run finishes as without the fault, or asks its question with the files
// layer's error and changes nothing. Then the job site's folder gone for the
// rest of a run.

#include "RunFixture.h"
#include "platform/files/FileSystemError.h"
#include "support/ListingFaults.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <cerrno>

using namespace definitions;
using deftest::RunTest;

namespace {

// Every field of EMPLOYEE with its type and size, then its records.
QStringList employees(const QString& path)
{
    QStringList out;
    {
        testdb::OpenDb db(path);
        dao::TableDef td = db.db().TableDefs(QStringLiteral("EMPLOYEE"));
        for (int f = 0; f < td.Fields().Count(); ++f)
            out << QStringLiteral("%1 %2 %3")
                       .arg(td.Fields(f).Name())
                       .arg(td.Fields(f).Type())
                       .arg(td.Fields(f).Size());
    }
    for (const testdb::Row& r :
         testdb::readRows(path, QStringLiteral("EMPLOYEE"),
                          {QStringLiteral("TAGNO"), QStringLiteral("COSTCODE1")}))
        out << vb::CStr(r[0]) + QLatin1Char('|') + vb::CStr(r[1]);
    return out;
}

const QStringList kEmployeesKept{"TAGNO 3 2", "COSTCODE1 10 24", "7|ABCDEFGHIJKLMNOPQRSTUVWX"};
const QString kUnchangedText = QStringLiteral("Database Ok. No Changes Made.");
const QString kIncompleteText = QStringLiteral("DATABASE DEFINITION UPDATE INCOMPLETE.");
const QString kUpdatedText = QStringLiteral("Database Definitions Have Been Updated.");

struct Fault
{
    int error;  // the errno the listing fails with, or kMovedAway
    int number; // the error the question names
    bool goOn;  // the answer to it
};

std::string faultName(const ::testing::TestParamInfo<Fault>& info)
{
    const char* cause = info.param.error == ENOENT                    ? "NotThere"
                        : info.param.error == testsupport::kMovedAway ? "MovedAway"
                        : info.param.error == EACCES                  ? "Refused"
                                                                      : "Unreadable";
    return std::string(cause) + (info.param.goOn ? "Yes" : "No");
}

// A TORV job site whose EMPLOYEE keeps its cost code at 24 characters where the
// wanted definition says 12, in a database of the job site and in one found
// through the location database QOXPATH.mdb: nothing to change. The first is
// named on the disk in another case than DATABASES names it. The user
// access items are asked for, with no NETPATH.mdb: nothing to copy. The answer
// to the error question is the test's parameter, with the listing's fault.
class DefinitionListingFaultTest : public RunTest, public ::testing::WithParamInterface<Fault>
{
protected:
    void SetUp() override
    {
        folder.listDatabases({{"JOB", "DBPATHS"}, {"ZULQOX", "QOXPATH"}});
        folder.mkdir(QStringLiteral("drive_c/SITES/S1"));
        folder.target(QStringLiteral("drive_c/SITES/S1/TORV.mdb"));
        folder.location(QStringLiteral("QOXPATH.mdb"), QStringLiteral("C:\\SITES\\S1"));
        for (const QString& db : {QStringLiteral("JOB"), QStringLiteral("ZULQOX")}) {
            folder.addWanted(
                db, {{"EMPLOYEE", "TAGNO", 2, 3, 0}, {"EMPLOYEE", "COSTCODE1", 12, 10, 1}});
            // JOB is job.mdb on the disk: its opens go through the
            // case-insensitive look-up, which lists the folder too.
            const QString onDisk = db == QLatin1String("JOB") ? QStringLiteral("job") : db;
            const QString path =
                folder.target(QStringLiteral("drive_c/SITES/S1/") + onDisk + QStringLiteral(".mdb"),
                              "table EMPLOYEE\n  field TAGNO Integer\n  field COSTCODE1 Text 24\n");
            testdb::addRows(
                path, QStringLiteral("EMPLOYEE"),
                {QStringLiteral("TAGNO"), QStringLiteral("COSTCODE1")},
                {{testdb::Int(7), vb::Variant(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"))}});
            ASSERT_EQ(employees(path), kEmployeesKept);
            paths << path;
        }
    }
    void runOnce()
    {
        host.uai = true;
        runOver(1);
    }
    // After an error answered Yes the run goes on, and a run that ends
    // "Finished" has a row for each database: none is left as it was unseen.
    void expectARowForEachDatabase()
    {
        if (host.line2 != kUpdatedText)
            return;
        for (const QString& db : {QStringLiteral("JOB"), QStringLiteral("ZULQOX")}) {
            const std::vector<LogRow> log = folder.log();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const LogRow& r) {
                return r.dbName == db;
            })) << db.toStdString();
        }
    }
    // The question names the folder's own error (or, for a database opened
    // through a folder that is not there, the engine's "not a valid path"),
    // never a file that is not there: the file is there.
    void expectAskedOnceAbout(const Fault& fault)
    {
        ASSERT_EQ(host.questions.size(), 1);
        const QString question = host.questions[0];
        const QString& description = host.descriptions[0];
        const int number = question.section(QLatin1Char(' '), -1).toInt();
        const bool folderAway = fault.error == ENOENT || fault.error == testsupport::kMovedAway;
        if (folderAway && number == dao::errInvalidPath) {
            // A folder moved away is still away when the next database in it
            // is opened, whichever step opens it; a listing that only says so
            // leaves the folder there for every step but the update's own.
            if (fault.error == ENOENT) {
                EXPECT_TRUE(
                    question.startsWith(QStringLiteral("frmDBUDDU UpdateDatabaseDefinition ")))
                    << question.toStdString();
            }
        } else {
            EXPECT_EQ(number, fault.number) << question.toStdString();
            EXPECT_TRUE(description.startsWith(files::errorDescription(fault.number)))
                << description.toStdString();
        }
        EXPECT_FALSE(description.contains(QStringLiteral("find file"), Qt::CaseInsensitive))
            << description.toStdString();
    }
    QStringList paths;
};

TEST_P(DefinitionListingFaultTest, NoCostCodeIsCutAndNoDatabaseTakenForMissing)
{
    const Fault fault = GetParam();
    testsupport::ListingFaults listings(fault.error);
    host.onRunStarting = [&] { listings.restart(); };
    runOnce();
    const int count = listings.count();
    const std::vector<LogRow> good = folder.log();
    ASSERT_EQ(good, (std::vector<LogRow>{deftest::row(QStringLiteral("SITE1"),
                                                      QStringLiteral("JOB"), kUnchangedText),
                                         deftest::row(QStringLiteral("SITE1"),
                                                      QStringLiteral("ZULQOX"), kUnchangedText)}));
    ASSERT_GT(count, 0);

    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE("listing " + std::to_string(n) + " of " + std::to_string(count));
        host = {};
        host.answers = {fault.goOn};
        host.onRunStarting = [&, n] { listings.failNth(n); };
        testsupport::ScriptedPrompter boxes; // the run's questions are the host's: no box
        runOnce();
        listings.putBack(); // a folder moved away is back before the databases are read
        SCOPED_TRACE(listings.failed().toStdString());
        EXPECT_FALSE(listings.failed().isEmpty());
        for (const QString& path : paths)
            EXPECT_EQ(employees(path), kEmployeesKept) << path.toStdString();
        if (host.questions.isEmpty()) {
            EXPECT_EQ(folder.log(), good);
            EXPECT_EQ(host.line2, kUpdatedText);
            continue;
        }
        // Asked once, with the files layer's error; No closes the window, Yes
        // leaves that database as it was (its incomplete row) and goes on, or
        // ends the run where it stands (the access items' look-up).
        expectAskedOnceAbout(fault);
        EXPECT_EQ(host.closes, fault.goOn ? 0 : 1);
        for (const LogRow& r : folder.log())
            EXPECT_TRUE(r.action == kIncompleteText ||
                        std::find(good.begin(), good.end(), r) != good.end())
                << testing::PrintToString(r);
        expectARowForEachDatabase();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DefinitionListingFaultTest,
    ::testing::Values(Fault{EIO, files::PathFileAccessError, false},
                      Fault{EIO, files::PathFileAccessError, true},
                      Fault{EACCES, files::PathFileAccessError, false},
                      Fault{EACCES, files::PathFileAccessError, true},
                      Fault{ENOENT, files::PathNotFound, false},
                      Fault{ENOENT, files::PathNotFound, true},
                      Fault{testsupport::kMovedAway, files::PathNotFound, false},
                      Fault{testsupport::kMovedAway, files::PathNotFound, true}),
    faultName);

// The job site's folder goes away once its first database is done, and stays
// away: the second is asked about with 76 instead of being logged missing and
// created, and its cost code is not cut.
class JobSiteFolderGoneTest : public DefinitionListingFaultTest
{
};

TEST_P(JobSiteFolderGoneTest, TheDatabasesAfterAreAskedAboutNotCreated)
{
    const Fault fault = GetParam();
    const QString site = folder.onC(QStringLiteral("SITES/S1"));
    const QString away = folder.onC(QStringLiteral("SITES/AWAY"));
    host.answers = {fault.goOn};
    host.onLog = [&](const LogRow& r) {
        if (r.dbName == QLatin1String("JOB")) {
            ASSERT_TRUE(QDir().rename(site, away));
        }
    };
    runOnce();
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("frmDBUDDU ProcessTaggedItems 76")});
    EXPECT_FALSE(QFileInfo::exists(site)) << "nothing created where the folder was";
    for (QString path : paths)
        EXPECT_EQ(employees(path.replace(site, away)), kEmployeesKept) << path.toStdString();
    std::vector<LogRow> expected{
        deftest::row(QStringLiteral("SITE1"), QStringLiteral("JOB"), kUnchangedText)};
    if (fault.goOn)
        expected.push_back({QStringLiteral("SITE1"), QStringLiteral("ZULQOX"), "ERROR ", "ERROR ",
                            "ERROR ", kIncompleteText});
    EXPECT_EQ(folder.log(), expected);
    EXPECT_EQ(host.line2, fault.goOn ? kUpdatedText : QString());
}

INSTANTIATE_TEST_SUITE_P(Answers, JobSiteFolderGoneTest,
                         ::testing::Values(Fault{ENOENT, files::PathNotFound, false},
                                           Fault{ENOENT, files::PathNotFound, true}),
                         faultName);

} // namespace
