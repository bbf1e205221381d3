// Definition changes: tables, fields and indexes added, deleted or changed,
// each one atomic.

#include "platform/dao/Connection.h"

#include <algorithm>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// Far beyond the ten fields the original engine allowed; the cursor keeps
// one bit per key field.
constexpr size_t kMaxIndexFields = 64;

// Accepts 1 to 64 characters that do not start with a space, and rejects any character below code
// 32 as well as . ! ` [ and ]. For example, "Orders" passes, while " Orders" and "a.b" fail.
// Table, field and index names all go through this check.
bool validObjectName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char(' ')))
        return false;
    for (const QChar ch : name) {
        if (ch.unicode() < 32 || ch == QLatin1Char('.') || ch == QLatin1Char('!') ||
            ch == QLatin1Char('`') || ch == QLatin1Char('[') || ch == QLatin1Char(']'))
            return false;
    }
    return true;
}

// Checks one field definition before anything is written. It checks the name and the type. An
// explicit size is checked only for text (1..255) and binary (1..510). Autoincrement is allowed
// only on a long field. The first failure throws.
void validateField(const FieldDef& f)
{
    if (!validObjectName(f.name))
        throw DaoError::make(errInvalidName, f.name);
    if (!validType(f.type))
        throw DaoError::make(errInvalidFieldType);
    if (f.type == dbText && f.sizeSet && (f.size < 1 || f.size > 255))
        throw DaoError::make(errInvalidArgument);
    if (f.type == dbBinary && f.sizeSet && (f.size < 1 || f.size > 510))
        throw DaoError::make(errInvalidArgument);
    if ((f.attributes & dbAutoIncrField) && f.type != dbLong)
        throw DaoError::make(errInvalidFieldType);
}

// Gives the size that is stored in the catalog. Text and binary without an explicit size get 255.
// Every other type gets sizeOfType with 0, so any size given for those types is not used.
int declaredSize(const FieldDef& f)
{
    if (f.type == dbText)
        return f.sizeSet ? f.size : 255;
    if (f.type == dbBinary)
        return f.sizeSet ? f.size : 255;
    return sizeOfType(f.type, 0);
}

} // namespace

// A user table to change: not on a read-only connection, not a catalog table.
std::shared_ptr<const TableInfo> Connection::tableToChange(qint64 tableId)
{
    // Read-only is checked before the lookup, so a read-only connection reports errReadOnly even
    // for an id that does not exist.
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->findById(tableId);
    if (!t)
        throw DaoError::make(errObjectInvalid);
    if (t->system)
        throw DaoError::make(errInvalidOperation);
    return t;
}

// Runs one definition change as a unit with the catalog's new version. The
// statements prepared for the old definitions go before and after; on a
// failure the catalog read inside the change is forgotten as well.
void Connection::changeDefinitions(const std::function<void()>& change)
{
    clearCache();
    try {
        // The change, the version bump and the commit all run inside the unit. Commit comes last,
        // so an exception from the change or from the bump skips it and lands in the catch below.
        Atomic a(*this);
        change();
        bumpCatalogVersion();
        a.commit();
    } catch (...) {
        forgetCatalog();
        clearCache();
        throw; // the caller's error, after the cleanup
    }
    // The engine's data version does not count this connection's own
    // commits: the changed catalog is read afresh at the next look.
    forgetCatalog();
    clearCache();
}

// Builds the CREATE INDEX statement over physical column names in key order. A primary index is
// also created UNIQUE. For example, key fields (a, b descending) with a filter give: CREATE UNIQUE
// INDEX "ix" ON "t"("ca", "cb" DESC) WHERE (...). Each i.fields[k].field is a position in
// t.fields, so t must be the table the IndexInfo was built from. The filter is appended exactly as
// stored.
QByteArray Connection::createIndexSql(const TableInfo& t, const IndexInfo& i) const
{
    QByteArray sql = (i.unique || i.primary) ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += quoteId(i.physical) + " ON " + quoteId(t.physical) + "(";
    for (size_t k = 0; k < i.fields.size(); ++k) {
        if (k)
            sql += ", ";
        sql += quoteId(t.fields[i.fields[k].field].column);
        if (i.fields[k].descending)
            sql += " DESC";
    }
    sql += ")";
    if (!i.filter.isEmpty())
        sql += " WHERE " + i.filter;
    return sql;
}

