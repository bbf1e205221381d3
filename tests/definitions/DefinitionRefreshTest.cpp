// The refresh of the wanted definitions without its window: masters read into
// NEWDEF and NEWINDEXES, the definition replaced only as a whole, and the
// network lists copied.

#include "definitions/DefinitionRefresh.h"

#include "DefinitionsFixture.h"
#include "platform/dao/FaultSeam.h"
#include "support/ListingFaults.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <functional>

using definitions::DefinitionRefresh;
using deftest::DefinitionsFolder;

namespace {

// Stands in for the refresh's window: it keeps the names of the tables shown, counts yields,
// collects each error as "place number description" so tests can match its start, and hands back
// `net` as the network database.
struct Host : definitions::RefreshHost
{
    QString net;
    QStringList tablesShown;
    // Called on each yield after the count is raised, so a test can act in the middle of a run,
    // for example by cancelling it.
    std::function<void()> onYield;
    int yields = 0;
    QStringList errors;
    void showDatabase(const QString&, const QString&) override {}
    void showTable(const QString& name) override { tablesShown << name; }
    void showField(const QString&) override {}
    void showIndex(const QString&) override {}
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }
    QString networkDatabase() override { return net; }
    void errorMessage(const QString& p, int n, const QString& d) override
    {
        // Place, number and description joined by single spaces, e.g. "frmDBURefresh 75 ...",
        // which is why the tests match a leading "place number " with its trailing blank.
        errors << p + QStringLiteral(" ") + QString::number(n) + QStringLiteral(" ") + d;
    }
};

