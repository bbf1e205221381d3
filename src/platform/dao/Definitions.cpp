// Definition objects: fields, indexes and table definitions, before they are
// appended (plain values) and after (views of the catalog, changed through it).

#include "platform/dao/Objects.h"

namespace dao {

using namespace detail;

namespace {

[[noreturn]] void invalid()
{
    throw DaoError::make(errObjectInvalid);
}
[[noreturn]] void invalidOperation()
{
    throw DaoError::make(errInvalidOperation);
}

// Throws errObjectInvalid when there is no database. An object that was never appended has none,
// so any catalog read through it fails here.
Connection& connectionOf(const std::shared_ptr<DatabaseImpl>& d)
{
    if (!d)
        invalid();
    return d->connection();
}

} // namespace

namespace detail {

// Finds the field's current catalog entry. A recordset field resolves its column through the
// recordset and its table snapshot. Other fields look up tableId and fieldId in the catalog on
// every call. The returned pointer points into *keep, so the caller must hold keep while using it.
// A deleted table or field throws errObjectInvalid.
const FieldInfo* FieldImpl::live(std::shared_ptr<const TableInfo>* keep) const
{
    if (kind == Kind::Recordset) {
        if (!recordset)
            invalid();
        recordset->check();
        const int i = recordset->resolve(*this);
        *keep = recordset->table;
        return &(*keep)->fields[static_cast<size_t>(i)];
    }
    auto t = connectionOf(database).catalog()->findById(tableId);
    if (!t)
        invalid();
    const int i = t->fieldIndexById(fieldId);
    if (i < 0)
        invalid();
    *keep = t;
    return &t->fields[static_cast<size_t>(i)];
}

// Looks the index up by table id and index id in the current catalog. The result stays valid only
// while keep is held, and a missing index throws errObjectInvalid.
const IndexInfo* IndexImpl::live(std::shared_ptr<const TableInfo>* keep) const
{
    auto t = connectionOf(database).catalog()->findById(tableId);
    if (!t)
        invalid();
    for (const IndexInfo& i : t->indexes)
        if (i.id == indexId) {
            *keep = t;
            return &i;
        }
    invalid();
}

std::shared_ptr<const TableInfo> TableDefImpl::live() const
{
    auto t = connectionOf(database).catalog()->findById(tableId);
    if (!t)
        invalid();
    return t;
}

namespace {

// Builds a Definition-kind handle that carries only the table id and field id. Its properties are
// read from the catalog when asked for, not copied here.
std::shared_ptr<FieldImpl> appendedField(const std::shared_ptr<DatabaseImpl>& db,
                                         const TableInfo& t, const FieldInfo& f)
{
    auto impl = std::make_shared<FieldImpl>();
    impl->kind = FieldImpl::Kind::Definition;
    impl->database = db;
    impl->tableId = t.id;
    impl->fieldId = f.id;
    impl->appended = true;
    return impl;
}

// Builds an index key field handle. Unlike appendedField, it copies name, type and size into def
// along with the descending flag. readOnly makes setLive and editableDef refuse any change to it.
std::shared_ptr<FieldImpl> appendedIndexField(const std::shared_ptr<DatabaseImpl>& db,
                                              const TableInfo& t, const IndexFieldInfo& f)
{
    const FieldInfo& fi = t.fields[static_cast<size_t>(f.field)];
    auto impl = std::make_shared<FieldImpl>();
    impl->kind = FieldImpl::Kind::IndexField;
    impl->def.name = fi.name;
    impl->def.type = fi.type;
    impl->def.size = fi.size;
    impl->descending = f.descending;
    impl->database = db;
    impl->tableId = t.id;
    impl->fieldId = fi.id;
    impl->appended = true;
    impl->readOnly = true;
    return impl;
}

// A recordset's fields.
struct RecordsetFields : FieldCollection
{
    // The recordset these fields belong to. count and the items it makes reach the recordset
    // through it.
    std::shared_ptr<RecordsetImpl> rs;
    // Builds the field for column i. It records the recordset's layout and the field's catalog id
    // so that the recordset can resolve the field later.
    Field make(int i) const
    {
        auto f = std::make_shared<FieldImpl>();
        f->kind = FieldImpl::Kind::Recordset;
        f->recordset = rs;
        f->column = i;
        f->layout = rs->layout;
        f->fieldId = rs->table->fields[static_cast<size_t>(i)].id;
        return Access::make<Field>(f);
    }
    // Calls check on every count, and item(int) relies on this for its bounds test.
    int count() const override
    {
        rs->check();
        return static_cast<int>(rs->table->fields.size());
    }
    Field item(int index) const override
    {
        if (index < 0 || index >= count())
            throw DaoError::make(errItemNotFound);
        return make(index);
    }
    Field item(const QString& name) const override
    {
        rs->check();
        const int i = rs->table->fieldIndex(name);
        if (i < 0)
            throw DaoError::make(errItemNotFound);
        return make(i);
    }
    // A recordset's field list is fixed: appending or deleting throws errInvalidOperation.
    void append(const Field&) override { invalidOperation(); }
    void remove(const QString&) override { invalidOperation(); }
};

// A table definition's fields.
struct TableDefFields : FieldCollection
{
    std::shared_ptr<TableDefImpl> td;
    // Once the table is appended, counts and items come from the catalog. Before that, they come
    // from the pending list in td->fields.
    int count() const override
    {
        if (td->appended)
            return static_cast<int>(td->live()->fields.size());
        return static_cast<int>(td->fields.size());
    }
    // For an appended table, every call returns a new live handle. For a pending table, it returns
    // the shared pending FieldImpl, so changes made through it edit the list entry itself.
    Field item(int index) const override
    {
        if (td->appended) {
            auto t = td->live();
            if (index < 0 || index >= static_cast<int>(t->fields.size()))
                throw DaoError::make(errItemNotFound);
            return Access::make<Field>(
                appendedField(td->database, *t, t->fields[static_cast<size_t>(index)]));
        }
        if (index < 0 || index >= static_cast<int>(td->fields.size()))
            throw DaoError::make(errItemNotFound);
        return Access::make<Field>(td->fields[static_cast<size_t>(index)]);
    }
    Field item(const QString& name) const override
    {
        if (td->appended) {
            auto t = td->live();
            const int i = t->fieldIndex(name);
            if (i < 0)
                throw DaoError::make(errItemNotFound);
            return Access::make<Field>(
                appendedField(td->database, *t, t->fields[static_cast<size_t>(i)]));
        }
        for (const auto& f : td->fields)
            if (sameName(f->def.name, name))
                return Access::make<Field>(f);
        throw DaoError::make(errItemNotFound);
    }
    void append(const Field& field) override;
    // On an appended table, deleteField runs right away in its own unit. On a pending table, only
    // the first entry that sameName matches is erased.
    void remove(const QString& name) override
    {
        if (td->appended) {
            connectionOf(td->database).deleteField(td->tableId, name);
            return;
        }
        for (auto it = td->fields.begin(); it != td->fields.end(); ++it)
            if (sameName((*it)->def.name, name)) {
                td->fields.erase(it);
                return;
            }
        throw DaoError::make(errItemNotFound);
    }
};

// An index's fields, in key order.
struct IndexFields : FieldCollection
{
    std::shared_ptr<IndexImpl> idx;
    // An appended index reads its fields from the catalog. A pending one reads its own list.
    int count() const override
    {
        if (idx->appended) {
            std::shared_ptr<const TableInfo> keep;
            return static_cast<int>(idx->live(&keep)->fields.size());
        }
        return static_cast<int>(idx->fields.size());
    }
    Field item(int index) const override
    {
        if (idx->appended) {
            std::shared_ptr<const TableInfo> keep;
            const IndexInfo* i = idx->live(&keep);
            if (index < 0 || index >= static_cast<int>(i->fields.size()))
                throw DaoError::make(errItemNotFound);
            return Access::make<Field>(
                appendedIndexField(idx->database, *keep, i->fields[static_cast<size_t>(index)]));
        }
        if (index < 0 || index >= static_cast<int>(idx->fields.size()))
            throw DaoError::make(errItemNotFound);
        return Access::make<Field>(idx->fields[static_cast<size_t>(index)]);
    }
    // Scans by position and compares names with sameName. n is taken once, and for an appended
    // index each item(i) call reads the catalog again.
    Field item(const QString& name) const override
    {
        for (int i = 0, n = count(); i < n; ++i) {
            Field f = item(i);
            if (sameName(f.Name(), name))
                return f;
        }
        throw DaoError::make(errItemNotFound);
    }
    // Allowed only before the index is appended, and recordset fields are refused. The handle is
    // stored rather than copied, so later edits to it before appending are still seen by
    // indexDefOf.
    void append(const Field& field) override
    {
        if (idx->appended)
            invalidOperation();
        if (field.isNothing())
            invalid();
        const auto& f = Access::impl(field);
        if (f->kind == FieldImpl::Kind::Recordset)
            invalidOperation();
        for (const auto& existing : idx->fields)
            if (sameName(existing->def.name, f->def.name))
                throw DaoError::make(errCannotAppend);
        idx->fields.push_back(f);
    }
    void remove(const QString& name) override
    {
        if (idx->appended)
            invalidOperation();
        for (auto it = idx->fields.begin(); it != idx->fields.end(); ++it)
            if (sameName((*it)->def.name, name)) {
                idx->fields.erase(it);
                return;
            }
        throw DaoError::make(errItemNotFound);
    }
};

// Turns a pending index into an IndexDef. An IndexField takes its own descending flag. Any other
// field kind, such as a table field appended to the index, takes dbDescending from its attributes.
IndexDef indexDefOf(const IndexImpl& i)
{
    IndexDef d = i.def;
    d.fields.clear();
    for (const auto& f : i.fields) {
        const bool desc = f->kind == FieldImpl::Kind::IndexField
                              ? f->descending
                              : (f->def.attributes & dbDescending) != 0;
        d.fields.push_back({f->def.name, desc});
    }
    return d;
}

// If the name is not in the table, nothing changes and the index stays pending. Otherwise it
// becomes a live view, and its pending field list is dropped because reads now come from the
// catalog.
void markIndexAppended(IndexImpl& i, const std::shared_ptr<DatabaseImpl>& db, const TableInfo& t)
{
    const int ii = t.indexIndex(i.def.name);
    if (ii < 0)
        return;
    i.database = db;
    i.tableId = t.id;
    i.indexId = t.indexes[static_cast<size_t>(ii)].id;
    i.appended = true;
    i.fields.clear();
}

void markFieldAppended(FieldImpl& f, const std::shared_ptr<DatabaseImpl>& db, const TableInfo& t)
{
    const int fi = t.fieldIndex(f.def.name);
    if (fi < 0)
        return;
    f.database = db;
    f.tableId = t.id;
    f.fieldId = t.fields[static_cast<size_t>(fi)].id;
    f.appended = true;
}

// Only Definition fields that are not yet appended are accepted. On an appended table, addField
// commits at once and the handle becomes a live view. On a pending table, only an empty name or a
// duplicate is rejected here; the full validation waits for createTable.
void TableDefFields::append(const Field& field)
{
    if (field.isNothing())
        invalid();
    const auto& f = Access::impl(field);
    if (f->kind != FieldImpl::Kind::Definition || f->appended)
        throw DaoError::make(errCannotAppend);
    if (td->appended) {
        Connection& c = connectionOf(td->database);
        c.addField(td->tableId, f->def);
        markFieldAppended(*f, td->database, *td->live());
        return;
    }
    if (f->def.name.isEmpty())
        throw DaoError::make(errInvalidName, f->def.name);
    for (const auto& existing : td->fields)
        if (sameName(existing->def.name, f->def.name))
            throw DaoError::make(errCannotAppend);
    td->fields.push_back(f);
}

} // namespace
} // namespace detail

// ---- Field ------------------------------------------------------------------------------

Field::Field() = default;
Field::~Field() = default;
Field::Field(std::shared_ptr<FieldImpl> impl) : m_impl(std::move(impl)) {}

// A null handle throws errObjectInvalid, and every member below goes through this.
static FieldImpl& fi(const std::shared_ptr<FieldImpl>& p)
{
    if (!p)
        invalid();
    return *p;
}

// Assigns the field's value, which works only for recordset fields.
Field& Field::operator=(const vb::Variant& value)
{
    setValue(value);
    return *this;
}

// Chooses the source for a read. Appended fields and recordset fields read live catalog info.
// Index key fields always read their copied def. Pending fields read def. keep holds the snapshot
// that info points into.
#define FIELD_READ(expr_live, expr_def)                                                            \
    {                                                                                              \
        FieldImpl& f = fi(m_impl);                                                                 \
        if (f.appended || f.kind == FieldImpl::Kind::Recordset) {                                  \
            if (f.kind == FieldImpl::Kind::IndexField)                                             \
                return expr_def;                                                                   \
            std::shared_ptr<const TableInfo> keep;                                                 \
            const FieldInfo& info = *f.live(&keep);                                                \
            return expr_live;                                                                      \
        }                                                                                          \
        return expr_def;                                                                           \
    }

QString Field::Name() const
{
    FIELD_READ(info.name, f.def.name)
}

// An index key field always answers from its def, whether or not it is appended. Other fields use
// the same source rule as FIELD_READ.
int Field::Type() const
{
    FieldImpl& f = fi(m_impl);
    if (f.kind == FieldImpl::Kind::IndexField && !f.appended)
        return f.def.type;
    if (f.appended || f.kind == FieldImpl::Kind::Recordset) {
        if (f.kind == FieldImpl::Kind::IndexField)
            return f.def.type;
        std::shared_ptr<const TableInfo> keep;
        return f.live(&keep)->type;
    }
    return f.def.type;
}

int Field::Size() const
{
    FieldImpl& f = fi(m_impl);
    if (f.appended || f.kind == FieldImpl::Kind::Recordset) {
        if (f.kind == FieldImpl::Kind::IndexField)
            return f.def.size;
        std::shared_ptr<const TableInfo> keep;
        return f.live(&keep)->size;
    }
    // For a pending field, the size matches the one declaredSize would store: 255 for text or
    // binary without an explicit size, otherwise sizeOfType with the given size.
    if (f.def.type == dbText || f.def.type == dbBinary)
        return f.def.sizeSet ? f.def.size : (f.def.type == dbText ? 255 : 255);
    return sizeOfType(f.def.type, f.def.size);
}

// An index key field reports only dbDescending. A live field adds dbVariableField for text, memo,
// binary and long binary, dbFixedField for anything else, and dbUpdatableField unless it is
// autoincrement. A pending field reports just the bits that were requested.
int Field::Attributes() const
{
    FieldImpl& f = fi(m_impl);
    if (f.kind == FieldImpl::Kind::IndexField)
        return f.descending ? dbDescending : 0;
    int base = 0;
    if (f.appended || f.kind == FieldImpl::Kind::Recordset) {
        std::shared_ptr<const TableInfo> keep;
        const FieldInfo& info = *f.live(&keep);
        base = info.attributes;
        const bool fixed = info.type != dbText && info.type != dbMemo && info.type != dbBinary &&
                           info.type != dbLongBinary;
        base |= fixed ? dbFixedField : dbVariableField;
        if (!(info.attributes & dbAutoIncrField))
            base |= dbUpdatableField;
        return base;
    }
    return f.def.attributes;
}

bool Field::AllowZeroLength() const
{
    FIELD_READ(info.allowZeroLength, f.def.allowZeroLength)
}
bool Field::Required() const {
    FIELD_READ(info.required, f.def.required)} QString Field::DefaultValue() const
{
    FIELD_READ(info.defaultValue, f.def.defaultValue)
}

int Field::OrdinalPosition() const
{
    {
        FieldImpl& f = fi(m_impl);
        // An appended index key field reports the ordinal of the underlying table field. It
        // returns 0 instead of throwing when the table or that field is gone.
        if (f.kind == FieldImpl::Kind::IndexField) {
            if (!f.appended)
                return f.def.ordinal;
            auto t = connectionOf(f.database).catalog()->findById(f.tableId);
            const int i = t ? t->fieldIndexById(f.fieldId) : -1;
            return i < 0 ? 0 : t->fields[static_cast<size_t>(i)].ordinal;
        }
    }
    FIELD_READ(info.ordinal, f.def.ordinal)
}

#undef FIELD_READ

namespace {

// Properties fixed once a field is appended.
FieldDef& editableDef(FieldImpl& f)
{
    // Recordset fields and read-only index key fields are refused as well as appended ones.
    if (f.appended || f.kind == FieldImpl::Kind::Recordset || f.readOnly)
        invalidOperation();
    return f.def;
}

void setLive(FieldImpl& f, Connection::FieldProperty p, const vb::Variant& v)
{
    // Writes through setFieldProperty in its own unit. Recordset fields and copied index key
    // fields are refused.
    if (f.kind == FieldImpl::Kind::Recordset || f.readOnly)
        invalidOperation();
    connectionOf(f.database).setFieldProperty(f.tableId, f.fieldId, p, v);
}

} // namespace

void Field::setName(const QString& name)
{
    editableDef(fi(m_impl)).name = name;
}
void Field::setType(int type)
{
    editableDef(fi(m_impl)).type = type;
}

void Field::setSize(int size)
{
    // Setting sizeSet makes declaredSize use this value instead of the 255 default.
    FieldDef& d = editableDef(fi(m_impl));
    d.size = size;
    d.sizeSet = true;
}

void Field::setAttributes(int attributes)
{
    FieldImpl& f = fi(m_impl);
    // For a pending index key field, only the dbDescending bit is kept, as the descending flag.
    if (f.kind == FieldImpl::Kind::IndexField && !f.appended) {
        f.descending = (attributes & dbDescending) != 0;
        return;
    }
    // Only what can be asked for; the fixed/variable bits follow the type.
    editableDef(f).attributes = attributes & dbAutoIncrField;
}

// On an appended field, these four setters write the catalog immediately. On a pending field, they
// edit def, which is used when the table or field is appended.
void Field::setAllowZeroLength(bool allow)
{
    FieldImpl& f = fi(m_impl);
    if (f.appended)
        setLive(f, Connection::FieldProperty::AllowZeroLength, vb::Variant(allow));
    else
        editableDef(f).allowZeroLength = allow;
}

void Field::setRequired(bool required)
{
    FieldImpl& f = fi(m_impl);
    if (f.appended)
        setLive(f, Connection::FieldProperty::Required, vb::Variant(required));
    else
        editableDef(f).required = required;
}

void Field::setDefaultValue(const QString& expression)
{
    FieldImpl& f = fi(m_impl);
    if (f.appended)
        setLive(f, Connection::FieldProperty::DefaultValue, vb::Variant::fromString(expression));
    else
        editableDef(f).defaultValue = expression;
}

void Field::setOrdinalPosition(int position)
{
    FieldImpl& f = fi(m_impl);
    if (f.appended) {
        // The position travels as a 32-bit long variant, and setFieldProperty converts it with
        // CInt.
        setLive(f, Connection::FieldProperty::OrdinalPosition,
                vb::Variant::fromLong(static_cast<qint32>(position)));
    } else {
        FieldDef& d = editableDef(f);
        d.ordinal = position;
        d.ordinalSet = true;
    }
}

// Only recordset fields carry values. The recordset is checked and the column resolved again on
// every read or write.
vb::Variant Field::Value() const
{
    FieldImpl& f = fi(m_impl);
    if (f.kind != FieldImpl::Kind::Recordset)
        invalidOperation();
    if (!f.recordset)
        invalid();
    f.recordset->check();
    return f.recordset->value(f.recordset->resolve(f));
}

void Field::setValue(const vb::Variant& value)
{
    FieldImpl& f = fi(m_impl);
    if (f.kind != FieldImpl::Kind::Recordset)
        invalidOperation();
    if (!f.recordset)
        invalid();
    f.recordset->check();
    f.recordset->setValue(f.recordset->resolve(f), value);
}

// ---- Fields -------------------------------------------------------------------------------

Fields::Fields() = default;
Fields::~Fields() = default;
Fields::Fields(std::shared_ptr<FieldCollection> impl) : m_impl(std::move(impl)) {}

static FieldCollection& fc(const std::shared_ptr<FieldCollection>& p)
{
    if (!p)
        invalid();
    return *p;
}

int Fields::Count() const
{
    return fc(m_impl).count();
}
Field Fields::Item(int index) const
{
    return fc(m_impl).item(index);
}
Field Fields::Item(const QString& name) const
{
    return fc(m_impl).item(name);
}
void Fields::Append(const Field& field)
{
    fc(m_impl).append(field);
}
void Fields::Delete(const QString& name)
{
    fc(m_impl).remove(name);
}
// Only checks the handle. The collection has nothing of its own to reload.
void Fields::Refresh()
{
    fc(m_impl);
}

dao::Fields Recordset::Fields() const
{
    if (!m_impl)
        invalid();
    // The returned collection shares the recordset, so it reflects the recordset's table at each
    // call.
    m_impl->check();
    auto c = std::make_shared<RecordsetFields>();
    c->rs = m_impl;
    return Access::make<dao::Fields>(std::shared_ptr<FieldCollection>(c));
}

// ---- Index --------------------------------------------------------------------------------

Index::Index() = default;
Index::~Index() = default;
Index::Index(std::shared_ptr<IndexImpl> impl) : m_impl(std::move(impl)) {}

static IndexImpl& ii(const std::shared_ptr<IndexImpl>& p)
{
    if (!p)
        invalid();
    return *p;
}

// Once an index is appended, all its properties are fixed.
static IndexDef& editableIndex(IndexImpl& i)
{
    if (i.appended)
        invalidOperation();
    return i.def;
}

#define INDEX_READ(member)                                                                         \
    IndexImpl& i = ii(m_impl);                                                                     \
    if (i.appended) {                                                                              \
        std::shared_ptr<const TableInfo> keep;                                                     \
        return i.live(&keep)->member;                                                              \
    }                                                                                              \
    return i.def.member;

QString Index::Name() const
{
    INDEX_READ(name)
}
bool Index::Primary() const
{
    INDEX_READ(primary)
}
bool Index::IgnoreNulls() const
{
    INDEX_READ(ignoreNulls)
}
#undef INDEX_READ

// A pending primary index reports itself as unique, matching what writeIndex will store. Required
// below follows the same rule.
bool Index::Unique() const
{
    IndexImpl& i = ii(m_impl);
    if (i.appended) {
        std::shared_ptr<const TableInfo> keep;
        return i.live(&keep)->unique;
    }
    return i.def.unique || i.def.primary;
}

bool Index::Required() const
{
    IndexImpl& i = ii(m_impl);
    if (i.appended) {
        std::shared_ptr<const TableInfo> keep;
        return i.live(&keep)->required;
    }
    return i.def.required || i.def.primary;
}

void Index::setName(const QString& name)
{
    editableIndex(ii(m_impl)).name = name;
}
void Index::setPrimary(bool primary)
{
    editableIndex(ii(m_impl)).primary = primary;
}
void Index::setUnique(bool unique)
{
    editableIndex(ii(m_impl)).unique = unique;
}
void Index::setIgnoreNulls(bool ignore)
{
    editableIndex(ii(m_impl)).ignoreNulls = ignore;
}
void Index::setRequired(bool required)
{
    editableIndex(ii(m_impl)).required = required;
}

dao::Fields Index::Fields() const
{
    // The collection shares the IndexImpl, so appends made through it go into that index's pending
    // list.
    auto c = std::make_shared<IndexFields>();
    c->idx = m_impl;
    ii(m_impl);
    return Access::make<dao::Fields>(std::shared_ptr<FieldCollection>(c));
}

// Makes a standalone key field. It is tied to no index until it is appended to an index's Fields.
// A size of 0 leaves sizeSet false.
Field Index::CreateField(const QString& name, int type, int size)
{
    ii(m_impl);
    auto f = std::make_shared<FieldImpl>();
    f->kind = FieldImpl::Kind::IndexField;
    f->def.name = name;
    f->def.type = type;
    f->def.size = size;
    f->def.sizeSet = size != 0;
    return Access::make<Field>(f);
}

// ---- Indexes ------------------------------------------------------------------------------

Indexes::Indexes() = default;
Indexes::~Indexes() = default;
Indexes::Indexes(std::shared_ptr<IndexCollection> impl) : m_impl(std::move(impl)) {}

static TableDefImpl& indexesOwner(const std::shared_ptr<IndexCollection>& p)
{
    if (!p || !p->table)
        invalid();
    return *p->table;
}

int Indexes::Count() const
{
    TableDefImpl& t = indexesOwner(m_impl);
    if (t.appended)
        return static_cast<int>(t.live()->indexes.size());
    return static_cast<int>(t.indexes.size());
}

// Builds a new live handle on every call, identified by table id and index id.
static Index liveIndex(TableDefImpl& t, const TableInfo& info, size_t i)
{
    auto impl = std::make_shared<IndexImpl>();
    impl->database = t.database;
    impl->tableId = info.id;
    impl->indexId = info.indexes[i].id;
    impl->appended = true;
    return Access::make<Index>(impl);
}

Index Indexes::Item(int index) const
{
    TableDefImpl& t = indexesOwner(m_impl);
    if (t.appended) {
        auto info = t.live();
        if (index < 0 || index >= static_cast<int>(info->indexes.size()))
            throw DaoError::make(errItemNotFound);
        return liveIndex(t, *info, static_cast<size_t>(index));
    }
    if (index < 0 || index >= static_cast<int>(t.indexes.size()))
        throw DaoError::make(errItemNotFound);
    return Access::make<Index>(t.indexes[static_cast<size_t>(index)]);
}

Index Indexes::Item(const QString& name) const
{
    TableDefImpl& t = indexesOwner(m_impl);
    if (t.appended) {
        auto info = t.live();
        const int i = info->indexIndex(name);
        if (i < 0)
            throw DaoError::make(errItemNotFound);
        return liveIndex(t, *info, static_cast<size_t>(i));
    }
    for (const auto& i : t.indexes)
        if (sameName(i->def.name, name))
            return Access::make<Index>(i);
    throw DaoError::make(errItemNotFound);
}

// On an appended table, the index is created at once from indexDefOf and the handle becomes a live
// view. On a pending table, only duplicate names are rejected here; writeIndex checks the rest
// when the table is appended.
void Indexes::Append(const Index& index)
{
    TableDefImpl& t = indexesOwner(m_impl);
    if (index.isNothing())
        invalid();
    const auto& impl = Access::impl(index);
    if (impl->appended)
        throw DaoError::make(errCannotAppend);
    if (t.appended) {
        connectionOf(t.database).addIndex(t.tableId, indexDefOf(*impl));
        markIndexAppended(*impl, t.database, *t.live());
        return;
    }
    for (const auto& existing : t.indexes)
        if (sameName(existing->def.name, impl->def.name))
            throw DaoError::make(errIndexExists);
    t.indexes.push_back(impl);
}

void Indexes::Delete(const QString& name)
{
    TableDefImpl& t = indexesOwner(m_impl);
    if (t.appended) {
        connectionOf(t.database).deleteIndex(t.tableId, name);
        return;
    }
    for (auto it = t.indexes.begin(); it != t.indexes.end(); ++it)
        if (sameName((*it)->def.name, name)) {
            t.indexes.erase(it);
            return;
        }
    throw DaoError::make(errItemNotFound);
}

void Indexes::Refresh()
{
    indexesOwner(m_impl);
}

// ---- TableDef ------------------------------------------------------------------------------

TableDef::TableDef() = default;
TableDef::~TableDef() = default;
TableDef::TableDef(std::shared_ptr<TableDefImpl> impl) : m_impl(std::move(impl)) {}

static TableDefImpl& tdi(const std::shared_ptr<TableDefImpl>& p)
{
    if (!p)
        invalid();
    return *p;
}

QString TableDef::Name() const
{
    TableDefImpl& t = tdi(m_impl);
    return t.appended ? t.live()->name : t.name;
}

void TableDef::setName(const QString& name)
{
    TableDefImpl& t = tdi(m_impl);
    if (t.appended)
        invalidOperation();
    t.name = name;
}

// A pending table reports 0 attributes, and RecordCount below likewise reports 0 until the table
// is appended.
int TableDef::Attributes() const
{
    TableDefImpl& t = tdi(m_impl);
    return t.appended ? t.live()->attributes : 0;
}

int TableDef::RecordCount() const
{
    TableDefImpl& t = tdi(m_impl);
    if (!t.appended)
        return 0;
    return connectionOf(t.database).recordCount(*t.live());
}

dao::Fields TableDef::Fields() const
{
    tdi(m_impl);
    auto c = std::make_shared<TableDefFields>();
    c->td = m_impl;
    return Access::make<dao::Fields>(std::shared_ptr<FieldCollection>(c));
}

dao::Indexes TableDef::Indexes() const
{
    tdi(m_impl);
    auto c = std::make_shared<IndexCollection>();
    c->table = m_impl;
    return Access::make<dao::Indexes>(c);
}

// A size of 0 leaves sizeSet false, so the stored size falls back to declaredSize's default. The
// field belongs to no table until it is appended to a Fields collection.
Field TableDef::CreateField(const QString& name, int type, int size)
{
    tdi(m_impl);
    auto f = std::make_shared<FieldImpl>();
    f->kind = FieldImpl::Kind::Definition;
    f->def.name = name;
    f->def.type = type;
    if (size != 0) {
        f->def.size = size;
        f->def.sizeSet = true;
    }
    return Access::make<Field>(f);
}

Index TableDef::CreateIndex(const QString& name)
{
    tdi(m_impl);
    auto i = std::make_shared<IndexImpl>();
    i->def.name = name;
    return Access::make<Index>(i);
}

// ---- TableDefs ------------------------------------------------------------------------------

TableDefs::TableDefs() = default;
TableDefs::~TableDefs() = default;
TableDefs::TableDefs(std::shared_ptr<TableDefCollection> impl) : m_impl(std::move(impl)) {}

// The database is checked on every use, not once when the collection is made.
static DatabaseImpl& tablesOwner(const std::shared_ptr<TableDefCollection>& p)
{
    if (!p || !p->database)
        invalid();
    p->database->check();
    return *p->database;
}

static TableDef liveTable(const std::shared_ptr<DatabaseImpl>& db, const TableInfo& t)
{
    auto impl = std::make_shared<TableDefImpl>();
    impl->database = db;
    impl->tableId = t.id;
    impl->appended = true;
    return Access::make<TableDef>(impl);
}

int TableDefs::Count() const
{
    return static_cast<int>(tablesOwner(m_impl).connection().catalog()->tables.size());
}

TableDef TableDefs::Item(int index) const
{
    auto cat = tablesOwner(m_impl).connection().catalog();
    if (index < 0 || index >= static_cast<int>(cat->tables.size()))
        throw DaoError::make(errItemNotFound);
    return liveTable(m_impl->database, *cat->tables[static_cast<size_t>(index)]);
}

TableDef TableDefs::Item(const QString& name) const
{
    auto t = tablesOwner(m_impl).connection().catalog()->find(name);
    if (!t)
        throw DaoError::make(errItemNotFound);
    return liveTable(m_impl->database, *t);
}

// Gathers the pending fields and indexes into plain definitions and creates everything in one unit
// through createTable. It then finds the new table by name and turns the TableDef and each of its
// fields and indexes into live views. If createTable throws, the TableDef stays pending.
void TableDefs::Append(const TableDef& tableDef)
{
    DatabaseImpl& d = tablesOwner(m_impl);
    if (tableDef.isNothing())
        invalid();
    TableDefImpl& t = *Access::impl(tableDef);
    if (t.appended)
        throw DaoError::make(errCannotAppend);
    std::vector<FieldDef> fields;
    for (const auto& f : t.fields)
        fields.push_back(f->def);
    std::vector<IndexDef> indexes;
    for (const auto& i : t.indexes)
        indexes.push_back(indexDefOf(*i));
    Connection& c = d.connection();
    c.createTable(t.name, fields, indexes);
    // changeDefinitions forgot the catalog after committing, so this lookup reads a catalog that
    // contains the new table.
    auto info = c.catalog()->find(t.name);
    if (!info)
        invalid();
    t.database = m_impl->database;
    t.tableId = info->id;
    t.appended = true;
    for (const auto& f : t.fields)
        markFieldAppended(*f, t.database, *info);
    for (const auto& i : t.indexes)
        markIndexAppended(*i, t.database, *info);
    // The pending lists are no longer needed, because reads now go to the catalog. Field and Index
    // handles the caller already holds were marked above and keep working.
    t.fields.clear();
    t.indexes.clear();
}

void TableDefs::Delete(const QString& name)
{
    // deleteTable applies its own read-only, system-table and open-table checks.
    tablesOwner(m_impl).connection().deleteTable(name);
}

void TableDefs::Refresh()
{
    tablesOwner(m_impl);
}

dao::TableDefs Database::TableDefs() const
{
    if (!m_impl)
        invalid();
    m_impl->check();
    auto c = std::make_shared<TableDefCollection>();
    c->database = m_impl;
    return Access::make<dao::TableDefs>(c);
}

TableDef Database::CreateTableDef(const QString& name)
{
    if (!m_impl)
        invalid();
    m_impl->check();
    // The new definition has a database but is not appended. Nothing is written until
    // TableDefs::Append.
    auto t = std::make_shared<TableDefImpl>();
    t->name = name;
    t->database = m_impl;
    return Access::make<TableDef>(t);
}

} // namespace dao
