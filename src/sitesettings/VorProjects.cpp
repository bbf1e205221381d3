/*
 * Finds where the VOR tool keeps VORMAIN.mdb, by way of VORPATH.mdb in the current folder, and
 * holds the rules of the dialog that picks a project and a job-site type. readVorPath is the one
 * reader of the stored folder. usableVorFolder judges it silently and requires the database file;
 * projectDialogFolder reports problems in a message and does not look for the file. ProjectChooser
 * works on one PROJECTS recordset, switching its index between PROJTAG and PROJCODE, and keeps
 * tag, type, validity and the shown view in step between calls.
 */
#include "sitesettings/VorProjects.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace sitesettings {

namespace {

// A bare file name, so it is looked for relative to the current folder.
const QString kVorPathFile = QStringLiteral("VORPATH.mdb");

void error(const QString& text)
{
    vb::MsgBox(text, vb::vbCritical | vb::vbOKOnly, QStringLiteral("Error"));
}

} // namespace

StoredVorPath readVorPath()
{
    StoredVorPath stored;
    if (vqIsBlank(vqDir(kVorPathFile)))
        return stored;
    // Set before the table is opened, so a database with an empty table still counts as found.
    stored.databaseFound = true;
    DatabaseSession session(QStringLiteral("wksVORPATH"), kVorPathFile);
    dao::Recordset rs = session.openTable(QStringLiteral("VORPATH"));
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        stored.hasRecord = true;
        stored.path = fieldText(rs, QStringLiteral("Path"));
    }
    rs.Close();
    session.close();
    return stored;
}

QString usableVorFolder()
{
    const StoredVorPath stored = readVorPath();
    if (!stored.hasRecord)
        return QString();
    QString folder = vb::Trim(stored.path);
    if (folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    // A blank folder is "not set": nothing is looked for at the root of a drive.
    if (vqIsBlank(folder) || vqIsBlank(vqDir(folder + QStringLiteral("\\VORMAIN.mdb"))))
        return QString();
    return folder;
}

std::optional<QString> projectDialogFolder()
{
    const StoredVorPath stored = readVorPath();
    if (!stored.databaseFound) {
        error(QStringLiteral("The Database VORPATH.mdb is Missing."));
        return std::nullopt;
    }
    // A missing record stands in as a blank, so a missing record and a blank Path both give the
    // "Empty" message. The folder is trimmed but keeps any trailing backslash.
    const QString folder = stored.hasRecord ? vb::Trim(stored.path) : QStringLiteral(" ");
    if (vqIsBlank(folder)) {
        error(QStringLiteral("EcoSys Database Path is Empty."));
        return std::nullopt;
    }
    return folder;
}

std::optional<ProjectLabels> settingsProjectLabels(const QString& vorFolder, qint32 projectTag)
{
    const QString database = vorFolder + QStringLiteral("\\VORMAIN.mdb");
    if (vqIsBlank(vorFolder) || vqIsBlank(vqDir(database)))
        return std::nullopt;
    DatabaseSession session(QStringLiteral("wksVORMAIN"), database);
    dao::Recordset rs = session.openTable(QStringLiteral("PROJECTS"), QStringLiteral("PROJTAG"));
    // The lookup goes through the PROJTAG index; a miss leaves the code empty.
    rs.Seek(QStringLiteral("="), {vb::Variant::fromLong(projectTag)});
    ProjectLabels labels;
    if (rs.NoMatch()) {
        labels.name = QStringLiteral("No Selection Made");
    } else {
        labels.code = fieldText(rs, QStringLiteral("PROJCODE"));
        labels.name = fieldText(rs, QStringLiteral("PROJNAME"));
    }
    rs.Close();
    session.close();
    return labels;
}

ProjectChooser::ProjectChooser(dao::Recordset& projects) : m_projects(projects) {}

bool ProjectChooser::seekTag()
{
    // The index is set on every seek because leaveCode switches the same recordset to the PROJCODE
    // index.
    m_projects.setIndex(QStringLiteral("PROJTAG"));
    m_projects.Seek(QStringLiteral("="), {vb::Variant::fromLong(tag)});
    return !m_projects.NoMatch();
}

int ProjectChooser::start(qint32 projectTag, qint16 type)
{
    tag = projectTag;
    siteType = type;
    m_valid = seekTag();
    // The view is filled before the type is judged, so a found project still shows when its type
    // is out of range.
    if (m_valid) {
        view.code = fieldText(m_projects, QStringLiteral("PROJCODE"));
        view.name = fieldText(m_projects, QStringLiteral("PROJNAME"));
    } else {
        view.name = QStringLiteral("No Selection Made");
    }
    if (!m_valid)
        return -1;
    if (siteType < 1 || siteType > siteTypeCount) {
        m_valid = false;
        return -1;
    }
    // For example, type 3 turns on option 2.
    return siteType - 1;
}

void ProjectChooser::leaveCode()
{
    // A code starting with / or ? is left for the search and changes nothing, not even the
    // validity.
    if (view.code.startsWith(QLatin1Char('/')) || view.code.startsWith(QLatin1Char('?')))
        return;
    const QString code = vb::Trim(view.code);
    if (vqIsBlank(code))
        return;
    m_projects.setIndex(QStringLiteral("PROJCODE"));
    m_projects.Seek(QStringLiteral("="), {vb::Variant(code)});
    if (!m_projects.NoMatch()) {
        view.code = code;
        view.name = fieldText(m_projects, QStringLiteral("PROJNAME"));
        // The found record supplies the tag, so a later seekTag lands on this same project.
        tag = vb::CLng(vqNullCheck(m_projects.Fields(QStringLiteral("PROJTAG"))));
        m_valid = true;
        return;
    }
    // A miss keeps the old tag but shows twenty question marks and marks the selection invalid, so
    // Update refuses until a known code is entered.
    view.name = vqRepeat(QStringLiteral("?"), 20);
    if (showView)
        showView();
    // OK and Cancel only close the message.
    vb::MsgBox(QStringLiteral("Cannot Find Project Code: ") + code, vb::vbCritical | vb::vbOKCancel,
               QStringLiteral("Error"));
    m_valid = false;
}

void ProjectChooser::chosen(const QString& bookmark)
{
    // Only moves to the record and copies its fields; the validity is left as it was.
    m_projects.setBookmark(bookmark);
    tag = vb::CLng(vqNullCheck(m_projects.Fields(QStringLiteral("PROJTAG"))));
    view.code = fieldText(m_projects, QStringLiteral("PROJCODE"));
    view.name = fieldText(m_projects, QStringLiteral("PROJNAME"));
}

void ProjectChooser::optionChosen(int index)
{
    // A found project keeps the validity as it was, whether valid or not; only a project that has
    // disappeared changes it, to invalid.
    if (seekTag())
        siteType = static_cast<qint16>(index + 1);
    else
        m_valid = false;
}

bool ProjectChooser::Update()
{
    // The record is sought again, so the code and name handed on belong to
    // the tag handed on; a project deleted meanwhile is refused.
    if (m_valid && siteType >= 1 && siteType <= siteTypeCount && seekTag()) {
        chosenCode = fieldText(m_projects, QStringLiteral("PROJCODE"));
        chosenName = fieldText(m_projects, QStringLiteral("PROJNAME"));
        return true;
    }
    if (showView)
        showView();
    vb::MsgBox(QStringLiteral("Invalid Project Code or Job Site Type"),
               vb::vbCritical | vb::vbOKOnly, QStringLiteral("Cannot Update"));
    return false;
}

} // namespace sitesettings
