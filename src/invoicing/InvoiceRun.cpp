#include "invoicing/InvoiceRun.h"

#include "invoicing/UnsafeValueError.h"
#include "library/DatabaseHelpers.h"
#include "library/InvoiceHeaderRow.h"
#include "library/InvoiceTextFile.h"
#include "library/JobProfileRow.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/files/FileSystem.h"
#include "platform/files/RunLock.h"
#include "platform/files/TextFile.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace invoicing {

namespace {

QString trimmedField(const dao::Recordset& rs, const QString& field)
{
    return fieldText(rs, field).trimmed();
}

void refuse(const QString& prompt, const QString& title)
{
    vb::MsgBox(prompt, vb::vbCritical + vb::vbOKOnly, title);
}

} // namespace

InvoiceRun::InvoiceRun(const LineBuilderRegistry& builders)
    : m_builders(&builders), m_screen(std::make_unique<ScreenCopy>())
{
    state.m_screen = m_screen.get();
}

InvoiceRun::~InvoiceRun()
{
    unload();
}

ScreenCopy& InvoiceRun::screen()
{
    return *m_screen;
}

QString InvoiceRun::userFolder()
{
    return QStringLiteral("C:\\ZULUSER");
}

QString InvoiceRun::jobSiteLockPath(const QString& dataFolder)
{
    return vqDatabasePath(dataFolder, QStringLiteral("ZULQOX.MDB-run"));
}

QString InvoiceRun::screenCopyLockPath()
{
    return userFolder() + QStringLiteral("\\ZULUSER.MDB-run");
}

void InvoiceRun::load(const QString& dataFolder, const QString& bookmark)
{
    unload();
    RunState& s = state;
    s.bolRunning = false;
    s.bolContinue = true;
    s.dblINVTOTAL = 0.0;
    s.dblDSCAMT = 0.0;
    s.strDATAPATH = dataFolder;
    s.strDBPATH = QString(10, QLatin1Char(' '));
    s.strPATHNAME.clear();
    s.header = HeaderValues();
    m_bookmark = bookmark;
    m_screen->reset();

    m_wksQOX = dao::DBEngine::CreateWorkspace(QStringLiteral("wksQOX"), QStringLiteral("admin"),
                                              QString());
    s.dbQOX = m_wksQOX.OpenDatabase(dataFolder + QStringLiteral("\\ZULQOX.MDB"));
    m_rsINVLIST = s.dbQOX.OpenRecordset(QStringLiteral("INVLIST"));
    s.rsJPLIST = s.dbQOX.OpenRecordset(QStringLiteral("JPLIST"));
    m_wksDBPATHS = dao::DBEngine::CreateWorkspace(QStringLiteral("wksDBPATHS"),
                                                  QStringLiteral("admin"), QString());
    m_dbDBPATHS = m_wksDBPATHS.OpenDatabase(QStringLiteral("DBPATHS.MDB"));
    m_rsDBPATHS = m_dbDBPATHS.OpenRecordset(QStringLiteral("DBPATHS"));
    m_wksUSER = dao::DBEngine::CreateWorkspace(QStringLiteral("wksUSER"), QStringLiteral("admin"),
                                               QString());
    m_dbUSER = m_wksUSER.OpenDatabase(userFolder() + QStringLiteral("\\ZULUSER.MDB"));
    m_screen->attach(m_wksUSER, m_dbUSER.OpenRecordset(QStringLiteral("INVOICETEXT")));

    m_rsINVLIST.setBookmark(bookmark);
    s.header = headerValues(readInvoiceHeaderRow(m_rsINVLIST));
    const HeaderValues& h = s.header;

    if (findJobSiteRow(m_rsDBPATHS, h.PATHTAG)) {
        s.strDBPATH = trimmedField(m_rsDBPATHS, QStringLiteral("PathText"));
        s.strPATHNAME = trimmedField(m_rsDBPATHS, QStringLiteral("PATHNAME"));
    }
    m_loaded = true;
}

