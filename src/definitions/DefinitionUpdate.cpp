#include "definitions/DefinitionUpdate.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/files/Paths.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace definitions {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kDefinitions = QStringLiteral("ZULDEF.mdb");
const QString kDevelopment = QStringLiteral("Cannot Process. Development Databases.");
constexpr int kKeySlots = 10;
constexpr int kKeySlotWidth = 20;

// A folder and a file name joined by one backslash (a folder at a drive's root
// keeps its own).
QString joinPath(const QString& folder, const QString& file)
{
    if (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/')))
        return folder + file;
    return folder + QLatin1Char('\\') + file;
}

QString inCurrentFolder(const QString& file)
{
    return joinPath(files::CurDir(), file);
}

bool isSystemTable(const QString& trimmedName)
{
    return trimmedName.left(4).toUpper() == QLatin1String("MSYS");
}

QString text(dao::Recordset& rs, const QString& field)
{
    return vb::CStr(vqNullCheck(rs.Fields(field)));
}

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

DefinitionUpdate::DefinitionUpdate(RunHost& host) : m_host(host) {}

DefinitionUpdate::~DefinitionUpdate()
{
    closeDefinitions();
}

void DefinitionUpdate::openDefinitions()
{
    m_wksDEF = dao::DBEngine::CreateWorkspace(QStringLiteral("wksDEF"), QStringLiteral("admin"),
                                              QString(), dao::dbUseJet);
    m_zuldef = m_wksDEF.OpenDatabase(kDefinitions);
    m_activityLog = m_zuldef.OpenRecordset(QStringLiteral("ACTIVITYLOG"), dao::dbOpenTable);
}

void DefinitionUpdate::closeDefinitions()
{
    // Releasing the handles closes the recordset, the database and the
    // workspace; nothing here may throw out of a destructor.
    m_activityLog = dao::Recordset();
    m_zuldef = dao::Database();
    m_wksDEF = dao::Workspace();
}

// ---- errors -----------------------------------------------------------------------

// Called inside a catch block.
void DefinitionUpdate::stepError(const QString& step, bool closeWhenStopped)
{
    const CaughtError e = vqCaughtError();
    bolDBComplete = false;
    // The question and the close are the window's: its look-ups trap as always.
    LookupErrorsRaise::Pause userTurn;
    if (closeWhenStopped && !bolRunFlag) {
        m_host.closeWindow();
        throw Stop();
    }
    bolRunFlag = m_host.continueOnError(kWindowName + kBlank + step, e.number, e.description);
    if (!bolRunFlag) {
        m_host.closeWindow();
        throw Stop();
    }
}

void DefinitionUpdate::yieldToUser()
{
    LookupErrorsRaise::Pause userTurn;
    m_host.yield();
}

bool DefinitionUpdate::emptyDefinitionsTable(dao::Recordset& rs)
{
    // vqZap tells a failure in a box of its own.
    LookupErrorsRaise::Pause userTurn;
    return vqZap(QString(), kDefinitions, rs);
}

// ---- the log ----------------------------------------------------------------------

void DefinitionUpdate::AddActivityLog(const QString& pathName, const QString& dbName,
                                      const QString& table, const QString& index,
                                      const QString& field, const QString& action)
{
    dao::Recordset& rs = m_activityLog;
    rs.AddNew();
    rs.setField(QStringLiteral("PATHNAME"), vb::Variant(pathName));
    rs.setField(QStringLiteral("DBNAME"), vb::Variant(dbName));
    rs.setField(QStringLiteral("TABLENAME"), vb::Variant(table));
    rs.setField(QStringLiteral("INDEXNAME"), vb::Variant(index));
    rs.setField(QStringLiteral("FIELDNAME"), vb::Variant(field));
    rs.setField(QStringLiteral("Action"), vb::Variant(action));
    rs.setField(QStringLiteral("FDATE"), vb::Variant(strRunDate));
    rs.setField(QStringLiteral("PTIME"), vb::Variant(strRunTime));
    rs.Update(dao::dbUpdateRegular);
    m_host.showLogRow({pathName, dbName, table, index, field, action});
}

void DefinitionUpdate::log(const QString& action)
{
    AddActivityLog(strPATHNAME, strDBNAME, kBlank, kBlank, kBlank, action);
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
        try {
            m_host.runStarting();
            bolRunFlag = true;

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

            strRunDate = vqFormatDate(vb::DateText(), 0, 0);
            strRunTime = vb::TimeText();

            m_host.closeJobSiteList();
            databases = m_zuldef.OpenRecordset(QStringLiteral("DATABASES"), dao::dbOpenTable);
            if (!emptyDefinitionsTable(m_activityLog)) {
                LookupErrorsRaise::Pause userTurn;
                vb::MsgBox(QStringLiteral("Cannot Empty Activity Log."),
                           vb::vbExclamation + vb::vbOKOnly, QStringLiteral("ERROR"));
            } else {
                m_activityLog.Close();
                m_activityLog =
                    m_zuldef.OpenRecordset(QStringLiteral("ACTIVITYLOG"), dao::dbOpenTable);

                for (int slot = 0; slot < kTagSlots; ++slot) {
                    if (tags.slot(slot).tag == 0)
                        continue;
                    runJobSite(slot, databases);
                    if (!bolRunFlag)
                        break;
                }

                if (m_host.updateUserAccessItems())
                    copyUserAccessItems();

                if (bolRunFlag)
                    m_host.showEndTexts(QStringLiteral("Finished"),
                                        QStringLiteral("Database Definitions Have Been Updated."));
                else
                    m_host.showEndTexts(
                        QStringLiteral("STOPPED"),
                        QStringLiteral("WARNING: DATABASE DEFINITION UPDATE INCOMPLETE."));
            }
            endRun(databases);
        } catch (const Stop&) {
            throw;
        } catch (...) {
            // The run's own steps: the run ends where it stands.
            stepError(QStringLiteral("ProcessTaggedItems"), true);
        }
    } catch (const Stop&) {
        // A No: nothing more is done; the window closes when the run returns.
    }
}

