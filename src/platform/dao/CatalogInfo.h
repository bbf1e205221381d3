#pragma once
// Inside the database layer: the catalog's definitions as read (tables,
// fields, indexes), the definitions to create, and the physical names.

#include "platform/dao/Dao.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace dao::detail {

// ---- the catalog --------------------------------------------------------------------

struct FieldInfo
{
    qint64 id = 0;
    QString name;
    QByteArray column; // physical column name
    int type = dbText;
    int size = 0;
    int ordinal = 0;
    bool allowZeroLength = false;
    bool required = false;
    QString defaultValue;
    int attributes = 0;
};

struct IndexFieldInfo
{
    int field = 0; // position in TableInfo::fields
    bool descending = false;
};

struct IndexInfo
{
    qint64 id = 0;
    QString name;
    QByteArray physical; // physical index name
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    std::vector<IndexFieldInfo> fields;
    QByteArray filter; // for IgnoreNulls: the partial index's condition
};

struct TableInfo
{
    qint64 id = 0;
    QString name;
    QByteArray physical;
    int attributes = 0;
    bool system = false;
    std::vector<FieldInfo> fields;  // ordinal order
    std::vector<IndexInfo> indexes; // creation order

    int fieldIndex(const QString& name) const; // -1 when missing
    int indexIndex(const QString& name) const; // -1 when missing
    int fieldIndexById(qint64 id) const;
};

struct Catalog
{
    qint64 version = -1;
    std::vector<std::shared_ptr<const TableInfo>> tables; // case-insensitive name order
    std::shared_ptr<const TableInfo> find(const QString& name) const;
    std::shared_ptr<const TableInfo> findById(qint64 id) const;
};

// ---- definitions to create ------------------------------------------------------------

struct FieldDef
{
    QString name;
    int type = 0;
    int size = 0;
    bool sizeSet = false;
    int ordinal = 0;
    bool ordinalSet = false;
    bool allowZeroLength = false;
    bool required = false;
    QString defaultValue;
    int attributes = 0;
};

struct IndexFieldDef
{
    QString name;
    bool descending = false;
};

struct IndexDef
{
    QString name;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
    bool required = false;
    std::vector<IndexFieldDef> fields;
};

// The marker row that makes a SQLite file a database of this layer.
inline constexpr const char* kFormatName = "Format";
inline constexpr const char* kFormatValue = "Tavrilo database 1";

// Physical names of a table, field and index by catalog id.
QByteArray physicalTable(qint64 id);
QByteArray physicalField(qint64 id);
QByteArray physicalIndex(qint64 id);

} // namespace dao::detail
