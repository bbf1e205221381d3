/*
 * Drives three linked boxes of a record form: job site, company and job number. A job site name is
 * looked up in DBPATHS; the folder of a found site opens its MAIN.MDB with COLIST and JOBLIST, and
 * the company and job are sought there. load fills the boxes from stored values, checkField sends
 * a field to its check, failures are reported through the RecordFormCycle, and the searches place
 * a bookmark chosen through the services. openJobSiteList must run first for a site to be found,
 * and the company and job checks need a main database open.
 */
#include "library/JobSiteTrio.h"

#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"

#include <cmath>

namespace library {

QString jobSiteTagOutOfRange(const QString& jobSiteName)
{
    return QStringLiteral("The Tag of the Job Site ") + jobSiteName +
           QStringLiteral(" is Out of Range (1 to 32767); it Cannot be Stored.");
}

namespace {

// Eight blanks: what a cleared job number holds, in the member and in the box alike.
const QString kBlankJob = QStringLiteral("        ");

// The numeric value of a box's text, rounded half to even; values beyond 16 bits
// are answered as -32768 so that no lookup ever finds them.
qint16 integerOfText(const QString& text)
{
    // Example: "12.5" gives 12, "13.5" gives 14 and "40000" gives -32768.
    const double v = std::nearbyint(vb::Val(text));
    if (v > 32767.0 || v < -32768.0)
        return -32768;
    return static_cast<qint16>(v);
}

// The company and job checks return on such a text without looking it up or reporting a failure.
bool startsWithSearchKey(const QString& text)
{
    const QString first = vb::Left(text, 1);
    return first == QLatin1String("/") || first == QLatin1String("?");
}

QString engineErrorText(const CaughtError& e)
{
    return QStringLiteral("Error Number: ") + QString::number(e.number) +
           QStringLiteral("\r\nError: ") + e.description;
}

} // namespace

// Thirty question marks, shown as the name of a company or job that could not be found.
QString notFoundName()
{
    return vqRepeat(QStringLiteral("?"), 30);
}

JobSiteTrio::JobSiteTrio(RecordFormCycle& cycle, JobSiteTrioServices& services,
                         JobSiteTrioOptions options)
    : m_cycle(cycle), m_services(services), m_options(std::move(options))
{
}

JobSiteTrio::~JobSiteTrio()
{
    close();
}

void JobSiteTrio::openJobSiteList()
{
    m_paths = std::make_unique<DatabaseSession>(QStringLiteral("wksDBPATHS"),
                                                QStringLiteral("DBPATHS.MDB"));
    m_dbpaths = m_paths->openTable(QStringLiteral("DBPATHS"));
}

void JobSiteTrio::close()
{
    closeMain();
    if (m_paths) {
        // The recordset is released before the session that opened it is closed. closeMain does
        // the same.
        m_dbpaths = dao::Recordset();
        m_paths->close();
        m_paths.reset();
    }
}

void JobSiteTrio::openMain(const QString& folder)
{
    closeMain();
    // The session moves into m_main only after both tables have opened. If openTable throws, the
    // session is closed as it leaves scope, and m_main stays empty because closeMain already ran.
    auto session = std::make_unique<DatabaseSession>(QStringLiteral("wksMAIN"),
                                                     folder + QStringLiteral("\\MAIN.MDB"));
    m_colist = session->openTable(QStringLiteral("COLIST"), QStringLiteral("CONO"));
    m_joblist = session->openTable(QStringLiteral("JOBLIST"), QStringLiteral("JOBLIST"));
    m_main = std::move(session);
}

void JobSiteTrio::closeMain()
{
    if (!m_main)
        return;
    m_colist = dao::Recordset();
    m_joblist = dao::Recordset();
    m_main->close();
    m_main.reset();
}

bool JobSiteTrio::load(qint16 pathTag, qint16 company, const QString& jobNumber)
{
    // The current and accepted tags start from the stored tag, and the remembered company from the
    // stored company, so later checks compare against what was loaded.
    m_tag = pathTag;
    m_acceptedTag = pathTag;
    m_company = company;
    m_remembered = company;
    m_jobNumber = jobNumber;
    boxes.cono = vqRJustify(company, 2);
    boxes.jobNo = jobNumber;
    m_folder.clear();
    // A tag of 0, a list that is not open, or a tag not found leaves m_folder empty and the site
    // name box unchanged. load then answers true without opening a main database.
    if (pathTag != 0 && !m_dbpaths.isNothing() && findJobSiteRow(m_dbpaths, pathTag)) {
        m_name = fieldText(m_dbpaths, QStringLiteral("PATHNAME"));
        boxes.pathName = m_name;
        m_folder = vb::Trim(fieldText(m_dbpaths, QStringLiteral("PathText")));
    }
    if (vqIsBlank(m_folder))
        return true;

    openMain(m_folder);
    m_size = m_services.jobNumberSize(m_folder);
    // The main database stays open when load answers false for a job number size below 1.
    if (m_size < 1)
        return false;
    m_type = m_services.jobNumberType(m_folder);
    if (company != 0) {
        boxes.cono = vqRJustify(company, 2);
        m_colist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(company)});
        if (!m_colist.NoMatch()) {
            // m_company is taken from the found record, and that value is what the job Seek below
            // uses.
            m_company = vqNullCheck(m_colist.Fields(QStringLiteral("CONO"))).integerValue();
            boxes.coName = fieldText(m_colist, QStringLiteral("CONAME"));
        } else {
            boxes.coName = notFoundName();
            if (m_options.blankCompanyWhenMissingOnLoad)
                boxes.cono = QStringLiteral("  ");
        }
    } else {
        boxes.cono = QStringLiteral("  ");
    }
    if (vqNotBlank(jobNumber)) {
        // JOBLIST is keyed by company, then job number.
        m_joblist.Seek(QStringLiteral("="),
                       {vb::Variant::fromInteger(m_company), vb::Variant(jobNumber)});
        if (!m_joblist.NoMatch()) {
            boxes.jobName = fieldText(m_joblist, QStringLiteral("JOBNAME"));
            if (m_options.jobFound)
                m_options.jobFound(m_joblist);
        } else if (m_options.questionMarksForMissingJob) {
            boxes.jobName = notFoundName();
        }
    }
    return true;
}

