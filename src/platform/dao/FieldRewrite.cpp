// Rewriting one field of every record of a table with a single statement:
// the conversion runs as an SQL function of the connection, and each value it
// answers is converted and checked as Update converts and checks it.

#include "platform/dao/Objects.h"

#include <sqlite3.h>

namespace dao {

using namespace detail;

namespace detail {

// The state of one RewriteField call. The SQL function reaches it through Connection::rewrite,
// which is set only while the UPDATE runs.
struct FieldRewrite
{
    const FieldInfo* field = nullptr;
    // True when the field is a key field of a required index. checkedValue does not look at
    // indexes, so a Null answer is refused in rewriteFunction instead.
    bool inRequiredIndex = false;
    const FieldRewriter* convert = nullptr;
    std::exception_ptr error; // the first failure, raised once the statement stopped
};

namespace {

// Copies text and blob bytes, because the engine's pointers hold only during the call.
SqlValue fromSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return SqlValue::integer(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return SqlValue::real(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return SqlValue::text(QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                         sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return SqlValue::blob(
            QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return SqlValue::null();
    }
}

void setResult(sqlite3_context* ctx, const SqlValue& v)
{
    // SQLITE_TRANSIENT copies the bytes, because the SqlValue is gone once the function returns.
    switch (v.kind) {
    case SqlValue::Null:
        sqlite3_result_null(ctx);
        break;
    case SqlValue::Int:
        sqlite3_result_int64(ctx, v.i);
        break;
    case SqlValue::Real:
        sqlite3_result_double(ctx, v.d);
        break;
    case SqlValue::Text:
        sqlite3_result_text(ctx, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    case SqlValue::Blob:
        sqlite3_result_blob(ctx, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    }
}

// Nothing may leave this function by an exception: the engine's frames lie
// between it and the caller. A failure stops the statement and is kept.
void rewriteFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // The user data is the connection that registerRewriteFunction registered the function on.
    auto* c = static_cast<Connection*>(sqlite3_user_data(ctx));
    FieldRewrite* r = c->rewrite;
    // With no rewrite in progress, or after one record has already failed, every later call fails
    // at once, so the first error is the one kept.
    if (!r || r->error) {
        sqlite3_result_error(ctx, "no rewrite in progress", -1);
        return;
    }
    try {
        const FieldInfo& f = *r->field;
        // The conversion receives the stored value as the field's type. std::nullopt keeps the
        // record: argv[0] is handed back unchanged.
        const std::optional<vb::Variant> out =
            (*r->convert)(toVariant(fromSqlite(argv[0]), f.type));
        if (!out) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        bool over = false;
        const vb::Variant v = convertToField(*out, f.type, &over);
        // Converted and checked as Update does it, with `adding` false.
        const SqlValue stored = checkedValue(f, v, over, false);
        // Raises errNullInIndex for a Null answer when the field is a key of a required index.
        if (stored.isNull() && r->inRequiredIndex)
            throw DaoError::make(errNullInIndex);
        setResult(ctx, stored);
    } catch (...) {
        r->error = std::current_exception();
        sqlite3_result_error(ctx, "rewrite failed", -1);
    }
}

} // namespace

void registerRewriteFunction(Connection& c)
{
    // SQLITE_DIRECTONLY lets only top-level SQL call the function, not triggers or views. The
    // result code is not checked.
    sqlite3_create_function_v2(c.db(), "dao_rewrite", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, &c,
                               &rewriteFunction, nullptr, nullptr, nullptr);
}

} // namespace detail

void Database::RewriteField(const QString& table, const QString& field,
                            const FieldRewriter& convert)
{
    if (!m_impl)
        throw DaoError::make(errObjectInvalid);
    Connection& c = m_impl->connection();
    if (c.readOnly())
        throw DaoError::make(errReadOnly);
    const auto t = c.table(table);
    // The catalog's own tables are refused as read-only.
    if (t->system)
        throw DaoError::make(errReadOnly);
    const int i = t->fieldIndex(field);
    if (i < 0)
        throw DaoError::make(errItemNotFound);
    FieldRewrite r;
    r.field = &t->fields[static_cast<size_t>(i)];
    r.convert = &convert;
    // Set when any required index holds the field among its key fields.
    for (const IndexInfo& idx : t->indexes)
        for (const IndexFieldInfo& k : idx.fields)
            if (idx.required && k.field == i)
                r.inRequiredIndex = true;
    const QByteArray column = quoteId(r.field->column);
    Atomic a(c, Atomic::SingleWrite);
    Stmt& s = c.prepare("UPDATE " + quoteId(t->physical) + " SET " + column + " = dao_rewrite(" +
                        column + ")");
    // Clears c.rewrite on every way out, exceptions included, so a later call of dao_rewrite finds
    // no rewrite.
    struct Current
    {
        Connection& c;
        ~Current() { c.rewrite = nullptr; }
    } current{c};
    // Set only after prepare has succeeded, just before the step.
    c.rewrite = &r;
    try {
        StmtUse use(s);
        s.step();
    } catch (const DaoError&) {
        if (r.error)
            std::rethrow_exception(r.error);
        throw;
    }
    // Also checked after a step that did not raise, so a kept failure never reaches the commit.
    if (r.error)
        std::rethrow_exception(r.error);
    a.commit();
}

} // namespace dao
