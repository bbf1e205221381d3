#pragma once
// A working folder for the definition update's tests: a temporary current
// folder holding ZULDEF.mdb (from schema/), drive C mapped beside it, and
// short ways to describe DATABASES rows, create target databases and read
// the activity log back.

#include "definitions/DefinitionUpdate.h"
#include "platform/dao/FaultSeam.h"
#include "platform/files/Paths.h"
#include "support/QtPrinters.h"
#include "support/db/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

namespace definitions {
inline void PrintTo(const LogRow& r, std::ostream* os)
{
    *os << "{" << r.pathName.toStdString() << "|" << r.dbName.toStdString() << "|"
        << r.tableName.toStdString() << "|" << r.indexName.toStdString() << "|"
        << r.fieldName.toStdString() << "|" << r.action.toStdString() << "}";
}
} // namespace definitions

namespace deftest {

using definitions::LogRow;

struct DbRow
{
    QString name;
    QString pathCode;
    QString modules = QStringLiteral("A");
    bool optional = false;
    bool onlyOnce = false;
};

// A row of the log whose table, index and field are blank.
inline LogRow row(const QString& site, const QString& db, const QString& action)
{
    return {site, db, QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), action};
}

class DefinitionsFolder
{
public:
    DefinitionsFolder()
        : m_current(std::make_unique<testdb::ScopedCurrentFolder>(mkdir(QStringLiteral("work")))),
          m_drive(std::make_unique<testdb::ScopedDrive>(QLatin1Char('C'),
                                                        mkdir(QStringLiteral("drive_c"))))
    {
        m_zuldef = m_temp.create(QStringLiteral("ZULDEF.mdb"), {}, QStringLiteral("work"));
    }

    QString zuldef() const { return m_zuldef; }
    QString work() const { return m_temp.filePath(QStringLiteral("work")); }
    // The disk path of a path on drive C ("SITES/S1/X.mdb").
    QString onC(const QString& relative) const
    {
        return m_temp.filePath(QStringLiteral("drive_c/") + relative);
    }
    QString mkdir(const QString& relative) const
    {
        QDir(m_temp.path()).mkpath(relative);
        return m_temp.filePath(relative);
    }

    // Rows of DATABASES for module A, each a name and its location code, with
    // no wanted definition: the test gives its own.
    void listDatabases(const std::vector<std::pair<QString, QString>>& rows) const
    {
        std::vector<testdb::Row> values;
        for (const auto& [name, pathCode] : rows)
            values.push_back(
                {vb::Variant(name), vb::Variant(pathCode), vb::Variant(QStringLiteral("A"))});
        testdb::addRows(
            m_zuldef, QStringLiteral("DATABASES"),
            {QStringLiteral("DBNAME"), QStringLiteral("PATHCODE"), QStringLiteral("Modules")},
            values);
    }

    void addDatabases(const std::vector<DbRow>& rows) const
    {
        std::vector<testdb::Row> values;
        for (const DbRow& r : rows)
            values.push_back({vb::Variant(r.name), vb::Variant(r.pathCode), vb::Variant(r.modules),
                              vb::Variant(r.optional), vb::Variant(r.onlyOnce)});
        testdb::addRows(m_zuldef, QStringLiteral("DATABASES"),
                        {QStringLiteral("DBNAME"), QStringLiteral("PATHCODE"),
                         QStringLiteral("Modules"), QStringLiteral("Optional"),
                         QStringLiteral("ONLYONCE")},
                        values);
        // Each database wants what target() gives by default (table T with a
        // Long A), so a present target needs no change.
        QStringList names;
        for (const DbRow& r : rows)
            if (!names.contains(r.name.trimmed().toUpper()))
                names << r.name.trimmed().toUpper();
        for (const QString& n : names)
            addWanted(n, {{QStringLiteral("T"), QStringLiteral("A"), 4, 4, 0}});
    }