// Inserts one catalog row under a fresh catalog id and returns that id. Callers derive the
// physical column name from the id. NextValue always starts at 1. An empty default is stored as
// NULL, so an empty default and a missing default read back the same way.
qint64 Connection::writeField(qint64 tableId, const FieldInfo& f)
{
    const qint64 id = newCatalogId();
    Stmt& s =
        prepare("INSERT INTO \"MSysFields\"(\"Id\", \"TableId\", \"Name\", \"Type\", \"Size\","
                " \"OrdinalPosition\", \"AllowZeroLength\", \"Required\","
                " \"DefaultValue\", \"Attributes\", \"NextValue\")"
                " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
    StmtUse use(s);
    s.bindInt(1, id);
    s.bindInt(2, tableId);
    s.bindText(3, f.name);
    s.bindInt(4, f.type);
    s.bindInt(5, f.size);
    s.bindInt(6, f.ordinal);
    s.bindInt(7, f.allowZeroLength ? 1 : 0);
    s.bindInt(8, f.required ? 1 : 0);
    if (f.defaultValue.isEmpty())
        s.bindNull(9);
    else
        s.bindText(9, f.defaultValue);
    s.bindInt(10, f.attributes);
    s.step();
    return id;
}

void Connection::writeIndex(qint64 tableId, const IndexDef& def, const TableInfo& table,
                            qint64* newId)
{
    // Every check up to the NULL probe runs before the first catalog insert, so a rejected index
    // leaves no rows behind.
    if (!validObjectName(def.name))
        throw DaoError::make(errInvalidName, def.name);
    // The duplicate-name check looks only at table.indexes. A caller that adds several indexes to
    // one TableInfo must append each new one there before the next call.
    if (table.indexIndex(def.name) >= 0)
        throw DaoError::make(errIndexExists);
    if (def.fields.empty())
        throw DaoError::make(errNoFieldDefined);
    if (def.fields.size() > kMaxIndexFields)
        throw DaoError::make(errInvalidArgument);
    // A table can have only one primary index, counting those already on the table.
    if (def.primary)
        for (const IndexInfo& i : table.indexes)
            if (i.primary)
                throw DaoError::make(errPrimaryKeyExists);
    IndexInfo info;
    info.name = def.name;
    info.primary = def.primary;
    // A primary index is always unique and required, whatever the definition asks for.
    info.unique = def.unique || def.primary;
    info.ignoreNulls = def.ignoreNulls;
    info.required = def.required || def.primary;
    for (const IndexFieldDef& f : def.fields) {
        // Key fields are resolved by name to their position in table.fields. Naming a field twice,
        // as in (a, a), throws errFieldDefinedTwice.
        const int fi = table.fieldIndex(f.name);
        if (fi < 0)
            throw DaoError::make(errItemNotFound);
        for (const IndexFieldInfo& seen : info.fields)
            if (seen.field == fi)
                throw DaoError::make(errFieldDefinedTwice);
        info.fields.push_back({fi, f.descending});
    }
    // A required index first probes the existing rows for any row with NULL in any key field. For
    // key (a, b), the query looks for "ca" IS NULL OR "cb" IS NULL, and one such row aborts the
    // call. A table created in the same call has no rows, so the probe finds nothing.
    if (info.required) {
        QByteArray cond;
        for (const IndexFieldInfo& f : info.fields) {
            if (!cond.isEmpty())
                cond += " OR ";
            cond += quoteId(table.fields[f.field].column) + " IS NULL";
        }
        Stmt& s =
            prepare("SELECT 1 FROM " + quoteId(table.physical) + " WHERE " + cond + " LIMIT 1");
        StmtUse use(s);
        if (s.step())
            throw DaoError::make(errNullInIndex);
    }
    {
        info.id = newCatalogId();
        Stmt& s =
            prepare("INSERT INTO \"MSysIndexes\"(\"Id\", \"TableId\", \"Name\", \"Primary\","
                    " \"Unique\", \"IgnoreNulls\", \"Required\") VALUES(?, ?, ?, ?, ?, ?, ?)");
        StmtUse use(s);
        s.bindInt(1, info.id);
        s.bindInt(2, tableId);
        s.bindText(3, def.name);
        s.bindInt(4, info.primary ? 1 : 0);
        s.bindInt(5, info.unique ? 1 : 0);
        s.bindInt(6, info.ignoreNulls ? 1 : 0);
        s.bindInt(7, info.required ? 1 : 0);
        s.step();
    }
    // The physical index name is derived from the catalog id, so it can only be known after the id
    // is allocated.
    info.physical = physicalIndex(info.id);
    for (size_t k = 0; k < info.fields.size(); ++k) {
        // Writes one row per key field, with Position counting 0, 1, 2 and so on in key order.
        // Each row stores the field's catalog id, not its position in table.fields.
        Stmt& s = prepare("INSERT INTO \"MSysIndexFields\"(\"IndexId\", \"Position\", \"FieldId\","
                          " \"Descending\") VALUES(?, ?, ?, ?)");
        StmtUse use(s);
        s.bindInt(1, info.id);
        s.bindInt(2, static_cast<qint64>(k));
        s.bindInt(3, table.fields[info.fields[k].field].id);
        s.bindInt(4, info.fields[k].descending ? 1 : 0);
        s.step();
    }
    // With ignoreNulls the index becomes partial: it keeps a row when at least one key field is
    // non-NULL. For key (a, b) the filter is ("ca" IS NOT NULL OR "cb" IS NOT NULL), so rows where
    // both are NULL stay out of the index.
    if (info.ignoreNulls) {
        QByteArray cond;
        for (const IndexFieldInfo& f : info.fields) {
            if (!cond.isEmpty())
                cond += " OR ";
            cond += quoteId(table.fields[f.field].column) + " IS NOT NULL";
        }
        info.filter = "(" + cond + ")";
    }
    // The physical index is created last, after its catalog rows, inside the caller's unit.
    exec(createIndexSql(table, info).constData());
    if (newId)
        *newId = info.id;
}

// All validation happens before changeDefinitions, so a bad definition throws without opening a
// unit. Inside the unit, the steps run in this order: table row, field rows, physical table, count
// triggers, indexes.
void Connection::createTable(const QString& name, const std::vector<FieldDef>& fields,
                             const std::vector<IndexDef>& indexes)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    if (!validObjectName(name))
        throw DaoError::make(errInvalidName, name);
    if (catalog()->find(name))
        throw DaoError::make(errTableExists, name);
    if (fields.empty())
        throw DaoError::make(errNoFieldDefined);
    for (size_t i = 0; i < fields.size(); ++i) {
        validateField(fields[i]);
        // Field names are compared pairwise with sameName, so the check costs n*(n-1)/2
        // comparisons. For example, two fields whose names sameName treats as equal are rejected.
        for (size_t j = 0; j < i; ++j)
            if (sameName(fields[i].name, fields[j].name))
                throw DaoError::make(errFieldDefinedTwice);
    }
    changeDefinitions([&] {
        qint64 tableId = 0;
        {
            tableId = newCatalogId();
            Stmt& s = prepare("INSERT INTO \"MSysTables\"(\"Id\", \"Name\", \"Attributes\","
                              " \"RecordCount\") VALUES(?, ?, 0, 0)");
            StmtUse use(s);
            s.bindInt(1, tableId);
            s.bindText(2, name);
            s.step();
        }
        TableInfo info;
        info.id = tableId;
        info.name = name;
        info.physical = physicalTable(tableId);
        // The physical table gets a hidden "rid" INTEGER PRIMARY KEY AUTOINCREMENT column ahead of
        // the user columns. Each user column is named from its field's catalog id.
        QByteArray create =
            "CREATE TABLE " + quoteId(info.physical) + "(\"rid\" INTEGER PRIMARY KEY AUTOINCREMENT";
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldDef& f = fields[i];
            FieldInfo fi;
            fi.name = f.name;
            fi.type = f.type;
            fi.size = declaredSize(f);
            // A field without an explicit ordinal takes its position in the list, so the third
            // field gets 2.
            fi.ordinal = f.ordinalSet ? f.ordinal : static_cast<int>(i);
            fi.allowZeroLength = f.allowZeroLength;
            fi.required = f.required;
            fi.defaultValue = f.defaultValue;
            fi.attributes = f.attributes;
            fi.id = writeField(tableId, fi);
            fi.column = physicalField(fi.id);
            create += ", " + quoteId(fi.column) + " " + columnDecl(fi.type);
            info.fields.push_back(std::move(fi));
        }
        create += ")";
        exec(create.constData());
        // Two triggers keep MSysTables.RecordCount in step with inserts and deletes on the
        // physical table, starting from the 0 written above. Their names come from the table id:
        // table 42 gets "C42i" and "C42d".
        const QByteArray id = QByteArray::number(tableId);
        exec(("CREATE TRIGGER " + quoteId("C" + id + "i") + " AFTER INSERT ON " +
              quoteId(info.physical) +
              " BEGIN UPDATE \"MSysTables\" SET \"RecordCount\" = \"RecordCount\" + 1"
              " WHERE \"Id\" = " +
              id + "; END")
                 .constData());
        exec(("CREATE TRIGGER " + quoteId("C" + id + "d") + " AFTER DELETE ON " +
              quoteId(info.physical) +
              " BEGIN UPDATE \"MSysTables\" SET \"RecordCount\" = \"RecordCount\" - 1"
              " WHERE \"Id\" = " +
              id + "; END")
                 .constData());
        // Indexes are written only after info holds every field, because writeIndex resolves key
        // names against info.fields.
        for (const IndexDef& idx : indexes) {
            qint64 newId = 0;
            writeIndex(tableId, idx, info, &newId);
            IndexInfo ii;
            ii.id = newId;
            ii.name = idx.name;
            info.indexes.push_back(ii); // for the duplicate-name check of the next ones
            // The primary flag is copied so that writeIndex's single-primary check also sees a
            // primary index added earlier in this same call.
            if (idx.primary)
                info.indexes.back().primary = true;
        }
    });
}