void JobSiteTrio::companyEntered()
{
    // Example: "12" gives 12 and blanks give 0. checkCompany compares against this value to decide
    // whether the job must be cleared.
    m_remembered = integerOfText(boxes.cono);
}

void JobSiteTrio::fail(const QString& message, const QString& title, int focusField)
{
    m_cycle.fail(message, title, focusField);
}

bool JobSiteTrio::noJobSiteOpen()
{
    if (jobSiteOpen())
        return false;
    if (m_options.messageWhenNoJobSite)
        vb::MsgBox(QStringLiteral("Select a Valid Job Site First."), vb::vbOKOnly + vb::vbCritical,
                   QStringLiteral("Invalid Job Site"));
    // The failure is passed to the cycle without a message of its own, and the job site field
    // becomes the current field.
    m_cycle.failSilently(m_options.jobSiteField);
    m_cycle.setCurrentField(m_options.jobSiteField);
    return true;
}

void JobSiteTrio::clearCompanyAndJob()
{
    m_company = 0;
    m_remembered = 0;
    m_jobNumber = kBlankJob;
    boxes.coName = QStringLiteral(" ");
    boxes.jobName = QStringLiteral(" ");
}

bool JobSiteTrio::checkField(int field, bool verifyOnly)
{
    // An answer of false means the field is not one of the three, and the caller handles it.
    if (field == m_options.jobSiteField)
        checkJobSite(verifyOnly);
    else if (field == m_options.companyField)
        checkCompany(verifyOnly);
    else if (field == m_options.jobField)
        checkJob(verifyOnly);
    else
        return false;
    return true;
}