void DefinitionUpdate::runJobSite(int slot, dao::Recordset& databases)
{
    const TagSlot& s = tags.slot(slot);
    bolTORV = false;
    strPATHNAME = s.name;
    strPATHTEXT = s.folder;
    m_host.showJobSite(strPATHNAME, strPATHTEXT);

    if (databases.RecordCount() == 0)
        return;
    databases.MoveFirst();
    while (vqInbounds(databases)) {
        strPATHTEXT = s.folder;
        processRow(databases);
        yieldToUser();
        if (!bolRunFlag)
            return;
        databases.MoveNext();
    }
}

void DefinitionUpdate::processRow(dao::Recordset& databases)
{
    bolDBOK = true;
    strDBNAME = text(databases, QStringLiteral("DBNAME")).trimmed().toUpper();
    const QString pathCode = text(databases, QStringLiteral("PATHCODE")).trimmed().toUpper();
    const QString modules = text(databases, QStringLiteral("Modules"));
    bool optional = vb::CBool(vqNullCheck(databases.Fields(QStringLiteral("Optional"))));
    const bool onlyOnce = vb::CBool(vqNullCheck(databases.Fields(QStringLiteral("ONLYONCE"))));

    // A database of other modules may be missing; one of every module may not.
    if (!modules.contains(strMODULEID, Qt::CaseSensitive))
        optional = true;
    if (modules == QLatin1String("A"))
        optional = false;

    m_host.showDatabase(strDBNAME);

    if (onlyOnce) {
        bool claimed = false;
        for (const QString& name : strOnceOnly)
            if (name.trimmed() == strDBNAME)
                claimed = true;
        if (claimed) {
            bolDBOK = false;
        } else {
            for (QString& name : strOnceOnly) {
                if (vqIsBlank(name)) {
                    name = strDBNAME;
                    break;
                }
            }
        }
    }

    if (bolDBOK) {
        const QString file = strDBNAME + QStringLiteral(".mdb");
        if (pathCode == QLatin1String("DBPATHS")) {
            strTargetPath = joinPath(strPATHTEXT, file);
        } else if (pathCode == QLatin1String("ZULUSER") || pathCode == QLatin1String("DEFAULT")) {
            if (bolDeveloper) {
                log(kDevelopment);
                bolDBOK = false;
            } else if (pathCode == QLatin1String("ZULUSER")) {
                strTargetPath = joinPath(userFolder(strUSERPATH), file);
            } else {
                strTargetPath = inCurrentFolder(file);
            }
        } else if (const LocationCode* location = locationCode(pathCode)) {
            CheckLocation(*location);
        } else {
            bolDBOK = false;
        }
    }

    if (bolDBOK && vqIsBlank(vqDir(strTargetPath))) {
        if (optional)
            bolDBOK = false;
        else
            log(QStringLiteral("Cannot Find Database."));
    }

    if (bolDBOK) {
        bolChanges = false;
        bolDBComplete = true;
        m_host.showDatabase(strDBNAME);
        if (vqNotBlank(vqDir(joinPath(strPATHTEXT, QStringLiteral("TORV.mdb")))))
            bolTORV = true;
        UpdateDatabaseDefinition();
        if (!bolDBComplete)
            AddActivityLog(strPATHNAME, strDBNAME, QStringLiteral("ERROR "),
                           QStringLiteral("ERROR "), QStringLiteral("ERROR "),
                           QStringLiteral("DATABASE DEFINITION UPDATE INCOMPLETE."));
        else if (!bolChanges)
            log(QStringLiteral("Database Ok. No Changes Made."));
    }
}

