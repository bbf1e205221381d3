// The Job Number Refresh with one folder listing failing, at each listing of a
// whole refresh in turn: the folder cannot be read (EIO or EACCES, 75), is not
// there for that listing (ENOENT, 76: a folder renamed away and back), or is
// renamed away once the listing has read it, before the names it listed are
// examined (76). It never skips a database silently, which would leave its job
// numbers in the old form beside the new ones. It finishes as without the
// fault, or stops with its error naming the database and changes no database
// after it. Then the job site's folder gone for good.

#include "library/DatabaseHelpers.h"
#include "platform/files/FileSystemError.h"
#include "sitesettings/JobNumbers.h"
#include "support/ListingFaults.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using sitesettings::JobNumberRefresh;

const QStringList kDatabases{QStringLiteral("MAIN.mdb"), QStringLiteral("ZULPYX.mdb"),
                             QStringLiteral("ZULJEV.mdb"), QStringLiteral("ZULQOX.mdb")};
// As a job site's folder holds them: two in another case than the refresh
// names them, so that their opens go through the case-insensitive look-up.
const QStringList kOnDisk{QStringLiteral("MAIN.mdb"), QStringLiteral("ZULPYX.MDB"),
                          QStringLiteral("ZULJEV.MDB"), QStringLiteral("ZULQOX.mdb")};

// A job site whose four databases each keep two job numbers.
struct FourDatabases
{
    testdb::TempFolder dir;
    FourDatabases()
    {
        for (const QString& file : kOnDisk) {
            const QString path =
                dir.createFromText(file, QStringLiteral("table JOBS\n  field JOBNO Text 8\n"));
            testdb::addRows(
                path, QStringLiteral("JOBS"), {QStringLiteral("JOBNO")},
                {{vb::Variant(QStringLiteral("ab1"))}, {vb::Variant(QStringLiteral("42"))}});
        }
    }
    // The job numbers of each database.
    std::vector<QStringList> jobs() const
    {
        std::vector<QStringList> out;
        for (const QString& file : kOnDisk) {
            QStringList numbers;
            for (const testdb::Row& r : testdb::readRows(dir.filePath(file), QStringLiteral("JOBS"),
                                                         {QStringLiteral("JOBNO")}))
                numbers << vb::CStr(r[0]);
            out.push_back(numbers);
        }
        return out;
    }
};

const std::vector<QStringList> kBefore(kDatabases.size(), QStringList{"ab1", "42"});
const std::vector<QStringList> kAfter(kDatabases.size(), QStringList{"   AB1", "    42"});

// The refresh's error box: the database and the error by its number and the
// run time's description.
QString errorPrompt(const QString& database, int number)
{
    return QStringLiteral("Cannot Refresh Job Numbers in Database: ") + database +
           QStringLiteral("\r\nError Number: ") + QString::number(number) +
           QStringLiteral("\r\nError: ") + files::errorDescription(number);
}

struct ListingFault
{
    int error;  // the errno the listing fails with, or kMovedAway
    int number; // the error the refresh stops with
};

class JobNumberRefreshListingFaults : public ::testing::TestWithParam<ListingFault>
{
};

