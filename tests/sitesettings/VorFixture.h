#pragma once
// The current folder with a folder VOR whose VORMAIN.mdb holds two projects
// (7 NF24TA and 9 RB24PR); VORPATH.mdb only when a test creates it.

#include "support/db/TestDatabases.h"

namespace sitesettingstest {

struct VorFolder
{
    testdb::TempFolder dir;
    testdb::ScopedCurrentFolder current{dir.path()};
    QString vorFolder = dir.filePath(QStringLiteral("VOR"));
    QString vorMain = dir.create(QStringLiteral("VORMAIN.mdb"), {}, QStringLiteral("VOR"));
    VorFolder()
    {
        testdb::addRows(
            vorMain, QStringLiteral("PROJECTS"),
            {QStringLiteral("PROJTAG"), QStringLiteral("PROJCODE"), QStringLiteral("PROJNAME")},
            {{testdb::Lng(7), QStringLiteral("NF24TA"), QStringLiteral("NORTHFIELD TURNAROUND")},
             {testdb::Lng(9), QStringLiteral("RB24PR"), QStringLiteral("RIVERBEND PIPE RACK")}});
    }
    QString createVorPath() const { return dir.create(QStringLiteral("VORPATH.mdb")); }
    void storeVorPath(const QString& path) const
    {
        testdb::addRows(createVorPath(), QStringLiteral("VORPATH"), {QStringLiteral("Path")},
                        {{vb::Variant(path)}});
    }
};

} // namespace sitesettingstest
