#pragma once
// The update of one database (UpdateDatabaseDefinition): the target opened,
// or created when its file is missing; the wanted definition of the database
// read (NEWDEF, NEWINDEXES); the snapshot of the definition the target has
// (OLDDEF, OLDINDEXES) taken once, before any change; then the comparison of
// the two and the changes it calls for: tables and fields (UpdateTableDefs,
// with AddNewTable and ModifyTable, which hands a type or size change and a
// TEMPFIELD left behind to FieldRebuild), the fields and tables no longer
// wanted and the indexes (UpdateIndexDefs), and the field order (UpdateOPOS).
//
// Every decision compares the snapshot with the wanted rows, never the
// target's changing state; names match trimmed and without regard to case
// (sameName), so a name that differs only in case is never taken for an
// unwanted one. Each step asks the run's error question for its own errors
// (UpdateState::step).

#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace definitions {

class RunHost;
class UpdateState;

class DefinitionComparison
{
public:
    // `run`: the state of the run; `zuldef`: its definitions database.
    DefinitionComparison(UpdateState& run, dao::Database& zuldef);

    // Runs everything above for the run's database (its name, target path
    // and flags are the run's).
    void UpdateDatabaseDefinition();

private:
    struct WantedField
    {
        QString table; // TNAME as stored
        QString field; // FNAME trimmed
        qint16 size = 0;
        qint16 type = 0;
        qint16 opos = 0;
    };
    struct WantedIndex
    {
        QString table;
        QString name;
        QString keyString;
        QStringList keys; // the non-blank slots, in slot order
    };
    struct SnapshotIndex
    {
        QString table;
        QString name;
        QString keyString;
    };

    bool emptySnapshotTable(dao::Recordset& rs, const QString& table);
    // False when the database has no wanted field.
    bool readWanted(dao::Recordset& newDef, dao::Recordset& newIndexes);
    void FillTableDef(dao::Database& target, dao::Recordset& oldDef);
    void FillIndexDef(dao::Database& target, dao::Recordset& oldIndexes);
    void UpdateTableDefs();
    void AddNewTable(const std::vector<WantedField>& rows);
    void ModifyTable(const std::vector<WantedField>& rows);
    // ModifyTable's work: its fields added, rebuilt or let accept zero-length
    // values; a rebuild may skip the rest (UpdateState::SkipTable).
    void changeFields(const std::vector<WantedField>& rows);
    void UpdateIndexDefs();
    void UpdateOPOS();

    UpdateState& m_run;
    RunHost& m_host;
    dao::Database& m_zuldef;
    // The target and its workspace while the database is updated; let go
    // when the comparison goes, however it ends.
    dao::Workspace m_wksTarget;
    dao::Database m_target;
    std::vector<WantedField> m_wantedFields;
    std::vector<WantedIndex> m_wantedIndexes;
    std::vector<std::pair<QString, QString>> m_oldFields; // table, field
    std::vector<SnapshotIndex> m_oldIndexes;
};

} // namespace definitions
