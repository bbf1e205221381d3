#pragma once
// A named workspace on the engine's one account ("admin", no password) with
// one database opened in it, shared for reading and writing: what a window or
// a procedure holds while it works on a database.
//
//     dao::Session s("wksCOJOB", folder + "\\MAIN.mdb");
//     dao::Recordset rs = s.database().OpenRecordset("COLIST", dao::dbOpenTable);
//
// Opening raises the engine's error with its number (3024 for a missing file,
// 3343 for a file that is no database ...) and leaves nothing open. Closing,
// or leaving scope, rolls back a transaction still pending and closes the
// database, then the workspace; handles the holder closed itself are no
// error, and closing never throws.

#include "platform/dao/Dao.h"

#include <QString>

namespace dao {

class Session
{
public:
    Session(const QString& workspaceName, const QString& databasePath);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Workspace& workspace() { return m_workspace; }
    Database& database() { return m_database; }

    // Closes as said above; afterwards both handles are Nothing.
    void close() noexcept;

private:
    Workspace m_workspace;
    Database m_database;
};

} // namespace dao
