// The catalog of definitions (the MSys tables): reading it, its version, the
// ids of its items and the counters it keeps.

#include "platform/dao/Connection.h"

#include <QHash>
#include <algorithm>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// The catalog's own tables, described for the TableDefs collection and for
// read-only recordsets on them.
std::vector<std::shared_ptr<const TableInfo>> systemTables()
{
    struct Col
    {
        const char* name;
        int type;
        int size;
    };
    struct Def
    {
        qint64 id;
        const char* name;
        std::vector<Col> cols;
    };
    const std::vector<Def> defs = {
        {-1, "MSysDatabase", {{"Name", dbText, 64}, {"Value", dbText, 255}}},
        {-2,
         "MSysTables",
         {{"Id", dbLong, 0},
          {"Name", dbText, 64},
          {"Attributes", dbLong, 0},
          {"RecordCount", dbLong, 0}}},
        {-3,
         "MSysFields",
         {{"Id", dbLong, 0},
          {"TableId", dbLong, 0},
          {"Name", dbText, 64},
          {"Type", dbInteger, 0},
          {"Size", dbLong, 0},
          {"OrdinalPosition", dbInteger, 0},
          {"AllowZeroLength", dbBoolean, 0},
          {"Required", dbBoolean, 0},
          {"DefaultValue", dbText, 255},
          {"Attributes", dbLong, 0},
          {"NextValue", dbLong, 0}}},
        {-4,
         "MSysIndexes",
         {{"Id", dbLong, 0},
          {"TableId", dbLong, 0},
          {"Name", dbText, 64},
          {"Primary", dbBoolean, 0},
          {"Unique", dbBoolean, 0},
          {"IgnoreNulls", dbBoolean, 0},
          {"Required", dbBoolean, 0}}},
        {-5,
         "MSysIndexFields",
         {{"IndexId", dbLong, 0},
          {"Position", dbInteger, 0},
          {"FieldId", dbLong, 0},
          {"Descending", dbBoolean, 0}}},
    };
    std::vector<std::shared_ptr<const TableInfo>> out;
    for (const Def& d : defs) {
        auto t = std::make_shared<TableInfo>();
        t->id = d.id;
        t->name = QString::fromLatin1(d.name);
        t->physical = d.name;
        t->attributes = dbSystemObject;
        t->system = true;
        int ordinal = 0;
        for (const Col& c : d.cols) {
            FieldInfo f;
            f.id = d.id * 100 - ordinal;
            f.name = QString::fromLatin1(c.name);
            f.column = c.name;
            f.type = c.type;
            f.size = sizeOfType(c.type, c.size);
            f.ordinal = ordinal++;
            t->fields.push_back(std::move(f));
        }
        out.push_back(std::move(t));
    }
    return out;
}

const char* const kCatalogSql[] = {
    "CREATE TABLE \"MSysDatabase\"(\"Name\" TEXT PRIMARY KEY, \"Value\")",
    "CREATE TABLE \"MSysTables\"(\"Id\" INTEGER PRIMARY KEY, \"Name\" TEXT NOT NULL,"
    " \"Attributes\" INTEGER NOT NULL DEFAULT 0, \"RecordCount\" INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE \"MSysFields\"(\"Id\" INTEGER PRIMARY KEY, \"TableId\" INTEGER NOT NULL,"
    " \"Name\" TEXT NOT NULL, \"Type\" INTEGER NOT NULL, \"Size\" INTEGER NOT NULL,"
    " \"OrdinalPosition\" INTEGER NOT NULL, \"AllowZeroLength\" INTEGER NOT NULL,"
    " \"Required\" INTEGER NOT NULL, \"DefaultValue\" TEXT, \"Attributes\" INTEGER NOT NULL,"
    " \"NextValue\" INTEGER)",
    "CREATE TABLE \"MSysIndexes\"(\"Id\" INTEGER PRIMARY KEY, \"TableId\" INTEGER NOT NULL,"
    " \"Name\" TEXT NOT NULL, \"Primary\" INTEGER NOT NULL, \"Unique\" INTEGER NOT NULL,"
    " \"IgnoreNulls\" INTEGER NOT NULL, \"Required\" INTEGER NOT NULL)",
    "CREATE TABLE \"MSysIndexFields\"(\"IndexId\" INTEGER NOT NULL,"
    " \"Position\" INTEGER NOT NULL, \"FieldId\" INTEGER NOT NULL,"
    " \"Descending\" INTEGER NOT NULL, PRIMARY KEY(\"IndexId\", \"Position\"))",
    "INSERT INTO \"MSysDatabase\" VALUES('CatalogVersion', 1)",
    "INSERT INTO \"MSysDatabase\" VALUES('CollatingOrder', 1033)",
};

} // namespace

