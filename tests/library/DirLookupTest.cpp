// vqDir on a folder that cannot be read or is not there: inside a run
// (LookupErrorsRaise) the files layer's error goes to the caller with its
// number, never read as "no such file"; outside a run, and while a run lets
// the user act, the blank answer stays. The files layer's own look-ups follow
// the same scope.

#include "library/DatabaseHelpers.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "support/ErrorNumbers.h"
#include "support/ListingFaults.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

enum class DirScope { None, Open, Paused };

// The answer of vqDir, or the number of the error it let go.
struct DirResult
{
    std::optional<QString> answer;
    int error = 0;
    bool operator==(const DirResult&) const = default;
};
void PrintTo(const DirResult& r, std::ostream* os)
{
    if (r.answer)
        *os << '"' << r.answer->toStdString() << '"';
    else
        *os << "error " << r.error;
}

DirResult dirIn(DirScope scope, const QString& path)
{
    std::optional<LookupErrorsRaise> raise;
    std::optional<LookupErrorsRaise::Pause> pause;
    if (scope != DirScope::None)
        raise.emplace();
    if (scope == DirScope::Paused)
        pause.emplace();
    try {
        return {vqDir(path), 0};
    } catch (const files::FileSystemError& e) {
        return {std::nullopt, e.number()};
    }
}

TEST(DirLookup, AFailedLookupRaisesInsideARunAndAnswersABlankElsewhere)
{
    testdb::TempFolder dir;
    {
        QFile f(dir.filePath(QStringLiteral("ZULARS.MDB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString present = dir.path() + QStringLiteral("\\ZULARS.MDB");
    const QString absent = dir.path() + QStringLiteral("\\TORV.mdb");
    testdb::ScopedDrive noDrive(u'Q', dir.filePath(QStringLiteral("no-such-drive")));
    const QString offDrive = QStringLiteral("Q:\\SITE1\\ZULARS.MDB");
    const QString gone = dir.path() + QStringLiteral("\\GONE\\ZULARS.MDB");
    const QString throughFile = present + QStringLiteral("\\ZULARS.MDB");
    const DirResult blank{QStringLiteral(" "), 0};
    const DirResult unreadable{std::nullopt, files::PathFileAccessError};
    const DirResult notThere{std::nullopt, files::PathNotFound};
    const struct
    {
        const char* label;
        DirScope scope;
        QString path;
        int listingFault; // errno of the first listing, 0 for none
        DirResult expected;
    } cases[] = {
        {"unreadable folder, outside a run", DirScope::None, present, EIO, blank},
        {"unreadable folder, in a run", DirScope::Open, present, EIO, unreadable},
        {"unreadable folder, in a paused run", DirScope::Paused, present, EIO, blank},
        {"refused folder, in a run", DirScope::Open, present, EACCES, unreadable},
        {"folder gone while listed, outside a run", DirScope::None, present, ENOENT, blank},
        {"folder gone while listed, in a run", DirScope::Open, present, ENOENT, notThere},
        {"folder gone while listed, in a paused run", DirScope::Paused, present, ENOENT, blank},
        {"folder not there, outside a run", DirScope::None, gone, 0, blank},
        {"folder not there, in a run", DirScope::Open, gone, 0, notThere},
        {"a file for a folder, outside a run", DirScope::None, throughFile, 0, blank},
        {"a file for a folder, in a run", DirScope::Open, throughFile, 0, notThere},
        {"unavailable drive, in a run",
         DirScope::Open,
         offDrive,
         0,
         {std::nullopt, files::DeviceUnavailable}},
        {"unavailable drive, outside a run", DirScope::None, offDrive, 0, blank},
        {"file there, in a run", DirScope::Open, present, 0, {QStringLiteral("ZULARS.MDB"), 0}},
        {"file not there, in a run", DirScope::Open, absent, 0, {QString(), 0}},
        {"file not there, outside a run", DirScope::None, absent, 0, {QString(), 0}},
    };
    testsupport::ScriptedPrompter prompter; // no box in any case
    for (const auto& c : cases) {
        testsupport::ListingFaults listings(c.listingFault);
        listings.failNth(c.listingFault ? 1 : 0);
        EXPECT_EQ(dirIn(c.scope, c.path), c.expected) << c.label;
        EXPECT_EQ(listings.failed().isEmpty(), c.listingFault == 0) << c.label;
    }
    EXPECT_FALSE(LookupErrorsRaise::active());
    EXPECT_FALSE(files::LookupFailuresRaise::active());
}

// The run's scope reaches the files layer: a name looked up without regard to
// case in a folder that cannot be listed, or that went, is that folder's error,
// not a file that is not there.
TEST(DirLookup, ARunsScopeMakesTheFilesLayersLookupsRaise)
{
    testdb::TempFolder dir;
    {
        QFile f(dir.filePath(QStringLiteral("MAIN.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString otherSpelling = dir.path() + QStringLiteral("\\MAIN.MDB");
    for (const auto& [error, number] :
         {std::pair{EIO, files::PathFileAccessError}, std::pair{EACCES, files::PathFileAccessError},
          std::pair{ENOENT, files::PathNotFound}}) {
        SCOPED_TRACE(error);
        testsupport::ListingFaults listings(error);
        listings.failNth(1);
        EXPECT_FALSE(files::fileExists(otherSpelling));
        listings.failNth(1);
        {
            LookupErrorsRaise raise;
            EXPECT_EQ(testsupport::errorOf<files::FileSystemError>(
                          [&] { (void)files::fileExists(otherSpelling); }),
                      number);
            listings.failNth(1);
            LookupErrorsRaise::Pause pause;
            EXPECT_FALSE(files::fileExists(otherSpelling));
        }
        listings.restart();
        EXPECT_TRUE(files::fileExists(otherSpelling));
    }
}

// The folder renamed away once its listing has read it, before the name found
// there is examined: inside a run that is the folder's 76 (or the file, found
// when the folder is back), never "no such file", for vqDir and for the files
// layer's look-up of another spelling alike.
TEST(DirLookup, AFolderMovedAwayAfterItsListingIsNeverAFileNotThereInARun)
{
    testdb::TempFolder dir;
    {
        QFile f(dir.filePath(QStringLiteral("ZULARS.MDB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString present = dir.path() + QStringLiteral("\\ZULARS.MDB");
    const QString otherSpelling = dir.path() + QStringLiteral("\\zulars.mdb");
    testsupport::ScriptedPrompter prompter; // no box
    testsupport::ListingFaults listings(testsupport::kMovedAway);

    listings.failNth(1);
    const DirResult found = dirIn(DirScope::Open, present);
    listings.putBack();
    EXPECT_FALSE(listings.failed().isEmpty());
    EXPECT_TRUE(found == (DirResult{QStringLiteral("ZULARS.MDB"), 0}) ||
                found == (DirResult{std::nullopt, files::PathNotFound}))
        << testing::PrintToString(found);

    listings.failNth(1);
    bool exists = false;
    int error = 0;
    {
        LookupErrorsRaise raise;
        error = testsupport::errorOf<files::FileSystemError>(
            [&] { exists = files::fileExists(otherSpelling); });
    }
    listings.putBack();
    EXPECT_FALSE(listings.failed().isEmpty());
    EXPECT_TRUE(exists || error == files::PathNotFound) << error;
}

} // namespace
