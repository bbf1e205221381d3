/*
 * Holds one of the two one-record location databases, picked by a LocationKind, and reads or
 * writes the Path of its first record. open closes whatever was held before. ensureRecord,
 * firstPath and storePath need an open store. close shuts the recordset and the session and then
 * lets them go; release only lets them go.
 */
#include "shell/LocationStore.h"

#include "platform/vb/Text.h"

namespace shell {

const LocationKind& dataFolderLocation()
{
    // These are function-local statics, built on the first call, so the references handed out stay
    // valid for the rest of the run.
    static const LocationKind kind{QStringLiteral("QOXPATH.MDB"), QStringLiteral("QOXPATH"),
                                   QStringLiteral("wksQOXPATH")};
    return kind;
}

const LocationKind& documentsFolderLocation()
{
    static const LocationKind kind{QStringLiteral("QOXDOCPATH.MDB"), QStringLiteral("QOXDOCPATH"),
                                   QStringLiteral("wksQOXDOCPATH")};
    return kind;
}

void LocationStore::open(const LocationKind& kind, const QString& workspaceName)
{
    close();
    // A bare file name: the location databases live in the current folder.
    m_session = std::make_unique<DatabaseSession>(workspaceName, kind.fileName);
    m_recordset = m_session->openTable(kind.tableName);
}

void LocationStore::ensureRecord()
{
    // An empty table gets one record with no values, so later reads and edits have a record to
    // work on. MoveFirst then makes it current.
    if (m_recordset.RecordCount() == 0) {
        m_recordset.AddNew();
        m_recordset.Update();
    }
    m_recordset.MoveFirst();
}

QString LocationStore::firstPath()
{
    if (m_recordset.RecordCount() == 0)
        return QString();
    m_recordset.MoveFirst();
    const vb::Variant value = m_recordset.field(QStringLiteral("Path"));
    // A Null Path answers "", the same as a table with no record.
    if (vb::IsNull(value))
        return QString();
    return vb::Trim(vb::CStr(value));
}

void LocationStore::storePath(const QString& path)
{
    if (m_recordset.RecordCount() > 0) {
        // With no current record Edit would have nothing to change, so the cursor goes back to the
        // first record.
        if (m_recordset.BOF() || m_recordset.EOF_())
            m_recordset.MoveFirst();
        m_recordset.Edit();
    } else {
        m_recordset.AddNew();
    }
    m_recordset.setField(QStringLiteral("PATH"), vb::Variant(path));
    m_recordset.Update();
}

void LocationStore::close()
{
    if (!m_recordset.isNothing())
        m_recordset.Close();
    if (m_session)
        m_session->close();
    // release runs even when nothing was open, so the store always ends empty.
    release();
}

void LocationStore::release()
{
    m_recordset = dao::Recordset();
    m_session.reset();
}

} // namespace shell
