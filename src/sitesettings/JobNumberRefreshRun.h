#pragma once
// The job-number refresh as the settings form runs it, without its window:
// idle or running, the two job-number settings saved before any job number is
// touched, the refresh itself, any error it does not tell itself told with its
// number, the closing message, and idle again however the run ends. The
// window shows the progress and the running look through its host side and
// turns its Update button into this run's Cancel while `running()`.

#include "platform/dao/Dao.h"

#include <QString>
#include <QtGlobal>

namespace sitesettings {

class JobNumberRefresh;

class JobNumberRefreshHost
{
public:
    virtual ~JobNumberRefreshHost() = default;
    // Running: the progress labels and Cancel; idle: Update, Exit and the
    // refresh button.
    virtual void showRunning(bool running) = 0;
    // The two settings were saved by the run: they are the form's old ones now.
    virtual void settingsSaved(const QString& type, qint16 size) = 0;
    virtual void showDatabase(const QString& name) = 0;
    virtual void showTable(const QString& name, const QString& recordCount) = 0;
    virtual void showCounter(const QString& counter) = 0;
    // After every record (the window's DoEvents): a cancel is heard here.
    virtual void yield() = 0;
    // An error that ended the run and that the refresh did not tell itself.
    virtual void errorMessage(int number, const QString& description) = 0;
};

class JobNumberRefreshRun
{
public:
    explicit JobNumberRefreshRun(JobNumberRefreshHost& host) : m_host(host) {}
    JobNumberRefreshRun(const JobNumberRefreshRun&) = delete;
    JobNumberRefreshRun& operator=(const JobNumberRefreshRun&) = delete;

    // Saves `type` and `size` through `settings` (the settings record) when
    // they differ from the stored ones, saying "Settings Saved", then
    // rewrites every job number of the job site in `dataPath`, and ends with
    // "Process Finished." or "Process CANCELLED". A failed save touches no
    // job number. Returns when the run is over; not while one runs.
    void run(dao::Recordset& settings, const QString& dataPath, const QString& type, qint16 size);
    // From the running look to the idle one, the closing message included.
    bool running() const { return m_running; }
    // Heard after the record in hand; nothing once the refresh has ended.
    void cancel();

private:
    JobNumberRefreshHost& m_host;
    bool m_running = false;
    JobNumberRefresh* m_refresh = nullptr; // while the refresh itself runs
};

} // namespace sitesettings
