/*
 * Builds the definitions database and the master copies of the sample's databases.
 * buildDefinitions first makes the masters folder under drive C and creates the definitions
 * database in the working folder from its own schema. Then, inside one transaction, it walks the
 * placement table. Each placement whose file has a *.schema file in schemaDir gets a DATABASES row
 * and a master database created from that schema, and the master's table and index definitions are
 * read back into NEWDEF and NEWINDEXES. Placements with no schema file are skipped, so the rows
 * follow the schema folder.
 */
#include "SampleDefinitions.h"

#include "definitions/DefinitionRefresh.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace sample {

namespace {

using vb::Variant;

// Where each database of schema/ lives and which modules use it. Databases of
// the sibling modules that a job site may lack are optional; the program's own
// and the current folder's are processed once per run.
struct Placement
{
    const char* file; // the schema's database file name
    // Stored as PATHCODE: DBPATHS for the job-site databases, DEFAULT for the four location
    // databases, and one other code each for the invoicing and user databases.
    const char* pathCode;
    // Stored as Modules; each row here holds a single letter.
    const char* modules;
    bool optional;
    bool onlyOnce;
    const char* description;
};

// Row order here is the order of the DATABASES rows. A file is used only when a schema file named
// after it exists, compared without regard to case.
const Placement kPlacements[] = {
    {"MAIN.mdb", "DBPATHS", "A", false, false, "Job Site Main Database"},
    {"ZULSYS.mdb", "DBPATHS", "A", false, false, "Job Site Settings"},
    {"ZULPYX.mdb", "DBPATHS", "M", true, false, "Materials"},
    {"ZULJEV.mdb", "DBPATHS", "E", true, false, "Equipment"},
    {"ZULARS.mdb", "DBPATHS", "L", true, false, "Alternate Rate Structure"},
    {"ZULQOX.MDB", "QOXPATH", "I", false, true, "Electronic Invoicing"},
    {"ZULUSER.MDB", "ZULUSER", "A", false, true, "Workstation User Database"},
    {"DBPATHS.MDB", "DEFAULT", "A", false, true, "Job Site Locations"},
    {"QOXPATH.MDB", "DEFAULT", "I", false, true, "Data Folder Location"},
    {"QOXDOCPATH.MDB", "DEFAULT", "I", false, true, "Documents Folder Location"},
    {"NETPATH.mdb", "DEFAULT", "A", false, true, "Network Database Location"},
};

// Stored as FILLLOC of every DATABASES row. It is the Windows form of the folder that
// buildDefinitions creates on disk under drive C.
const QString kMastersPath = QStringLiteral("C:\\ORVANTA\\MASTERS");

// Appends one record by calling AddNew, then setField once per pair in the given order, then
// Update. Field names are read as Latin-1.
void addDefinitionRow(dao::Recordset& rs,
                      std::initializer_list<std::pair<const char*, Variant>> row)
{
    rs.AddNew();
    for (const auto& [name, value] : row)
        rs.setField(QString::fromLatin1(name), value);
    rs.Update();
}

} // namespace

void buildDefinitions(const QString& schemaDir, const Layout& l)
{
    // The on-disk counterpart of kMastersPath. mkpath also reports success when the folder already
    // exists.
    const QString mastersDisk = l.driveC + QStringLiteral("/ORVANTA/MASTERS");
    if (!QDir().mkpath(mastersDisk))
        throw std::runtime_error("cannot create the folder " + mastersDisk.toStdString());

    const dao::Schema definitions = dao::loadSchema(schemaDir, QStringLiteral("ZULDEF.mdb"));
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(
        QStringLiteral("wksSAMPLE"), QStringLiteral("admin"), QString(), dao::dbUseJet);
    // The definitions database goes in the working folder, under the name its schema declares. It
    // lives in a workspace of its own, so the transaction below spans only its recordsets.
    dao::Database zuldef = dao::createDatabase(
        definitions, l.folder + QLatin1Char('/') + definitions.databaseName, {}, ws);
    // The three recordsets are committed together, once, after the loop.
    ws.BeginTrans();
    dao::Recordset databases = zuldef.OpenRecordset(QStringLiteral("DATABASES"));
    dao::Recordset newDef = zuldef.OpenRecordset(QStringLiteral("NEWDEF"));
    dao::Recordset newIndexes = zuldef.OpenRecordset(QStringLiteral("NEWINDEXES"));

    // Only the databases whose definitions schema/ holds, so the wanted
    // definitions follow schema/ as it grows.
    const QStringList schemaFiles =
        QDir(schemaDir).entryList({QStringLiteral("*.schema")}, QDir::Files);
    // For example, ZULQOX.MDB matches a file named zulqox.mdb.schema, because the comparison
    // ignores case.
    for (const Placement& p : kPlacements) {
        const QString file = QString::fromLatin1(p.file);
        bool present = false;
        for (const QString& s : schemaFiles)
            present =
                present || s.compare(file + QStringLiteral(".schema"), Qt::CaseInsensitive) == 0;
        if (!present)
            continue;
        // completeBaseName drops only the last suffix, and the result is upper-cased: ZULSYS.mdb
        // gives ZULSYS.
        const QString dbName = QFileInfo(file).completeBaseName().toUpper();
        addDefinitionRow(databases, {{"DBNAME", Variant(dbName)},
                                     {"PATHCODE", Variant(QString::fromLatin1(p.pathCode))},
                                     {"Modules", Variant(QString::fromLatin1(p.modules))},
                                     {"Optional", Variant(p.optional)},
                                     {"ONLYONCE", Variant(p.onlyOnce)},
                                     {"DBDESC", Variant(QString::fromLatin1(p.description))},
                                     {"FILLLOC", Variant(kMastersPath)},
                                     {"ALTDBNAME", Variant(QString())}});

        const dao::Schema schema = dao::loadSchema(schemaDir, file);
        // Each master is named DBNAME plus .mdb, whatever the case of the placement's extension:
        // ZULQOX.MDB becomes ZULQOX.mdb in the masters folder.
        dao::Database master = dao::createDatabase(schema, mastersDisk + QLatin1Char('/') + dbName +
                                                               QStringLiteral(".mdb"));
        // Read as the refresh reads a master.
        definitions::FillTableDef(master, newDef, dbName, nullptr);
        definitions::FillIndexDef(master, newIndexes, dbName, nullptr);
        // Each master is closed inside the loop once its definitions have been read, so only one
        // is open at a time.
        master.Close();
    }
    databases.Close();
    newDef.Close();
    newIndexes.Close();
    // Commits before the definitions database and the workspace are closed.
    ws.CommitTrans();
    zuldef.Close();
    ws.Close();
}

} // namespace sample
