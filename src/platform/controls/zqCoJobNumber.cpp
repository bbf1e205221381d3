/*
 * Shows and checks a company/job number pair typed into two line edits. Setting the data path
 * reads the job-number size and type from ZULSYS.mdb, then looks up the names. Finishing either
 * field reformats the job number, refreshes both name labels from MAIN.mdb and emits pairEdited.
 * Each lookup opens its own JobSite session and closes it on return, so no database stays open
 * between calls.
 */
#include "platform/controls/zqCoJobNumber.h"

#include "platform/dao/Dao.h"
#include "platform/dao/Session.h"
#include "platform/files/FileSystem.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Form.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>

namespace controls {

namespace {

const qint32 kOpenColour = forms::RGB(0xFF, 0xFF, 0xFF);
const qint32 kShownColour = forms::RGB(0xE0, 0xE0, 0xE0);
// Shown in a name label when the company or job is not found, or when a company is typed but the
// job site cannot be read.
const QString kNotFound = QStringLiteral("??????????");

// Trims the folder and joins it to the file with exactly one backslash, so a folder "DATA" and a
// folder "DATA\" both give "DATA\MAIN.mdb".
QString databasePath(const QString& folder, const QString& file)
{
    QString f = folder.trimmed();
    if (f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    return f + QLatin1Char('\\') + file;
}

// A short look at one database of the job site; not open when it cannot be
// read (a missing file, a locked or foreign one): such a job site has no
// valid pair. Closed when it goes.
class JobSite
{
public:
    JobSite(const QString& folder, const QString& file)
    {
        // A blank folder or a missing file leaves the session empty without asking the engine;
        // showNames relies on this to skip the lookup when no company is typed.
        if (folder.trimmed().isEmpty() || !files::fileExists(databasePath(folder, file)))
            return;
        try {
            m_session.emplace(QStringLiteral("wksCOJOB"), databasePath(folder, file));
        } catch (const dao::DaoError&) {
            // The engine refused the file: the job site cannot be read.
        }
    }
    bool isOpen() const { return m_session.has_value(); }
    dao::Database& db() { return m_session->database(); }

private:
    std::optional<dao::Session> m_session;
};

// The text of a field of the record a seek found, or nothing.
std::optional<QString> seekText(dao::Database& db, const QString& table, const QString& index,
                                const std::vector<vb::Variant>& keys, const QString& field)
{
    // Seeks an exact match on the index, with keys in the index's field order. A found record
    // whose field is null still yields a value (an empty string), so has_value() only tells that
    // the record exists.
    dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
    rs.setIndex(index);
    rs.Seek(QStringLiteral("="), keys);
    std::optional<QString> out;
    if (!rs.NoMatch()) {
        const vb::Variant v = rs.Fields(field).Value();
        out = v.isNull() ? QString() : vb::CStr(v).trimmed();
    }
    rs.Close();
    return out;
}

} // namespace

zqCoJobNumber::zqCoJobNumber(QWidget* parent, const QString& name) : QFrame(parent)
{
    forms::registerControl(this, name);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 3, 6, 3);
    grid->setVerticalSpacing(2);
    auto* lblCo = new QLabel(QStringLiteral("Company:"), this);
    auto* lblJob = new QLabel(QStringLiteral("Job Number:"), this);
    m_company = new QLineEdit(this);
    m_company->setObjectName(QStringLiteral("txtCONO"));
    // Keeps the text to numbers in qint16's non-negative range, the same range CompanyNumber
    // accepts.
    m_company->setValidator(new QIntValidator(0, 32767, m_company));
    m_company->setMaxLength(5);
    m_company->setFixedWidth(60);
    m_job = new QLineEdit(this);
    m_job->setObjectName(QStringLiteral("txtJOBNO"));
    m_job->setMaxLength(8);
    m_job->setFixedWidth(90);
    m_companyName = new QLabel(this);
    m_jobName = new QLabel(this);
    grid->addWidget(lblCo, 0, 0);
    grid->addWidget(m_company, 0, 1);
    grid->addWidget(m_companyName, 0, 2);
    grid->addWidget(lblJob, 1, 0);
    grid->addWidget(m_job, 1, 1);
    grid->addWidget(m_jobName, 1, 2);
    grid->setColumnStretch(2, 1);
    setFocusProxy(m_company);
    setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(m_company, m_job);
    m_company->installEventFilter(this);
    m_job->installEventFilter(this);