QByteArray physicalTable(qint64 id)
{
    return "T" + QByteArray::number(id);
}

QByteArray physicalField(qint64 id)
{
    return "F" + QByteArray::number(id);
}

QByteArray physicalIndex(qint64 id)
{
    return "I" + QByteArray::number(id);
}

int TableInfo::fieldIndex(const QString& n) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, n))
            return static_cast<int>(i);
    return -1;
}

int TableInfo::indexIndex(const QString& n) const
{
    for (size_t i = 0; i < indexes.size(); ++i)
        if (sameName(indexes[i].name, n))
            return static_cast<int>(i);
    return -1;
}

int TableInfo::fieldIndexById(qint64 fid) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].id == fid)
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const TableInfo> Catalog::find(const QString& n) const
{
    for (const auto& t : tables)
        if (sameName(t->name, n))
            return t;
    return nullptr;
}

std::shared_ptr<const TableInfo> Catalog::findById(qint64 tid) const
{
    for (const auto& t : tables)
        if (t->id == tid)
            return t;
    return nullptr;
}

// A statement that names what the file lacks: when the catalog changed
// since this connection read it, another connection deleted the item (the
// caller's own error); otherwise the catalog and the file disagree (damage).
bool Connection::catalogChangedElsewhere()
{
    if (!m_db || m_checkingCatalog || !m_catalog)
        return false;
    m_checkingCatalog = true;
    bool changed = false;
    try {
        unparkAll(); // a walk's snapshot would show the old version
        changed = readCatalogVersion() != m_catalog->version;
    } catch (const DaoError&) {
        changed = false; // the file's own failure is reported as it is
    }
    m_checkingCatalog = false;
    if (changed)
        forgetCatalog();
    return changed;
}

void Connection::createCatalog()
{
    Atomic a(*this);
    for (const char* sql : kCatalogSql)
        exec(sql);
    Stmt& s = prepare("INSERT INTO \"MSysDatabase\" VALUES(?, ?)");
    StmtUse use(s);
    s.bindText(1, QString::fromLatin1(kFormatName));
    s.bindText(2, QString::fromLatin1(kFormatValue));
    s.step();
    a.commit();
}

qint64 Connection::readCatalogVersion()
{
    Stmt& s = own(OwnStatement::CatalogVersion);
    StmtUse use(s);
    return s.step() ? s.columnInt(0) : 0;
}

// A rolled-back change takes its version number back with it, so another
// connection's next change may reach the same number with other contents:
// whatever was read inside a transaction that did not commit is forgotten.
void Connection::forgetCatalog()
{
    m_catalog.reset();
    m_catalogReadInTransaction = false;
}

// Ids of tables, fields and indexes are never given twice, even after the
// item that had one is deleted: a connection still holding the old catalog
// would take the new item for the old one and write to its column. Files
// made before this counter existed start it past their highest id.
qint64 Connection::newCatalogId()
{
    qint64 last = 0;
    {
        Stmt& s =
            prepare("SELECT max(coalesce((SELECT CAST(\"Value\" AS INTEGER) FROM \"MSysDatabase\""
                    " WHERE \"Name\" = 'LastId'), 0),"
                    " (SELECT coalesce(max(\"Id\"), 0) FROM \"MSysTables\"),"
                    " (SELECT coalesce(max(\"Id\"), 0) FROM \"MSysFields\"),"
                    " (SELECT coalesce(max(\"Id\"), 0) FROM \"MSysIndexes\"))");
        StmtUse use(s);
        if (s.step())
            last = s.columnInt(0);
    }
    Stmt& s = prepare("INSERT OR REPLACE INTO \"MSysDatabase\" VALUES('LastId', ?)");
    StmtUse use(s);
    s.bindInt(1, last + 1);
    s.step();
    return last + 1;
}