void Connection::deleteTable(const QString& name)
{
    if (m_readOnly)
        throw DaoError::make(errReadOnly);
    auto t = catalog()->find(name);
    if (!t)
        throw DaoError::make(errItemNotFound);
    if (t->system)
        throw DaoError::make(errInvalidOperation);
    // ensureNotOpen runs before the unit begins.
    ensureNotOpen(t->id, t->name);
    changeDefinitions([&] {
        // Dropping the physical table also drops its indexes and triggers in SQLite. The catalog
        // rows are then removed children first: index fields through the subquery, then indexes,
        // then fields, then the table row.
        exec(("DROP TABLE " + quoteId(t->physical)).constData());
        const QByteArray id = QByteArray::number(t->id);
        exec(("DELETE FROM \"MSysIndexFields\" WHERE \"IndexId\" IN (SELECT \"Id\" FROM"
              " \"MSysIndexes\" WHERE \"TableId\" = " +
              id + ")")
                 .constData());
        exec(("DELETE FROM \"MSysIndexes\" WHERE \"TableId\" = " + id).constData());
        exec(("DELETE FROM \"MSysFields\" WHERE \"TableId\" = " + id).constData());
        exec(("DELETE FROM \"MSysTables\" WHERE \"Id\" = " + id).constData());
    });
}

