// The definition update of a TORV job site with one folder listing failing (a
// folder the files layer cannot read), at each listing of a whole run in turn,
// under both answers to the error question. A listing that failed is never
// taken for "no TORV.mdb" (a 24-character cost code cut to 12) nor for "no
// database" (logged as missing, then changed): the run finishes as without the
// fault, or asks its question with the files layer's error and changes nothing.

#include "RunFixture.h"
#include "platform/files/FileSystemError.h"
#include "support/ListingFaults.h"
#include "support/prompter/ScriptedPrompter.h"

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

// A TORV job site whose EMPLOYEE keeps its cost code at 24 characters where the
// wanted definition says 12, in a database of the job site and in one found
// through the location database QOXPATH.mdb: nothing to change. The user
// access items are asked for, with no NETPATH.mdb: nothing to copy. The answer
// to the error question is the test's parameter.
class DefinitionListingFaultTest : public RunTest, public ::testing::WithParamInterface<bool>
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
            const QString path =
                folder.target(QStringLiteral("drive_c/SITES/S1/") + db + QStringLiteral(".mdb"),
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
    QStringList paths;
};

TEST_P(DefinitionListingFaultTest, NoCostCodeIsCutAndNoDatabaseTakenForMissing)
{
    const bool goOn = GetParam();
    testsupport::ListingFaults listings;
    host.onRunStarting = [&] { listings.restart(); };
    runOnce();
    const int count = listings.count();
    const std::vector<LogRow> good = folder.log();
    const QString ok = QStringLiteral("Database Ok. No Changes Made.");
    ASSERT_EQ(good, (std::vector<LogRow>{
                        deftest::row(QStringLiteral("SITE1"), QStringLiteral("JOB"), ok),
                        deftest::row(QStringLiteral("SITE1"), QStringLiteral("ZULQOX"), ok)}));
    ASSERT_GT(count, 0);

    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE("listing " + std::to_string(n) + " of " + std::to_string(count));
        host = {};
        host.answers = {goOn};
        host.onRunStarting = [&, n] { listings.failNth(n); };
        testsupport::ScriptedPrompter boxes; // the run's questions are the host's: no box
        runOnce();
        SCOPED_TRACE(listings.failed().toStdString());
        EXPECT_FALSE(listings.failed().isEmpty());
        for (const QString& path : paths)
            EXPECT_EQ(employees(path), kEmployeesKept) << path.toStdString();
        if (host.questions.isEmpty()) {
            EXPECT_EQ(folder.log(), good);
            EXPECT_EQ(host.line2, QStringLiteral("Database Definitions Have Been Updated."));
            continue;
        }
        // Asked once, with the files layer's number; No closes the window, Yes
        // skips the row (a location check) or ends the run where it stands.
        ASSERT_EQ(host.questions.size(), 1);
        EXPECT_TRUE(host.questions[0].endsWith(QStringLiteral(" ") +
                                               QString::number(files::PathFileAccessError)))
            << host.questions[0].toStdString();
        EXPECT_EQ(host.closes, goOn ? 0 : 1);
        for (const LogRow& r : folder.log())
            EXPECT_TRUE(r.action == QLatin1String("DATABASE DEFINITION UPDATE INCOMPLETE.") ||
                        std::find(good.begin(), good.end(), r) != good.end())
                << testing::PrintToString(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DefinitionListingFaultTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

} // namespace
