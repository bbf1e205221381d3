// The table-type recordset: a live cursor. The current record is its key
// values in the current index and its row id; every move and every Seek is
// one indexed query from there, so a walk sees rows added during it and a move
// costs the same on a table of any size. Nothing but the current record is
// kept in memory.

#include "platform/dao/Objects.h"

#include <sqlite3.h>

namespace dao {

using namespace detail;

namespace detail {

namespace {

// The top byte of the keys built by shapeKey and scanKey. The statements that work by row id
// (read, insert, update, delete) share ShapeRow and are told apart by op 0 to 3.
enum Shape : quint64 {
    ShapeFirst = 1,
    ShapeLast = 2,
    ShapeNext = 3,
    ShapePrev = 4,
    ShapeSeek = 5,
    ShapeRow = 6,
};

// The op byte of a Seek's keys, so that each comparison has its own branch statements.
enum SeekOp { SeekEq = 1, SeekGe, SeekGt, SeekLe, SeekLt };

quint64 shapeKey(quint64 shape, quint64 op, quint64 count, quint64 mask)
{
    // Shape in bits 56–63, op in 48–55, count from bit 40 up, and the mask in the low 40 bits. For
    // example, shapeKey(ShapeRow, 2, 0, 0) is (6 << 56) | (2 << 48).
    return (shape << 56) | (op << 48) | (count << 40) | (mask & 0xffffffffffULL);
}

// A walk's statement: its shape, the index it runs on and its branch.
ScanKey scanKey(quint64 shape, quint64 op, quint64 count, quint64 mask, int index, size_t branch)
{
    // The first word holds shape, op, count (low 8 bits), index + 1 from bit 8 (0 for no index)
    // and branch in the low 8 bits. The second word holds the full Null mask. Branch 0xff names a
    // whole list in branchesFrom.
    return {(shape << 56) | (op << 48) | ((count & 0xff) << 40) |
                (static_cast<quint64>(index + 1) << 8) | (branch & 0xff),
            mask};
}

QByteArray param(int n)
{
    // param(3) gives "?3".
    return "?" + QByteArray::number(n);
}

} // namespace

RecordsetImpl::~RecordsetImpl()
{
    // close may rethrow an error from dropEdit; a destructor swallows it.
    try {
        close();
    } catch (...) {
    }
}

void RecordsetImpl::buildSelect()
{
    // The record number by the name every table has, the catalog's own included.
    selectList = "_rowid_";
    // Field i is result column i + 1; positionOn and readRow read with that offset.
    for (const FieldInfo& f : table->fields)
        selectList += ", " + quoteId(f.column);
    defaults.clear();
    hasAutoIncrement = false;
    for (const FieldInfo& f : table->fields) {
        // Evaluated each time the select list is built. AddNew and append copy these values.
        defaults.push_back(evaluateDefault(f.defaultValue, f.type));
        if (f.attributes & dbAutoIncrField)
            hasAutoIncrement = true;
    }
}

// One look at the catalog gives the table and the version it is known by. A
// second look could take in another process's rebuild of the table (dropped
// and created again under a new physical name), and the recordset would take
// the old table for current and go on naming it.
void RecordsetImpl::takeTable(const QString& tableName)
{
    const auto cat = conn->catalog();
    table = cat->find(tableName);
    if (!table)
        throw DaoError::make(errTableNotFound, tableName);
    // The version and the held read are taken together; syncCatalog compares against both.
    catalogVersion = cat->version;
    syncedInRead = conn->heldRead();
}

// The first record comes from the read the table was found in.
void RecordsetImpl::init(const QString& tableName)
{
    takeTable(tableName);
    buildSelect();
    conn->registerRecordset(table->id);
    registered = true;
    // Passing true avoids a second catalog look, because takeTable has just read the catalog.
    moveFirstOrLast(false, false, true);
}

void RecordsetImpl::forgetStatements()
{
    // Resets a branch still standing on a row before its statement goes.
    stopScan();
    // These are only pointers to the connection's shared statements; clearing the map finalizes
    // none of them.
    stmts.clear();
    branchLists.clear();
    // The walk's own statements are owned here and are finalized explicitly.
    for (auto& [key, st] : scanStmts)
        sqlite3_finalize(st->get());
    scanStmts.clear();
}

int RecordsetImpl::resolve(const FieldImpl& f) const
{
    // A field handle caches its position together with the layout it was found in. After a rebuild
    // it looks the field up again by id, and raises errItemNotFound when the field is gone.
    if (f.layout != layout) {
        const int i = table->fieldIndexById(f.fieldId);
        if (i < 0)
            throw DaoError::make(errItemNotFound);
        f.column = i;
        f.layout = layout;
    }
    return f.column;
}

// This process keeps a table open in a recordset from being changed, but
// another process knows nothing of it: its change shows here at the next
// action, and a field or table it took away is "not found" from then on.
void RecordsetImpl::syncCatalog()
{
    // Cleared first, so a throw below leaves the recordset unsynced and the next move checks
    // again.
    syncedInRead = 0;
    if (tableGone)
        throw DaoError::make(errItemNotFound);
    const auto cat = conn->catalog();
    // The same version means nothing changed; only the held read is noted.
    if (cat->version == catalogVersion) {
        syncedInRead = conn->heldRead();
        return;
    }
    catalogVersion = cat->version;
    // Looked up by id, not by name. A table rebuilt under the same name has another id, so it
    // counts as gone.
    auto fresh = cat->findById(table->id);
    if (!fresh) {
        // The version is taken in: without this mark the next access would
        // find nothing changed and name the old table's statements, which
        // the engine tells as damage.
        tableGone = true;
        forgetStatements();
        dropEdit();
        onRow = false;
        row.clear();
        throw DaoError::make(errItemNotFound);
    }
    const auto old = table;
    forgetStatements();
    table = fresh;
    ++layout;
    buildSelect();
    // The current record and an edit in progress follow their fields by id.
    std::vector<int> from; // old position of each new field, -1 for a new one
    for (const FieldInfo& f : table->fields)
        from.push_back(old->fieldIndexById(f.id));
    bool lostEdited = false;
    // An old field missing from the new definition during an edit drops the edit and raises,
    // below.
    if (editMode != dbEditNone)
        for (const FieldInfo& f : old->fields)
            if (table->fieldIndexById(f.id) < 0)
                lostEdited = true;
    if (onRow) {
        std::vector<SqlValue> fresher;
        // The current record is read again in the new layout. If it is gone, its old values are
        // carried over by field id, with Nulls for new fields, and it is marked deleted.
        if (deleted || !readRow(rid, fresher)) {
            // Gone meanwhile: a move goes on from its keys, as after Delete.
            fresher.clear();
            for (const int was : from)
                fresher.push_back(was >= 0 && static_cast<size_t>(was) < row.size()
                                      ? row[static_cast<size_t>(was)]
                                      : SqlValue::null());
            deleted = true;
        }
        row = std::move(fresher);
    }
    if (editMode != dbEditNone && !lostEdited) {
        std::vector<vb::Variant> b;
        std::vector<bool> o;
        std::vector<SqlValue> snap;
        std::vector<SqlValue> current;
        // A record that vanished during Edit gives Nulls for the fields new to the table.
        if (editMode == dbEditInProgress && !readRow(editRid, current))
            current.assign(table->fields.size(), SqlValue::null());
        for (size_t i = 0; i < from.size(); ++i) {
            const int was = from[i];
            if (was >= 0) {
                b.push_back(buffer[static_cast<size_t>(was)]);
                o.push_back(overflow[static_cast<size_t>(was)]);
                if (editMode == dbEditInProgress)
                    snap.push_back(editSnapshot[static_cast<size_t>(was)]);
            } else {
                // A field new to the table takes its default under AddNew, and the record's stored
                // value under Edit.
                b.push_back(editMode == dbEditAdd ? defaults[i]
                                                  : toVariant(current[i], table->fields[i].type));
                o.push_back(false);
                if (editMode == dbEditInProgress)
                    snap.push_back(current[i]);
            }
        }
        buffer = std::move(b);
        overflow = std::move(o);
        editSnapshot = std::move(snap);
    }
    bool lostIndex = false;
    if (index >= 0) {
        // The index is followed by name into the new definition; not finding it leaves `index` at
        // -1.
        index = table->indexIndex(old->indexes[static_cast<size_t>(index)].name);
        lostIndex = index < 0;
    }
    // Both throws come after the new definition is fully taken in, so `syncedInRead` stays 0 only.
    if (lostEdited) {
        dropEdit();
        throw DaoError::make(errItemNotFound);
    }
    if (lostIndex)
        throw DaoError::make(errItemNotFound);
    syncedInRead = conn->heldRead();
}

void RecordsetImpl::check() const
{
    // Also rejects a recordset whose connection has closed.
    if (closed || !conn || conn->isClosed())
        throw DaoError::make(errObjectInvalid);
    if (tableGone)
        throw DaoError::make(errItemNotFound);
}

void RecordsetImpl::close()
{
    if (closed)
        return;
    // An error from dropEdit is kept until the rest of the close is done, so the recordset still
    // ends closed and unregistered.
    std::exception_ptr error;
    try {
        dropEdit();
    } catch (...) {
        error = std::current_exception();
    }
    closed = true;
    // `registered` prevents a second unregister, and also skips one when init or initAppend threw
    // before registering.
    if (registered && conn)
        conn->unregisterRecordset(table->id);
    registered = false;
    forgetStatements();
    // Reset only after forgetStatements, whose stopScan still uses the connection.
    conn.reset();
    database.reset();
    if (error)
        std::rethrow_exception(error);
}

void RecordsetImpl::dropEdit()
{
    if (editMode == dbEditNone)
        return;
    // The mode is cleared before endLock, so a throw from endLock leaves no edit behind.
    editMode = dbEditNone;
    buffer.clear();
    overflow.clear();
    editSnapshot.clear();
    if (ownsLock) {
        ownsLock = false;
        conn->endLock();
    }
}

bool RecordsetImpl::updatable() const
{
    // Refused for the catalog's own tables, a read-only connection, or the dbReadOnly option.
    return !table->system && !conn->readOnly() && !(options & dbReadOnly);
}

// ---- statements ---------------------------------------------------------------------------

Stmt& RecordsetImpl::cursorStmt(quint64 key, const std::function<QByteArray()>& build)
{
    // When the connection's cache generation differs from the one these pointers were taken in,
    // all of them are dropped and prepared again through the connection.
    if (cacheGeneration != conn->cacheGeneration()) {
        stmts.clear();
        cacheGeneration = conn->cacheGeneration();
    }
    auto it = stmts.find(key);
    if (it != stmts.end())
        return *it->second;
    Stmt& s = conn->prepare(build());
    stmts.emplace(key, &s);
    return s;
}

const IndexInfo* RecordsetImpl::currentIndex() const
{
    return index >= 0 ? &table->indexes[static_cast<size_t>(index)] : nullptr;
}

QByteArray RecordsetImpl::column(const IndexInfo& idx, size_t k) const
{
    return quoteId(table->fields[static_cast<size_t>(idx.fields[k].field)].column);
}

QByteArray RecordsetImpl::orderBy(bool forward) const
{
    QByteArray o;
    if (const IndexInfo* idx = currentIndex()) {
        for (size_t k = 0; k < idx->fields.size(); ++k) {
            // A descending key field reads DESC when walking forward. Walking backward flips every
            // field: descending fields go ascending and ascending ones go DESC.
            const bool desc = idx->fields[k].descending != !forward;
            o += column(*idx, k) + (desc ? " DESC, " : ", ");
        }
    }
    // The row id as the last sort key gives a total order: entries with equal keys are walked by
    // row id, which the `_rowid_ > ?` term of moveRelative relies on.
    o += forward ? "_rowid_" : "_rowid_ DESC";
    return o;
}

QByteArray RecordsetImpl::branch(const QList<QByteArray>& terms, bool forward) const
{
    QByteArray sql = "SELECT " + selectList + " FROM " + quoteId(table->physical);
    QList<QByteArray> all = terms;
    if (const IndexInfo* idx = currentIndex()) {
        // INDEXED BY makes the prepare fail if the engine cannot use that index. A partial index's
        // filter is therefore added to the WHERE clause so that the index applies.
        sql += " INDEXED BY " + quoteId(idx->physical);
        if (!idx->filter.isEmpty())
            all.append(idx->filter);
    }
    if (!all.isEmpty())
        sql += " WHERE " + all.join(" AND ");
    sql += " ORDER BY " + orderBy(forward);
    return sql;
}

Stmt& RecordsetImpl::scanStmt(const ScanKey& key, const QByteArray& sql)
{
    auto it = scanStmts.find(key);
    if (it != scanStmts.end())
        return *it->second;
    sqlite3_stmt* st = nullptr;
    // SQLITE_PREPARE_PERSISTENT marks the statement as long-lived. On failure the engine's code is
    // raised together with the SQL text.
    const int rc = sqlite3_prepare_v3(conn->db(), sql.constData(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        conn->raise(sqlite3_extended_errcode(conn->db()), QString::fromUtf8(sql));
    }
    auto owned = std::make_unique<Stmt>(st);
    Stmt& ref = *owned;
    scanStmts.emplace(key, std::move(owned));
    return ref;
}

// The branches of a walk from a key (the first `count` fields of the
// current index, Nulls marked in `mask`): with `withEqual`, the entries
// equal to it (after the row id with `withRid`); then those with a later
// value of the last key field and the ones before equal; then of the one
// before it, and so on. Together they are every later entry, in order.
std::vector<Stmt*> RecordsetImpl::branchesFrom(quint64 shape, quint64 op, size_t count,
                                               quint64 mask, bool withEqual, bool withRid,
                                               bool forward)
{
    // The whole list is cached under branch 0xff; each branch statement has its own key by
    // position b.
    const ScanKey listKey = scanKey(shape, op, count, mask, index, 0xff);
    if (auto it = branchLists.find(listKey); it != branchLists.end())
        return it->second;
    const IndexInfo* idx = currentIndex();
    const size_t n = idx ? idx->fields.size() : 0;
    // The row id parameter follows the key parameters: with two key fields it is ?3, and with no
    // index it is ?1.
    const int ridParam = static_cast<int>(n) + 1;
    std::vector<QList<QByteArray>> shapes;
    // Example: index (A, B) ascending, walking forward from (a, b) with no Nulls. This gives [A =
    // ?1 AND B = ?2 AND _rowid_ > ?3], then [A = ?1 AND B > ?2], then [A > ?1]. Each is ordered by
    // the index, so run in turn they give every later entry.
    if (withEqual) {
        QList<QByteArray> eq;
        for (size_t k = 0; k < count; ++k)
            eq.append(equalTerm(k, mask & (1ULL << k)));
        if (withRid)
            eq.append(QByteArray("_rowid_") + (forward ? " > " : " < ") + param(ridParam));
        shapes.push_back(eq);
    }
    // j goes from the last key field down to the first.
    for (size_t j = count; j-- > 0;) {
        QList<QByteArray> prefix;
        for (size_t k = 0; k < j; ++k)
            prefix.append(equalTerm(k, mask & (1ULL << k)));
        // One or two branches for each j, or none when nothing can come after the key's value.
        for (const QByteArray& term : afterTerms(j, mask & (1ULL << j), forward)) {
            QList<QByteArray> terms = prefix;
            terms.append(term);
            shapes.push_back(terms);
        }
    }
    std::vector<Stmt*> out;
    for (size_t b = 0; b < shapes.size(); ++b)
        out.push_back(
            &scanStmt(scanKey(shape, op, count, mask, index, b), branch(shapes[b], forward)));
    branchLists.emplace(listKey, out);
    return out;
}

bool RecordsetImpl::startScan(std::vector<Stmt*> branches, bool forward, std::vector<SqlValue> keys,
                              qint64 startRid)
{
    stopScan();
    scan.branches = std::move(branches);
    scan.at = 0;
    scan.started = false;
    scan.forward = forward;
    scan.keys = std::move(keys);
    scan.rid = startRid;
    // Steps the first branch; later branches start as each one before them runs out.
    return advance();
}

bool RecordsetImpl::advance()
{
    while (scan.at < scan.branches.size()) {
        Stmt& s = *scan.branches[scan.at];
        if (!scan.started) {
            // A branch names only the keys (and the row id) its terms use.
            const int params = sqlite3_bind_parameter_count(s.get());
            // Key k is bound only when ?k+1 is within the branch's highest parameter number. A
            // Null key is never bound, because its terms use IS NULL and name no parameter.
            for (size_t k = 0; k < scan.keys.size() && static_cast<int>(k) < params; ++k)
                if (!scan.keys[k].isNull())
                    s.bind(static_cast<int>(k) + 1, scan.keys[k]);
            const IndexInfo* idx = currentIndex();
            const int ridParam = idx ? static_cast<int>(idx->fields.size()) + 1 : 1;
            // Only the equal branch with a row id term reaches this number; other branches stop at
            // n.
            if (ridParam <= params)
                s.bindInt(ridParam, scan.rid);
            scan.started = true;
        }
        bool row = false;
        try {
            row = s.step();
        } catch (...) {
            // A failed step stops the walk, without resetting, and the error propagates; `scan.at`
            // keeps its branch.
            scan.active = false;
            scan.started = false;
            conn->unparkScan(this);
            throw;
        }
        if (row) {
            // The branch stays standing on its row, which is what lets MoveNext go on with
            // advance. parkScan tells the connection about it.
            positionOn(s);
            scan.active = true;
            conn->parkScan(this);
            return true;
        }
        // This branch is exhausted: it is reset and the next branch starts fresh.
        s.reset();
        scan.active = false;
        scan.started = false;
        ++scan.at;
    }
    conn->unparkScan(this);
    return false;
}

void RecordsetImpl::stopScan()
{
    // Only a started branch has a statement to reset.
    if (scan.started && scan.at < scan.branches.size())
        scan.branches[scan.at]->reset();
    scan.active = false;
    scan.started = false;
    scan.branches.clear();
    // `conn` is null once the recordset is closed.
    if (conn)
        conn->unparkScan(this);
}

// The conditions for "comes after value v in the scan" on key field k: one
// or two alternatives (each a branch of its own, so each stays one index
// range), none when nothing can come after.
QList<QByteArray> RecordsetImpl::afterTerms(size_t k, bool valueIsNull, bool forward) const
{
    const IndexInfo& idx = *currentIndex();
    const QByteArray col = column(idx, k);
    // True when the field's values grow in the walk's direction: an ascending field walked
    // forward, or a descending field walked backward.
    const bool increasing = idx.fields[k].descending != forward;
    // Null is the smallest value: first when values increase, last when they decrease.
    if (increasing)
        return {valueIsNull ? col + " IS NOT NULL" : col + " > " + param(static_cast<int>(k) + 1)};
    // In a decreasing walk Null comes last, so nothing comes after it and the branch is skipped.
    if (valueIsNull)
        return {};
    // Smaller values first, then the Nulls at the end, as two branches so each stays one index
    // range.
    return {col + " < " + param(static_cast<int>(k) + 1), col + " IS NULL"};
}

QByteArray RecordsetImpl::equalTerm(size_t k, bool valueIsNull) const
{
    const QByteArray col = column(*currentIndex(), k);
    // A Null key is matched with IS NULL, because `= ?` never matches a Null.
    return valueIsNull ? col + " IS NULL" : col + " = " + param(static_cast<int>(k) + 1);
}

// ---- positioning --------------------------------------------------------------------------

void RecordsetImpl::positionOn(Stmt& s)
{
    // Column 0 is the row id; the fields follow from column 1.
    rid = s.columnInt(0);
    const size_t n = table->fields.size();
    row.resize(n);
    for (size_t i = 0; i < n; ++i)
        row[i] = s.column(static_cast<int>(i) + 1);
    onRow = true;
    deleted = false;
    bof = eof = false;
}

// Only the end that was reached is set; the other end keeps its value.
void RecordsetImpl::positionEnd(bool after)
{
    onRow = false;
    deleted = false;
    row.clear();
    if (after)
        eof = true;
    else
        bof = true;
}

bool RecordsetImpl::moveFirstOrLast(bool last, bool raiseWhenEmpty, bool catalogChecked)
{
    dropEdit();
    if (!catalogChecked)
        syncCatalog();
    noMatch = false;
    const quint64 shape = last ? ShapeLast : ShapeFirst;
    // First and Last depend only on the shape and the index. Their single branch has no terms, so
    // it covers the whole table in order.
    const ScanKey key = scanKey(shape, 0, 0, 0, index, 0);
    const auto known = scanStmts.find(key);
    std::vector<Stmt*> branches{known != scanStmts.end() ? known->second.get()
                                                         : &scanStmt(key, branch({}, !last))};
    // Forward for First, backward for Last.
    if (startScan(std::move(branches), !last, {}, 0))
        return true;
    onRow = false;
    deleted = false;
    row.clear();
    bof = eof = true;
    // MoveFirst and MoveLast raise on an empty table; init and setIndex pass false.
    if (raiseWhenEmpty)
        throw DaoError::make(errNoCurrentRecord);
    return false;
}

void RecordsetImpl::moveRelative(bool forward)
{
    dropEdit();
    noMatch = false;
    if (!onRow) {
        // Moving back at BOF, or on at EOF, raises errNoCurrentRecord.
        if ((forward && eof) || (!forward && bof))
            throw DaoError::make(errNoCurrentRecord);
        // Before the first record, the next one is the first; after the last,
        // the previous one is the last.
        moveFirstOrLast(!forward, false);
        return;
    }
    // A walk in progress in this direction goes on with its own query.
    if (scan.active && scan.forward == forward && !deleted) {
        // After Delete, `deleted` sends the move below instead, so the walk restarts from the kept
        // keys of the deleted record.
        if (!advance())
            positionEnd(forward);
        return;
    }
    // So does a move from where the call before left the record (a bookmark,
    // a walk the other way) while the read it checked the catalog in is still
    // held: like a walk, it reads on in that read, with no second look.
    if (syncedInRead == 0 || syncedInRead != conn->heldRead())
        syncCatalog();
    const IndexInfo* idx = currentIndex();
    const size_t n = idx ? idx->fields.size() : 0;
    quint64 mask = 0;
    std::vector<SqlValue> keys;
    for (size_t k = 0; k < n; ++k) {
        // The key values come from the current row, or from the values kept after Delete or after
        // the record vanished.
        keys.push_back(row[static_cast<size_t>(idx->fields[k].field)]);
        if (keys.back().isNull())
            mask |= (1ULL << k);
    }
    // In a unique index an entry without Nulls has no equal after it.
    const bool withEqual = !(idx && idx->unique && mask == 0);
    auto branches = branchesFrom(forward ? ShapeNext : ShapePrev, withEqual ? 1 : 0, n, mask,
                                 withEqual, true, forward);
    // No later entry means the recordset stands past the end in the direction of the move.
    if (!startScan(std::move(branches), forward, std::move(keys), rid))
        positionEnd(forward);
}

void RecordsetImpl::seek(const QString& comparison, const std::vector<vb::Variant>& keys)
{
    // The catalog is checked first, so the keys are converted to the field types of the current
    // definition.
    syncCatalog();
    const IndexInfo* idx = currentIndex();
    if (!idx)
        throw DaoError::make(errNoCurrentIndex);
    const QString c = comparison.trimmed();
    SeekOp op;
    // Compared exactly after trimming; any other text raises errInvalidArgument.
    if (c == QLatin1String("="))
        op = SeekEq;
    else if (c == QLatin1String(">="))
        op = SeekGe;
    else if (c == QLatin1String(">"))
        op = SeekGt;
    else if (c == QLatin1String("<="))
        op = SeekLe;
    else if (c == QLatin1String("<"))
        op = SeekLt;
    else
        throw DaoError::make(errInvalidArgument);
    const size_t m = keys.size();
    // At least one key and at most the index's field count; fewer keys seek on a prefix of the
    // index.
    if (m == 0 || m > idx->fields.size())
        throw DaoError::make(errInvalidArgument);
    std::vector<SqlValue> values;
    values.reserve(m);
    quint64 mask = 0;
    for (size_t k = 0; k < m; ++k) {
        const int type = table->fields[static_cast<size_t>(idx->fields[k].field)].type;
        bool over = false;
        vb::Variant v;
        try {
            // A conversion error and an overflow are both reported as errTypeMismatchInCriteria.
            v = convertToField(keys[k], type, &over);
        } catch (const DaoError&) {
            throw DaoError::make(errTypeMismatchInCriteria);
        }
        if (over)
            throw DaoError::make(errTypeMismatchInCriteria);
        values.push_back(toSql(v, type));
        if (values.back().isNull())
            mask |= (1ULL << k);
    }
    // The edit is dropped only after the keys are accepted, so a refused Seek leaves the edit in
    // place.
    dropEdit();
    // Other walks stop; the read the catalog was checked in goes on.
    conn->stopWalks();
    // "=", ">=" and ">" walk forward; "<=" and "<" walk backward. For example, "<" on ascending A
    // with key 5 gives [A < ?1] and then [A IS NULL].
    const bool forward = op == SeekEq || op == SeekGe || op == SeekGt;
    const bool withEqual = op == SeekEq || op == SeekGe || op == SeekLe;
    auto branches =
        branchesFrom(ShapeSeek, static_cast<quint64>(op), m, mask, withEqual, false, forward);
    bool found = false;
    if (op == SeekEq) {
        // Only the equal entries match; the walk goes on past them.
        found = startScan(std::move(branches), forward, std::move(values), 0) && scan.at == 0;
    } else if (branches.empty()) {
        // Nothing comes before a Null.
    } else {
        found = startScan(std::move(branches), forward, std::move(values), 0);
    }
    if (found) {
        noMatch = false;
    } else {
        // No current record: the recordset stands after its end.
        stopScan();
        // NoMatch leaves EOF true and BOF false.
        onRow = false;
        deleted = false;
        row.clear();
        bof = false;
        eof = true;
        noMatch = true;
    }
}

void RecordsetImpl::setIndex(const QString& name)
{
    dropEdit();
    try {
        syncCatalog();
    } catch (const DaoError&) {
        // syncCatalog has already taken in the new definition before it raises for a lost index,
        // so only a gone table or a closed recordset is rethrown.
        if (closed || !conn->catalog()->findById(table->id))
            throw; // the table is gone; a lost index is what is being replaced
    }
    // An empty name walks in table order, with no index.
    if (name.isEmpty()) {
        index = -1;
    } else {
        const int i = table->indexIndex(name);
        if (i < 0)
            throw DaoError::make(errNotAnIndex, name);
        index = i;
    }
    stopScan();
    // Stands on the first record in the new order, without raising when the table is empty.
    moveFirstOrLast(false, false);
}

bool RecordsetImpl::readRow(qint64 id, std::vector<SqlValue>& out)
{
    // ShapeRow op 0: the read by row id, through the connection's shared statements.
    Stmt& s = cursorStmt(shapeKey(ShapeRow, 0, 0, 0), [&] {
        return "SELECT " + selectList + " FROM " + quoteId(table->physical) + " WHERE _rowid_ = ?1";
    });
    StmtUse use(s);
    s.bindInt(1, id);
    if (!s.step())
        return false;
    const size_t n = table->fields.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = s.column(static_cast<int>(i) + 1);
    return true;
}

void RecordsetImpl::gotoBookmark(const QString& bookmark)
{
    bool ok = false;
    // A bookmark is the row id in decimal, as Bookmark gives it. Text that is not a number, or an
    // id of 0 or less, raises errInvalidBookmark.
    const qint64 id = bookmark.trimmed().toLongLong(&ok);
    if (!ok || id <= 0)
        throw DaoError::make(errInvalidBookmark);
    dropEdit();
    syncCatalog();
    std::vector<SqlValue> values;
    // A row that is gone raises errRecordDeleted and leaves the position as it was.
    if (!readRow(id, values))
        throw DaoError::make(errRecordDeleted);
    rid = id;
    row = std::move(values);
    onRow = true;
    deleted = false;
    bof = eof = false;
    noMatch = false;
}

void RecordsetImpl::requireRow() const
{
    if (!onRow)
        throw DaoError::make(errNoCurrentRecord);
    if (deleted)
        throw DaoError::make(errRecordDeleted);
}

// ---- values -------------------------------------------------------------------------------

vb::Variant RecordsetImpl::value(int field) const
{
    check();
    // During an edit the values come from the buffer, even under AddNew with no current record.
    if (editMode != dbEditNone)
        return buffer[static_cast<size_t>(field)];
    requireRow();
    return toVariant(row[static_cast<size_t>(field)],
                     table->fields[static_cast<size_t>(field)].type);
}

void RecordsetImpl::setValue(int field, const vb::Variant& v)
{
    check();
    if (editMode == dbEditNone)
        throw DaoError::make(errUpdateWithoutEdit);
    const size_t i = static_cast<size_t>(field);
    bool over = false;
    // The overflow flag is kept, so Update raises the overflow rather than this call.
    buffer[i] = convertToField(v, table->fields[i].type, &over);
    overflow[i] = over;
}

// ---- changes ------------------------------------------------------------------------------

void RecordsetImpl::addNew()
{
    check();
    if (!updatable())
        throw DaoError::make(errReadOnly);
    dropEdit();
    syncCatalog();
    // Under pessimistic locking the write lock is taken now; `ownsLock` records whether this
    // recordset has to end it.
    if (lockEdit == dbPessimistic)
        ownsLock = conn->takeWriteLock();
    buffer = defaults;
    overflow.assign(buffer.size(), false);
    editMode = dbEditAdd;
}

void RecordsetImpl::edit()
{
    check();
    if (!updatable())
        throw DaoError::make(errReadOnly);
    requireRow();
    dropEdit();
    syncCatalog();
    // Checked again, because the sync may have marked the record deleted.
    requireRow();
    if (lockEdit == dbPessimistic)
        ownsLock = conn->takeWriteLock();
    std::vector<SqlValue> fresh;
    bool found = false;
    // If the read throws or finds no row, the lock is released, so a failed Edit holds no lock.
    try {
        found = readRow(rid, fresh);
    } catch (...) {
        if (ownsLock) {
            ownsLock = false;
            conn->endLock();
        }
        throw;
    }
    if (!found) {
        if (ownsLock) {
            ownsLock = false;
            conn->endLock();
        }
        deleted = true;
        throw DaoError::make(errRecordDeleted);
    }
    row = fresh;
    // The snapshot of the record as read; Update compares against it.
    editSnapshot = std::move(fresh);
    buffer.clear();
    for (size_t i = 0; i < row.size(); ++i)
        buffer.push_back(toVariant(row[i], table->fields[i].type));
    overflow.assign(buffer.size(), false);
    editRid = rid;
    editMode = dbEditInProgress;
}

SqlValue checkedValue(const FieldInfo& f, vb::Variant v, bool overflow, bool adding)
{
    // A value kept raw at setValue is converted again now; if it still does not fit,
    // errNumericOverflow is raised.
    if (overflow) {
        bool over = false;
        v = convertToField(v, f.type, &over);
        if (over)
            throw DaoError::make(errNumericOverflow);
    }
    if (v.isNull() || v.isEmpty()) {
        // While adding, a Null auto-increment field is allowed, because insertRow fills it from
        // the counter.
        const bool autoValue = adding && (f.attributes & dbAutoIncrField);
        if (f.required && !autoValue)
            throw DaoError::make(errNullInRequiredField, f.name);
        return SqlValue::null();
    }
    if (f.type == dbText || f.type == dbMemo) {
        const QString& s = v.stringValue();
        if (s.isEmpty() && !f.allowZeroLength)
            throw DaoError::make(errZeroLengthString, f.name);
        // The length is counted in QString units; a Memo has no length check here.
        if (f.type == dbText && s.size() > f.size)
            throw DaoError::make(errFieldTooSmall);
    } else if (f.type == dbBinary && v.stringValue().size() > f.size) {
        throw DaoError::make(errFieldTooSmall);
    }
    return toSql(v, f.type);
}

void RecordsetImpl::validate(const std::vector<vb::Variant>& values,
                             const std::vector<bool>& overflows, bool adding,
                             std::vector<SqlValue>& out) const
{
    // Checked in field order; the first failing field raises.
    const size_t n = table->fields.size();
    out.resize(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = checkedValue(table->fields[i], values[i], overflows[i], adding);
}

void RecordsetImpl::checkIndexNulls(const std::vector<SqlValue>& values) const
{
    for (const IndexInfo& idx : table->indexes) {
        // Nulls are allowed in the fields of an index that is not required.
        if (!idx.required)
            continue;
        for (const IndexFieldInfo& f : idx.fields)
            if (values[static_cast<size_t>(f.field)].isNull())
                throw DaoError::make(errNullInIndex);
    }
}

void RecordsetImpl::update()
{
    check();
    if (editMode == dbEditNone)
        throw DaoError::make(errUpdateWithoutEdit);
    // Synced first, so the buffer is checked against the current definition.
    syncCatalog();
    std::vector<SqlValue> values;
    validate(buffer, overflow, editMode == dbEditAdd, values);
    const size_t n = table->fields.size();
    if (editMode == dbEditAdd) {
        insertRow(values);
    } else {
        checkIndexNulls(values);
        // The read, the comparison and the write happen in one unit.
        Atomic a(*conn, Atomic::SingleWrite);
        std::vector<SqlValue> current;
        if (!readRow(editRid, current))
            throw DaoError::make(errRecordDeleted);
        // Any field changed since Edit read the record raises errWriteConflict.
        if (current != editSnapshot)
            throw DaoError::make(errWriteConflict);
        // ShapeRow op 2 sets every field: with 3 fields, ?1 to ?3, then WHERE _rowid_ = ?4.
        Stmt& s = cursorStmt(shapeKey(ShapeRow, 2, 0, 0), [&] {
            QByteArray sets;
            for (size_t i = 0; i < n; ++i)
                sets += (i ? ", " : "") + quoteId(table->fields[i].column) + " = " +
                        param(static_cast<int>(i) + 1);
            return "UPDATE " + quoteId(table->physical) + " SET " + sets +
                   " WHERE _rowid_ = " + param(static_cast<int>(n) + 1);
        });
        {
            StmtUse use(s);
            for (size_t i = 0; i < n; ++i)
                s.bind(static_cast<int>(i) + 1, values[i]);
            s.bindInt(static_cast<int>(n) + 1, editRid);
            s.step();
        }
        a.commit();
        lastModified = editRid;
        if (onRow && rid == editRid)
            row = values; // the cursor follows the record to its new keys
    }
    // Reached only on success, so a failed Update keeps the edit and its lock.
    editMode = dbEditNone;
    buffer.clear();
    overflow.clear();
    editSnapshot.clear();
    if (ownsLock) {
        ownsLock = false;
        conn->endLock();
    }
}

// Writes a new record of checked values: auto-increment fields left Null
// take the next value of their counter.
void RecordsetImpl::insertRow(std::vector<SqlValue>& values)
{
    const size_t n = table->fields.size();
    // The counter of an auto-increment field is a second write.
    Atomic a(*conn, hasAutoIncrement ? Atomic::Savepoint : Atomic::SingleWrite);
    // Only an auto-increment field left Null takes the counter's value; a given value is kept.
    if (hasAutoIncrement) {
        for (size_t i = 0; i < n; ++i)
            if ((table->fields[i].attributes & dbAutoIncrField) && values[i].isNull())
                values[i] = SqlValue::integer(conn->nextAutoValue(table->fields[i].id));
    }
    // Checked after the counters are filled, because an auto-increment field may belong to a
    // required index.
    checkIndexNulls(values);
    // ShapeRow op 1: an INSERT naming every field.
    Stmt& s = cursorStmt(shapeKey(ShapeRow, 1, 0, 0), [&] {
        QByteArray cols, params;
        for (size_t i = 0; i < n; ++i) {
            cols += (i ? ", " : "") + quoteId(table->fields[i].column);
            params += (i ? ", " : "") + param(static_cast<int>(i) + 1);
        }
        return "INSERT INTO " + quoteId(table->physical) + "(" + cols + ") VALUES(" + params + ")";
    });
    {
        StmtUse use(s);
        for (size_t i = 0; i < n; ++i)
            s.bind(static_cast<int>(i) + 1, values[i]);
        s.step();
    }
    // Read before the commit, straight after the insert.
    lastModified = sqlite3_last_insert_rowid(conn->db());
    a.commit();
}

void RecordsetImpl::initAppend(const QString& tableName, const QStringList& fieldNames)
{
    takeTable(tableName);
    buildSelect();
    for (const QString& name : fieldNames) {
        const int i = table->fieldIndex(name);
        if (i < 0)
            throw DaoError::make(errItemNotFound);
        // Kept by id, so the appender follows its fields through a catalog change.
        appendFields.push_back(table->fields[static_cast<size_t>(i)].id);
    }
    conn->registerRecordset(table->id);
    registered = true;
}

void RecordsetImpl::append(const std::vector<vb::Variant>& values)
{
    check();
    if (!updatable())
        throw DaoError::make(errReadOnly);
    // Exactly one value for each field named at open, in that order.
    if (values.size() != appendFields.size())
        throw DaoError::make(errInvalidArgument);
    syncCatalog();
    // Fields that were not named take their defaults.
    std::vector<vb::Variant> row = defaults;
    std::vector<bool> over(row.size(), false);
    for (size_t k = 0; k < values.size(); ++k) {
        const int i = table->fieldIndexById(appendFields[k]);
        if (i < 0)
            throw DaoError::make(errItemNotFound);
        const size_t at = static_cast<size_t>(i);
        bool o = false;
        row[at] = convertToField(values[k], table->fields[at].type, &o);
        over[at] = o;
    }
    std::vector<SqlValue> checked;
    validate(row, over, true, checked);
    insertRow(checked);
}

void RecordsetImpl::cancelUpdate()
{
    check();
    if (editMode == dbEditNone)
        throw DaoError::make(errUpdateWithoutEdit);
    dropEdit();
}

void RecordsetImpl::deleteCurrent()
{
    check();
    if (!updatable())
        throw DaoError::make(errReadOnly);
    requireRow();
    dropEdit();
    syncCatalog();
    requireRow();
    if (conn->transactionDepth() > 0)
        conn->beginWriting(errCouldNotUpdateLocked);
    conn->releaseSnapshots();
    // ShapeRow op 3: a DELETE by row id.
    Stmt& s = cursorStmt(shapeKey(ShapeRow, 3, 0, 0), [&] {
        return "DELETE FROM " + quoteId(table->physical) + " WHERE _rowid_ = ?1";
    });
    {
        StmtUse use(s);
        s.bindInt(1, rid);
        s.step();
    }
    // When no row changed, the record was already gone. It is marked deleted either way, and the
    // walk goes on from its kept keys.
    const bool gone = sqlite3_changes(conn->db()) == 0;
    deleted = true;
    if (gone)
        throw DaoError::make(errRecordDeleted);
}

} // namespace detail

// ---- Recordset ----------------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(std::shared_ptr<RecordsetImpl> impl) : m_impl(std::move(impl)) {}

static RecordsetImpl& rsi(const std::shared_ptr<RecordsetImpl>& p)
{
    // Every handle call checks for an object and for an open, still-present table before doing
    // anything.
    if (!p)
        throw DaoError::make(errObjectInvalid);
    p->check();
    return *p;
}

QString Recordset::Name() const
{
    return rsi(m_impl).table->name;
}

Database Recordset::database() const
{
    return Access::make<Database>(rsi(m_impl).database);
}

int Recordset::RecordCount() const
{
    RecordsetImpl& r = rsi(m_impl);
    // The count is the catalog's, kept under the table's id: a table another
    // connection rebuilt has a new one, and is told as gone like any access.
    r.syncCatalog();
    return r.conn->recordCount(*r.table);
}

bool Recordset::BOF() const
{
    return rsi(m_impl).bof;
}
bool Recordset::EOF_() const
{
    return rsi(m_impl).eof;
}
bool Recordset::NoMatch() const
{
    return rsi(m_impl).noMatch;
}
int Recordset::EditMode() const
{
    return rsi(m_impl).editMode;
}
bool Recordset::Updatable() const
{
    return rsi(m_impl).updatable();
}

void Recordset::MoveFirst()
{
    rsi(m_impl).moveFirstOrLast(false, true);
}
void Recordset::MoveLast()
{
    rsi(m_impl).moveFirstOrLast(true, true);
}
void Recordset::MoveNext()
{
    rsi(m_impl).moveRelative(true);
}
void Recordset::MovePrevious()
{
    rsi(m_impl).moveRelative(false);
}

QString Recordset::Index() const
{
    RecordsetImpl& r = rsi(m_impl);
    const IndexInfo* i = r.currentIndex();
    return i ? i->name : QString();
}

void Recordset::setIndex(const QString& name)
{
    rsi(m_impl).setIndex(name);
}

void Recordset::Seek(const QString& comparison, std::initializer_list<vb::Variant> keys)
{
    rsi(m_impl).seek(comparison, std::vector<vb::Variant>(keys));
}

void Recordset::Seek(const QString& comparison, const std::vector<vb::Variant>& keys)
{
    rsi(m_impl).seek(comparison, keys);
}

QString Recordset::Bookmark() const
{
    RecordsetImpl& r = rsi(m_impl);
    r.requireRow();
    return QString::number(r.rid);
}

void Recordset::setBookmark(const QString& bookmark)
{
    rsi(m_impl).gotoBookmark(bookmark);
}

QString Recordset::LastModified() const
{
    RecordsetImpl& r = rsi(m_impl);
    // Zero until this recordset has written a record.
    if (r.lastModified <= 0)
        throw DaoError::make(errNoCurrentRecord);
    return QString::number(r.lastModified);
}

Field Recordset::Fields(const QString& name) const
{
    return Fields().Item(name);
}
Field Recordset::Fields(int index) const
{
    return Fields().Item(index);
}

void Recordset::setField(const QString& name, const vb::Variant& value)
{
    RecordsetImpl& r = rsi(m_impl);
    // Looked up in the definition as last synced, with no catalog check of its own.
    const int i = r.table->fieldIndex(name);
    if (i < 0)
        throw DaoError::make(errItemNotFound);
    r.setValue(i, value);
}

vb::Variant Recordset::field(const QString& name) const
{
    RecordsetImpl& r = rsi(m_impl);
    const int i = r.table->fieldIndex(name);
    if (i < 0)
        throw DaoError::make(errItemNotFound);
    return r.value(i);
}

void Recordset::AddNew()
{
    rsi(m_impl).addNew();
}
void Recordset::Edit()
{
    rsi(m_impl).edit();
}

void Recordset::Update(int updateType, bool force)
{
    // Both arguments are ignored.
    Q_UNUSED(updateType);
    Q_UNUSED(force);
    rsi(m_impl).update();
}

void Recordset::CancelUpdate(int updateType)
{
    Q_UNUSED(updateType);
    rsi(m_impl).cancelUpdate();
}

void Recordset::Delete()
{
    rsi(m_impl).deleteCurrent();
}

void Recordset::Close()
{
    if (!m_impl)
        throw DaoError::make(errObjectInvalid);
    // close returns at once on an already closed recordset.
    m_impl->close();
}

// ---- Appender -----------------------------------------------------------------------------

Appender::Appender() = default;
Appender::~Appender() = default;
Appender::Appender(std::shared_ptr<RecordsetImpl> impl) : m_impl(std::move(impl)) {}

void Appender::Append(const std::vector<vb::Variant>& values)
{
    rsi(m_impl).append(values);
}

QString Appender::LastModified() const
{
    RecordsetImpl& r = rsi(m_impl);
    // Zero until this appender has inserted a record.
    if (r.lastModified <= 0)
        throw DaoError::make(errNoCurrentRecord);
    return QString::number(r.lastModified);
}

void Appender::Close()
{
    if (!m_impl)
        throw DaoError::make(errObjectInvalid);
    m_impl->close();
}

} // namespace dao
