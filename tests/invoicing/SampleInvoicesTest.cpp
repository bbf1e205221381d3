// The sample folder's lump-sum, materials and payables invoices, created end to end
// as a user would from the register: complete files with a line group per item.

#include "invoicing/InvoiceRun.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(SampleInvoices, LumpSumMaterialsAndPayablesCarryEveryItem)
{
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    dao::Recordset headers = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
    const std::map<QString, int> groups = {{"S", 4}, {"M", 5}, {"A", 2}};
    int seen = 0;
    for (headers.MoveFirst(); !headers.EOF_(); headers.MoveNext()) {
        const QString type = vb::CStr(headers.field(QStringLiteral("INVTYPE")));
        // the headers of the sample's month, not the register's examples
        if (!groups.count(type) ||
            !vb::CStr(headers.field(QStringLiteral("INVNO"))).startsWith(QLatin1String("NF-2401-")))
            continue;
        ++seen;
        SCOPED_TRACE(type.toStdString());
        testsupport::ScriptedPrompter prompts; // the sample asks nothing
        invoicing::InvoiceRun run;
        run.load(l.dataPath, headers.Bookmark());
        run.CreateInvoice();
        QFile f(l.dataDiskPath + QStringLiteral("/NF2401") + type + QStringLiteral(".txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        EXPECT_EQ(
            lines.filter(QRegularExpression(QStringLiteral("^SD\\|100\\.00\\|[^|]+\\|"))).size(),
            groups.at(type)); // every line found its cost object
        EXPECT_GT(run.state.dblINVTOTAL, 0.0);
    }
    EXPECT_EQ(seen, 3);
}

// The sample's eight invoices of January, each written as a user creates it
// from the register and compared byte for byte with its expected file.
TEST(SampleInvoices, EveryTypeMatchesItsExpectedFileByteForByte)
{
    const QString expectedDir =
        QDir(testdb::schemaDir() + QStringLiteral("/../tests/support/golden/sample"))
            .absolutePath();
    testdb::SampleFolder sample;
    const sample::Layout& l = sample.layout();
    testdb::OpenDb qox(l.dataDiskPath + QStringLiteral("/ZULQOX.MDB"));
    dao::Recordset headers = qox.table(QStringLiteral("INVLIST"), QStringLiteral("INVTAG"));
    QString types;
    for (headers.MoveFirst(); !headers.EOF_(); headers.MoveNext()) {
        const QString type = vb::CStr(headers.field(QStringLiteral("INVTYPE")));
        if (!vb::CStr(headers.field(QStringLiteral("INVNO"))).startsWith(QLatin1String("NF-2401-")))
            continue;
        types += type;
        SCOPED_TRACE(type.toStdString());
        testsupport::ScriptedPrompter prompts; // the sample asks nothing
        invoicing::InvoiceRun run;
        run.load(l.dataPath, headers.Bookmark());
        run.CreateInvoice();
        EXPECT_TRUE(run.state.bolContinue);
        const QString name = QStringLiteral("NF2401") + type + QStringLiteral(".txt");
        QFile written(l.dataDiskPath + QLatin1Char('/') + name);
        QFile expected(expectedDir + QLatin1Char('/') + name);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expected.fileName().toStdString();
        const QByteArray got = written.readAll();
        const QByteArray want = expected.readAll();
        // Line by line first, so that a difference shows where it is.
        EXPECT_EQ(got.split('\n'), want.split('\n'));
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(types, QStringLiteral("LPCBEMAS"));
}

} // namespace
