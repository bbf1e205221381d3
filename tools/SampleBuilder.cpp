/*
 * Builds the sample working folder. Location databases go in the folder itself, the program's
 * data, documents and per-workstation user database go under a drive_c tree, and each job site
 * gets a MAIN.mdb and a ZULSYS.mdb. Every database is created from its schema file through
 * NewDatabase and filled in one transaction that finish() commits. build() checks the row count
 * and the target, runs buildInto and buildJobSiteMonth inside a hidden temporary folder beside the
 * target, then renames that folder into place. layout() is the one source of paths. Data come from
 * fixed tables and seeded generators, so two builds hold the same content.
 */
#include "SampleBuilder.h"

#include "SampleDefinitions.h"
#include "SampleJobProfiles.h"
#include "SampleJobSite.h"
#include "SampleLumpSums.h"
#include "SampleRegister.h"
#include "SampleSiteSettings.h"
#include "SampleVor.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <utility>

#ifndef TAVRILO_SCHEMA_DIR
// When the build defines no schema folder, defaultSchemaDir returns this value unless
// TAVRILO_SOURCE_DIR is set.
#define TAVRILO_SCHEMA_DIR ""
#endif

namespace sample {

namespace {

using vb::Variant;

// ---- values ---------------------------------------------------------------------

Variant integer(int v)
{
    // Narrows to 16 bits. Callers pass small numbers such as company numbers, code sizes and
    // period tags up to 208.
    return Variant::fromInteger(static_cast<qint16>(v));
}
Variant longInt(int v)
{
    return Variant::fromLong(static_cast<qint32>(v));
}
Variant single(double v)
{
    // Narrows to float. Quarter-step rates such as 29.25 are held exactly.
    return Variant::fromSingle(static_cast<float>(v));
}
Variant text(const QString& s)
{
    return Variant::fromString(s);
}

// A code as the program stores it: right-justified in its size, upper case for
// type "C". The builder only forms codes that fit.
QString formatCode(const QString& code, const QString& type, int size)
{
    // Input is trimmed first, so text that is already padded is justified again rather than
    // growing.
    QString c = code.trimmed();
    if (type == QLatin1String("C"))
        c = c.toUpper();
    // The length is checked after upper-casing. A code that is too long throws rather than being
    // cut.
    if (c.size() > size)
        throw std::runtime_error("code " + c.toStdString() + " does not fit in " +
                                 std::to_string(size) + " characters");
    // "J101" at size 6 becomes "  J101"; "x9" of type C becomes "    X9".
    return c.rightJustified(size, QLatin1Char(' '));
}

// A fixed-seed generator (SplitMix64), so the data never depends on the
// standard library's distributions or on the run.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // Each call advances the state by a fixed step and mixes it into the result. Every later value
    // depends on how many calls came before, so reordering or adding calls changes all the data
    // generated after them.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // n must be positive, because the result is a remainder of division by n.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // The array's length comes from its type, so only real arrays can be passed, not pointers.
    template <typename T, std::size_t N> const T& pick(const T (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

private:
    std::uint64_t m_state;
};

// ---- writing ----------------------------------------------------------------------

using Row = std::initializer_list<std::pair<const char*, Variant>>;

// Each row gets its own Update, so a row is written as soon as it is added, inside the open
// transaction.
void addRow(dao::Recordset& rs, Row row)
{
    rs.AddNew();
    for (const auto& [name, value] : row)
        rs.setField(QString::fromLatin1(name), value);
    rs.Update();
}

// A database created from its schema file in a workspace of its own, filled
// inside one transaction. Releasing it without finish() rolls the rows back.
class NewDatabase
{
public:
    // An empty tables list is the default. The data folder's MAIN.mdb passes only SITEINFO.
    NewDatabase(const QString& schemaDir, const QString& fileName, const QString& diskFolder,
                const QStringList& tables = {})
    {
        // The schema is loaded before the folder is made, so a missing schema file throws before
        // anything is written for this database.
        const dao::Schema schema = dao::loadSchema(schemaDir, fileName);
        if (!QDir().mkpath(diskFolder))
            throw std::runtime_error("cannot create the folder " + diskFolder.toStdString());
        // Each database gets its own workspace, so its transaction is independent of every other
        // database being built.
        m_ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksSAMPLE"), QStringLiteral("admin"),
                                              QString(), dao::dbUseJet);
        m_db = dao::createDatabase(schema, diskFolder + QLatin1Char('/') + schema.databaseName,
                                   tables, m_ws);
        // The transaction starts after the tables are created, so it covers only the rows added
        // afterwards.
        m_ws.BeginTrans();
    }

    dao::Recordset table(const QString& name) { return m_db.OpenRecordset(name, dao::dbOpenTable); }

    // The commit must come before the closes. A caller that never reaches finish() leaves its rows
    // uncommitted.
    void finish()
    {
        m_ws.CommitTrans();
        m_db.Close();
        m_ws.Close();
    }

private:
    dao::Workspace m_ws;
    dao::Database m_db;
};

// Creates a location database holding a single row with the given Path.
void locationDatabase(const QString& schemaDir, const QString& fileName, const QString& table,
                      const QString& folder, const QString& path)
{
    NewDatabase db(schemaDir, fileName, folder);
    dao::Recordset rs = db.table(table);
    addRow(rs, {{"Path", text(path)}});
    rs.Close();
    db.finish();
}

// ---- the job sites' data ----------------------------------------------------------

struct JobSpec
{
    // The job number as written in the tables below, before formatCode justifies it.
    const char* number;
    const char* name;
};

struct CompanySpec
{
    int cono;
    const char* name;
    std::vector<JobSpec> jobs;
};

struct SiteSpec
{
    std::vector<CompanySpec> companies;
    const char* groupA;
    const char* groupB;
    const char* groupC;
    // Added to every class's base pay at this site.
    double rateOffset;
    const char* address1;
    const char* address2;
    const char* city;
    const char* state;
    const char* zip;
    const char* plus4;
};

// Company 5's single job has no cost-code group C.
const SiteSpec& siteSpec(int site)
{
    // Entry order matches layout().sites. Site 0's "x9" shows upper-casing of type C job numbers,
    // and site 1's "9" shows padding of type N.
    static const SiteSpec sites[2] = {
        {{{1,
           "HARLOW & PIKE CONSTRUCTORS",
           {{"J101", "REFINERY TURNAROUND 2024"},
            {"J102", "TANK FARM EXPANSION"},
            {"J103", "CRUDE UNIT REVAMP"},
            {"J201", "COOLING TOWER REPLACEMENT"},
            {"x9", "SHOP AND YARD OVERHEAD"}}},
          {2,
           "BRENNAN FIELD SERVICES",
           {{"K110", "PIPE RACK 3 INSTALLATION"},
            {"K111", "CONTROL ROOM UPGRADE"},
            {"K112", "FLARE SYSTEM TIE-INS"},
            {"K200", "INSULATION AND PAINTING"}}},
          {5, "MESA VERDE MECHANICAL", {{"M1", "MAINTENANCE SUPPORT"}}}},
         "Activity",
         "Phases",
         "Area",
         0.0,
         "1200 INDUSTRIAL PARKWAY",
         "",
         "NORTHFIELD",
         "TX",
         "77501",
         "4410"},
        {{{1,
           "COASTAL INDUSTRIAL LTD",
           {{"1101", "DOCK REHABILITATION"},
            {"1102", "WAREHOUSE 4 SLAB"},
            {"1103", "SUBSTATION FOUNDATIONS"},
            {"1201", "STORM DRAIN UPGRADE"},
            {"9", "GENERAL OVERHEAD"}}},
          {2,
           "RIVERBEND PIPING CO",
           {{"2110", "FIREWATER LOOP"},
            {"2111", "BOILER FEED LINES"},
            {"2112", "STEAM TRACING"},
            {"2200", "HYDROTEST SUPPORT"}}},
          {5, "SUMMIT ELECTRIC INC", {{"501", "LIGHTING RETROFIT"}}}},
         "ACTIVITY",
         "PHASE",
         "Class",
         0.5,
         "88 LEVEE ROAD",
         "BUILDING C",
         "RIVERBEND",
         "LA",
         "70801",
         ""},
    };
    // Only 0 and 1 are valid; the index is not checked.
    return sites[site];
}

// The generator picks from these lists, so changing an entry count changes every later pick.
const char* const kActivities[] = {"EXCAVATION", "CONCRETE",       "FORMWORK",   "REBAR",
                                   "PIPING",     "ELECTRICAL",     "INSULATION", "PAINTING",
                                   "SCAFFOLD",   "WELDING",        "SURVEY",     "BACKFILL",
                                   "DRAINAGE",   "STEEL ERECTION", "CLEANUP"};
const char* const kPhases[] = {"DESIGN",     "MOBILIZATION",  "CIVIL",         "STRUCTURAL",
                               "MECHANICAL", "COMMISSIONING", "DEMOBILIZATION"};
const char* const kAreas[] = {"NORTH",   "SOUTH",     "EAST",     "WEST",
                              "CENTRAL", "TANK FARM", "PIPE RACK"};
const char* const kApprovers[] = {"AP-JONES", "AP-KLINE", "AP-MORALES", "AP-NGUYEN"};
const char* const kClasses[] = {"LABORER",        "CARPENTER",  "ELECTRICIAN",    "PIPEFITTER",
                                "WELDER",         "OPERATOR",   "IRONWORKER",     "MILLWRIGHT",
                                "PAINTER",        "INSULATOR",  "FOREMAN",        "GENERAL FOREMAN",
                                "SUPERINTENDENT", "TIMEKEEPER", "SAFETY TECH",    "SURVEYOR",
                                "TRUCK DRIVER",   "MECHANIC",   "CRANE OPERATOR", "CLERK"};
// Equals 20, the number of entries in kClasses.
constexpr int kClassCount = static_cast<int>(sizeof kClasses / sizeof kClasses[0]);

// Codes per job at rows = 1.
constexpr int kCodesA = 100;
constexpr int kCodesB = 20;
constexpr int kCodesC = 10;
// Widths of the stored codes. formatCode throws if a generated code grows past them.
constexpr int kSizeA = 6;
constexpr int kSizeB = 8;
constexpr int kSizeC = 8;

// Weekly pay periods, Monday to Sunday.
const QDate kFirstPeriodEnd(2023, 1, 8);
const QDate kLastPeriodEnd(2026, 12, 27);

double quarter(double v)
{
    // Rounds to the nearest quarter. For example, 28.875 becomes 115.5 quarters, which rounds to
    // 116, giving 29.0.
    return static_cast<double>(qRound(v * 4.0)) / 4.0;
}

QString clientCode(Random& rnd)
{
    // A five-digit number padded with zeros; 42 gives "4500-00042".
    return QStringLiteral("4500-%1").arg(rnd.below(100000), 5, 10, QLatin1Char('0'));
}

// letter selects the code form and the field suffix, for example COSTCODEA and DESCA. Every code
// takes values from the shared generator. Callers ignore the returned count.
int buildCostCodes(dao::Recordset& rs, const char* letter, int cono, const QString& jobNo,
                   int count, Random& rnd)
{
    const QString l = QString::fromLatin1(letter);
    for (int i = 0; i < count; ++i) {
        QString code;
        QString desc;
        if (l == QLatin1String("A")) {
            // i = 0 gives "    10": numeric codes start at 10.
            code = formatCode(QString::number(10 + i), QStringLiteral("N"), kSizeA);
            desc = QStringLiteral("%1 - ZONE %2")
                       .arg(QLatin1String(rnd.pick(kActivities)))
                       .arg(1 + rnd.below(40));
        } else if (l == QLatin1String("B")) {
            // i = 0 gives "     PH1", padded to 8.
            code = formatCode(QStringLiteral("PH%1").arg(i + 1), QStringLiteral("C"), kSizeB);
            desc = QStringLiteral("PHASE %1 - %2").arg(i + 1).arg(QLatin1String(rnd.pick(kPhases)));
        } else {
            code = formatCode(QStringLiteral("AR%1").arg(i + 1), QStringLiteral("C"), kSizeC);
            desc = QStringLiteral("AREA %1 %2").arg(i + 1).arg(QLatin1String(rnd.pick(kAreas)));
        }
        rs.AddNew();
        rs.setField(QStringLiteral("CONO"), integer(cono));
        rs.setField(QStringLiteral("JOBNO"), text(jobNo));
        rs.setField(QStringLiteral("COSTCODE") + l, text(code));
        rs.setField(QStringLiteral("DESC") + l, text(desc));
        // The field name is built from the letter, for example CUSTCODEA1.
        rs.setField(QStringLiteral("CUSTCODE") + l + QLatin1Char('1'), text(clientCode(rnd)));
        rs.setField(QStringLiteral("APCODE"), text(QString::fromLatin1(rnd.pick(kApprovers))));
        // The 17th, 34th and every further 17th code of each job is marked not reimbursable.
        rs.setField(QStringLiteral("NONREIM"), Variant(i % 17 == 16));
        rs.Update();
    }
    return count;
}

// Writes a single SITEINFO row. Location 1 gets the license suffix 117 + 1, shown as "0118".
void siteInfo(dao::Recordset& rs, const QString& company, const SiteSpec& s, int locationNo)
{
    addRow(rs, {{"CONAME", text(company)},
                {"ADDRESS1", text(QString::fromLatin1(s.address1))},
                {"ADDRESS2", text(QString::fromLatin1(s.address2))},
                {"CITY", text(QString::fromLatin1(s.city))},
                {"State", text(QString::fromLatin1(s.state))},
                {"ZIP", text(QString::fromLatin1(s.zip))},
                {"PLUS4", text(QString::fromLatin1(s.plus4))},
                {"SITELICENSENO",
                 text(QStringLiteral("QX-2024-%1").arg(117 + locationNo, 4, 10, QLatin1Char('0')))},
                {"LOCATIONNO", integer(locationNo)}});
}

// Writes a job site's MAIN.mdb. Every piece of generated data in it comes from one generator
// seeded by the site index, so the two sites differ while each stays the same from build to build.
void buildSiteMain(const QString& schemaDir, const JobSite& site, int index, int rows)
{
    const SiteSpec& spec = siteSpec(index);
    Random rnd(0x7A5171B0ULL + static_cast<std::uint64_t>(index));
    NewDatabase db(schemaDir, QStringLiteral("MAIN.mdb"), site.diskPath);

    dao::Recordset co = db.table(QStringLiteral("COLIST"));
    dao::Recordset jobs = db.table(QStringLiteral("JOBLIST"));
    dao::Recordset cca = db.table(QStringLiteral("CCALIST"));
    dao::Recordset ccb = db.table(QStringLiteral("CCBLIST"));
    dao::Recordset ccc = db.table(QStringLiteral("CCCLIST"));
    // Counts jobs across all companies, to give CLONEDOW the values 0, 1, 2, 0, and so on.
    int jobIndex = 0;
    for (const CompanySpec& c : spec.companies) {
        addRow(co, {{"CONO", integer(c.cono)}, {"CONAME", text(QString::fromLatin1(c.name))}});
        for (const JobSpec& j : c.jobs) {
            const QString jobNo =
                formatCode(QString::fromLatin1(j.number), site.jobNoType, site.jobNoSize);
            // Only company 5 lacks group C. Its job gets an empty name and type, size 0, and no
            // CCCLIST rows.
            const bool groupC = c.cono != 5;
            addRow(jobs, {{"CONO", integer(c.cono)},
                          {"JOBNO", text(jobNo)},
                          {"JOBNAME", text(QString::fromLatin1(j.name))},
                          {"CCNAMEA", text(QString::fromLatin1(spec.groupA))},
                          {"CCNAMEB", text(QString::fromLatin1(spec.groupB))},
                          {"CCNAMEC", text(groupC ? QString::fromLatin1(spec.groupC) : QString())},
                          {"CCSIZEA", integer(kSizeA)},
                          {"CCSIZEB", integer(kSizeB)},
                          {"CCSIZEC", integer(groupC ? kSizeC : 0)},
                          {"CCTYPEA", text(QStringLiteral("N"))},
                          {"CCTYPEB", text(QStringLiteral("C"))},
                          {"CCTYPEC", text(groupC ? QStringLiteral("C") : QString())},
                          {"CLONEDOW", integer(jobIndex % 3)}});
            // The code lists are written job by job, so the generator's draws follow the order of
            // companies and jobs.
            buildCostCodes(cca, "A", c.cono, jobNo, kCodesA * rows, rnd);
            buildCostCodes(ccb, "B", c.cono, jobNo, kCodesB * rows, rnd);
            if (groupC)
                buildCostCodes(ccc, "C", c.cono, jobNo, kCodesC * rows, rnd);
            ++jobIndex;
        }
    }

    dao::Recordset classes = db.table(QStringLiteral("CCLIST"));
    dao::Recordset rates = db.table(QStringLiteral("CCRATES"));
    for (int k = 1; k <= kClassCount; ++k) {
        const QString name = QString::fromLatin1(kClasses[k - 1]);
        // These three classes are paid a day rate, and their straight-time labor type is DR.
        const bool dayRate = name == QLatin1String("SUPERINTENDENT") ||
                             name == QLatin1String("TIMEKEEPER") || name == QLatin1String("CLERK");
        // At site 0, class 1 has pay 19.25, straight time quarter(28.875) = 29.0, overtime 43.5
        // and double time 58.0. Site 1 adds 0.5 to pay.
        const double pay = 18.0 + 1.25 * k + spec.rateOffset;
        const double st = quarter(pay * 1.5);
        addRow(classes, {{"CCTAG", integer(k)},
                         {"CCNAME", text(name)},
                         {"LTYPEST", text(dayRate ? QStringLiteral("DR") : QStringLiteral("ST"))},
                         {"LTYPEOT", text(QStringLiteral("OT"))},
                         {"DAYRATE", Variant(dayRate)},
                         {"PAYRATE", single(pay)},
                         {"STBRATE", single(st)},
                         {"OTBRATE", single(quarter(st * 1.5))},
                         {"DTBRATE", single(st * 2.0)}});
        // Two raises per class, giving 40 CCRATES rows.
        const std::pair<const char*, double> changes[] = {{"20240101", 0.5}, {"20240701", 1.0}};
        for (const auto& [date, raise] : changes) {
            const double st2 = quarter((pay + raise) * 1.5);
            addRow(rates, {{"CCTAG", integer(k)},
                           {"LDATE", text(QString::fromLatin1(date))},
                           {"PAYRATE", single(pay + raise)},
                           {"STBRATE", single(st2)},
                           {"OTBRATE", single(quarter(st2 * 1.5))},
                           {"DTBRATE", single(st2 * 2.0)}});
        }
    }

    dao::Recordset periods = db.table(QStringLiteral("PELIST"));
    int peTag = 0;
    // Each period ends on a Sunday and begins six days earlier. LDATE holds the end in yyyyMMdd
    // form, which orders as text.
    for (QDate end = kFirstPeriodEnd; end <= kLastPeriodEnd; end = end.addDays(7)) {
        ++peTag;
        addRow(periods, {{"PETAG", integer(peTag)},
                         {"LDATE", text(end.toString(QStringLiteral("yyyyMMdd")))},
                         {"FBDATE", text(end.addDays(-6).toString(QStringLiteral("MM/dd/yyyy")))},
                         {"FEDATE", text(end.toString(QStringLiteral("MM/dd/yyyy")))}});
    }

    dao::Recordset tags = db.table(QStringLiteral("SYSTAGS"));
    // The next tags to hand out: 21 for classes and 209 for periods at the default dates.
    addRow(tags, {{"CCTAG", longInt(kClassCount + 1)},
                  {"PCTAG", longInt(1)},
                  {"PETAG", longInt(peTag + 1)},
                  {"TAGNO", longInt(1)},
                  {"TCTAG", longInt(1)}});

    dao::Recordset info = db.table(QStringLiteral("SITEINFO"));
    // The location number is the site's tag, so it is 1 and 2.
    siteInfo(info, QString::fromLatin1(spec.companies.front().name), spec, site.tag);
    db.finish();
}

void buildSiteSettings(const QString& schemaDir, const JobSite& site)
{
    NewDatabase db(schemaDir, QStringLiteral("ZULSYS.mdb"), site.diskPath);
    dao::Recordset rs = db.table(QStringLiteral("SYSSETTINGS"));
    // The job number type and size match the ones formatCode used for this site's JOBLIST.
    addRow(rs, {{"JOBNOTYPE", text(site.jobNoType)},
                {"JOBNOSIZE", integer(site.jobNoSize)},
                {"BOQDTSSTYLE", integer(1)},
                {"JEVRAMETHOD", integer(1)},
                {"PYXCOL10TXT", text(QStringLiteral("Check #"))},
                {"PYXCOL11TXT", text(QStringLiteral("Check Date"))},
                {"POLIMIT", Variant::fromDouble(0.0)},
                {"QOXL1OPTIONBOQ", text(QStringLiteral("A"))},
                {"QOXL2OPTIONBOQ", text(QStringLiteral("B"))},
                {"QOXL3OPTIONBOQ", text(QStringLiteral(" "))},
                {"QOXL1OPTIONPYX", text(QStringLiteral("A"))},
                {"QOXL2OPTIONPYX", text(QStringLiteral(" "))},
                {"QOXL3OPTIONPYX", text(QStringLiteral(" "))},
                {"QOXL1OPTIONJEV", text(QStringLiteral("A"))},
                {"QOXL2OPTIONJEV", text(QStringLiteral("C"))},
                {"QOXL3OPTIONJEV", text(QStringLiteral(" "))},
                {"ERRORSOUND", text(QStringLiteral("(none)      "))},
                {"ECOSYSXREF", Variant(false)},
                {"PROJTAG", longInt(0)},
                {"SITETYPE", integer(0)}});
    rs.Close();
    db.finish();
}

// Formats the job exactly as buildSiteMain stores it, so the remembered pair finds its JOBLIST
// row, for example "  J101" at site 0.
QString firstJobNumber(const JobSite& site, int index)
{
    const SiteSpec& spec = siteSpec(index);
    return formatCode(QString::fromLatin1(spec.companies.front().jobs.front().number),
                      site.jobNoType, site.jobNoSize);
}

// l is the layout of the work folder. Every NewDatabase is finished before the next one opens.
void buildInto(const Layout& l, const Options& options)
{
    const QString schemaDir = options.schemaDir.isEmpty() ? defaultSchemaDir() : options.schemaDir;

    // The current folder's location databases.
    locationDatabase(schemaDir, QStringLiteral("QOXPATH.MDB"), QStringLiteral("QOXPATH"), l.folder,
                     l.dataPath);
    locationDatabase(schemaDir, QStringLiteral("QOXDOCPATH.MDB"), QStringLiteral("QOXDOCPATH"),
                     l.folder, l.docPath);
    {
        // One row per site in layout order. DBTAGS then holds the next tag, the site count plus
        // one.
        NewDatabase db(schemaDir, QStringLiteral("DBPATHS.MDB"), l.folder);
        dao::Recordset paths = db.table(QStringLiteral("DBPATHS"));
        for (const JobSite& s : l.sites)
            addRow(paths, {{"PATHNAME", text(s.name)},
                           {"PathText", text(s.path)},
                           {"DBTAG", longInt(s.tag)}});
        dao::Recordset tags = db.table(QStringLiteral("DBTAGS"));
        addRow(tags, {{"DBTAG", longInt(static_cast<int>(l.sites.size()) + 1)}});
        db.finish();
    }
    locationDatabase(schemaDir, QStringLiteral("NETPATH.mdb"), QStringLiteral("NETPATH"), l.folder,
                     l.netPath);

    // The data folder: the program's own database and the site information.
    {
        NewDatabase db(schemaDir, QStringLiteral("ZULQOX.MDB"), l.dataDiskPath);
        dao::Recordset tags = db.table(QStringLiteral("QOXTAGS"));
        // Both tags start at 1.
        addRow(tags, {{"INVTAG", longInt(1)}, {"JPTAG", longInt(1)}});
        dao::Recordset win = db.table(QStringLiteral("WINTAG"));
        addRow(win, {{"WINTAG", integer(1)}});
        db.finish();
    }
    {
        // This copy of MAIN.mdb holds only SITEINFO, filled with site 0's first company and
        // location 1.
        NewDatabase db(schemaDir, QStringLiteral("MAIN.mdb"), l.dataDiskPath,
                       {QStringLiteral("SITEINFO")});
        dao::Recordset info = db.table(QStringLiteral("SITEINFO"));
        siteInfo(info, QString::fromLatin1(siteSpec(0).companies.front().name), siteSpec(0), 1);
        db.finish();
    }
    // No database is written into the documents folder, so it is created here.
    if (!QDir().mkpath(l.docDiskPath))
        throw std::runtime_error("cannot create the folder " + l.docDiskPath.toStdString());

    // Drive C: the per-workstation user database, remembering each job site's
    // first job of company 1 as its last company/job pair.
    {
        NewDatabase db(schemaDir, QStringLiteral("ZULUSER.MDB"),
                       QFileInfo(l.userDatabaseDiskPath).path());
        dao::Recordset rs = db.table(QStringLiteral("BOQSETTINGS"));
        // Each site keeps CONO 0 and the pair company 1 with that company's first job.
        for (std::size_t i = 0; i < l.sites.size(); ++i)
            addRow(rs, {{"DBTAG", longInt(l.sites[i].tag)},
                        {"CONO", integer(0)},
                        {"CONOPAIR", integer(1)},
                        {"JOBNOPAIR", text(firstJobNumber(l.sites[i], static_cast<int>(i)))}});
        db.finish();
    }

    // Sites are built in layout order, so index i matches both siteSpec(i) and the site's
    // generator seed.
    for (std::size_t i = 0; i < l.sites.size(); ++i) {
        buildSiteMain(schemaDir, l.sites[i], static_cast<int>(i), options.rows);
        buildJobProfiles(l, l.sites[i]);
        buildSiteSettings(schemaDir, l.sites[i]);
    }
    // These run once, after every job site is in place.
    buildSampleRegister(l);
    buildDefinitions(schemaDir, l);
    buildLumpSums(l);
    buildSampleSiteSettings(l);
    buildSampleVor(schemaDir, l);
}

} // namespace

// Seven fixed files plus two per site, eleven for the two sites, always listed in the same order.
QStringList Layout::databaseFiles() const
{
    QStringList files{folder + QStringLiteral("/QOXPATH.MDB"),
                      folder + QStringLiteral("/QOXDOCPATH.MDB"),
                      folder + QStringLiteral("/DBPATHS.MDB"),
                      folder + QStringLiteral("/NETPATH.mdb"),
                      dataDiskPath + QStringLiteral("/ZULQOX.MDB"),
                      dataDiskPath + QStringLiteral("/MAIN.mdb"),
                      userDatabaseDiskPath};
    for (const JobSite& s : sites)
        files << s.diskPath + QStringLiteral("/MAIN.mdb")
              << s.diskPath + QStringLiteral("/ZULSYS.mdb");
    return files;
}

Layout layout(const QString& folder)
{
    Layout l;
    // Made absolute and cleaned, so every derived disk path is absolute.
    l.folder = QDir::cleanPath(QDir(folder).absolutePath());
    l.driveC = l.folder + QStringLiteral("/drive_c");
    l.dataPath = QStringLiteral("C:\\ORVANTA\\DATA");
    l.dataDiskPath = l.driveC + QStringLiteral("/ORVANTA/DATA");
    l.docPath = QStringLiteral("C:\\ORVANTA\\DOCS");
    l.docDiskPath = l.driveC + QStringLiteral("/ORVANTA/DOCS");
    l.netPath = QStringLiteral("C:\\ZULDATA\\ZULNET");
    l.userDatabasePath = QStringLiteral("C:\\ZULUSER\\ZULUSER.MDB");
    l.userDatabaseDiskPath = l.driveC + QStringLiteral("/ZULUSER/ZULUSER.MDB");
    // Site 1 stores job numbers of type C at size 6; site 2 stores type N at size 5.
    l.sites.push_back({QStringLiteral("NORTHFIELD"), 1, QStringLiteral("C:\\ORVANTA\\SITE1"),
                       l.driveC + QStringLiteral("/ORVANTA/SITE1"), 6, QStringLiteral("C")});
    l.sites.push_back({QStringLiteral("RIVERBEND"), 2, QStringLiteral("C:\\ORVANTA\\SITE2"),
                       l.driveC + QStringLiteral("/ORVANTA/SITE2"), 5, QStringLiteral("N")});
    return l;
}

QString defaultSchemaDir()
{
    // The environment variable takes precedence over the folder fixed at build time.
    const QByteArray source = qgetenv("TAVRILO_SOURCE_DIR");
    if (!source.isEmpty())
        return QString::fromLocal8Bit(source) + QStringLiteral("/schema");
    return QStringLiteral(TAVRILO_SCHEMA_DIR);
}

Layout build(const QString& folder, const Options& options)
{
    // Checked before anything on disk is touched.
    if (options.rows < 1 || options.rows > maxRows)
        throw std::runtime_error("rows must be between 1 and " + std::to_string(maxRows));
    const Layout target = layout(folder);
    QDir dir(target.folder);
    // Hidden and system entries count too. A folder that exists but is empty is accepted.
    if (dir.exists() &&
        !dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        throw std::runtime_error("the folder " + target.folder.toStdString() + " is not empty");

    // Build beside the target and move it into place at the end, so that a
    // failed build never leaves a half-filled sample behind. Stored paths are
    // Windows form under drive C, so the move changes none of them.
    const QString parent = QFileInfo(target.folder).path();
    if (!QDir().mkpath(parent))
        throw std::runtime_error("cannot create the folder " + parent.toStdString());
    // Placed in the same parent as the target, so the final rename stays within one folder. The
    // folder is deleted automatically while it is still set to auto-remove.
    QTemporaryDir work(parent + QStringLiteral("/.tavrilo-sample-XXXXXX"));
    if (!work.isValid())
        throw std::runtime_error("cannot create a work folder in " + parent.toStdString());
    // Building from the work folder's layout writes the same Windows-form paths as the target's
    // layout would.
    buildInto(layout(work.path()), options);
    // Runs after buildInto and falls back to the same schema folder.
    buildJobSiteMonth(layout(work.path()),
                      options.schemaDir.isEmpty() ? defaultSchemaDir() : options.schemaDir);

    // An empty target is removed so the work folder can take its name.
    if (dir.exists() && !dir.rmdir(target.folder))
        throw std::runtime_error("cannot replace the empty folder " + target.folder.toStdString());
    if (!QDir().rename(work.path(), target.folder))
        throw std::runtime_error("cannot move the sample into " + target.folder.toStdString());
    // Turned off only after a successful rename. An earlier throw leaves auto-remove on, so the
    // work folder is deleted.
    work.setAutoRemove(false);
    // Returns the target's layout, not the work folder's.
    return target;
}

} // namespace sample