class RefreshTest : public ::testing::Test
{
protected:
    RefreshTest()
    {
        // Two masters are made: ONE holds Orders (OrderNo, Note and eleven Integer fields with an
        // index Wide over all eleven) plus a MsysLocal table, and OTHERNAME holds T2 with a
        // primary key on A.
        folder.mkdir(QStringLiteral("drive_c/MASTERS"));
        QString eleven;
        QString keys;
        // k is padded to two digits, giving fields K01..K11 and the key list "K01, K02, ..., K11"
        // for the index Wide.
        for (int k = 1; k <= 11; ++k) {
            eleven += QStringLiteral("  field K%1 Integer\n").arg(k, 2, 10, QLatin1Char('0'));
            keys += (k > 1 ? QStringLiteral(", ") : QString()) +
                    QStringLiteral("K%1").arg(k, 2, 10, QLatin1Char('0'));
        }
        folder.target(QStringLiteral("drive_c/MASTERS/ONE.mdb"),
                      QStringLiteral("table Orders\n  field OrderNo Long\n  field Note Text 30\n") +
                          eleven + QStringLiteral("  index Wide : ") + keys + QStringLiteral("\n") +
                          QStringLiteral("table MsysLocal\n  field X Long\n  index X : X\n"));
        folder.target(QStringLiteral("drive_c/MASTERS/OTHERNAME.mdb"),
                      QStringLiteral("table T2\n  field A Long\n  index PrimaryKey primary : A\n"));
        // The network database carries a MODULES and a USERACCESSITEMS table; no rows are put in
        // here, so each test adds the rows it needs.
        net = folder.temp().createFromText(
            QStringLiteral("ZULNET.mdb"),
            QStringLiteral("table MODULES\n  field MODULEID Text 5\n  field MODULENAME Text 50\n  "
                           "index MODULES : MODULEID\n"
                           "table USERACCESSITEMS\n  field UAITAG Long\n  field MODULEID Text 5\n  "
                           "field UAICODE Text 20\n"
                           "  field Desc Text 100\n  field FORMNAME Text 64\n  index "
                           "USERACCESSITEMS : UAITAG\n"),
            QStringLiteral("drive_c/NET"));
        host.net = net;
        // A wanted definition from before.
        testdb::addRows(
            folder.zuldef(), QStringLiteral("NEWDEF"),
            {QStringLiteral("DBNAME"), QStringLiteral("TNAME")},
            {{vb::Variant(QStringLiteral("OLD")), vb::Variant(QStringLiteral("KEPT"))}});
    }
    // Each entry gives DBNAME, FILLLOC and ALTDBNAME as Latin-1 text, and every row gets the same
    // DBDESC "desc".
    void
    databases(const std::vector<std::array<const char*, 3>>& rows) // DBNAME, FILLLOC, ALTDBNAME
    {
        std::vector<testdb::Row> values;
        for (const auto& r : rows)
            values.push_back(
                {vb::Variant(QString::fromLatin1(r[0])), vb::Variant(QString::fromLatin1(r[1])),
                 vb::Variant(QString::fromLatin1(r[2])), vb::Variant(QStringLiteral("desc"))});
        testdb::addRows(folder.zuldef(), QStringLiteral("DATABASES"),
                        {QStringLiteral("DBNAME"), QStringLiteral("FILLLOC"),
                         QStringLiteral("ALTDBNAME"), QStringLiteral("DBDESC")},
                        values);
    }
    // Reads `fields` of every row of `table` in the definitions database and joins each row with
    // '|', writing "<null>" for a null, e.g. "ONE|ORDERS|ORDERNO|4|4|0".
    QStringList column(const QString& table, const QStringList& fields) const
    {
        QStringList out;
        for (const testdb::Row& r : testdb::readRows(folder.zuldef(), table, fields)) {
            QStringList parts;
            for (const vb::Variant& v : r)
                parts << (v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
            out << parts.join(QLatin1Char('|'));
        }
        return out;
    }
    // Every listing of a refresh of two masters failed in turn with `cause`: the
    // refresh ends as without the fault, or is told once with an error starting
    // as one of `errors` and keeps the previous definition. `told`, when given,
    // counts the refreshes told.
    void sweepMasterListings(int cause, const QStringList& errors, int* told = nullptr)
    {
        databases({{"ONE", "C:\\MASTERS", ""}, {"TWO", "C:\\MASTERS", "othername"}});
        const QStringList fields{QStringLiteral("DBNAME"), QStringLiteral("TNAME"),
                                 QStringLiteral("FNAME")};
        // The first refresh runs with no listing failed: its NEWDEF rows are the expected result,
        // and the listings it makes give the count that the loop below fails one at a time.
        testsupport::ListingFaults listings(cause);
        {
            // The scope ends this refresh before the definition is read.
            DefinitionRefresh r(host);
            r.Refresh();
            ASSERT_TRUE(r.replaced());
        }
        const QStringList refreshed = column(QStringLiteral("NEWDEF"), fields);
        const int count = listings.count();
        ASSERT_GT(count, 0);
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE("listing " + std::to_string(n) + " of " + std::to_string(count));
            // A row only a kept definition still has.
            testdb::addRows(
                folder.zuldef(), QStringLiteral("NEWDEF"),
                {QStringLiteral("DBNAME"), QStringLiteral("TNAME")},
                {{vb::Variant(QStringLiteral("MARK")), vb::Variant(QString::number(n))}});
            host.errors.clear();
            listings.failNth(n);
            DefinitionRefresh r(host);
            r.Refresh();
            listings.putBack(); // a folder moved away is back before the definition is read
            SCOPED_TRACE(listings.failed().toStdString());
            EXPECT_FALSE(listings.failed().isEmpty());
            EXPECT_FALSE(r.running());
            QStringList now = column(QStringLiteral("NEWDEF"), fields);
            const bool kept = now.contains(QStringLiteral("MARK|%1|<null>").arg(n));
            // Every MARK row goes, including those that earlier kept runs left, so `now` can be
            // compared with the clean rows whichever way the run ended.
            now.removeIf([](const QString& row) { return row.startsWith(QLatin1String("MARK|")); });
            // No error told means the fault was absorbed: the run must have replaced NEWDEF, and
            // this run's mark with it.
            if (host.errors.isEmpty()) {
                EXPECT_TRUE(r.replaced());
                EXPECT_FALSE(kept);
            } else {
                if (told)
                    ++*told;
                ASSERT_EQ(host.errors.size(), 1);
                EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const QString& lead) {
                    return host.errors[0].startsWith(lead);
                })) << host.errors[0].toStdString();
                EXPECT_FALSE(r.replaced());
                EXPECT_TRUE(kept);
            }
            // The rows other than the marks always match the clean run: a replacement writes the
            // same masters again, and a kept definition is the one the last successful run wrote.
            EXPECT_EQ(now, refreshed);
        }
    }
    DefinitionsFolder folder;
    Host host;
    QString net;
    testsupport::ScriptedPrompter prompter;
};

