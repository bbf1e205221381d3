/*
 * Brings one target database's tables, fields, indexes and field order in line with the wanted
 * definition held in NEWDEF and NEWINDEXES under that database's name. UpdateDatabaseDefinition
 * reads the wanted rows into m_wantedFields and m_wantedIndexes, refills OLDDEF and OLDINDEXES,
 * and opens the target in a workspace of its own. It then snapshots the target's present
 * definition into those tables and into m_oldFields and m_oldIndexes. UpdateTableDefs adds or
 * alters tables, UpdateIndexDefs removes what is no longer wanted and rebuilds indexes, and
 * UpdateOPOS sets field order. Each later pass runs only while the run flag holds. Decisions about
 * what existed come from the snapshot, while what exists now is checked on the live target.
 */
#include "definitions/DefinitionComparison.h"

#include "definitions/DefinitionShared.h"
#include "definitions/FieldRebuild.h"
#include "definitions/UpdateState.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Text.h"

#include <algorithm>

namespace definitions {

// Keeps references only, so the run state and the definitions database must outlive this object.
DefinitionComparison::DefinitionComparison(UpdateState& run, dao::Database& zuldef)
    : m_run(run), m_host(run.host()), m_zuldef(zuldef)
{
}

// ---- the target and its snapshot ------------------------------------------------------

bool DefinitionComparison::emptySnapshotTable(dao::Recordset& rs, const QString& table)
{
    // If emptying fails, returns false and leaves rs as it was. Otherwise rs is reopened as a
    // table-type recordset, so the snapshot rows go into the emptied table.
    if (!m_run.emptyDefinitionsTable(rs))
        return false;
    rs = m_zuldef.OpenRecordset(table, dao::dbOpenTable);
    return true;
}

void DefinitionComparison::UpdateDatabaseDefinition()
{
    // The four recordsets are opened before any check and closed at the end, whether or not the
    // database was skipped.
    m_run.step(QStringLiteral("UpdateDatabaseDefinition"), true, [&] {
        dao::Recordset newDef = m_zuldef.OpenRecordset(QStringLiteral("NEWDEF"), dao::dbOpenTable);
        dao::Recordset newIndexes =
            m_zuldef.OpenRecordset(QStringLiteral("NEWINDEXES"), dao::dbOpenTable);
        dao::Recordset oldDef = m_zuldef.OpenRecordset(QStringLiteral("OLDDEF"), dao::dbOpenTable);
        dao::Recordset oldIndexes =
            m_zuldef.OpenRecordset(QStringLiteral("OLDINDEXES"), dao::dbOpenTable);

        // Without a wanted definition every table would count as unwanted:
        // the database is left alone.
        if (!readWanted(newDef, newIndexes))
            m_run.noteDatabaseSkipped(
                QStringLiteral("No Wanted Definition In NEWDEF. Database Skipped."));

        // Each emptying is guarded by databaseOk, so it is attempted only while no earlier check
        // has ruled the database out.
        if (m_run.databaseOk() && !emptySnapshotTable(oldDef, QStringLiteral("OLDDEF")))
            m_run.noteDatabaseSkipped(QStringLiteral("Cannot Empty OLDDEF Table."));
        if (m_run.databaseOk() && !emptySnapshotTable(oldIndexes, QStringLiteral("OLDINDEXES")))
            m_run.noteDatabaseSkipped(QStringLiteral("Cannot Empty OLDINDEXES Table."));

        if (m_run.databaseOk()) {
            m_wksTarget = dao::DBEngine::CreateWorkspace(
                QStringLiteral("wksTARGET"), QStringLiteral("admin"), QString(), dao::dbUseJet);
            // A blank vqDir result means no file exists at the target path yet.
            if (vqIsBlank(vqDir(m_run.targetPath()))) {
                // Created by the engine itself, then opened in the target's
                // own workspace, whose transactions make each field rebuild
                // whole or nothing.
                dao::DBEngine::CreateDatabase(m_run.targetPath(), dao::dbLangGeneral).Close();
            }
            // Opened through m_wksTarget, the same workspace given to FieldRebuild and
            // TargetTransaction, so their transactions cover changes made here.
            m_target = m_wksTarget.OpenDatabase(m_run.targetPath());

            // The snapshot is taken once, before any change: every comparison
            // is made against the definition the database had when opened.
            FillTableDef(m_target, oldDef);
            FillIndexDef(m_target, oldIndexes);
            // Tables and fields come first, so indexes built afterwards can key on newly added
            // fields. Field order is set last, once every field it positions exists.
            UpdateTableDefs();
            if (m_run.runFlag())
                UpdateIndexDefs();
            if (m_run.runFlag())
                UpdateOPOS();

            // The database is closed before the workspace it was opened in.
            m_target.Close();
            m_wksTarget.Close();
        }

        oldDef.Close();
        oldIndexes.Close();
        newDef.Close();
        newIndexes.Close();
    });
}

// Writes each non-system field to OLDDEF and to m_oldFields, table by table. All of a table's rows
// are therefore contiguous, which UpdateIndexDefs relies on when it skips a removed table's rows.
void DefinitionComparison::FillTableDef(dao::Database& target, dao::Recordset& oldDef)
{
    m_run.step(QStringLiteral("FillTableDef"), false, [&] {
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
            // System tables are skipped here and in the index snapshot, so they are never
            // compared, removed or reindexed.
            const QString name = table.Name().trimmed();
            if (isSystemTable(name))
                continue;
            dao::Fields fields = table.Fields();
            if (fields.Count() == 0) {
                // The blank-field row puts a fieldless table in the snapshot. UpdateTableDefs then
                // modifies it instead of creating it, and UpdateIndexDefs treats the blank field
                // as wanted.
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
    });
}

// Records every index of every non-system table as a key string plus fixed key slots, in
// OLDINDEXES and in m_oldIndexes.
void DefinitionComparison::FillIndexDef(dao::Database& target, dao::Recordset& oldIndexes)
{
    m_run.step(QStringLiteral("FillIndexDef"), false, [&] {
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
                    // Key names are joined with no separator, so keys TAGNO and LDATE give
                    // TAGNOLDATE. Phase 2 of UpdateIndexDefs compares this string.
                    keyString += fieldName;
                    // Only the first kKeySlots names fill slots, and unused slots stay as
                    // kKeySlotWidth spaces. Any further keys appear only in the key string.
                    if (k < kKeySlots)
                        keySlots[k] = fieldName;
                }
                oldIndexes.AddNew();
                oldIndexes.setField(QStringLiteral("TNAME"), vb::Variant(name));
                oldIndexes.setField(QStringLiteral("IName"), vb::Variant(index.Name().trimmed()));
                oldIndexes.setField(QStringLiteral("KEYSTRING"), vb::Variant(keyString));
                for (int k = 0; k < kKeySlots; ++k)
                    oldIndexes.setField(keySlotField(k + 1), vb::Variant(keySlots[k]));
                oldIndexes.Update(dao::dbUpdateRegular);
                m_oldIndexes.push_back({name, index.Name().trimmed(), keyString});
            }
        }
    });
}