void DefinitionUpdate::CheckLocation(const LocationCode& location)
{
    try {
        if (vqIsBlank(vqDir(inCurrentFolder(location.database)))) {
            bolDBOK = false;
            return;
        }
        DatabaseSession session(location.workspace, location.database);
        dao::Recordset rs = session.openTable(location.table);
        if (!vqInbounds(rs)) {
            log(location.emptyText);
            bolDBOK = false;
        } else {
            const QString folder = text(rs, QStringLiteral("Path")).toUpper().trimmed();
            strPATHTEXT = folder;
            m_host.showFolder(folder);
            if (bolDeveloper) {
                log(kDevelopment);
                bolDBOK = false;
            } else {
                strTargetPath = joinPath(folder, location.target);
            }
        }
        rs.Close();
        session.close();
    } catch (const Stop&) {
        throw;
    } catch (...) {
        bolDBOK = false;
        stepError(location.procedure, false);
    }
}

// ---- one database -----------------------------------------------------------------

bool DefinitionUpdate::emptySnapshotTable(dao::Recordset& rs, const QString& table)
{
    if (!emptyDefinitionsTable(rs))
        return false;
    rs = m_zuldef.OpenRecordset(table, dao::dbOpenTable);
    return true;
}

void DefinitionUpdate::UpdateDatabaseDefinition()
{
    // The target is let go however this ends (a No closes the window).
    struct Release
    {
        DefinitionUpdate& run;
        ~Release()
        {
            run.m_target = dao::Database();
            run.m_wksTarget = dao::Workspace();
        }
    } release{*this};
    m_wantedFields.clear();
    m_wantedIndexes.clear();
    m_oldFields.clear();
    m_oldIndexes.clear();

    try {
        dao::Recordset newDef = m_zuldef.OpenRecordset(QStringLiteral("NEWDEF"), dao::dbOpenTable);
        dao::Recordset newIndexes =
            m_zuldef.OpenRecordset(QStringLiteral("NEWINDEXES"), dao::dbOpenTable);
        dao::Recordset oldDef = m_zuldef.OpenRecordset(QStringLiteral("OLDDEF"), dao::dbOpenTable);
        dao::Recordset oldIndexes =
            m_zuldef.OpenRecordset(QStringLiteral("OLDINDEXES"), dao::dbOpenTable);

        // Without a wanted definition every table would count as unwanted:
        // the database is left alone.
        if (!readWanted(newDef, newIndexes)) {
            log(QStringLiteral("No Wanted Definition In NEWDEF. Database Skipped."));
            bolDBOK = false;
            bolDBComplete = false;
        }

        if (bolDBOK && !emptySnapshotTable(oldDef, QStringLiteral("OLDDEF"))) {
            log(QStringLiteral("Cannot Empty OLDDEF Table."));
            bolDBOK = false;
            bolDBComplete = false;
        }
        if (bolDBOK && !emptySnapshotTable(oldIndexes, QStringLiteral("OLDINDEXES"))) {
            log(QStringLiteral("Cannot Empty OLDINDEXES Table."));
            bolDBOK = false;
            bolDBComplete = false;
        }

        if (bolDBOK) {
            m_wksTarget = dao::DBEngine::CreateWorkspace(
                QStringLiteral("wksTARGET"), QStringLiteral("admin"), QString(), dao::dbUseJet);
            if (vqIsBlank(vqDir(strTargetPath))) {
                // Created by the engine itself, then opened in the target's
                // own workspace, whose transactions make each field rebuild
                // whole or nothing.
                dao::DBEngine::CreateDatabase(strTargetPath, dao::dbLangGeneral).Close();
            }
            m_target = m_wksTarget.OpenDatabase(strTargetPath);

            // The snapshot is taken once, before any change: every comparison
            // is made against the definition the database had when opened.
            FillTableDef(m_target, oldDef);
            FillIndexDef(m_target, oldIndexes);
            UpdateTableDefs();
            if (bolRunFlag)
                UpdateIndexDefs();
            if (bolRunFlag)
                UpdateOPOS();

            m_target.Close();
            m_wksTarget.Close();
        }

        oldDef.Close();
        oldIndexes.Close();
        newDef.Close();
        newIndexes.Close();
    } catch (const Stop&) {
        throw;
    } catch (...) {
        stepError(QStringLiteral("UpdateDatabaseDefinition"), true);
    }
}

