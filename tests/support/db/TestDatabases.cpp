/*
 * Builds test databases in temporary folders, from the schema files or from schema text, and reads
 * them back as rows or as dumped text. createIn opens a workspace, creates the database, and
 * closes both, so each created file is left closed. OpenDb holds a workspace and its database for
 * one scope, and the row helpers that take a path open one per call. ScopedDrive,
 * ScopedCurrentFolder and SampleFolder set the files layer's drive folders and current folder and
 * restore them when they go.
 */
#include "support/db/TestDatabases.h"

#include "platform/files/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#ifndef TAVRILO_SCHEMA_DIR
#define TAVRILO_SCHEMA_DIR ""
#endif

namespace testdb {

namespace {

dao::Workspace newWorkspace(const QString& name)
{
    return dao::DBEngine::CreateWorkspace(name, QStringLiteral("admin"), QString(), dao::dbUseJet);
}

// With no subfolder the file goes straight into the temporary folder; otherwise mkpath creates
// every missing level (for example "a/b"), and the call throws when it cannot.
QString targetPath(const TempFolder& dir, const QString& databaseFile, const QString& subfolder)
{
    if (subfolder.isEmpty())
        return dir.filePath(databaseFile);
    if (!QDir(dir.path()).mkpath(subfolder))
        throw std::runtime_error("cannot create " + subfolder.toStdString());
    return dir.filePath(subfolder + QLatin1Char('/') + databaseFile);
}

// Both handles are closed before the path is returned, so whatever opens the file next finds it
// closed.
QString createIn(const dao::Schema& schema, const QString& path, const QStringList& tables)
{
    dao::Workspace ws = newWorkspace(QStringLiteral("wksTEST"));
    dao::Database db = dao::createDatabase(schema, path, tables, ws);
    db.Close();
    ws.Close();
    return path;
}

} // namespace

// The environment wins over the build setting: TAVRILO_SOURCE_DIR=/src gives "/src/schema".
QString schemaDir()
{
    const QString fromEnv = qEnvironmentVariable("TAVRILO_SOURCE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv + QStringLiteral("/schema");
    return QStringLiteral(TAVRILO_SCHEMA_DIR);
}

dao::Schema schema(const QString& databaseFile)
{
    return dao::loadSchema(schemaDir(), databaseFile);
}

// ---- TempFolder -------------------------------------------------------------------

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/tavrilo-test-XXXXXX")) {}

QString TempFolder::filePath(const QString& relative) const
{
    return m_dir.path() + QLatin1Char('/') + relative;
}

QString TempFolder::create(const QString& databaseFile, const QStringList& tables,
                           const QString& subfolder) const
{
    return createIn(schema(databaseFile), targetPath(*this, databaseFile, subfolder), tables);
}

QString TempFolder::createFromText(const QString& databaseFile, const QString& schemaText,
                                   const QString& subfolder) const
{
    // The "database <name>" line is put in front of the text, so a test's schema text holds only
    // what follows that line; the database is created with an empty table list.
    const dao::Schema s = dao::parseSchema(
        QStringLiteral("database ") + databaseFile + QLatin1Char('\n') + schemaText, databaseFile);
    return createIn(s, targetPath(*this, databaseFile, subfolder), {});
}

// ---- OpenDb -----------------------------------------------------------------------

OpenDb::OpenDb(const QString& path, const QString& workspaceName)
    : m_ws(newWorkspace(workspaceName)), m_db(m_ws.OpenDatabase(path))
{
}

OpenDb::~OpenDb()
{
    try {
        m_ws.Close();
    } catch (...) {
        // Closing in a destructor: the handles release what is left.
    }
}

// With an empty index no index is set on the recordset.
dao::Recordset OpenDb::table(const QString& name, const QString& index)
{
    dao::Recordset rs = m_db.OpenRecordset(name, dao::dbOpenTable);
    if (!index.isEmpty())
        rs.setIndex(index);
    return rs;
}

// ---- rows -------------------------------------------------------------------------

void addRows(dao::Database& db, const QString& table, const QStringList& fields,
             const std::vector<Row>& rows)
{
    dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    for (const Row& row : rows) {
        // Each row needs exactly one value per field. A mismatch throws before AddNew, and the
        // rows added before it stay added.
        if (row.size() != static_cast<std::size_t>(fields.size()))
            throw std::invalid_argument("a row of " + table.toStdString() + " has " +
                                        std::to_string(row.size()) + " values for " +
                                        std::to_string(fields.size()) + " fields");
        rs.AddNew();
        for (int i = 0; i < fields.size(); ++i) {
            const vb::Variant& v = row[static_cast<std::size_t>(i)];
            // An empty Variant leaves its field unset. With fields {"Id", "Name"}, a row {1,
            // Variant()} sets only Id.
            if (!v.isEmpty())
                rs.setField(fields[i], v);
        }
        rs.Update();
    }
    rs.Close();
}

void addRows(const QString& path, const QString& table, const QStringList& fields,
             const std::vector<Row>& rows)
{
    OpenDb db(path);
    addRows(db.db(), table, fields, rows);
}

int countRows(const QString& path, const QString& table)
{
    OpenDb db(path);
    return db.table(table).RecordCount();
}

std::vector<Row> readRows(const QString& path, const QString& table, const QStringList& fields,
                          const QString& index)
{
    OpenDb db(path);
    dao::Recordset rs = db.table(table, index);
    std::vector<Row> rows;
    // An empty table answers no rows without calling MoveFirst.
    if (rs.RecordCount() == 0)
        return rows;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        Row row;
        for (const QString& f : fields)
            row.push_back(rs.field(f));
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList dumpTable(dao::Database& db, const QString& table)
{
    QStringList lines{QStringLiteral("table ") + table};
    dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    // An empty table dumps as its "table <name>" line alone.
    if (rs.RecordCount() > 0) {
        const dao::Fields fields = rs.Fields();
        const int n = fields.Count();
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            QStringList values;
            for (int i = 0; i < n; ++i) {
                const dao::Field f = fields.Item(i);
                // Each row becomes one line of name=value pairs, in the order the Fields
                // collection gives them.
                values << f.Name() + QLatin1Char('=') + f.Value().debugText();
            }
            lines << values.join(QLatin1Char(' '));
        }
    }
    rs.Close();
    return lines;
}

QStringList dumpDatabase(const QString& path)
{
    OpenDb db(path);
    QStringList lines;
    const dao::TableDefs defs = db.db().TableDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        const dao::TableDef def = defs.Item(i);
        // Tables whose names begin with "MSys", in any letter case, are left out of the dump.
        if (def.Name().startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            continue;
        lines << dumpTable(db.db(), def.Name());
    }
    return lines;
}

// ---- drive and current folder -----------------------------------------------------

ScopedDrive::ScopedDrive(QChar letter, const QString& nativeFolder)
    : m_letter(letter), m_previous(files::driveFolder(letter))
{
    // m_previous is read before this call, so the destructor can tell whether the previous folder
    // needs pinning again.
    files::setDriveFolder(letter, nativeFolder);
}

ScopedDrive::~ScopedDrive()
{
    // Drop the in-process setting; pin the previous folder only where it came
    // from an in-process setting of its own.
    files::setDriveFolder(m_letter, QString());
    if (files::driveFolder(m_letter) != m_previous)
        files::setDriveFolder(m_letter, m_previous);
}

ScopedCurrentFolder::ScopedCurrentFolder(const QString& nativeFolder)
    : m_previous(files::currentFolder())
{
    // The previous current folder is kept in m_previous and set again, unchanged, by the
    // destructor.
    files::setCurrentFolder(nativeFolder);
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    files::setCurrentFolder(m_previous);
}

// ---- the sample folder ------------------------------------------------------------

SampleFolder::SampleFolder(int rows, bool enter)
{
    sample::Options options;
    options.rows = rows;
    options.schemaDir = schemaDir();
    // The sample is built under "sample" in this object's temporary folder, and drive C is then
    // mapped to the folder the layout names for it.
    m_layout = sample::build(m_temp.filePath(QStringLiteral("sample")), options);
    m_drive = std::make_unique<ScopedDrive>(QLatin1Char('C'), m_layout.driveC);
    if (enter)
        m_current = std::make_unique<ScopedCurrentFolder>(m_layout.folder);
}

// The current folder is restored before the drive, the reverse of the order the constructor set
// them in.
SampleFolder::~SampleFolder()
{
    m_current.reset();
    m_drive.reset();
}

} // namespace testdb
