#pragma once
// The job site / company / job trio of a record form: the three boxes' checks,
// searches and resets, the job site's databases they open, and the values behind
// the boxes (job-site tag, folder and name, job-number size and type, company,
// remembered company, job number). Headless: the window copies the box texts into
// `boxes` before a call and back after it; searches and the job-number settings
// come through `JobSiteTrioServices`, which the window fills with the library's
// search windows and look-ups. Failures go through the form's RecordFormCycle
// (message, validation-passed flag cleared, focus request).
//
// Usage:
//
//     library::JobSiteTrioOptions o;                 // the invoice header form's
//     o.jobSiteField = 2; o.companyField = 3; o.jobField = 4;
//     library::JobSiteTrio trio(cycle, services, o);
//     trio.openJobSiteList();                        // DBPATHS.MDB, current folder
//     trio.load(pathTag, company, jobNumber);        // edit/delete/view; false: size < 1
//     // the company box receives the focus:
//     trio.boxes.cono = txtCONO->text(); trio.companyEntered();
//     // the cycle's field check: the trio's three boxes first, then the form's own
//     if (trio.checkField(field, verifyOnly)) return;
//     // Update: again only when trio.jobSiteChanged(), verifying only
//     trio.checkJobSite(true); trio.checkCompany(true); trio.checkJob(true);
//     // the save:
//     rs.setField("PATHTAG", trio.tag()); rs.setField("JOBNO", trio.formattedJob());
//
// Per-form options (defaults: the invoice header form):
//   messageWhenNoJobSite  company/job left with no job site open: "Select a Valid
//                         Job Site First." (true) or silence (job profile form, clones)
//   focusOnEmptyJobSite   an empty job site puts the focus back into its box
//                         (job profile form, clones)
//   showJobNameOnSearch   a job chosen in the search shows its name at once
//                         (false on the job profile form: the name follows its check)
//   questionMarksForMissingJob  a job not found shows thirty "?" as its name (clones)
//   blankCompanyWhenMissingOnLoad  a stored company not found at load blanks the
//                         company box (job profile form)
//   jobFound              called with JOBLIST on the found job after a job check
//                         that is not a verification (the job profile form reads
//                         its group names there)
//
// Choosing another job site clears the company and job values and names that were
// checked against the previous one (the boxes keep their texts) and marks the job
// site as changed; a job site found with a blank folder closes the previous site's
// database. A job site whose tag is above 32767 is refused: the tag is 16 bits wide.

#include "library/DatabaseHelpers.h"
#include "library/RecordForm.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace library {

// The one refusal of a job site whose tag does not fit the 16 bits a PATHTAG
// keeps (1 to 32767), wherever a job site is chosen.
inline const QString kInvalidJobSiteTitle = QStringLiteral("Invalid Job Site");
QString jobSiteTagOutOfRange(const QString& jobSiteName);

// What the window provides: the three searches (a bookmark text, " " when
// cancelled) and the job site's job-number settings.
class JobSiteTrioServices
{
public:
    virtual ~JobSiteTrioServices() = default;
    virtual QString searchJobSite() = 0;
    virtual QString searchCompany(const QString& folder) = 0;
    virtual QString searchJob(const QString& folder, qint16 company) = 0;
    virtual qint16 jobNumberSize(const QString& folder) = 0;
    virtual QString jobNumberType(const QString& folder) = 0;
};

struct JobSiteTrioOptions
{
    int jobSiteField = 2;
    int companyField = 3;
    int jobField = 4;
    bool messageWhenNoJobSite = true;
    bool focusOnEmptyJobSite = false;
    bool showJobNameOnSearch = true;
    bool questionMarksForMissingJob = false;
    bool blankCompanyWhenMissingOnLoad = false;
    std::function<void(dao::Recordset& jobList)> jobFound;
};

// The texts of the three boxes and the two name labels.
struct TrioBoxes
{
    QString pathName;
    QString cono;
    QString jobNo;
    QString coName;
    QString jobName;
};

// Thirty question marks: the name shown for a company or job that is not found.
QString notFoundName();

class JobSiteTrio
{
public:
    JobSiteTrio(RecordFormCycle& cycle, JobSiteTrioServices& services,
                JobSiteTrioOptions options = {});
    ~JobSiteTrio();

    // Opens DBPATHS.MDB of the current folder (workspace wksDBPATHS). Engine errors
    // go to the caller (the form's load failure).
    void openJobSiteList();
    // Closes the job site's database and the job-site list.
    void close();

    // The stored key of a record being edited, deleted or viewed: finds the job site
    // (walking DBPATHS in stored order), opens its MAIN.mdb, reads the job-number
    // settings and shows the company and job names. False when the job site's
    // job-number size is below 1 (the form's load failure). Engine errors go to the
    // caller.
    bool load(qint16 pathTag, qint16 company, const QString& jobNumber);

    // The company box receives the focus: the remembered company becomes its value.
    void companyEntered();

    // The checks. With `verifyOnly` (the checks run again at Update) a passing check
    // changes no other box: no reset of the company or job and no refill.
    void checkJobSite(bool verifyOnly = false);
    void checkCompany(bool verifyOnly = false);
    void checkJob(bool verifyOnly = false);
    // The check of `field` when it is one of the trio's three boxes; false
    // (nothing run) for any other field of the form.
    bool checkField(int field, bool verifyOnly = false);

    // The searches; each ends by asking for the focus in its box.
    void searchJobSite();
    void searchCompany();
    void searchJob();

    void resetCompany();
    void resetJob();

    TrioBoxes boxes;

    qint16 tag() const { return m_tag; }
    QString folder() const { return m_folder; }
    QString jobSiteName() const { return m_name; }
    qint16 jobNumberSize() const { return m_size; }
    QString jobNumberType() const { return m_type; }
    qint16 company() const { return m_company; }
    qint16 rememberedCompany() const { return m_remembered; }
    QString jobNumber() const { return m_jobNumber; }
    bool jobSiteOpen() const { return m_main != nullptr; }
    // A job site other than the one at load was accepted, or the check cleared it.
    bool jobSiteChanged() const { return m_changed; }
    // The job box formatted for saving: vqFormatCode(box, type, size).
    QString formattedJob() const;

    // The job site's tables (only while jobSiteOpen()).
    dao::Recordset& companies() { return m_colist; }
    dao::Recordset& jobs() { return m_joblist; }
    dao::Recordset& jobSites() { return m_dbpaths; }

private:
    bool noJobSiteOpen();
    void openMain(const QString& folder);
    void closeMain();
    void clearCompanyAndJob();
    void fail(const QString& message, const QString& title, int focusField);

    RecordFormCycle& m_cycle;
    JobSiteTrioServices& m_services;
    JobSiteTrioOptions m_options;

    std::unique_ptr<DatabaseSession> m_paths;
    dao::Recordset m_dbpaths;
    std::unique_ptr<DatabaseSession> m_main;
    dao::Recordset m_colist;
    dao::Recordset m_joblist;

    qint16 m_tag = 0;
    qint16 m_acceptedTag = 0;
    QString m_folder;
    QString m_name;
    qint16 m_size = 0;
    QString m_type;
    qint16 m_company = 0;
    qint16 m_remembered = 0;
    QString m_jobNumber = QStringLiteral("        ");
    bool m_changed = false;
};

} // namespace library
