#include "definitions/DefinitionUpdate.h"

#include "definitions/DefinitionComparison.h"
#include "definitions/DefinitionShared.h"
#include "definitions/NetworkLists.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/files/Paths.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace definitions {

namespace {

const QString kDevelopment = QStringLiteral("Cannot Process. Development Databases.");

const LocationCode kLocations[] = {
    {QStringLiteral("QOXPATH"), QStringLiteral("CheckQOXPATH"), QStringLiteral("QOXPATH.mdb"),
     QStringLiteral("QOXPATH"), QStringLiteral("wksQOXPATH"), QStringLiteral("ZULQOX.mdb"),
     QStringLiteral("QOXPATH Database is Empty.")},
    {QStringLiteral("PLUVPATH"), QStringLiteral("CheckPLUVPATH"), QStringLiteral("PLUVPATH.mdb"),
     QStringLiteral("PLUVPATH"), QStringLiteral("wksPLUVPATH"), QStringLiteral("PLUVMAIN.mdb"),
     QStringLiteral("PLUVPATH Database is Empty.")},
    {QStringLiteral("GRAXPATH"), QStringLiteral("CheckGRAXPATH"), QStringLiteral("GRAXPATH.mdb"),
     QStringLiteral("GRAXPATH"), QStringLiteral("wksGRAXPATH"), QStringLiteral("GRAXMAIN.mdb"),
     QStringLiteral("GRAXPATH Database is Empty.")},
    {QStringLiteral("NETPATH"), QStringLiteral("CheckNETPATH"), QStringLiteral("NETPATH.mdb"),
     QStringLiteral("NETPATH"), QStringLiteral("wksNETPATH"), QStringLiteral("ZULNET.mdb"),
     QStringLiteral("NETPATH Database is Empty.")},
};

} // namespace

const LocationCode* locationCode(const QString& pathCode)
{
    for (const LocationCode& l : kLocations)
        if (l.code == pathCode)
            return &l;
    return nullptr;
}

bool developerMachine()
{
    const QString project = qEnvironmentVariable("ORVANTA_DEVELOPER_PROJECT");
    if (vqIsBlank(project))
        return false;
    return vqNotBlank(vqDir(project));
}

QString userFolder(const QString& strUSERPATH)
{
    if (vqIsBlank(strUSERPATH))
        return QStringLiteral("C:\\ZULUSER");
    return strUSERPATH;
}

DefinitionUpdate::DefinitionUpdate(RunHost& host) : UpdateState(host), m_host(host) {}

DefinitionUpdate::~DefinitionUpdate()
{
    closeDefinitions();
}

void DefinitionUpdate::openDefinitions()
{
    m_wksDEF = dao::DBEngine::CreateWorkspace(QStringLiteral("wksDEF"), QStringLiteral("admin"),
                                              QString(), dao::dbUseJet);
    m_zuldef = m_wksDEF.OpenDatabase(kDefinitionsFile);
    openActivityLog(m_zuldef);
}

void DefinitionUpdate::closeDefinitions()
{
    // Releasing the handles closes the recordset, the database and the
    // workspace; nothing here may throw out of a destructor.
    releaseActivityLog();
    m_zuldef = dao::Database();
    m_wksDEF = dao::Workspace();
}

// ---- the run ----------------------------------------------------------------------

void DefinitionUpdate::ProcessTaggedItems()
{
    // One run per window.
    if (m_started)
        return;
    m_started = true;
    m_inRun = true;
    struct Leave
    {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inRun};

    dao::Recordset databases;
    // A look-up that fails is an error of the step that asked it, never
    // "found nothing": the run decides from what it reads what to remove.
    LookupErrorsRaise lookupErrorsRaise;
    try {
        // The run's own steps: an error ends the run where it stands.
        step(QStringLiteral("ProcessTaggedItems"), true, [&] {
            m_host.runStarting();
            startRun();

            if (tags.isEmpty()) {
                if (const std::optional<JobSite> site = m_host.currentJobSite()) {
                    // The folder is trimmed as Tag trims it: a stored folder
                    // may carry the blanks of its entry box, and a path with
                    // them would name another folder.
                    JobSite current = *site;
                    current.folder = current.folder.trimmed();
                    if (current.tag < 1 || current.tag > kHighestSlotTag) {
                        LookupErrorsRaise::Pause userTurn;
                        showTagRefused(current);
                    } else {
                        tags.setSlot(
                            0, {static_cast<qint16>(current.tag), current.name, current.folder});
                        m_host.currentJobSiteTagged(static_cast<qint16>(current.tag));
                    }
                }
            }

            stampRun(vqFormatDate(vb::DateText(), 0, 0), vb::TimeText());

            m_host.closeJobSiteList();
            databases = m_zuldef.OpenRecordset(QStringLiteral("DATABASES"), dao::dbOpenTable);
            if (!emptyDefinitionsTable(activityLog())) {
                LookupErrorsRaise::Pause userTurn;
                vb::MsgBox(QStringLiteral("Cannot Empty Activity Log."),
                           vb::vbExclamation + vb::vbOKOnly, QStringLiteral("ERROR"));
            } else {
                reopenActivityLog(m_zuldef);

                for (int slot = 0; slot < kTagSlots; ++slot) {
                    if (tags.slot(slot).tag == 0)
                        continue;
                    runJobSite(slot, databases);
                    if (!runFlag())
                        break;
                }

                if (m_host.updateUserAccessItems())
                    copyUserAccessItems(*this, m_zuldef, bolDeveloper);

                if (runFlag())
                    m_host.showEndTexts(QStringLiteral("Finished"),
                                        QStringLiteral("Database Definitions Have Been Updated."));
                else
                    m_host.showEndTexts(
                        QStringLiteral("STOPPED"),
                        QStringLiteral("WARNING: DATABASE DEFINITION UPDATE INCOMPLETE."));
            }
            endRun(databases);
        });
    } catch (const Stop&) {
        // A No: nothing more is done; the window closes when the run returns.
    }
}

