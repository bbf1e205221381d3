/*
 * Holds the databases and decisions behind the lump-sum window. open() starts the QOX and DBPATHS
 * sessions with their settings, item and path recordsets. openStoredJobSite() or chooseJobSite()
 * then builds a SiteDatabases bundle for one job site and hands it to useJobSite(), which reads
 * the company/job pair and the week-end code from it. The pair, m_pathTag and the three cost-code
 * groups from readGroups() feed the list's fixed keys, the cost-code lookups and each item
 * update() writes. The lookups into the job site test m_site and fall back to defaults or faults
 * when none is open, and close() releases the site first, then the recordsets, then the sessions.
 */
#include "lumpsums/LumpSumRules.h"

#include "library/ErrorMessages.h"
#include "library/JobSiteTrio.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace lumpsums {

namespace {

// A single space. Text cells take it as a prefix and the right-aligned amount takes it as a
// suffix, so captions stand off the cell borders.
const QString kBlank = QStringLiteral(" ");

// Parallel tables indexed by cost-code group 0..2 (A, B, C). Each table name is also the index
// name set before a seek in checkCostCode.
const char* const kGroupTables[3] = {"CCALIST", "CCBLIST", "CCCLIST"};
const char* const kGroupFields[3] = {"COSTCODEA", "COSTCODEB", "COSTCODEC"};
const char* const kGroupLetters[3] = {"A", "B", "C"};

} // namespace

// The job site's databases: its MAIN.mdb and the workstation's user settings.
struct LumpSumRules::SiteDatabases
{
    std::unique_ptr<DatabaseSession> main; // wksMAIN
    std::unique_ptr<DatabaseSession> user; // wksUSER
    // colist, joblist and the three group tables come from main, and settings comes from user.
    dao::Recordset colist, joblist, groups[3], settings;

    // Each recordset is emptied before main and user are reset, so no recordset is left standing
    // on a session that has already closed.
    ~SiteDatabases()
    {
        for (dao::Recordset* rs :
             {&colist, &joblist, &groups[0], &groups[1], &groups[2], &settings})
            *rs = dao::Recordset();
        main.reset();
        user.reset();
    }
};

LumpSumRules::LumpSumRules() = default;

LumpSumRules::~LumpSumRules()
{
    // The destructor runs the same ordered release as an explicit close(), so a window that never
    // called close() still lets go of its recordsets before its sessions.
    close();
}

// Each member is set as soon as its open succeeds. If a later open throws, the earlier ones stay
// set until close() releases them.
void LumpSumRules::open(const QString& dataPath)
{
    m_qox = std::make_unique<DatabaseSession>(
        QStringLiteral("wksQOX"), vqDatabasePath(dataPath, QStringLiteral("ZULQOX.MDB")));
    m_settings = m_qox->openTable(QStringLiteral("QOXSETTINGS"));
    m_rs = m_qox->openTable(kTable, kIndex);
    // DBPATHS.MDB is named without a folder, unlike ZULQOX.MDB, which is built from dataPath.
    m_paths = std::make_unique<DatabaseSession>(QStringLiteral("wksDBPATHS"),
                                                QStringLiteral("DBPATHS.MDB"));
    m_dbPaths = m_paths->openTable(QStringLiteral("DBPATHS"));
    // Each open starts Add's default unit at "EA" again, dropping any unit carried over from
    // update().
    m_defaultUnit = QStringLiteral("EA");
}

void LumpSumRules::close()
{
    // The site bundle goes first, then the recordsets, then the sessions they were opened on. A
    // second call is harmless, because reset on an empty pointer does nothing.
    m_site.reset();
    m_settings = dao::Recordset();
    m_rs = dao::Recordset();
    m_dbPaths = dao::Recordset();
    m_qox.reset();
    m_paths.reset();
}

// ---- the job site and the pair ----------------------------------------------------

