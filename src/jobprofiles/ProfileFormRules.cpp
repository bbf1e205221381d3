#include "jobprofiles/ProfileFormRules.h"

#include "library/TagCounters.h"
#include "library/TextHelpers.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"

#include <QScopedValueRollback>
#include <span>

namespace jobprofiles {

namespace {

const QString kCannotUpdate = QStringLiteral("Cannot Update");

} // namespace

ProfileFormRules::ProfileFormRules(library::RecordFormCycle& cycle,
                                   library::JobSiteTrioServices& services)
    : m_cycle(cycle)
{
    m_locations.fill(QStringLiteral(" "));
    m_groupNames = defaultGroupNames();
    library::JobSiteTrioOptions o;
    o.jobSiteField = fldPATHNAME;
    o.companyField = fldCONO;
    o.jobField = fldJOBNO;
    o.messageWhenNoJobSite = false;
    o.focusOnEmptyJobSite = true;
    o.showJobNameOnSearch = false;
    o.blankCompanyWhenMissingOnLoad = true;
    // A job found brings its group names, and the group combos fill anew:
    // as stored when the profile loads, trimmed when the job passes its check.
    // The check runs each time the job box is left, changed or not: the same
    // job keeps the groups the user chose (a profile saved with them emptied
    // would bill every line without its client codes); another job starts
    // with both empty.
    o.jobFound = [this](dao::Recordset& jobs) {
        const char* fields[] = {"CCNAMEA", "CCNAMEB", "CCNAMEC"};
        for (int i = 0; i < 3; ++i) {
            const QString name = fieldText(jobs, QString::fromLatin1(fields[i]));
            m_groupNames[i] = m_loading ? name : vb::Trim(name);
        }
        const ProfileKey job{m_trio->tag(), fieldInteger(jobs, QStringLiteral("CONO")),
                             fieldText(jobs, QStringLiteral("JOBNO"))};
        const bool sameJob = m_groupsFilledFor == job;
        m_groupsFilledFor = job;
        const QStringList items = locationGroupItems(m_groupNames);
        m_groupTexts = {sameJob ? groupTextAfterRefill(items, boxes.loc1Group) : QString(),
                        sameJob ? groupTextAfterRefill(items, boxes.loc2Group) : QString()};
        ++m_groupFills;
    };
    m_trio = std::make_unique<library::JobSiteTrio>(cycle, services, o);
    // The trio's boxes start as blanks to their lengths, as every other box
    // does; a profile's load puts in what it finds.
    m_trio->boxes.pathName = vb::Space(16);
    m_trio->boxes.cono = vb::Space(2);
    m_trio->boxes.jobNo = vb::Space(8);
    m_cycle.setFieldCheck([this](int field) { check(field); });
}

ProfileFormRules::~ProfileFormRules()
{
    close();
}

void ProfileFormRules::open(const QString& dataPath)
{
    m_qox = std::make_unique<DatabaseSession>(QStringLiteral("wksQOX"),
                                              dataPath + QStringLiteral("\\ZULQOX.MDB"));
    m_rs = m_qox->openTable(kTable);
    m_trio->openJobSiteList();
}

void ProfileFormRules::close()
{
    if (m_trio)
        m_trio->close();
    m_rs = dao::Recordset();
    if (m_qox) {
        m_qox->close();
        m_qox.reset();
    }
}

bool ProfileFormRules::load(const QString& bookmark)
{
    m_rs.setBookmark(bookmark);
    const JobProfile p = readProfile(m_rs);
    boxes.texts = p;
    boxes.useLookUpTable = p.USELOOKUPTABLE == 1 ? 1 : 0;
    m_locations = {p.text(QStringLiteral("LOC1GROUP")), p.text(QStringLiteral("LOC2GROUP")),
                   p.text(QStringLiteral("LOC1FIELD")), p.text(QStringLiteral("LOC2FIELD"))};
    m_loadedJobNo = p.JOBNO;
    const QScopedValueRollback<bool> loading(m_loading, true);
    const bool sized = m_trio->load(p.PATHTAG, p.CONO, p.JOBNO);
    m_loadedJobBox = m_trio->boxes.jobNo;
    return sized;
}

void ProfileFormRules::check(int field, bool verifyOnly)
{
    if (m_trio->checkField(field, verifyOnly))
        return;
    switch (field) {
    case fldCONTRACT:
        checkContract();
        break;
    case fldCONTRACTLINENO:
        checkContractLineNo();
        break;
    default:
        m_cycle.beginCheck();
        break;
    }
}

void ProfileFormRules::checkContract()
{
    m_cycle.beginCheck();
    const QString field = QStringLiteral("CONTRACT");
    if (vqIsBlank(boxes.texts.text(field)))
        m_cycle.fail(QStringLiteral("Contract Number is Empty."), kCannotUpdate, fldCONTRACT);
    boxes.texts.setText(field, vb::UCase(boxes.texts.text(field)));
}

void ProfileFormRules::checkContractLineNo()
{
    m_cycle.beginCheck();
    const QString field = QStringLiteral("CONTRACTLINENO");
    if (vqIsBlank(boxes.texts.text(field))) {
        m_cycle.fail(QStringLiteral("Contract Line Number is Empty."), kCannotUpdate,
                     fldCONTRACTLINENO);
        return;
    }
    boxes.texts.setText(field, contractLineNo(boxes.texts.text(field)));
}

// The checks again at Update, verifying only: the job site, company and job
// when a new profile is added or the job site changed, then the contract and
// its line number.
bool ProfileFormRules::recheckAll()
{
    static constexpr int kFields[] = {fldPATHNAME, fldCONO, fldJOBNO, fldCONTRACT,
                                      fldCONTRACTLINENO};
    const bool withTrio = m_cycle.mode() == library::RecordMode::Add || m_trio->jobSiteChanged();
    for (int f : std::span(kFields).subspan(withTrio ? 0 : 3)) {
        check(f, true);
        if (!m_cycle.validationPassed()) {
            m_cycle.setCurrentField(f);
            return false;
        }
    }
    return true;
}

JobProfile ProfileFormRules::profileToWrite() const
{
    const library::JobSiteTrio& t = *m_trio;
    JobProfile p = boxes.texts;
    p.PATHTAG = t.tag();
    p.CONO = t.company();
    p.JOBNO = t.formattedJob();
    // A profile whose job site has no job-number settings keeps its stored job
    // number unless the user changed the job or the job site.
    if (t.jobNumberSize() < 1 && !t.jobSiteChanged() &&
        m_cycle.mode() == library::RecordMode::Edit && t.boxes.jobNo == m_loadedJobBox)
        p.JOBNO = m_loadedJobNo;
    p.setText(QStringLiteral("LOC1GROUP"), locationValue(boxes.loc1Group));
    p.setText(QStringLiteral("LOC2GROUP"), locationValue(boxes.loc2Group));
    p.setText(QStringLiteral("LOC1FIELD"), locationValue(boxes.loc1Field));
    p.setText(QStringLiteral("LOC2FIELD"), locationValue(boxes.loc2Field));
    p.USELOOKUPTABLE = static_cast<qint16>(boxes.useLookUpTable);
    return p;
}

bool ProfileFormRules::update(const QString& dataPath, const QString& bookmark, qint32& jpTag)
{
    if (!m_cycle.validationPassed())
        return false;
    const library::RecordMode mode = m_cycle.mode();
    if (mode == library::RecordMode::View || mode == library::RecordMode::None)
        return false;
    if (mode == library::RecordMode::Add || mode == library::RecordMode::Edit) {
        if (!recheckAll())
            return false;
        // One profile per job site, company and job: the invoice run reads
        // only the first of a key, so a second would never be billed.
        const JobProfile p = profileToWrite();
        const QString own = mode == library::RecordMode::Edit ? bookmark : QStringLiteral(" ");
        if (keyHeldByAnother(m_rs, p.key(), own)) {
            m_cycle.fail(kDuplicateMessage, kCannotUpdate, fldCONO);
            m_cycle.setCurrentField(fldCONO);
            return false;
        }
    }

    const qint32 givenTag = jpTag;
    try {
        switch (mode) {
        case library::RecordMode::Add: {
            const qint32 tag =
                vqGetNewTag(dataPath, QStringLiteral("JPTAG"), QStringLiteral("ZULQOX.MDB"),
                            QStringLiteral("QOXTAGS"), 0);
            if (tag == 0)
                return false; // the draw has told the user; nothing is written
            jpTag = tag;
            m_rs.AddNew();
            m_rs.setField(QStringLiteral("JPTAG"), vb::Variant::fromLong(tag));
            writeProfile(m_rs, profileToWrite());
            m_rs.Update();
            break;
        }
        case library::RecordMode::Edit:
            m_rs.setBookmark(bookmark);
            m_rs.Edit();
            writeProfile(m_rs, profileToWrite());
            m_rs.Update();
            break;
        case library::RecordMode::Delete:
            m_rs.setBookmark(bookmark);
            m_rs.Delete();
            jpTag = -1;
            break;
        default:
            return false;
        }
    } catch (const std::exception&) {
        const CaughtError e = vqCaughtError();
        if (m_rs.EditMode() != dao::dbEditNone)
            m_rs.CancelUpdate();
        jpTag = givenTag;
        m_cycle.fail(QStringLiteral("The Job Profile Could not be Saved.\r\nError Number: ") +
                         QString::number(e.number) + QStringLiteral("\r\nError: ") + e.description,
                     kCannotUpdate);
        m_cycle.setValidationPassed(true); // nothing of the user's entries is at fault
        return false;
    }
    return true;
}

} // namespace jobprofiles
