#include "shell/Startup.h"

#include "ShellFixture.h"
#include "platform/files/Paths.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using shell::QoxStartup;
using shell::StartupOutcome;
using shelltest::ShellFolder;
using testsupport::ScriptedPrompter;

namespace {

const QString crlf = QStringLiteral("\r\n");

struct StartupRun
{
    StartupRun()
    {
        startup.terminalNote = [this](const QString& note) { terminalNotes << note; };
    }
    int splashUnloads = 0;
    QStringList terminalNotes;
    QoxStartup startup{[this] { ++splashUnloads; }};
};

QString missingLine(const ShellFolder& f, const QString& name)
{
    // A folder on a drive joins with "\\", the disk path of one on no drive with "/".
    const QString folder = f.shownFolder();
    const bool diskPath = folder.contains(u'/') && !folder.contains(u'\\');
    return QStringLiteral("The database file ") + folder +
           (diskPath ? QStringLiteral("/") : QStringLiteral("\\")) + name +
           QStringLiteral(" is missing.") + crlf;
}

const QString userDatabaseMessage =
    QStringLiteral("This application requires the database file: ZULUSER.MDB.\r\n"
                   "The database must be on the local C Drive under the folder: C:\\ZULUSER");

} // namespace

// Which location databases are missing decides one message that names each of
// them, in a fixed order, and the program ends.
TEST(Startup, MissingLocationDatabasesAreNamedInOneMessage)
{
    struct Case
    {
        bool path, docPath, dbPaths;
    };
    const Case cases[] = {
        {false, false, false}, {true, true, false}, {false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        ShellFolder f;
        f.createUserDatabase();
        QString expected;
        if (c.path)
            f.createLocation("QOXPATH.MDB", "QOXPATH", QStringLiteral("C:\\ORVANTA\\DATA"));
        else
            expected += missingLine(f, "QOXPATH.MDB");
        if (c.docPath)
            f.createLocation("QOXDOCPATH.MDB", "QOXDOCPATH", std::nullopt);
        else
            expected += missingLine(f, "QOXDOCPATH.MDB");
        if (c.dbPaths)
            f.createDatabase("DBPATHS.MDB", "DBPATHS.MDB");
        else
            expected += missingLine(f, "DBPATHS.MDB");

        ScriptedPrompter p;
        p.expectMessage("Startup Error", expected, vb::vbCritical + vb::vbOKOnly);
        StartupRun run;
        EXPECT_EQ(run.startup.run(), StartupOutcome::EndProgram) << expected.toStdString();
        EXPECT_EQ(run.splashUnloads, 1);
        // The terminal is told how to get the sample folder.
        ASSERT_EQ(run.terminalNotes.size(), 1);
        EXPECT_TRUE(run.terminalNotes[0].contains(QLatin1String("./run.sh")));
        EXPECT_TRUE(run.terminalNotes[0].contains(QLatin1String("tavrilo-sample <folder>")));
        EXPECT_TRUE(run.startup.bolSplashGone);
        // Nothing was read: the data folder stays blank even when its database is there.
        EXPECT_EQ(run.startup.strMAINDATAPATH, QString());
    }
}

// A current folder on no drive is named as the disk path, in one form.
TEST(Startup, AFolderOnNoDriveIsNamedInOneForm)
{
    ShellFolder f;
    QTemporaryDir elsewhere;
    files::setCurrentFolder(elsewhere.path());
    ScriptedPrompter p;
    p.answer(vb::vbOK);
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::EndProgram);
    ASSERT_EQ(p.messages().size(), 1u);
    const QString prompt = p.messages()[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("The database file ") +
                                  QDir::cleanPath(elsewhere.path()) +
                                  QStringLiteral("/QOXPATH.MDB is missing.")))
        << prompt.toStdString();
    EXPECT_FALSE(prompt.contains(u'\\'));
}