void JobSiteTrio::checkJobSite(bool verifyOnly)
{
    m_cycle.beginCheck();
    const QString text = boxes.pathName;
    // Unlike the company and job checks, a "?" or "/" anywhere in the name ends the check, not
    // just in the first position.
    if (text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('/')))
        return;
    if (vqIsBlank(text)) {
        fail(QStringLiteral("Job Site Item is Empty. Must Select a Valid Job Site."),
             QStringLiteral("Cannot Update"),
             m_options.focusOnEmptyJobSite ? m_options.jobSiteField : 0);
        return;
    }
    // Example: " main site " becomes "MAIN SITE" and is written back to the box before the lookup.
    const QString name = vb::Trim(vb::UCase(text));
    boxes.pathName = name;
    // m_tag and m_folder are cleared first, so any failure below leaves no site current.
    const qint16 previous = m_tag;
    m_tag = 0;
    m_folder = QStringLiteral(" ");

    qint32 foundTag = 0;
    QString foundFolder;
    bool found = false;
    try {
        // A walk from the first row that compares each PATHNAME exactly, case included, with the
        // upper-cased name.
        if (m_dbpaths.RecordCount() > 0) {
            m_dbpaths.MoveFirst();
            while (!m_dbpaths.EOF_()) {
                if (fieldText(m_dbpaths, QStringLiteral("PATHNAME")) == name) {
                    found = true;
                    // DBTAG is read as a 32-bit value, so an out-of-range tag is reported below
                    // instead of wrapping.
                    foundTag = vqNullCheck(m_dbpaths.Fields(QStringLiteral("DBTAG"))).longValue();
                    foundFolder = fieldText(m_dbpaths, QStringLiteral("PathText"));
                    break;
                }
                m_dbpaths.MoveNext();
            }
        }
    } catch (const std::exception&) {
        const CaughtError e = vqCaughtError();
        // A failure after a site had been chosen counts as a change to the record.
        if (previous != 0)
            m_changed = true;
        fail(QStringLiteral("Cannot Read the List of Job Sites.\r\n") + engineErrorText(e),
             QStringLiteral("Invalid Job Site"), m_options.jobSiteField);
        return;
    }
    if (!found) {
        if (previous != 0)
            m_changed = true;
        fail(QStringLiteral("Cannot Find the Job Site: ") + name,
             QStringLiteral("Invalid Job Site"), m_options.jobSiteField);
        return;
    }
    // Only tags from 1 to 32767 are accepted; 0 and negative tags are rejected.
    if (foundTag > 32767 || foundTag < 1) {
        if (previous != 0)
            m_changed = true;
        fail(jobSiteTagOutOfRange(name), kInvalidJobSiteTitle, m_options.jobSiteField);
        return;
    }

    const qint16 newTag = static_cast<qint16>(foundTag);
    // The comparison is with m_acceptedTag: after a failed check m_tag is 0, so it cannot tell
    // whether the site really changed.
    const bool another = newTag != m_acceptedTag;
    m_tag = newTag;
    m_folder = foundFolder;
    m_name = name;
    if (another) {
        m_changed = true;
        // A verify-only check keeps the company and job the record holds.
        if (!verifyOnly)
            clearCompanyAndJob();
    }
    if (vqIsBlank(foundFolder)) {
        // No databases at this job site: nothing of the previous one may stay open.
        closeMain();
        m_size = 0;
        m_type.clear();
        m_acceptedTag = newTag;
        return;
    }
    if (jobSiteOpen() && !another)
        return; // the same job site: its database is already open
    try {
        openMain(vb::Trim(foundFolder));
    } catch (const std::exception&) {
        const CaughtError e = vqCaughtError();
        closeMain();
        m_size = 0;
        m_type.clear();
        // The tag is accepted anyway. Since no main database is then open, a later check of the
        // same site tries to open it again.
        m_acceptedTag = newTag;
        fail(QStringLiteral("Cannot Open the Database of the Job Site: ") + name +
                 QStringLiteral("\r\n") + engineErrorText(e),
             QStringLiteral("Invalid Job Site"), m_options.jobSiteField);
        return;
    }
    m_acceptedTag = newTag;
    // The job number type is read only when the size is positive.
    m_size = m_services.jobNumberSize(vb::Trim(foundFolder));
    if (m_size > 0)
        m_type = m_services.jobNumberType(vb::Trim(foundFolder));
}

void JobSiteTrio::checkCompany(bool verifyOnly)
{
    m_cycle.beginCheck();
    if (noJobSiteOpen())
        return;
    const QString text = boxes.cono;
    if (startsWithSearchKey(text))
        return;
    m_company = integerOfText(text);
    // A zero company resets the company and job unless only verifying. The name is then set to
    // question marks after that reset has blanked it.
    if (m_company == 0) {
        if (!verifyOnly)
            resetCompany();
        fail(QStringLiteral("Company Number is Zero."), QStringLiteral("Invalid Company Number"),
             m_options.companyField);
        boxes.coName = notFoundName();
        return;
    }
    m_colist.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_company)});
    if (m_colist.NoMatch()) {
        // The message quotes the first two characters of the box as typed.
        fail(QStringLiteral("Cannot Find Company Number: ") + vb::Left(text, 2),
             QStringLiteral("Invalid Company Number"), m_options.companyField);
        boxes.coName = notFoundName();
        return;
    }
    // Only a number different from the remembered one clears the job, and never in a verify-only
    // check.
    if (!verifyOnly && m_company != m_remembered)
        resetCompany();
    // Also for an unchanged number: the name may have been cleared by a change of
    // job site since the company was last checked.
    boxes.coName = fieldText(m_colist, QStringLiteral("CONAME"));
}