void Connection::addField(qint64 tableId, const FieldDef& f)
{
    const auto t = tableToChange(tableId);
    validateField(f);
    if (t->fieldIndex(f.name) >= 0)
        throw DaoError::make(errFieldDefinedTwice);
    ensureNotOpen(t->id, t->name);
    changeDefinitions([&] {
        // Without an explicit ordinal, the new field goes one past the highest existing ordinal:
        // ordinals 0, 1 and 5 give 6, and a table with no fields gives 0.
        int ordinal = 0;
        if (f.ordinalSet) {
            ordinal = f.ordinal;
        } else {
            for (const FieldInfo& fi : t->fields)
                ordinal = std::max(ordinal, fi.ordinal + 1);
        }
        FieldInfo fi;
        fi.name = f.name;
        fi.type = f.type;
        fi.size = declaredSize(f);
        fi.ordinal = ordinal;
        fi.allowZeroLength = f.allowZeroLength;
        fi.required = f.required;
        fi.defaultValue = f.defaultValue;
        fi.attributes = f.attributes;
        // The catalog row is written first because the new column's physical name comes from the
        // id it returns.
        const qint64 fid = writeField(tableId, fi);
        exec(("ALTER TABLE " + quoteId(t->physical) + " ADD COLUMN " + quoteId(physicalField(fid)) +
              " " + columnDecl(f.type))
                 .constData());
    });
}

