/*
 * Copies the user access items of ZULDEF.mdb into the network database ZULNET.mdb and logs each
 * outcome as an "ALL"/"ZULNET" row. The checks run before anything is written: a developer's
 * machine is refused, a blank lookup of NETPATH.mdb in the current folder returns quietly, an
 * empty NETPATH table or an empty source list is logged and left. Only then are the network rows
 * emptied and refilled.
 */
#include "definitions/NetworkLists.h"

#include "definitions/DefinitionShared.h"
#include "definitions/UpdateState.h"
#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"

namespace definitions {

void copyUserAccessItems(UpdateState& run, dao::Database& zuldef, bool developer)
{
    // Every row this function writes has path "ALL", database "ZULNET" and blank table, index and
    // field.
    auto uaiLog = [&](const QString& action) {
        run.AddActivityLog(QStringLiteral("ALL"), QStringLiteral("ZULNET"), kBlank, kBlank, kBlank,
                           action);
    };

    if (developer) {
        uaiLog(QStringLiteral("Cannot Update UAI. Development Databases."));
        return;
    }
    // This is the one exit that writes no log row.
    if (vqIsBlank(vqDir(inCurrentFolder(QStringLiteral("NETPATH.mdb")))))
        return;

    QString netPath;
    {
        // The session is scoped so that NETPATH.mdb is closed before ZULNET.mdb is opened.
        DatabaseSession location(QStringLiteral("wksNETPATH"), QStringLiteral("NETPATH.mdb"));
        dao::Recordset rs = location.openTable(QStringLiteral("NETPATH"));
        if (!vqInbounds(rs)) {
            uaiLog(QStringLiteral("NETPATH.mdb Database is Empty."));
            return;
        }
        // Only the first NETPATH row is read, so " f:\net " becomes "F:\NET\ZULNET.mdb".
        netPath = fieldText(rs, QStringLiteral("Path")).toUpper().trimmed() +
                  QStringLiteral("\\ZULNET.mdb");
        rs.Close();
        location.close();
    }

    dao::Recordset source =
        zuldef.OpenRecordset(QStringLiteral("USERACCESSITEMS"), dao::dbOpenTable);
    // Setting the index makes the copy run in the order of the USERACCESSITEMS index.
    source.setIndex(QStringLiteral("USERACCESSITEMS"));
    // An empty list would leave the network database without any item, and
    // every user without the rights it hands out.
    if (!vqInbounds(source)) {
        source.Close();
        uaiLog(QStringLiteral("Cannot Update UAI. No User Access Items in ZULDEF.mdb."));
        return;
    }

    // The network rows are replaced in one transaction: a failure leaves them
    // as they were (the session rolls back when it goes).
    DatabaseSession network(QStringLiteral("wksNET"), netPath);
    dao::Recordset items = network.openTable(QStringLiteral("USERACCESSITEMS"));
    network.workspace().BeginTrans();
    // The count guard keeps MoveFirst from running on an empty network table.
    if (items.RecordCount() > 0) {
        items.MoveFirst();
        while (!items.EOF_()) {
            items.Delete();
            items.MoveNext();
        }
    }
    // Only these five fields are copied, each passed through vqNullCheck first.
    const QStringList fields{QStringLiteral("UAITAG"), QStringLiteral("MODULEID"),
                             QStringLiteral("UAICODE"), QStringLiteral("Desc"),
                             QStringLiteral("FORMNAME")};
    for (; vqInbounds(source); source.MoveNext()) {
        items.AddNew();
        for (const QString& f : fields)
            items.setField(f, vqNullCheck(source.Fields(f)));
        items.Update(dao::dbUpdateRegular);
    }
    network.workspace().CommitTrans();
    items.Close();
    source.Close();
    network.close();
    // The success row is written only after the commit and the closes have returned.
    uaiLog(QStringLiteral("User Access Items Updated."));
}

} // namespace definitions
