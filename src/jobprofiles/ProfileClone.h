#pragma once
// What the clone dialog decides, apart from its window: the source profile
// and its job site, company and job as the dialog shows them, the target's
// job site, company and job through the shared trio, and the clone itself,
// which checks the target again, refuses a key that already has a profile,
// and writes the copy under the key it sought.
//
//     library::RecordFormCycle cycle;              // no modes
//     jobprofiles::ProfileClone clone(cycle, services);
//     if (!clone.open(strDATAPATH, strJPBookmark)) -> opening failure
//     ... fields: cycle.enterField(n) runs clone.check(n) through the cycle
//     ... Clone clicked: if (clone.cloneProfile(strDATAPATH, strJPBookmark)) Unload

#include "jobprofiles/JobProfile.h"
#include "library/DatabaseHelpers.h"
#include "library/JobSiteTrio.h"
#include "library/RecordForm.h"

#include <QString>
#include <memory>

namespace jobprofiles {

enum CloneField { fldTPATHNAME = 1, fldTCONO = 2, fldTJOBNO = 3 };

// What the dialog shows of the source.
struct CloneSource
{
    QString pathName; // the job site's name ("" when it has none)
    QString cono;     // the company right-justified in two
    QString coName;   // "" when not shown, thirty "?" when not found
    QString jobNo;
    QString jobName;
};

class ProfileClone
{
public:
    ProfileClone(library::RecordFormCycle& cycle, library::JobSiteTrioServices& services);
    ~ProfileClone();

    // Opens ZULQOX.MDB and DBPATHS.MDB, reads the source and opens its job
    // site. False when that job site has no job-number size. Engine errors go
    // to the caller (the opening failure).
    bool open(const QString& dataPath, const QString& bookmark);
    void close();

    void check(int field, bool verifyOnly = false);

    // Clone clicked: nothing while a check has failed; the three checks again,
    // a company and a job required, the refusal of a key that has a profile,
    // then the tag draw, the copy and its message. True when the dialog is to
    // close.
    bool cloneProfile(const QString& dataPath, const QString& bookmark);

    library::JobSiteTrio& trio() { return *m_trio; }
    const CloneSource& source() const { return m_source; }

private:
    bool recheck();

    library::RecordFormCycle& m_cycle;
    std::unique_ptr<library::JobSiteTrio> m_trio;
    std::unique_ptr<DatabaseSession> m_qox;
    dao::Recordset m_rs;
    CloneSource m_source;
};

} // namespace jobprofiles
