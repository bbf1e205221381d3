/*
 * Checks the job-number type and size typed on the settings form and rewrites the stored job
 * numbers to match. ValidateJobNoSettings stops at the first rule that fails and says where the
 * focus goes; its two warnings are asked only when existing numbers could be cut or blanked.
 * JobNumberRefresh::run walks the four database files in a fixed order, and refreshDatabase
 * rewrites JOBNO table by table, each table in its own transaction. stop reports an error and
 * clears m_continue, which every loop tests, so one error or a cancel ends the whole run; the
 * window's callbacks go through windowTurn.
 */
#include "sitesettings/JobNumbers.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/dao/Dao.h"
#include "platform/dao/FieldPass.h"
#include "platform/files/FileSystemError.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Variant.h"

#include <QStringList>
#include <cmath>

namespace sitesettings {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Val reads the number the text begins with, and std::nearbyint rounds it, so "3.6" gives 4; a
// magnitude of 32767 or more gives 0, which the 1-to-8 check then rejects.
qint16 sizeOfText(const QString& text)
{
    const double value = vb::Val(text);
    // The negated comparison also sends a NaN to 0.
    if (!(std::fabs(value) < 32767.0))
        return 0; // no size of 1 to 8 either way
    return static_cast<qint16>(std::nearbyint(value));
}

QString smallerSizePrompt(const QString& sizeText)
{
    // sizeText is put in as typed, not as the parsed number; the empty entry becomes a blank line
    // before the question once joined with CRLF.
    return QStringList{QStringLiteral("The New Job Number Size is less than the Old"),
                       QStringLiteral("Job Number Size. If you have any Job Numbers"),
                       QStringLiteral("in your database with a length greater then the new "),
                       QStringLiteral("size they will not be properly formatted and you will "),
                       QStringLiteral("CORRUPT the database with INVALID JOB NUMBERS. "),
                       QStringLiteral("If your Job Numbers will fit in ") + sizeText +
                           QStringLiteral(" spaces"),
                       QStringLiteral("then it is OK to save the new settings. "),
                       QString(),
                       QStringLiteral("Save New Settings?")}
        .join(crlf);
}

// Under "N" every job number that is not a number becomes blanks.
QString numbersOnlyPrompt()
{
    return QStringList{QStringLiteral("The New Job Number Type is N (Numbers Only) and the Old"),
                       QStringLiteral("Job Number Type is C (Characters). Every Job Number in "),
                       QStringLiteral("your database that is not a number will be BLANKED "),
                       QStringLiteral("by the Job Number Refresh and you will CORRUPT the "),
                       QStringLiteral("database with INVALID JOB NUMBERS. "),
                       QStringLiteral("If all your Job Numbers are numbers "),
                       QStringLiteral("then it is OK to save the new settings. "),
                       QString(),
                       QStringLiteral("Save New Settings?")}
        .join(crlf);
}

const QString dataMayBeLost = QStringLiteral("DATA MAY BE LOST");

// The window's turn (its labels, its events): the look-ups there trap their
// errors as they always do.
template <typename Callback, typename... Args>
void windowTurn(const Callback& callback, const Args&... args)
{
    // An unset std::function is skipped, so a refresh without setProgress or setYield still runs,
    // showing nothing.
    if (!callback)
        return;
    // The pause is scoped to this call: it ends when the callback returns or throws, and the
    // refresh's own look-ups raise their errors again.
    LookupErrorsRaise::Pause userTurn;
    callback(args...);
}

} // namespace

