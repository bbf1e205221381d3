#include "definitions/DefinitionRefresh.h"

#include "definitions/DefinitionShared.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

#include <QScopeGuard>

namespace definitions {

namespace {

// Deletes every row of an open table-type recordset.
void deleteRows(dao::Recordset& rs)
{
    if (rs.RecordCount() == 0)
        return;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        rs.Delete();
        rs.MoveNext();
    }
}

} // namespace

void FillTableDef(dao::Database& master, dao::Recordset& newDef, const QString& dbName,
                  RefreshHost* host)
{
    dao::TableDefs tables = master.TableDefs();
    for (int t = 0; t < tables.Count(); ++t) {
        dao::TableDef table = tables.Item(t);
        const QString name = table.Name().trimmed().toUpper();
        if (isSystemTable(name))
            continue;
        if (host)
            host->showTable(name);
        dao::Fields fields = table.Fields();
        for (int f = 0; f < fields.Count(); ++f) {
            const dao::Field field = fields.Item(f);
            const QString fieldName = field.Name().toUpper();
            if (host)
                host->showField(fieldName);
            newDef.AddNew();
            newDef.setField(QStringLiteral("DBNAME"), vb::Variant(dbName));
            newDef.setField(QStringLiteral("TNAME"), vb::Variant(name));
            newDef.setField(QStringLiteral("FNAME"), vb::Variant(fieldName));
            newDef.setField(QStringLiteral("FSIZE"),
                            vb::Variant::fromInteger(static_cast<qint16>(field.Size())));
            newDef.setField(QStringLiteral("FTYPE"),
                            vb::Variant::fromInteger(static_cast<qint16>(field.Type())));
            newDef.setField(QStringLiteral("OPOS"),
                            vb::Variant::fromInteger(static_cast<qint16>(field.OrdinalPosition())));
            newDef.Update(dao::dbUpdateRegular);
        }
    }
}

void FillIndexDef(dao::Database& master, dao::Recordset& newIndexes, const QString& dbName,
                  RefreshHost* host)
{
    dao::TableDefs tables = master.TableDefs();
    for (int t = 0; t < tables.Count(); ++t) {
        dao::TableDef table = tables.Item(t);
        const QString name = table.Name().trimmed();
        if (host)
            host->showTable(name);
        if (isSystemTable(name))
            continue;
        dao::Indexes indexes = table.Indexes();
        for (int i = 0; i < indexes.Count(); ++i) {
            const dao::Index index = indexes.Item(i);
            const QString indexName = index.Name().trimmed();
            if (host)
                host->showIndex(indexName);
            QString keyString;
            QStringList keySlots(kKeySlots, vb::Space(kKeySlotWidth));
            const dao::Fields keys = index.Fields();
            for (int k = 0; k < keys.Count(); ++k) {
                const QString key = keys.Item(k).Name();
                if (host)
                    host->showField(key);
                keyString += key;
                if (k < kKeySlots)
                    keySlots[k] = key;
            }
            newIndexes.AddNew();
            newIndexes.setField(QStringLiteral("DBNAME"), vb::Variant(dbName));
            newIndexes.setField(QStringLiteral("TNAME"), vb::Variant(name));
            newIndexes.setField(QStringLiteral("IName"), vb::Variant(indexName));
            newIndexes.setField(QStringLiteral("KEYSTRING"), vb::Variant(keyString));
            for (int k = 0; k < kKeySlots; ++k)
                newIndexes.setField(keySlotField(k + 1), vb::Variant(keySlots[k]));
            newIndexes.Update(dao::dbUpdateRegular);
        }
    }
}

