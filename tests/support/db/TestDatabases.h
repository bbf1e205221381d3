#pragma once
// Database fixtures for tests: databases created from schema/ in a temporary
// folder, short ways to add and read rows, a readable dump of a database's
// content, and the sample folder (tools/) with drive C and the current folder
// pointed into it. Nothing is written into the source tree.
//
//   testdb::TempFolder dir;
//   QString main = dir.create("MAIN.mdb", {"COLIST", "JOBLIST"}, "SITE1");
//   testdb::addRows(main, "COLIST", {"CONO", "CONAME"},
//                   {{testdb::Int(1), "ACME"}, {testdb::Int(2), "BETA"}});
//   EXPECT_EQ(testdb::countRows(main, "COLIST"), 2);

#include "SampleBuilder.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace testdb {

// The source tree's schema/ folder ($TAVRILO_SOURCE_DIR/schema under CTest).
QString schemaDir();
// The schema of one database file of schema/ ("MAIN.mdb", "ZULQOX.MDB" ...).
dao::Schema schema(const QString& databaseFile);

// Typed values as the database layer keeps them.
inline vb::Variant Int(int v)
{
    return vb::Variant::fromInteger(static_cast<qint16>(v));
}
inline vb::Variant Lng(int v)
{
    return vb::Variant::fromLong(v);
}
inline vb::Variant Sng(double v)
{
    return vb::Variant::fromSingle(static_cast<float>(v));
}
inline vb::Variant Dbl(double v)
{
    return vb::Variant::fromDouble(v);
}
inline vb::Variant Null()
{
    return vb::Variant::Null();
}

// A temporary folder, removed with the object.
class TempFolder
{
public:
    TempFolder();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }    // native
    QString filePath(const QString& relative) const; // native

    // Creates <path>/<subfolder>/<databaseFile> from its schema file with the
    // tables named (all when none), closes it and returns its native path.
    QString create(const QString& databaseFile, const QStringList& tables = {},
                   const QString& subfolder = QString()) const;
    // The same from schema text written in the test (its "database" line is added).
    QString createFromText(const QString& databaseFile, const QString& schemaText,
                           const QString& subfolder = QString()) const;

private:
    QTemporaryDir m_dir;
};

// A workspace and one open database, both closed with the object.
class OpenDb
{
public:
    explicit OpenDb(const QString& path, const QString& workspaceName = QStringLiteral("wksTEST"));
    ~OpenDb();
    OpenDb(const OpenDb&) = delete;
    OpenDb& operator=(const OpenDb&) = delete;

    dao::Database& db() { return m_db; }
    dao::Workspace& workspace() { return m_ws; }
    dao::Recordset table(const QString& name, const QString& index = QString());

private:
    dao::Workspace m_ws;
    dao::Database m_db;
};

using Row = std::vector<vb::Variant>;

// Adds records: each row gives the values of `fields` in that order; an Empty
// value leaves its field unset (the definition's default, else Null).
void addRows(dao::Database& db, const QString& table, const QStringList& fields,
             const std::vector<Row>& rows);
void addRows(const QString& path, const QString& table, const QStringList& fields,
             const std::vector<Row>& rows);

int countRows(const QString& path, const QString& table);

// The values of `fields` of every record, in the order of `index` (insertion
// order when empty).
std::vector<Row> readRows(const QString& path, const QString& table, const QStringList& fields,
                          const QString& index = QString());

// A readable, complete form of a table's or a database's content, for
// comparisons: per table a line "table NAME", then one line per record in
// insertion order with every field as "NAME=<debug text of the value>".
// Catalog (MSys...) tables are left out.
QStringList dumpTable(dao::Database& db, const QString& table);
QStringList dumpDatabase(const QString& path);

// Sets drive `letter`'s folder for this process and puts the previous setting
// back when it goes.
class ScopedDrive
{
public:
    ScopedDrive(QChar letter, const QString& nativeFolder);
    ~ScopedDrive();
    ScopedDrive(const ScopedDrive&) = delete;
    ScopedDrive& operator=(const ScopedDrive&) = delete;

private:
    QChar m_letter;
    QString m_previous;
};

// Fixes the program's current folder and puts the previous one back when it goes.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const QString& nativeFolder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    QString m_previous;
};

// The sample folder of tools/ built into a temporary folder, with drive C
// mapped to its drive_c and (unless told otherwise) the current folder set to
// it, as ./run.sh starts the program. Everything is put back when it goes.
class SampleFolder
{
public:
    explicit SampleFolder(int rows = 1, bool enter = true);
    ~SampleFolder();

    const sample::Layout& layout() const { return m_layout; }
    QString folder() const { return m_layout.folder; }

private:
    TempFolder m_temp;
    sample::Layout m_layout;
    std::unique_ptr<ScopedDrive> m_drive;
    std::unique_ptr<ScopedCurrentFolder> m_current;
};

} // namespace testdb