JobNoCheck ValidateJobNoSettings(const QString& typeText, const QString& sizeText, qint16 oldSize,
                                 const QString& oldType)
{
    JobNoCheck check;
    // Upper-cased but not trimmed: "c" passes, "C " fails.
    check.newType = typeText.toUpper();
    check.newSize = sizeOfText(sizeText);
    if (check.newType != QLatin1String("C") && check.newType != QLatin1String("N")) {
        vb::MsgBox(QStringLiteral("Type Must Be 'C' or 'N'"), vb::vbCritical | vb::vbOKOnly,
                   QStringLiteral("Invalid Job Number Type"));
        check.ok = false;
        check.focus = JobNoCheck::TypeField;
        return check;
    }
    // A size text that is not a number, or is too large, reaches here as 0 and fails.
    if (check.newSize < 1 || check.newSize > 8) {
        vb::MsgBox(QStringLiteral("Size Must Be Between 1 and 8 Characters"),
                   vb::vbCritical | vb::vbOKOnly, QStringLiteral("Invalid Job Number Size"));
        check.ok = false;
        check.focus = JobNoCheck::SizeField;
        return check;
    }
    // Asked only once type and size are valid and the size shrinks: old 6 and new 4 ask, old 4 and
    // new 6 pass silently.
    if (oldSize > check.newSize &&
        vb::MsgBox(smallerSizePrompt(sizeText), vb::vbQuestion | vb::vbYesNo, dataMayBeLost) !=
            vb::vbYes) {
        check.ok = false;
        check.focus = JobNoCheck::SizeField;
        return check;
    }
    // The old type is trimmed before comparing, the new one is not; both questions can come up in
    // one check, and No to this one puts the focus on the type.
    if (oldType.trimmed().toUpper() == QLatin1String("C") && check.newType == QLatin1String("N") &&
        vb::MsgBox(numbersOnlyPrompt(), vb::vbQuestion | vb::vbYesNo, dataMayBeLost) != vb::vbYes) {
        check.ok = false;
        check.focus = JobNoCheck::TypeField;
    }
    // A check that passes keeps ok true and focus None.
    return check;
}

QString readyToRefreshPrompt(const QString& dataPath)
{
    return QStringList{QStringLiteral("All Job Numbers will be reformatted for all "),
                       QStringLiteral("databases located in: ") + dataPath.trimmed() +
                           QStringLiteral("."),
                       QStringLiteral("This process must not be interrupted. If the "),
                       QStringLiteral("process is interrupted for some reason you "),
                       QStringLiteral("will have to run the Job Number Refresh process "),
                       QStringLiteral("again to insure database integrity. "),
                       QString(),
                       QStringLiteral("OK to Proceed?")}
        .join(crlf);
}

JobNumberRefresh::JobNumberRefresh(QString dataPath, QString type, qint16 size)
    : m_dataPath(std::move(dataPath)), m_type(std::move(type)), m_size(size)
{
}

bool JobNumberRefresh::run()
{
    // Reset at each start, so a cancel made before run is not kept.
    m_continue = true;
    // Which databases are there decides which are rewritten: a folder that is
    // not there (76, gone since the refresh began, or for a moment) or could
    // not be read (75) stops the run with its error, never skips a database
    // whose job numbers would then keep the old form beside the new ones. A
    // folder that is there and holds none of the four finishes at once.
    LookupErrorsRaise lookupErrorsRaise;
    // A fixed order: an error stops the run there, and later files are not looked at.
    const QStringList files{QStringLiteral("MAIN.mdb"), QStringLiteral("ZULPYX.mdb"),
                            QStringLiteral("ZULJEV.mdb"), QStringLiteral("ZULQOX.mdb")};
    for (const QString& file : files) {
        if (!m_continue)
            break;
        bool there = false;
        try {
            // A non-blank result of vqDir means the file was found; with LookupErrorsRaise in
            // force a failing look-up throws instead.
            there = vqNotBlank(vqDir(vqDatabasePath(m_dataPath, file)));
        } catch (const files::FileSystemError& e) {
            // No table has been reached yet, so the message names only the database.
            stop(file, QString(), e.number(), e.description());
            break;
        }
        // A missing file is skipped without any progress shown.
        if (!there)
            continue;
        windowTurn(m_progress.database, file);
        // refreshDatabase reports its own errors through stop, so the next pass of the loop sees
        // m_continue false.
        refreshDatabase(file);
    }
    // True only when no cancel was heard and no error stopped the run.
    return m_continue;
}

