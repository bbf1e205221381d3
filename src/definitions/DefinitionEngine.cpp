// The comparison steps of the update of one database: tables and fields, the
// field rebuilds of a type or size change, indexes and field order. Every
// decision is made between the snapshot taken when the database was opened and
// the wanted definition; names are matched trimmed and in upper case, so a
// name that differs only in case is never taken for an unwanted one.

#include "definitions/DefinitionUpdate.h"
#include "definitions/FieldConversion.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/dao/FieldPass.h"
#include "platform/vb/Interaction.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace definitions {

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kTempField = QStringLiteral("TEMPFIELD");
const QString kCrLf = QStringLiteral("\r\n");
constexpr int kKeySlots = 10;

QString key(const QString& name)
{
    return name.trimmed().toUpper();
}
bool same(const QString& a, const QString& b)
{
    return key(a) == key(b);
}

QString text(dao::Recordset& rs, const QString& field)
{
    return vb::CStr(vqNullCheck(rs.Fields(field)));
}
qint16 integer(dao::Recordset& rs, const QString& field)
{
    return vb::CInt(vqNullCheck(rs.Fields(field)));
}

bool hasTable(dao::Database& db, const QString& name)
{
    dao::TableDefs tables = db.TableDefs();
    for (int t = 0; t < tables.Count(); ++t)
        if (same(tables.Item(t).Name(), name))
            return true;
    return false;
}

bool hasField(dao::TableDef& table, const QString& name)
{
    dao::Fields fields = table.Fields();
    for (int f = 0; f < fields.Count(); ++f)
        if (same(fields.Item(f).Name(), name))
            return true;
    return false;
}

bool hasIndex(dao::TableDef& table, const QString& name)
{
    dao::Indexes indexes = table.Indexes();
    for (int i = 0; i < indexes.Count(); ++i)
        if (same(indexes.Item(i).Name(), name))
            return true;
    return false;
}

dao::Field newField(dao::TableDef& table, const QString& name, int type, int size,
                    bool allowZeroLength)
{
    dao::Field f = table.CreateField(name, type, size);
    if (allowZeroLength)
        f.setAllowZeroLength(true);
    return f;
}

// Commits the target's changes when asked, rolls them back otherwise.
class Transaction
{
public:
    explicit Transaction(dao::Workspace& ws) : m_ws(ws) { m_ws.BeginTrans(); }
    ~Transaction()
    {
        if (m_open) {
            try {
                m_ws.Rollback();
            } catch (const vb::RuntimeError& e) {
                qWarning("Rollback of a field change failed: %d %s", e.number(),
                         qPrintable(e.description()));
            }
        }
    }
    void commit()
    {
        m_ws.CommitTrans();
        m_open = false;
    }
    void rollback()
    {
        m_open = false;
        m_ws.Rollback();
    }

private:
    dao::Workspace& m_ws;
    bool m_open = true;
};

} // namespace

void DefinitionUpdate::logItem(const QString& table, const QString& index, const QString& field,
                               const QString& action)
{
    AddActivityLog(strPATHNAME, strDBNAME, table, index, field, action);
}

// ---- the wanted definition --------------------------------------------------------

// A read that fails raises (the run's LookupErrorsRaise scope) and ends the
// update of this database before anything is compared.
bool DefinitionUpdate::readWanted(dao::Recordset& newDef, dao::Recordset& newIndexes)
{
    const vb::Variant db(strDBNAME);
    if (vqNotBlank(vqSeek(newDef, QStringLiteral("NEWDEF"),
                          {{db, newDef.Fields(QStringLiteral("DBNAME"))}}))) {
        for (; vqInbounds(newDef, {{db, newDef.Fields(QStringLiteral("DBNAME"))}});
             newDef.MoveNext())
            m_wantedFields.push_back({text(newDef, QStringLiteral("TNAME")),
                                      text(newDef, QStringLiteral("FNAME")).trimmed(),
                                      integer(newDef, QStringLiteral("FSIZE")),
                                      integer(newDef, QStringLiteral("FTYPE")),
                                      integer(newDef, QStringLiteral("OPOS"))});
    }
    if (vqNotBlank(vqSeek(newIndexes, QStringLiteral("NEWINDEXES"),
                          {{db, newIndexes.Fields(QStringLiteral("DBNAME"))}}))) {
        for (; vqInbounds(newIndexes, {{db, newIndexes.Fields(QStringLiteral("DBNAME"))}});
             newIndexes.MoveNext()) {
            WantedIndex w{text(newIndexes, QStringLiteral("TNAME")).trimmed(),
                          text(newIndexes, QStringLiteral("IName")).trimmed(),
                          text(newIndexes, QStringLiteral("KEYSTRING")).trimmed(),
                          {}};
            for (int n = 1; n <= kKeySlots; ++n) {
                const QString slot =
                    text(newIndexes, QStringLiteral("IKEY%1").arg(n, 2, 10, QLatin1Char('0')))
                        .trimmed();
                if (!slot.isEmpty())
                    w.keys << slot;
            }
            m_wantedIndexes.push_back(w);
        }
    }
    return !m_wantedFields.empty();
}