void Connection::deleteField(qint64 tableId, const QString& name)
{
    const auto t = tableToChange(tableId);
    const int fi = t->fieldIndex(name);
    if (fi < 0)
        throw DaoError::make(errItemNotFound);
    // A field used by any index cannot be dropped; that index has to be deleted first.
    for (const IndexInfo& i : t->indexes)
        for (const IndexFieldInfo& f : i.fields)
            if (f.field == fi)
                throw DaoError::make(errFieldInIndex);
    ensureNotOpen(t->id, t->name);
    changeDefinitions([&] {
        exec(("ALTER TABLE " + quoteId(t->physical) + " DROP COLUMN " +
              quoteId(t->fields[fi].column))
                 .constData());
        exec(("DELETE FROM \"MSysFields\" WHERE \"Id\" = " + QByteArray::number(t->fields[fi].id))
                 .constData());
    });
}

void Connection::addIndex(qint64 tableId, const IndexDef& index)
{
    const auto t = tableToChange(tableId);
    ensureNotOpen(t->id, t->name);
    // writeIndex validates against t, the catalog snapshot taken before the unit began.
    changeDefinitions([&] { writeIndex(tableId, index, *t, nullptr); });
}

void Connection::deleteIndex(qint64 tableId, const QString& name)
{
    const auto t = tableToChange(tableId);
    const int ii = t->indexIndex(name);
    if (ii < 0)
        throw DaoError::make(errItemNotFound);
    ensureNotOpen(t->id, t->name);
    changeDefinitions([&] {
        // ii is a position in the same snapshot t that the name was found in, so the position
        // still points at that index.
        const IndexInfo& i = t->indexes[ii];
        exec(("DROP INDEX " + quoteId(i.physical)).constData());
        const QByteArray id = QByteArray::number(i.id);
        exec(("DELETE FROM \"MSysIndexFields\" WHERE \"IndexId\" = " + id).constData());
        exec(("DELETE FROM \"MSysIndexes\" WHERE \"Id\" = " + id).constData());
    });
}

void Connection::setFieldProperty(qint64 tableId, qint64 fieldId, FieldProperty p,
                                  const vb::Variant& v)
{
    const auto t = tableToChange(tableId);
    if (t->fieldIndexById(fieldId) < 0)
        throw DaoError::make(errObjectInvalid);
    // The variant is converted before the unit opens. A value that cannot be converted throws
    // errDataConversion and leaves the catalog untouched.
    QByteArray column;
    SqlValue value;
    try {
        switch (p) {
        case FieldProperty::AllowZeroLength:
        case FieldProperty::Required:
            // Both boolean properties share one case. Only the target column differs.
            column = p == FieldProperty::Required ? "Required" : "AllowZeroLength";
            value = SqlValue::integer(vb::CBool(v) ? 1 : 0);
            break;
        case FieldProperty::DefaultValue: {
            column = "DefaultValue";
            // A non-string or empty variant leaves value as a default-constructed SqlValue, and
            // that is what gets bound.
            const QString text = v.isString() ? v.stringValue() : QString();
            if (!text.isEmpty())
                value = SqlValue::text(text.toUtf8());
            break;
        }
        case FieldProperty::OrdinalPosition:
            column = "OrdinalPosition";
            value = SqlValue::integer(vb::CInt(v));
            break;
        }
    } catch (const DaoError&) {
        throw;
    } catch (const vb::RuntimeError&) {
        throw DaoError::make(errDataConversion); // a value the property cannot take
    }
    changeDefinitions([&] {
        // Only the MSysFields row is updated. The column name comes from the fixed set chosen
        // above, while the value and the id are bound as parameters.
        Stmt& s = prepare("UPDATE \"MSysFields\" SET " + quoteId(column) + " = ? WHERE \"Id\" = ?");
        StmtUse use(s);
        s.bind(1, value);
        s.bindInt(2, fieldId);
        s.step();
    });
}

} // namespace dao::detail
