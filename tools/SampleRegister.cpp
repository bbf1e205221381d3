/*
 * Fills the data folder's INVLIST table with the sample's invoice headers from kHeaders, then
 * advances the INVTAG counter in QOXTAGS. Headers get tags 1, 2, 3… in table order, and the
 * counter is set one past the last tag, so later headers do not reuse a sample tag. The inserts
 * and the counter update run inside one Jet workspace transaction and are committed together.
 */
#include "SampleRegister.h"

#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

#include <cmath>

namespace sample {

namespace {

// One invoice header as buildSampleRegister stores it: text converted from Latin-1, dates as
// MM/DD/YYYY strings, discount as a whole percentage.
struct HeaderSpec
{
    int pathTag; // the sample's job sites: 1 NORTHFIELD, 2 RIVERBEND
    int cono;
    const char* jobNo; // as stored: in the job site's size and type
    const char* invNo;
    const char* invDate;
    const char* begDate;
    const char* endDate;
    const char* fileName;
    const char* type;
    bool credit;
    const char* description;
    int discount;
    const char* discountText;
    const char* reviewer;
    double total; // 0: never created
};

// Dates are MM/DD/YYYY; totals are what an invoice run would have stored.
const HeaderSpec kHeaders[] = {
    {1, 1, "  J101", "NF-24-0101", "03/08/2024", "03/01/2024", "03/07/2024", "NF240101", "L", false,
     "TURNAROUND LABOR WEEK 1", 0, "", "R.ALVAREZ", 48210.75},
    {1, 1, "  J101", "NF-24-0102", "03/08/2024", "03/01/2024", "03/07/2024", "NF240102", "E", false,
     "TURNAROUND EQUIPMENT WEEK 1", 0, "", "R.ALVAREZ", 12875.00},
    {1, 1, "  J102", "NF-24-0103", "03/15/2024", "03/08/2024", "03/14/2024", "NF240103", "M", false,
     "TANK FARM MATERIALS", 2, "2% PROMPT PAYMENT", "T.OKAFOR", 30566.12},
    {1, 2, "  K110", "NF-24-0104", "03/15/2024", "03/08/2024", "03/14/2024", "NF240104", "P", false,
     "PIPE RACK PER DIEM", 0, "", "T.OKAFOR", 6300.00},
    {1, 2, "  K111", "NF-24-0105", "03/22/2024", "03/15/2024", "03/21/2024", "NF240105", "C", false,
     "CONTROL ROOM CAMP COSTS", 0, "", "", 0.0},
    {1, 5, "    M1", "NF-24-0106", "03/22/2024", "03/01/2024", "03/21/2024", "NF240106", "S", false,
     "MAINTENANCE SUPPORT LUMP SUM", 0, "", "J.PARK", 0.0},
    {1, 1, "  J103", "NF-24-0107", "03/29/2024", "03/22/2024", "03/28/2024", "NF240107", "B", false,
     "CRUDE UNIT SAFETY BONUSES", 0, "", "R.ALVAREZ", 0.0},
    {1, 1, "  J101", "NF-24-0101C", "04/02/2024", "03/01/2024", "03/07/2024", "NF240101C", "L",
     true, "CREDIT: OVERBILLED HOURS WK 1", 0, "", "R.ALVAREZ", 0.0},
    {2, 1, " 1101", "RB-24-0011", "03/08/2024", "03/01/2024", "03/07/2024", "RB240011", "L", false,
     "DOCK REHAB LABOR", 0, "", "M.GREY", 22140.40},
    {2, 1, " 1102", "RB-24-0012", "03/15/2024", "03/08/2024", "03/14/2024", "RB240012", "A", false,
     "WAREHOUSE 4 PAYABLES", 5, "5% VOLUME DISCOUNT", "M.GREY", 0.0},
    {2, 2, " 2110", "RB-24-0013", "03/15/2024", "03/08/2024", "03/14/2024", "RB240013", "E", false,
     "FIREWATER LOOP EQUIPMENT", 0, "", "", 0.0},
    {2, 5, "  501", "RB-24-0014", "03/22/2024", "03/15/2024", "03/21/2024", "RB240014", "M", false,
     "LIGHTING RETROFIT MATERIALS", 0, "", "M.GREY", 0.0},
};

QString text(const char* s)
{
    // Table text is converted from Latin-1 bytes.
    return QString::fromLatin1(s);
}

} // namespace

void buildSampleRegister(const Layout& layout)
{
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(
        QStringLiteral("wksSAMPLE"), QStringLiteral("admin"), QString(), dao::dbUseJet);
    dao::Database db = ws.OpenDatabase(layout.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    ws.BeginTrans();
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("INVLIST"), dao::dbOpenTable);
    // Counts rows as they are added, so after the loop it holds the last tag used, 12 for this
    // table.
    int tag = 0;
    for (const HeaderSpec& h : kHeaders) {
        ++tag;
        const QString invDate = text(h.invDate);
        rs.AddNew();
        rs.setField(QStringLiteral("INVTAG"), vb::Variant::fromLong(tag));
        rs.setField(QStringLiteral("PATHTAG"),
                    vb::Variant::fromInteger(static_cast<qint16>(h.pathTag)));
        rs.setField(QStringLiteral("CONO"), vb::Variant::fromInteger(static_cast<qint16>(h.cono)));
        rs.setField(QStringLiteral("JOBNO"), vb::Variant(text(h.jobNo)));
        rs.setField(QStringLiteral("INVDATE"), vb::Variant(invDate));
        // Rebuilds the date as YYYYMMDD by slicing the fixed MM/DD/YYYY layout: 03/08/2024 gives
        // 2024 + 03 + 08 = 20240308.
        rs.setField(QStringLiteral("INVLDATE"),
                    vb::Variant(invDate.mid(6, 4) + invDate.left(2) + invDate.mid(3, 2)));
        rs.setField(QStringLiteral("FNAME"), vb::Variant(text(h.fileName)));
        // Pads the invoice number with spaces to 16 characters; longer numbers are not cut.
        rs.setField(QStringLiteral("INVNO"), vb::Variant(text(h.invNo).leftJustified(16)));
        rs.setField(QStringLiteral("BEGDATE"), vb::Variant(text(h.begDate)));
        rs.setField(QStringLiteral("ENDDATE"), vb::Variant(text(h.endDate)));
        rs.setField(QStringLiteral("INVTYPE"), vb::Variant(text(h.type)));
        rs.setField(QStringLiteral("CREDIT"), vb::Variant(h.credit));
        rs.setField(QStringLiteral("FREEFORM"), vb::Variant(text(h.description)));
        rs.setField(QStringLiteral("DSCPER"),
                    vb::Variant::fromInteger(static_cast<qint16>(h.discount)));
        rs.setField(QStringLiteral("DSCDESC"), vb::Variant(text(h.discountText)));
        rs.setField(QStringLiteral("ATTACHMENT"), vb::Variant(QString()));
        rs.setField(QStringLiteral("REVIEWER"), vb::Variant(text(h.reviewer)));
        // Headers with a zero total get neither INVTOTAL nor DSCAMT, so both fields stay unset.
        if (h.total != 0.0) {
            rs.setField(QStringLiteral("INVTOTAL"), vb::Variant(h.total));
            // Treats the total as already net of discount, so the discount is d/(100−d) of it,
            // rounded to cents. For NF-24-0103, 30566.12 × 2 / 98 = 623.798…, which rounds to
            // 623.80. With a 0 discount the amount is 0.
            rs.setField(
                QStringLiteral("DSCAMT"),
                vb::Variant(std::round(h.total * h.discount / (100.0 - h.discount) * 100.0) /
                            100.0));
        }
        rs.Update();
    }
    dao::Recordset tags = db.OpenRecordset(QStringLiteral("QOXTAGS"), dao::dbOpenTable);
    // Only the first QOXTAGS row is edited, so it must already exist; its INVTAG becomes 13, the
    // next free tag.
    tags.MoveFirst();
    tags.Edit();
    tags.setField(QStringLiteral("INVTAG"), vb::Variant::fromLong(tag + 1));
    tags.Update();
    ws.CommitTrans();
    db.Close();
    ws.Close();
}

} // namespace sample