std::unique_ptr<LumpSumRules::SiteDatabases> LumpSumRules::openSiteDatabases(const QString& folder)
{
    // The bundle is built apart from m_site. If any open throws, s is destroyed here, its
    // destructor closes whatever was opened, and the caller's current site is untouched.
    auto s = std::make_unique<SiteDatabases>();
    s->main = std::make_unique<DatabaseSession>(QStringLiteral("wksMAIN"),
                                                vqDatabasePath(folder, QStringLiteral("MAIN.MDB")));
    s->colist = s->main->openTable(QStringLiteral("COLIST"));
    s->joblist = s->main->openTable(QStringLiteral("JOBLIST"));
    for (int g = 0; g < 3; ++g)
        s->groups[g] = s->main->openTable(QString::fromLatin1(kGroupTables[g]));
    // The user settings file has a fixed path on the workstation; it is not taken from the job
    // site folder.
    s->user = std::make_unique<DatabaseSession>(QStringLiteral("wksUSER"),
                                                QStringLiteral("C:\\ZULUSER\\ZULUSER.MDB"));
    s->settings = s->user->openTable(QStringLiteral("BOQSETTINGS"));
    return s;
}

void LumpSumRules::openStoredJobSite()
{
    // No row yet: the field-read message, and the window opens on no job site.
    m_pathTag = fieldInteger(m_settings, QStringLiteral("PATHTAG"));
    // Tag 0 means no job site was ever stored. The folder becomes ten spaces, which is blank but
    // not empty, and no databases open.
    if (m_pathTag == 0) {
        m_siteCaption = kUndefined;
        m_folder = vb::Space(10);
        return;
    }
    m_siteCaption = kNotFound;
    const std::optional<JobSite> site = findJobSite(m_dbPaths, m_pathTag);
    if (!site || vqIsBlank(site->folder))
        return;
    // The old site is released before the call below opens the new one, because the argument is
    // evaluated after this line. If opening fails, m_site stays empty and the error goes to the
    // caller.
    m_site.reset();
    useJobSite(*site, openSiteDatabases(site->folder));
}

void LumpSumRules::useJobSite(const JobSite& site, std::unique_ptr<SiteDatabases> databases)
{
    m_site = std::move(databases);
    m_folder = site.folder;
    m_dbTag = site.dbTag;
    m_siteCaption = site.name;
    m_pair.company =
        vb::CInt(zulGetUserSetting(m_site->settings, m_dbTag, QStringLiteral("CONOPAIR")));
    m_pair.job =
        vb::CStr(zulGetUserSetting(m_site->settings, m_dbTag, QStringLiteral("JOBNOPAIR")));
    // The saved pair starts equal to what the settings hold, so a later setPair with the same pair
    // returns false and writes nothing.
    m_savedPair = m_pair;
    // Read last, because the seek uses the pair just read.
    readWeekEndCode();
}