// ---- the wanted definition --------------------------------------------------------

// A read that fails raises (the run's LookupErrorsRaise scope) and ends the
// update of this database before anything is compared.
bool DefinitionComparison::readWanted(dao::Recordset& newDef, dao::Recordset& newIndexes)
{
    // Seeks the first row whose DBNAME matches this database, then reads rows while DBNAME still
    // matches.
    const vb::Variant db(m_run.databaseName());
    if (vqNotBlank(vqSeek(newDef, QStringLiteral("NEWDEF"),
                          {{db, newDef.Fields(QStringLiteral("DBNAME"))}}))) {
        for (; vqInbounds(newDef, {{db, newDef.Fields(QStringLiteral("DBNAME"))}});
             newDef.MoveNext())
            m_wantedFields.push_back({fieldText(newDef, QStringLiteral("TNAME")),
                                      fieldText(newDef, QStringLiteral("FNAME")).trimmed(),
                                      fieldInteger(newDef, QStringLiteral("FSIZE")),
                                      fieldInteger(newDef, QStringLiteral("FTYPE")),
                                      fieldInteger(newDef, QStringLiteral("OPOS"))});
    }
    if (vqNotBlank(vqSeek(newIndexes, QStringLiteral("NEWINDEXES"),
                          {{db, newIndexes.Fields(QStringLiteral("DBNAME"))}}))) {
        for (; vqInbounds(newIndexes, {{db, newIndexes.Fields(QStringLiteral("DBNAME"))}});
             newIndexes.MoveNext()) {
            WantedIndex w{fieldText(newIndexes, QStringLiteral("TNAME")).trimmed(),
                          fieldText(newIndexes, QStringLiteral("IName")).trimmed(),
                          fieldText(newIndexes, QStringLiteral("KEYSTRING")).trimmed(),
                          {}};
            // Blank slots are skipped, so w.keys lists only named keys, in slot order. Phase 2
            // builds the index from this list.
            for (int n = 1; n <= kKeySlots; ++n) {
                const QString slot = fieldText(newIndexes, keySlotField(n)).trimmed();
                if (!slot.isEmpty())
                    w.keys << slot;
            }
            m_wantedIndexes.push_back(w);
        }
    }
    // Only field rows count: wanted indexes without any wanted field still make the database
    // skipped.
    return !m_wantedFields.empty();
}

