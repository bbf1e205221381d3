/*
 * Clones one job profile under a new job site, company and job key. open reads the source record,
 * loads its job site, company and job into the trio's boxes, keeps their display texts in
 * m_source, and then clears the company and job so the user enters the target. Field checks go
 * through the trio. cloneProfile checks the three target fields again, refuses a key that already
 * has a profile, draws a new JPTAG and adds the record. open must come before cloneProfile, and
 * close, which the destructor also calls, releases the trio, the recordset and the database
 * session.
 */
#include "jobprofiles/ProfileClone.h"

#include "library/TagCounters.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace jobprofiles {

ProfileClone::ProfileClone(library::RecordFormCycle& cycle, library::JobSiteTrioServices& services)
    : m_cycle(cycle)
{
    library::JobSiteTrioOptions o;
    o.jobSiteField = fldTPATHNAME;
    o.companyField = fldTCONO;
    o.jobField = fldTJOBNO;
    o.messageWhenNoJobSite = false;
    o.focusOnEmptyJobSite = true;
    o.questionMarksForMissingJob = true;
    m_trio = std::make_unique<library::JobSiteTrio>(cycle, services, o);
    // Each field check of the cycle goes to check, which starts the cycle's check when the trio
    // rejects the field.
    m_cycle.setFieldCheck([this](int field) { check(field); });
}

ProfileClone::~ProfileClone()
{
    close();
}

bool ProfileClone::open(const QString& dataPath, const QString& bookmark)
{
    m_qox = std::make_unique<DatabaseSession>(QStringLiteral("wksQOX"),
                                              dataPath + QStringLiteral("\\ZULQOX.MDB"));
    m_rs = m_qox->openTable(kTable);
    m_trio->openJobSiteList();
    // Validation starts as passed and the current field as 0 before the source is loaded.
    m_cycle.setValidationPassed(true);
    m_cycle.setCurrentField(0);

    m_rs.setBookmark(bookmark);
    const JobProfile p = readProfile(m_rs);
    // The target starts on the source's job site and company: until a company
    // is accepted, the job search and check use the source's.
    const bool sized = m_trio->load(p.PATHTAG, p.CONO, p.JOBNO);
    library::TrioBoxes& b = m_trio->boxes;
    m_source = {};
    m_source.pathName = b.pathName;
    // The source's company and job are kept only when the job site is open; otherwise only its
    // path name is kept.
    if (m_trio->jobSiteOpen()) {
        m_source.cono = vqRJustify(p.CONO, 2);
        // Company 0 keeps no company name.
        m_source.coName = p.CONO != 0 ? b.coName : QString();
        m_source.jobNo = p.JOBNO;
        m_source.jobName = b.jobName;
    }
    // The target's company and job are empty until the user gives them.
    b.cono.clear();
    b.jobNo.clear();
    b.coName.clear();
    b.jobName.clear();
    return sized;
}

void ProfileClone::close()
{
    if (m_trio)
        m_trio->close();
    // The recordset is released before its session is closed.
    m_rs = dao::Recordset();
    if (m_qox) {
        m_qox->close();
        m_qox.reset();
    }
}

void ProfileClone::check(int field, bool verifyOnly)
{
    if (!m_trio->checkField(field, verifyOnly))
        m_cycle.beginCheck();
}

// The target's job site, company and job again, verifying only; a blank job
// passes its own check but a clone needs one.
bool ProfileClone::recheck()
{
    for (int f : {fldTPATHNAME, fldTCONO, fldTJOBNO}) {
        check(f, true);
        // The blank-job test runs only after the job's own check has passed, so it never hides an
        // earlier failure.
        if (m_cycle.validationPassed() && f == fldTJOBNO && vqIsBlank(m_trio->boxes.jobNo))
            m_cycle.fail(QStringLiteral("Job Number is Empty."),
                         QStringLiteral("Invalid Job Number"), fldTJOBNO);
        if (!m_cycle.validationPassed()) {
            m_cycle.setCurrentField(f);
            return false;
        }
    }
    return true;
}

bool ProfileClone::cloneProfile(const QString& dataPath, const QString& bookmark)
{
    // A field that failed its last check blocks the clone until it passes.
    if (!m_cycle.validationPassed())
        return false;
    if (!recheck())
        return false;
    const library::JobSiteTrio& t = *m_trio;
    const ProfileKey key{t.tag(), t.company(), t.formattedJob()};
    // The duplicate test moves the recordset, so the source is found again below by its bookmark
    // before it is read.
    if (!findProfile(m_rs, key).isEmpty()) {
        vb::MsgBox(kDuplicateMessage, vb::vbOKOnly + vb::vbCritical,
                   QStringLiteral("Cannot Clone"));
        // The focus goes back to the company, with no second message.
        m_cycle.failSilently(fldTCONO);
        m_cycle.setCurrentField(fldTCONO);
        return false;
    }
    m_rs.setBookmark(bookmark);
    const JobProfile source = readProfile(m_rs);
    const qint32 tag = vqGetNewTag(dataPath, QStringLiteral("JPTAG"), QStringLiteral("ZULQOX.MDB"),
                                   QStringLiteral("QOXTAGS"), 0);
    // A tag of 0 means no tag was drawn.
    if (tag == 0)
        return false; // the draw has told the user; nothing is written
    try {
        addClone(m_rs, tag, key, source);
    } catch (const std::exception&) {
        const CaughtError e = vqCaughtError();
        // A failed add may leave AddNew pending; it is cancelled so the recordset leaves edit
        // mode.
        if (m_rs.EditMode() != dao::dbEditNone)
            m_rs.CancelUpdate();
        m_cycle.fail(QStringLiteral("The Job Profile Could not be Cloned.\r\nError Number: ") +
                         QString::number(e.number) + QStringLiteral("\r\nError: ") + e.description,
                     QStringLiteral("Cannot Clone"));
        m_cycle.setValidationPassed(true); // nothing of the user's entries is at fault
        return false;
    }
    // The message shows the target's key, with the company right-justified in two characters.
    vb::MsgBox(QStringLiteral("Clone Complete for: \r\n\r\nJob Site:   ") + t.jobSiteName() +
                   QStringLiteral("\r\nCompany:    ") + vqRJustify(key.cono, 2) +
                   QStringLiteral("\r\nJob Number: ") + key.jobNo,
               vb::vbOKOnly, QStringLiteral("Clone Successful"));
    return true;
}

} // namespace jobprofiles