TEST(Startup, AllPresentReadsBothFoldersAndLeavesTheSplashToTheTimer)
{
    ShellFolder f;
    f.createComplete();
    ScriptedPrompter p; // strict: no message at all
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::WaitForSplashTimer);
    EXPECT_TRUE(run.terminalNotes.isEmpty());
    EXPECT_EQ(run.splashUnloads, 0);
    EXPECT_FALSE(run.startup.bolSplashGone);
    EXPECT_EQ(run.startup.strMAINDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
    EXPECT_EQ(run.startup.strMAINDOCPATH, QStringLiteral("C:\\ORVANTA\\DOCS"));
    // The load writes nothing into a location table that has its record.
    EXPECT_EQ(f.locationPaths("QOXPATH.MDB", "QOXPATH"), QStringList{"C:\\ORVANTA\\DATA"});
}

TEST(Startup, FoldersAreTrimmedAndATrailingBackslashStillFindsTheDatabase)
{
    ShellFolder f;
    f.createComplete();
    f.removeFile(f.work() + "/QOXPATH.MDB");
    f.removeFile(f.work() + "/QOXDOCPATH.MDB");
    f.createLocation("QOXPATH.MDB", "QOXPATH", QStringLiteral("  C:\\orvanta\\data\\ "));
    f.createLocation("QOXDOCPATH.MDB", "QOXDOCPATH", QStringLiteral(" C:\\NOWHERE "));
    ScriptedPrompter p;
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::WaitForSplashTimer);
    EXPECT_EQ(run.startup.strMAINDATAPATH, QStringLiteral("C:\\orvanta\\data\\"));
    // Whether the documents folder exists is not tested.
    EXPECT_EQ(run.startup.strMAINDOCPATH, QStringLiteral("C:\\NOWHERE"));
}

TEST(Startup, EmptyLocationTablesGetABlankRecordAndNoDatabaseTest)
{
    ShellFolder f;
    f.createComplete();
    f.removeFile(f.work() + "/QOXPATH.MDB");
    f.removeFile(f.work() + "/QOXDOCPATH.MDB");
    f.createLocation("QOXPATH.MDB", "QOXPATH", std::nullopt);
    f.createLocation("QOXDOCPATH.MDB", "QOXDOCPATH", std::nullopt);
    ScriptedPrompter p;
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::WaitForSplashTimer);
    EXPECT_EQ(run.startup.strMAINDATAPATH, QString());
    EXPECT_EQ(run.startup.strMAINDOCPATH, QString());
    EXPECT_EQ(f.locationPaths("QOXPATH.MDB", "QOXPATH"), QStringList{"<null>"});
    EXPECT_EQ(f.locationPaths("QOXDOCPATH.MDB", "QOXDOCPATH"), QStringList{"<null>"});
}

// The program's own database missing from a set data folder only informs: the
// splash goes, the load runs on, and the main window is shown at its end.
TEST(Startup, ProgramDatabaseMissingFromTheDataFolderWarnsAndGoesOn)
{
    ShellFolder f;
    f.createComplete();
    f.removeFile(f.driveC() + "/ORVANTA/DATA/ZULQOX.MDB");
    ScriptedPrompter p;
    p.answer(vb::vbOK);
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::ShowMainWindow);
    EXPECT_EQ(run.splashUnloads, 1);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.messages()[0].title, QStringLiteral("Cannot Find Database"));
    EXPECT_EQ(p.messages()[0].icon(), vb::vbCritical);
    EXPECT_TRUE(p.messages()[0].prompt.startsWith(
        "Cannot find the database file: C:\\ORVANTA\\DATA\\ZULQOX.MDB\r\n"));
    EXPECT_TRUE(p.messages()[0].prompt.contains("as defined for the database:  \r\n"));
    EXPECT_EQ(run.startup.strMAINDOCPATH, QStringLiteral("C:\\ORVANTA\\DOCS"));
}

// A data folder whose look-up fails (its drive is not there) is reported with
// the look-up's number, not taken for a missing database.
TEST(Startup, AFailedLookUpIsAnErrorOfTheLoadNotAMissingFile)
{
    ShellFolder f;
    f.createComplete();
    f.removeFile(f.work() + "/QOXPATH.MDB");
    f.createLocation("QOXPATH.MDB", "QOXPATH", QStringLiteral("Q:\\DATA"));
    ScriptedPrompter p;
    p.answer(vb::vbOK);
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::ShowMainWindow);
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.messages()[0].title, QStringLiteral("Error Loading QOX"));
    EXPECT_TRUE(p.messages()[0].prompt.contains(QStringLiteral("Error Number:  68\r\n")))
        << p.messages()[0].prompt.toStdString();
}

