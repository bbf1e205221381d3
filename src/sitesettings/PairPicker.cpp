/*
 * Reads and saves the stored company/job pair, and carries the picker's checks. ValidateCompany
 * and ValidateJob read the text in view, keep the result in heldCompany and heldJob, fill the name
 * labels and set checkFlag; fail records the field that failed and shows the message only when
 * asked. enterField, leaveField and ValidateCurrentField use the register so the field just left
 * is checked before another takes the focus. lastAccepted decides when a company change clears the
 * job and shows that company's first job.
 */
#include "sitesettings/PairPicker.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Variant.h"

#include <cmath>

namespace sitesettings {

namespace {

const QString noSelection = QStringLiteral("No Selection");
// Shown as the name when a number is not found; "No Selection" is kept for an empty field.
const QString unknownName = QString(30, QLatin1Char('?'));
// Eight blanks, the largest job size; the field shows only m_size of them.
const QString blankJob = QString(8, QLatin1Char(' '));

// Rounded before the range test: "2.4" gives 2, and "32767.6" rounds to 32768 and gives 0, which
// ValidateCompany treats as no company.
qint16 numberOfText(const QString& text)
{
    const double value = std::nearbyint(vb::Val(text));
    if (!(std::fabs(value) < 32768.0))
        return 0; // no company either way
    return static_cast<qint16>(value);
}

} // namespace

StoredPair readPairSetting(dao::Recordset& settings)
{
    // An empty table gets one record, so the MoveFirst below always lands on a record.
    if (settings.RecordCount() == 0) {
        settings.AddNew();
        settings.setField(QStringLiteral("CONOPAIR"), vb::Variant::fromInteger(0));
        settings.setField(QStringLiteral("JOBNOPAIR"), vb::Variant::fromString(blankJob));
        settings.Update();
    }
    settings.MoveFirst();
    StoredPair pair;
    pair.company = fieldInteger(settings, QStringLiteral("CONOPAIR"));
    pair.job = fieldText(settings, QStringLiteral("JOBNOPAIR"));
    return pair;
}

void savePairSetting(dao::Recordset& settings, qint16 company, const QString& job)
{
    // Rewrites the first record and expects it to exist, as readPairSetting makes sure.
    settings.MoveFirst();
    settings.Edit();
    try {
        settings.setField(QStringLiteral("CONOPAIR"), vb::Variant::fromInteger(company));
        settings.setField(QStringLiteral("JOBNOPAIR"), vb::Variant::fromString(job));
        settings.Update();
    } catch (const vb::RuntimeError&) {
        // A failed write cancels the pending edit so the recordset does not stay in edit mode,
        // then passes the error on.
        if (settings.EditMode() != dao::dbEditNone)
            settings.CancelUpdate();
        throw;
    }
}

PairPicker::PairPicker(dao::Recordset& companies, dao::Recordset& jobs, QString jobNoType,
                       qint16 jobNoSize)
    : m_companies(companies), m_jobs(jobs), m_type(std::move(jobNoType)), m_size(jobNoSize)
{
}

void PairPicker::start(const StoredPair& stored)
{
    heldCompany = stored.company;
    heldJob = stored.job;
    // Set before the check, so the stored company does not count as a change and its stored job is
    // kept.
    lastAccepted = heldCompany;
    view.txtCONO = vqRJustify(heldCompany, 2);
    // The stored job can hold up to eight characters; only the job size is shown.
    view.txtJOBNO = heldJob.left(m_size);
    m_register = NoField;
    checkFlag = true;
    // The job is checked only when the company passed; no messages during the load.
    if (ValidateCompany(false))
        ValidateJob(false);
}

bool PairPicker::fail(bool message, const QString& text, const QString& title, Field field)
{
    // A false flag keeps the register on the failed field, so the window can send the focus back
    // there.
    checkFlag = false;
    m_failed = field;
    if (message)
        vb::MsgBox(text, vb::vbCritical | vb::vbOKOnly, title);
    return false;
}

void PairPicker::resetJob()
{
    heldJob = blankJob;
    view.txtJOBNO = heldJob.left(m_size);
    view.lblJOBNAME = noSelection;
}

void PairPicker::showFirstJob()
{
    const QString bookmark =
        vqSeek(m_jobs, QStringLiteral("JOBLIST"),
               {{vb::Variant::fromInteger(heldCompany), m_jobs.Fields(QStringLiteral("CONO"))}});
    // A company without jobs keeps the blanks that resetJob left.
    if (bookmark.isEmpty())
        return;
    m_jobs.setBookmark(bookmark);
    view.txtJOBNO = fieldText(m_jobs, QStringLiteral("JOBNO"));
    view.lblJOBNAME = fieldText(m_jobs, QStringLiteral("JOBNAME"));
}

bool PairPicker::ValidateCompany(bool message)
{
    checkFlag = true;
    heldCompany = numberOfText(view.txtCONO);
    const QString title = QStringLiteral("Invalid Company Number");
    if (heldCompany == 0) {
        view.lblCONAME = noSelection;
        resetJob();
        return fail(message, QStringLiteral("Company Number has not been Selected."), title,
                    CompanyField);
    }
    // Seek uses the current index, so the CONO index is set before every seek.
    m_companies.setIndex(QStringLiteral("CONO"));
    m_companies.Seek(QStringLiteral("="), {vb::Variant::fromInteger(heldCompany)});
    if (m_companies.NoMatch()) {
        view.lblCONAME = unknownName;
        resetJob();
        return fail(message,
                    QStringLiteral("Cannot Find Company Number: ") + view.txtCONO.trimmed(), title,
                    CompanyField);
    }
    view.lblCONAME = fieldText(m_companies, QStringLiteral("CONAME"));
    // The same company keeps the typed job; a different one, say 3 after 2, clears the job and
    // shows the first job of 3.
    if (heldCompany != lastAccepted) {
        lastAccepted = heldCompany;
        resetJob();
        showFirstJob();
    }
    return true;
}

bool PairPicker::ValidateJob(bool message)
{
    checkFlag = true;
    // Formatted before the blank test, so the seek uses the same form as the stored job numbers.
    heldJob = vqFormatCode(view.txtJOBNO, m_type, m_size);
    const QString title = QStringLiteral("Invalid Job Number");
    if (vqIsBlank(heldJob)) {
        view.lblJOBNAME = noSelection;
        return fail(message, QStringLiteral("Job Number has not been Selected."), title, JobField);
    }
    m_jobs.setIndex(QStringLiteral("JOBLIST"));
    // The seek is on the company and job together, so a job of another company is not found.
    m_jobs.Seek(QStringLiteral("="),
                {vb::Variant::fromInteger(heldCompany), vb::Variant::fromString(heldJob)});
    if (m_jobs.NoMatch()) {
        view.lblJOBNAME = unknownName;
        return fail(message, QStringLiteral("Cannot Find Job Number: ") + view.txtJOBNO.trimmed(),
                    title, JobField);
    }
    view.lblJOBNAME = fieldText(m_jobs, QStringLiteral("JOBNAME"));
    return true;
}

bool PairPicker::ValidateCurrentField()
{
    // With no field named, no check runs and the flag keeps its last value.
    if (m_register == CompanyField)
        ValidateCompany(true);
    else if (m_register == JobField)
        ValidateJob(true);
    if (checkFlag)
        m_register = NoField;
    return checkFlag;
}

void PairPicker::enterField(Field field)
{
    // Returning to the same field checks nothing; entering another one checks the field named by
    // leaveField.
    if (m_register != field)
        ValidateCurrentField();
    if (checkFlag)
        m_register = field;
}

void PairPicker::companyChosen(const QString& bookmark)
{
    m_companies.setBookmark(bookmark);
    heldCompany = fieldInteger(m_companies, QStringLiteral("CONO"));
    view.txtCONO = vqRJustify(heldCompany, 2);
    resetJob();
    // Set after resetJob, so a later ValidateCompany of this company keeps the job shown.
    lastAccepted = heldCompany;
    showFirstJob();
}

void PairPicker::jobChosen(const QString& bookmark)
{
    m_jobs.setBookmark(bookmark);
    heldJob = vqFormatCode(fieldText(m_jobs, QStringLiteral("JOBNO")), m_type, m_size);
    view.txtJOBNO = heldJob.left(m_size);
    // Naming the job field means the job is checked again, with its message, when another field
    // takes the focus.
    m_register = JobField;
    ValidateJob(false);
}

bool PairPicker::Select()
{
    // The job is checked only once the company passed, so at most one message is shown.
    return ValidateCompany(true) && ValidateJob(true);
}

} // namespace sitesettings
