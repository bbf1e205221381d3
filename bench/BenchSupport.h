#pragma once
// What both benchmarks share: the folder their databases live in for the run,
// and reading one number off the engine's own catalog with a bare statement.

#include <QByteArray>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace bench {

inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QByteArray physical(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    QByteArray out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QByteArray::number(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return out;
}

} // namespace bench