TEST_P(JobNumberRefreshListingFaults, NoDatabaseIsSkippedSilently)
{
    const ListingFault fault = GetParam();
    const std::vector<QStringList>& before = kBefore;
    const std::vector<QStringList>& after = kAfter;
    testsupport::ListingFaults listings(fault.error);
    int count = 0;
    {
        FourDatabases site;
        ASSERT_EQ(site.jobs(), before);
        JobNumberRefresh refresh(site.dir.path(), QStringLiteral("C"), 6);
        // The window's labels and events trap their look-ups as always.
        int windowTurns = 0;
        int raising = 0;
        const auto windowTurn = [&] {
            ++windowTurns;
            raising += LookupErrorsRaise::active() ? 1 : 0;
        };
        refresh.setProgress({[&](const QString&) { windowTurn(); },
                             [&](const QString&, const QString&) { windowTurn(); },
                             [&](const QString&) { windowTurn(); }});
        refresh.setYield(windowTurn);
        listings.restart();
        EXPECT_TRUE(refresh.run());
        count = listings.count();
        ASSERT_EQ(site.jobs(), after);
        EXPECT_GT(windowTurns, 0);
        EXPECT_EQ(raising, 0);
    }
    ASSERT_GT(count, 0);

    for (int n = 1; n <= count; ++n) {
        SCOPED_TRACE("listing " + std::to_string(n) + " of " + std::to_string(count));
        FourDatabases site;
        // Recorded, and every one judged below.
        testsupport::ScriptedPrompter boxes(testsupport::ScriptedPrompter::AnswerDefaults);
        listings.failNth(n);
        const bool completed = JobNumberRefresh(site.dir.path(), QStringLiteral("C"), 6).run();
        listings.putBack(); // a folder moved away is back before the databases are read
        EXPECT_FALSE(listings.failed().isEmpty());
        const std::vector<QStringList> got = site.jobs();
        if (completed) {
            EXPECT_EQ(got, after);
            EXPECT_TRUE(boxes.calls().empty());
            continue;
        }
        // Stopped at one database, told with the files layer's error: those
        // before it are refreshed, it and those after it are as they were.
        ASSERT_EQ(boxes.calls().size(), 1u);
        const testsupport::PromptCall& box = boxes.calls()[0];
        EXPECT_EQ(box.title, QStringLiteral("Job Number Refresh Error"));
        EXPECT_EQ(box.buttons(), vb::vbOKOnly);
        size_t done = 0;
        while (done < got.size() && got[done] == after[done])
            ++done;
        ASSERT_LT(done, kDatabases.size());
        // Told as the folder's error, never as a file that is not there: the
        // files layer's number and description (the engine adds the path when
        // it met the error opening the database), or for a folder not there
        // at that open the engine's 3044 "not a valid path".
        const QString lead = QStringLiteral("Cannot Refresh Job Numbers in Database: ") +
                             kDatabases[static_cast<qsizetype>(done)] +
                             QStringLiteral("\r\nError Number: ");
        ASSERT_TRUE(box.prompt.startsWith(lead)) << box.prompt.toStdString();
        const QString told = box.prompt.mid(lead.size());
        const bool folderAway = fault.error == ENOENT || fault.error == testsupport::kMovedAway;
        if (!folderAway || !told.startsWith(QStringLiteral("3044\r\n"))) {
            EXPECT_TRUE(told.startsWith(QString::number(fault.number) +
                                        QStringLiteral("\r\nError: ") +
                                        files::errorDescription(fault.number)))
                << told.toStdString();
        }
        EXPECT_FALSE(told.contains(QStringLiteral("find file"), Qt::CaseInsensitive))
            << told.toStdString();
        for (size_t k = done; k < got.size(); ++k)
            EXPECT_EQ(got[k], before[k]) << kDatabases[static_cast<qsizetype>(k)].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, JobNumberRefreshListingFaults,
                         ::testing::Values(ListingFault{EIO, files::PathFileAccessError},
                                           ListingFault{EACCES, files::PathFileAccessError},
                                           ListingFault{ENOENT, files::PathNotFound},
                                           ListingFault{testsupport::kMovedAway,
                                                        files::PathNotFound}),
                         [](const auto& info) {
                             return info.param.error == ENOENT                    ? "NotThere"
                                    : info.param.error == testsupport::kMovedAway ? "MovedAway"
                                    : info.param.error == EACCES                  ? "Refused"
                                                                                  : "Unreadable";
                         });

// The job site's folder renamed away before the refresh, or once its first
// database is done, and not back before the refresh ends: it stops with 76 at
// the next database and ends "Process CANCELLED", never "Refreshed" with the
// databases after it in the old form.
TEST(JobNumberRefreshFolderGone, StopsWithPathNotFoundAndIsCancelled)
{
    for (const int refreshedBefore : {0, 1}) {
        SCOPED_TRACE(refreshedBefore);
        FourDatabases site;
        const QString folder = site.dir.path();
        const QString away = folder + QStringLiteral(".away");
        JobNumberRefresh refresh(folder, QStringLiteral("C"), 6);
        refresh.setProgress({{}, {}, [&](const QString& counter) {
                                 if (counter == QLatin1String("Finished") && refreshedBefore == 1)
                                     QDir().rename(folder, away);
                             }});
        if (refreshedBefore == 0) {
            ASSERT_TRUE(QDir().rename(folder, away));
        }
        testsupport::ScriptedPrompter boxes(testsupport::ScriptedPrompter::AnswerDefaults);
        const bool completed = refresh.run();
        JobNumberRefresh::showFinished(completed);
        ASSERT_TRUE(QDir().rename(away, folder));

        EXPECT_FALSE(completed);
        ASSERT_EQ(boxes.calls().size(), 2u);
        EXPECT_EQ(boxes.calls()[0].prompt,
                  errorPrompt(kDatabases[refreshedBefore], files::PathNotFound));
        EXPECT_EQ(boxes.calls()[1].title, QStringLiteral("Process CANCELLED"));
        std::vector<QStringList> expected = kBefore;
        for (int k = 0; k < refreshedBefore; ++k)
            expected[static_cast<size_t>(k)] = kAfter[static_cast<size_t>(k)];
        EXPECT_EQ(site.jobs(), expected);
    }
}

} // namespace
