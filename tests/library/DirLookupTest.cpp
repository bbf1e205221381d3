// vqDir on a folder that cannot be read: inside a run (LookupErrorsRaise) the
// files layer's error goes to the caller with its number, never read as "no
// such file"; outside a run, and while a run lets the user act, the blank
// answer stays.

#include "library/DatabaseHelpers.h"
#include "platform/files/FileSystemError.h"
#include "support/ListingFaults.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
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
    const DirResult blank{QStringLiteral(" "), 0};
    const DirResult unreadable{std::nullopt, files::PathFileAccessError};
    const struct
    {
        const char* label;
        DirScope scope;
        QString path;
        bool listingFails;
        DirResult expected;
    } cases[] = {
        {"unreadable folder, outside a run", DirScope::None, present, true, blank},
        {"unreadable folder, in a run", DirScope::Open, present, true, unreadable},
        {"unreadable folder, in a paused run", DirScope::Paused, present, true, blank},
        {"unavailable drive, in a run",
         DirScope::Open,
         offDrive,
         false,
         {std::nullopt, files::DeviceUnavailable}},
        {"unavailable drive, outside a run", DirScope::None, offDrive, false, blank},
        {"file there, in a run", DirScope::Open, present, false, {QStringLiteral("ZULARS.MDB"), 0}},
        {"file not there, in a run", DirScope::Open, absent, false, {QString(), 0}},
    };
    testsupport::ScriptedPrompter prompter; // no box in any case
    for (const auto& c : cases) {
        testsupport::ListingFaults listings;
        listings.failNth(c.listingFails ? 1 : 0);
        EXPECT_EQ(dirIn(c.scope, c.path), c.expected) << c.label;
        EXPECT_EQ(listings.failed().isEmpty(), !c.listingFails) << c.label;
    }
    EXPECT_FALSE(LookupErrorsRaise::active());
}

} // namespace