void Connection::bumpCatalogVersion()
{
    exec("UPDATE \"MSysDatabase\" SET \"Value\" = \"Value\" + 1 WHERE \"Name\" = 'CatalogVersion'");
}

// The catalog row is read only when the catalog may have changed. Inside a
// transaction of this connection nothing else can change it once it was read
// there (the transaction reads one snapshot, or holds the write lock), and
// this connection's own changes forget it. Outside one, the engine's data
// version tells whether another connection committed anything since the
// last look; only then is the catalog's version read.
std::shared_ptr<const Catalog> Connection::catalog()
{
    if (!m_db)
        throw DaoError::make(errObjectInvalid);
    const bool inTransaction = !sqlite3_get_autocommit(m_db);
    if (m_catalog && inTransaction && m_catalogReadInTransaction)
        return m_catalog;
    unparkAll(); // a walk's snapshot would show an old version
    const qint64 dataVersion = inTransaction ? readDataVersion() : holdDataVersion();
    if (!m_catalog || dataVersion != m_dataVersion) {
        const qint64 v = readCatalogVersion();
        if (!m_catalog || m_catalog->version != v)
            loadCatalog(v);
        m_dataVersion = dataVersion;
    }
    m_catalogReadInTransaction = inTransaction;
    return m_catalog;
}

qint64 Connection::readDataVersion()
{
    Stmt& s = own(OwnStatement::DataVersion);
    StmtUse use(s);
    return s.step() ? s.columnInt(0) : 0;
}

// Outside a transaction each statement would read in a read transaction of
// its own, each taking and letting go of the log's read lock. The question
// stays on its row instead: the statements of the action that asked it go on
// in its read transaction (one snapshot, so the catalog checked is the one
// they read under), and it is let go with the walks.
qint64 Connection::holdDataVersion()
{
    Stmt& s = own(OwnStatement::DataVersion);
    if (!s.step()) {
        s.reset();
        return 0;
    }
    const qint64 version = s.columnInt(0);
    m_heldVersion = &s;
    ++m_heldRead;
    releaseWhenIdle();
    return version;
}

std::shared_ptr<const TableInfo> Connection::table(const QString& name)
{
    auto t = catalog()->find(name);
    if (!t)
        throw DaoError::make(errTableNotFound, name);
    return t;
}