TEST_F(RefreshTest, ReadsEveryMasterIntoTheWantedDefinition)
{
    // The names carry blanks and lower case, and "two" and "three" are both read from OTHERNAME, "
    // othername " being trimmed.
    databases({{" one ", "C:\\MASTERS", ""},
               {"two", "C:\\MASTERS", " othername "},
               {"three", "C:\\MASTERS", "othername"}});
    DefinitionRefresh r(host);
    r.Refresh();
    EXPECT_TRUE(r.replaced());
    EXPECT_EQ(r.endText1, QStringLiteral("Finished"));
    EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();

    const QStringList def =
        column(QStringLiteral("NEWDEF"),
               {QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("FNAME"),
                QStringLiteral("FSIZE"), QStringLiteral("FTYPE"), QStringLiteral("OPOS")});
    // In the order of the index DATABASES: ONE's Orders, then THREE and TWO,
    // both read from the one master OTHERNAME under their own names.
    ASSERT_EQ(def.size(), 13 + 1 + 1);
    // Names go into NEWDEF in upper case; a Long reads FSIZE 4, FTYPE 4, and Text 30 reads FSIZE
    // 30, FTYPE 10, with OPOS counting from 0.
    EXPECT_EQ(def[0], QStringLiteral("ONE|ORDERS|ORDERNO|4|4|0"));
    EXPECT_EQ(def[1], QStringLiteral("ONE|ORDERS|NOTE|30|10|1"));
    EXPECT_EQ(def[13], QStringLiteral("THREE|T2|A|4|4|0"));
    EXPECT_EQ(def[14], QStringLiteral("TWO|T2|A|4|4|0"));
    // No KEPT row means the previous definition was replaced as a whole.
    EXPECT_TRUE(def.filter(QStringLiteral("KEPT")).isEmpty());

    QStringList fields{QStringLiteral("DBNAME"), QStringLiteral("TNAME"), QStringLiteral("IName"),
                       QStringLiteral("KEYSTRING")};
    fields << QStringLiteral("IKEY01") << QStringLiteral("IKEY10");
    const QStringList idx = column(QStringLiteral("NEWINDEXES"), fields);
    // The three rows are ONE's Wide and the primary keys of THREE and TWO; MsysLocal's index X
    // gives no row.
    ASSERT_EQ(idx.size(), 3);
    // KEYSTRING joins all eleven keys, but only ten key columns exist, so IKEY10 holds K10 and K11
    // appears only in KEYSTRING.
    EXPECT_EQ(idx[0], QStringLiteral("ONE|Orders|Wide|K01K02K03K04K05K06K07K08K09K10K11|K01|K10"));
    // A one-key index fills IKEY10 with 20 blanks rather than leaving it empty or null.
    EXPECT_EQ(idx[1], QStringLiteral("THREE|T2|PrimaryKey|A|A|") + QString(20, QLatin1Char(' ')));
    // The engine's own tables show in the index pass but add no row.
    EXPECT_TRUE(host.tablesShown.contains(QStringLiteral("MsysLocal")));
}

TEST_F(RefreshTest, AMissingMasterKeepsThePreviousDefinition)
{
    databases({{"ONE", "C:\\MASTERS", ""}, {"GONE", "C:\\MASTERS", ""}});
    // The run may show only this box for GONE; a second box or another text fails the test.
    prompter.expectMessage(QStringLiteral("Cannot Locate Target"),
                           QStringLiteral("Cannot Locate Target Database: C:\\MASTERS\\GONE.mdb"),
                           vb::vbInformation);
    DefinitionRefresh r(host);
    r.Refresh();
    EXPECT_FALSE(r.replaced());
    // ONE was read fine, yet only the previous OLD row remains, because one missing master keeps
    // the whole definition.
    EXPECT_EQ(column(QStringLiteral("NEWDEF"), {QStringLiteral("DBNAME")}),
              QStringList{QStringLiteral("OLD")});
    // Nobody cancelled: the run went to its end and says what it left.
    EXPECT_EQ(r.endText1, QStringLiteral("Finished"));
    EXPECT_EQ(r.endText2, QStringLiteral("Database Definitions Were Not Refreshed."));
    EXPECT_TRUE(host.errors.isEmpty());
}

