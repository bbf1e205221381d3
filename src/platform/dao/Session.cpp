#include "platform/dao/Session.h"

#include "platform/dao/Objects.h"

namespace dao {

Session::Session(const QString& workspaceName, const QString& databasePath)
    : m_workspace(
          DBEngine::CreateWorkspace(workspaceName, QStringLiteral("admin"), QString(), dbUseJet))
{
    // When the database does not open, the workspace holds nothing and goes
    // with this object's members: there is nothing to close.
    m_database = m_workspace.OpenDatabase(databasePath);
}

Session::~Session()
{
    close();
}

void Session::close() noexcept
{
    // The workspace's own close undoes its pending transaction, then closes
    // its database and the database's recordsets, and marks itself closed.
    // It does not raise for a workspace closed already, as the handle's
    // Close does (3420).
    if (const auto& ws = detail::Access::impl(m_workspace))
        ws->close();
    m_database = Database();
    m_workspace = Workspace();
}

} // namespace dao