void InvoiceRun::unload()
{
    releaseRun();
    m_screen->detach();
    state.rsJPLIST = dao::Recordset();
    m_rsINVLIST = dao::Recordset();
    m_rsDBPATHS = dao::Recordset();
    for (dao::Workspace* ws : {&m_wksQOX, &m_wksDBPATHS, &m_wksUSER}) {
        if (!ws->isNothing())
            ws->Close();
        *ws = dao::Workspace();
    }
    state.dbQOX = dao::Database();
    m_dbDBPATHS = dao::Database();
    m_dbUSER = dao::Database();
    m_loaded = false;
}

// One run at a time works on a data folder (its scratch table, its invoice files
// and their totals) and on a user's screen copy: another run, in this process or
// another, is refused before it touches anything.
bool InvoiceRun::takeRunLocks()
{
    m_screenLock = files::RunLock::tryLock(screenCopyLockPath(),
                                           userFolder() + QStringLiteral("\\ZULUSER.MDB"));
    if (!m_screenLock) {
        refuse(QStringLiteral("An invoice is being created in another window.") + kCrLf +
                   QStringLiteral("Try again when it has finished."),
               QStringLiteral("Invoice Creation in Progress"));
        return false;
    }
    m_jobSiteLock =
        files::RunLock::tryLock(jobSiteLockPath(state.strDATAPATH),
                                vqDatabasePath(state.strDATAPATH, QStringLiteral("ZULQOX.MDB")));
    if (!m_jobSiteLock) {
        refuse(QStringLiteral("An invoice is being created for this job site by another user "
                              "or in another window: ") +
                   vb::Trim(state.strDATAPATH) + kCrLf +
                   QStringLiteral("Try again when it has finished."),
               QStringLiteral("Invoice Creation in Progress"));
        return false;
    }
    return true;
}

// The run owns its screen copy: it holds only the lines of this run.
bool InvoiceRun::clearScreenCopy()
{
    dao::Recordset& rs = m_screen->recordset();
    const bool emptied = vqZap(userFolder(), QStringLiteral("ZULUSER.MDB"), rs);
    // vqZap closed the recordset, emptied or not: a later Begin needs it open again.
    m_screen->attach(m_wksUSER, m_dbUSER.OpenRecordset(QStringLiteral("INVOICETEXT")));
    if (!emptied)
        return false;
    m_screen->reset();
    return true;
}