// A master's folder that cannot be listed is not a missing master: the refresh
// ends with the folder's error and keeps the previous definition, whichever
// listing of the run fails. (A "Cannot Locate Target" box would fail the test.)
TEST_F(RefreshTest, AFolderThatCannotBeListedEndsTheRefreshAndKeepsTheDefinition)
{
    int told = 0;
    // EIO on each listing in turn; `told` must come out above zero, so at least one failed listing
    // is reported as error 75.
    sweepMasterListings(EIO, {QStringLiteral("frmDBURefresh 75 ")}, &told);
    EXPECT_GT(told, 0);
}

// Nor is a master's folder renamed away once its listing has read it, before
// the master found there is examined: its error is 76, or the engine's 3044 for
// a master opened through a folder that is not there.
TEST_F(RefreshTest, AFolderMovedAwayAfterItsListingIsNotAMissingMaster)
{
    // No count is taken here, so a run may absorb the moved folder or report it, as long as any
    // report is 76 or 3044.
    sweepMasterListings(testsupport::kMovedAway, {QStringLiteral("frmDBURefresh 76 "),
                                                  QStringLiteral("frmDBURefresh 3044 ")});
}

TEST_F(RefreshTest, CancelKeepsThePreviousDefinitionAndStillCopiesTheNetworkLists)
{
    databases({{"ONE", "C:\\MASTERS", ""}, {"TWO", "C:\\MASTERS", "OTHERNAME"}});
    // UAITAG 2 goes in before 1 and the row for tag 1 has a null MODULEID, to check the order of
    // the copy and that the null survives.
    testdb::addRows(
        net, QStringLiteral("USERACCESSITEMS"),
        {QStringLiteral("UAITAG"), QStringLiteral("MODULEID"), QStringLiteral("UAICODE")},
        {{testdb::Lng(2), vb::Variant(QStringLiteral("I")), vb::Variant(QStringLiteral("B"))},
         {testdb::Lng(1), testdb::Null(), vb::Variant(QStringLiteral("A"))}});
    testdb::addRows(net, QStringLiteral("MODULES"),
                    {QStringLiteral("MODULEID"), QStringLiteral("MODULENAME")},
                    {{vb::Variant(QStringLiteral("I")), vb::Variant(QStringLiteral("Invoicing"))}});
    DefinitionRefresh r(host);
    // Cancel is asked for at the first yield; the lambda holds `r` by reference, and `r` outlives
    // the run.
    host.onYield = [&r] { r.cancel(); };
    r.Refresh();
    // Exactly one yield shows the run stopped at the first one.
    EXPECT_EQ(host.yields, 1);
    EXPECT_FALSE(r.replaced());
    EXPECT_EQ(column(QStringLiteral("NEWDEF"), {QStringLiteral("DBNAME")}),
              QStringList{QStringLiteral("OLD")});
    EXPECT_EQ(
        column(QStringLiteral("USERACCESSITEMS"),
               {QStringLiteral("UAITAG"), QStringLiteral("MODULEID"), QStringLiteral("UAICODE")}),
        (QStringList{QStringLiteral("1|<null>|A"), QStringLiteral("2|I|B")}));
    EXPECT_EQ(column(QStringLiteral("MODULES"), {QStringLiteral("MODULENAME")}),
              QStringList{QStringLiteral("Invoicing")});
}

// The definitions database that cannot be opened (damaged, or an engine error at
// the refresh's first statement) ends the refresh with its error, like any other:
// nothing escapes, the refresh is no longer running, and a later one runs whole.
TEST_F(RefreshTest, AnErrorAtTheFirstOpenIsToldAndTheNextRefreshRuns)
{
    databases({{"ONE", "C:\\MASTERS", ""}});
    QFile file(folder.zuldef());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The good bytes are kept so a case that damages the file can put it back before the second
    // refresh.
    const QByteArray good = file.readAll();
    file.close();
    for (const deftest::OpenFault& c : deftest::openFaults()) {
        SCOPED_TRACE(c.name);
        host.errors.clear();
        DefinitionRefresh r(host);
        {
            // The fault is armed only inside this scope, so the second refresh below runs without
            // it.
            dao::testing::FaultScope fault;
            deftest::armOpenFault(c, folder.zuldef());
            EXPECT_NO_THROW(r.Refresh());
            // A case either damages the file or must have made its fault fire, or it would check
            // nothing.
            EXPECT_TRUE(c.damaged || dao::testing::fired());
        }
        EXPECT_FALSE(r.running());
        ASSERT_EQ(host.errors.size(), 1);
        EXPECT_TRUE(host.errors[0].startsWith(QStringLiteral("frmDBURefresh ") +
                                              QString::number(c.number) + QStringLiteral(" ")))
            << host.errors[0].toStdString();
        // An error here leaves endText1 empty, unlike a missing master, which still ends
        // "Finished".
        EXPECT_TRUE(r.endText1.isEmpty());
        EXPECT_FALSE(r.replaced());

        if (c.damaged) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(good);
            file.close();
        }
        host.errors.clear();
        // The same object runs again and must replace the definition whole, so the failed run left
        // nothing half set.
        r.Refresh();
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.replaced());
        EXPECT_EQ(r.endText1, QStringLiteral("Finished"));
    }
}

