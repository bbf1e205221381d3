#pragma once
// A working folder for the job-site and site-information tests: a temporary
// current folder with DBPATHS.MDB, drive C mapped beside it, and a data folder
// with MAIN.mdb, built from schema/. Everything is put back when it goes.

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/files/Paths.h"
#include "platform/vb/Variant.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace jobsitestest {

struct JobSiteRow
{
    QString name;
    QString location;
    qint32 tag = 0;
    bool operator==(const JobSiteRow&) const = default;
};

inline void PrintTo(const JobSiteRow& r, std::ostream* os)
{
    *os << "{" << r.name.toStdString() << "|" << r.location.toStdString() << "|" << r.tag << "}";
}

class JobSiteFolder
{
public:
    JobSiteFolder()
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("work"));
        QDir(m_dir.path()).mkpath(QStringLiteral("drive_c/ORVANTA/DATA"));
        m_previousFolder = files::currentFolder();
        m_previousDriveC = files::driveFolder(QLatin1Char('C'));
        files::setCurrentFolder(work());
        files::setDriveFolder(QLatin1Char('C'), driveC());
    }
    ~JobSiteFolder()
    {
        files::setDriveFolder(QLatin1Char('C'), m_previousDriveC);
        files::setCurrentFolder(m_previousFolder);
    }
    JobSiteFolder(const JobSiteFolder&) = delete;
    JobSiteFolder& operator=(const JobSiteFolder&) = delete;

    QString work() const { return m_dir.path() + QStringLiteral("/work"); }
    QString driveC() const { return m_dir.path() + QStringLiteral("/drive_c"); }
    static QString dataFolder() { return QStringLiteral("C:\\ORVANTA\\DATA"); }
    static QString mainDatabase() { return QStringLiteral("C:\\ORVANTA\\DATA\\MAIN.mdb"); }

    static QString schemaFolder()
    {
        return QString::fromLocal8Bit(qgetenv("TAVRILO_SOURCE_DIR")) + QStringLiteral("/schema");
    }

    // A database of schema/ at `path` (program form) with the tables named (all
    // when none).
    static void createDatabase(const QString& schemaFile, const QString& path,
                               const QStringList& tables = {})
    {
        const dao::Schema schema = dao::loadSchema(schemaFolder(), schemaFile);
        dao::Database db = dao::createDatabase(schema, path, tables);
        db.Close();
    }

    // DBPATHS.MDB in the current folder with the job sites given (in this
    // insertion order) and, when `nextTag` is above 0, the counter row.
    static void createJobSites(const std::vector<JobSiteRow>& rows, qint32 nextTag = 0)
    {
        createDatabase(QStringLiteral("DBPATHS.MDB"), QStringLiteral("DBPATHS.MDB"));
        dao::Database db = dao::DBEngine::OpenDatabase(QStringLiteral("DBPATHS.MDB"));
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("DBPATHS"));
        for (const JobSiteRow& r : rows) {
            rs.AddNew();
            rs.setField(QStringLiteral("PATHNAME"), vb::Variant(r.name));
            rs.setField(QStringLiteral("PathText"), vb::Variant(r.location));
            rs.setField(QStringLiteral("DBTAG"), vb::Variant::fromLong(r.tag));
            rs.Update();
        }
        if (nextTag > 0) {
            dao::Recordset tags = db.OpenRecordset(QStringLiteral("DBTAGS"));
            tags.AddNew();
            tags.setField(QStringLiteral("DBTAG"), vb::Variant::fromLong(nextTag));
            tags.Update();
        }
        db.Close();
    }

    // Every job site in name order (the index DBPATHS).
    static std::vector<JobSiteRow> jobSites()
    {
        std::vector<JobSiteRow> out;
        dao::Database db = dao::DBEngine::OpenDatabase(QStringLiteral("DBPATHS.MDB"));
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("DBPATHS"));
        rs.setIndex(QStringLiteral("DBPATHS"));
        while (!rs.EOF_()) {
            JobSiteRow r;
            r.name = text(rs.field(QStringLiteral("PATHNAME")));
            r.location = text(rs.field(QStringLiteral("PathText")));
            const vb::Variant tag = rs.field(QStringLiteral("DBTAG"));
            r.tag = vb::IsNull(tag) ? -1 : vb::CLng(tag);
            out.push_back(r);
            rs.MoveNext();
        }
        db.Close();
        return out;
    }

    // The counter's value in DBTAGS (0 when the table has no row).
    static qint32 nextTag()
    {
        dao::Database db = dao::DBEngine::OpenDatabase(QStringLiteral("DBPATHS.MDB"));
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("DBTAGS"));
        const qint32 v = rs.RecordCount() == 0 ? 0 : vb::CLng(rs.field(QStringLiteral("DBTAG")));
        db.Close();
        return v;
    }

    static QString text(const vb::Variant& v)
    {
        return vb::IsNull(v) ? QStringLiteral("<null>") : vb::CStr(v);
    }

private:
    QTemporaryDir m_dir;
    QString m_previousFolder;
    QString m_previousDriveC;
};

} // namespace jobsitestest