void DefinitionRefresh::Refresh()
{
    if (m_running)
        return;
    m_running = true;
    // However the refresh ends (finished, cancelled or stopped by an error
    // anywhere, the first open included), it is no longer running.
    const auto ended = qScopeGuard([this] { m_running = false; });
    m_replaced = false;
    bolRefresh = true;
    endText1.clear();
    endText2.clear();
    // A look-up that fails ends the refresh as any error does: a walk cut
    // short is never taken for the end of the masters or of a list.
    LookupErrorsRaise lookupErrorsRaise;
    try {
        // A definitions database that cannot be opened (missing, damaged,
        // locked) is an error of the refresh like any other.
        DatabaseSession definitions(QStringLiteral("wksDBU"), QStringLiteral("ZULDEF.mdb"));
        dao::Recordset databases =
            definitions.openTable(QStringLiteral("DATABASES"), QStringLiteral("DATABASES"));
        dao::Recordset newDef = definitions.openTable(QStringLiteral("NEWDEF"));
        dao::Recordset newIndexes = definitions.openTable(QStringLiteral("NEWINDEXES"));

        // Built in one transaction: committed only when every master was read.
        definitions.workspace().BeginTrans();
        deleteRows(newDef);
        deleteRows(newIndexes);
        bool complete = true;
        for (; vqInbounds(databases); databases.MoveNext()) {
            const QString folder = fieldText(databases, QStringLiteral("FILLLOC"));
            const QString dbName =
                fieldText(databases, QStringLiteral("DBNAME")).trimmed().toUpper();
            const QString masterName =
                fieldText(databases, QStringLiteral("ALTDBNAME")).trimmed().toUpper();
            m_host.showDatabase(dbName, fieldText(databases, QStringLiteral("DBDESC")));
            m_host.showTable(kBlank);
            m_host.showField(kBlank);
            m_host.showIndex(kBlank);
            const QString masterPath =
                (folder + QLatin1Char('\\') + (vqNotBlank(masterName) ? masterName : dbName))
                    .trimmed() +
                QStringLiteral(".mdb");
            if (vqNotBlank(vqDir(masterPath))) {
                DatabaseSession master(QStringLiteral("wksTARGET"), masterPath);
                FillTableDef(master.database(), newDef, dbName, &m_host);
                FillIndexDef(master.database(), newIndexes, dbName, &m_host);
                master.close();
            } else {
                LookupErrorsRaise::Pause userTurn;
                vb::MsgBox(QStringLiteral("Cannot Locate Target Database: ") + masterPath,
                           vb::vbInformation + vb::vbOKOnly,
                           QStringLiteral("Cannot Locate Target"));
                complete = false;
            }
            {
                LookupErrorsRaise::Pause userTurn;
                m_host.yield();
            }
            if (!bolRefresh)
                break;
        }
        m_host.showTable(kBlank);
        m_host.showField(kBlank);
        m_host.showIndex(kBlank);
        if (complete && bolRefresh) {
            definitions.workspace().CommitTrans();
            m_replaced = true;
        } else {
            definitions.workspace().Rollback();
        }
        if (!bolRefresh) {
            endText1 = QStringLiteral("Process Canceled");
            endText2 = QStringLiteral("Database Definitions ARE INCOMPLETE.");
        } else if (complete) {
            endText1 = QStringLiteral("Finished");
            endText2 = QStringLiteral("Database Definitions Have Been Refreshed.");
        } else {
            // Nobody cancelled, but a master was missing: the previous
            // definition is still whole and still the one in force.
            endText1 = QStringLiteral("Finished");
            endText2 = QStringLiteral("Database Definitions Were Not Refreshed.");
        }
        databases.Close();
        newDef.Close();
        newIndexes.Close();

        copyNetworkLists(definitions.workspace(), definitions.database());
        definitions.close();
    } catch (...) {
        // The session has gone with the try: what a transaction still held is
        // rolled back and no lock is kept while the user reads the message.
        const CaughtError e = vqCaughtError();
        LookupErrorsRaise::Pause userTurn;
        m_host.errorMessage(kWindowName, e.number, e.description);
    }
}

void DefinitionRefresh::copyNetworkLists(dao::Workspace& wksDBU, dao::Database& zuldef)
{
    QString netPath;
    {
        // The window's look-up of the network folder tells its own failures.
        LookupErrorsRaise::Pause userTurn;
        netPath = m_host.networkDatabase();
    }
    if (vqIsBlank(netPath))
        return;
    DatabaseSession network(QStringLiteral("wksNET"), netPath);
    dao::Recordset netModules =
        network.openTable(QStringLiteral("MODULES"), QStringLiteral("MODULES"));
    dao::Recordset netItems =
        network.openTable(QStringLiteral("USERACCESSITEMS"), QStringLiteral("USERACCESSITEMS"));
    dao::Recordset modules = zuldef.OpenRecordset(QStringLiteral("MODULES"));
    dao::Recordset items = zuldef.OpenRecordset(QStringLiteral("USERACCESSITEMS"));

    // Replaced as a whole: a failure leaves both lists as they were. A list
    // that cannot be emptied is told apart, and then nothing is copied.
    bolRefresh = true;
    wksDBU.BeginTrans();
    struct List
    {
        dao::Recordset* rs;
        QString table;
        QString message;
    };
    const List lists[] = {{&modules, QStringLiteral("MODULES"),
                           QStringLiteral("Cannot Refresh Network Modules List")},
                          {&items, QStringLiteral("USERACCESSITEMS"),
                           QStringLiteral("Cannot Refresh Network User Access Items List")}};
    for (const List& list : lists) {
        try {
            deleteRows(*list.rs);
        } catch (...) {
            const CaughtError e = vqCaughtError();
            // The lock goes before the user is told. The rows are emptied
            // here, in the refresh's own transaction, not by vqZap: its
            // message is shown as vqZap shows it, then the list's own.
            wksDBU.Rollback();
            LookupErrorsRaise::Pause userTurn;
            vb::MsgBox(QStringLiteral("Cannot Empty the Table: ") + list.table +
                           QStringLiteral("\r\nError: ") + e.description,
                       vb::vbOKOnly + vb::vbCritical, QStringLiteral("Error: vqZap"));
            vb::MsgBox(list.message, vb::vbCritical + vb::vbOKOnly,
                       QStringLiteral("Cannot Refresh"));
            bolRefresh = false;
            return;
        }
    }
    for (; vqInbounds(netModules); netModules.MoveNext()) {
        modules.AddNew();
        for (const QString& f : {QStringLiteral("MODULEID"), QStringLiteral("MODULENAME")})
            modules.setField(f, netModules.Fields(f).Value());
        modules.Update(dao::dbUpdateRegular);
    }
    for (; vqInbounds(netItems); netItems.MoveNext()) {
        items.AddNew();
        for (const QString& f :
             {QStringLiteral("UAITAG"), QStringLiteral("MODULEID"), QStringLiteral("UAICODE"),
              QStringLiteral("Desc"), QStringLiteral("FORMNAME")})
            items.setField(f, netItems.Fields(f).Value());
        items.Update(dao::dbUpdateRegular);
    }
    wksDBU.CommitTrans();
    modules.Close();
    items.Close();
    network.close();
}

} // namespace definitions