TEST_F(RefreshTest, AListThatCannotBeEmptiedIsToldAndNeitherListChanges)
{
    struct Case
    {
        const char* table;
        const char* message;
    };
    for (const Case& c :
         {Case{"MODULES", "Cannot Refresh Network Modules List"},
          Case{"USERACCESSITEMS", "Cannot Refresh Network User Access Items List"}}) {
        SCOPED_TRACE(c.table);
        // Each case gets a fresh definitions folder with its own MODULES and USERACCESSITEMS rows,
        // so nothing from the first case is left for the second.
        DefinitionsFolder own; // each case in a folder of its own
        testdb::addRows(own.zuldef(), QStringLiteral("MODULES"), {QStringLiteral("MODULEID")},
                        {{vb::Variant(QStringLiteral("OLDM"))}});
        testdb::addRows(own.zuldef(), QStringLiteral("USERACCESSITEMS"), {QStringLiteral("UAITAG")},
                        {{testdb::Lng(9)}});
        // The network's MODULES gets NEWM, so a copy that went through would replace OLDM.
        testdb::addRows(net, QStringLiteral("MODULES"), {QStringLiteral("MODULEID")},
                        {{vb::Variant(QStringLiteral("NEWM"))}});
        dao::testing::FaultScope fault;
        // Writes to this table alone fail with a disk error, so emptying it fails.
        dao::testing::failWriteTo(QString::fromLatin1(c.table), dao::errDiskIO);
        // What emptying the table shows, then what the refresh makes of it.
        prompter.expectMessage(QStringLiteral("Error: vqZap"),
                               QStringLiteral("Cannot Empty the Table: ") +
                                   QString::fromLatin1(c.table) +
                                   QStringLiteral("\r\nError: Disk or network error."),
                               vb::vbCritical + vb::vbOKOnly);
        prompter.expectMessage(QStringLiteral("Cannot Refresh"), QString::fromLatin1(c.message),
                               vb::vbCritical + vb::vbOKOnly);
        DefinitionRefresh r(host);
        r.Refresh();
        EXPECT_TRUE(dao::testing::fired());
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join(QLatin1Char('\n')).toStdString();
        // No error reaches the host, and bolRefresh ends false.
        EXPECT_FALSE(r.bolRefresh);
        EXPECT_EQ(
            testdb::readRows(own.zuldef(), QStringLiteral("MODULES"), {QStringLiteral("MODULEID")})
                .size(),
            1u);
        EXPECT_EQ(vb::CStr(testdb::readRows(own.zuldef(), QStringLiteral("MODULES"),
                                            {QStringLiteral("MODULEID")})[0][0]),
                  QStringLiteral("OLDM"));
        // Whichever table failed, both copies keep their rows: MODULES still holds only OLDM and
        // USERACCESSITEMS its single row.
        EXPECT_EQ(testdb::countRows(own.zuldef(), QStringLiteral("USERACCESSITEMS")), 1);
    }
}

TEST_F(RefreshTest, AnEmptyNetworkListEmptiesTheCopy)
{
    // The network's USERACCESSITEMS has no rows in this fixture, so copying it must remove the row
    // for tag 9.
    testdb::addRows(folder.zuldef(), QStringLiteral("USERACCESSITEMS"), {QStringLiteral("UAITAG")},
                    {{testdb::Lng(9)}});
    DefinitionRefresh r(host);
    r.Refresh();
    EXPECT_EQ(testdb::countRows(folder.zuldef(), QStringLiteral("USERACCESSITEMS")), 0);
}

} // namespace
