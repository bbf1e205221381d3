#pragma once
// The EcoSys frame of the job-site settings form, without its window: the
// settings it edits (the checking, the VOR folder, the project and the
// job-site type), the captions it shows of them, and the rules of the load,
// the check box and the two dialogs. The window opens the dialogs, hands
// their answers here and shows `captions()`; it copies the settings into its
// public members after each rule, so that the opener reads them there.
//
//     EcoSysSettings ecoSys;
//     ecoSys.load(record, strVORPATH);     // the record's settings
//     ecoSys.lookUpProject();              // engine errors to the caller
//     ecoSys.locationChosen(dialog.bolPATHISOK, dialog.strVORPATH);
//     ecoSys.writeTo(record);              // on Update

#include "sitesettings/SiteSettingsRecord.h"

#include <QString>
#include <QtGlobal>

namespace sitesettings {

class EcoSysSettings
{
public:
    // The frame's labels that show data.
    struct Captions
    {
        QString location; // lblVORPATH
        QString code;     // lblPROJCODE
        QString name;     // lblPROJNAME
        QString siteType; // lblSITETYPE
    };

    // The load: the record's checking, project and type, and the folder the
    // opener handed, shown as it was handed. The project's code and name stay
    // blank until the look-up.
    void load(const SiteSettings& record, const QString& vorFolder);
    // While checking is on, the stored project as found in VORMAIN.mdb of the
    // folder (none when the folder is blank or holds no VORMAIN.mdb; "No
    // Selection Made" when the tag is not there). Engine errors go to the
    // caller.
    void lookUpProject();

    // The check box: checking follows it (any value but off is on).
    void setChecking(bool on) { m_checking = on; }
    // The location dialog closed. A usable location becomes the folder and
    // turns checking on; none leaves 20 blanks, "Undefined" and checking off.
    // The check box is the window's and stays as it is.
    void locationChosen(bool pathIsOk, const QString& folder);
    // The project dialog accepted a project and a type.
    void projectChosen(qint32 tag, qint16 siteType, const QString& code, const QString& name);

    // The project fields of the record (PROJTAG, PROJCODE, PROJNAME,
    // SITETYPE); ECOSYSXREF is the check box's.
    void writeTo(SiteSettings& record) const;

    bool checking() const { return m_checking; }
    const QString& vorFolder() const { return m_vorFolder; }
    qint32 projectTag() const { return m_projectTag; }
    qint16 siteType() const { return m_siteType; }
    const QString& projectCode() const { return m_projectCode; }
    const QString& projectName() const { return m_projectName; }
    const Captions& captions() const { return m_captions; }

private:
    bool m_checking = false;
    QString m_vorFolder;
    qint32 m_projectTag = 0;
    qint16 m_siteType = 0;
    QString m_projectCode;
    QString m_projectName;
    Captions m_captions;
};

} // namespace sitesettings
