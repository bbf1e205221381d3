/*
 * Keeps a row per window tag in WINLIST of ZULUSER.mdb, or of the named file in the folder,
 * holding HOTTAG and WINACTION. vqSetWINTAG draws a tag from the one-row WINTAG counter and resets
 * that tag's row. vqSetHOTTAG and vqUnloadWindow write the row, and vqGetHOTTAG and vqGetWINACTION
 * read it; reading action 1 clears it back to 0. Every function opens its own wksTEMP session. On
 * an engine error each shows "Error in Function" and returns 0, or -1 for vqGetWINACTION.
 */
#include "library/WindowRegistry.h"

#include "library/DatabaseHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace {

// Tags up to 3000 are handed out; a counter that has passed 3000 restarts at 1.
constexpr qint16 kLastWindowTag = 3000;

QString registryPath(const QString& folder, const QString& databaseFile)
{
    // A blank file name means ZULUSER.mdb, so folder "C:\X" gives "C:\X\ZULUSER.mdb".
    const QString file = vb::Trim(databaseFile);
    if (file.isEmpty())
        return folder + QStringLiteral("\\ZULUSER.mdb");
    return folder + QStringLiteral("\\") + file;
}

void errorMessage(const char* procedure)
{
    // Reads the error being handled, so it is called only from catch blocks.
    const CaughtError e = vqCaughtError();
    vb::MsgBox(QStringLiteral("Error in Function: ") + QLatin1String(procedure) +
                   QStringLiteral(" \r\n") + e.description,
               vb::vbOKOnly + vb::vbCritical, QStringLiteral("Error"));
}

void tagNotFoundMessage(const char* procedure)
{
    vb::MsgBox(QStringLiteral("Error Finding Tag Number for This Wiindow."),
               vb::vbOKOnly + vb::vbCritical, QStringLiteral("Error: ") + QLatin1String(procedure));
}

// The window's WINLIST row: the first the index gives for the tag.
bool seekWindow(dao::Recordset& winlist, qint16 winTag)
{
    // The index has to be set before Seek can search on it.
    winlist.setIndex(QStringLiteral("WINLIST"));
    winlist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(winTag)});
    return !winlist.NoMatch();
}

} // namespace

qint16 vqSetWINTAG(const QString& folder, const QString& databaseFile)
{
    try {
        DatabaseSession session(QStringLiteral("wksTEMP"), registryPath(folder, databaseFile));
        dao::Recordset counter = session.openTable(QStringLiteral("WINTAG"));
        dao::Recordset winlist = session.openTable(QStringLiteral("WINLIST"));

        // The draw and the row it registers are one unit, so a failure leaves
        // neither a used tag nor a half-made row behind.
        session.workspace().BeginTrans();
        // An empty counter table hands out tag 1 and gets its row below.
        qint16 n = 1;
        if (counter.RecordCount() > 0) {
            counter.MoveFirst();
            // A stored 57 hands out tag 57 and writes 58; a stored 3001 hands out 1 and writes 2.
            n = fieldInteger(counter, QStringLiteral("WINTAG"));
            if (n > kLastWindowTag)
                n = 1;
            counter.Edit();
        } else {
            counter.AddNew();
        }
        counter.Fields(QStringLiteral("WINTAG")) =
            vb::Variant::fromInteger(static_cast<qint16>(n + 1));
        counter.Update();

        // After the counter has wrapped, the tag may still own the row of a list
        // window of an earlier round: that row starts afresh rather than answering
        // for the new window.
        if (seekWindow(winlist, n)) {
            winlist.Edit();
        } else {
            winlist.AddNew();
            winlist.Fields(QStringLiteral("WINTAG")) = vb::Variant::fromInteger(n);
        }
        // Both fields are reset, so a reused tag carries no earlier hot tag or action 1.
        winlist.Fields(QStringLiteral("WINACTION")) = vb::Variant::fromInteger(0);
        winlist.Fields(QStringLiteral("HOTTAG")) = vb::Variant::fromLong(0);
        winlist.Update();

        // The commit comes only after both rows have been updated.
        session.workspace().CommitTrans();
        session.close();
        return n;
    } catch (...) {
        errorMessage("vqSetWINTAG");
        return 0;
    }
}