// ---- tables and fields ------------------------------------------------------------

void DefinitionComparison::UpdateTableDefs()
{
    m_run.step(QStringLiteral("UpdateTableDefs"), false, [&] {
        // The wanted rows table by table; the index orders names without
        // regard to case, so a table's rows stand together.
        size_t first = 0;
        // Groups consecutive rows by table name. Rows A.x, A.y, B.z give the groups [A.x, A.y] and
        // [B.z]. Rows of one table that are not adjacent would form two groups and be handled
        // twice.
        while (first < m_wantedFields.size()) {
            size_t end = first;
            while (end < m_wantedFields.size() &&
                   sameName(m_wantedFields[end].table, m_wantedFields[first].table))
                ++end;
            const std::vector<WantedField> rows(
                m_wantedFields.begin() + static_cast<std::ptrdiff_t>(first),
                m_wantedFields.begin() + static_cast<std::ptrdiff_t>(end));
            m_host.showTable(rows.front().table);
            // Whether the table is added or modified depends on the snapshot, not the live target.
            // A table left out of the snapshot goes to AddNewTable, which checks the target
            // itself.
            const bool inSnapshot =
                std::any_of(m_oldFields.begin(), m_oldFields.end(),
                            [&](const auto& f) { return sameName(f.first, rows.front().table); });
            if (inSnapshot)
                ModifyTable(rows);
            else
                AddNewTable(rows);
            // Yields once per table. A cleared run flag stops the pass between tables, never in
            // the middle of one.
            m_run.yieldToUser();
            if (!m_run.runFlag())
                return;
            first = end;
        }
    });
}

void DefinitionComparison::AddNewTable(const std::vector<WantedField>& rows)
{
    const QString table = rows.front().table;
    m_run.step(QStringLiteral("AddNewTable"), false, [&] {
        // A table the snapshot missed (an earlier step failed) is never
        // created twice.
        if (hasTable(m_target, table)) {
            // Yields once for each row after the first, logs the error and creates nothing,
            // leaving the existing table as it is.
            m_run.markIncomplete();
            for (size_t i = 1; i < rows.size(); ++i)
                m_run.yieldToUser();
            m_run.logItem(table, kBlank, kBlank,
                          QStringLiteral("ERROR CREATING TABLE.TABLE EXITS"));
            return;
        }
        // The new table is named in upper case, and text fields accept zero-length values. The
        // table is appended only after all its fields are in place.
        dao::TableDef td = m_target.CreateTableDef(table.toUpper());
        m_run.logChange(table, kBlank, kBlank, QStringLiteral("Added New Table."));
        for (const WantedField& w : rows) {
            m_run.logChange(table, kBlank, w.field, QStringLiteral("Added Field."));
            td.Fields().Append(newField(td, w.field, w.type, w.size, w.type == dao::dbText));
        }
        m_target.TableDefs().Append(td);
    });
}

