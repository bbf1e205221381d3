#include "library/DatabaseHelpers.h"

#include "library/SuiteLookups.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemError.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

#include <cmath>
#include <utility>

namespace {

const QString kHelperCrLf = QStringLiteral("\r\n");

// The most pairs each procedure takes, and the most fields and index fields a
// table definition may have for vqZap to rebuild it.
constexpr int kSeekKeys = 6;
constexpr int kInboundsKeys = 9;
constexpr int kNextBookmarkKeys = 5;
constexpr int kZapMaxItems = 201;

constexpr int errSubscriptOutOfRange = 9;
constexpr int errInternal = 51;

// The pairs of a key list up to the first key not given; more than `most` pairs
// is a call the procedure cannot take.
int countKeys(const KeyList& keys, int most)
{
    int n = 0;
    while (n < static_cast<int>(keys.size()) && keys[static_cast<size_t>(n)].key)
        ++n;
    if (n > most)
        throw vb::RuntimeError(vb::errInvalidProcedureCall);
    return n;
}

void criticalMessage(const QString& prompt, const QString& title)
{
    vb::MsgBox(prompt, vb::vbOKOnly + vb::vbCritical, title);
}

// Whether the current record is one this recordset deleted (known without
// asking the engine).
bool standsOnDeletedRecord(const dao::Recordset& rs)
{
    try {
        (void)rs.Bookmark();
        return false;
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::errRecordDeleted)
            return true;
        throw;
    }
}

} // namespace

CaughtError vqCaughtError()
{
    try {
        throw;
    } catch (const vb::RuntimeError& e) {
        return {e.number(), e.description()};
    } catch (const files::FileSystemError& e) {
        return {e.number(), e.description()};
    } catch (const std::exception& e) {
        return {errInternal, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {errInternal, QStringLiteral("Internal error")};
    }
}

vb::Variant vqTypedEmptyValue(int daoType, int size)
{
    switch (daoType) {
    case dao::dbBoolean:
        return vb::Variant::fromBoolean(false);
    case dao::dbByte:
    case dao::dbInteger:
        return vb::Variant::fromInteger(0);
    case dao::dbLong:
        return vb::Variant::fromLong(0);
    case dao::dbCurrency:
        return vb::Variant::fromCurrency(vb::Currency());
    case dao::dbSingle:
        return vb::Variant::fromSingle(0.0f);
    case dao::dbDouble:
        return vb::Variant::fromDouble(0.0);
    case dao::dbDate:
        return vb::Variant::fromDate(vb::CDate(vb::Variant("01/01/1900")));
    case dao::dbText:
        return vb::Variant::fromString(vb::Space(size));
    case dao::dbLongBinary:
    case dao::dbMemo:
    case dao::dbGUID:
        return vb::Variant::fromString(QStringLiteral(" "));
    default:
        return vb::Variant();
    }
}

vb::Variant vqNullCheck(const dao::Field& field)
{
    // Read before the trap: a field that is not there is the caller's error.
    const int type = field.Type();
    const int size = field.Size();
    const QString name = field.Name();
    try {
        vb::Variant value = field.Value();
        if (!value.isNull())
            return value;
        return vqTypedEmptyValue(type, size);
    } catch (...) {
        if (LookupErrorsRaise::active())
            throw;
        const CaughtError e = vqCaughtError();
        criticalMessage(QStringLiteral("Error Encountered In Function: vqNullCheck() Field: ") +
                            name + kHelperCrLf + QStringLiteral("Error Number: ") +
                            QString::number(e.number) + kHelperCrLf + QStringLiteral("Error: ") +
                            e.description,
                        QStringLiteral("vq NullCheck Error"));
        if (type == dao::dbDate)
            return vb::Variant::fromString(QStringLiteral("  /  /  "));
        return vqTypedEmptyValue(type, size);
    }
}

QString fieldText(const dao::Recordset& rs, const QString& field)
{
    return vb::CStr(vqNullCheck(rs.Fields(field)));
}

QString fieldText(const dao::Field& field)
{
    return vb::CStr(vqNullCheck(field));
}

qint16 fieldInteger(const dao::Recordset& rs, const QString& field)
{
    return fieldInteger(rs.Fields(field));
}

qint16 fieldInteger(const dao::Field& field)
{
    return vb::CInt(vqNullCheck(field));
}

float fieldSingle(const dao::Recordset& rs, const QString& field)
{
    return fieldSingle(rs.Fields(field));
}

float fieldSingle(const dao::Field& field)
{
    return vb::CSng(vqNullCheck(field));
}

bool findJobSiteRow(dao::Recordset& dbpaths, qint16 tag)
{
    if (dbpaths.RecordCount() == 0)
        return false;
    for (dbpaths.MoveFirst(); !dbpaths.EOF_(); dbpaths.MoveNext()) {
        const vb::Variant dbTag = dbpaths.Fields(QStringLiteral("DBTAG")).Value();
        if (dbTag.isNull())
            continue;
        // As the run time's CInt takes it (half to even), without its overflow.
        const double whole = std::nearbyint(vb::CDbl(dbTag));
        if (whole == tag)
            return true;
    }
    return false;
}

QString vqSeek(dao::Recordset& rs, const QString& indexName, const KeyList& keys)
{
    try {
        const int n = countKeys(keys, kSeekKeys);
        if (n == 0)
            throw vb::RuntimeError(vb::errInvalidProcedureCall);
        std::vector<vb::Variant> values;
        values.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const KeyPair& pair = keys[static_cast<size_t>(i)];
            if (pair.field.isNothing())
                throw dao::DaoError::make(dao::errObjectInvalid);
            values.push_back(*pair.key);
        }
        // The Seek places the recordset: setting the index it already has
        // would only move it to the first record first.
        if (rs.Index().compare(indexName, Qt::CaseInsensitive) != 0)
            rs.setIndex(indexName);
        rs.Seek(QStringLiteral(">="), values);
        if (rs.NoMatch())
            return QString();
        // The engine matched without regard to case and on a partial key: only an
        // exact match of every key counts.
        for (int i = 0; i < n; ++i) {
            const KeyPair& pair = keys[static_cast<size_t>(i)];
            if (!(pair.field.Value() == *pair.key))
                return QString();
        }
        return rs.Bookmark();
    } catch (...) {
        if (LookupErrorsRaise::active())
            throw;
        criticalMessage(QStringLiteral("Error: vqSeek Function ") + indexName,
                        QStringLiteral("Error"));
        return QString();
    }
}