// ---- tables and fields ------------------------------------------------------------

void DefinitionUpdate::UpdateTableDefs()
{
    try {
        // The wanted rows table by table; the index orders names without
        // regard to case, so a table's rows stand together.
        size_t first = 0;
        while (first < m_wantedFields.size()) {
            size_t end = first;
            while (end < m_wantedFields.size() &&
                   same(m_wantedFields[end].table, m_wantedFields[first].table))
                ++end;
            const std::vector<WantedField> rows(
                m_wantedFields.begin() + static_cast<std::ptrdiff_t>(first),
                m_wantedFields.begin() + static_cast<std::ptrdiff_t>(end));
            m_host.showTable(rows.front().table);
            const bool inSnapshot =
                std::any_of(m_oldFields.begin(), m_oldFields.end(),
                            [&](const auto& f) { return same(f.first, rows.front().table); });
            if (inSnapshot)
                ModifyTable(rows);
            else
                AddNewTable(rows);
            yieldToUser();
            if (!bolRunFlag)
                return;
            first = end;
        }
    } catch (const Stop&) {
        throw;
    } catch (...) {
        stepError(QStringLiteral("UpdateTableDefs"), false);
    }
}

void DefinitionUpdate::AddNewTable(const std::vector<WantedField>& rows)
{
    const QString table = rows.front().table;
    try {
        // A table the snapshot missed (an earlier step failed) is never
        // created twice.
        if (hasTable(m_target, table)) {
            bolDBComplete = false;
            for (size_t i = 1; i < rows.size(); ++i)
                yieldToUser();
            logItem(table, kBlank, kBlank, QStringLiteral("ERROR CREATING TABLE.TABLE EXITS"));
            return;
        }
        dao::TableDef td = m_target.CreateTableDef(table.toUpper());
        logItem(table, kBlank, kBlank, QStringLiteral("Added New Table."));
        bolChanges = true;
        for (const WantedField& w : rows) {
            logItem(table, kBlank, w.field, QStringLiteral("Added Field."));
            td.Fields().Append(newField(td, w.field, w.type, w.size, w.type == dao::dbText));
            bolChanges = true;
        }
        m_target.TableDefs().Append(td);
    } catch (const Stop&) {
        throw;
    } catch (...) {
        stepError(QStringLiteral("AddNewTable"), false);
    }
}

void DefinitionUpdate::ModifyTable(const std::vector<WantedField>& rows)
{
    const QString table = rows.front().table;
    try {
        dao::TableDef td = m_target.TableDefs(table);
        recoverTempField(td);
        for (const WantedField& w : rows) {
            qint16 wantedSize = w.size;
            // Job sites with TORV keep longer cost codes for their employees.
            if (bolTORV && table == QLatin1String("EMPLOYEE") &&
                w.field.left(8) == QLatin1String("COSTCODE"))
                wantedSize = 24;

            const bool inSnapshot =
                std::any_of(m_oldFields.begin(), m_oldFields.end(), [&](const auto& f) {
                    return same(f.first, table) && same(f.second, w.field);
                });
            if (!inSnapshot) {
                logItem(table, kBlank, w.field, QStringLiteral("Added New Field"));
                td.Fields().Append(
                    newField(td, w.field, w.type, wantedSize, w.type == dao::dbText));
                bolChanges = true;
            } else {
                dao::Field f = td.Fields(w.field);
                const Rebuild r{table,  f.Name(),  f.Type(), static_cast<qint16>(f.Size()),
                                w.type, wantedSize};
                if (r.presentType != r.wantedType)
                    ConvertFieldType(r);
                else if (r.presentSize != r.wantedSize)
                    ChangeFieldSize(r);
                else if (w.type == dao::dbText && !f.AllowZeroLength())
                    f.setAllowZeroLength(true);
            }
            if (!bolRunFlag)
                return;
        }
    } catch (const Stop&) {
        throw;
    } catch (const SkipTable&) {
        // The rebuild asked its own question.
    } catch (...) {
        stepError(QStringLiteral("ModifyTable"), false);
    }
}

