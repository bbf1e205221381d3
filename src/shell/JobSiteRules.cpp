/*
 * Holds the job-site list's rules without a window, all working on a DBPATHS recordset the caller
 * has opened. They cover the entry boxes' texts as focus leaves them, the empty checks, save with
 * its tag draw, delete with its question, the Exit reminder, the quick select and the print
 * definition. Questions go through vb::MsgBox, and engine failures go through reportJobSiteError
 * under the name frmDBPBrowse. Save and delete answer a bookmark to stand on next, or nullopt when
 * the table was not changed.
 */
#include "shell/JobSiteRules.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorMessages.h"
#include "library/SuiteLookups.h"
#include "library/TagCounters.h"
#include "library/TextHelpers.h"
#include "platform/files/Paths.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace shell {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCannotUpdate = QStringLiteral("Cannot Update Record");

} // namespace

QString jobSiteNameLeft(const QString& text)
{
    return vb::UCase(text);
}

QString jobSiteLocationLeft(const QString& text)
{
    QString upper = vb::UCase(text);
    // Only one trailing backslash is removed: "c:\data\" becomes "C:\DATA".
    if (upper.endsWith(QLatin1Char('\\')))
        upper.chop(1);
    return upper;
}

QString jobSiteEntryProblem(const QString& name, const QString& location)
{
    // The name is checked first, so when both boxes are blank the message is about the name.
    if (vb::Trim(name).isEmpty())
        return QStringLiteral("Database Name is Empty.");
    if (vb::Trim(location).isEmpty())
        return QStringLiteral("Path String is Empty.");
    return QString();
}

bool confirmEntryProblem(const QString& problem)
{
    // Only OK gives true; Cancel gives false.
    return vb::MsgBox(problem, vb::vbOKCancel + vb::vbCritical, kCannotUpdate) == vb::vbOK;
}

void reportJobSiteError(int number, const QString& description)
{
    vqErrorMessage(QStringLiteral("frmDBPBrowse"), QString::number(number), description, false);
}

std::optional<QString> saveJobSite(dao::Recordset& rs, JobSiteMode mode, const QString& bookmark,
                                   const QString& name, const QString& location)
{
    // Browsing writes nothing and answers nullopt, the same as a failed save.
    if (mode == JobSiteMode::Browsing)
        return std::nullopt;
    qint32 tag = 0;
    if (mode == JobSiteMode::Adding) {
        // The tag is drawn from the DBTAGS counter before the record is touched. A refused tag
        // therefore leaves the table unchanged, and a draw of 0 means no tag.
        tag = vqGetNewTag(QStringLiteral(" "), QStringLiteral("DBTAG"),
                          QStringLiteral("DBPATHS.mdb"), QStringLiteral("DBTAGS"), 0);
        if (tag == 0)
            return std::nullopt; // the draw has told the user
        // The tag is kept as a Long, but other tables hold it in 16 bits. A draw of 32768, or any
        // negative one, is refused before AddNew.
        if (tag < 0 || tag > kHighestJobSiteTag) {
            vb::MsgBox(QStringLiteral("Job Site Tag ") + QString::number(tag) +
                           QStringLiteral(" is above the highest tag the other tables can hold (") +
                           QString::number(kHighestJobSiteTag) + QStringLiteral(").") + kCrLf +
                           QStringLiteral("The Job Site was not added."),
                       vb::vbOKOnly + vb::vbCritical, kCannotUpdate);
            return std::nullopt;
        }
    }
    try {
        if (mode == JobSiteMode::Adding) {
            rs.AddNew();
            rs.setField(QStringLiteral("DBTAG"), vb::Variant::fromLong(tag));
        } else {
            // Changing moves to the bookmark before Edit. An unknown bookmark throws and goes to
            // the catch like any other engine error.
            rs.setBookmark(bookmark);
            rs.Edit();
        }
        // Both texts are stored as they were given, with no trimming.
        rs.setField(QStringLiteral("PATHNAME"), vb::Variant(name));
        rs.setField(QStringLiteral("PathText"), vb::Variant(location));
        rs.Update();
        // LastModified answers the bookmark of the record just saved, whether it was added or
        // changed.
        return rs.LastModified();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        // A pending add or edit is cancelled so the failed record is dropped. Errors from that
        // cancel are ignored, so the error reported is the one that stopped the save.
        try {
            if (rs.EditMode() != dao::dbEditNone)
                rs.CancelUpdate();
        } catch (...) {
        }
        reportJobSiteError(e.number, e.description);
        return std::nullopt;
    }
}

QString jobSiteDeletePrompt(const QString& pathName)
{
    return QStringLiteral("OK to Delete Job Site: ") + vb::Trim(pathName) + QStringLiteral("  ?");
}

std::optional<QString> deleteJobSite(dao::Recordset& rs, const QString& bookmark)
{
    QString next;
    QString name;
    try {
        // The following bookmark is found while the record still exists. The name is read for the
        // question.
        next = vqNextBookmark(rs, bookmark);
        rs.setBookmark(bookmark);
        name = fieldText(rs, QStringLiteral("PATHNAME"));
    } catch (...) {
        const CaughtError e = vqCaughtError();
        reportJobSiteError(e.number, e.description);
        return std::nullopt;
    }
    // Any answer except OK leaves the record in place.
    if (vb::MsgBox(jobSiteDeletePrompt(name), vb::vbOKCancel + vb::vbQuestion,
                   QStringLiteral("Confirm Delete")) != vb::vbOK)
        return std::nullopt;
    try {
        // The bookmark is set again so the record deleted is the one of `bookmark`, wherever
        // vqNextBookmark left the cursor.
        rs.setBookmark(bookmark);
        rs.Delete();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        reportJobSiteError(e.number, e.description);
        return std::nullopt;
    }
    return next;
}

QString jobSiteReminderText()
{
    // The four lines are joined with CR LF so the box shows them one under another.
    return QStringList{
        QStringLiteral("Remember, if you changed the Location of Database Files"),
        QStringLiteral("for an existing Job Site then you need to Reselect that Job Site"),
        QStringLiteral("(Main Menu Option: File, 1 - Select Job Site)"),
        QStringLiteral("in order for the changes to take effect.")}
        .join(kCrLf);
}

void showJobSiteReminder()
{
    vb::MsgBox(jobSiteReminderText(), vb::vbOKOnly, QStringLiteral("Reminder"));
}

std::optional<QString> jobSiteFolderOf(dao::Recordset& rs, const QString& chosenName)
{
    // An empty table answers nullopt before MoveFirst is tried.
    if (rs.RecordCount() == 0)
        return std::nullopt;
    // The walk follows the DBPATHS index and the first match wins. `chosenName` is compared as
    // given, so a stored " main " matches only "MAIN".
    rs.setIndex(QStringLiteral("DBPATHS"));
    rs.MoveFirst();
    while (!rs.EOF_()) {
        const QString name = fieldText(rs, QStringLiteral("PATHNAME"));
        if (vb::UCase(vb::Trim(name)) == chosenName)
            return fieldText(rs, QStringLiteral("PathText"));
        rs.MoveNext();
    }
    return std::nullopt;
}

JobSitePrintDefinition jobSitePrintDefinition(const QString& moduleId)
{
    JobSitePrintDefinition d;
    // dataPath is the current folder at the moment of the call, so the list prints from the
    // DBPATHS.mdb found there.
    d.dataPath = files::CurDir();
    d.module = zulModuleName(moduleId);
    return d;
}

} // namespace shell