void DefinitionUpdate::FillTableDef(dao::Database& target, dao::Recordset& oldDef)
{
    try {
        // One row per field; a table without fields gets one row of its own.
        auto addRow = [&](const QString& table, const QString& field, qint16 size, qint16 type,
                          qint16 position) {
            oldDef.AddNew();
            oldDef.setField(QStringLiteral("TNAME"), vb::Variant(table));
            oldDef.setField(QStringLiteral("FNAME"), vb::Variant(field));
            oldDef.setField(QStringLiteral("FSIZE"), vb::Variant::fromInteger(size));
            oldDef.setField(QStringLiteral("FTYPE"), vb::Variant::fromInteger(type));
            oldDef.setField(QStringLiteral("OPOS"), vb::Variant::fromInteger(position));
            oldDef.Update(dao::dbUpdateRegular);
            m_oldFields.emplace_back(table, field);
        };
        dao::TableDefs tables = target.TableDefs();
        for (int t = 0; t < tables.Count(); ++t) {
            dao::TableDef table = tables.Item(t);
            const QString name = table.Name().trimmed();
            if (isSystemTable(name))
                continue;
            dao::Fields fields = table.Fields();
            if (fields.Count() == 0) {
                addRow(name, kBlank, 0, 0, 0);
                continue;
            }
            for (int f = 0; f < fields.Count(); ++f) {
                const dao::Field field = fields.Item(f);
                addRow(name, field.Name(), static_cast<qint16>(field.Size()),
                       static_cast<qint16>(field.Type()),
                       static_cast<qint16>(field.OrdinalPosition()));
            }
        }
    } catch (const Stop&) {
        throw;
    } catch (...) {
        stepError(QStringLiteral("FillTableDef"), false);
    }
}