// The indexes of `table` from the first that has `field` among its keys on,
// as they are, so that they can be made again with their own flags and in
// their order.
std::vector<DefinitionUpdate::IndexCopy> DefinitionUpdate::coveringIndexes(dao::TableDef& table,
                                                                           const QString& field)
{
    std::vector<IndexCopy> out;
    bool covers = false;
    dao::Indexes indexes = table.Indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        dao::Index index = indexes.Item(i);
        IndexCopy copy{index.Name(),        index.Primary(),  index.Unique(),
                       index.IgnoreNulls(), index.Required(), {}};
        const dao::Fields keys = index.Fields();
        for (int k = 0; k < keys.Count(); ++k) {
            const dao::Field key = keys.Item(k);
            covers = covers || same(key.Name(), field);
            copy.keys.push_back({key.Name(), key.Attributes()});
        }
        if (covers)
            out.push_back(std::move(copy));
    }
    return out;
}

void DefinitionUpdate::dropIndexes(dao::TableDef& table, const std::vector<IndexCopy>& indexes)
{
    for (const IndexCopy& i : indexes)
        table.Indexes().Delete(i.name);
}

void DefinitionUpdate::restoreIndexes(dao::TableDef& table, const std::vector<IndexCopy>& indexes)
{
    for (const IndexCopy& i : indexes) {
        dao::Index index = table.CreateIndex(i.name);
        index.setPrimary(i.primary);
        index.setUnique(i.unique);
        index.setIgnoreNulls(i.ignoreNulls);
        index.setRequired(i.required);
        for (const auto& [name, attributes] : i.keys) {
            dao::Field key = index.CreateField(name);
            if (attributes != 0)
                key.setAttributes(attributes);
            index.Fields().Append(key);
        }
        table.Indexes().Append(index);
    }
}

// A TEMPFIELD left by an interrupted update may hold the only copy of a
// field's values, so it is never dropped while it holds a value no other
// field holds. When another field holds every value it has, it goes. Its
// values go back only into the one field that can be its owner for sure: a
// field of its type and size holding nothing but Null, its own default value
// or TEMPFIELD's value in each record (a field the interrupted rebuild had
// just made again, its copy back cut off part way; a Null of TEMPFIELD is
// copied back as the empty value), when there is exactly one. A field without
// a default that holds the empty value where TEMPFIELD holds a value holds
// data of its own. Anything else is left as it is for a person to judge, and
// the database is marked incomplete.
void DefinitionUpdate::recoverTempField(dao::TableDef& table)
{
    if (!hasField(table, kTempField))
        return;
    const QString tableName = table.Name();
    const int type = table.Fields(kTempField).Type();
    const int size = table.Fields(kTempField).Size();

    struct Other
    {
        QString name;
        bool holdsAll = true;  // holds TEMPFIELD's value wherever it has one
        bool candidate = true; // of its type and size, nothing of its own
        vb::Variant empty;
        std::optional<QString> defaultText; // none without a default
    };
    std::vector<Other> others;
    {
        dao::Fields fields = table.Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const dao::Field f = fields.Item(i);
            if (same(f.Name(), kTempField))
                continue;
            std::optional<QString> defaultText;
            if (QString d = f.DefaultValue(); !d.isEmpty()) {
                if (d.size() >= 2 && d.startsWith(QLatin1Char('"')) && d.endsWith(QLatin1Char('"')))
                    d = d.mid(1, d.size() - 2);
                defaultText = d;
            }
            others.push_back({f.Name(), true, f.Type() == type && f.Size() == size,
                              vqTypedEmptyValue(f.Type(), f.Size()), defaultText});
        }
    }
    auto sameValue = [](const vb::Variant& a, const vb::Variant& b) {
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        return vb::CStr(a) == vb::CStr(b);
    };
    bool holdsValues = false;
    {
        dao::Recordset rs = m_target.OpenRecordset(tableName, dao::dbOpenTable);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const vb::Variant t = rs.field(kTempField);
            holdsValues = holdsValues || !t.isNull();
            for (Other& o : others) {
                const vb::Variant v = rs.field(o.name);
                if (!t.isNull() && !sameValue(v, t))
                    o.holdsAll = false;
                const bool ownersValue = v.isNull() || sameValue(v, t) ||
                                         (o.defaultText && vb::CStr(v) == *o.defaultText) ||
                                         (t.isNull() && sameValue(v, o.empty));
                if (!ownersValue)
                    o.candidate = false;
            }
        }
        rs.Close();
    }

    const bool redundant = !holdsValues || std::any_of(others.begin(), others.end(),
                                                       [](const Other& o) { return o.holdsAll; });
    const auto owners =
        std::count_if(others.begin(), others.end(), [](const Other& o) { return o.candidate; });
    if (!redundant && owners != 1) {
        bolDBComplete = false;
        logItem(tableName, kBlank, kTempField,
                QStringLiteral("TEMPFIELD Left By An Earlier Update Kept."));
        throw SkipTable();
    }

    QString owner;
    Transaction trans(m_wksTarget);
    if (!redundant) {
        owner = std::find_if(others.begin(), others.end(), [](const Other& o) {
                    return o.candidate;
                })->name;
        dao::Recordset rs = m_target.OpenRecordset(tableName, dao::dbOpenTable);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const vb::Variant t = rs.field(kTempField);
            if (t.isNull() || sameValue(rs.field(owner), t))
                continue;
            rs.Edit();
            rs.setField(owner, t);
            rs.Update(dao::dbUpdateRegular);
        }
        rs.Close();
    }
    table.Fields().Delete(kTempField);
    trans.commit();
    logItem(tableName, kBlank, redundant ? kTempField : owner,
            redundant ? QStringLiteral("Removed TEMPFIELD Left By An Earlier Update.")
                      : QStringLiteral("Recovered Field Values From TEMPFIELD."));
    bolChanges = true;
}

