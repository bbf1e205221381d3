#pragma once
// The sample working folder: location databases, a data folder, the mapped
// drive C with the user database, and two job sites with companies, jobs, cost
// codes, class codes and pay periods. Every database is created from the
// definitions in schema/; the content depends only on the options (no clock,
// a fixed seed), so two builds hold the same data.
//
// Paths stored in the databases keep their Windows form. Drive C is the folder
// "drive_c" of the sample (run the program with ORVANTA_DRIVE_C pointing
// there); the sample's own folder is the program's current folder:
//
//   <folder>/QOXPATH.MDB, QOXDOCPATH.MDB, DBPATHS.MDB, NETPATH.mdb
//   <folder>/drive_c/ORVANTA/DATA/ZULQOX.MDB, MAIN.mdb   C:\ORVANTA\DATA
//   <folder>/drive_c/ORVANTA/DOCS/                       C:\ORVANTA\DOCS
//   <folder>/drive_c/ZULUSER/ZULUSER.MDB                 C:\ZULUSER\ZULUSER.MDB
//   <folder>/drive_c/ORVANTA/SITE1/MAIN.mdb, ZULSYS.mdb  C:\ORVANTA\SITE1
//   <folder>/drive_c/ORVANTA/SITE2/MAIN.mdb, ZULSYS.mdb  C:\ORVANTA\SITE2

#include <QString>
#include <QStringList>
#include <vector>

namespace sample {

struct Options
{
    // Multiplies the bulk tables (the cost-code lists): each job site's
    // CCALIST holds 1000 x rows records. 1 to maxRows.
    int rows = 1;
    // Folder of the *.schema files; empty: the source tree's schema/.
    QString schemaDir;
};

inline constexpr int maxRows = 5000;

struct JobSite
{
    QString name;     // PATHNAME
    int tag = 0;      // DBTAG
    QString path;     // PathText, Windows form (C:\ORVANTA\SITE1)
    QString diskPath; // the same folder on disk
    int jobNoSize = 8;
    QString jobNoType;
};

// Where everything lies; the *Path members are Windows form as stored,
// the *DiskPath members native.
struct Layout
{
    QString folder;   // the working (current) folder
    QString driveC;   // the folder that stands for drive C
    QString dataPath; // C:\ORVANTA\DATA
    QString dataDiskPath;
    QString docPath; // C:\ORVANTA\DOCS
    QString docDiskPath;
    QString netPath;          // C:\ZULDATA\ZULNET (not created)
    QString userDatabasePath; // C:\ZULUSER\ZULUSER.MDB
    QString userDatabaseDiskPath;
    std::vector<JobSite> sites;

    // The native paths of every database file of the sample, in build order.
    QStringList databaseFiles() const;
};

// The layout of a sample in `folder` (nothing is touched).
Layout layout(const QString& folder);

// Builds the sample into `folder`, which must be missing or empty. Throws
// std::runtime_error (with a message naming what failed) on a bad option or a
// non-empty folder, dao::DaoError and dao::SchemaError from the database layer.
Layout build(const QString& folder, const Options& options = {});

// The source tree's schema/ folder: $TAVRILO_SOURCE_DIR/schema when that is
// set, else the folder this library was built from.
QString defaultSchemaDir();

} // namespace sample
