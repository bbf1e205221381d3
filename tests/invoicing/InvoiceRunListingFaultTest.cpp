// One folder listing that fails (a folder the files layer cannot read), at each
// listing of whole runs of every invoice type of the sample folder, whose job
// sites keep an alternate rate structure (ZULARS.MDB) beside MAIN.mdb. A run
// completes with exactly the fault-free file and totals, or tells why it failed
// and keeps the earlier file and totals: it never bills from MAIN.mdb's rates
// because it could not see ZULARS.MDB.

#include "invoicing/InvoiceRun.h"
#include "support/ListingFaults.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

namespace {

using testsupport::PromptCall;
using testsupport::ScriptedPrompter;

struct Outcome
{
    QByteArray file;
    std::pair<double, double> totals;
    bool complete = false;
    std::vector<PromptCall> boxes;
};

class SampleInvoice
{
public:
    SampleInvoice(const sample::Layout& l, const QString& bookmark, const QString& filePath)
        : m_layout(l), m_bookmark(bookmark), m_filePath(filePath)
    {
    }

    // The run, with `arm` called once the window's load is done.
    Outcome run(const std::function<void()>& arm = {})
    {
        // Every box is recorded and judged below: a run shows none, or one that
        // tells its failure.
        ScriptedPrompter prompts(ScriptedPrompter::AnswerDefaults);
        invoicing::InvoiceRun run;
        run.load(m_layout.dataPath, m_bookmark);
        if (arm)
            arm();
        run.CreateInvoice();
        const bool complete = run.state.bolContinue;
        run.unload();
        return {fileBytes(), totals(), complete, prompts.messages()};
    }

    QByteArray fileBytes() const
    {
        QFile f(m_filePath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::pair<double, double> totals() const
    {
        testdb::OpenDb qox(m_layout.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"));
        rs.setBookmark(m_bookmark);
        return {vb::CDbl(rs.field(QStringLiteral("INVTOTAL"))),
                vb::CDbl(rs.field(QStringLiteral("DSCAMT")))};
    }

private:
    const sample::Layout& m_layout;
    QString m_bookmark, m_filePath;
};

// The job site's alternate rate structure: MAIN.mdb's positions and class codes,
// each position renamed and each rate 5.00 higher, so that a line billed from
// MAIN.mdb's rates shows.
void addAlternateRates(const sample::JobSite& site)
{
    const QString ars = site.diskPath + QStringLiteral("/ZULARS.MDB");
    ASSERT_TRUE(QFile::copy(site.diskPath + QStringLiteral("/MAIN.mdb"), ars));
    testdb::OpenDb db(ars);
    dao::Recordset positions = db.table(QStringLiteral("PCLIST"));
    for (; !positions.EOF_(); positions.MoveNext()) {
        positions.Edit();
        positions.setField(
            QStringLiteral("PCNAME"),
            vb::Variant(QStringLiteral("ALT ") +
                        vb::CStr(positions.field(QStringLiteral("PCNAME"))).trimmed()));
        positions.Update();
    }
    for (const QString& table : {QStringLiteral("CCLIST"), QStringLiteral("CCRATES")}) {
        dao::Recordset rs = db.table(table);
        for (; !rs.EOF_(); rs.MoveNext()) {
            rs.Edit();
            const dao::Fields fields = rs.Fields();
            for (int f = 0; f < fields.Count(); ++f) {
                dao::Field rate = fields.Item(f);
                if (rate.Type() == dao::dbSingle)
                    rate = vb::Variant::fromSingle(vb::CSng(rate.Value()) + 5.0f);
            }
            rs.Update();
        }
    }
}

TEST(InvoiceRunListingFaults, AFolderThatCannotBeReadNeverBillsFromTheWrongRates)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    std::vector<std::pair<QString, QString>> headers; // type, bookmark
    {
        testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
        dao::Recordset rs = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            if (vb::CStr(rs.field(QStringLiteral("INVNO"))).startsWith(QLatin1String("NF-2401-")))
                headers.emplace_back(vb::CStr(rs.field(QStringLiteral("INVTYPE"))), rs.Bookmark());
        }
    }
    ASSERT_EQ(headers.size(), 8u);
    auto invoiceOf = [&](const std::pair<QString, QString>& h) {
        return SampleInvoice(l, h.second,
                             l.dataDiskPath + QStringLiteral("/NF2401") + h.first +
                                 QStringLiteral(".txt"));
    };
    // The files billed from MAIN.mdb's rates.
    std::map<QString, QByteArray> fromMain;
    for (const auto& h : headers)
        fromMain[h.first] = invoiceOf(h).run().file;
    for (const sample::JobSite& site : l.sites)
        addAlternateRates(site);

    for (const auto& h : headers) {
        const QString& type = h.first;
        SCOPED_TRACE(type.toStdString());
        SampleInvoice invoice = invoiceOf(h);
        testsupport::ListingFaults listings;
        const Outcome good = invoice.run([&] { listings.restart(); });
        ASSERT_TRUE(good.complete);
        ASSERT_TRUE(good.boxes.empty()) << good.boxes.front();
        if (type == QLatin1String("L") || type == QLatin1String("B")) {
            // The alternate rates show in the file.
            ASSERT_NE(good.file, fromMain[type]);
        }
        const int count = listings.count();
        ASSERT_GT(count, 0);
        for (int n = 1; n <= count; ++n) {
            const QByteArray oldFile = invoice.fileBytes();
            const std::pair<double, double> oldTotals = invoice.totals();
            const Outcome got = invoice.run([&] { listings.failNth(n); });
            SCOPED_TRACE("listing " + std::to_string(n) + " of " + std::to_string(count) + ": " +
                         listings.failed().toStdString());
            EXPECT_FALSE(listings.failed().isEmpty());
            if (got.complete) {
                EXPECT_EQ(got.file, good.file);
                EXPECT_EQ(got.totals, good.totals);
                EXPECT_TRUE(got.boxes.empty()) << got.boxes.front();
                continue;
            }
            // Told in one box, and nothing changed.
            EXPECT_EQ(got.file, oldFile);
            EXPECT_EQ(got.totals, oldTotals);
            EXPECT_EQ(got.boxes.size(), 1u);
            for (const PromptCall& box : got.boxes) {
                EXPECT_EQ(box.buttons(), vb::vbOKOnly) << box;
                EXPECT_EQ(box.icon(), vb::vbCritical) << box;
            }
        }
    }
}

} // namespace
