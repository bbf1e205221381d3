#pragma once
// The job-number settings of a job site: the check of the type and size typed on
// the settings form, and the refresh that rewrites every stored job number of the
// job site's four databases in the new format.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace sitesettings {

// ---- the check ---------------------------------------------------------------------

struct JobNoCheck
{
    enum Focus { None, TypeField, SizeField };
    bool ok = true;
    QString newType;    // the typed type in upper case
    qint16 newSize = 0; // the number the size text begins with, to the nearest whole
    Focus focus = None; // where a failed check puts the focus (always on the first tab)
};

// Checks the typed type and size (messages and questions through vb::MsgBox):
// a type other than "C" or "N", then a size outside 1 to 8, each fail with their
// message; a size smaller than `oldSize` asks "DATA MAY BE LOST", and so does a
// change from `oldType` "C" to "N", which blanks every job number that is not a
// number. No to either fails the check.
JobNoCheck ValidateJobNoSettings(const QString& typeText, const QString& sizeText, qint16 oldSize,
                                 const QString& oldType);

// The text of the "Ready to Refresh" question for the job-site folder.
QString readyToRefreshPrompt(const QString& dataPath);

// ---- the refresh -------------------------------------------------------------------

// The progress shown while a refresh runs: the database, the table, the counter
// (" " at the start of a table, "Finished" at the end of a database) and the
// table's record count.
struct RefreshProgress
{
    std::function<void(const QString&)> database;
    std::function<void(const QString&, const QString& recordCount)> table;
    std::function<void(const QString&)> counter;
};

// Rewrites JOBNO of every record of every table of MAIN.mdb, ZULPYX.mdb,
// ZULJEV.mdb and ZULQOX.mdb in `dataPath` (those that exist) whose name does not
// begin with "MSYS" in any case and which has a field named exactly "JOBNO", as
// vqFormatCode(JOBNO, type, size). Each table is rewritten in a transaction of
// its own: a cancel keeps the records done, an error rolls the table back, is
// reported naming the database and table, and stops the run. A look-up that
// fails is such an error too (LookupErrorsRaise): a folder that is not there
// (76) or cannot be read (75) stops the run at that database instead of
// skipping it.
class JobNumberRefresh
{
public:
    JobNumberRefresh(QString dataPath, QString type, qint16 size);

    void setProgress(RefreshProgress progress) { m_progress = std::move(progress); }
    // Called after every record (the window's DoEvents); a cancel heard there
    // stops the run after the record in hand.
    void setYield(std::function<void()> yield) { m_yield = std::move(yield); }

    // The run; false when it was cancelled or stopped by an error. The closing
    // message is the caller's.
    bool run();
    void cancel() { m_continue = false; }
    bool continuing() const { return m_continue; }

    // The closing messages of a run.
    static void showFinished(bool completed);

private:
    void refreshDatabase(const QString& file);
    // Ends the run with the error's message naming the database (and table).
    void stop(const QString& file, const QString& tableName, int number,
              const QString& description);

    QString m_dataPath;
    QString m_type;
    qint16 m_size;
    bool m_continue = true;
    RefreshProgress m_progress;
    std::function<void()> m_yield;
};

} // namespace sitesettings
