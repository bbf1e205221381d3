#include "definitions/FieldRebuild.h"

#include "definitions/DefinitionShared.h"
#include "definitions/FieldConversion.h"
#include "definitions/UpdateState.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/dao/FieldPass.h"
#include "platform/vb/Interaction.h"

#include <algorithm>
#include <optional>

namespace definitions {

TargetTransaction::TargetTransaction(dao::Workspace& ws) : m_ws(ws)
{
    m_ws.BeginTrans();
}

TargetTransaction::~TargetTransaction()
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

void TargetTransaction::commit()
{
    m_ws.CommitTrans();
    m_open = false;
}

void TargetTransaction::rollback()
{
    m_open = false;
    m_ws.Rollback();
}

// ---- the indexes over a field -------------------------------------------------------

// The indexes of `table` from the first that has `field` among its keys on,
// as they are, so that they can be made again with their own flags and in
// their order.
std::vector<IndexCopy> coveringIndexes(dao::TableDef& table, const QString& field)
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
            covers = covers || sameName(key.Name(), field);
            copy.keys.push_back({key.Name(), key.Attributes()});
        }
        if (covers)
            out.push_back(std::move(copy));
    }
    return out;
}

void dropIndexes(dao::TableDef& table, const std::vector<IndexCopy>& indexes)
{
    for (const IndexCopy& i : indexes)
        table.Indexes().Delete(i.name);
}

void restoreIndexes(dao::TableDef& table, const std::vector<IndexCopy>& indexes)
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

// ---- a TEMPFIELD left behind --------------------------------------------------------

FieldRebuild::FieldRebuild(UpdateState& run, dao::Workspace& wksTarget, dao::Database& target)
    : m_run(run), m_host(run.host()), m_wksTarget(wksTarget), m_target(target)
{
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
void FieldRebuild::recoverTempField(dao::TableDef& table)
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
            if (sameName(f.Name(), kTempField))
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
        m_run.markIncomplete();
        m_run.logItem(tableName, kBlank, kTempField,
                      QStringLiteral("TEMPFIELD Left By An Earlier Update Kept."));
        throw UpdateState::SkipTable();
    }

    QString owner;
    TargetTransaction trans(m_wksTarget);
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
    m_run.logChange(tableName, kBlank, redundant ? kTempField : owner,
                    redundant ? QStringLiteral("Removed TEMPFIELD Left By An Earlier Update.")
                              : QStringLiteral("Recovered Field Values From TEMPFIELD."));
}

// ---- the rebuild ------------------------------------------------------------------

void FieldRebuild::ConvertFieldType(const Rebuild& r)
{
    rebuildField(r, true);
}

void FieldRebuild::ChangeFieldSize(const Rebuild& r)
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
void FieldRebuild::rebuildField(const Rebuild& r, bool convert)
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
                m_run.yieldToUser();
                // A Cancel during the copy back takes effect once every
                // record has its value again.
                if (stoppable && !m_run.runFlag())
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
            const int answer = vb::MsgBox(
                QStringLiteral("Unable to Convert Data in Field: ") + r.field.trimmed() +
                    QStringLiteral(" located in Table: ") + r.table.trimmed() +
                    QStringLiteral("\r\n") + QStringLiteral("DATA IN THIS FIELD WILL BE LOST.") +
                    QStringLiteral("\r\n\r\n") + QStringLiteral("OK to Continue?"),
                vb::vbYesNo + vb::vbQuestion, QStringLiteral("Data Will Be Lost"));
            if (answer == vb::vbNo) {
                m_run.noteUserStopped();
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
        m_run.markIncomplete();
        labelsOff();
    };

    m_host.showRecordLabels(true);
    m_host.showTable(r.table);
    bool answered = false;
    for (;;) {
        qint64 unconvertibleCount = 0;
        try {
            TargetTransaction trans(m_wksTarget);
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
        } catch (const UpdateState::Stop&) {
            throw;
        } catch (...) {
            // The transaction has rolled back: the indexes are there again.
            // The values met before the error are asked about first.
            if (unconvertibleCount > 0 && !answered && !ask(unconvertibleCount)) {
                stopped();
                return;
            }
            labelsOff();
            m_run.stepError(convert ? QStringLiteral("ConvertFieldType")
                                    : QStringLiteral("ChangeFieldSize"),
                            false);
            throw UpdateState::SkipTable();
        }
    }

    if (convert)
        m_run.logChange(r.table, kBlank, r.field,
                        QStringLiteral("Changed Field Type. ") +
                            (unconvertible ? QStringLiteral("DATA MAY BE LOST") : kBlank));
    else
        m_run.logChange(r.table, kBlank, r.field,
                        QStringLiteral("Changed Field Size. ") +
                            (shrink ? QStringLiteral("Some Data may be lost.") : kBlank));
    labelsOff();
}

} // namespace definitions
