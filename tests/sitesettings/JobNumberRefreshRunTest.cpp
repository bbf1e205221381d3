// The job-number refresh as the settings form runs it, without the form: the
// running state from the first box to the closing message, the settings saved
// before any job number, a cancel heard at a yield, a second run refused while
// one runs, and an error nobody expected told with its number.

#include "sitesettings/JobNumberRefreshRun.h"

#include "platform/dao/FaultSeam.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace sitesettings;
using testdb::Int;

namespace {

// A job site whose settings say "C" and 8, with two job numbers in MAIN.mdb.
struct RunSite
{
    testdb::TempFolder dir;
    QString zulsys = dir.create("ZULSYS.mdb");
    QString main = dir.create("MAIN.mdb", {QStringLiteral("JOBLIST")});
    RunSite()
    {
        testdb::addRows(zulsys, QStringLiteral("SYSSETTINGS"),
                        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
                        {{QStringLiteral("C"), Int(8)}});
        testdb::addRows(main, QStringLiteral("JOBLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
                        {{Int(1), QStringLiteral("ab")}, {Int(2), QStringLiteral("cd")}});
    }
    QStringList jobs() const
    {
        QStringList out;
        for (const auto& row :
             testdb::readRows(main, QStringLiteral("JOBLIST"), {QStringLiteral("JOBNO")}))
            out << row[0].stringValue();
        return out;
    }
};

// The window's side, written down in the order it is called; a yield may act.
struct Host : JobNumberRefreshHost
{
    QStringList log;
    std::function<void()> onYield;
    void showRunning(bool running) override { log << (running ? "running" : "idle"); }
    void settingsSaved(const QString& type, qint16 size) override
    {
        log << QStringLiteral("saved %1 %2").arg(type).arg(size);
    }
    void showDatabase(const QString&) override {}
    void showTable(const QString&, const QString&) override {}
    void showCounter(const QString&) override {}
    void yield() override
    {
        if (onYield)
            onYield();
    }
    void errorMessage(int number, const QString&) override
    {
        log << QStringLiteral("error %1").arg(number);
    }
};

TEST(JobNumberRefreshRun, RunsFromTheRunningLookToTheIdleOneHoweverItEnds)
{
    enum Ending { Finished, Cancelled, SaveFails };
    struct Case
    {
        const char* name;
        qint16 size;
        Ending ending;
        QStringList log;
        QStringList boxes;
        QStringList jobs;
    };
    const Case cases[] = {
        {"new size",
         6,
         Finished,
         {"running", "saved C 6", "box", "box", "idle"},
         {"Settings Saved", "Process Finished."},
         {"    AB", "    CD"}},
        {"same settings",
         8,
         Finished,
         {"running", "box", "idle"},
         {"Process Finished."},
         {"      AB", "      CD"}},
        {"cancelled at the first record",
         8,
         Cancelled,
         {"running", "box", "idle"},
         {"Process CANCELLED"},
         {"      AB", "cd"}},
        // No job number is touched when the settings cannot be saved.
        {"settings not saved",
         6,
         SaveFails,
         {"running", "error 3026", "box", "idle"},
         {"Process CANCELLED"},
         {"ab", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSite site;
        testdb::OpenDb db(site.zulsys);
        dao::Recordset settings = db.table(QStringLiteral("SYSSETTINGS"));
        Host host;
        JobNumberRefreshRun run(host);
        // Every box of the run is shown while it runs.
        testsupport::ScriptedPrompter prompts;
        for (int i = 0; i < c.boxes.size(); ++i)
            prompts.answer(vb::vbOK).meanwhile([&] {
                EXPECT_TRUE(run.running());
                host.log << "box";
            });
        host.onYield = [&] {
            EXPECT_TRUE(run.running());
            // A second run while one runs does nothing.
            run.run(settings, site.dir.path(), QStringLiteral("N"), 4);
            if (c.ending == Cancelled)
                run.cancel();
        };
        dao::testing::FaultScope fault;
        if (c.ending == SaveFails)
            dao::testing::failWriteTo(QStringLiteral("SYSSETTINGS"), dao::errDiskFull);

        run.run(settings, site.dir.path(), QStringLiteral("C"), c.size);

        EXPECT_FALSE(run.running());
        const auto text = [](const QStringList& l) {
            return l.join(QStringLiteral("|")).toStdString();
        };
        EXPECT_EQ(text(host.log), text(c.log));
        QStringList boxes;
        for (const auto& call : prompts.calls())
            boxes << call.title;
        EXPECT_EQ(text(boxes), text(c.boxes));
        EXPECT_EQ(text(site.jobs()), text(c.jobs));
        // Once it has ended a cancel reaches no refresh.
        run.cancel();
    }
}

} // namespace