// A job site that cannot be used is refused with a message, and the window
// keeps the job site, databases, pair and settings it had.
bool LumpSumRules::chooseJobSite(const QString& bookmark)
{
    const QString title = QStringLiteral("Select Job Site");
    JobSite site;
    try {
        m_dbPaths.setBookmark(bookmark);
        // Stage one positions on the chosen DBPATHS row and reads it. Each later stage has its own
        // try, so a failure is reported with the right message and the current site is kept.
        site = jobSiteHere(m_dbPaths);
    } catch (...) {
        // The row went since the search: said as such; any other error with
        // its number.
        const CaughtError e = vqCaughtError();
        if (browse::recordGone(e.number))
            vb::MsgBox(QStringLiteral("Job Site Not Found."), vb::vbExclamation + vb::vbOKOnly,
                       title);
        else
            vqErrorMessage(QStringLiteral("cmdDBSelect_Click"), QString::number(e.number),
                           e.description, false);
        return false;
    }
    const QString refusal = jobSiteRefusal(site);
    if (!refusal.isEmpty()) {
        // When jobSiteTagFits is false, the refusal is titled with the library's invalid-job-site
        // title instead of "Select Job Site".
        vb::MsgBox(refusal, vb::vbExclamation + vb::vbOKOnly,
                   jobSiteTagFits(site) ? title : library::kInvalidJobSiteTitle);
        return false;
    }
    std::unique_ptr<SiteDatabases> databases;
    try {
        // The new databases open into a local first. A failure here leaves m_site, the pair and
        // the stored tag as they were.
        databases = openSiteDatabases(site.folder);
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vb::MsgBox(QStringLiteral("Cannot Open Job Site: ") + vb::Trim(site.name) +
                       QStringLiteral("\r\n\r\nError Number: ") + QString::number(e.number) +
                       QStringLiteral("\r\n\r\nError: ") + e.description,
                   vb::vbCritical + vb::vbOKOnly, title);
        return false;
    }
    try {
        // The site's tag is narrowed to the qint16 kept in PATHTAG and saved to QOXSETTINGS before
        // the old site is dropped, so the next window opens on this one.
        m_pathTag = static_cast<qint16>(site.dbTag);
        saveJobSiteTag(m_settings, m_pathTag);
        // The old bundle is released only after the new one is open and the tag saved.
        m_site.reset();
        useJobSite(site, std::move(databases));
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("cmdDBSelect_Click"), QString::number(e.number),
                       e.description, false);
        return false;
    }
    return true;
}

bool LumpSumRules::setPair(qint16 company, const QString& job)
{
    // m_pair always takes the control's pair, even when nothing changed. For example, with
    // (12,"100") saved, setPair(12,"100") returns false without writing, while setPair(12,"200")
    // writes both settings and returns true.
    m_pair = {company, job};
    if (m_pair == m_savedPair)
        return false;
    // With no job site open there are no user settings to write. The pair still counts as saved,
    // so the same pair is not reported as changed again.
    if (m_site) {
        zulSaveUserSetting(m_site->settings, m_dbTag, QStringLiteral("CONOPAIR"),
                           vb::Variant::fromInteger(m_pair.company));
        zulSaveUserSetting(m_site->settings, m_dbTag, QStringLiteral("JOBNOPAIR"),
                           vb::Variant(m_pair.job));
    }
    m_savedPair = m_pair;
    return true;
}

// The week-end code of the pair's job, for the clone: Sunday when the job is
// not found, and any code above Sunday counts as Sunday. Engine errors go to
// the caller.
void LumpSumRules::readWeekEndCode()
{
    std::optional<qint16> code;
    if (m_site) {
        dao::Recordset& jobs = m_site->joblist;
        // The index is set before Seek because Seek matches against the current index; the key is
        // company, then job.
        jobs.setIndex(QStringLiteral("JOBLIST"));
        jobs.Seek(QStringLiteral("="),
                  {vb::Variant::fromInteger(m_pair.company), vb::Variant(m_pair.job)});
        if (!jobs.NoMatch())
            code = fieldInteger(jobs, QStringLiteral("CLONEDOW"));
    }
    // code stays empty when no site is open or the job is not found, and weekEndCode() decides the
    // value in that case.
    m_weekEndCode = lumpsums::weekEndCode(code);
}