// The checks before the file is opened; false after the refusal's message.
bool InvoiceRun::checks()
{
    RunState& s = state;
    HeaderValues& h = s.header;
    if (!vqNotBlank(s.strDBPATH)) {
        refuse(QStringLiteral("Database Location is Empty."), QStringLiteral("Invalid Database"));
        return false;
    }
    if (!files::fileExists(s.strDBPATH + QStringLiteral("\\MAIN.MDB"))) {
        refuse(QStringLiteral("Cannot Find File: MAIN.mdb"), QStringLiteral("Missing Database"));
        return false;
    }
    m_wksMAIN = dao::DBEngine::CreateWorkspace(QStringLiteral("wksMAIN"), QStringLiteral("admin"),
                                               QString());
    s.dbMAIN = m_wksMAIN.OpenDatabase(s.strDBPATH + QStringLiteral("\\MAIN.MDB"));
    m_rsCOLIST = s.dbMAIN.OpenRecordset(QStringLiteral("COLIST"));
    m_rsJOBLIST = s.dbMAIN.OpenRecordset(QStringLiteral("JOBLIST"));

    if (zulGetJOBNOSIZE(s.strDBPATH) < 1) {
        vb::MsgBox(QStringLiteral("Invalid Database Location. Cannot Find Job Number Settings."),
                   vb::vbOKOnly);
        return false;
    }
    zulGetJOBNOTYPE(s.strDBPATH);

    m_rsCOLIST.setIndex(QStringLiteral("CONO"));
    m_rsCOLIST.Seek(QStringLiteral("="), {vb::Variant::fromInteger(h.CONO)});
    if (m_rsCOLIST.NoMatch()) {
        refuse(QStringLiteral("Cannot Find Company Number: ") + vqRJustify(h.CONO, 2),
               QStringLiteral("Invalid Company Number"));
        return false;
    }
    m_rsJOBLIST.setIndex(QStringLiteral("JOBLIST"));
    m_rsJOBLIST.Seek(QStringLiteral("="), {vb::Variant::fromInteger(h.CONO), vb::Variant(h.JOBNO)});
    if (m_rsJOBLIST.NoMatch()) {
        refuse(QStringLiteral("Cannot Find Job Number: ") + h.JOBNO,
               QStringLiteral("Invalid Job Number"));
        return false;
    }
    s.job = jobValues(m_rsJOBLIST);

    dao::Recordset& jp = s.rsJPLIST;
    jp.setIndex(QStringLiteral("JPLIST"));
    jp.Seek(QStringLiteral("="), {vb::Variant::fromInteger(h.PATHTAG),
                                  vb::Variant::fromInteger(h.CONO), vb::Variant(h.JOBNO)});
    if (jp.NoMatch()) {
        refuse(QStringLiteral("Cannot Find Company/Job Number Pair: ") + kCrLf +
                   vqRJustify(h.CONO, 2) + QStringLiteral("/") + h.JOBNO.trimmed() + kCrLf +
                   QStringLiteral("in the Job Profile Table."),
               QStringLiteral("No Job Profile Found"));
        return false;
    }
    s.profile = profileValues(jobprofiles::readProfile(jp));

    readHeaderForFile();
    if (!m_builders->has(h.INVTYPE)) {
        refuse(QStringLiteral("Cannot Create Invoice, Invalid Invoice Type"),
               QStringLiteral("Invalid Invoice Type"));
        return false;
    }
    s.strTYPECODE = QStringLiteral("S");

    // What the builder and the billing period need, before any file is touched.
    m_builder = m_builders->create(h.INVTYPE.at(0));
    for (const QString& file : m_builder->requiredDatabases()) {
        if (!files::fileExists(s.strDBPATH + QLatin1Char('\\') + file)) {
            refuse(QStringLiteral("Cannot Find File: ") + file, QStringLiteral("Missing Database"));
            return false;
        }
    }
    for (const auto& [date, name] : {std::pair{h.BEGDATE, QStringLiteral("Start Date")},
                                     std::pair{h.ENDDATE, QStringLiteral("End Date")}}) {
        if (vqIsBlank(vqFormatDate(date))) {
            refuse(QStringLiteral("The Invoice ") + name +
                       QStringLiteral(" is not a Valid Date: ") + date.trimmed(),
                   QStringLiteral("Invalid Date"));
            return false;
        }
    }
    return checkFileRecords();
}

// The header records and the discount's description, checked whole before the file
// is opened: a value the file cannot carry touches no file and no INVLIST row.
bool InvoiceRun::checkFileRecords()
{
    const RunState& s = state;
    const HeaderValues& h = s.header;
    const ProfileValues& p = s.profile;
    m_headerRecords = {
        recordH1({p.RUVVENDORNO, h.INVNO, h.INVLDATE, s.strINVKIND, p.CONTRACT, s.strTYPECODE,
                  p.COCODE, h.ORIGINALINVNO, h.FREEFORM.trimmed(), h.SHIPINFO}),
        recordH2(QStringLiteral("CLIENT"), p.client), recordH2(QStringLiteral("VENDOR"), p.vendor)};
    if (vqNotBlank(h.ATTACHMENT))
        m_headerRecords.push_back(recordH3(h.ATTACHMENT));
    std::vector<Record> checked = m_headerRecords;
    if (h.DSCPER != 0)
        checked.push_back(recordT2(0.0, h.DSCDESC.trimmed()));
    // The reviewer goes into every D1: a header value, checked with the others.
    D1RunValues reviewer;
    reviewer.reviewer = h.REVIEWER;
    checked.push_back(recordD1(reviewer, QString(), QString(), false));
    try {
        for (const Record& r : checked)
            UnsafeValueError::check(r);
    } catch (const UnsafeValueError& e) {
        refuse(unsafeValueText(e), QStringLiteral("Invoice Creation Error"));
        m_headerRecords.clear();
        return false;
    }
    return true;
}

