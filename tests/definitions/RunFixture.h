#pragma once
// A run of the definition update without its window: a host that records
// what the window would show and answers the error questions from a script,
// and a test fixture with a pinned clock that runs over tagged job sites.

#include "DefinitionsFixture.h"
#include "platform/vb/DateTime.h"

#include <QDateTime>
#include <deque>
#include <functional>
#include <optional>

namespace deftest {

using namespace definitions;

inline JobSite site(int tag, const QString& name, const QString& folder)
{
    return {tag, name, folder};
}

// The database JOB of the first job site runOver tags (C:\SITES\S1), from
// the test's temporary folder.
inline const QString kTarget = QStringLiteral("drive_c/SITES/S1/JOB.mdb");

// ---- a host that records what the window would show ---------------------------------

struct Host : RunHost
{
    DefinitionUpdate* run = nullptr;
    std::vector<LogRow> shown;
    std::deque<bool> answers; // to "Continue Processing?"
    QStringList questions;    // procedure and number of each question
    QStringList descriptions; // the error's description of each question
    int closes = 0;
    std::optional<JobSite> current;
    qint16 taggedCurrent = 0;
    bool uai = false;
    std::function<void()> onRunStarting;
    std::function<void()> onYield;
    std::function<void()> onQuestion;
    std::function<void()> onRunEnded;
    std::function<void(const LogRow&)> onLog;
    int yields = 0;
    QString line1, line2;
    bool ended = false;
    QStringList tables;
    bool recordLabels = false;
    QString lastRecord;

    void runStarting() override
    {
        if (onRunStarting)
            onRunStarting();
    }
    std::optional<JobSite> currentJobSite() override { return current; }
    void currentJobSiteTagged(qint16 tag) override { taggedCurrent = tag; }
    void closeJobSiteList() override {}
    void showJobSite(const QString&, const QString&) override {}
    void showFolder(const QString&) override {}
    void showDatabase(const QString&) override {}
    void showTable(const QString& name) override { tables << name; }
    void showRecordLabels(bool visible) override { recordLabels = visible; }
    void showRecordCount(qint32) override {}
    void showRecordNumber(const QString& n) override { lastRecord = n; }
    void showEndTexts(const QString& a, const QString& b) override
    {
        line1 = a;
        line2 = b;
    }
    void showLogRow(const LogRow& r) override
    {
        shown.push_back(r);
        if (onLog)
            onLog(r);
    }
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }
    bool continueOnError(const QString& procedure, int number, const QString& description) override
    {
        questions << procedure + QStringLiteral(" ") + QString::number(number);
        descriptions << description;
        if (onQuestion)
            onQuestion();
        const bool a = answers.empty() ? false : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return a;
    }
    void closeWindow() override { ++closes; }
    bool updateUserAccessItems() override { return uai; }
    void runEnded() override
    {
        ended = true;
        if (onRunEnded)
            onRunEnded();
    }
};

class RunTest : public ::testing::Test
{
protected:
    RunTest() : clock(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)))
    {
        previous = vb::setClock(&clock);
    }
    ~RunTest() override { vb::setClock(previous); }

    // The run with the job sites tagged in order (SITE1 in C:\SITES\S1 ...).
    void runOver(int sites, bool developer = false, const QString& userPath = QString())
    {
        DefinitionUpdate run(host);
        host.run = &run;
        run.strMODULEID = QStringLiteral("M");
        run.strUSERPATH = userPath;
        run.bolDeveloper = developer;
        run.openDefinitions();
        for (int s = 1; s <= sites; ++s) {
            folder.mkdir(QStringLiteral("drive_c/SITES/S%1").arg(s));
            run.tags.toggle(
                site(s, QStringLiteral("SITE%1").arg(s), QStringLiteral("C:\\SITES\\S%1").arg(s)));
        }
        run.ProcessTaggedItems();
        runFlag = run.state().runFlag();
        onceOnly = run.state().onceOnly()[0];
        host.run = nullptr;
    }

    vb::FixedClock clock;
    vb::Clock* previous = nullptr;
    DefinitionsFolder folder;
    Host host;
    bool runFlag = false;
    QString onceOnly;
};

} // namespace deftest