// A recordset that stands on a record has records: the count is asked only
// when the record it stands on was deleted here, where an empty table
// answers False before any field is read.
bool vqInbounds(dao::Recordset& rs, const KeyList& keys)
{
    try {
        if (rs.BOF() || rs.EOF_())
            return false;
        if (standsOnDeletedRecord(rs) && rs.RecordCount() == 0)
            return false;
        const int n = countKeys(keys, kInboundsKeys);
        for (int i = 0; i < n; ++i) {
            const KeyPair& pair = keys[static_cast<size_t>(i)];
            if (!(vqNullCheck(pair.field) == *pair.key))
                return false;
        }
        return true;
    } catch (...) {
        if (LookupErrorsRaise::active())
            throw;
        criticalMessage(QStringLiteral("Error: vqInbounds"), QStringLiteral("Error"));
        return false;
    }
}

QString vqNextBookmark(dao::Recordset& rs, const QString& bookmark, const KeyList& keys)
{
    countKeys(keys, kNextBookmarkKeys);
    rs.setBookmark(bookmark);
    rs.MoveNext();
    if (vqInbounds(rs, keys))
        return rs.Bookmark();
    rs.setBookmark(bookmark);
    rs.MovePrevious();
    if (vqInbounds(rs, keys))
        return rs.Bookmark();
    return QStringLiteral(" ");
}