void DefinitionComparison::ModifyTable(const std::vector<WantedField>& rows)
{
    m_run.step(QStringLiteral("ModifyTable"), false, [&] {
        try {
            // A SkipTable thrown while the fields change ends only this table. The step returns
            // normally, and UpdateTableDefs goes on to the next table.
            changeFields(rows);
        } catch (const UpdateState::SkipTable&) {
            // The rebuild has asked its own question, or kept a TEMPFIELD
            // and logged it: the rest of the table's rows wait.
        }
    });
}

void DefinitionComparison::changeFields(const std::vector<WantedField>& rows)
{
    const QString table = rows.front().table;
    dao::TableDef td = m_target.TableDefs(table);
    FieldRebuild rebuild(m_run, m_wksTarget, m_target);
    // Any leftover TEMPFIELD is dealt with before any field is compared.
    rebuild.recoverTempField(td);
    for (const WantedField& w : rows) {
        qint16 wantedSize = w.size;
        // Job sites with TORV keep longer cost codes for their employees.
        if (m_run.hasTorv() && table == QLatin1String("EMPLOYEE") &&
            w.field.left(8) == QLatin1String("COSTCODE"))
            wantedSize = 24;

        const bool inSnapshot =
            std::any_of(m_oldFields.begin(), m_oldFields.end(), [&](const auto& f) {
                return sameName(f.first, table) && sameName(f.second, w.field);
            });
        if (!inSnapshot) {
            m_run.logChange(table, kBlank, w.field, QStringLiteral("Added New Field"));
            td.Fields().Append(newField(td, w.field, w.type, wantedSize, w.type == dao::dbText));
        } else {
            dao::Field f = td.Fields(w.field);
            const Rebuild r{table,  f.Name(),  f.Type(), static_cast<qint16>(f.Size()),
                            w.type, wantedSize};
            // A type change takes precedence and handles any size change with it. Zero length is
            // allowed only when type and size already match.
            if (r.presentType != r.wantedType)
                rebuild.ConvertFieldType(r);
            else if (r.presentSize != r.wantedSize)
                rebuild.ChangeFieldSize(r);
            else if (w.type == dao::dbText && !f.AllowZeroLength())
                f.setAllowZeroLength(true);
        }
        // A cleared run flag stops the table after the current field. The fields not yet reached
        // stay as they are.
        if (!m_run.runFlag())
            return;
    }
}

// ---- indexes and field order ------------------------------------------------------