bool LumpSumRules::readGroups()
{
    const QString defaults[3] = {QStringLiteral("Cost Code A"), QStringLiteral("Cost Code B"),
                                 QStringLiteral("Cost Code C")};
    // The defaults are restored on every call, so a pair whose job is not found shows the default
    // names, types and sizes instead of the previous pair's.
    for (int g = 0; g < 3; ++g) {
        m_groups[g].name = defaults[g];
        m_groups[g].type = QStringLiteral("C");
        m_groups[g].size = 15;
    }
    // The week end follows the pair now shown.
    readWeekEndCode();
    // Company 0 means no pair has been chosen. The groups keep their defaults and the answer is
    // false.
    if (m_pair.company == 0 || !m_site)
        return false;
    dao::Recordset& companies = m_site->colist;
    companies.setIndex(QStringLiteral("CONO"));
    companies.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_pair.company)});
    if (companies.NoMatch())
        return false;
    dao::Recordset& jobs = m_site->joblist;
    jobs.setIndex(QStringLiteral("JOBLIST"));
    jobs.Seek(QStringLiteral("="),
              {vb::Variant::fromInteger(m_pair.company), vb::Variant(m_pair.job)});
    if (jobs.NoMatch())
        return false;
    for (int g = 0; g < 3; ++g) {
        const QString letter = QString::fromLatin1(kGroupLetters[g]);
        // The group letter picks the job's columns. For example, g = 1 reads CCSIZEB, CCNAMEB and
        // CCTYPEB.
        m_groups[g].size = fieldInteger(jobs, QStringLiteral("CCSIZE") + letter);
        m_groups[g].name = fieldText(jobs.Fields(QStringLiteral("CCNAME") + letter));
        m_groups[g].type = fieldText(jobs.Fields(QStringLiteral("CCTYPE") + letter));
    }
    return true;
}

std::vector<browse::FixedKey> LumpSumRules::fixedKeys() const
{
    // These are the same three values update() writes into every item, so the list shows only the
    // items of this job site and pair.
    return {{vb::Variant::fromInteger(m_pathTag), QStringLiteral("PATHTAG")},
            {vb::Variant::fromInteger(m_pair.company), QStringLiteral("CONO")},
            {vb::Variant(m_pair.job), QStringLiteral("JOBNO")}};
}

void LumpSumRules::reopenItems()
{
    // The old recordset is closed before the new one replaces it, so the list reads the table as
    // it now stands, including changes made elsewhere.
    m_rs.Close();
    m_rs = m_qox->openTable(kTable, kIndex);
}

// ---- the list's rows --------------------------------------------------------------

LumpSumRow LumpSumRules::rowOf(dao::Recordset& rs)
{
    // Columns 1 to 4 take a leading blank and the amount a trailing one. Invoice, UOM, date and
    // service code are shown as stored.
    LumpSumRow row;
    row[0] = fieldText(rs.Fields(QStringLiteral("INVNO")));
    row[1] = kBlank + fieldText(rs.Fields(QStringLiteral("Desc")));
    row[2] = kBlank + fieldText(rs.Fields(QStringLiteral("COSTCODEA")));
    row[3] = kBlank + fieldText(rs.Fields(QStringLiteral("COSTCODEB")));
    row[4] = kBlank + fieldText(rs.Fields(QStringLiteral("COSTCODEC")));
    // Formatted as the Single it is (1,234,567.875 shows 1,234,567.88): the invoice
    // bills the same text.
    const vb::Variant amount = vb::Variant::fromSingle(fieldSingle(rs, QStringLiteral("AMOUNT")));
    row[5] = vb::Format(amount, QStringLiteral("#,###,###.00")) + kBlank;
    row[6] = fieldText(rs.Fields(QStringLiteral("UOM")));
    row[7] = fieldText(rs.Fields(QStringLiteral("FDATE")));
    row[8] = fieldText(rs.Fields(QStringLiteral("LCODE")));
    return row;
}

// ---- the checks of the boxes ------------------------------------------------------

QString LumpSumRules::invoiceText(const QString& box)
{
    // Trims and then uppercases, so " ab12 " becomes "AB12".
    return vb::UCase(vb::Trim(box));
}

QString LumpSumRules::upperText(const QString& box)
{
    // Unlike invoiceText it does not trim, so the padding spaces that Add puts in the boxes are
    // kept.
    return vb::UCase(box);
}

