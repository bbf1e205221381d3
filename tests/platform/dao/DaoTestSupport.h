#pragma once
// Small databases for the engine layer's tests, each in its own temporary folder.

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/dao/SqlValues.h"
#include "support/ErrorNumbers.h"
#include "support/StoppedProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace daotest {

using testsupport::StoppedProcess;

// Expects `body` to raise the engine error `number`.
#define EXPECT_DAO_ERROR(expectedNumber, body)                                                     \
    EXPECT_ERROR_NUMBER(dao::DaoError, expectedNumber, body)

class DaoTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Creates a database from schema text (without the "database" line).
    dao::Database makeDb(const QString& file, const QString& tables,
                         dao::Workspace ws = dao::Workspace())
    {
        const dao::Schema s =
            dao::parseSchema(QStringLiteral("database ") + file + QStringLiteral("\n") + tables);
        return dao::createDatabase(s, path(file), {}, ws);
    }

    QTemporaryDir m_dir;
};

// How long another process of these tests may take at most, however loaded
// the machine: should the test never let it go on, its alarm ends it.
constexpr unsigned kOtherProcessSeconds = 120;

// The engine's full check of a database file, with the layer's collation (its
// indexes are checked in their own order), read without a write: "ok" for a
// sound file, the faults found otherwise, nothing for a file it cannot read.
inline QString integrityCheck(const QString& file)
{
    sqlite3* db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        dao::detail::registerCollation(db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                result +=
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

inline QStringList walk(dao::Recordset& rs, const QString& field)
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    rs.MoveFirst();
    while (!rs.EOF_()) {
        const vb::Variant v = rs.Fields(field).Value();
        out << (v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
        rs.MoveNext();
    }
    return out;
}

inline QStringList walkBack(dao::Recordset& rs, const QString& field)
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    rs.MoveLast();
    while (!rs.BOF()) {
        const vb::Variant v = rs.Fields(field).Value();
        out.prepend(v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
        rs.MovePrevious();
    }
    return out;
}

} // namespace daotest