    struct WantedField
    {
        QString table;
        QString field;
        int size;
        int type;
        int opos;
    };
    void addWanted(const QString& db, const std::vector<WantedField>& fields) const
    {
        std::vector<testdb::Row> values;
        for (const WantedField& f : fields)
            values.push_back({vb::Variant(db), vb::Variant(f.table), vb::Variant(f.field),
                              vb::Variant::fromInteger(static_cast<qint16>(f.size)),
                              vb::Variant::fromInteger(static_cast<qint16>(f.type)),
                              vb::Variant::fromInteger(static_cast<qint16>(f.opos))});
        testdb::addRows(m_zuldef, QStringLiteral("NEWDEF"),
                        {QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("FNAME"),
                         QStringLiteral("FSIZE"), QStringLiteral("FTYPE"), QStringLiteral("OPOS")},
                        values);
    }
    // One wanted index (its keys in slot order).
    void addWantedIndex(const QString& db, const QString& table, const QString& name,
                        const QStringList& keys) const
    {
        testdb::Row values{vb::Variant(db), vb::Variant(table), vb::Variant(name),
                           vb::Variant(keys.join(QString()))};
        QStringList fields{QStringLiteral("DBNAME"), QStringLiteral("TNAME"),
                           QStringLiteral("IName"), QStringLiteral("KEYSTRING")};
        for (int k = 1; k <= 10; ++k) {
            fields << QStringLiteral("IKEY%1").arg(k, 2, 10, QLatin1Char('0'));
            values.push_back(
                vb::Variant(k <= keys.size() ? keys[k - 1] : QString(20, QLatin1Char(' '))));
        }
        testdb::addRows(m_zuldef, QStringLiteral("NEWINDEXES"), fields, {values});
    }

    // A small database from schema text at `relative` under the temporary folder
    // ("drive_c/SITES/S1/X.mdb").
    QString target(const QString& relative,
                   const QString& schemaText = QStringLiteral("table T\n  field A Long\n")) const
    {
        const QFileInfo info(relative);
        return m_temp.createFromText(info.fileName(), schemaText, info.path());
    }

    bool exists(const QString& relative) const
    {
        return QFileInfo::exists(m_temp.filePath(relative));
    }

    // A location database of the current folder with its one record (none when
    // `path` is empty).
    void location(const QString& file, const QString& path) const
    {
        const QString db = m_temp.create(file, {}, QStringLiteral("work"));
        if (!path.isEmpty())
            testdb::addRows(db, QFileInfo(file).completeBaseName().toUpper(),
                            {QStringLiteral("Path")}, {{vb::Variant(path)}});
    }

    std::vector<LogRow> log() const
    {
        std::vector<LogRow> out;
        for (const testdb::Row& r :
             testdb::readRows(m_zuldef, QStringLiteral("ACTIVITYLOG"),
                              {QStringLiteral("PATHNAME"), QStringLiteral("DBNAME"),
                               QStringLiteral("TABLENAME"), QStringLiteral("INDEXNAME"),
                               QStringLiteral("FIELDNAME"), QStringLiteral("Action")}))
            out.push_back({vb::CStr(r[0]), vb::CStr(r[1]), vb::CStr(r[2]), vb::CStr(r[3]),
                           vb::CStr(r[4]), vb::CStr(r[5])});
        return out;
    }

    testdb::TempFolder& temp() { return m_temp; }

private:
    testdb::TempFolder m_temp;
    std::unique_ptr<testdb::ScopedCurrentFolder> m_current;
    std::unique_ptr<testdb::ScopedDrive> m_drive;
    QString m_zuldef;
};

// The ways the definitions database fails its first open: bytes that are no
// database in place of the file, or an engine error at the first statement (what a
// damaged, locked or failing file gives, and an error of the run time).
struct OpenFault
{
    const char* name;
    int number;
    bool damaged; // else a fault at statement 1
};
inline std::vector<OpenFault> openFaults()
{
    return {{"damaged file", dao::errUnrecognizedFormat, true},
            {"3343", dao::errUnrecognizedFormat, false},
            {"3026", dao::errDiskFull, false},
            {"3021", dao::errNoCurrentRecord, false},
            {"3049", dao::errCannotOpenDatabase, false},
            {"3218", dao::errCouldNotUpdateLocked, false},
            {"5", 5, false}};
}
// Makes the next open of `file` fail as `f` says (inside a dao::testing::FaultScope).
inline void armOpenFault(const OpenFault& f, const QString& file)
{
    if (!f.damaged) {
        dao::testing::failStatement(1, f.number);
        return;
    }
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QByteArray("no database, only bytes ").repeated(400));
}

} // namespace deftest