// The header's values again, as the run writes them: it may have changed since the
// window's load. The job site, company and job stay those the checks looked up.
void InvoiceRun::readHeaderForFile()
{
    RunState& s = state;
    m_rsINVLIST.setBookmark(m_bookmark);
    HeaderValues h = headerValues(readInvoiceHeaderRow(m_rsINVLIST));
    h.PATHTAG = s.header.PATHTAG;
    h.CONO = s.header.CONO;
    h.JOBNO = s.header.JOBNO;
    s.header = h;
    s.strTEXTFILE = invoiceTextFilePath(s.strDATAPATH, h.FNAME);
    s.strINVKIND = h.CREDIT ? QStringLiteral("CR") : QStringLiteral("IN");
}

// A run that ended before its first line group, or whose end could not be stored:
// the earlier file and totals stand.
void InvoiceRun::reportNotCreated(const QString& why)
{
    state.dblINVTOTAL = 0.0;
    state.dblDSCAMT = 0.0;
    state.bolContinue = false;
    refuse(QStringLiteral("No Invoice was Created: the invoice file and the invoice totals "
                          "are as they were.") +
               kCrLf + why,
           QStringLiteral("Invoice Not Created"));
}

void InvoiceRun::reportFailure(const QString& what)
{
    refuse(withCurrentItem(what), QStringLiteral("Invoice Creation Error"));
    state.bolContinue = false;
}

// An error's message and, when a builder named one, the item it was billing.
QString InvoiceRun::withCurrentItem(const QString& why) const
{
    if (state.currentItem().isEmpty())
        return why;
    return why + kCrLf + QStringLiteral("While Billing: ") + withControlsNamed(state.currentItem());
}

void InvoiceRun::step(RunStep at)
{
    if (state.hooks.step)
        state.hooks.step(at);
}