// ---- field rebuilds ---------------------------------------------------------------

void DefinitionUpdate::ConvertFieldType(const Rebuild& r)
{
    rebuildField(r, true);
}

void DefinitionUpdate::ChangeFieldSize(const Rebuild& r)
{
    rebuildField(r, false);
}

// The field is rebuilt through TEMPFIELD inside one transaction of the
// target's workspace, together with the indexes that have it among their keys:
// they are dropped first and made again with their own flags before the
// commit. A stop, an error or the end of the process leaves the table as it
// was, indexes and values included.
//
// Each pass is one UPDATE, the engine running the conversion for every record
// in record order; the labels show the record number and the run yields every
// few hundred records. Values that cannot be converted are counted by the
// first pass; when there are any, that pass is rolled back, the questions are
// asked with no lock held, and the rebuild runs again with their answers.
void DefinitionUpdate::rebuildField(const Rebuild& r, bool convert)
{
    constexpr qint64 kRecordsPerYield = 256;
    struct Cancelled
    {
    };
    const bool textLike = r.wantedType == dao::dbText || (convert && r.wantedType == dao::dbMemo);
    const bool shrink = r.presentSize > r.wantedSize;
    bool unconvertible = false;

    auto labelsOff = [&] {
        m_host.showTable(kBlank);
        m_host.showRecordLabels(false);
    };
    // One pass: `map` gives each record's `target` from its `source`.
    auto pass = [&](const QString& target, const QString& source, const dao::FieldMap& map,
                    bool stoppable) {
        const qint64 count = m_target.OpenRecordset(r.table, dao::dbOpenTable).RecordCount();
        if (count == 0)
            return;
        m_host.showRecordCount(static_cast<qint32>(count));
        qint64 number = 0;
        dao::SetField(m_target, r.table, target, source, [&](const vb::Variant& v) {
            const vb::Variant out = map(v);
            if (++number % kRecordsPerYield == 0 || number == count) {
                m_host.showRecordNumber(vqRJustifyLong(static_cast<qint32>(number), 10));
                yieldToUser();
                // A Cancel during the copy back takes effect once every
                // record has its value again.
                if (stoppable && !bolRunFlag)
                    throw Cancelled();
            }
            return out;
        });
    };
    // The questions for `count` values that cannot be converted; false after
    // a No, which stops the run.
    auto ask = [&](qint64 count) {
        LookupErrorsRaise::Pause userTurn;
        for (qint64 i = 0; i < count; ++i) {
            const int answer =
                vb::MsgBox(QStringLiteral("Unable to Convert Data in Field: ") + r.field.trimmed() +
                               QStringLiteral(" located in Table: ") + r.table.trimmed() + kCrLf +
                               QStringLiteral("DATA IN THIS FIELD WILL BE LOST.") + kCrLf + kCrLf +
                               QStringLiteral("OK to Continue?"),
                           vb::vbYesNo + vb::vbQuestion, QStringLiteral("Data Will Be Lost"));
            if (answer == vb::vbNo) {
                bolRunFlag = false;
                bolDBOK = false;
                return false;
            }
            if (vb::MsgBox(QStringLiteral("Warn Again if Unable to Convert Data?"),
                           vb::vbYesNo + vb::vbQuestion,
                           QStringLiteral("Continue Warning?")) == vb::vbNo)
                break;
        }
        return true;
    };
    auto stopped = [&] {
        // The table stays as it was; the database is not done.
        bolDBComplete = false;
        labelsOff();
    };

    m_host.showRecordLabels(true);
    m_host.showTable(r.table);
    bool answered = false;
    for (;;) {
        qint64 unconvertibleCount = 0;
        try {
            Transaction trans(m_wksTarget);
            dao::TableDef td = m_target.TableDefs(r.table);
            const std::vector<IndexCopy> covering = coveringIndexes(td, r.field);
            dropIndexes(td, covering);
            td.Fields().Append(newField(td, kTempField, r.wantedType, r.wantedSize, textLike));

            pass(
                kTempField, r.field,
                [&](const vb::Variant& v) {
                    const vb::Variant value =
                        v.isNull() ? vqTypedEmptyValue(r.presentType, r.presentSize) : v;
                    if (!convert)
                        return shrink ? vb::Variant(vb::CStr(value).left(r.wantedSize)) : value;
                    const ConvertedValue c =
                        convertValue(value, r.presentType, r.wantedType, r.wantedSize);
                    if (c.convertible)
                        return c.value;
                    // TEMPFIELD of this record is not written.
                    ++unconvertibleCount;
                    unconvertible = true;
                    return vb::Variant();
                },
                true);
            if (unconvertibleCount > 0 && !answered) {
                trans.rollback();
                if (!ask(unconvertibleCount)) {
                    stopped();
                    return;
                }
                answered = true;
                continue;
            }

            td.Fields().Delete(r.field);
            td.Fields().Append(newField(td, r.field, r.wantedType, r.wantedSize, textLike));
            pass(
                r.field, kTempField,
                [&](const vb::Variant& v) {
                    return v.isNull() ? vqTypedEmptyValue(r.wantedType, r.wantedSize) : v;
                },
                false);
            td.Fields().Delete(kTempField);
            restoreIndexes(td, covering);
            trans.commit();
            break;
        } catch (const Cancelled&) {
            stopped();
            return;
        } catch (const Stop&) {
            throw;
        } catch (...) {
            // The transaction has rolled back: the indexes are there again.
            // The values met before the error are asked about first.
            if (unconvertibleCount > 0 && !answered && !ask(unconvertibleCount)) {
                stopped();
                return;
            }
            labelsOff();
            stepError(convert ? QStringLiteral("ConvertFieldType")
                              : QStringLiteral("ChangeFieldSize"),
                      false);
            throw SkipTable();
        }
    }

    if (convert)
        logItem(r.table, kBlank, r.field,
                QStringLiteral("Changed Field Type. ") +
                    (unconvertible ? QStringLiteral("DATA MAY BE LOST") : kBlank));
    else
        logItem(r.table, kBlank, r.field,
                QStringLiteral("Changed Field Size. ") +
                    (shrink ? QStringLiteral("Some Data may be lost.") : kBlank));
    bolChanges = true;
    labelsOff();
}

