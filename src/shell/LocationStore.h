#pragma once
// The one-record location databases of the current folder: QOXPATH.MDB keeps
// the data folder, QOXDOCPATH.MDB the documents (file transfer) folder.

#include "library/DatabaseHelpers.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <memory>

namespace shell {

struct LocationKind
{
    QString fileName;      // the database file in the current folder
    QString tableName;     // its one table
    QString workspaceName; // the workspace a location dialog opens it in
};

const LocationKind& dataFolderLocation();      // QOXPATH.MDB
const LocationKind& documentsFolderLocation(); // QOXDOCPATH.MDB

// A location database held open: its workspace, database and table-type
// recordset. Every failure is the engine's DaoError.
class LocationStore
{
public:
    // Opens `kind` in the current folder in a workspace of the given name.
    void open(const LocationKind& kind, const QString& workspaceName);
    bool isOpen() const { return !m_recordset.isNothing(); }

    // Adds one record with no values when the table has none.
    void ensureRecord();
    // The trimmed Path of the first record (blank for Null or none).
    QString firstPath();
    // Writes `path` unchanged into Path of the current record (a new one when
    // the table has none).
    void storePath(const QString& path);

    // Closes the recordset, the database and the workspace.
    void close();
    // Lets them go: the session closes its workspace as it goes.
    void release();

private:
    std::unique_ptr<DatabaseSession> m_session;
    dao::Recordset m_recordset;
};

} // namespace shell
