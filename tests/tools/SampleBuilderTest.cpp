// The sample working folder: it builds, every database opens through the
// database layer with the tables of its schema file, the key records are
// there, the stored Windows paths reach the files through drive C, and two
// builds hold the same content.

#include "SampleBuilder.h"

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "support/db/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

using testdb::Int;
using testdb::Lng;
using testdb::OpenDb;
using vb::Variant;

namespace {

// One sample, built once for the tests that only read it; drive C and the
// current folder point into it.
class SampleBuilt : public ::testing::Test
{
protected:
    // Built once in SetUpTestSuite rather than per test, so the suite pays for a single build.
    // Every test of this fixture must only read, because a write would carry over into the tests
    // that run after it.
    static void SetUpTestSuite() { s_sample = std::make_unique<testdb::SampleFolder>(); }
    // Resetting here ends the sample's lifetime with the suite rather than at program exit.
    static void TearDownTestSuite() { s_sample.reset(); }

    // Valid only between SetUpTestSuite and TearDownTestSuite, while s_sample is set.
    static const sample::Layout& l() { return s_sample->layout(); }
    // Joins a job site's disk folder with a file name. Here i indexes layout().sites, which holds
    // two sites, so only 0 and 1 are in range.
    static QString site(int i, const QString& file)
    {
        return l().sites[static_cast<size_t>(i)].diskPath + "/" + file;
    }

    // Shared by every test of the fixture. It is null outside the suite's setup and teardown.
    static std::unique_ptr<testdb::SampleFolder> s_sample;
};
std::unique_ptr<testdb::SampleFolder> SampleBuilt::s_sample;

// Returns the Path field when the table holds exactly one row. Otherwise it returns a marker such
// as "<0 rows>", so a failed EXPECT_EQ shows the row count instead of whichever row came first.
QString firstPath(const QString& dbPath, const QString& table)
{
    const auto rows = testdb::readRows(dbPath, table, {"Path"});
    return rows.size() == 1 ? rows[0][0].stringValue()
                            : QStringLiteral("<%1 rows>").arg(rows.size());
}

// Seeks "=" on `index` and answers whether a record matched; the recordset
// stays on it.
bool seek(dao::Recordset& rs, const QString& index, std::initializer_list<Variant> keys)
{
    // The index must be set before Seek, since Seek searches the recordset's current index.
    rs.setIndex(index);
    rs.Seek("=", keys);
    return !rs.NoMatch();
}

// The table as the database layer reports it matches its schema definition:
// fields in order with type and size, indexes in order with flags and keys.
void expectTableAsDefined(dao::Database& db, const dao::SchemaTable& t)
{
    // Every failure below is reported with the table's name.
    SCOPED_TRACE(t.name.toStdString());
    const dao::TableDef def = db.TableDefs(t.name);
    // Counts are asserted before the loops, so the indexed reads never run past the database's own
    // fields or indexes.
    ASSERT_EQ(def.Fields().Count(), static_cast<int>(t.fields.size()));
    for (size_t i = 0; i < t.fields.size(); ++i) {
        const dao::Field f = def.Fields(static_cast<int>(i));
        EXPECT_EQ(f.Name(), t.fields[i].name);
        EXPECT_EQ(f.Type(), t.fields[i].type);
        EXPECT_EQ(f.Size(), t.fields[i].size);
        EXPECT_EQ(f.AllowZeroLength(), t.fields[i].allowZeroLength);
    }
    ASSERT_EQ(def.Indexes().Count(), static_cast<int>(t.indexes.size()));
    for (size_t i = 0; i < t.indexes.size(); ++i) {
        const dao::Index x = def.Indexes(static_cast<int>(i));
        EXPECT_EQ(x.Name(), t.indexes[i].name);
        EXPECT_EQ(x.Primary(), t.indexes[i].primary);
        EXPECT_EQ(x.Unique(), t.indexes[i].unique);
        // Key fields are compared by position, so an index holding the right fields in another
        // order fails.
        ASSERT_EQ(x.Fields().Count(), static_cast<int>(t.indexes[i].fields.size()));
        for (size_t k = 0; k < t.indexes[i].fields.size(); ++k)
            EXPECT_EQ(x.Fields().Item(static_cast<int>(k)).Name(), t.indexes[i].fields[k].name);
    }
}

} // namespace

