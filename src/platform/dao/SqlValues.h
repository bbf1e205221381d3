#pragma once
// Inside the database layer: values as SQLite keeps them and their
// conversions to the engine's types, names compared as the engine compares
// them, the text collation, and the engine error of an SQLite result code.

#include "platform/dao/Dao.h"

#include <QByteArray>
#include <QString>

struct sqlite3;

namespace dao::detail {

// ---- values as SQLite keeps them ----------------------------------------------------

struct SqlValue
{
    enum Kind : unsigned char { Null, Int, Real, Text, Blob };
    Kind kind = Null;
    qint64 i = 0;
    double d = 0;
    QByteArray bytes; // Text (UTF-8) and Blob

    static SqlValue null() { return {}; }
    static SqlValue integer(qint64 v)
    {
        SqlValue s;
        s.kind = Int;
        s.i = v;
        return s;
    }
    static SqlValue real(double v)
    {
        SqlValue s;
        s.kind = Real;
        s.d = v;
        return s;
    }
    static SqlValue text(QByteArray utf8)
    {
        SqlValue s;
        s.kind = Text;
        s.bytes = std::move(utf8);
        return s;
    }
    static SqlValue blob(QByteArray b)
    {
        SqlValue s;
        s.kind = Blob;
        s.bytes = std::move(b);
        return s;
    }
    bool isNull() const { return kind == Null; }
    bool operator==(const SqlValue& o) const;
};

// ---- conversions -----------------------------------------------------------------------

// The Variant a stored value reads as, by field type.
vb::Variant toVariant(const SqlValue& v, int type);
// The stored form of a value already converted to the field's type.
SqlValue toSql(const vb::Variant& v, int type);
// Converts a value to a field's type: 3421 when it cannot be converted;
// *overflow set (and the value returned unchanged) when it does not fit.
vb::Variant convertToField(const vb::Variant& v, int type, bool* overflow);
// The value of a DefaultValue expression for a field type (Null when none).
vb::Variant evaluateDefault(const QString& expression, int type);
// The engine's Size of a type.
int sizeOfType(int type, int declared);
bool validType(int type);
// SQL declaration of a column of a type.
QByteArray columnDecl(int type);
QByteArray quoteId(const QByteArray& id);

// Registers the collation that orders and matches text without regard to case.
void registerCollation(sqlite3* db);
// Compares two UTF-8 texts as the indexes do (exposed for tests of the order).
int compareText(const char* a, int na, const char* b, int nb);

// Raises the engine error that an SQLite result code stands for.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& context);

// Case-insensitive name comparison for tables, fields and indexes.
bool sameName(const QString& a, const QString& b);
int compareNames(const QString& a, const QString& b);

} // namespace dao::detail
