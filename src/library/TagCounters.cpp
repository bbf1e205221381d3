#include "library/TagCounters.h"

#include "library/DatabaseHelpers.h"
#include "platform/vb/Interaction.h"

namespace {

// prefix × 1,000,000 + n in 32-bit arithmetic: Overflow when it does not fit.
qint32 composeTag(qint32 prefix, qint32 n)
{
    qint32 scaled = 0;
    qint32 tag = 0;
    if (__builtin_mul_overflow(prefix, qint32{1000000}, &scaled) ||
        __builtin_add_overflow(scaled, n, &tag))
        vb::raise(vb::errOverflow);
    return tag;
}

} // namespace

qint32 vqGetNewTag(const QString& folder, const QString& tagField, const QString& databaseFile,
                   const QString& tagsTable, qint32 prefix)
{
    try {
        const QString table = tagsTable.isEmpty() ? QStringLiteral("SYSTAGS") : tagsTable;
        DatabaseSession session(QStringLiteral("wksMAIN"), vqDatabasePath(folder, databaseFile));
        dao::Recordset rs =
            session.openTable(table, QString(), dao::dbSeeChanges, dao::dbPessimistic);

        // Everything up to the commit is one unit: a failure anywhere closes the
        // workspace inside the transaction and the counter keeps its value.
        session.workspace().BeginTrans();
        // The lock first (AddNew takes it): the table is seen empty only by
        // its holder, so however many processes draw the first tag of a new
        // file, one counter row is made.
        rs.AddNew();
        if (rs.RecordCount() == 0)
            rs.Update();
        else
            rs.CancelUpdate();
        rs.MoveFirst();
        // The counter is read as the lock's holder sees it, never a value
        // another process has drawn meanwhile.
        rs.Edit();
        qint32 n = vb::CLng(vqNullCheck(rs.Fields(tagField)));
        if (n == 0)
            n = 1;
        qint32 following = 0;
        if (__builtin_add_overflow(n, qint32{1}, &following))
            vb::raise(vb::errOverflow);
        rs.Fields(tagField) = vb::Variant::fromLong(following);
        rs.Update();
        const qint32 tag = composeTag(prefix, n);
        session.workspace().CommitTrans(dao::dbForceOSFlush);
        session.close();
        return tag;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vb::MsgBox(QStringLiteral("Attempt to Assign New Tag Number Failed.\r\n") + e.description,
                   vb::vbOKOnly + vb::vbCritical, QStringLiteral("Error: vqGetNewTag"));
        return 0;
    }
}
