#include "sitesettings/JobNumberRefreshRun.h"

#include "library/DatabaseHelpers.h"
#include "platform/vb/Interaction.h"
#include "sitesettings/JobNumbers.h"
#include "sitesettings/SiteSettingsRecord.h"

#include <QScopeGuard>

namespace sitesettings {

void JobNumberRefreshRun::run(dao::Recordset& settings, const QString& dataPath,
                              const QString& type, qint16 size)
{
    if (m_running)
        return;
    m_host.showRunning(true);
    m_running = true;
    JobNumberRefresh refresh(dataPath, type, size);
    m_refresh = &refresh;
    // However the refresh ends, an error nobody here expected included, it is
    // over: the window is idle again and nothing names a refresh that has gone.
    const auto ended = qScopeGuard([this] {
        m_refresh = nullptr;
        m_running = false;
        m_host.showRunning(false);
    });
    bool completed = false;
    try {
        // The settings are saved before any job number is touched.
        if (writeJobNoSettings(settings, type, size)) {
            m_host.settingsSaved(type, size);
            vb::MsgBox(QStringLiteral("Job Number Settings Have Been Saved. Ready to Refresh."),
                       vb::vbInformation | vb::vbOKOnly, QStringLiteral("Settings Saved"));
        }
        refresh.setProgress(
            {[this](const QString& db) { m_host.showDatabase(db); },
             [this](const QString& table, const QString& count) { m_host.showTable(table, count); },
             [this](const QString& counter) { m_host.showCounter(counter); }});
        refresh.setYield([this] { m_host.yield(); });
        completed = refresh.run();
    } catch (...) {
        // The settings could not be saved (no job number was touched), or an
        // error the refresh does not tell itself: told with its number, never
        // left to unwind through the window system.
        const CaughtError e = vqCaughtError();
        m_host.errorMessage(e.number, e.description);
    }
    m_refresh = nullptr;
    JobNumberRefresh::showFinished(completed);
}

void JobNumberRefreshRun::cancel()
{
    if (m_refresh)
        m_refresh->cancel();
}

} // namespace sitesettings
