#pragma once
// A working folder for the shell's tests: a temporary current folder with its
// location databases, drive C mapped into it, and the data folder's database,
// all built from the table definitions of schema/.

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/files/Paths.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace shelltest {

inline QString schemaFolder()
{
    const QByteArray source = qgetenv("TAVRILO_SOURCE_DIR");
    return QString::fromLocal8Bit(source) + QStringLiteral("/schema");
}

class ShellFolder
{
public:
    ShellFolder()
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("work"));
        QDir(m_dir.path()).mkpath(QStringLiteral("drive_c"));
        files::setCurrentFolder(work());
        files::setDriveFolder(QLatin1Char('C'), m_dir.path() + QStringLiteral("/drive_c"));
    }
    ~ShellFolder() { files::clearDriveFolders(); }

    QString work() const { return m_dir.path() + QStringLiteral("/work"); }
    QString driveC() const { return m_dir.path() + QStringLiteral("/drive_c"); }
    // The current folder as the program shows it.
    QString shownFolder() const { return files::CurDir(); }

    // Creates a database of the current folder or of drive C from its schema;
    // `path` is in the program's form (bare name or C:\...).
    void createDatabase(const QString& fileName, const QString& path,
                        const QStringList& tables = {})
    {
        const dao::Schema schema = dao::loadSchema(schemaFolder(), fileName);
        dao::Database db = dao::createDatabase(schema, path, tables);
        db.Close();
    }

    // A location database with no record (nullopt) or one record holding `value`.
    void createLocation(const QString& fileName, const QString& table, std::optional<QString> value)
    {
        createDatabase(fileName, fileName);
        if (!value)
            return;
        dao::Database db = dao::DBEngine::OpenDatabase(fileName);
        dao::Recordset rs = db.OpenRecordset(table);
        rs.AddNew();
        rs.setField(QStringLiteral("Path"), vb::Variant(*value));
        rs.Update();
        db.Close();
    }

    // Every record's Path of a location database, in table order (Null as "<null>").
    QStringList locationPaths(const QString& fileName, const QString& table) const
    {
        QStringList out;
        dao::Database db = dao::DBEngine::OpenDatabase(fileName);
        dao::Recordset rs = db.OpenRecordset(table);
        while (!rs.EOF_()) {
            const vb::Variant v = rs.field(QStringLiteral("Path"));
            out << (vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v));
            rs.MoveNext();
        }
        db.Close();
        return out;
    }

    // The three location databases; the data folder set to C:\ORVANTA\DATA with
    // its ZULQOX.MDB, and the user database on drive C.
    void createComplete()
    {
        createLocation(QStringLiteral("QOXPATH.MDB"), QStringLiteral("QOXPATH"),
                       QStringLiteral("C:\\ORVANTA\\DATA"));
        createLocation(QStringLiteral("QOXDOCPATH.MDB"), QStringLiteral("QOXDOCPATH"),
                       QStringLiteral("C:\\ORVANTA\\DOCS"));
        createDatabase(QStringLiteral("DBPATHS.MDB"), QStringLiteral("DBPATHS.MDB"));
        makeFolder(QStringLiteral("ORVANTA/DATA"));
        makeFolder(QStringLiteral("ORVANTA/DOCS"));
        createDatabase(QStringLiteral("ZULQOX.MDB"),
                       QStringLiteral("C:\\ORVANTA\\DATA\\ZULQOX.MDB"));
        createUserDatabase();
    }

    void createUserDatabase()
    {
        makeFolder(QStringLiteral("ZULUSER"));
        createDatabase(QStringLiteral("ZULUSER.MDB"), QStringLiteral("C:\\ZULUSER\\ZULUSER.MDB"));
    }

    // A folder under drive C (Linux form relative to the drive).
    void makeFolder(const QString& relative) { QDir(driveC()).mkpath(relative); }

    void removeFile(const QString& nativePath) { QFile::remove(nativePath); }

private:
    QTemporaryDir m_dir;
};

} // namespace shelltest
