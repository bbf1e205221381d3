#pragma once
// A working folder for the lump-sum windows: the current folder with
// DBPATHS.MDB, drive C with the data folder's ZULQOX.MDB, two job sites'
// MAIN.MDB and the user database. Built from schema/; put back when it goes.
//
// Job site NORTH (tag 1, C:\SITE1): company 1 ACME with job "     100"
// (groups "Phase" numeric size 6, "Area" text size 4, group C unnamed; week
// ending Friday) and job "     200" (week ending Saturday). Job site EMPTY
// (tag 2) has no folder; SOUTH (tag 3, C:\SITE2) has company 7 alone.

#include "platform/dao/Dao.h"
#include "support/db/TestDatabases.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace lumpsumtest {

using testdb::Int;
using testdb::Lng;
using testdb::Sng;
inline vb::Variant T(const char* s)
{
    return vb::Variant(QString::fromLatin1(s));
}

inline const QString kJob100 = QStringLiteral("     100");
inline const QString kJob200 = QStringLiteral("     200");
inline const QString kDataFolder = QStringLiteral("C:\\ORVANTA\\DATA");

class LumpSumFolder
{
public:
    // `pathTag`: the QOXSETTINGS row (none when negative).
    explicit LumpSumFolder(int pathTag = 1)
    {
        EXPECT_TRUE(dir.isValid());
        for (const char* sub :
             {"work", "drive_c/ORVANTA/DATA", "drive_c/SITE1", "drive_c/SITE2", "drive_c/ZULUSER"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        drive = std::make_unique<testdb::ScopedDrive>(QLatin1Char('C'),
                                                      dir.filePath(QStringLiteral("drive_c")));
        current =
            std::make_unique<testdb::ScopedCurrentFolder>(dir.filePath(QStringLiteral("work")));

        paths = dir.create(QStringLiteral("DBPATHS.MDB"), {}, QStringLiteral("work"));
        testdb::addRows(paths, QStringLiteral("DBPATHS"), {"PATHNAME", "PathText", "DBTAG"},
                        {{T("NORTH"), T("C:\\SITE1"), Lng(1)},
                         {T("EMPTY"), T("  "), Lng(2)},
                         {T("SOUTH"), T("C:\\SITE2"), Lng(3)}});

        qox = dir.create(QStringLiteral("ZULQOX.MDB"), {"QOXSETTINGS", "LUMPSUM"},
                         QStringLiteral("drive_c/ORVANTA/DATA"));
        if (pathTag >= 0)
            testdb::addRows(qox, QStringLiteral("QOXSETTINGS"), {"PATHTAG"}, {{Int(pathTag)}});

        main1 = dir.create(QStringLiteral("MAIN.MDB"),
                           {"COLIST", "JOBLIST", "CCALIST", "CCBLIST", "CCCLIST"},
                           QStringLiteral("drive_c/SITE1"));
        testdb::addRows(main1, QStringLiteral("COLIST"), {"CONO", "CONAME"}, {{Int(1), T("ACME")}});
        testdb::addRows(main1, QStringLiteral("JOBLIST"),
                        {"CONO", "JOBNO", "JOBNAME", "CCNAMEA", "CCSIZEA", "CCTYPEA", "CCNAMEB",
                         "CCSIZEB", "CCTYPEB", "CCNAMEC", "CCSIZEC", "CCTYPEC", "CLONEDOW"},
                        {{Int(1), vb::Variant(kJob100), T("Bridge"), T("Phase"), Int(6), T("N"),
                          T("Area"), Int(4), T("C"), T(""), Int(15), T("C"), Int(0)},
                         {Int(1), vb::Variant(kJob200), T("Road"), T("Phase"), Int(6), T("N"),
                          T("Area"), Int(4), T("C"), T(""), Int(15), T("C"), Int(1)}});
        testdb::addRows(main1, QStringLiteral("CCALIST"), {"CONO", "JOBNO", "COSTCODEA", "DESCA"},
                        {{Int(1), vb::Variant(kJob100), T("    10"), T("Piling")}});
        testdb::addRows(main1, QStringLiteral("CCBLIST"), {"CONO", "JOBNO", "COSTCODEB", "DESCB"},
                        {{Int(1), vb::Variant(kJob100), T("  N1"), T("North span")}});

        main2 = dir.create(QStringLiteral("MAIN.MDB"),
                           {"COLIST", "JOBLIST", "CCALIST", "CCBLIST", "CCCLIST"},
                           QStringLiteral("drive_c/SITE2"));
        testdb::addRows(main2, QStringLiteral("COLIST"), {"CONO", "CONAME"},
                        {{Int(7), T("SOUTHCO")}});

        user = dir.create(QStringLiteral("ZULUSER.MDB"), {"BOQSETTINGS"},
                          QStringLiteral("drive_c/ZULUSER"));
        testdb::addRows(user, QStringLiteral("BOQSETTINGS"),
                        {"DBTAG", "CONO", "CONOPAIR", "JOBNOPAIR"},
                        {{Lng(1), Int(0), Int(1), vb::Variant(kJob100)}});
    }

    // Items of job site 1, company 1: invoice, description, amount, date (MM/DD/YYYY or "").
    void
    addItems(const QString& job,
             const std::vector<std::tuple<const char*, const char*, double, const char*>>& items,
             int pathTag = 1)
    {
        std::vector<testdb::Row> rows;
        for (const auto& [inv, desc, amount, date] : items) {
            const QString d = QString::fromLatin1(date);
            const QString ymd =
                d.isEmpty() ? QStringLiteral("        ") : d.mid(6, 4) + d.mid(0, 2) + d.mid(3, 2);
            rows.push_back({Int(pathTag), Int(1), vb::Variant(job), T(inv), T(desc), Sng(amount),
                            T("EA"), vb::Variant(d.isEmpty() ? QStringLiteral(" ") : d),
                            vb::Variant(ymd)});
        }
        testdb::addRows(
            qox, QStringLiteral("LUMPSUM"),
            {"PATHTAG", "CONO", "JOBNO", "INVNO", "Desc", "AMOUNT", "UOM", "FDATE", "LDATE"}, rows);
    }

    testdb::TempFolder dir;
    std::unique_ptr<testdb::ScopedDrive> drive;
    std::unique_ptr<testdb::ScopedCurrentFolder> current;
    QString paths, qox, main1, main2, user;
};

// The bookmark of the first (or last) record of a table, as a search answers it.
inline QString bookmarkOf(const QString& path, const QString& table, bool last = false)
{
    testdb::OpenDb db(path);
    dao::Recordset rs = db.table(table);
    if (last)
        rs.MoveLast();
    else
        rs.MoveFirst();
    const QString bookmark = rs.Bookmark();
    rs.Close();
    return bookmark;
}

// Another writer holding the write lock of a folder's ZULQOX.MDB (an open
// transaction with a written settings row) until it goes.
class WriteLock
{
public:
    explicit WriteLock(const QString& qox) : m_db(qox, QStringLiteral("wksOTHER"))
    {
        m_db.workspace().BeginTrans();
        m_rs = m_db.table(QStringLiteral("QOXSETTINGS"));
        m_rs.MoveFirst();
        m_rs.Edit();
        m_rs.setField(QStringLiteral("PATHTAG"), vb::Variant::fromInteger(qint16(1)));
        m_rs.Update();
    }
    ~WriteLock()
    {
        m_rs.Close();
        m_db.workspace().Rollback();
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    testdb::OpenDb m_db;
    dao::Recordset m_rs;
};

} // namespace lumpsumtest