// ---- indexes and field order ------------------------------------------------------

void DefinitionUpdate::UpdateIndexDefs()
{
    auto tableWanted = [&](const QString& table) {
        return std::any_of(m_wantedFields.begin(), m_wantedFields.end(),
                           [&](const WantedField& w) { return same(w.table, table); });
    };
    try {
        // Phase 1: fields and tables no longer wanted.
        for (size_t i = 0; i < m_oldFields.size();) {
            const QString table = m_oldFields[i].first;
            const QString field = m_oldFields[i].second;
            if (!tableWanted(table)) {
                m_target.TableDefs().Delete(table);
                logItem(table, kBlank, kBlank,
                        QStringLiteral("Table: ") + table + QStringLiteral(" Removed."));
                bolChanges = true;
                bool stopped = false;
                while (i < m_oldFields.size() && same(m_oldFields[i].first, table)) {
                    yieldToUser();
                    if (!bolRunFlag) {
                        stopped = true;
                        break;
                    }
                    ++i;
                }
                if (stopped)
                    break;
                continue;
            }
            const bool fieldWanted =
                vqIsBlank(field) || same(field, kTempField) ||
                std::any_of(m_wantedFields.begin(), m_wantedFields.end(),
                            [&](const WantedField& w) {
                                return same(w.table, table) && same(w.field, field);
                            });
            if (!fieldWanted) {
                // The field goes with the indexes that have it among their
                // keys, together or not at all; the other indexes stay. Its
                // row is the only one: those indexes are not logged.
                Transaction trans(m_wksTarget);
                dao::TableDef td = m_target.TableDefs(table);
                dropIndexes(td, coveringIndexes(td, field));
                td.Fields().Delete(field);
                trans.commit();
                logItem(table, kBlank, field, QStringLiteral("Removed Old Field."));
                bolChanges = true;
            }
            ++i;
        }

        // Phase 2: new and changed indexes.
        for (const WantedIndex& w : m_wantedIndexes) {
            // A wanted table that could not be created: its step has asked
            // and marked the database incomplete.
            if (!hasTable(m_target, w.table)) {
                bolDBComplete = false;
                continue;
            }
            dao::TableDef td = m_target.TableDefs(w.table);
            const bool present = hasIndex(td, w.name);
            const bool sameKeys =
                std::any_of(m_oldIndexes.begin(), m_oldIndexes.end(), [&](const SnapshotIndex& o) {
                    return same(o.table, w.table) && same(o.name, w.name) &&
                           same(o.keyString, w.keyString);
                });
            if (sameKeys && present)
                continue;
            const bool existed =
                std::any_of(m_oldIndexes.begin(), m_oldIndexes.end(), [&](const SnapshotIndex& o) {
                    return same(o.table, w.table) && same(o.name, w.name);
                });
            dao::Index index = td.CreateIndex(w.name);
            if (existed && !sameKeys) {
                if (present)
                    td.Indexes().Delete(td.Indexes(w.name).Name());
                logItem(w.table, w.name, kBlank, QStringLiteral("Changed Index Keys."));
            } else {
                logItem(w.table, w.name, kBlank, QStringLiteral("Created New Index."));
            }
            for (const QString& k : w.keys) {
                logItem(w.table, w.name, k, QStringLiteral("Added Field to Index Key."));
                index.Fields().Append(index.CreateField(k));
                bolChanges = true;
            }
            td.Indexes().Append(index);
        }

        // Phase 3: indexes no longer wanted.
        for (const SnapshotIndex& o : m_oldIndexes) {
            const bool wanted = std::any_of(
                m_wantedIndexes.begin(), m_wantedIndexes.end(), [&](const WantedIndex& w) {
                    return same(w.table, o.table) && same(w.name, o.name);
                });
            if (wanted || !hasTable(m_target, o.table))
                continue;
            dao::TableDef td = m_target.TableDefs(o.table);
            // Gone already, with an old field of its keys.
            if (!hasIndex(td, o.name))
                continue;
            td.Indexes().Delete(td.Indexes(o.name).Name());
            logItem(o.table, o.name, kBlank, QStringLiteral("Index Removed."));
            bolChanges = true;
        }
    } catch (const Stop&) {
        throw;
    } catch (...) {
        stepError(QStringLiteral("UpdateIndexDefs"), false);
    }
}

void DefinitionUpdate::UpdateOPOS()
{
    QString table = kBlank;
    try {
        for (const WantedField& w : m_wantedFields) {
            if (!same(w.table, table)) {
                table = w.table;
                m_host.showTable(table);
            }
            // A table or field an earlier step could not make has been asked
            // about there and marked the database incomplete.
            if (!hasTable(m_target, table)) {
                bolDBComplete = false;
                continue;
            }
            dao::TableDef td = m_target.TableDefs(table);
            if (!hasField(td, w.field)) {
                bolDBComplete = false;
                continue;
            }
            td.Fields(w.field).setOrdinalPosition(w.opos);
            yieldToUser();
            if (!bolRunFlag)
                return;
        }
    } catch (const Stop&) {
        throw;
    } catch (...) {
        stepError(QStringLiteral("UpdateOPOS Table: ") + table, false);
    }
}

} // namespace definitions