void DefinitionUpdate::FillIndexDef(dao::Database& target, dao::Recordset& oldIndexes)
{
    try {
        dao::TableDefs tables = target.TableDefs();
        for (int t = 0; t < tables.Count(); ++t) {
            dao::TableDef table = tables.Item(t);
            const QString name = table.Name().trimmed();
            if (isSystemTable(name))
                continue;
            dao::Indexes indexes = table.Indexes();
            for (int i = 0; i < indexes.Count(); ++i) {
                const dao::Index index = indexes.Item(i);
                QString keyString;
                QStringList keySlots(kKeySlots, vb::Space(kKeySlotWidth));
                const dao::Fields keys = index.Fields();
                for (int k = 0; k < keys.Count(); ++k) {
                    const QString fieldName = keys.Item(k).Name();
                    keyString += fieldName;
                    if (k < kKeySlots)
                        keySlots[k] = fieldName;
                }
                oldIndexes.AddNew();
                oldIndexes.setField(QStringLiteral("TNAME"), vb::Variant(name));
                oldIndexes.setField(QStringLiteral("IName"), vb::Variant(index.Name().trimmed()));
                oldIndexes.setField(QStringLiteral("KEYSTRING"), vb::Variant(keyString));
                for (int k = 0; k < kKeySlots; ++k)
                    oldIndexes.setField(
                        QStringLiteral("IKEY%1").arg(k + 1, 2, 10, QLatin1Char('0')),
                        vb::Variant(keySlots[k]));
                oldIndexes.Update(dao::dbUpdateRegular);
                m_oldIndexes.push_back({name, index.Name().trimmed(), keyString});
            }
        }
    } catch (const Stop&) {
        throw;
    } catch (...) {
        stepError(QStringLiteral("FillIndexDef"), false);
    }
}

// ---- the user access items and the end ---------------------------------------------

void DefinitionUpdate::copyUserAccessItems()
{
    const QString all = QStringLiteral("ALL");
    const QString zulnet = QStringLiteral("ZULNET");
    auto uaiLog = [&](const QString& action) {
        AddActivityLog(all, zulnet, kBlank, kBlank, kBlank, action);
    };

    if (bolDeveloper) {
        uaiLog(QStringLiteral("Cannot Update UAI. Development Databases."));
        return;
    }
    if (vqIsBlank(vqDir(inCurrentFolder(QStringLiteral("NETPATH.mdb")))))
        return;

    QString netPath;
    {
        DatabaseSession location(QStringLiteral("wksNETPATH"), QStringLiteral("NETPATH.mdb"));
        dao::Recordset rs = location.openTable(QStringLiteral("NETPATH"));
        if (!vqInbounds(rs)) {
            uaiLog(QStringLiteral("NETPATH.mdb Database is Empty."));
            return;
        }
        netPath =
            text(rs, QStringLiteral("Path")).toUpper().trimmed() + QStringLiteral("\\ZULNET.mdb");
        rs.Close();
        location.close();
    }

    dao::Recordset source =
        m_zuldef.OpenRecordset(QStringLiteral("USERACCESSITEMS"), dao::dbOpenTable);
    source.setIndex(QStringLiteral("USERACCESSITEMS"));
    // An empty list would leave the network database without any item, and
    // every user without the rights it hands out.
    if (!vqInbounds(source)) {
        source.Close();
        uaiLog(QStringLiteral("Cannot Update UAI. No User Access Items in ZULDEF.mdb."));
        return;
    }

    // The network rows are replaced in one transaction: a failure leaves them
    // as they were (the session rolls back when it goes).
    DatabaseSession network(QStringLiteral("wksNET"), netPath);
    dao::Recordset items = network.openTable(QStringLiteral("USERACCESSITEMS"));
    network.workspace().BeginTrans();
    if (items.RecordCount() > 0) {
        items.MoveFirst();
        while (!items.EOF_()) {
            items.Delete();
            items.MoveNext();
        }
    }
    const QStringList fields{QStringLiteral("UAITAG"), QStringLiteral("MODULEID"),
                             QStringLiteral("UAICODE"), QStringLiteral("Desc"),
                             QStringLiteral("FORMNAME")};
    for (; vqInbounds(source); source.MoveNext()) {
        items.AddNew();
        for (const QString& f : fields)
            items.setField(f, vqNullCheck(source.Fields(f)));
        items.Update(dao::dbUpdateRegular);
    }
    network.workspace().CommitTrans();
    items.Close();
    source.Close();
    network.close();
    uaiLog(QStringLiteral("User Access Items Updated."));
}

void DefinitionUpdate::endRun(dao::Recordset& databases)
{
    databases.Close();
    m_activityLog.Close();
    m_activityLog = m_zuldef.OpenRecordset(QStringLiteral("ACTIVITYLOG"), dao::dbOpenTable);
    // The activity-log list is the window's and reads as it always does.
    LookupErrorsRaise::Pause userTurn;
    m_host.runEnded();
}

} // namespace definitions
