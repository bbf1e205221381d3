#pragma once
// A small world for one invoice run: drive C in a temporary folder with the data
// folder C:\DATA (ZULQOX.MDB), the user database C:\ZULUSER\ZULUSER.MDB, one job
// site C:\SITE1 (MAIN.mdb with company 1 and job "    1001", ZULSYS.mdb with its
// job-number settings), and DBPATHS.MDB in the current folder naming the site
// with tag 3. Headers are added with addHeader(), which answers their bookmark.

#include "support/db/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <map>
#include <vector>

namespace invtest {

inline const QString kJob = QStringLiteral("    1001");

// A text value of a row.
inline vb::Variant S(const char* s)
{
    return vb::Variant(QString::fromUtf8(s));
}

// The header records of an invoice INV-1 of 31 January 2024 (type IN) under the
// World's job profile: H1 and the two H2.
inline const QString kHead = QStringLiteral("H1|V100|INV-1|2024-01-31|IN|C-77|S|CO1||||\r\n"
                                            "H2|BT|GULF REFINING||HOUSTON|||||||\r\n"
                                            "H2|RE|ACME|||||||||\r\n");

// Every kind of character the file cannot carry: the separator, line breaks and the
// other control characters (C0, DEL and C1), and characters Windows-1252 has no form
// for.
struct Refused
{
    const char* name;
    QString value;
    QString character; // as the message names it
    QString shown;     // the value as the message shows it
};
inline std::vector<Refused> refusedValues()
{
    return {
        {"separator", QStringLiteral("A|B"), QStringLiteral("\"|\" (U+007C)"),
         QStringLiteral("A|B")},
        {"CR", QStringLiteral("A\rB"), QStringLiteral("U+000D"), QStringLiteral("A[U+000D]B")},
        {"LF", QStringLiteral("A\nB"), QStringLiteral("U+000A"), QStringLiteral("A[U+000A]B")},
        {"NUL", QStringLiteral("A") + QChar(0) + QStringLiteral("B"), QStringLiteral("U+0000"),
         QStringLiteral("A[U+0000]B")},
        {"tab", QStringLiteral("A\tB"), QStringLiteral("U+0009"), QStringLiteral("A[U+0009]B")},
        {"unit separator", QStringLiteral("A") + QChar(0x1F) + QStringLiteral("B"),
         QStringLiteral("U+001F"), QStringLiteral("A[U+001F]B")},
        {"DEL", QStringLiteral("A") + QChar(0x7F) + QStringLiteral("B"), QStringLiteral("U+007F"),
         QStringLiteral("A[U+007F]B")},
        // C1 controls: one the code page leaves undefined, one with a printable
        // character at its byte (0x85 is "…" there).
        {"C1 0x81", QStringLiteral("A") + QChar(0x81) + QStringLiteral("B"),
         QStringLiteral("U+0081"), QStringLiteral("A[U+0081]B")},
        {"next line", QStringLiteral("A") + QChar(0x85) + QStringLiteral("B"),
         QStringLiteral("U+0085"), QStringLiteral("A[U+0085]B")},
        {"L with stroke", QString::fromUtf8("ŁÓDŹ"), QString::fromUtf8("\"Ł\" (U+0141)"),
         QString::fromUtf8("ŁÓDŹ")},
        {"emoji", QString::fromUtf8("OK 😀"), QString::fromUtf8("\"😀\" (U+1F600)"),
         QString::fromUtf8("OK 😀")},
        {"CJK name", QString::fromUtf8("王小明"), QString::fromUtf8("\"王\" (U+738B)"),
         QString::fromUtf8("王小明")},
    };
}

class World
{
public:
    World() : driveC('C', prepare(dir)), current(dir.path())
    {
        dir.create(QStringLiteral("ZULQOX.MDB"), {}, QStringLiteral("c/DATA"));
        dir.create(QStringLiteral("ZULUSER.MDB"), {}, QStringLiteral("c/ZULUSER"));
        dbpaths = dir.create(QStringLiteral("DBPATHS.MDB"));
        testdb::addRows(
            dbpaths, QStringLiteral("DBPATHS"),
            {QStringLiteral("PATHNAME"), QStringLiteral("PathText"), QStringLiteral("DBTAG")},
            {{vb::Variant(QStringLiteral("OTHER")), vb::Variant(QStringLiteral("C:\\OTHER")),
              testdb::Lng(2)},
             {vb::Variant(QStringLiteral("RIVER BEND")), vb::Variant(QStringLiteral("C:\\SITE1 ")),
              testdb::Lng(3)}});
        main = dir.create(QStringLiteral("MAIN.mdb"), {}, QStringLiteral("c/SITE1"));
        testdb::addRows(main, QStringLiteral("COLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("CONAME")},
                        {{testdb::Int(1), vb::Variant(QStringLiteral("ACME"))}});
        testdb::addRows(main, QStringLiteral("JOBLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("JOBNO"), QStringLiteral("CCTYPEA"),
                         QStringLiteral("CCSIZEA")},
                        {{testdb::Int(1), vb::Variant(kJob), vb::Variant(QStringLiteral("N")),
                          testdb::Int(4)}});
        const QString sys = dir.create(QStringLiteral("ZULSYS.mdb"), {}, QStringLiteral("c/SITE1"));
        testdb::addRows(sys, QStringLiteral("SYSSETTINGS"),
                        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
                        {{vb::Variant(QStringLiteral("N")), testdb::Int(8)}});
        qox = dir.filePath(QStringLiteral("c/DATA/ZULQOX.MDB"));
        user = dir.filePath(QStringLiteral("c/ZULUSER/ZULUSER.MDB"));
        addProfile({});
    }

    // A job profile of site 3, company 1, the job; `values` over the defaults.
    void addProfile(std::map<QString, vb::Variant> values)
    {
        std::map<QString, vb::Variant> v = {
            {QStringLiteral("JPTAG"), testdb::Lng(1)},
            {QStringLiteral("PATHTAG"), testdb::Int(3)},
            {QStringLiteral("CONO"), testdb::Int(1)},
            {QStringLiteral("JOBNO"), vb::Variant(kJob)},
            {QStringLiteral("RUVVENDORNO"), vb::Variant(QStringLiteral(" V100 "))},
            {QStringLiteral("CONTRACT"), vb::Variant(QStringLiteral("C-77"))},
            {QStringLiteral("CONTRACTLINENO"), vb::Variant(QStringLiteral("10"))},
            {QStringLiteral("COCODE"), vb::Variant(QStringLiteral("CO1"))},
            {QStringLiteral("PLANTCODE"), vb::Variant(QStringLiteral("PL9"))},
            {QStringLiteral("APCODE"), vb::Variant(QStringLiteral("AP5"))},
            {QStringLiteral("WORKLOC"), vb::Variant(QStringLiteral("NORTH"))},
            {QStringLiteral("GLCODE"), vb::Variant(QStringLiteral("4100"))},
            {QStringLiteral("CLIENTFUNCTION"), vb::Variant(QStringLiteral("BT"))},
            {QStringLiteral("CLIENTNAME"), vb::Variant(QStringLiteral("GULF REFINING"))},
            {QStringLiteral("CLIENTCITY"), vb::Variant(QStringLiteral("HOUSTON"))},
            {QStringLiteral("VENDORFUNCTION"), vb::Variant(QStringLiteral("RE"))},
            {QStringLiteral("VENDORNAME"), vb::Variant(QStringLiteral("ACME"))},
        };
        for (auto& [k, val] : values)
            v[k] = val;
        QStringList fields;
        testdb::Row row;
        for (auto& [k, val] : v) {
            fields << k;
            row.push_back(val);
        }
        testdb::addRows(qox, QStringLiteral("JPLIST"), fields, {row});
    }

    // An invoice header of site 3, company 1, the job; `values` over the defaults.
    // Answers its bookmark.
    QString addHeader(std::map<QString, vb::Variant> values)
    {
        std::map<QString, vb::Variant> v = {
            {QStringLiteral("INVTAG"), testdb::Lng(++m_tag)},
            {QStringLiteral("PATHTAG"), testdb::Int(3)},
            {QStringLiteral("CONO"), testdb::Int(1)},
            {QStringLiteral("JOBNO"), vb::Variant(kJob)},
            {QStringLiteral("INVNO"), vb::Variant(QStringLiteral("INV-") + QString::number(m_tag))},
            {QStringLiteral("INVDATE"), vb::Variant(QStringLiteral("01/31/2024"))},
            {QStringLiteral("INVLDATE"), vb::Variant(QStringLiteral("20240131"))},
            {QStringLiteral("FNAME"), vb::Variant(QStringLiteral("jan24"))},
            {QStringLiteral("BEGDATE"), vb::Variant(QStringLiteral("01/01/2024"))},
            {QStringLiteral("ENDDATE"), vb::Variant(QStringLiteral("01/31/2024"))},
            {QStringLiteral("INVTYPE"), vb::Variant(QStringLiteral("S"))},
            {QStringLiteral("CREDIT"), vb::Variant::fromBoolean(false)},
            {QStringLiteral("DSCPER"), testdb::Int(0)},
            {QStringLiteral("INVTOTAL"), testdb::Dbl(-1)},
            {QStringLiteral("DSCAMT"), testdb::Dbl(-1)},
        };
        for (auto& [k, val] : values)
            v[k] = val;
        QStringList fields;
        testdb::Row row;
        for (auto& [k, val] : v) {
            fields << k;
            row.push_back(val);
        }
        testdb::addRows(qox, QStringLiteral("INVLIST"), fields, {row});
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
        rs.Seek(QStringLiteral("="), {testdb::Lng(m_tag)});
        return rs.Bookmark();
    }

    // INVTOTAL and DSCAMT of the header of `tag`.
    std::pair<double, double> totals(int tag)
    {
        testdb::OpenDb db(qox);
        dao::Recordset rs = db.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
        rs.Seek(QStringLiteral("="), {testdb::Lng(tag)});
        return {vb::CDbl(rs.field(QStringLiteral("INVTOTAL"))),
                vb::CDbl(rs.field(QStringLiteral("DSCAMT")))};
    }

    QString filePath(const QString& name = QStringLiteral("JAN24.txt")) const
    {
        return dir.filePath(QStringLiteral("c/DATA/") + name);
    }
    QByteArray fileBytes(const QString& name = QStringLiteral("JAN24.txt")) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool fileExists(const QString& name = QStringLiteral("JAN24.txt")) const
    {
        return QFile::exists(filePath(name));
    }

    static QString prepare(testdb::TempFolder& d)
    {
        QDir().mkpath(d.filePath(QStringLiteral("c")));
        return d.filePath(QStringLiteral("c"));
    }

    testdb::TempFolder dir;
    testdb::ScopedDrive driveC;
    testdb::ScopedCurrentFolder current;
    QString dbpaths, main, qox, user;

private:
    int m_tag = 0;
};

} // namespace invtest