// A blank or non-numeric amount is a fault; it is never written.
QString LumpSumRules::amountFault(const QString& box)
{
    // amountOf gives an empty optional for text it cannot read as an amount; that case becomes
    // "Invalid Amount".
    return amountOf(box) ? QString() : QStringLiteral("Invalid Amount");
}

QString LumpSumRules::dateFault(const QString& box)
{
    // The box counts as a date only when vqFormatDate makes something non-blank of it.
    return vqIsBlank(vqFormatDate(box, 0, 0)) ? QStringLiteral("Invalid Date") : QString();
}

CodeCheck LumpSumRules::checkCostCode(int g, const QString& box)
{
    const CodeGroup& group = m_groups[g];
    CodeCheck check;
    // The code is formatted to its group's type and size before the seek, and the box takes this
    // formatted text whether or not it is found.
    check.text = vqFormatCode(box, group.type, group.size);
    bool found = false;
    if (m_site) {
        dao::Recordset& codes = m_site->groups[g];
        codes.setIndex(QString::fromLatin1(kGroupTables[g]));
        // The lookup is keyed on company, job and code, so a code that exists only under another
        // pair is reported as not found.
        codes.Seek(QStringLiteral("="), {vb::Variant::fromInteger(m_pair.company),
                                         vb::Variant(m_pair.job), vb::Variant(check.text)});
        found = !codes.NoMatch();
    }
    // With no job site open, found stays false, so every code is a fault such as "Cannot Find Cost
    // Code A: ..." with the group's current name.
    if (!found)
        check.fault = QStringLiteral("Cannot Find ") + group.name + QStringLiteral(": ") +
                      vb::Trim(check.text);
    return check;
}

QString LumpSumRules::chosenCode(int g, const QString& bookmark)
{
    CodeGroup& group = m_groups[g];
    // A blank bookmark, which a search gives when it ends with nothing chosen, or no open site
    // leaves lastChosen as it is.
    if (vqNotBlank(bookmark) && m_site) {
        try {
            dao::Recordset& codes = m_site->groups[g];
            codes.setBookmark(bookmark);
            // The answer is stored in the group, so the next search that ends with nothing chosen
            // gives this code back.
            group.lastChosen = fieldText(codes.Fields(QString::fromLatin1(kGroupFields[g])));
        } catch (...) {
            // The last choice stands; only a code gone since the search says
            // nothing.
            browse::reportUnlessGone(QStringLiteral("costCodeChanged"));
        }
    }
    return group.lastChosen;
}

// ---- edit, delete and update ------------------------------------------------------

bool LumpSumRules::loadItem(const QString& bookmark, LumpSumBoxes& boxes)
{
    try {
        m_rs.setBookmark(bookmark);
        // The fields are read into a local copy, and boxes is assigned only after every read
        // succeeds, so a failure leaves the caller's boxes untouched.
        LumpSumBoxes b;
        b.invoice = fieldText(m_rs.Fields(QStringLiteral("INVNO")));
        b.description = fieldText(m_rs.Fields(QStringLiteral("Desc")));
        b.codeA = fieldText(m_rs.Fields(QStringLiteral("COSTCODEA")));
        b.codeB = fieldText(m_rs.Fields(QStringLiteral("COSTCODEB")));
        b.codeC = fieldText(m_rs.Fields(QStringLiteral("COSTCODEC")));
        // The stored Single becomes entry text through amountEntryText, not the list's
        // "#,###,###.00" caption.
        b.amount = amountEntryText(fieldSingle(m_rs, QStringLiteral("AMOUNT")));
        b.unit = fieldText(m_rs.Fields(QStringLiteral("UOM")));
        b.date = fieldText(m_rs.Fields(QStringLiteral("FDATE")));
        b.serviceCode = fieldText(m_rs.Fields(QStringLiteral("LCODE")));
        boxes = b;
        return true;
    } catch (...) {
        browse::reportUnlessGone(QStringLiteral("cmdEdit_Click"));
        return false;
    }
}

