// One folder listing that fails, at each listing of whole runs of every invoice
// type of the sample folder, whose job sites keep an alternate rate structure
// (ZULARS.MDB) beside MAIN.mdb; the listing fails as a folder that cannot be read
// (EIO) or as one that is not there for that moment (ENOENT: renamed away and
// back), or it reads its folder, which is renamed away before the names it listed
// are examined. A run completes with exactly the fault-free file and totals, or
// tells why it failed, with the folder's error, and keeps the earlier file and
// totals: it never bills from MAIN.mdb's rates because it could not see
// ZULARS.MDB, and never calls a folder it could not read a missing file.

#include "SampleInvoiceRun.h"
#include "support/ListingFaults.h"

#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using invtest::RunOutcome;
using invtest::SampleInvoice;
using testsupport::PromptCall;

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

// Every listing of every sample run failed in turn with `error` (with `onward`,
// that listing and every one after it); `stopped` judges the one box of a run
// that did not complete.
void sweepListings(int error, bool onward, const std::function<void(const PromptCall&)>& stopped)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    const std::vector<invtest::SampleHeader> headers = invtest::sampleHeaders(l);
    ASSERT_EQ(headers.size(), 8u);
    // The files billed from MAIN.mdb's rates.
    std::map<QString, QByteArray> fromMain;
    for (const invtest::SampleHeader& h : headers)
        fromMain[h.type] = SampleInvoice(l, h).run().file;
    for (const sample::JobSite& site : l.sites)
        addAlternateRates(site);

    for (const invtest::SampleHeader& h : headers) {
        const QString& type = h.type;
        SCOPED_TRACE(type.toStdString());
        const SampleInvoice invoice(l, h);
        testsupport::ListingFaults listings(error);
        const RunOutcome good = invoice.run([&] { listings.restart(); });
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
            // A folder moved away is back before the outcome is read.
            const RunOutcome got = invoice.run(
                [&] {
                    if (onward)
                        listings.failFrom(n);
                    else
                        listings.failNth(n);
                },
                [&] { listings.putBack(); });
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
                stopped(box);
            }
        }
    }
}

// Whether the box calls something missing: a file, or the engine's 3024.
bool saysMissingFile(const PromptCall& box)
{
    return box.prompt.contains(QStringLiteral("Cannot Find File")) ||
           box.prompt.contains(QStringLiteral("3024")) ||
           box.prompt.contains(QStringLiteral("Could not find file"));
}

// The folder's error: the files layer's 76, or the engine's 3044 when a database
// is opened through it; never a missing file.
void saysFolderNotThere(const PromptCall& box)
{
    EXPECT_TRUE(box.prompt.contains(QStringLiteral("Error Number: 76")) ||
                box.prompt.contains(QStringLiteral("Error Number: 3044")))
        << box;
    EXPECT_FALSE(saysMissingFile(box)) << box;
}

// An I/O error and a refusal alike: the folder is there but cannot be read.
TEST(InvoiceRunListingFaults, AFolderThatCannotBeReadNeverBillsFromTheWrongRates)
{
    for (const int error : {EIO, EACCES}) {
        SCOPED_TRACE(error == EIO ? "EIO" : "EACCES");
        sweepListings(error, false, [](const PromptCall& box) {
            EXPECT_TRUE(box.prompt.contains(QStringLiteral("Error Number: 75"))) << box;
            EXPECT_FALSE(saysMissingFile(box)) << box;
        });
    }
}

TEST(InvoiceRunListingFaults, AFolderThatIsNotThereForAMomentNeverBillsFromTheWrongRates)
{
    sweepListings(ENOENT, false, saysFolderNotThere);
}

// The listing sees ZULARS.MDB, the examination of it finds no folder: that is
// the folder's error, not a job site without alternate rates.
TEST(InvoiceRunListingFaults, AFolderMovedAwayWhileListedNeverBillsFromTheWrongRates)
{
    sweepListings(testsupport::kMovedAway, false, saysFolderNotThere);
}

TEST(InvoiceRunListingFaults, AFolderThatStaysAwayNeverBillsFromTheWrongRates)
{
    sweepListings(ENOENT, true, saysFolderNotThere);
}

} // namespace
