#pragma once
// Whether another process holds a database file's write lock at this moment:
// the engine's own answer, asked without waiting. (A connection of the
// engine's own: the engine keeps this process's other connections' locks on
// the file when it closes.)

#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace testsupport {

inline bool writeLockHeld(const QString& file)
{
    sqlite3* db = nullptr;
    bool held = false;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        held = rc == SQLITE_BUSY;
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return held;
}

} // namespace testsupport