void JobNumberRefresh::refreshDatabase(const QString& file)
{
    // Declared outside the try so that the error message can name the table in hand; it stays
    // empty when opening the database fails.
    QString tableName;
    try {
        DatabaseSession session(QStringLiteral("wksMAIN"), vqDatabasePath(m_dataPath, file));
        dao::TableDefs tables = session.database().TableDefs();
        const int count = tables.Count();
        // Testing m_continue here means a cancel heard in one table skips every table after it.
        for (int i = 0; i < count && m_continue; ++i) {
            dao::TableDef table = tables.Item(i);
            tableName = table.Name().trimmed();
            // System tables are skipped by a case-insensitive prefix.
            if (tableName.left(4).toUpper() == QLatin1String("MSYS"))
                continue;
            windowTurn(m_progress.table, tableName, QString::number(table.RecordCount()));
            windowTurn(m_progress.counter, QStringLiteral(" "));
            const dao::Fields fields = table.Fields();
            // The first field whose name is exactly "JOBNO", case-sensitive.
            int jobField = -1;
            for (int f = 0; f < fields.Count() && jobField < 0; ++f)
                if (fields.Item(f).Name() == QLatin1String("JOBNO"))
                    jobField = f;
            // A table without JOBNO is skipped after its name and count were already shown.
            if (jobField < 0)
                continue;
            // A Null job number reads as the field's typed empty value.
            const vb::Variant empty =
                vqTypedEmptyValue(fields.Item(jobField).Type(), fields.Item(jobField).Size());

            // One statement rewrites the table, record by record in insertion
            // order. A record counts as done once the layer took its value
            // (at the next record, or at the end): then the counter moves and
            // the window yields; after a cancel heard there the records left
            // keep their job numbers.
            session.workspace().BeginTrans();
            try {
                qint32 counter = 1;
                // Set when a new value is returned and cleared when the next call or the end
                // confirms it, so recordDone always runs one record late.
                bool taken = false;
                const auto recordDone = [&] {
                    ++counter;
                    windowTurn(m_progress.counter, QString::number(counter));
                    windowTurn(m_yield);
                };
                dao::SetField(session.database(), tableName, QStringLiteral("JOBNO"),
                              QStringLiteral("JOBNO"), [&](const vb::Variant& stored) {
                                  if (taken) {
                                      taken = false;
                                      recordDone();
                                  }
                                  // After a cancel every later call for this table returns at once
                                  // with an empty Variant.
                                  if (!m_continue)
                                      return vb::Variant(); // left as it is
                                  // A Null is replaced by the typed empty value first, so CStr
                                  // never gets a Null.
                                  const QString jobNo = vb::CStr(stored.isNull() ? empty : stored);
                                  taken = true;
                                  return vb::Variant(vqFormatCode(jobNo, m_type, m_size));
                              });
                // The last record is confirmed only once SetField has returned.
                if (taken)
                    recordDone();
                // A cancel keeps the records already rewritten, as the closing
                // message tells the user.
                session.workspace().CommitTrans();
            } catch (const vb::RuntimeError&) {
                // Only a run-time error rolls the table back; the throw reaches the outer catch,
                // which names this database and table.
                session.workspace().Rollback();
                throw;
            }
        }
        // Reached after a cancel as well as after a complete pass over the tables.
        windowTurn(m_progress.counter, QStringLiteral("Finished"));
        session.close();
    } catch (const vb::RuntimeError& e) {
        stop(file, tableName, e.number(), e.description());
    } catch (const files::FileSystemError& e) {
        stop(file, tableName, e.number(), e.description());
    }
}

void JobNumberRefresh::stop(const QString& file, const QString& tableName, int number,
                            const QString& description)
{
    // Clearing m_continue ends both loops, and run then returns false.
    m_continue = false;
    LookupErrorsRaise::Pause userTurn;
    // The table part is added only when a table name is known.
    vb::MsgBox(QStringLiteral("Cannot Refresh Job Numbers in Database: ") + file +
                   (tableName.isEmpty() ? QString() : QStringLiteral("  Table: ") + tableName) +
                   QStringLiteral("\r\n") + QStringLiteral("Error Number: ") +
                   QString::number(number) + QStringLiteral("\r\n") + QStringLiteral("Error: ") +
                   description,
               vb::vbCritical | vb::vbOKOnly, QStringLiteral("Job Number Refresh Error"));
}

void JobNumberRefresh::showFinished(bool completed)
{
    // A false result covers both a cancel and an error; each is reported as INCOMPLETE.
    if (completed) {
        vb::MsgBox(QStringLiteral("Job Numbers have been Refreshed."),
                   vb::vbInformation | vb::vbOKOnly, QStringLiteral("Process Finished."));
        return;
    }
    vb::MsgBox(QStringLiteral("Job Number Refresh is INCOMPLETE.") + QStringLiteral("\r\n") +
                   QStringLiteral("You MUST COMPLETE this process to ") + QStringLiteral("\r\n") +
                   QStringLiteral("insure proper database operation."),
               vb::vbInformation | vb::vbOKOnly, QStringLiteral("Process CANCELLED"));
}

} // namespace sitesettings
