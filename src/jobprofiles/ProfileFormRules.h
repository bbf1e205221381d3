#pragma once
// What the job profile form decides, apart from its window: the load of a
// profile into the boxes, the check of each field, the job site / company /
// job trio with the profile's own options, the group names the job brings,
// and Update (add, edit or delete), which refuses a second profile for a job
// site, company and job. The window copies its boxes into `boxes` (and the
// trio's into `trio().boxes`) before each call and back after it.
//
//     library::RecordFormCycle cycle("Job Profile Information", strUpdateMode);
//     jobprofiles::ProfileFormRules rules(cycle, services);
//     rules.open(strDATAPATH);                 // ZULQOX.MDB and DBPATHS.MDB
//     if (mode != Add && !rules.load(strJPBookmark)) -> load failure
//     ... fields: cycle.enterField(n) runs rules.check(n) through the cycle;
//         after each call, groupFills() tells whether the group combos refill
//         and groupTexts() what they then show
//     ... Update clicked: if (rules.update(strDATAPATH, strJPBookmark, lngJPTAG)) Unload

#include "jobprofiles/JobProfile.h"
#include "library/DatabaseHelpers.h"
#include "library/JobSiteTrio.h"
#include "library/RecordForm.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

namespace jobprofiles {

// The field numbers the fields put into the register.
enum ProfileField {
    fldPATHNAME = 2,
    fldCONO = 3,
    fldJOBNO = 4,
    fldCONTRACT = 5,
    fldCONTRACTLINENO = 6,
    fldOTHER = 7, // every other box and the four combos: no check
};

// The texts of the boxes other than the trio's, the check box and the four
// location combos.
struct ProfileBoxes
{
    JobProfile texts = blankProfile(); // the text fields by name (key fields unused)
    int useLookUpTable = 0;            // the check box: 0 or 1
    QString loc1Group, loc2Group, loc1Field, loc2Field; // the combos' texts
};

class ProfileFormRules
{
public:
    ProfileFormRules(library::RecordFormCycle& cycle, library::JobSiteTrioServices& services);
    ~ProfileFormRules();

    // Opens ZULQOX.MDB (JPLIST) and DBPATHS.MDB. Engine errors go to the caller.
    void open(const QString& dataPath);
    void close();

    // The profile at the bookmark into the boxes and the trio; the stored
    // location values are kept for the combos. False when its job site has no
    // job-number size (the form's load failure). Engine errors go to the caller.
    bool load(const QString& bookmark);

    // The check of a field (the cycle's field check); `verifyOnly` at Update.
    void check(int field, bool verifyOnly = false);

    // Update clicked: nothing while a check has failed; in add and edit mode
    // the checks again and the refusal of a key another profile holds; then
    // the tag draw, the add, the rewrite or the delete. True when the window
    // is to unload; `jpTag` takes the new tag, or -1 after a delete.
    bool update(const QString& dataPath, const QString& bookmark, qint32& jpTag);

    library::JobSiteTrio& trio() { return *m_trio; }
    ProfileBoxes boxes;

    // The stored location values (one blank each in add mode).
    const std::array<QString, 4>& storedLocations() const { return m_locations; } // 1G, 2G, 1F, 2F
    // The cost-code group names (the defaults until a job is found).
    const std::array<QString, 3>& groupNames() const { return m_groupNames; }
    // Counts the times a job passed its check (or was found at load): each
    // time the group combos are cleared and filled again with the names.
    int groupFills() const { return m_groupFills; }
    // What the two group combos show after a job check filled them again: what
    // they showed before (groupTextAfterRefill) when the job is the one they
    // were filled for, nothing when it is another job.
    const std::array<QString, 2>& groupTexts() const { return m_groupTexts; }

    // The profile as Update writes it (key, texts, locations, check box).
    JobProfile profileToWrite() const;

private:
    void checkContract();
    void checkContractLineNo();
    bool recheckAll();

    library::RecordFormCycle& m_cycle;
    std::unique_ptr<library::JobSiteTrio> m_trio;
    std::unique_ptr<DatabaseSession> m_qox;
    dao::Recordset m_rs;
    std::array<QString, 4> m_locations;
    std::array<QString, 3> m_groupNames;
    int m_groupFills = 0;
    std::optional<ProfileKey> m_groupsFilledFor; // job site, company and job
    std::array<QString, 2> m_groupTexts;
    bool m_loading = false; // the profile's load is finding its job
    QString m_loadedJobNo;
    QString m_loadedJobBox;
};

} // namespace jobprofiles