void Connection::loadCatalog(qint64 version)
{
    auto cat = std::make_shared<Catalog>();
    cat->version = version;
    std::vector<std::shared_ptr<TableInfo>> tables;
    QHash<qint64, TableInfo*> byId;
    {
        Stmt& s = prepare("SELECT \"Id\", \"Name\", \"Attributes\" FROM \"MSysTables\"");
        StmtUse use(s);
        while (s.step()) {
            auto t = std::make_shared<TableInfo>();
            t->id = s.columnInt(0);
            t->name = s.columnText(1);
            t->attributes = static_cast<int>(s.columnInt(2));
            t->physical = physicalTable(t->id);
            byId.insert(t->id, t.get());
            tables.push_back(std::move(t));
        }
    }
    {
        Stmt& s =
            prepare("SELECT \"Id\", \"TableId\", \"Name\", \"Type\", \"Size\", \"OrdinalPosition\","
                    " \"AllowZeroLength\", \"Required\", \"DefaultValue\", \"Attributes\""
                    " FROM \"MSysFields\" ORDER BY \"Id\"");
        StmtUse use(s);
        while (s.step()) {
            TableInfo* t = byId.value(s.columnInt(1));
            if (!t)
                continue;
            FieldInfo f;
            f.id = s.columnInt(0);
            f.name = s.columnText(2);
            f.column = physicalField(f.id);
            f.type = static_cast<int>(s.columnInt(3));
            f.size = static_cast<int>(s.columnInt(4));
            f.ordinal = static_cast<int>(s.columnInt(5));
            f.allowZeroLength = s.columnInt(6) != 0;
            f.required = s.columnInt(7) != 0;
            f.defaultValue = s.columnIsNull(8) ? QString() : s.columnText(8);
            f.attributes = static_cast<int>(s.columnInt(9));
            t->fields.push_back(std::move(f));
        }
    }
    // Field order: ordinal position, then name, then creation.
    for (auto& t : tables)
        std::stable_sort(t->fields.begin(), t->fields.end(),
                         [](const FieldInfo& a, const FieldInfo& b) {
                             if (a.ordinal != b.ordinal)
                                 return a.ordinal < b.ordinal;
                             return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                         });
    QHash<qint64, std::pair<TableInfo*, size_t>> indexById;
    {
        Stmt& s = prepare("SELECT \"Id\", \"TableId\", \"Name\", \"Primary\", \"Unique\","
                          " \"IgnoreNulls\", \"Required\" FROM \"MSysIndexes\" ORDER BY \"Id\"");
        StmtUse use(s);
        while (s.step()) {
            TableInfo* t = byId.value(s.columnInt(1));
            if (!t)
                continue;
            IndexInfo i;
            i.id = s.columnInt(0);
            i.name = s.columnText(2);
            i.physical = physicalIndex(i.id);
            i.primary = s.columnInt(3) != 0;
            i.unique = s.columnInt(4) != 0;
            i.ignoreNulls = s.columnInt(5) != 0;
            i.required = s.columnInt(6) != 0;
            indexById.insert(i.id, {t, t->indexes.size()});
            t->indexes.push_back(std::move(i));
        }
    }
    {
        Stmt& s = prepare("SELECT \"IndexId\", \"FieldId\", \"Descending\" FROM \"MSysIndexFields\""
                          " ORDER BY \"IndexId\", \"Position\"");
        StmtUse use(s);
        while (s.step()) {
            const auto it = indexById.constFind(s.columnInt(0));
            if (it == indexById.constEnd())
                continue;
            TableInfo* t = it->first;
            const int field = t->fieldIndexById(s.columnInt(1));
            if (field < 0)
                continue;
            t->indexes[it->second].fields.push_back({field, s.columnInt(2) != 0});
        }
    }
    for (auto& t : tables) {
        for (IndexInfo& i : t->indexes) {
            if (!i.ignoreNulls)
                continue;
            QByteArray cond;
            for (const IndexFieldInfo& f : i.fields) {
                if (!cond.isEmpty())
                    cond += " OR ";
                cond += quoteId(t->fields[f.field].column) + " IS NOT NULL";
            }
            i.filter = "(" + cond + ")";
        }
    }
    for (auto& t : tables)
        cat->tables.push_back(std::move(t));
    for (auto& t : systemTables())
        cat->tables.push_back(std::move(t));
    std::stable_sort(cat->tables.begin(), cat->tables.end(), [](const auto& a, const auto& b) {
        return compareNames(a->name, b->name) < 0;
    });
    m_catalog = std::move(cat);
}

int Connection::recordCount(const TableInfo& table)
{
    if (table.system) {
        Stmt& s = prepare("SELECT count(*) FROM " + quoteId(table.physical));
        StmtUse use(s);
        return s.step() ? static_cast<int>(s.columnInt(0)) : 0;
    }
    Stmt& s = prepare("SELECT \"RecordCount\" FROM \"MSysTables\" WHERE \"Id\" = ?");
    StmtUse use(s);
    s.bindInt(1, table.id);
    if (!s.step())
        throw DaoError::make(errTableNotFound, table.name);
    return static_cast<int>(s.columnInt(0));
}

qint64 Connection::nextAutoValue(qint64 fieldId)
{
    qint64 value = 1;
    {
        Stmt& s = prepare("SELECT \"NextValue\" FROM \"MSysFields\" WHERE \"Id\" = ?");
        StmtUse use(s);
        s.bindInt(1, fieldId);
        if (s.step() && !s.columnIsNull(0))
            value = s.columnInt(0);
    }
    Stmt& s = prepare("UPDATE \"MSysFields\" SET \"NextValue\" = ? WHERE \"Id\" = ?");
    StmtUse use(s);
    s.bindInt(1, value + 1);
    s.bindInt(2, fieldId);
    s.step();
    return value;
}

} // namespace dao::detail
