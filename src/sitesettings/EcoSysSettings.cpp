/*
 * Holds the EcoSys frame's state apart from its window. load sets everything from the record and
 * resets the captions, so it comes before the other calls. The lookUpProject, locationChosen and
 * projectChosen calls then update the settings and captions, and writeTo copies the project fields
 * back.
 */
#include "sitesettings/EcoSysSettings.h"

#include "platform/vb/Text.h"
#include "sitesettings/VorProjects.h"

namespace sitesettings {

void EcoSysSettings::load(const SiteSettings& record, const QString& vorFolder)
{
    m_checking = record.ECOSYSXREF;
    m_projectTag = record.PROJTAG;
    m_siteType = record.SITETYPE;
    m_projectCode = record.PROJCODE;
    m_projectName = record.PROJNAME;
    m_vorFolder = vorFolder;
    // The captions start with the folder as handed, a blank code and name, and the type's text.
    m_captions = {vorFolder, QString(), QString(), siteTypeText(m_siteType)};
}

void EcoSysSettings::lookUpProject()
{
    // Looked up only while checking is on, and only in a location that was
    // given: a blank one means "not set".
    if (!m_checking)
        return;
    // The folder is trimmed before the look-up. When no project comes back, the code and name
    // captions keep their earlier values, but the type caption is refreshed anyway.
    if (const auto project = settingsProjectLabels(vb::Trim(m_vorFolder), m_projectTag)) {
        m_captions.code = project->code;
        m_captions.name = project->name;
    }
    m_captions.siteType = siteTypeText(m_siteType);
}

void EcoSysSettings::locationChosen(bool pathIsOk, const QString& folder)
{
    if (pathIsOk) {
        m_vorFolder = folder;
        m_checking = true;
        m_captions.location = vb::Trim(folder);
    } else {
        // Twenty blanks trim to an empty folder, and because checking is now off, a later
        // lookUpProject returns at once.
        m_vorFolder = vb::Space(20);
        m_checking = false;
        m_captions.location = QStringLiteral("Undefined");
    }
}

void EcoSysSettings::projectChosen(qint32 tag, qint16 siteType, const QString& code,
                                   const QString& name)
{
    m_projectTag = tag;
    m_siteType = siteType;
    m_projectCode = code;
    m_projectName = name;
    m_captions.code = code;
    m_captions.name = name;
    m_captions.siteType = siteTypeText(siteType);
}

void EcoSysSettings::writeTo(SiteSettings& record) const
{
    // ECOSYSXREF is not written here.
    record.PROJTAG = m_projectTag;
    record.PROJCODE = m_projectCode;
    record.PROJNAME = m_projectName;
    record.SITETYPE = m_siteType;
}

} // namespace sitesettings
