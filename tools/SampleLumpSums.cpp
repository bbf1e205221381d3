/*
 * Adds the sample's lump-sum data for the first job site to the data folder's ZULQOX.MDB.
 * buildLumpSums first reads the job that the user database remembers for that site. It then takes
 * that job's first A, B and C cost codes from the site's MAIN.mdb through firstCode. Only after
 * that does it write one settings row and five daily items, because the code look-ups need the job
 * and the items need both.
 */
#include "SampleLumpSums.h"

#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <stdexcept>

namespace sample {

namespace {

using vb::Variant;

// Null fields read as an empty string; any other value goes through CStr.
QString textOf(const Variant& v)
{
    return v.isNull() ? QString() : vb::CStr(v);
}

// The first code of a cost-code group of the job; blank when it has none.
QString firstCode(dao::Database& main, const QString& table, const QString& field, qint16 cono,
                  const QString& job)
{
    // The seek passes company then job, and a ">=" seek lands on the first row at or past that
    // key, which may belong to another company or job. Both fields are therefore checked, and a
    // miss leaves the code blank.
    dao::Recordset rs = main.OpenRecordset(table, dao::dbOpenTable);
    rs.setIndex(table);
    rs.Seek(QStringLiteral(">="), {Variant::fromInteger(cono), Variant(job)});
    QString code;
    if (!rs.NoMatch() && vb::CInt(rs.field(QStringLiteral("CONO"))) == cono &&
        textOf(rs.field(QStringLiteral("JOBNO"))) == job)
        code = textOf(rs.field(field));
    rs.Close();
    return code;
}

} // namespace

void buildLumpSums(const Layout& l)
{
    const JobSite& site = l.sites.front();
    // Company is fixed at 1; only the job comes from the user settings.
    const qint16 cono = 1;
    QString job, codeA, codeB, codeC;
    {
        // The job the user settings remember for the job site: the window opens on it.
        dao::Database user = dao::DBEngine::OpenDatabase(l.userDatabaseDiskPath);
        dao::Recordset pairs = user.OpenRecordset(QStringLiteral("BOQSETTINGS"), dao::dbOpenTable);
        pairs.setIndex(QStringLiteral("BOQSETTINGS"));
        // Exact seek on the site's tag; with no row there is no job, so the build stops instead of
        // writing items with a blank job.
        pairs.Seek(QStringLiteral("="), {Variant::fromLong(site.tag)});
        if (pairs.NoMatch())
            throw std::runtime_error("the sample job site has no remembered pair");
        job = textOf(pairs.field(QStringLiteral("JOBNOPAIR")));
        pairs.Close();
        user.Close();
    }
    {
        dao::Database main =
            dao::DBEngine::OpenDatabase(site.diskPath + QStringLiteral("/MAIN.mdb"));
        codeA = firstCode(main, QStringLiteral("CCALIST"), QStringLiteral("COSTCODEA"), cono, job);
        codeB = firstCode(main, QStringLiteral("CCBLIST"), QStringLiteral("COSTCODEB"), cono, job);
        codeC = firstCode(main, QStringLiteral("CCCLIST"), QStringLiteral("COSTCODEC"), cono, job);
        main.Close();
    }

    dao::Database qox = dao::DBEngine::OpenDatabase(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    dao::Recordset settings = qox.OpenRecordset(QStringLiteral("QOXSETTINGS"), dao::dbOpenTable);
    settings.AddNew();
    settings.setField(QStringLiteral("PATHTAG"),
                      Variant::fromInteger(static_cast<qint16>(site.tag)));
    settings.Update();
    settings.Close();

    // Crane standby for the working week of 5 February 2024, one item a day.
    dao::Recordset ls = qox.OpenRecordset(QStringLiteral("LUMPSUM"), dao::dbOpenTable);
    // Runs 5 to 9 February inclusive, Monday to Friday: five rows at 1450 per DY each, 7250 in
    // all.
    for (QDate day(2024, 2, 5); day <= QDate(2024, 2, 9); day = day.addDays(1)) {
        ls.AddNew();
        ls.setField(QStringLiteral("PATHTAG"), Variant::fromInteger(static_cast<qint16>(site.tag)));
        ls.setField(QStringLiteral("CONO"), Variant::fromInteger(cono));
        ls.setField(QStringLiteral("JOBNO"), Variant(job));
        ls.setField(QStringLiteral("INVNO"), Variant(QStringLiteral("NF-2402-S")));
        ls.setField(QStringLiteral("Desc"), Variant(QStringLiteral("CRANE STANDBY 90T")));
        ls.setField(QStringLiteral("COSTCODEA"), Variant(codeA));
        ls.setField(QStringLiteral("COSTCODEB"), Variant(codeB));
        ls.setField(QStringLiteral("COSTCODEC"), Variant(codeC));
        ls.setField(QStringLiteral("AMOUNT"), Variant::fromSingle(1450.0f));
        ls.setField(QStringLiteral("UOM"), Variant(QStringLiteral("DY")));
        // Stores the same day twice: FDATE as text such as 02/05/2024, and LDATE as a sortable key
        // such as 20240205.
        ls.setField(QStringLiteral("FDATE"), Variant(day.toString(QStringLiteral("MM/dd/yyyy"))));
        ls.setField(QStringLiteral("LDATE"), Variant(day.toString(QStringLiteral("yyyyMMdd"))));
        ls.setField(QStringLiteral("LCODE"), Variant(QStringLiteral("SM-4410")));
        ls.Update();
    }
    ls.Close();
    qox.Close();
}

} // namespace sample
