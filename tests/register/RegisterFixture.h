/*
 * Builds the shared setting for the register tests. A temporary folder holds the header database,
 * a DBPATHS table with two job sites, and a MAIN database with one company and one job. addHeader
 * writes one INVLIST row with fixed company, job and date. Only the fields a test names vary; the
 * prompter scripts the message boxes the code under test raises.
 */
#pragma once
// A data folder with ZULQOX.MDB (headers, tags, window registry), and as the
// current folder one with DBPATHS.MDB and the job site NORTH (tag 3: company 5
// ACME with job 101 PIPELINE) and the job site BARE (tag 8, no folder).

#include "library/JobSiteTrio.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <memory>

namespace registertest {

using testdb::Int;
using testdb::Lng;

// Every search returns a single blank. The job number size is 8 and its type "N", matching the
// stored JOBNO "     101": five blanks plus three digits is eight characters.
class FakeTrioServices : public library::JobSiteTrioServices
{
public:
    QString searchJobSite() override { return QStringLiteral(" "); }
    QString searchCompany(const QString&) override { return QStringLiteral(" "); }
    QString searchJob(const QString&, qint16) override { return QStringLiteral(" "); }
    qint16 jobNumberSize(const QString&) override { return 8; }
    QString jobNumberType(const QString&) override { return QStringLiteral("N"); }
};

class RegisterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        current = std::make_unique<testdb::ScopedCurrentFolder>(dir.path());
        // Placed in the DATA subfolder, which dataPath returns.
        qox = dir.create(QStringLiteral("ZULQOX.MDB"), {}, QStringLiteral("DATA"));
        const QString paths =
            dir.create(QStringLiteral("DBPATHS.MDB"), {QStringLiteral("DBPATHS")});
        const QString main = dir.create(QStringLiteral("MAIN.mdb"),
                                        {QStringLiteral("COLIST"), QStringLiteral("JOBLIST")},
                                        QStringLiteral("NORTH"));
        testdb::addRows(
            paths, QStringLiteral("DBPATHS"),
            {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")},
            {{"NORTH", dir.filePath(QStringLiteral("NORTH")), Lng(3)}, {"BARE", " ", Lng(8)}});
        testdb::addRows(main, QStringLiteral("COLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("CONAME")}, {{Int(5), "ACME"}});
        testdb::addRows(
            main, QStringLiteral("JOBLIST"),
            {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("JOBNAME")},
            {{Int(5), "     101", "PIPELINE"}});
    }

    QString dataPath() const { return dir.filePath(QStringLiteral("DATA")); }

    // A header with the fields that matter to a test; the rest stay Null.
    void addHeader(int tag, int pathTag, const char* invNo, const char* fileName = "INV1",
                   const char* type = "L", bool credit = false,
                   vb::Variant total = vb::Variant::Null())
    {
        // The invoice number is left-justified to 16 characters as stored; "A-1" becomes A-1
        // followed by 13 blanks. The total stays Null unless one is given.
        testdb::addRows(qox, QStringLiteral("INVLIST"),
                        {QStringLiteral("INVTAG"), QStringLiteral("PATHTAG"),
                         QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("INVNO"),
                         QStringLiteral("FNAME"), QStringLiteral("INVTYPE"),
                         QStringLiteral("CREDIT"), QStringLiteral("INVTOTAL"),
                         QStringLiteral("INVDATE")},
                        {{Lng(tag), Int(pathTag), Int(5), "     101",
                          QString::fromLatin1(invNo).leftJustified(16), fileName, type,
                          vb::Variant(credit), total, "03/04/2024"}});
    }

    testdb::TempFolder dir;
    std::unique_ptr<testdb::ScopedCurrentFolder> current;
    testsupport::ScriptedPrompter prompter;
    QString qox;
};

} // namespace registertest
