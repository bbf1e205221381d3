#pragma once
// What the job-site list decides, apart from the window: the rules of the two
// entry boxes, the checks before a save, the save itself with its tag, the
// delete with its question, the Exit reminder and the printed list's
// definition. Messages go through vb::MsgBox, so everything here runs under a
// scripted prompter without a window.
//
// DBPATHS.MDB (current folder): table DBPATHS (PATHNAME Text 16, PathText Text
// 100, DBTAG Long; index DBPATHS on PATHNAME) and the one-row counter DBTAGS.
// A job site's tag is stored as a Long but the other tables carry it in a
// 16-bit PATHTAG, so only tags 1 to 32767 are ever stored; 0 means "no job
// site" and is never stored.

#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace shell {

enum class JobSiteMode { Browsing, Adding, Changing }; // the list's " ", "A", "E"

inline constexpr int kJobSiteNameLength = 16;
inline constexpr int kJobSiteLocationLength = 100;
inline constexpr qint32 kHighestJobSiteTag = 32767;

// The box texts when the focus leaves them: the name in upper case; the
// location in upper case less one trailing backslash.
QString jobSiteNameLeft(const QString& text);
QString jobSiteLocationLeft(const QString& text);

// The first check of Update that fails: "Database Name is Empty.", "Path String
// is Empty.", or "" when both boxes hold something other than blanks.
QString jobSiteEntryProblem(const QString& name, const QString& location);
// Shows a failed check ("Cannot Update Record", OK and Cancel, critical icon).
// True when the user answered OK (editing goes on).
bool confirmEntryProblem(const QString& problem);

// Saves the entry boxes' texts as they stand (not trimmed). Adding draws a tag
// from DBTAGS first; changing rewrites the record of `bookmark`. Answers the
// saved record's bookmark, or nullopt when nothing was written: no tag could
// be drawn (the draw has told the user), the tag is above 32767, or the engine
// failed (reported with its number; the table is left as it was).
std::optional<QString> saveJobSite(dao::Recordset& rs, JobSiteMode mode, const QString& bookmark,
                                   const QString& name, const QString& location);

// The question before a delete.
QString jobSiteDeletePrompt(const QString& pathName);
// Asks about the record of `bookmark` and deletes it on OK. Answers the
// bookmark of the record that follows the deletion (the next one, else the
// previous one, else " "), or nullopt when nothing was deleted (Cancel, or an
// engine failure, which is reported).
std::optional<QString> deleteJobSite(dao::Recordset& rs, const QString& bookmark);

// The reminder shown at Exit once a changed job site has been saved.
QString jobSiteReminderText();
void showJobSiteReminder();

// The printed list of job sites: the arguments handed to the table print.
struct JobSitePrintDefinition
{
    QString dataPath;
    QString database = QStringLiteral("DBPATHS.mdb");
    QString table = QStringLiteral("DBPATHS");
    QString index = QStringLiteral("DBPATHS");
    QString caption = QStringLiteral("Print the List of Job Sites");
    QString reportTitle = QStringLiteral("List of Job Sites");
    QString module;
    QString fieldNames = QStringLiteral("PATHNAME|PATHTEXT");
    QString fieldTypes = QStringLiteral("C|C");
    QString fieldSizes = QStringLiteral("16|100");
    QString headings = QStringLiteral("Job Site|Location of Database Files");
    QString widths = QStringLiteral("2000|8000");
    QString alignments = QStringLiteral("+<|+<");
};
// The definition for the module letter of the opener, printed from the
// current folder as it is now.
JobSitePrintDefinition jobSitePrintDefinition(const QString& moduleId);

// The quick select: the folder (PathText as stored) of the first job site, in
// the order of the index DBPATHS, whose name trimmed and in upper case is
// `chosenName`; nullopt when none is. Engine errors go to the caller.
std::optional<QString> jobSiteFolderOf(dao::Recordset& rs, const QString& chosenName);

// Reports an engine failure of the list (the number and the description).
void reportJobSiteError(int number, const QString& description);

} // namespace shell