// Owns what a run holds from its first step to its last: the busy flag, the file not
// yet put in place, the databases the run opened and the screen copy's lines not yet
// stored. However the run ends, they are given back here, in this order.
class InvoiceRun::RunScope
{
public:
    explicit RunScope(InvoiceRun& run) : m_run(run)
    {
        m_run.state.bolRunning = true;
        m_run.m_screen->beginRun();
    }
    ~RunScope()
    {
        RunState& s = m_run.state;
        s.m_file = nullptr;
        m_run.m_file.reset(); // unfinished: dropped; put in place and not committed: undone
        m_run.m_headerRecords.clear();
        m_run.releaseRun();
        m_run.m_jobSiteLock.reset();
        m_run.m_screenLock.reset();
        m_run.m_screen->endRun();
        s.bolRunning = false;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    InvoiceRun& m_run;
};

void InvoiceRun::CreateInvoice()
{
    RunState& s = state;
    s.bolContinue = true;
    s.dblDSCAMT = 0.0;
    s.dblINVTOTAL = 0.0;
    s.intLineCount = 1;
    s.setCurrentItem(QString());
    m_started = false;
    RunScope scope(*this);
    // What the run reads decides what it writes: a failed look-up ends it.
    LookupErrorsRaise lookupErrorsRaise;
    try {
        if (!takeRunLocks()) {
            s.bolContinue = false;
            return;
        }
        step(RunStep::ScreenCopyStart);
        if (!clearScreenCopy()) {
            s.bolContinue = false;
            return;
        }
        m_started = true;
        if (!checks()) {
            s.bolContinue = false;
            return;
        }
        m_file = std::make_unique<files::TextWriter>(s.strTEXTFILE);
        s.m_file = m_file.get();
        for (const Record& r : m_headerRecords)
            s.putRecord(r);
        m_builder->build(s);
    } catch (...) {
        const QString why = caughtErrorText();
        if (s.intLineCount == 1) {
            // Nothing billed yet: an invoice of header records and the marker would
            // only replace a good one. An error (unlike a refusal) is a run the
            // window reports.
            m_started = true;
            reportNotCreated(withCurrentItem(why));
            return;
        }
        reportFailure(why);
    }
    if (m_file)
        endFile();
}

// The end of a run that opened its file, whatever its outcome: the totals (or the
// marker), the screen copy's last lines, then INVLIST's totals and the file in one
// transaction. Both are new, or both stay as they were and the user is told that no
// invoice was created and why.
void InvoiceRun::endFile()
{
    RunState& s = state;
    bool inTransaction = false;
    bool committed = false;
    try {
        writeTotals();
        step(RunStep::ScreenCopyEnd);
        m_screen->flush();
        m_file->finish();

        const double total = s.bolContinue ? s.dblINVTOTAL : 0.0;
        const double discount = s.bolContinue ? s.dblDSCAMT : 0.0;
        dao::Recordset rs = s.dbQOX.OpenRecordset(QStringLiteral("INVLIST"), dao::dbOpenTable, 0,
                                                  dao::dbPessimistic);
        m_wksQOX.BeginTrans();
        inTransaction = true;
        step(RunStep::WriteBack);
        rs.setBookmark(m_bookmark);
        rs.Edit(); // the write lock, waited for while another process holds it
        rs.setField(QStringLiteral("INVTOTAL"), vb::Variant::fromDouble(total));
        rs.setField(QStringLiteral("DSCAMT"), vb::Variant::fromDouble(discount));
        rs.Update();
        step(RunStep::WrittenBack);
        m_file->putInPlace();
        step(RunStep::FileInPlace);
        m_wksQOX.CommitTrans(dao::dbForceOSFlush);
        inTransaction = false;
        committed = true;
        m_file->keep();
        // What killed runs of this file left beside it goes once this run's file and
        // totals stand (no other run writes it while this one holds the job site).
        files::TextWriter::removeLeftovers(s.strTEXTFILE);
        s.dblINVTOTAL = total;
        s.dblDSCAMT = discount;
        step(RunStep::Committed);
        if (s.hooks.totalsShown)
            s.hooks.totalsShown(total, discount);
    } catch (...) {
        if (committed) { // the invoice stands; only showing it failed
            refuse(caughtErrorText(), QStringLiteral("Invoice Creation Error"));
            return;
        }
        QString why = caughtErrorText();
        if (inTransaction) {
            try {
                m_wksQOX.Rollback();
            } catch (const vb::RuntimeError& e) {
                why += kCrLf + QStringLiteral("Rollback Error Number: ") +
                       QString::number(e.number()) + kCrLf + QStringLiteral("Error: ") +
                       e.description();
            }
        }
        m_file->restore();
        reportNotCreated(why);
    }
}

// T1 and, with a discount, T2; or, for an interrupted run, the marker.
void InvoiceRun::writeTotals()
{
    RunState& s = state;
    if (!s.bolContinue) {
        s.dblINVTOTAL = 0.0;
        s.dblDSCAMT = 0.0;
        s.putRecord(incompleteMarker());
        return;
    }
    const qint16 dscper = s.header.DSCPER;
    double total = s.dblINVTOTAL;
    double discount = 0.0;
    if (dscper != 0) {
        discount = vb::Round((dscper / 100.0) * total, 2);
        total -= discount;
    }
    step(RunStep::T1);
    s.putRecord(recordT1(total, s.intLineCount - 1));
    if (dscper != 0) {
        step(RunStep::T2);
        s.putRecord(recordT2(discount, s.header.DSCDESC.trimmed()));
    }
    s.dblINVTOTAL = total;
    s.dblDSCAMT = discount;
}

// Lets go of MAIN.MDB and the builder. Never throws: it runs as the run ends.
void InvoiceRun::releaseRun() noexcept
{
    m_builder.reset();
    m_rsCOLIST = dao::Recordset();
    m_rsJOBLIST = dao::Recordset();
    if (!m_wksMAIN.isNothing()) {
        try {
            m_wksMAIN.Close();
        } catch (const vb::RuntimeError&) {
            // Closing only reads nothing and writes nothing the run still needs: the
            // handles below are let go whatever the engine says.
        }
    }
    m_wksMAIN = dao::Workspace();
    state.dbMAIN = dao::Database();
}

} // namespace invoicing