// Each database is checked against the schema file named after it. A job site's MAIN.mdb and the
// data folder's MAIN.mdb therefore share one schema.
TEST_F(SampleBuilt, EveryDatabaseHoldsTheTablesOfItsSchema)
{
    for (const QString& file : l().databaseFiles()) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFileInfo::exists(file));
        const dao::Schema schema = testdb::schema(QFileInfo(file).fileName());
        OpenDb db(file);
        // The data folder's MAIN.mdb holds only the site information.
        const bool dataMain = file.startsWith(l().dataDiskPath) && file.endsWith("MAIN.mdb");
        for (const dao::SchemaTable& t : schema.tables) {
            if (dataMain && t.name != "SITEINFO")
                continue;
            expectTableAsDefined(db.db(), t);
        }
    }
}

TEST_F(SampleBuilt, LocationDatabasesNameTheFoldersInWindowsForm)
{
    // These three values are the Windows-form paths that layout() fixes for the data, documents
    // and net folders.
    EXPECT_EQ(firstPath(l().folder + "/QOXPATH.MDB", "QOXPATH"), "C:\\ORVANTA\\DATA");
    EXPECT_EQ(firstPath(l().folder + "/QOXDOCPATH.MDB", "QOXDOCPATH"), "C:\\ORVANTA\\DOCS");
    EXPECT_EQ(firstPath(l().folder + "/NETPATH.mdb", "NETPATH"), "C:\\ZULDATA\\ZULNET");

    // The indexes below rely on the rows coming back with site 1 first, then site 2.
    const auto sites = testdb::readRows(l().folder + "/DBPATHS.MDB", "DBPATHS",
                                        {"PATHNAME", "PathText", "DBTAG"}, "DBPATHS");
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_TRUE(sites[0][0].sameAs(Variant("NORTHFIELD")));
    EXPECT_TRUE(sites[0][1].sameAs(Variant("C:\\ORVANTA\\SITE1")));
    EXPECT_TRUE(sites[0][2].sameAs(Lng(1)));
    EXPECT_TRUE(sites[1][0].sameAs(Variant("RIVERBEND")));
    EXPECT_TRUE(sites[1][1].sameAs(Variant("C:\\ORVANTA\\SITE2")));
    EXPECT_TRUE(sites[1][2].sameAs(Lng(2)));
    // DBTAGS holds the next site tag to hand out: two sites plus one gives 3.
    const auto counter = testdb::readRows(l().folder + "/DBPATHS.MDB", "DBTAGS", {"DBTAG"});
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_TRUE(counter[0][0].sameAs(Lng(3)));
}

// This test opens databases through Windows-form names, the same names the program uses, rather
// than through disk paths.
TEST_F(SampleBuilt, StoredPathsReachTheDatabasesThroughDriveC)
{
    // As the program opens them: bare names from the current folder, the rest
    // from the folders the location databases and the job-site list hold.
    dao::Workspace ws = dao::DBEngine::CreateWorkspace("wksTEST", "admin", "");
    QStringList paths{"QOXPATH.MDB",
                      "DBPATHS.MDB",
                      "NETPATH.mdb",
                      "QOXDOCPATH.MDB",
                      firstPath(l().folder + "/QOXPATH.MDB", "QOXPATH") + "\\ZULQOX.MDB",
                      firstPath(l().folder + "/QOXPATH.MDB", "QOXPATH") + "\\MAIN.mdb",
                      "C:\\ZULUSER\\ZULUSER.MDB"};
    // Each site row adds two names, for example "C:\ORVANTA\SITE1\MAIN.mdb" and
    // "C:\ORVANTA\SITE1\ZULSYS.mdb".
    for (const auto& row : testdb::readRows(l().folder + "/DBPATHS.MDB", "DBPATHS", {"PathText"}))
        paths << row[0].stringValue() + "\\MAIN.mdb" << row[0].stringValue() + "\\ZULSYS.mdb";
    for (const QString& p : paths) {
        SCOPED_TRACE(p.toStdString());
        dao::Database db;
        // ASSERT rather than EXPECT, so an open that fails stops before TableDefs is read from a
        // database that never opened.
        ASSERT_NO_THROW(db = ws.OpenDatabase(p));
        // A positive table count shows that a real database was reached, not merely a file.
        EXPECT_GT(db.TableDefs().Count(), 0);
        db.Close();
    }
    // The documents folder holds no database, so only its existence is checked.
    EXPECT_TRUE(QDir(l().docDiskPath).exists());
    ws.Close();
}