DeleteOutcome LumpSumRules::deleteItem(const QString& bookmark, QString& neighbour)
{
    try {
        m_rs.setIndex(kIndex);
        // The neighbour is found before positioning on the item and deleting it, because the
        // deleted row's bookmark can no longer be walked from. The fixed keys keep the neighbour
        // inside this job site and pair.
        neighbour = vqNextBookmark(
            m_rs, bookmark,
            {{vb::Variant::fromInteger(m_pathTag), m_rs.Fields(QStringLiteral("PATHTAG"))},
             {vb::Variant::fromInteger(m_pair.company), m_rs.Fields(QStringLiteral("CONO"))},
             {vb::Variant(m_pair.job), m_rs.Fields(QStringLiteral("JOBNO"))}});
        m_rs.setBookmark(bookmark);
        const QString prompt = QStringLiteral("OK to Delete Lump Sum Item: ") +
                               vb::Trim(fieldText(m_rs.Fields(QStringLiteral("INVNO")))) + kBlank +
                               vb::Trim(fieldText(m_rs.Fields(QStringLiteral("Desc")))) +
                               QStringLiteral("?");
        // Anything but OK keeps the item. neighbour has already been set, but the caller ignores
        // it for Kept.
        if (vb::MsgBox(prompt, vb::vbQuestion + vb::vbOKCancel, QStringLiteral("Confirm Delete")) !=
            vb::vbOK)
            return DeleteOutcome::Kept;
        m_rs.Delete();
        return DeleteOutcome::Deleted;
    } catch (...) {
        browse::reportUnlessGone(QStringLiteral("cmdDelete_Click"));
        return DeleteOutcome::Failed;
    }
}

bool LumpSumRules::update(bool adding, const QString& bookmark, const LumpSumBoxes& boxes,
                          QString& written)
{
    LumpSumItem item;
    // The site tag, company and job come from the current state, not the boxes, so the item is
    // filed under the list's fixed keys.
    item.pathTag = m_pathTag;
    item.company = m_pair.company;
    item.job = m_pair.job;
    item.invoice = invoiceText(boxes.invoice);
    item.description = boxes.description;
    item.codeA = boxes.codeA;
    item.codeB = boxes.codeB;
    item.codeC = boxes.codeC;
    // The boxes have passed amountFault, so the 0 is reached only if that check was skipped.
    item.amount = amountOf(boxes.amount).value_or(0.0F);
    item.unit = upperText(boxes.unit);
    item.date = vqFormatDate(vb::Trim(boxes.date), 0, 0);
    // The sort key is derived from the formatted date, not from the raw box text.
    item.sortDate = vqDateToYMD(item.date, 0, QString());
    item.serviceCode = boxes.serviceCode;
    try {
        // Adding opens a new row; otherwise the row at bookmark is positioned and opened for edit.
        // Both paths end in the same field writes and Update.
        if (adding) {
            m_rs.AddNew();
        } else {
            m_rs.setBookmark(bookmark);
            m_rs.Edit();
        }
        setItemFields(m_rs, item);
        m_rs.Update();
    } catch (...) {
        // The error is taken before CancelUpdate, so the message shows the failure of the write
        // and not whatever the cancel raises.
        const CaughtError e = vqCaughtError();
        try {
            m_rs.CancelUpdate();
        } catch (const vb::RuntimeError&) {
            // No edit was open.
        }
        // Nothing was written; the entry stays open to be changed or cancelled.
        vqErrorMessage(QStringLiteral("cmdUpdate_Click"), QString::number(e.number), e.description,
                       false);
        return false;
    }
    // LastModified gives the bookmark of the row just added or changed, which the window makes
    // current.
    written = m_rs.LastModified();
    // The unit just written becomes the unit the next Add proposes.
    m_defaultUnit = item.unit;
    m_rs.setIndex(QString());
    m_rs.setIndex(kIndex);
    return true;
}

} // namespace lumpsums
