/*
 * Builds the sample EcoSys data. The helper fill makes each database from its schema file inside a
 * workspace and adds its rows in one transaction. buildSampleVor calls fill twice: first for
 * VORPATH.mdb in the sample folder, then for VORMAIN.mdb with the five projects. It then edits the
 * first job site's ZULSYS.mdb so that its settings point at one of those projects. That last step
 * expects that file to exist already with at least one SYSSETTINGS row.
 */
#include "SampleVor.h"

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/vb/Variant.h"

#include <QDir>
#include <functional>
#include <stdexcept>

namespace sample {

namespace {

using vb::Variant;

// One PROJECTS row; its tag, code and name go to the PROJTAG, PROJCODE and PROJNAME columns, both
// in VORMAIN and in SYSSETTINGS.
struct Project
{
    int tag;
    const char* code;
    const char* name;
};

const Project kProjects[] = {
    {1, "NF24TA", "NORTHFIELD REFINERY TURNAROUND 2024"},
    {2, "NF24TF", "NORTHFIELD TANK FARM EXPANSION"},
    {3, "NF25CT", "NORTHFIELD COOLING TOWER REPLACEMENT"},
    {4, "RB24PR", "RIVERBEND PIPE RACK 3 INSTALLATION"},
    {5, "RB25FL", "RIVERBEND FLARE SYSTEM TIE-INS"},
};
// The project and type (2, "BOQ - Craft") of the first job site.
const Project& kChosen = kProjects[0];
const qint16 kChosenSiteType = 2;

// Creates the database from its schema in its own workspace and fills it
// inside one transaction.
void fill(const QString& schemaDir, const QString& fileName, const QString& diskFolder,
          const std::function<void(dao::Database&)>& rows)
{
    // mkpath also succeeds when the folder already exists; on failure the runtime_error reaches
    // the std::exception handler in main.
    if (!QDir().mkpath(diskFolder))
        throw std::runtime_error("cannot create the folder " + diskFolder.toStdString());
    const dao::Schema schema = dao::loadSchema(schemaDir, fileName);
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(
        QStringLiteral("wksSAMPLE"), QStringLiteral("admin"), QString(), dao::dbUseJet);
    dao::Database db =
        dao::createDatabase(schema, diskFolder + QLatin1Char('/') + schema.databaseName, {}, ws);
    // Every row added by the callback joins one transaction, and CommitTrans runs only when the
    // callback returns normally.
    ws.BeginTrans();
    rows(db);
    ws.CommitTrans();
    db.Close();
    ws.Close();
}

} // namespace

void buildSampleVor(const QString& schemaDir, const Layout& l)
{
    // The stored Path is the Windows form of the folder; the file itself is written under
    // driveC/ORVANTA/VOR.
    fill(schemaDir, QStringLiteral("VORPATH.mdb"), l.folder, [](dao::Database& db) {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("VORPATH"), dao::dbOpenTable);
        rs.AddNew();
        rs.setField(QStringLiteral("Path"), Variant(QStringLiteral("C:\\ORVANTA\\VOR")));
        rs.Update();
        rs.Close();
    });
    fill(schemaDir, QStringLiteral("VORMAIN.mdb"), l.driveC + QStringLiteral("/ORVANTA/VOR"),
         [](dao::Database& db) {
             dao::Recordset rs = db.OpenRecordset(QStringLiteral("PROJECTS"), dao::dbOpenTable);
             for (const Project& p : kProjects) {
                 // Each project needs its own AddNew/Update pair, so the loop adds five rows.
                 rs.AddNew();
                 rs.setField(QStringLiteral("PROJTAG"), Variant::fromLong(p.tag));
                 rs.setField(QStringLiteral("PROJCODE"), Variant(QString::fromLatin1(p.code)));
                 rs.setField(QStringLiteral("PROJNAME"), Variant(QString::fromLatin1(p.name)));
                 rs.Update();
             }
             rs.Close();
         });

    // front() needs a non-empty sites list; only the first job site is tied to a project.
    dao::Database zulsys =
        dao::DBEngine::OpenDatabase(l.sites.front().diskPath + QStringLiteral("/ZULSYS.mdb"));
    dao::Recordset settings = zulsys.OpenRecordset(QStringLiteral("SYSSETTINGS"), dao::dbOpenTable);
    // Only the first SYSSETTINGS row is changed; MoveFirst positions the cursor there before Edit.
    settings.MoveFirst();
    settings.Edit();
    settings.setField(QStringLiteral("ECOSYSXREF"), Variant(true));
    // kChosen is kProjects[0], so tag 1 and code NF24TA match the first row written to VORMAIN.
    settings.setField(QStringLiteral("PROJTAG"), Variant::fromLong(kChosen.tag));
    settings.setField(QStringLiteral("PROJCODE"), Variant(QString::fromLatin1(kChosen.code)));
    settings.setField(QStringLiteral("PROJNAME"), Variant(QString::fromLatin1(kChosen.name)));
    settings.setField(QStringLiteral("SITETYPE"), Variant::fromInteger(kChosenSiteType));
    settings.Update();
    settings.Close();
    zulsys.Close();
}

} // namespace sample
