// The system information button's look-up and start, through the recording
// desktop services and the scripted prompter.

#include "shell/SystemInfo.h"

#include "JobSitesFixture.h"
#include "support/forms/RecordingServices.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using jobsitestest::JobSiteFolder;
using testsupport::RecordingServices;
using testsupport::ScriptedPrompter;

namespace {

// RecordingServices keys its registry as "key|value name". The first entry holds the tool's
// command, and the second holds a folder expected to contain msinfo32.exe.
const QString kToolKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO|PATH";
const QString kFolderKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location|MSINFO";

// Every failure path of startSystemInfo shows this one OK-only box under the application title and
// returns false.
void expectUnavailable(ScriptedPrompter& p)
{
    p.expectMessage(vb::appTitle(), shell::kSystemInfoUnavailable, vb::vbOKOnly);
}

// With neither registry entry set, nothing is started.
TEST(SystemInfo, NoConfiguredCommandShowsTheMessage)
{
    JobSiteFolder folder;
    RecordingServices services;
    ScriptedPrompter p;
    expectUnavailable(p);
    EXPECT_FALSE(shell::startSystemInfo());
    EXPECT_TRUE(services.programs.isEmpty());
}

TEST(SystemInfo, TheConfiguredCommandIsStarted)
{
    struct Case
    {
        const char* configured;
        QString started;
    };
    JobSiteFolder folder;
    // The configured command wins over the folder entry, which is set to C:\ELSEWHERE and never
    // used. A path on drive C: is mapped under the folder's drive C and turned to forward slashes,
    // while a Unix path or a bare name is started as given.
    const Case cases[] = {
        {"/usr/bin/sysinfo-tool", "/usr/bin/sysinfo-tool"},
        {"sysinfo-tool", "sysinfo-tool"},
        {"C:\\TOOLS\\INFO.EXE", folder.driveC() + "/TOOLS/INFO.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        RecordingServices services;
        services.registry[kToolKey] = QString::fromUtf8(c.configured);
        services.registry[kFolderKey] = "C:\\ELSEWHERE";
        ScriptedPrompter p;
        EXPECT_TRUE(shell::startSystemInfo());
        EXPECT_EQ(services.programs, QStringList{c.started});
    }
}

// The folder entry alone is used only when msinfo32.exe exists in it. The empty TOOLS folder gives
// the message, and the same folder after the file is created gives the start.
TEST(SystemInfo, AToolFolderMustHoldTheTool)
{
    JobSiteFolder folder;
    QDir(folder.driveC()).mkpath("TOOLS");
    RecordingServices services;
    services.registry[kFolderKey] = "C:\\TOOLS";
    {
        ScriptedPrompter p;
        expectUnavailable(p);
        EXPECT_FALSE(shell::startSystemInfo());
        EXPECT_TRUE(services.programs.isEmpty());
    }
    QFile tool(folder.driveC() + "/TOOLS/msinfo32.exe");
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    ScriptedPrompter p;
    EXPECT_TRUE(shell::startSystemInfo());
    EXPECT_EQ(services.programs, QStringList{folder.driveC() + "/TOOLS/msinfo32.exe"});
}

TEST(SystemInfo, AProgramThatCannotStartShowsTheMessage)
{
    JobSiteFolder folder;
    RecordingServices services;
    services.registry[kToolKey] = "/nowhere/tool";
    // The start is still attempted and recorded, and its failure then leads to the message.
    services.programsStart = false;
    ScriptedPrompter p;
    expectUnavailable(p);
    EXPECT_FALSE(shell::startSystemInfo());
    EXPECT_EQ(services.programs.size(), 1);
}

TEST(SystemInfo, TheSettingsFileIsOnlyRead)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("registry.ini");
    // Written by hand, the way an installation configures it.
    const QByteArray content =
        "[HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools/MSINFO]\nPATH=/opt/info\n";
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    qputenv("ORVANTA_REGISTRY", ini.toLocal8Bit());
    QString value;
    EXPECT_TRUE(shell::readRegistryValue(
        shell::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", value));
    EXPECT_EQ(value, "/opt/info");
    EXPECT_FALSE(
        shell::readRegistryValue(shell::HKEY_LOCAL_MACHINE, "SOFTWARE\\Nothing", "PATH", value));
    EXPECT_EQ(value, "");
    // A root handle that is not recognised returns false.
    EXPECT_FALSE(shell::readRegistryValue(0x12345678u, "SOFTWARE", "PATH", value));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
    }
    // A missing file is not created by a look-up.
    const QString missing = dir.filePath("none.ini");
    qputenv("ORVANTA_REGISTRY", missing.toLocal8Bit());
    EXPECT_FALSE(shell::readRegistryValue(shell::HKEY_LOCAL_MACHINE, "SOFTWARE", "X", value));
    EXPECT_FALSE(QFile::exists(missing));
    // Unset so that later tests do not read this file.
    qunsetenv("ORVANTA_REGISTRY");
}

} // namespace