bool vqZap(const QString& folder, const QString& databaseFile, dao::Recordset& rs)
{
    QString table;
    try {
        table = rs.Name();
        if (rs.RecordCount() == 0)
            return true;
        rs.Close();

        DatabaseSession session(QStringLiteral("wksTEMP"), vqDatabasePath(folder, databaseFile));
        dao::Database& db = session.database();

        // The definition as it is rebuilt: fields by name, type and size; indexes by
        // name with their fields in key order.
        struct FieldDef
        {
            QString name;
            int type;
            int size;
        };
        std::vector<FieldDef> fields;
        std::vector<QString> indexNames;
        std::vector<std::pair<QString, QString>> indexFields;
        {
            const dao::TableDef def = db.TableDefs(table);
            const dao::Fields defFields = def.Fields();
            for (int i = 0; i < defFields.Count(); ++i) {
                if (static_cast<int>(fields.size()) >= kZapMaxItems)
                    throw vb::RuntimeError(errSubscriptOutOfRange,
                                           QStringLiteral("Subscript out of range"));
                const dao::Field f = defFields.Item(i);
                fields.push_back({f.Name(), f.Type(), f.Size()});
            }
            const dao::Indexes defIndexes = def.Indexes();
            for (int i = 0; i < defIndexes.Count(); ++i) {
                const dao::Index ix = defIndexes.Item(i);
                const QString name = vb::Trim(ix.Name());
                indexNames.push_back(name);
                const dao::Fields keyFields = ix.Fields();
                for (int k = 0; k < keyFields.Count(); ++k) {
                    if (static_cast<int>(indexFields.size()) >= kZapMaxItems)
                        throw vb::RuntimeError(errSubscriptOutOfRange,
                                               QStringLiteral("Subscript out of range"));
                    indexFields.emplace_back(name, keyFields.Item(k).Name());
                }
            }
        }

        // Drop and rebuild as one unit: on any failure the workspace is closed
        // inside the transaction and the table comes back as it was.
        session.workspace().BeginTrans();
        db.TableDefs().Delete(table);
        dao::TableDef rebuilt = db.CreateTableDef(table);
        for (const FieldDef& f : fields) {
            dao::Field nf = rebuilt.CreateField(f.name, f.type, f.size);
            rebuilt.Fields().Append(nf);
            if (f.type == dao::dbText || f.type == dao::dbMemo)
                nf.setAllowZeroLength(true);
        }
        db.TableDefs().Append(rebuilt);
        size_t next = 0;
        for (const QString& name : indexNames) {
            dao::Index ix = rebuilt.CreateIndex(name);
            while (next < indexFields.size() && indexFields[next].first == name) {
                ix.Fields().Append(ix.CreateField(indexFields[next].second));
                ++next;
            }
            rebuilt.Indexes().Append(ix);
        }
        session.workspace().CommitTrans();
        session.close();
        return true;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        criticalMessage(QStringLiteral("Cannot Empty the Table: ") + table + kHelperCrLf +
                            QStringLiteral("Error: ") + e.description,
                        QStringLiteral("Error: vqZap"));
        return false;
    }
}

QString vqDir(const QString& path)
{
    const bool inRun = LookupErrorsRaise::active();
    try {
        // A folder that is not there is a look-up that failed, not an empty
        // folder: the files layer says which.
        LookupErrorsRaise failuresRaise;
        return files::Dir(path, files::vbNormal);
    } catch (const files::FileSystemError&) {
        // " " reads as "no such file" to every caller: a run must not bill or
        // change definitions on a folder it could not read.
        if (inRun)
            throw;
        return QStringLiteral(" ");
    }
}

QString vqDatabasePath(const QString& folder, const QString& databaseFile,
                       const QString& defaultFile)
{
    const QString file = databaseFile.isEmpty() ? defaultFile : databaseFile;
    const QString trimmed = vb::Trim(folder);
    if (trimmed.isEmpty())
        return file;
    return trimmed + QStringLiteral("\\") + file;
}

bool vqBlankFolderPath(const QString& databasePath)
{
    const qsizetype slash = databasePath.lastIndexOf(u'\\');
    return slash >= 0 && vb::Trim(databasePath.left(slash)).isEmpty();
}

QString vqDataFolderNotSetText()
{
    return QStringLiteral("The folder of the database is not set.");
}

namespace {

// The path a session may open: one under a blank folder tells the user and
// raises errDataFolderNotSet before anything is opened.
const QString& checkedDatabasePath(const QString& databasePath)
{
    if (vqBlankFolderPath(databasePath)) {
        const QString file = databasePath.mid(databasePath.lastIndexOf(u'\\') + 1);
        zulCannotFindDatabase(QString(), file, QStringLiteral(" "));
        throw vb::RuntimeError(errDataFolderNotSet, vqDataFolderNotSetText());
    }
    return databasePath;
}

} // namespace

DatabaseSession::DatabaseSession(const QString& workspaceName, const QString& databasePath)
    : dao::Session(workspaceName, checkedDatabasePath(databasePath))
{
}

dao::Recordset DatabaseSession::openTable(const QString& table, const QString& indexName,
                                          int options, int lockEdit)
{
    dao::Recordset rs = database().OpenRecordset(table, dao::dbOpenTable, options, lockEdit);
    if (!indexName.isEmpty())
        rs.setIndex(indexName);
    return rs;
}
