/*
 * Builds the folder tree and databases that the job profile window tests need, seeds their rows,
 * and makes the work folder current only after all of it exists. Sites map tag 3 to the north
 * folder, tag 5 to the south folder, and tag 7 to an empty path. The destructor unloads every open
 * form and runs pending deletions while the databases still exist. The members then go in reverse
 * order, so the current folder is restored before the temporary folder is removed.
 */
#pragma once
// A working folder for the job profile windows: a current folder with
// DBPATHS.MDB, a data folder with ZULQOX.MDB, and two job sites with their
// MAIN.mdb (companies and jobs) and ZULSYS.mdb (job numbers of 8, type "C"),
// all built from schema/. The current folder is put back when it goes.

#include "jobprofiles/JobProfile.h"
#include "platform/forms/Form.h"
#include "support/QtPrinters.h"
#include "support/db/TestDatabases.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace jptest {

using testdb::Int;
using testdb::Lng;

class ProfilesFolder
{
public:
    ProfilesFolder()
    {
        EXPECT_TRUE(m_dir.isValid());
        // The third argument picks the subfolder: work becomes the current folder, and data is
        // what dataPath answers.
        paths = m_dir.create(QStringLiteral("DBPATHS.MDB"), {}, QStringLiteral("work"));
        qox = m_dir.create(QStringLiteral("ZULQOX.MDB"), {}, QStringLiteral("data"));
        for (const char* site : {"north", "south"}) {
            const QString s = QString::fromLatin1(site);
            // Each site gets its own MAIN.mdb and ZULSYS.mdb in its own folder.
            const QString main = m_dir.create(QStringLiteral("MAIN.mdb"), {"COLIST", "JOBLIST"}, s);
            const QString sys = m_dir.create(QStringLiteral("ZULSYS.mdb"), {"SYSSETTINGS"}, s);
            testdb::addRows(sys, QStringLiteral("SYSSETTINGS"), {"JOBNOTYPE", "JOBNOSIZE"},
                            {{"C", Int(8)}});
            // Company names end in the site's name in capitals, e.g. "ACME NORTH", so a test can
            // tell which site a name came from.
            testdb::addRows(main, QStringLiteral("COLIST"), {"CONO", "CONAME"},
                            {{Int(1), "ACME " + s.toUpper()}, {Int(2), "BETA " + s.toUpper()}});
            // Job 100 of company 1 has an empty B group name, and company 2 also has a job 100, so
            // one job number reaches two different jobs.
            testdb::addRows(main, QStringLiteral("JOBLIST"),
                            {"CONO", "JOBNO", "JOBNAME", "CCNAMEA", "CCNAMEB", "CCNAMEC"},
                            {{Int(1), "     100", "PIPELINE", "Labour", "", "Equipment"},
                             {Int(1), "     200", "CAMP", "Phase", "Area", "Task"},
                             {Int(2), "     100", "ROADS", "Labour", "Area", "Task"}});
        }
        testdb::addRows(paths, QStringLiteral("DBPATHS"), {"PATHNAME", "PathText", "DBTAG"},
                        {{"NORTH", folder("north"), Lng(3)},
                         {"SOUTH", folder("south"), Lng(5)},
                         {"NOWHERE", "", Lng(7)}});
        // Tags from 100 on, out of the way of the tags the tests give.
        testdb::addRows(qox, QStringLiteral("QOXTAGS"), {"INVTAG", "JPTAG"}, {{Lng(1), Lng(100)}});
        m_current =
            std::make_unique<testdb::ScopedCurrentFolder>(m_dir.filePath(QStringLiteral("work")));
    }
    ~ProfilesFolder()
    {
        for (forms::Form* f : forms::Forms())
            f->Unload();
        // Runs any posted deferred deletions now, so unloaded forms are gone before the databases
        // and the folder.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString dataPath() const
    {
        // Given with native separators, as passed to the forms' strDATAPATH.
        return QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("data")));
    }
    QString folder(const char* site) const { return m_dir.filePath(QString::fromLatin1(site)); }
    QString mainOf(const char* site) const { return folder(site) + QStringLiteral("/MAIN.mdb"); }

    // Adds a profile and answers its bookmark.
    QString addProfile(qint32 tag, qint16 site, qint16 cono, const QString& job,
                       const QString& contract = QStringLiteral("K"),
                       const QString& vendor = QStringLiteral("V"))
    {
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table(jobprofiles::kTable);
        jobprofiles::JobProfile p = jobprofiles::blankProfile();
        p.PATHTAG = site;
        p.CONO = cono;
        p.JOBNO = job;
        p.setText(QStringLiteral("CONTRACT"), contract);
        p.setText(QStringLiteral("RUVVENDORNO"), vendor);
        // The contract line number is stored already right-justified in two.
        p.setText(QStringLiteral("CONTRACTLINENO"), QStringLiteral(" 1"));
        rs.AddNew();
        rs.setField(QStringLiteral("JPTAG"), vb::Variant::fromLong(tag));
        jobprofiles::writeProfile(rs, p);
        rs.Update();
        return rs.LastModified();
    }

    testdb::TempFolder m_dir;
    QString paths;
    QString qox;

private:
    std::unique_ptr<testdb::ScopedCurrentFolder> m_current;
};

} // namespace jptest
