#pragma once
// Table definitions kept as text (schema/<database file>.schema): parsing, and
// building tables and databases from them.
//
//   database ZULQOX.MDB
//   table QOXTAGS
//     field QOXTAG Long
//     field NAME Text 30 zerolength required default="ABC"
//     index PrimaryKey primary unique : QOXTAG
//     index CONOJOB : CONO, JOBNO, LDATE desc
//
// Field order is ordinal order, index order is creation order; names keep their
// case and are matched without regard to it.

#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace dao {

// A malformed schema text: the message names the source and the line.
class SchemaError : public std::runtime_error
{
public:
    explicit SchemaError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

struct SchemaField
{
    QString name;
    int type = dbText;
    int size = 0; // DAO Size (Text: as written; others: the type's size)
    bool allowZeroLength = false;
    bool required = false;
    bool autoIncrement = false;
    QString defaultValue; // the engine's expression text ("" none, "0", "True", "\"ABC\"")
};

struct SchemaIndexField
{
    QString name;
    bool descending = false;
};

struct SchemaIndex
{
    QString name;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    std::vector<SchemaIndexField> fields;
};

struct SchemaTable
{
    QString name;
    std::vector<SchemaField> fields;
    std::vector<SchemaIndex> indexes;

    const SchemaField* field(const QString& name) const; // any case; nullptr when missing
    const SchemaIndex* index(const QString& name) const;
};

struct Schema
{
    QString databaseName; // the file name the database is created under
    std::vector<SchemaTable> tables;

    const SchemaTable* table(const QString& name) const; // any case; nullptr when missing
    QStringList tableNames() const;                      // file order
};

// Parses schema text; `sourceName` only labels error messages.
Schema parseSchema(const QString& text, const QString& sourceName = QString());
// Reads and parses a schema file (a native path). SchemaError when unreadable.
Schema loadSchemaFile(const QString& nativePath);
// The schema of one database from a folder of schema files:
// <folder>/<databaseFileName>.schema, the file name matched without regard to case.
Schema loadSchema(const QString& schemaFolder, const QString& databaseFileName);

// A new, unappended table definition with the table's fields and indexes.
TableDef buildTableDef(Database& db, const SchemaTable& table);
// Appends the tables (all when `tables` is empty) to an open database.
void createTables(Database& db, const Schema& schema, const QStringList& tables = {});
// Creates the database file at `path` (Windows or native form) with the
// general collating order and the schema's tables (all when `tables` is empty),
// in the given workspace (the default one when Nothing). The database stays open.
Database createDatabase(const Schema& schema, const QString& path, const QStringList& tables = {},
                        Workspace workspace = Workspace());

// The DAO type code of a type name of the schema format ("Long" -> dbLong), 0 when unknown;
// and back.
int typeFromName(const QString& name);
QString typeName(int type);
// The engine's Size of a type (Text: 0 here; its size is declared).
int typeSize(int type);

} // namespace dao