TEST_F(SampleBuilt, JobSitesHoldCompaniesJobsCostCodesClassCodesAndPeriods)
{
    struct Case
    {
        // The site index into layout().sites. The remaining members are the values expected in
        // that site's databases.
        int site;
        QString firstJob, companyFiveJob;
        QString groupA, groupC;
        int jobNoSize;
        QString jobNoType;
    };
    // Job numbers appear as stored, right-justified. Site 0 uses size 6, so "J101" becomes "
    // J101"; site 1 uses size 5, so "1101" becomes " 1101".
    const Case cases[] = {
        {0, "  J101", "    M1", "Activity", "Area", 6, "C"},
        {1, " 1101", "  501", "ACTIVITY", "Class", 5, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        OpenDb db(site(c.site, "MAIN.mdb"));
        dao::Recordset co = db.table("COLIST");
        // Three companies per site: 1, 2 and 5.
        EXPECT_EQ(co.RecordCount(), 3);
        EXPECT_TRUE(seek(co, "CONO", {Int(5)}));

        dao::Recordset jobs = db.table("JOBLIST");
        // Ten jobs: five of company 1, four of company 2 and one of company 5.
        EXPECT_EQ(jobs.RecordCount(), 10);
        ASSERT_TRUE(seek(jobs, "JOBLIST", {Int(1), Variant(c.firstJob)}));
        EXPECT_TRUE(jobs.field("CCNAMEA").sameAs(Variant(c.groupA)));
        EXPECT_TRUE(jobs.field("CCNAMEC").sameAs(Variant(c.groupC)));
        EXPECT_TRUE(jobs.field("CCSIZEA").sameAs(Int(6)));
        EXPECT_TRUE(jobs.field("CCTYPEA").sameAs(Variant("N")));
        EXPECT_TRUE(jobs.field("CCSIZEB").sameAs(Int(8)));
        EXPECT_TRUE(jobs.field("CCTYPEB").sameAs(Variant("C")));
        // The job of company 5 has no group C.
        ASSERT_TRUE(seek(jobs, "JOBLIST", {Int(5), Variant(c.companyFiveJob)}));
        EXPECT_TRUE(jobs.field("CCNAMEC").sameAs(Variant("")));

        dao::Recordset cca = db.table("CCALIST");
        // Ten jobs with 100 group A codes each, at rows = 1.
        EXPECT_EQ(cca.RecordCount(), 1000);
        // "    10" is each job's first group A code: 10 + 0, right-justified to 6.
        ASSERT_TRUE(seek(cca, "CCALIST", {Int(1), Variant(c.firstJob), Variant("    10")}));
        EXPECT_TRUE(cca.field("NONREIM").sameAs(Variant(false)));
        // Every 17th code of a job is not reimbursable.
        ASSERT_TRUE(seek(cca, "CCALIST", {Int(1), Variant(c.firstJob), Variant("    26")}));
        EXPECT_TRUE(cca.field("NONREIM").sameAs(Variant(true)));
        dao::Recordset ccb = db.table("CCBLIST");
        EXPECT_EQ(ccb.RecordCount(), 200);
        EXPECT_TRUE(seek(ccb, "CCBLIST", {Int(1), Variant(c.firstJob), Variant("     PH1")}));
        dao::Recordset ccc = db.table("CCCLIST");
        // Only nine jobs have group C, at 10 codes each. "    AR10" is the tenth, padded to 8.
        EXPECT_EQ(ccc.RecordCount(), 90);
        EXPECT_TRUE(seek(ccc, "CCCLIST", {Int(1), Variant(c.firstJob), Variant("    AR10")}));

        dao::Recordset classes = db.table("CCLIST");
        EXPECT_EQ(classes.RecordCount(), 20);
        EXPECT_TRUE(seek(classes, "CCTAG", {Int(20)}));
        dao::Recordset rates = db.table("CCRATES");
        // Twenty classes with two rate changes each.
        EXPECT_EQ(rates.RecordCount(), 40);
        // The first rate row found for class 3 is expected to be its 20240101 change.
        ASSERT_TRUE(seek(rates, "CCRATES", {Int(3)}));
        EXPECT_TRUE(rates.field("LDATE").sameAs(Variant("20240101")));

        // Weekly periods keyed by their ending Sunday; the one before has the tag before.
        dao::Recordset pe = db.table("PELIST");
        // Weekly ends from 2023-01-08 to 2026-12-27 span 1449 days, which is 207 steps of 7 days,
        // so there are 208 periods.
        EXPECT_EQ(pe.RecordCount(), 208);
        ASSERT_TRUE(seek(pe, "PELIST", {Variant("20240107")}));
        EXPECT_TRUE(pe.field("FBDATE").sameAs(Variant("01/01/2024")));
        EXPECT_TRUE(pe.field("FEDATE").sameAs(Variant("01/07/2024")));
        const qint16 tag = pe.field("PETAG").integerValue();
        // In PELIST order, the record before a period is the week before it, because tags rise
        // with the dates.
        pe.MovePrevious();
        EXPECT_EQ(pe.field("PETAG").integerValue(), tag - 1);
        EXPECT_TRUE(pe.field("LDATE").sameAs(Variant("20231231")));

        const auto info = testdb::readRows(site(c.site, "MAIN.mdb"), "SITEINFO", {"LOCATIONNO"});
        ASSERT_EQ(info.size(), 1u);
        // Each site's SITEINFO row carries the site's tag as its location number, and the tags are
        // 1 and 2.
        EXPECT_TRUE(info[0][0].sameAs(Int(c.site + 1)));

        const auto settings =
            testdb::readRows(site(c.site, "ZULSYS.mdb"), "SYSSETTINGS", {"JOBNOSIZE", "JOBNOTYPE"});
        ASSERT_EQ(settings.size(), 1u);
        // These values come from the layout and are the ones that shaped the job numbers checked
        // above.
        EXPECT_TRUE(settings[0][0].sameAs(Int(c.jobNoSize)));
        EXPECT_TRUE(settings[0][1].sameAs(Variant(c.jobNoType)));
    }
}

TEST_F(SampleBuilt, JobNumbersOfTypeCAreUpperCase)
{
    OpenDb db(site(0, "MAIN.mdb"));
    dao::Recordset jobs = db.table("JOBLIST");
    // The spec holds the lower-case "x9". Type C upper-cases it and pads it to 6, giving "    X9".
    ASSERT_TRUE(seek(jobs, "JOBLIST", {Int(1), Variant("    X9")}));
    // The stored text is compared directly, not just the fact that the seek found a record.
    EXPECT_TRUE(jobs.field("JOBNO").sameAs(Variant("    X9"))); // case counts here
}

TEST_F(SampleBuilt, UserSettingsNameAJobOfEachSite)
{
    OpenDb user(l().userDatabaseDiskPath);
    dao::Recordset rs = user.table("BOQSETTINGS");
    // One row per job site, keyed by the site's tag.
    EXPECT_EQ(rs.RecordCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(seek(rs, "BOQSETTINGS", {Lng(l().sites[static_cast<size_t>(i)].tag)}));
        const Variant cono = rs.field("CONOPAIR");
        const Variant job = rs.field("JOBNOPAIR");
        OpenDb main(site(i, "MAIN.mdb"));
        dao::Recordset jobs = main.table("JOBLIST");
        // The company/job pair remembered for the site must name an existing job in that site's
        // MAIN.mdb.
        EXPECT_TRUE(seek(jobs, "JOBLIST", {cono, job}));
    }
}

TEST_F(SampleBuilt, TheDataFolderHoldsTheCountersAndTheSiteInformation)
{
    const QString qox = l().dataDiskPath + "/ZULQOX.MDB";
    const auto tags = testdb::readRows(qox, "QOXTAGS", {"INVTAG", "JPTAG"});
    ASSERT_EQ(tags.size(), 1u);
    // The next tags to hand out follow the sample's own headers and profiles.
    EXPECT_TRUE(tags[0][0].sameAs(Lng(testdb::countRows(qox, "INVLIST") + 1)));
    EXPECT_TRUE(tags[0][1].sameAs(Lng(testdb::countRows(qox, "JPLIST") + 1)));
    EXPECT_EQ(testdb::countRows(qox, "WINTAG"), 1);
    EXPECT_EQ(testdb::countRows(qox, "WINLIST"), 0);

    const auto info = testdb::readRows(l().dataDiskPath + "/MAIN.mdb", "SITEINFO",
                                       {"CONAME", "CITY", "State", "ZIP", "PLUS4", "LOCATIONNO"});
    ASSERT_EQ(info.size(), 1u);
    // The data folder's site information copies job site 0's first company and address, with
    // location 1.
    EXPECT_TRUE(info[0][0].sameAs(Variant("HARLOW & PIKE CONSTRUCTORS")));
    EXPECT_TRUE(info[0][2].sameAs(Variant("TX")));
    EXPECT_TRUE(info[0][5].sameAs(Int(1)));
}

TEST(SampleBuilder, TwoBuildsHoldTheSameContent)
{
    testdb::TempFolder dir;
    sample::Options options;
    options.schemaDir = testdb::schemaDir();
    // Two builds into different folders. Stored paths are Windows form under drive C, so the
    // folder names never reach the content.
    const sample::Layout a = sample::build(dir.filePath("a"), options);
    const sample::Layout b = sample::build(dir.filePath("b"), options);
    const QStringList filesA = a.databaseFiles();
    const QStringList filesB = b.databaseFiles();
    // databaseFiles() lists files in a fixed order, so the two lists can be compared position by
    // position.
    ASSERT_EQ(filesA.size(), filesB.size());
    for (int i = 0; i < filesA.size(); ++i) {
        SCOPED_TRACE(filesA[i].toStdString());
        const QStringList dumpA = testdb::dumpDatabase(filesA[i]);
        // More than one dump line rules out two empty dumps matching each other.
        EXPECT_GT(dumpA.size(), 1);
        EXPECT_EQ(dumpA, testdb::dumpDatabase(filesB[i]));
    }
}

TEST(SampleBuilder, RowsMultiplyTheCostCodeListsOnly)
{
    testdb::TempFolder dir;
    sample::Options options;
    options.schemaDir = testdb::schemaDir();
    // Three times the codes per job at every site.
    options.rows = 3;
    const sample::Layout l = sample::build(dir.filePath("s"), options);
    for (const sample::JobSite& s : l.sites) {
        const QString main = s.diskPath + "/MAIN.mdb";
        // The cost-code lists scale with rows: 1000, 200 and 90 become 3000, 600 and 270.
        EXPECT_EQ(testdb::countRows(main, "CCALIST"), 3000);
        EXPECT_EQ(testdb::countRows(main, "CCBLIST"), 600);
        EXPECT_EQ(testdb::countRows(main, "CCCLIST"), 270);
        // Jobs, classes and periods do not depend on rows.
        EXPECT_EQ(testdb::countRows(main, "JOBLIST"), 10);
        EXPECT_EQ(testdb::countRows(main, "CCLIST"), 20);
        EXPECT_EQ(testdb::countRows(main, "PELIST"), 208);
    }
}

TEST(SampleBuilder, RefusesBadSizesAndFoldersThatHoldFiles)
{
    testdb::TempFolder dir;
    // Zero, negative and too-large row counts.
    for (int rows : {0, -1, sample::maxRows + 1}) {
        SCOPED_TRACE(rows);
        sample::Options options;
        options.rows = rows;
        // The row count is checked before anything else, so schemaDir is never needed here.
        EXPECT_THROW(sample::build(dir.filePath("bad"), options), std::runtime_error);
        // Rejected before any folder is created.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("bad")));
    }

    QDir(dir.path()).mkpath("full");
    QFile keep(dir.filePath("full/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("mine");
    keep.close();
    sample::Options options;
    options.schemaDir = testdb::schemaDir();
    // A folder that holds a file is refused.
    EXPECT_THROW(sample::build(dir.filePath("full"), options), std::runtime_error);
    // The refused folder keeps exactly what it held before.
    EXPECT_EQ(QDir(dir.filePath("full")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"keep.txt"});

    // An empty folder is taken.
    QDir(dir.path()).mkpath("empty");
    // An existing empty folder is removed and replaced by the built one.
    EXPECT_NO_THROW(sample::build(dir.filePath("empty"), options));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("empty/DBPATHS.MDB")));
}

TEST(SampleBuilder, AFailedBuildLeavesNothingBehind)
{
    testdb::TempFolder dir;
    // A copy of the schema folder with one file left out.
    QDir(dir.path()).mkpath("schema");
    // A schema folder without MAIN.mdb: the build fails at the first job site.
    for (const QString& f : QDir(testdb::schemaDir()).entryList({"*.schema"}, QDir::Files)) {
        if (f != "MAIN.mdb.schema") {
            ASSERT_TRUE(QFile::copy(testdb::schemaDir() + "/" + f, dir.filePath("schema/" + f)));
        }
    }
    sample::Options options;
    options.schemaDir = dir.filePath("schema");
    // The failure is raised while loading a schema, so no particular exception type is required.
    EXPECT_ANY_THROW(sample::build(dir.filePath("parent/s"), options));
    // The build runs in a temporary folder that is removed on the throw, so the target never
    // appears.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("parent/s")));
    // Hidden entries are included, because the work folder's name starts with a dot.
    EXPECT_TRUE(QDir(dir.filePath("parent"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST(SampleBuilderCommand, BuildsTheFolderAndRefusesBadArguments)
{
    testdb::TempFolder dir;
    struct Case
    {
        QStringList args;
        // Expected exit codes, as the table shows: 2 for bad arguments, 1 for a refused or failed
        // build, 0 for success.
        int exitCode;
        bool built;
    };
    const QString target = dir.filePath("cmd");
    // The cases run in order and share one target. The last case depends on the one before it
    // having built the sample.
    const Case cases[] = {
        {{}, 2, false},
        {{"--rows"}, 2, false},
        {{"--rows", "x", target}, 2, false},
        {{"--bogus", target}, 2, false},
        {{target, dir.filePath("second")}, 2, false},
        {{"--rows", "0", target}, 1, false},
        {{"--schema", dir.filePath("none"), target}, 1, false},
        {{"--rows", "1", target}, 0, true},
        {{target}, 1, true}, // now it holds the sample: refused, left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        p.start(TAVRILO_SAMPLE_EXE, c.args);
        // Each run of the command may take up to two minutes.
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // The command's error output is attached to the failure message.
        EXPECT_EQ(p.exitCode(), c.exitCode) << p.readAllStandardError().toStdString();
        // DBPATHS.MDB in the target shows whether a sample was built there.
        EXPECT_EQ(QFileInfo::exists(target + "/DBPATHS.MDB"), c.built);
    }
}

// Every schema file names its own file and creates a database whose catalog
// answers the definitions, including the databases the sample does not build.
TEST(SchemaFiles, EachCreatesItsDatabaseAsDefined)
{
    testdb::TempFolder dir;
    const QStringList names = QDir(testdb::schemaDir()).entryList({"*.schema"}, QDir::Files);
    // This schema is expected even though the sample does not build that database.
    EXPECT_TRUE(names.contains("VORMAIN.mdb.schema"));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const dao::Schema schema = dao::loadSchemaFile(testdb::schemaDir() + "/" + name);
        // A schema file's name is its database file name followed by ".schema".
        EXPECT_EQ(schema.databaseName + ".schema", name);
        const QString path = dir.create(schema.databaseName);
        OpenDb db(path);
        for (const dao::SchemaTable& t : schema.tables)
            expectTableAsDefined(db.db(), t);
    }
}