void DefinitionUpdate::runJobSite(int slot, dao::Recordset& databases)
{
    const TagSlot& s = tags.slot(slot);
    beginJobSite(s.name, s.folder);
    m_host.showJobSite(jobSiteName(), databaseFolder());

    if (databases.RecordCount() == 0)
        return;
    databases.MoveFirst();
    while (vqInbounds(databases)) {
        processRow(databases);
        yieldToUser();
        if (!runFlag())
            return;
        databases.MoveNext();
    }
}

void DefinitionUpdate::processRow(dao::Recordset& databases)
{
    beginDatabase(fieldText(databases, QStringLiteral("DBNAME")).trimmed().toUpper());
    const QString pathCode = fieldText(databases, QStringLiteral("PATHCODE")).trimmed().toUpper();
    const QString modules = fieldText(databases, QStringLiteral("Modules"));
    bool optional = vb::CBool(vqNullCheck(databases.Fields(QStringLiteral("Optional"))));
    const bool onlyOnce = vb::CBool(vqNullCheck(databases.Fields(QStringLiteral("ONLYONCE"))));

    // A database of other modules may be missing; one of every module may not.
    if (!modules.contains(strMODULEID, Qt::CaseSensitive))
        optional = true;
    if (modules == QLatin1String("A"))
        optional = false;

    m_host.showDatabase(databaseName());

    if (onlyOnce)
        claimOnceOnly();

    if (databaseOk()) {
        const QString file = databaseName() + QStringLiteral(".mdb");
        if (pathCode == QLatin1String("DBPATHS")) {
            setTargetPath(joinPath(databaseFolder(), file));
        } else if (pathCode == QLatin1String("ZULUSER") || pathCode == QLatin1String("DEFAULT")) {
            if (bolDeveloper) {
                leaveDatabase(kDevelopment);
            } else if (pathCode == QLatin1String("ZULUSER")) {
                setTargetPath(joinPath(userFolder(strUSERPATH), file));
            } else {
                setTargetPath(inCurrentFolder(file));
            }
        } else if (const LocationCode* location = locationCode(pathCode)) {
            // A row skipped after an error keeps a row in the log: the run may
            // still end "Finished".
            if (!CheckLocation(*location))
                logIncomplete();
        } else {
            leaveDatabase();
        }
    }

    // Whether the target is there and whether the job site is a TORV one are
    // read from the folder. A look-up that fails (the folder is not there or
    // cannot be read) is asked about and the database is left as it is: never
    // taken for a missing file, which the engine would create, nor for an
    // ordinary job site, whose cost codes the engine would cut.
    bool missing = false;
    if (databaseOk()) {
        const bool lookedUp = step(QStringLiteral("ProcessTaggedItems"), false, [&] {
            missing = vqIsBlank(vqDir(targetPath()));
            if (missing && optional)
                return;
            if (vqNotBlank(vqDir(joinPath(databaseFolder(), QStringLiteral("TORV.mdb")))))
                noteTorv();
        });
        if (!lookedUp) {
            leaveDatabase();
            logIncomplete();
        }
    }

    if (databaseOk() && missing) {
        if (optional)
            leaveDatabase();
        else
            log(QStringLiteral("Cannot Find Database."));
    }

    if (databaseOk()) {
        startUpdate();
        m_host.showDatabase(databaseName());
        UpdateDatabaseDefinition();
        if (!databaseComplete())
            logIncomplete();
        else if (!changesMade())
            log(QStringLiteral("Database Ok. No Changes Made."));
    }
}

void DefinitionUpdate::logIncomplete()
{
    logItem(QStringLiteral("ERROR "), QStringLiteral("ERROR "), QStringLiteral("ERROR "),
            QStringLiteral("DATABASE DEFINITION UPDATE INCOMPLETE."));
}

bool DefinitionUpdate::CheckLocation(const LocationCode& location)
{
    const bool checked = step(location.procedure, false, [&] {
        if (vqIsBlank(vqDir(inCurrentFolder(location.database)))) {
            leaveDatabase();
            return;
        }
        DatabaseSession session(location.workspace, location.database);
        dao::Recordset rs = session.openTable(location.table);
        if (!vqInbounds(rs)) {
            leaveDatabase(location.emptyText);
        } else {
            const QString folder = fieldText(rs, QStringLiteral("Path")).toUpper().trimmed();
            moveToFolder(folder);
            m_host.showFolder(folder);
            if (bolDeveloper) {
                leaveDatabase(kDevelopment);
            } else {
                setTargetPath(joinPath(folder, location.target));
            }
        }
        rs.Close();
        session.close();
    });
    // A location that could not be read updates nothing.
    if (!checked)
        leaveDatabase();
    return checked;
}

// ---- one database -----------------------------------------------------------------

void DefinitionUpdate::UpdateDatabaseDefinition()
{
    DefinitionComparison(*this, m_zuldef).UpdateDatabaseDefinition();
}

// ---- the end -----------------------------------------------------------------------

void DefinitionUpdate::endRun(dao::Recordset& databases)
{
    databases.Close();
    reopenActivityLog(m_zuldef);
    // The activity-log list is the window's and reads as it always does.
    LookupErrorsRaise::Pause userTurn;
    m_host.runEnded();
}

} // namespace definitions