TEST(Startup, UserDatabaseMissingEndsTheProgramAfterTheDataFolderTest)
{
    ShellFolder f;
    f.createComplete();
    f.removeFile(f.driveC() + "/ZULUSER/ZULUSER.MDB");
    f.removeFile(f.driveC() + "/ORVANTA/DATA/ZULQOX.MDB");
    ScriptedPrompter p;
    p.answer(vb::vbOK); // the library's missing-database message comes first
    p.expectMessage("A Required Database is Missing.", userDatabaseMessage,
                    vb::vbCritical + vb::vbOKOnly);
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::EndProgram);
    EXPECT_EQ(p.messages().at(0).title, QStringLiteral("Cannot Find Database"));
    EXPECT_EQ(run.startup.strMAINDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
    EXPECT_EQ(run.startup.strMAINDOCPATH, QStringLiteral("C:\\ORVANTA\\DOCS"));
}

TEST(Startup, UserDatabaseMissingAloneEndsTheProgram)
{
    ShellFolder f;
    f.createComplete();
    f.removeFile(f.driveC() + "/ZULUSER/ZULUSER.MDB");
    ScriptedPrompter p;
    p.expectMessage("A Required Database is Missing.", userDatabaseMessage,
                    vb::vbCritical + vb::vbOKOnly);
    StartupRun run;
    EXPECT_EQ(run.startup.run(), StartupOutcome::EndProgram);
    EXPECT_EQ(run.splashUnloads, 1);
}

// A location database the engine cannot read, or without its table, is an
// error of the load: reported with the engine's number, then the program runs.
TEST(Startup, ALocationDatabaseThatCannotBeReadIsReportedAndTheProgramRunsOn)
{
    {
        ShellFolder f;
        f.createComplete();
        QFile bad(f.work() + "/QOXPATH.MDB");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("this is no database at all, just some text padded out to a page.......");
        bad.close();
        ScriptedPrompter p;
        p.answer(vb::vbOK);
        StartupRun run;
        EXPECT_EQ(run.startup.run(), StartupOutcome::ShowMainWindow);
        EXPECT_EQ(run.splashUnloads, 1);
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_EQ(p.messages()[0].title, QStringLiteral("Error Loading QOX"));
        EXPECT_EQ(p.messages()[0].style, vb::vbInformation + vb::vbOKOnly);
        // The engine's number, with the blank a positive number gets, and its text.
        const QRegularExpression shape(QStringLiteral(
            "^Error Loading QOX\\.\r\n\r\nError Number:  3343\r\nError Description: \\S.*$"));
        EXPECT_TRUE(shape.match(p.messages()[0].prompt).hasMatch())
            << p.messages()[0].prompt.toStdString();
        EXPECT_EQ(run.startup.strMAINDATAPATH, QString());
        EXPECT_EQ(run.startup.strMAINDOCPATH, QString());
    }
    {
        // The documents database without its table: the data folder has been read.
        ShellFolder f;
        f.createComplete();
        f.removeFile(f.work() + "/QOXDOCPATH.MDB");
        f.createDatabase("QOXPATH.MDB", "QOXDOCPATH.MDB");
        ScriptedPrompter p;
        p.answer(vb::vbOK);
        StartupRun run;
        EXPECT_EQ(run.startup.run(), StartupOutcome::ShowMainWindow);
        ASSERT_EQ(p.messages().size(), 1u);
        EXPECT_TRUE(p.messages()[0].prompt.contains("Error Number:  3078\r\n"));
        EXPECT_EQ(run.startup.strMAINDATAPATH, QStringLiteral("C:\\ORVANTA\\DATA"));
        EXPECT_EQ(run.startup.strMAINDOCPATH, QString());
    }
}