void DefinitionComparison::UpdateIndexDefs()
{
    // A table is wanted when any wanted field row names it, compared without regard to case.
    auto tableWanted = [&](const QString& table) {
        return std::any_of(m_wantedFields.begin(), m_wantedFields.end(),
                           [&](const WantedField& w) { return sameName(w.table, table); });
    };
    m_run.step(QStringLiteral("UpdateIndexDefs"), false, [&] {
        // Phase 1: fields and tables no longer wanted.
        for (size_t i = 0; i < m_oldFields.size();) {
            const QString table = m_oldFields[i].first;
            const QString field = m_oldFields[i].second;
            if (!tableWanted(table)) {
                m_target.TableDefs().Delete(table);
                m_run.logChange(table, kBlank, kBlank,
                                QStringLiteral("Table: ") + table + QStringLiteral(" Removed."));
                bool stopped = false;
                while (i < m_oldFields.size() && sameName(m_oldFields[i].first, table)) {
                    m_run.yieldToUser();
                    if (!m_run.runFlag()) {
                        stopped = true;
                        break;
                    }
                    ++i;
                }
                if (stopped)
                    break;
                continue;
            }
            // The blank field of a fieldless table and TEMPFIELD always count as wanted, so
            // neither is removed here.
            const bool fieldWanted =
                vqIsBlank(field) || sameName(field, kTempField) ||
                std::any_of(m_wantedFields.begin(), m_wantedFields.end(),
                            [&](const WantedField& w) {
                                return sameName(w.table, table) && sameName(w.field, field);
                            });
            if (!fieldWanted) {
                // The field goes with the indexes that have it among their
                // keys, together or not at all; the other indexes stay. Its
                // row is the only one: those indexes are not logged.
                TargetTransaction trans(m_wksTarget);
                dao::TableDef td = m_target.TableDefs(table);
                dropIndexes(td, coveringIndexes(td, field));
                td.Fields().Delete(field);
                trans.commit();
                m_run.logChange(table, kBlank, field, QStringLiteral("Removed Old Field."));
            }
            ++i;
        }

        // Phase 2: new and changed indexes.
        for (const WantedIndex& w : m_wantedIndexes) {
            // A wanted table that could not be created: its step has asked
            // and marked the database incomplete.
            if (!hasTable(m_target, w.table)) {
                m_run.markIncomplete();
                continue;
            }
            dao::TableDef td = m_target.TableDefs(w.table);
            const bool present = hasIndex(td, w.name);
            // Skipped only when the snapshot had the same name and keys and the index is still
            // present. If it was snapshotted with the same keys but dropped in Phase 1 with a
            // field, it is recreated and logged as new.
            const bool sameKeys =
                std::any_of(m_oldIndexes.begin(), m_oldIndexes.end(), [&](const SnapshotIndex& o) {
                    return sameName(o.table, w.table) && sameName(o.name, w.name) &&
                           sameName(o.keyString, w.keyString);
                });
            if (sameKeys && present)
                continue;
            const bool existed =
                std::any_of(m_oldIndexes.begin(), m_oldIndexes.end(), [&](const SnapshotIndex& o) {
                    return sameName(o.table, w.table) && sameName(o.name, w.name);
                });
            dao::Index index = td.CreateIndex(w.name);
            // The old index is deleted only when still present. If it went in Phase 1, the change
            // is logged without a delete.
            if (existed && !sameKeys) {
                if (present)
                    td.Indexes().Delete(td.Indexes(w.name).Name());
                m_run.logItem(w.table, w.name, kBlank, QStringLiteral("Changed Index Keys."));
            } else {
                m_run.logItem(w.table, w.name, kBlank, QStringLiteral("Created New Index."));
            }
            for (const QString& k : w.keys) {
                m_run.logChange(w.table, w.name, k, QStringLiteral("Added Field to Index Key."));
                index.Fields().Append(index.CreateField(k));
            }
            // The index is appended once its key fields are in place.
            td.Indexes().Append(index);
        }

        // Phase 3: indexes no longer wanted.
        for (const SnapshotIndex& o : m_oldIndexes) {
            // Removes indexes that were snapshotted but are no longer wanted, on tables that still
            // exist.
            const bool wanted = std::any_of(
                m_wantedIndexes.begin(), m_wantedIndexes.end(), [&](const WantedIndex& w) {
                    return sameName(w.table, o.table) && sameName(w.name, o.name);
                });
            if (wanted || !hasTable(m_target, o.table))
                continue;
            dao::TableDef td = m_target.TableDefs(o.table);
            // Gone already, with an old field of its keys.
            if (!hasIndex(td, o.name))
                continue;
            td.Indexes().Delete(td.Indexes(o.name).Name());
            m_run.logChange(o.table, o.name, kBlank, QStringLiteral("Index Removed."));
        }
    });
}

void DefinitionComparison::UpdateOPOS()
{
    // The step name is built when requested, and it reads table by reference, so an error names
    // the table the loop had reached.
    QString table = kBlank;
    // The error names the table the step is at.
    const auto stepName = [&] { return QStringLiteral("UpdateOPOS Table: ") + table; };
    m_run.step(stepName, false, [&] {
        for (const WantedField& w : m_wantedFields) {
            // The wanted rows arrive grouped by table, so the host is told about each table once
            // per run of rows.
            if (!sameName(w.table, table)) {
                table = w.table;
                m_host.showTable(table);
            }
            // A table or field an earlier step could not make has been asked
            // about there and marked the database incomplete.
            if (!hasTable(m_target, table)) {
                m_run.markIncomplete();
                continue;
            }
            dao::TableDef td = m_target.TableDefs(table);
            if (!hasField(td, w.field)) {
                m_run.markIncomplete();
                continue;
            }
            // Sets the field's position to its wanted OPOS, yielding after each field. A cleared
            // run flag ends the pass.
            td.Fields(w.field).setOrdinalPosition(w.opos);
            m_run.yieldToUser();
            if (!m_run.runFlag())
                return;
        }
    });
}

} // namespace definitions
