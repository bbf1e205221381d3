// The set-wise field pass: one UPDATE with the caller's conversion as an SQL
// function, the values checked as a record's Update checks them.

#include "platform/dao/FieldPass.h"

#include "platform/dao/Objects.h"

#include <exception>
#include <sqlite3.h>

namespace dao {

namespace {

using detail::FieldInfo;
using detail::SqlValue;

// Serves both as the SQL function's name and as the pointer type tag. sqlite3_bind_pointer and
// sqlite3_value_pointer must use the same tag string, or the pointer reads back as null.
constexpr const char* kFunction = "dao_field_pass";

// Lives on SetField's stack for its single statement. The function reaches it through the pointer
// bound to ?1, since it is registered without user data.
struct Pass
{
    const FieldMap* map = nullptr;
    int sourceType = 0;
    const FieldInfo* target = nullptr;
    // The exception the conversion or the value check threw. SetField rethrows it once the step
    // fails.
    std::exception_ptr error;
    // Incremented on each call, that is, for each record the UPDATE visits, including records the
    // map leaves unchanged.
    qint64 rows = 0;
};

// Text and blob bytes are copied with the engine's byte count, because the engine's pointers hold
// only during the call.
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

// SQLITE_TRANSIENT makes the engine copy the bytes, because `v` is gone once the function returns.
void setResult(sqlite3_context* ctx, const SqlValue& v)
{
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

// The value as the field stores it, refused as an edited record's Update
// refuses it.
SqlValue stored(const FieldInfo& f, const vb::Variant& value)
{
    // convertToField flags a value that does not fit the field's type. checkedValue then converts
    // it again and raises the overflow.
    bool overflow = false;
    const vb::Variant v = detail::convertToField(value, f.type, &overflow);
    // Checked with `adding` false, so a Null in a required auto-increment field is refused, as on
    // Edit.
    return detail::checkedValue(f, v, overflow, false);
}

void passFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // argv[0] is ?1, the bound Pass. It reads as null when ?1 was not bound with this tag.
    auto* pass = static_cast<Pass*>(sqlite3_value_pointer(argv[0], kFunction));
    if (!pass) {
        sqlite3_result_error(ctx, "field pass without its state", -1);
        return;
    }
    try {
        ++pass->rows;
        // argv[1] is the source column, read as the source field's type.
        const vb::Variant value = detail::toVariant(fromSqlite(argv[1]), pass->sourceType);
        const vb::Variant result = (*pass->map)(value);
        // An Empty answer keeps the record: argv[2], the target's current value, is handed back
        // unchanged.
        if (result.isEmpty())
            sqlite3_result_value(ctx, argv[2]);
        else
            setResult(ctx, stored(*pass->target, result));
    } catch (...) {
        // The statement fails; the caller gets this exception, not the engine's.
        pass->error = std::current_exception();
        // The error result makes the UPDATE's step fail, and SetField replaces that failure with
        // `pass.error`.
        sqlite3_result_error(ctx, "field pass stopped", -1);
    }
}

} // namespace

qint64 SetField(Database& db, const QString& table, const QString& target, const QString& source,
                const FieldMap& map)
{
    const auto& impl = detail::Access::impl(db);
    if (!impl)
        throw DaoError::make(errObjectInvalid);
    detail::Connection& c = impl->connection();
    if (c.readOnly())
        throw DaoError::make(errReadOnly);
    const std::shared_ptr<const detail::TableInfo> t = c.table(table);
    // The target is checked before the source. Either one missing raises errItemNotFound.
    const int ti = t->fieldIndex(target);
    const int si = t->fieldIndex(source);
    if (ti < 0)
        throw DaoError::make(errItemNotFound);
    if (si < 0)
        throw DaoError::make(errItemNotFound);

    Pass pass;
    pass.map = &map;
    pass.sourceType = t->fields[static_cast<size_t>(si)].type;
    pass.target = &t->fields[static_cast<size_t>(ti)];

    // The unit is committed only after the step has succeeded; any exception leaves before
    // unit.commit().
    detail::Atomic unit(c);
    // Registered anew for each pass (no statement of the connection runs now).
    if (sqlite3_create_function_v2(c.db(), kFunction, 3, SQLITE_UTF8, nullptr, passFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        c.raise(sqlite3_extended_errcode(c.db()));
    const QByteArray column = detail::quoteId(pass.target->column);
    // The statement reads UPDATE <table> SET <target> = dao_field_pass(?1, <source>, <target>),
    // with no WHERE clause, so every record is visited.
    detail::Stmt& s = c.prepare(
        "UPDATE " + detail::quoteId(t->physical) + " SET " + column + " = " + kFunction + "(?1, " +
        detail::quoteId(t->fields[static_cast<size_t>(si)].column) + ", " + column + ")");
    detail::StmtUse use(s);
    // No destructor is given: Pass is on this frame and outlives the statement's use of it.
    if (const int rc = sqlite3_bind_pointer(s.get(), 1, &pass, kFunction, nullptr); rc != SQLITE_OK)
        c.raise(rc);
    try {
        // A single step runs the whole UPDATE.
        s.step();
    } catch (...) {
        // The conversion's own exception takes precedence over the engine's "field pass stopped".
        if (pass.error)
            std::rethrow_exception(pass.error);
        throw;
    }
    unit.commit();
    // The number of function calls, one for each record of the table.
    return pass.rows;
}

} // namespace dao