void JobSiteTrio::checkJob(bool verifyOnly)
{
    m_cycle.beginCheck();
    if (noJobSiteOpen())
        return;
    const QString text = boxes.jobNo;
    if (startsWithSearchKey(text))
        return;
    // A blank job is no failure. A verify-only check clears only the stored number; otherwise the
    // box and the name are cleared too.
    if (vqIsBlank(text)) {
        if (verifyOnly)
            m_jobNumber = kBlankJob;
        else
            resetJob();
        return;
    }
    // The text is formatted by the site's job number type and size before it is sought, so the
    // Seek key matches the stored form.
    m_jobNumber = vqFormatCode(text, m_type, m_size);
    m_joblist.Seek(QStringLiteral("="),
                   {vb::Variant::fromInteger(m_company), vb::Variant(m_jobNumber)});
    if (m_joblist.NoMatch()) {
        fail(QStringLiteral("Cannot Find Job Number: ") + vb::Trim(text),
             QStringLiteral("Invalid Job Number"), m_options.jobField);
        if (m_options.questionMarksForMissingJob)
            boxes.jobName = notFoundName();
        return;
    }
    boxes.jobName = fieldText(m_joblist, QStringLiteral("JOBNAME"));
    if (!verifyOnly && m_options.jobFound)
        m_options.jobFound(m_joblist);
}

void JobSiteTrio::searchJobSite()
{
    const QString bm = m_services.searchJobSite();
    // The chosen name is only placed in the box. m_tag and the main database change only when the
    // job site check runs.
    if (vqNotBlank(bm) && !m_dbpaths.isNothing()) {
        m_dbpaths.setBookmark(bm);
        boxes.pathName = fieldText(m_dbpaths, QStringLiteral("PATHNAME"));
    }
    m_cycle.requestFocus(m_options.jobSiteField);
}

void JobSiteTrio::searchCompany()
{
    if (!jobSiteOpen()) {
        m_cycle.requestFocus(m_options.jobSiteField);
        return;
    }
    // The company search needs an open site and runs in that site's folder.
    const QString bm = m_services.searchCompany(vb::Trim(m_folder));
    if (vqNotBlank(bm)) {
        m_colist.setBookmark(bm);
        m_company = vqNullCheck(m_colist.Fields(QStringLiteral("CONO"))).integerValue();
        boxes.cono = vqRJustify(m_company, 2);
        // Only a different company clears the job and fills the name; the same company leaves the
        // name box as it is.
        if (m_company != m_remembered) {
            resetCompany();
            boxes.coName = fieldText(m_colist, QStringLiteral("CONAME"));
        }
    }
    m_cycle.requestFocus(m_options.companyField);
}

void JobSiteTrio::searchJob()
{
    if (!jobSiteOpen()) {
        m_cycle.requestFocus(m_options.jobSiteField);
        return;
    }
    // The job search is limited to the current company.
    const QString bm = m_services.searchJob(vb::Trim(m_folder), m_company);
    if (vqNotBlank(bm)) {
        m_joblist.setBookmark(bm);
        // The stored job number is taken as it is, without formatting.
        m_jobNumber = fieldText(m_joblist, QStringLiteral("JOBNO"));
        boxes.jobNo = m_jobNumber;
        if (m_options.showJobNameOnSearch)
            boxes.jobName = fieldText(m_joblist, QStringLiteral("JOBNAME"));
    }
    m_cycle.requestFocus(m_options.jobField);
}

void JobSiteTrio::resetCompany()
{
    // remembered is updated so the next company check compares with this company. The job is then
    // cleared.
    boxes.cono = vqRJustify(m_company, 2);
    boxes.coName = QStringLiteral(" ");
    m_remembered = m_company;
    resetJob();
}

void JobSiteTrio::resetJob()
{
    m_jobNumber = kBlankJob;
    boxes.jobNo = kBlankJob;
    boxes.jobName = QStringLiteral(" ");
}

QString JobSiteTrio::formattedJob() const
{
    // Formats the box text with the site's type and size without storing it in m_jobNumber.
    return vqFormatCode(boxes.jobNo, m_type, m_size);
}

} // namespace library