qint16 vqSetHOTTAG(const QString& folder, qint16 winTag, qint32 hotTag, const QString& databaseFile)
{
    try {
        DatabaseSession session(QStringLiteral("wksTEMP"), registryPath(folder, databaseFile));
        dao::Recordset winlist = session.openTable(QStringLiteral("WINLIST"));
        // A missing row gives a message and 0, and nothing is written.
        if (!seekWindow(winlist, winTag)) {
            session.close();
            tagNotFoundMessage("vqSetHOTTAG");
            return 0;
        }
        winlist.Edit();
        winlist.Fields(QStringLiteral("HOTTAG")) = vb::Variant::fromLong(hotTag);
        // Setting the hot tag also clears any pending action 1.
        winlist.Fields(QStringLiteral("WINACTION")) = vb::Variant::fromInteger(0);
        winlist.Update();
        session.close();
        return 1;
    } catch (...) {
        errorMessage("vqSetHOTTAG");
        return 0;
    }
}

qint32 vqGetHOTTAG(const QString& folder, qint16 winTag, const QString& databaseFile)
{
    try {
        DatabaseSession session(QStringLiteral("wksTEMP"), registryPath(folder, databaseFile));
        dao::Recordset winlist = session.openTable(QStringLiteral("WINLIST"));
        if (!seekWindow(winlist, winTag)) {
            session.close();
            tagNotFoundMessage("vqGetHOTTAG");
            return 0;
        }
        // The missing-row answer of 0 is the same as a stored hot tag of 0.
        const qint32 hot = vb::CLng(vqNullCheck(winlist.Fields(QStringLiteral("HOTTAG"))));
        session.close();
        return hot;
    } catch (...) {
        errorMessage("vqGetHOTTAG");
        return 0;
    }
}

qint16 vqGetWINACTION(const QString& folder, qint16 winTag, const QString& databaseFile)
{
    try {
        DatabaseSession session(QStringLiteral("wksTEMP"), registryPath(folder, databaseFile));
        dao::Recordset winlist = session.openTable(QStringLiteral("WINLIST"));
        if (!seekWindow(winlist, winTag)) {
            session.close();
            tagNotFoundMessage("vqGetWINACTION");
            return -1;
        }
        const qint16 action = fieldInteger(winlist, QStringLiteral("WINACTION"));
        // Action 1 is reported once: reading it clears it to 0, so the next read gives 0.
        if (action == 1) {
            winlist.Edit();
            winlist.Fields(QStringLiteral("WINACTION")) = vb::Variant::fromInteger(0);
            winlist.Update();
        }
        session.close();
        return action;
    } catch (...) {
        errorMessage("vqGetWINACTION");
        return -1;
    }
}

qint16 vqUnloadWindow(const QString& folder, qint16 winTag, qint32 hotTag,
                      const QString& databaseFile)
{
    try {
        DatabaseSession session(QStringLiteral("wksTEMP"), registryPath(folder, databaseFile));
        dao::Recordset winlist = session.openTable(QStringLiteral("WINLIST"));
        // A missing row returns 0 without a message, unlike the other lookups.
        if (!seekWindow(winlist, winTag))
            return 0;
        winlist.Edit();
        // Action 1 and the hot tag are written together, and vqGetWINACTION reports that 1 once.
        winlist.Fields(QStringLiteral("WINACTION")) = vb::Variant::fromInteger(1);
        winlist.Fields(QStringLiteral("HOTTAG")) = vb::Variant::fromLong(hotTag);
        winlist.Update();
        session.close();
        return 1;
    } catch (...) {
        errorMessage("vqUnloadWindow");
        return 0;
    }
}