    connect(m_company, &QLineEdit::editingFinished, this, [this] {
        showNames();
        emit pairEdited();
    });
    connect(m_job, &QLineEdit::editingFinished, this, [this] {
        // The job field holds the formatted number without its left padding; JobNumber pads it
        // again on every read.
        m_job->setText(formatJob(m_job->text()).trimmed());
        showNames();
        emit pairEdited();
    });
    setEditing(false);
}

bool zqCoJobNumber::eventFilter(QObject* watched, QEvent* e)
{
    // Enter in the company number goes on to the job number.
    if (watched == m_company && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m_editing) {
            m_job->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}

void zqCoJobNumber::setDataPath(const QString& folder)
{
    m_dataPath = folder;
    // Settings come first, so the names are looked up with the new site's job-number form.
    readSettings();
    showNames();
}

void zqCoJobNumber::readSettings()
{
    // The defaults are reset before each read, so a site without settings does not inherit the
    // previous site's size or type.
    m_jobSize = 8;
    m_jobType = QStringLiteral("C");
    JobSite site(m_dataPath, QStringLiteral("ZULSYS.mdb"));
    if (site.isOpen()) {
        try {
            dao::Recordset rs =
                site.db().OpenRecordset(QStringLiteral("SYSSETTINGS"), dao::dbOpenTable);
            if (rs.RecordCount() > 0) {
                rs.MoveFirst();
                const vb::Variant size = rs.Fields(QStringLiteral("JOBNOSIZE")).Value();
                const vb::Variant type = rs.Fields(QStringLiteral("JOBNOTYPE")).Value();
                const int s = size.isNull() ? 0 : vb::CInt(size);
                if (s >= 1 && s <= 8)
                    m_jobSize = s;
                const QString t = type.isNull() ? QString() : vb::CStr(type).trimmed().toUpper();
                if (t == QLatin1String("C") || t == QLatin1String("N"))
                    m_jobType = t;
            }
        } catch (const vb::RuntimeError&) {
            // Settings that cannot be read leave the form a job site without
            // settings has (or what was read before the fault).
        }
    }
    // Also after a job site without settings: a shorter size read from an
    // earlier job site must not stay on the field.
    m_job->setMaxLength(m_jobSize);
}

// For type N the text must parse as a nonzero integer, and leading zeros drop: " 0042" becomes
// "42", while "0" or "AB" becomes empty. Type C is upper-cased. The result keeps at most its first
// m_jobSize characters and is padded on the left with spaces, so "42" with size 8 gives six spaces
// then "42".
QString zqCoJobNumber::formatJob(const QString& text) const
{
    QString t = text.trimmed();
    if (m_jobType == QLatin1String("N")) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        t = ok && n != 0 ? QString::number(n) : QString();
    } else {
        t = t.toUpper();
    }
    if (t.size() > m_jobSize)
        t = t.left(m_jobSize);
    return t.rightJustified(m_jobSize, QLatin1Char(' '));
}

qint16 zqCoJobNumber::CompanyNumber() const
{
    bool ok = false;
    const int n = m_company->text().trimmed().toInt(&ok);
    // Empty, non-numeric or out-of-range text gives 0, which PairValid and showNames treat as no
    // company.
    return ok && n >= 0 && n <= 32767 ? static_cast<qint16>(n) : qint16(0);
}

void zqCoJobNumber::setCompanyNumber(qint16 company)
{
    // Zero or a negative number empties the field.
    m_company->setText(company > 0 ? QString::number(company) : QString());
    showNames();
}

QString zqCoJobNumber::JobNumber() const
{
    return formatJob(m_job->text());
}

void zqCoJobNumber::setJobNumber(const QString& job)
{
    m_job->setText(formatJob(job).trimmed());
    showNames();
}

bool zqCoJobNumber::PairValid() const
{
    const qint16 company = CompanyNumber();
    if (company <= 0 || JobNumber().trimmed().isEmpty())
        return false;
    JobSite site(m_dataPath, QStringLiteral("MAIN.mdb"));
    if (!site.isOpen())
        return false;
    try {
        const vb::Variant co = vb::Variant::fromInteger(company);
        // The company must be in COLIST and the company/job pair must be in JOBLIST; a record with
        // a null name still counts as found.
        return seekText(site.db(), QStringLiteral("COLIST"), QStringLiteral("CONO"), {co},
                        QStringLiteral("CONAME"))
                   .has_value() &&
               seekText(site.db(), QStringLiteral("JOBLIST"), QStringLiteral("JOBLIST"),
                        {co, vb::Variant::fromString(JobNumber())}, QStringLiteral("JOBNAME"))
                   .has_value();
    } catch (const vb::RuntimeError&) {
        // A read failure counts as no valid pair, the same as a site that cannot be opened.
        return false;
    }
}

void zqCoJobNumber::showNames()
{
    QString company, job;
    const qint16 co = CompanyNumber();
    // With no company the folder is blanked, so the site stays closed and both labels clear,
    // whatever job number is typed.
    JobSite site(co > 0 ? m_dataPath : QString(), QStringLiteral("MAIN.mdb"));
    if (site.isOpen()) {
        try {
            const vb::Variant key = vb::Variant::fromInteger(co);
            company = seekText(site.db(), QStringLiteral("COLIST"), QStringLiteral("CONO"), {key},
                               QStringLiteral("CONAME"))
                          .value_or(kNotFound);
            // The job name is looked up only when a job number is typed; otherwise its label
            // clears.
            if (!JobNumber().trimmed().isEmpty())
                job =
                    seekText(site.db(), QStringLiteral("JOBLIST"), QStringLiteral("JOBLIST"),
                             {key, vb::Variant::fromString(JobNumber())}, QStringLiteral("JOBNAME"))
                        .value_or(kNotFound);
        } catch (const vb::RuntimeError&) {
            // The company label shows the not-found mark; the job label keeps whatever was found
            // before the fault.
            company = kNotFound;
        }
    } else if (co > 0) {
        company = kNotFound;
    }
    m_companyName->setText(company);
    m_jobName->setText(job);
}

QString zqCoJobNumber::companyName() const
{
    return m_companyName->text();
}
QString zqCoJobNumber::jobName() const
{
    return m_jobName->text();
}

void zqCoJobNumber::setEditing(bool on)
{
    m_editing = on;
    // Both fields switch together: typeable with kOpenColour, or read-only with kShownColour.
    for (QLineEdit* e : {m_company, m_job}) {
        e->setReadOnly(!on);
        forms::setBackColor(e, on ? kOpenColour : kShownColour);
    }
}

} // namespace controls
