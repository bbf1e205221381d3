/*
 * Fills one billed month of records for the first job site and gives the other sites empty module
 * databases. buildJobSiteMonth runs four builders in order. buildMain adds crew, positions, time
 * cards, per diem, camp, bonus and look-up records to the site's existing MAIN.mdb and advances
 * its SYSTAGS counters. buildMaterials and buildEquipment create ZULPYX and ZULJEV from their
 * schemas and fill them. buildDataFolder adds the job's profile, one invoice header per type and
 * the lump-sum items to ZULQOX.MDB, then advances its QOXTAGS counters. Each builder works through
 * a Db, which owns a workspace and one transaction that finish commits.
 */
#include "SampleJobSite.h"

#include "platform/dao/Dao.h"
#include "platform/dao/Schema.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QDir>
#include <algorithm>
#include <stdexcept>

namespace sample {

namespace {

using vb::Variant;
using Row = std::initializer_list<std::pair<const char*, Variant>>;

// These typed builders give each field the variant type its column takes: i16 for integer, i32 for
// long, sng for single, dbl for double, txt for string and cur for currency.
Variant i16(int v)
{
    return Variant::fromInteger(static_cast<qint16>(v));
}
Variant i32(int v)
{
    return Variant::fromLong(static_cast<qint32>(v));
}
Variant sng(double v)
{
    return Variant::fromSingle(static_cast<float>(v));
}
Variant dbl(double v)
{
    return Variant::fromDouble(v);
}
Variant txt(const QString& s)
{
    return Variant::fromString(s);
}
Variant txt(const char* s)
{
    return Variant::fromString(QString::fromUtf8(s));
}
Variant cur(double v)
{
    return Variant::fromCurrency(vb::Currency::fromDouble(v));
}
// Dates are counted in days from 30 December 1899, as the OLE date format does, so 1 January 2024
// gives 45292.
Variant date(const QDate& d)
{
    return Variant::fromDate(static_cast<double>(QDate(1899, 12, 30).daysTo(d)));
}

// Appends one record with only the named fields set, in the given order.
void add(dao::Recordset& rs, Row row)
{
    rs.AddNew();
    for (const auto& [name, value] : row)
        rs.setField(QString::fromLatin1(name), value);
    rs.Update();
}

// Two text date forms are stored side by side. ymd gives the sortable 20240131, used for LDATE and
// for period look-ups; mdy gives 01/31/2024.
QString ymd(const QDate& d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}
QString mdy(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

// One database of a folder, opened (or created from its schema) in a workspace
// of its own, filled in one transaction.
class Db
{
public:
    // With no schemaDir, the file at path must already exist and is opened. Otherwise it is
    // created from the schema in schemaDir named by fileName. The transaction starts here, in the
    // constructor.
    Db(const QString& path, const QString& schemaDir = QString(),
       const QString& fileName = QString())
    {
        m_ws = dao::DBEngine::CreateWorkspace(QStringLiteral("wksMONTH"), QStringLiteral("admin"),
                                              QString(), dao::dbUseJet);
        if (schemaDir.isEmpty())
            m_db = m_ws.OpenDatabase(path);
        else
            m_db = dao::createDatabase(dao::loadSchema(schemaDir, fileName), path, {}, m_ws);
        m_ws.BeginTrans();
    }
    // Returns table-type recordsets, so setIndex and Seek can be used on them, as periodTag does.
    dao::Recordset table(const QString& name) { return m_db.OpenRecordset(name, dao::dbOpenTable); }
    // Must be called last: it commits the transaction that the constructor began, then closes the
    // database and the workspace.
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

// The month billed and its crew.
const QDate kFirst(2024, 1, 1);
// The billed month. Every date loop below runs from kFirst through kLast inclusive.
const QDate kLast(2024, 1, 31);
const QString kJob = QStringLiteral("  J101"); // "J101" in site 1's six characters
// Cost codes are right-aligned in fixed widths: six characters for A, eight for B and C. Records
// pick them by index modulo the array size.
const QString kCodeA[] = {QStringLiteral("    10"), QStringLiteral("    11"),
                          QStringLiteral("    12"), QStringLiteral("    13")};
const QString kCodeB[] = {QStringLiteral("     PH1"), QStringLiteral("     PH2"),
                          QStringLiteral("     PH3")};
const QString kCodeC[] = {QStringLiteral("     AR1"), QStringLiteral("     AR2")};

// tag is the employee's TAGNO and drives the patterns below. Tag 8 gets one-hour cards and no
// Saturdays, tags 1 to 5 get camp records, and tags 1, 3 and 4 get bonuses.
struct Worker
{
    int tag;
    const char* last;
    const char* first;
    const char* mi;
    const char* empNo;
    // PCTAG, from 1 to 6: the 1-based index into kPositions.
    int position;
    int classCode; // a class code of the site (1 LABORER ... 20 CLERK)
};

const Worker kCrew[] = {
    {1, "ALVAREZ", "MARIA", "T", "100231", 1, 11}, {2, "BECKETT", "JAMES", "R", "100245", 2, 4},
    {3, "CHOW", "DANIEL", "", "100266", 2, 5},     {4, "DUBOIS", "RENÉ", "A", "100270", 3, 6},
    {5, "EKWUEME", "GRACE", "O", "100288", 4, 3},  {6, "FARRELL", "PATRICK", "J", "100301", 5, 1},
    {7, "GUNDERSEN", "ERIK", "", "100315", 5, 1},  {8, "HOLLOWAY", "TASHA", "M", "100322", 6, 13},
};
// Entry i is written to PCLIST with PCTAG i + 1.
const char* const kPositions[] = {"CREW FOREMAN",     "PIPEFITTER JOURNEYMAN",
                                  "WELDER CERTIFIED", "EQUIPMENT OPERATOR",
                                  "GENERAL LABOR",    "SITE SUPERINTENDENT"};

QString sortName(const Worker& w)
{
    // Last name, a comma and space, then first name, cut to 30 characters.
    return (QString::fromUtf8(w.last) + QStringLiteral(", ") + QString::fromUtf8(w.first)).left(30);
}

// The period-ending tag of the weekly period (Monday to Sunday) holding `d`.
int periodTag(dao::Recordset& periods, const QDate& d)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so end is the Sunday on or after d. Monday 1
    // January 2024 gives Sunday 7 January, and a Sunday gives itself.
    const QDate end = d.addDays(7 - d.dayOfWeek());
    periods.setIndex(QStringLiteral("PELIST"));
    // Seeks the period whose ending date, as yyyyMMdd text, matches end. If no period matches, it
    // throws with that date in the message.
    periods.Seek(QStringLiteral("="), {txt(ymd(end))});
    if (periods.NoMatch())
        throw std::runtime_error("no pay period ends on " + ymd(end).toStdString());
    return vb::CInt(periods.field(QStringLiteral("PETAG")));
}

void buildMain(const QString& path)
{
    // MAIN.mdb already exists, so Db opens it rather than creating it.
    Db db(path);
    dao::Recordset emp = db.table(QStringLiteral("EMPLOYEE"));
    for (const Worker& w : kCrew)
        add(emp, {{"TAGNO", i16(w.tag)},
                  {"RNAME", txt(sortName(w))},
                  {"LNAME", txt(w.last)},
                  {"FNAME", txt(w.first)},
                  {"MI", txt(w.mi)},
                  {"EMPNO", txt(w.empNo)},
                  {"PCTAG", i16(w.position)},
                  {"CCTAG", i16(w.classCode)}});
    dao::Recordset pos = db.table(QStringLiteral("PCLIST"));
    for (int i = 0; i < 6; ++i)
        add(pos, {{"PCTAG", i16(i + 1)}, {"PCNAME", txt(kPositions[i])}});

    // Time cards: every weekday, Saturdays in the middle two weeks; overtime on
    // Thursdays, double time on the second Saturday; the supervisor one card a day.
    dao::Recordset tc = db.table(QStringLiteral("TCLIST"));
    // Card tags start at 1. The final value sets the TCTAG counter at the end.
    int tcTag = 0;
    for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
        const int dow = d.dayOfWeek();
        // Saturdays are worked only from the 8th to the 21st, which in January 2024 means the 13th
        // and the 20th.
        const bool saturday = dow == 6 && d.day() >= 8 && d.day() <= 21;
        // Sundays and the other Saturdays get no cards.
        if (dow == 7 || (dow == 6 && !saturday))
            continue;
        for (const Worker& w : kCrew) {
            if (w.tag == 8 && dow == 6)
                continue;
            // A card is split when day + tag is a multiple of 4, as for tag 3 on the 5th (5 + 3 =
            // 8).
            const int split = (d.day() + w.tag) % 4;
            const double ot = dow == 4 ? 2.0 : (saturday ? 0.0 : 0.0);
            const double dt = saturday && d.day() >= 15 ? 4.0 : 0.0;
            // Weekdays get 8 straight hours, plus 2 overtime hours on Thursdays. The Saturday of
            // the 13th gets 6 straight hours. The Saturday of the 20th gets 4 double-time hours
            // and no straight time.
            const double st = saturday ? (dt > 0 ? 0.0 : 6.0) : 8.0;
            // Two cost codes on some days: the hours split 5 and 3.
            const int parts = (w.tag != 8 && split == 0 && !saturday) ? 2 : 1;
            // A split card becomes two records. The first takes 5/8 of the straight time plus all
            // overtime and double time; the second takes 3/8, with cost code A moved on by one.
            // Eight hours thus become 5 and 3.
            for (int p = 0; p < parts; ++p) {
                const double share = parts == 1 ? 1.0 : (p == 0 ? 5.0 / 8.0 : 3.0 / 8.0);
                // Cost code B follows day / 8: the 1st to 7th give index 0, the 8th to 15th give
                // 1, the 16th to 23rd give 2, and the 24th to 31st give 3, which wraps to 0. Tag
                // 8's cards always hold 1 straight hour, and tag 2's card of the 12th carries a
                // 35.00 adjustment.
                add(tc, {{"TCTAG", i32(++tcTag)},
                         {"CONO", i16(1)},
                         {"JOBNO", txt(kJob)},
                         {"LDATE", txt(ymd(d))},
                         {"TAGNO", i16(w.tag)},
                         {"PCTAG", i16(w.position)},
                         {"CCTAG", i16(w.classCode)},
                         {"COSTCODEA", txt(kCodeA[(w.tag + p) % 4])},
                         {"COSTCODEB", txt(kCodeB[(d.day() / 8) % 3])},
                         {"COSTCODEC", txt(kCodeC[w.tag % 2])},
                         {"ST", sng(w.tag == 8 ? 1.0 : st * share)},
                         {"OT", sng(p == 0 ? ot : 0.0)},
                         {"DT", sng(p == 0 ? dt : 0.0)},
                         {"ADJAMT", cur(w.tag == 2 && d.day() == 12 ? 35.0 : 0.0)}});
            }
        }
    }

    // Per diem and camp costs: one record per worker and weekly period of the month.
    dao::Recordset periods = db.table(QStringLiteral("PELIST"));
    dao::Recordset pd = db.table(QStringLiteral("PERDIEM"));
    dao::Recordset camp = db.table(QStringLiteral("CAMPCOST"));
    dao::Recordset rates = db.table(QStringLiteral("CAMPRATES"));
    // Two camp rates. CRTAG 1 goes to tag 1 and CRTAG 2 to the other workers who get camp records.
    add(rates, {{"CRTAG", i32(1)},
                {"CRNAME", txt("CAMP SINGLE ROOM")},
                {"INVCODE", txt("CMP-100")},
                {"UOM", txt("DAY")}});
    add(rates, {{"CRTAG", i32(2)},
                {"CRNAME", txt("CAMP SHARED ROOM")},
                {"INVCODE", txt("CMP-110")},
                {"UOM", txt("DAY")}});
    int pdTag = 0, campTag = 0;
    // Weeks start on each Monday from 1 January: the 1st, 8th, 15th, 22nd and 29th. PELIST must
    // hold a period ending on each following Sunday, including 4 February, or periodTag throws.
    for (QDate monday = kFirst; monday <= kLast; monday = monday.addDays(7)) {
        const int pe = periodTag(periods, monday);
        for (const Worker& w : kCrew) {
            QString days[7];
            for (int k = 0; k < 7; ++k) {
                const QDate d = monday.addDays(k);
                // A day is marked X when it falls in the month and is a weekday, or is the
                // Saturday (k 5) between the 8th and the 21st. In the week of the 29th, only the
                // 29th to the 31st are marked.
                const bool worked =
                    d <= kLast && (k < 5 || (k == 5 && d.day() >= 8 && d.day() <= 21));
                days[k] = worked ? QStringLiteral("X") : QString();
            }
            // PDBILLRATE is 95 for tag 8 and 85 for everyone else. Tag 3 gets an ADJ of -1 in
            // periods whose PETAG is even.
            add(pd, {{"PDTAG", i32(++pdTag)},
                     {"CONO", i16(1)},
                     {"JOBNO", txt(kJob)},
                     {"PETAG", i16(pe)},
                     {"TAGNO", i16(w.tag)},
                     {"RNAME", txt(sortName(w))},
                     {"DAY1", txt(days[0])},
                     {"DAY2", txt(days[1])},
                     {"DAY3", txt(days[2])},
                     {"DAY4", txt(days[3])},
                     {"DAY5", txt(days[4])},
                     {"DAY6", txt(days[5])},
                     {"DAY7", txt(days[6])},
                     {"PDBILLRATE", sng(w.tag == 8 ? 95.0 : 85.0)},
                     {"ADJ", i16(w.tag == 3 && pe % 2 == 0 ? -1 : 0)}});
            // Only tags 1 to 5 get camp records, billed at 125 for tag 1 and 92.5 for the others.
            if (w.tag <= 5)
                add(camp, {{"CMPTAG", i32(++campTag)},
                           {"CONO", i16(1)},
                           {"JOBNO", txt(kJob)},
                           {"PETAG", i16(pe)},
                           {"TAGNO", i16(w.tag)},
                           {"RNAME", txt(sortName(w))},
                           {"CRTAG", i32(w.tag == 1 ? 1 : 2)},
                           {"DAY1", txt(days[0])},
                           {"DAY2", txt(days[1])},
                           {"DAY3", txt(days[2])},
                           {"DAY4", txt(days[3])},
                           {"DAY5", txt(days[4])},
                           {"DAY6", txt(days[5])},
                           {"DAY7", txt(days[6])},
                           {"CMPBILLRATE", sng(w.tag == 1 ? 125.0 : 92.5)}});
        }
    }

    // Bonus plans and the bonuses of the crew's foreman and welders per period.
    dao::Recordset plans = db.table(QStringLiteral("BONUSPLANS"));
    // Two plans for the job. The bonuses below use plan 1 for tag 1 and plan 2 for tags 3 and 4.
    add(plans, {{"BPTAG", i32(1)},
                {"BPNAME", txt("SAFETY INCENTIVE")},
                {"WKCONO", i16(1)},
                {"WKJOBNO", txt(kJob)},
                {"INVCODE", txt("BON-200")},
                {"BPPERCENT", sng(5.0)},
                {"BPBILLRATE", sng(10.0)},
                {"MINPAYMENT", cur(50.0)}});
    add(plans, {{"BPTAG", i32(2)},
                {"BPNAME", txt("PRODUCTION BONUS")},
                {"WKCONO", i16(1)},
                {"WKJOBNO", txt(kJob)},
                {"INVCODE", txt("BON-210")},
                {"BPPERCENT", sng(7.5)},
                {"BPBILLRATE", sng(12.5)},
                {"MINPAYMENT", cur(0.0)}});
    dao::Recordset bonuses = db.table(QStringLiteral("BONUSES"));
    int bnTag = 0;
    // Covers the same five weeks as the per diem loop, with three bonus records each, 15 in all.
    // Each runs from Monday to Sunday but is cut at the 31st, so the last one covers 29 to 31
    // January.
    for (QDate monday = kFirst; monday <= kLast; monday = monday.addDays(7)) {
        const int pe = periodTag(periods, monday);
        for (int tag : {1, 3, 4}) {
            add(bonuses, {{"BNTAG", i32(++bnTag)},
                          {"CONO", i16(1)},
                          {"JOBNO", txt(kJob)},
                          {"PETAG", i16(pe)},
                          {"TAGNO", i16(tag)},
                          {"BPTAG", i32(tag == 1 ? 1 : 2)},
                          {"BDATE", date(monday)},
                          {"EDATE", date(std::min(monday.addDays(6), kLast))}});
        }
    }

    // The client-code look-up table: the codes of the first activities.
    dao::Recordset xref = db.table(QStringLiteral("QOXXREF"));
    // One row per cost code A for each of modules L, M and E, 12 rows in all. The third code of
    // module M gets COSTOBJECT 4500-12-M and NACODE 10 × 3 zero-padded to four digits, which is
    // 0030.
    for (const char* module : {"L", "M", "E"}) {
        for (int a = 0; a < 4; ++a)
            add(xref,
                {{"MODULEID", txt(module)},
                 {"CONO", i16(1)},
                 {"JOBNO", txt(kJob)},
                 {"ITEMA", txt(kCodeA[a])},
                 {"ITEMB", txt(QString())},
                 {"ITEMC", txt(QString())},
                 {"COSTOBJECT",
                  txt(QStringLiteral("4500-1%1-%2").arg(a).arg(QLatin1String(module)))},
                 {"NACODE", txt(QStringLiteral("%1").arg(10 * (a + 1), 4, 10, QLatin1Char('0')))}});
    }

    // Counters are set to the next free tags: PCTAG 7 after six positions, TAGNO 9 after eight
    // workers, and TCTAG one past the last card.
    dao::Recordset tags = db.table(QStringLiteral("SYSTAGS"));
    tags.MoveFirst();
    tags.Edit();
    tags.setField(QStringLiteral("PCTAG"), i32(7));
    tags.setField(QStringLiteral("TAGNO"), i32(9));
    tags.setField(QStringLiteral("TCTAG"), i32(tcTag + 1));
    tags.Update();
    db.finish();
}

void buildMaterials(const QString& path, const QString& schemaDir)
{
    // ZULPYX.MDB does not exist yet; Db creates it from its schema before filling it.
    Db db(path, schemaDir, QStringLiteral("ZULPYX.MDB"));
    dao::Recordset vendors = db.table(QStringLiteral("VENDORS"));
    add(vendors,
        {{"VENTAG", i32(1)}, {"VENNO", txt("V-2041")}, {"Name", txt("GULF COAST PIPE & VALVE")}});
    add(vendors,
        {{"VENTAG", i32(2)}, {"VENNO", txt("V-3310")}, {"Name", txt("NORTHFIELD RENTALS")}});
    add(vendors,
        {{"VENTAG", i32(3)}, {"VENNO", txt("V-0877")}, {"Name", txt("LONE STAR FASTENERS")}});
    dao::Recordset pos = db.table(QStringLiteral("POLIST"));
    add(pos, {{"POTAG", i32(1)},
              {"CONO", i16(1)},
              {"JOBNO", txt(kJob)},
              {"PONO", txt("PO-24-0012")},
              {"VENTAG", i32(1)}});
    add(pos, {{"POTAG", i32(2)},
              {"CONO", i16(1)},
              {"JOBNO", txt(kJob)},
              {"PONO", txt("PO-24-0019")},
              {"VENTAG", i32(2)}});
    add(pos, {{"POTAG", i32(3)},
              {"CONO", i16(1)},
              {"JOBNO", txt(kJob)},
              {"PONO", txt("PO-24-0027")},
              {"VENTAG", i32(3)}});
    dao::Recordset items = db.table(QStringLiteral("RQILIST"));
    // a, b and c index kCodeA, kCodeB and kCodeC respectively.
    const struct
    {
        int tag, po;
        const char* desc;
        int a, b, c;
    } itemSpecs[] = {
        {1, 1, "4 IN SCH 40 CARBON STEEL PIPE", 0, 0, 0},
        {2, 1, "4 IN 150# WELD NECK FLANGE", 0, 0, 1},
        {3, 1, "4 IN GATE VALVE 150#", 1, 0, 0},
        {4, 2, "MANLIFT 60 FT RENTAL", 2, 1, 1},
        {5, 2, "LIGHT TOWER RENTAL", 2, 1, 0},
        {6, 3, "3/4 IN STUD BOLTS W/ 2 NUTS", 3, 2, 0},
        {7, 3, "SPIRAL WOUND GASKETS 4 IN", 3, 2, 1},
    };
    for (const auto& s : itemSpecs)
        add(items, {{"RQITAG", i32(s.tag)},
                    {"POTAG", i32(s.po)},
                    {"Desc", txt(s.desc)},
                    {"COSTCODEA", txt(kCodeA[s.a])},
                    {"COSTCODEB", txt(kCodeB[s.b])},
                    {"COSTCODEC", txt(kCodeC[s.c])}});
    dao::Recordset codes = db.table(QStringLiteral("INVCODES"));
    const struct
    {
        const char* code;
        const char* desc;
        const char* uom;
    } codeSpecs[] = {
        {"MAT-100", "PIPE AND FITTINGS", "FT"},
        {"MAT-110", "VALVES", "EA"},
        {"RNT-300", "EQUIPMENT RENTAL", "WK"},
        {"MAT-120", "BOLTING AND GASKETS", "EA"},
    };
    for (const auto& c : codeSpecs)
        add(codes, {{"CONO", i16(1)},
                    {"JOBNO", txt(kJob)},
                    {"INVCODE", txt(c.code)},
                    {"INVDESC", txt(c.desc)},
                    {"UOM", txt(c.uom)}});
    // Payments billed on the materials invoice and on the payables invoice.
    dao::Recordset pay = db.table(QStringLiteral("PAYMENTS"));
    // Each payment names a PO tag and an item tag from the lists above. Its invoice number matches
    // the M or A header that buildDataFolder adds.
    const struct
    {
        const char* inv;
        int po, item;
        double qty;
        const char* unit;
        double price;
        const char* fact;
        const char* venInv;
        QDate venDate;
        const char* check;
        const char* code;
    } paySpecs[] = {
        {"NF-2401-M", 1, 1, 240, "FT", 18.75, "", "GC-88121", QDate(2024, 1, 5), "20411",
         "MAT-100"},
        {"NF-2401-M", 1, 2, 12, "EA", 1425.00, "c", "GC-88121", QDate(2024, 1, 5), "20411",
         "MAT-100"},
        {"NF-2401-M", 1, 3, 4, "EA", 612.40, "", "GC-88307", QDate(2024, 1, 16), "20452",
         "MAT-110"},
        {"NF-2401-M", 3, 6, 96, "EA", 45.00, "d", "LS-5521", QDate(2024, 1, 22), "20478",
         "MAT-120"},
        {"NF-2401-M", 3, 7, 24, "EA", 3.85, "", "LS-5521", QDate(2024, 1, 22), "20478", "MAT-120"},
        {"NF-2401-A", 2, 4, 2, "WK", 1150.00, "", "NR-10094", QDate(2024, 1, 12), "20439",
         "RNT-300"},
        {"NF-2401-A", 2, 5, 3, "WK", 385.00, "", "NR-10131", QDate(2024, 1, 26), "20483",
         "RNT-300"},
    };
    int payTag = 0;
    // AMOUNT is qty × price, so 240 × 18.75 gives 4500. The check date is the vendor invoice date
    // plus 10 days, so 01/05/2024 gives 01/15/2024.
    for (const auto& p : paySpecs)
        add(pay, {{"PAYTAG", i32(++payTag)},
                  {"INVNO", txt(p.inv)},
                  {"POTAG", i32(p.po)},
                  {"RQITAG", i32(p.item)},
                  {"QTY", dbl(p.qty)},
                  {"UNIT", txt(p.unit)},
                  {"UNITPRICE", dbl(p.price)},
                  {"UNITFACT", txt(p.fact)},
                  {"AMOUNT", dbl(p.qty * p.price)},
                  {"VENINV", txt(p.venInv)},
                  {"VENINVDATE", txt(mdy(p.venDate))},
                  {"CHECKNO", txt(p.check)},
                  {"CHECKDATE", txt(mdy(p.venDate.addDays(10)))},
                  {"INVCODE", txt(p.code)}});
    db.finish();
}

void buildEquipment(const QString& path, const QString& schemaDir)
{
    // Created from its schema, like the materials database.
    Db db(path, schemaDir, QStringLiteral("ZULJEV.MDB"));
    dao::Recordset cats = db.table(QStringLiteral("CATCODES"));
    add(cats, {{"CATTAG", i16(1)}, {"CATNAME", txt("CRANES")}});
    add(cats, {{"CATTAG", i16(2)}, {"CATNAME", txt("EARTHMOVING")}});
    dao::Recordset subs = db.table(QStringLiteral("SUBCATS"));
    add(subs, {{"SCTAG", i16(1)},
               {"CATTAG", i16(1)},
               {"SUBCAT", txt("CR-50T")},
               {"SCNAME", txt("HYDRAULIC CRANE 50 TON")}});
    add(subs, {{"SCTAG", i16(2)},
               {"CATTAG", i16(2)},
               {"SUBCAT", txt("EX-320")},
               {"SCNAME", txt("EXCAVATOR 30 TON")}});
    add(subs, {{"SCTAG", i16(3)},
               {"CATTAG", i16(2)},
               {"SUBCAT", txt("LD-950")},
               {"SCNAME", txt("WHEEL LOADER")}});
    dao::Recordset eq = db.table(QStringLiteral("EQUIPMENT"));
    const struct
    {
        int tag;
        const char* no;
        const char* desc;
        int cat, sub;
    } eqSpecs[] = {
        {1, "CR-1042", "GROVE RT550E", 1, 1},
        {2, "EX-2207", "CAT 320 EXCAVATOR", 2, 2},
        {3, "EX-2211", "CAT 320 EXCAVATOR", 2, 2},
        {4, "LD-3105", "CAT 950 LOADER", 2, 3},
    };
    for (const auto& e : eqSpecs)
        add(eq, {{"EQTAG", i16(e.tag)}, {"EQNO", txt(e.no)}, {"EQDESC", txt(e.desc)}});
    dao::Recordset rc = db.table(QStringLiteral("RATECODES"));
    add(rc, {{"CONO", i16(1)}, {"RATECODE", txt("STD")}, {"RCNAME", txt("STANDARD OPERATING")}});
    add(rc, {{"CONO", i16(1)}, {"RATECODE", txt("STBY")}, {"RCNAME", txt("STANDBY")}});
    dao::Recordset sr = db.table(QStringLiteral("SCRATES"));
    dao::Recordset detail = db.table(QStringLiteral("SCRDETAIL"));
    int scd = 0;
    // Hourly rates for sub-categories 1 to 3. Standby is half the rate, IHWORKING is 80 percent of
    // the rate, and each rate gets one detail row dated 15 January at 4 more. For sub-category 2
    // on standby this gives 64.25, then 51.4, then 68.25 in the detail row.
    const double hourly[] = {185.0, 128.5, 96.0};
    for (int sub = 1; sub <= 3; ++sub) {
        for (const char* code : {"STD", "STBY"}) {
            const bool standby = QLatin1String(code) == QLatin1String("STBY");
            const double rate = standby ? hourly[sub - 1] / 2.0 : hourly[sub - 1];
            // SCDTAG runs from 1 to 6 and ties each SCRATES row to its SCRDETAIL row. ETYPE is
            // EQ-100, EQ-200 or EQ-300, with S appended for standby.
            add(sr, {{"SCTAG", i16(sub)},
                     {"RATECODE", txt(code)},
                     {"SCDTAG", i16(++scd)},
                     {"FTTAG", i16(0)},
                     {"HOURLY", sng(rate)},
                     {"IHWORKING", sng(rate * 0.8)},
                     {"ETYPE", txt(QStringLiteral("EQ-%1%2").arg(sub * 100).arg(
                                   standby ? QStringLiteral("S") : QString()))},
                     {"UOM", txt("HR")}});
            add(detail, {{"SCDTAG", i16(scd)},
                         {"LDATE", txt("20240115")},
                         {"HOURLY", sng(rate + 4.0)},
                         {"IHWORKING", sng((rate + 4.0) * 0.8)}});
        }
    }
    dao::Recordset et = db.table(QStringLiteral("ETLIST"));
    int etTag = 0;
    for (QDate d = kFirst; d <= kLast; d = d.addDays(1)) {
        // Equipment time is logged on weekdays only.
        if (d.dayOfWeek() >= 6)
            continue;
        for (const auto& e : eqSpecs) {
            // Equipment 3 is on standby on Fridays. Equipment 4 logs 6.5 hours a day and the rest
            // log 8.
            const bool standby = e.tag == 3 && d.dayOfWeek() == 5;
            if (e.tag == 1 && d.day() > 19)
                continue; // the crane left on the 19th
            add(et, {{"ETTAG", i32(++etTag)},
                     {"CONO", i16(1)},
                     {"JOBNO", txt(kJob)},
                     {"LDATE", txt(ymd(d))},
                     {"FDATE", txt(mdy(d))},
                     {"EQTAG", i16(e.tag)},
                     {"CATTAG", i16(e.cat)},
                     {"SCTAG", i16(e.sub)},
                     {"RATECODE", txt(standby ? "STBY" : "STD")},
                     {"ET", sng(e.tag == 4 ? 6.5 : 8.0)},
                     {"COSTCODEA", txt(kCodeA[e.tag % 4])},
                     {"COSTCODEB", txt(kCodeB[(d.day() / 8) % 3])},
                     {"COSTCODEC", txt(kCodeC[e.tag % 2])}});
        }
    }
    db.finish();
}

void buildDataFolder(const QString& path, int pathTag)
{
    // ZULQOX.MDB already exists, so Db opens it.
    Db db(path);
    // Tags come from the counters, which then name the next free tags. The month is
    // billed under this profile: one the sample already holds for the job gives way
    // to it and lends it its tag.
    dao::Recordset tags = db.table(QStringLiteral("QOXTAGS"));
    tags.MoveFirst();
    int jpTag = std::max(1, vb::CLng(tags.field(QStringLiteral("JPTAG"))));
    // tag starts one below the stored INVTAG (at least 0) because it is incremented before each
    // header. With INVTAG 10, the eight headers get tags 10 to 17 and INVTAG becomes 18.
    int tag = std::max(1, vb::CLng(tags.field(QStringLiteral("INVTAG")))) - 1;
    dao::Recordset jp = db.table(QStringLiteral("JPLIST"));
    jp.setIndex(QStringLiteral("JPLIST"));
    // Looks up this site's profile for company 1 and the job. The key values follow the order of
    // the JPLIST index.
    jp.Seek(QStringLiteral("="), {i16(pathTag), i16(1), txt(kJob)});
    int profileTag = jpTag;
    // With no match, the new profile takes the counter's tag and the counter moves on. With a
    // match, the old profile is deleted and its tag reused, and the counter stays as it was.
    if (jp.NoMatch()) {
        ++jpTag;
    } else {
        profileTag = vb::CLng(jp.field(QStringLiteral("JPTAG")));
        jp.Delete();
    }
    {
        add(jp, {{"JPTAG", i32(profileTag)},
                 {"PATHTAG", i16(pathTag)},
                 {"CONO", i16(1)},
                 {"JOBNO", txt(kJob)},
                 {"RUVVENDORNO", txt("0000417733")},
                 {"CONTRACT", txt("4600012877")},
                 {"CONTRACTLINENO", txt("10")},
                 {"COCODE", txt("GCR1")},
                 {"PLANTCODE", txt("NF01")},
                 {"APCODE", txt("AP-MORALES")},
                 {"WORKLOC", txt("NORTHFIELD REFINERY")},
                 {"GLCODE", txt("6210000")},
                 {"ESNCOL", txt("")},
                 {"CLIENTFUNCTION", txt("BT")},
                 {"CLIENTNAME", txt("GULF COAST REFINING LLC")},
                 {"CLIENTADDRESS", txt("PO BOX 4410")},
                 {"CLIENTCITY", txt("NORTHFIELD")},
                 {"CLIENTSTATE", txt("TX")},
                 {"CLIENTZIP", txt("77501")},
                 {"CLIENTCOUNTRYKEY", txt("US")},
                 {"CLIENTCONTACTNAME", txt("DIANE WEBER")},
                 {"CLIENTCONTACTPHONE", txt("409-555-0142")},
                 {"CLIENTCONTACTEMAIL", txt("ap.invoices@gulfcoastrefining.example")},
                 {"VENDORFUNCTION", txt("RE")},
                 {"VENDORNAME", txt("HARLOW & PIKE CONSTRUCTORS")},
                 {"VENDORADDRESS", txt("1200 INDUSTRIAL PARKWAY")},
                 {"VENDORCITY", txt("NORTHFIELD")},
                 {"VENDORSTATE", txt("TX")},
                 {"VENDORZIP", txt("774014410")},
                 {"VENDORCOUNTRYKEY", txt("US")},
                 {"VENDORCONTACTNAME", txt("ROSA OKAFOR")},
                 {"VENDORCONTACTPHONE", txt("409-555-0199")},
                 {"VENDORCONTACTEMAIL", txt("billing@harlowpike.example")},
                 {"LOC1GROUP", txt("A")},
                 {"LOC1FIELD", txt("2")},
                 {"LOC2GROUP", txt("B")},
                 {"LOC2FIELD", txt("1")},
                 {"USELOOKUPTABLE", i16(0)},
                 {"PDSERVICENO", txt("PD-400")},
                 {"PDCOCODE", txt("4500-PD-0001")},
                 {"PDNACODE", txt("0410")},
                 {"CCSERVICENO", txt("CMP-100")},
                 {"CCCOCODE", txt("4500-CC-0001")},
                 {"CCNACODE", txt("0420")},
                 {"BPSERVICENO", txt("BON-200")},
                 {"BPCOCODE", txt("4500-BP-0001")},
                 {"BPNACODE", txt("0430")}});
    }

    // One invoice header of each type for the month.
    const struct
    {
        const char* type;
        const char* name;
        int dscper;
        const char* dscdesc;
        const char* attachment;
    } heads[] = {
        {"L", "LABOR", 0, "", "C:\\ORVANTA\\DOCS\\TIMESHEETS-JAN24.PDF"},
        {"P", "PER DIEM", 0, "", ""},
        {"C", "CAMP COSTS", 0, "", ""},
        {"B", "BONUSES", 0, "", ""},
        {"E", "EQUIPMENT", 0, "", ""},
        {"M", "MATERIALS", 2, "2% 10 NET 30", ""},
        {"A", "ACCOUNTS PAYABLE", 0, "", ""},
        {"S", "LUMP SUM", 0, "", ""},
    };
    dao::Recordset inv = db.table(QStringLiteral("INVLIST"));
    // Eight headers, one per type letter. INVNO and FNAME end with that letter, as in NF-2401-L
    // and NF2401L. Totals start at zero, and only the materials header carries a discount.
    for (const auto& h : heads) {
        ++tag;
        const QString letter = QString::fromLatin1(h.type);
        add(inv, {{"INVTAG", i32(tag)},
                  {"PATHTAG", i16(pathTag)},
                  {"CONO", i16(1)},
                  {"JOBNO", txt(kJob)},
                  {"INVNO", txt(QStringLiteral("NF-2401-") + letter)},
                  {"INVDATE", txt(mdy(kLast))},
                  {"INVLDATE", txt(ymd(kLast))},
                  {"FNAME", txt(QStringLiteral("NF2401") + letter)},
                  {"BEGDATE", txt(mdy(kFirst))},
                  {"ENDDATE", txt(mdy(kLast))},
                  {"INVTYPE", txt(letter)},
                  {"CREDIT", Variant::fromBoolean(false)},
                  {"FREEFORM", txt(QStringLiteral("JANUARY 2024 ") + QLatin1String(h.name))},
                  {"DSCPER", i16(h.dscper)},
                  {"DSCDESC", txt(h.dscdesc)},
                  {"ATTACHMENT", txt(h.attachment)},
                  {"REVIEWER", txt("R.OKAFOR")},
                  {"INVTOTAL", dbl(0)},
                  {"DSCAMT", dbl(0)},
                  {"ORIGINALINVNO", txt("")},
                  {"SHIPINFO", txt("NORTHFIELD REFINERY GATE 2")}});
    }

    // The lump-sum items of the lump-sum invoice.
    dao::Recordset ls = db.table(QStringLiteral("LUMPSUM"));
    const struct
    {
        const char* desc;
        const char* code;
        QDate day;
        const char* uom;
        double amount;
        int a, b, c;
    } items[] = {
        {"MOBILIZATION", "LS-001", QDate(2024, 1, 2), "LS", 18500.00, 0, 0, 0},
        {"SCAFFOLD ERECTION UNIT 4", "LS-014", QDate(2024, 1, 12), "LS", 7250.00, 1, 1, 0},
        {"HYDROTEST PACKAGE HT-07", "LS-022", QDate(2024, 1, 24), "EA", 3380.50, 2, 1, 1},
        {"SITE CLEANUP JANUARY", "LS-030", QDate(2024, 1, 31), "LS", 1275.25, 3, 2, 1},
    };
    // Every item belongs to the lump-sum header NF-2401-S. AMOUNT is stored as a single.
    for (const auto& it : items)
        add(ls, {{"PATHTAG", i16(pathTag)},
                 {"CONO", i16(1)},
                 {"JOBNO", txt(kJob)},
                 {"INVNO", txt("NF-2401-S")},
                 {"Desc", txt(it.desc)},
                 {"COSTCODEA", txt(kCodeA[it.a])},
                 {"COSTCODEB", txt(kCodeB[it.b])},
                 {"COSTCODEC", txt(kCodeC[it.c])},
                 {"AMOUNT", sng(it.amount)},
                 {"UOM", txt(it.uom)},
                 {"FDATE", txt(mdy(it.day))},
                 {"LDATE", txt(ymd(it.day))},
                 {"LCODE", txt(it.code)}});

    // Counters are written back after both loops: INVTAG as one past the last header, and JPTAG as
    // advanced or kept above.
    tags.MoveFirst();
    tags.Edit();
    tags.setField(QStringLiteral("INVTAG"), i32(tag + 1));
    tags.setField(QStringLiteral("JPTAG"), i32(jpTag));
    tags.Update();
    db.finish();
}

} // namespace

void buildJobSiteMonth(const Layout& l, const QString& schemaDir)
{
    // Only the first layout site receives the month's records, and its tag keys the profile, the
    // invoices and the lump-sum items.
    const JobSite& site = l.sites.front();
    buildMain(site.diskPath + QStringLiteral("/MAIN.mdb"));
    buildMaterials(site.diskPath + QStringLiteral("/ZULPYX.MDB"), schemaDir);
    buildEquipment(site.diskPath + QStringLiteral("/ZULJEV.MDB"), schemaDir);
    buildDataFolder(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"), site.tag);
    // The other job sites keep no materials or equipment this month, but
    // have the databases, so that their invoices can be created (empty).
    for (std::size_t i = 1; i < l.sites.size(); ++i) {
        for (const QString& file : {QStringLiteral("ZULPYX.MDB"), QStringLiteral("ZULJEV.MDB")}) {
            // For every other site, each module database is created from its schema and committed
            // with no records.
            Db db(l.sites[i].diskPath + QLatin1Char('/') + file, schemaDir, file);
            db.finish();
        }
    }
}

} // namespace sample
