/*
 * Writes one job profile per job of a job site into the data folder's ZULQOX.MDB. buildJobProfiles
 * reads the site's JOBLIST in index order and builds each profile from a blank one. It fills the
 * profile's text boxes with values derived from the site index, the company number, the job number
 * and a running count, each padded to its field's length. Each profile is added under the next tag
 * taken from the QOXTAGS counter. The counter is written back after the last job, within the same
 * transaction.
 */
#include "SampleJobProfiles.h"

#include "jobprofiles/JobProfile.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

namespace sample {

namespace {

// One party of a profile. setPartner writes each member into the field named by a prefix plus its
// suffix: CLIENT with NAME gives CLIENTNAME.
struct Partner
{
    const char* function;
    const char* name;
    const char* address;
    const char* city;
    const char* state;
    const char* zip;
    const char* country;
    const char* contact;
    const char* phone;
    const char* email;
};

// Indexed by the site index of buildJobProfiles: the first layout site takes entry 0 and any other
// site takes entry 1.
const Partner kClients[2] = {
    {"BP", "GULF REFINING COMPANY", "400 REFINERY ROAD", "NORTHFIELD", "TX", "77502", "US",
     "DANA WHITFIELD", "409-555-0142", "dana.whitfield@gulfrefining.example"},
    {"BP", "DELTA PORT AUTHORITY", "1 HARBOR PLAZA", "RIVERBEND", "LA", "70802", "US",
     "MARCUS LEBLANC", "225-555-0187", "mleblanc@deltaport.example"},
};
// The same vendor party is written into every profile of every site.
const Partner kVendor = {"SE",
                         "ORVANTA FIELD CONTRACTORS",
                         "1200 INDUSTRIAL PARKWAY",
                         "NORTHFIELD",
                         "TX",
                         "77501",
                         "US",
                         "PAT OKAFOR",
                         "409-555-0100",
                         "billing@orvanta.example"};

// The text padded to its field's length (the form stores its boxes so).
QString padded(const QString& field, const QString& value)
{
    // leftJustified with truncation on pads shorter values with spaces and cuts longer ones to the
    // field's length. For a length of 5, "TX" becomes "TX" followed by three spaces.
    return value.leftJustified(jobprofiles::textFieldLength(field), QLatin1Char(' '), true);
}

void setPartner(jobprofiles::JobProfile& p, const QString& prefix, const Partner& who)
{
    // Ten pairs, each holding a field-name suffix and the party's value for it.
    const std::pair<const char*, const char*> parts[] = {
        {"FUNCTION", who.function},  {"NAME", who.name},           {"ADDRESS", who.address},
        {"CITY", who.city},          {"STATE", who.state},         {"ZIP", who.zip},
        {"COUNTRYKEY", who.country}, {"CONTACTNAME", who.contact}, {"CONTACTPHONE", who.phone},
        {"CONTACTEMAIL", who.email}};
    for (const auto& [part, value] : parts) {
        const QString field = prefix + QString::fromLatin1(part);
        p.setText(field, padded(field, QString::fromLatin1(value)));
    }
}

} // namespace

void buildJobProfiles(const Layout& l, const JobSite& site)
{
    // Only two cases exist: the site whose tag equals the first layout site's tag gets 0, and
    // every other site gets 1.
    const int siteIndex = site.tag == l.sites.front().tag ? 0 : 1;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(
        QStringLiteral("wksSAMPLEJP"), QStringLiteral("admin"), QString(), dao::dbUseJet);
    dao::Database main = ws.OpenDatabase(site.diskPath + QStringLiteral("/MAIN.mdb"));
    // Both databases are opened in this one workspace, so the transaction covers the new profiles
    // and the counter update together.
    dao::Database qox = ws.OpenDatabase(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    dao::Recordset jobs = main.OpenRecordset(QStringLiteral("JOBLIST"), dao::dbOpenTable);
    // The JOBLIST index sets the order in which jobs are read, and so the tags and running numbers
    // each job receives.
    jobs.setIndex(QStringLiteral("JOBLIST"));
    dao::Recordset tags = qox.OpenRecordset(QStringLiteral("QOXTAGS"), dao::dbOpenTable);
    dao::Recordset profiles = qox.OpenRecordset(jobprofiles::kTable, dao::dbOpenTable);
    tags.MoveFirst();
    // The first QOXTAGS record holds the next free profile tag. A stored value below 1 is raised
    // to 1.
    qint32 next = qMax(1, vb::CLng(tags.Fields(QStringLiteral("JPTAG")).Value()));

    ws.BeginTrans();
    // Running count of the site's jobs, 1 for the first job read. It feeds CONTRACT,
    // CONTRACTLINENO and GLCODE.
    int n = 0;
    for (jobs.MoveFirst(); !jobs.EOF_(); jobs.MoveNext()) {
        ++n;
        // CInt narrows the value to 16 bits, to match the profile's CONO.
        const qint16 cono = vb::CInt(jobs.Fields(QStringLiteral("CONO")).Value());
        const QString jobNo = vb::CStr(jobs.Fields(QStringLiteral("JOBNO")).Value());
        // Each job starts from a blank profile, so any field not set below keeps the blank
        // profile's value.
        jobprofiles::JobProfile p = jobprofiles::blankProfile();
        p.PATHTAG = static_cast<qint16>(site.tag);
        p.CONO = cono;
        p.JOBNO = jobNo;
        // Pads each value to its field's length, as setPartner does. Worked example for the second
        // job (n 2) of company 1 at site index 0: RUVVENDORNO is 10 followed by 40018 zero-padded
        // to five digits, giving 1040018. CONTRACT is NF-4602. CONTRACTLINENO is n % 20 + 1
        // right-aligned in two places, giving " 3". GLCODE is 6 followed by 102 zero-padded to six
        // digits, giving 6000102.
        const auto set = [&p](const char* field, const QString& value) {
            p.setText(QString::fromLatin1(field), padded(QString::fromLatin1(field), value));
        };
        set("RUVVENDORNO",
            QStringLiteral("10%1").arg(40017 + siteIndex * 1000 + cono, 5, 10, QLatin1Char('0')));
        set("CONTRACT", QStringLiteral("%1-%2").arg(siteIndex == 0 ? "NF" : "RB").arg(4600 + n));
        set("CONTRACTLINENO", QStringLiteral("%1").arg(n % 20 + 1, 2));
        set("COCODE", siteIndex == 0 ? QStringLiteral("1000") : QStringLiteral("2000"));
        set("PLANTCODE", siteIndex == 0 ? QStringLiteral("NF01") : QStringLiteral("RB02"));
        set("APCODE", QStringLiteral("AP-%1").arg(cono == 2 ? "KLINE" : "JONES"));
        set("WORKLOC", siteIndex == 0 ? QStringLiteral("NORTHFIELD REFINERY")
                                      : QStringLiteral("RIVERBEND PORT"));
        set("GLCODE", QStringLiteral("6%1").arg(cono * 100 + n, 6, 10, QLatin1Char('0')));
        // The client party is chosen by site index; the vendor party is the same for every site.
        setPartner(p, QStringLiteral("CLIENT"), kClients[siteIndex]);
        setPartner(p, QStringLiteral("VENDOR"), kVendor);
        // The cost object is group A's client code, the network activity code group B's code.
        set("LOC1GROUP", QStringLiteral("A"));
        set("LOC1FIELD", QStringLiteral("2"));
        set("LOC2GROUP", QStringLiteral("B"));
        set("LOC2FIELD", QStringLiteral("1"));
        set("PDSERVICENO", QStringLiteral("3000104%1").arg(siteIndex));
        set("PDCOCODE", QStringLiteral("PD-%1").arg(jobNo.trimmed()));
        set("PDNACODE", QStringLiteral("0010"));
        set("CCSERVICENO", QStringLiteral("3000105%1").arg(siteIndex));
        set("CCCOCODE", QStringLiteral("CAMP-%1").arg(jobNo.trimmed()));
        set("CCNACODE", QStringLiteral("0020"));
        set("BPSERVICENO", QStringLiteral("3000106%1").arg(siteIndex));
        set("BPCOCODE", QStringLiteral("BONUS-%1").arg(jobNo.trimmed()));
        set("BPNACODE", QStringLiteral("0030"));
        profiles.AddNew();
        // The tag is set before writeProfile, and next advances once per record, so tags run on
        // consecutively from the counter's value.
        profiles.setField(QStringLiteral("JPTAG"), vb::Variant::fromLong(next++));
        jobprofiles::writeProfile(profiles, p);
        profiles.Update();
    }
    // Written back as one past the last tag used. A counter of 5 with three jobs gives tags 5, 6
    // and 7 and a new counter of 8. With no jobs, the counter is rewritten unchanged, apart from
    // the raise to 1.
    tags.Edit();
    tags.setField(QStringLiteral("JPTAG"), vb::Variant::fromLong(next));
    tags.Update();
    // Commits before the recordsets and databases are closed.
    ws.CommitTrans();
    profiles.Close();
    tags.Close();
    jobs.Close();
    qox.Close();
    main.Close();
    ws.Close();
}

} // namespace sample
