// The error box and the company/job number control, as the lump-sum window
// and the library's field-error procedures use them.

#include "platform/controls/zqCoJobNumber.h"
#include "platform/controls/zqErrorBox.h"
#include "platform/forms/Form.h"
#include "support/db/TestDatabases.h"
#include "support/forms/UserActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

using controls::zqCoJobNumber;
using controls::zqErrorBox;
using testdb::Int;

// Entries are keyed by the field id passed as the second argument: a repeated id keeps a single
// entry, ErrorText joins the messages in the order added with CRLF between them, and FirstErrorId
// is the id of the earliest entry still held, 0 when there is none.
TEST(zqErrorBox, KeepsOneEntryPerFieldInTheOrderAdded)
{
    zqErrorBox box(nullptr, QStringLiteral("zqErrorBox1"));
    EXPECT_FALSE(box.HasErrors());
    EXPECT_EQ(box.FirstErrorId(), 0);
    EXPECT_EQ(box.ErrorText(), QString());

    box.AddError(QStringLiteral("Invalid Date"), 8);
    box.AddError(QStringLiteral("Cannot Find Cost Code A: 12"), 3);
    box.AddError(QStringLiteral("Invalid Date"), 8); // the same field again: one entry
    EXPECT_EQ(box.ErrorCount(), 2);
    EXPECT_EQ(box.FirstErrorId(), 8);
    EXPECT_EQ(box.ErrorText(), QStringLiteral("Invalid Date\r\nCannot Find Cost Code A: 12"));

    // Removing id 8 leaves only the entry for id 3, which becomes the first.
    box.setRemoveError(8);
    EXPECT_TRUE(box.HasErrors());
    EXPECT_EQ(box.FirstErrorId(), 3);
    box.setRemoveError(5); // a field with no entry: nothing happens
    EXPECT_EQ(box.ErrorCount(), 1);
    // Only a true argument empties the box; false leaves the remaining entry in place.
    box.setClearErrors(false);
    EXPECT_TRUE(box.HasErrors());
    box.setClearErrors(true);
    EXPECT_FALSE(box.HasErrors());
}

namespace {

// Builds a MAIN.mdb under SITE1 holding two companies with one job each; site is the folder
// containing it, which the tests hand to setDataPath.
class CoJobTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mainDb =
            dir.create(QStringLiteral("MAIN.mdb"), {"COLIST", "JOBLIST"}, QStringLiteral("SITE1"));
        site = QFileInfo(mainDb).absolutePath();
        testdb::addRows(mainDb, QStringLiteral("COLIST"), {"CONO", "CONAME"},
                        {{Int(1), "ACME CONSTRUCTION"}, {Int(2), "BETA"}});
        // Job numbers are stored right-aligned in eight characters: A1234 carries three leading
        // blanks and 250 carries five.
        testdb::addRows(mainDb, QStringLiteral("JOBLIST"), {"CONO", "JOBNO", "JOBNAME"},
                        {{Int(1), "   A1234", "NORTH PLANT"}, {Int(2), "     250", "DAM"}});
    }
    testdb::TempFolder dir;
    QString mainDb;
    QString site;
};

} // namespace

TEST_F(CoJobTest, TellsWhetherThePairExistsAtTheJobSite)
{
    zqCoJobNumber c(nullptr, QStringLiteral("zqCoJobNumber1"));
    c.setDataPath(site);
    // Each case sets a company and a typed job number, and states whether PairValid should find
    // that pair in JOBLIST.
    struct Case
    {
        qint16 company;
        const char* job;
        bool valid;
    } cases[] = {
        {1, "A1234", true},    {1, "a1234", true},  // a character job number is upper case
        {1, "   A1234", true}, {2, "A1234", false}, // the job belongs to another company
        {3, "A1234", false},                        // no such company
        {2, "250", true},      {0, "250", false},   {1, "", false},
    };
    for (const Case& k : cases) {
        c.setCompanyNumber(k.company);
        c.setJobNumber(QString::fromLatin1(k.job));
        EXPECT_EQ(c.PairValid(), k.valid) << k.company << " " << k.job;
    }
    c.setCompanyNumber(1);
    c.setJobNumber(QStringLiteral("a1234"));
    // The typed a1234 reads back upper-cased and padded on the left to the default width of eight,
    // matching the stored JOBNO.
    EXPECT_EQ(c.JobNumber(), QStringLiteral("   A1234"));
    EXPECT_EQ(c.companyName(), QStringLiteral("ACME CONSTRUCTION"));
    EXPECT_EQ(c.jobName(), QStringLiteral("NORTH PLANT"));

    // A job site whose MAIN.mdb cannot be found, or is no database, has no
    // valid pair.
    QDir(dir.path()).mkpath(QStringLiteral("FOREIGN"));
    QFile foreign(dir.filePath(QStringLiteral("FOREIGN/MAIN.mdb")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a database\n");
    foreign.close();
    // NOWHERE has no MAIN.mdb at all and FOREIGN holds a text file under that name; both must fail
    // the lookup.
    for (const char* folder : {"NOWHERE", "FOREIGN"}) {
        SCOPED_TRACE(folder);
        c.setDataPath(dir.filePath(QString::fromLatin1(folder)));
        EXPECT_FALSE(c.PairValid());
        // A failed lookup reports the company name as ten question marks.
        EXPECT_EQ(c.companyName(), QStringLiteral("??????????"));
    }
}

TEST_F(CoJobTest, TheUserTypesThePairWhileEditing)
{
    // A job site whose job numbers are numeric, six wide.
    const QString sys =
        dir.create(QStringLiteral("ZULSYS.mdb"), {"SYSSETTINGS"}, QStringLiteral("SITE1"));
    // A ZULSYS.mdb beside MAIN.mdb makes job numbers numeric and six wide, which setDataPath picks
    // up, as the size check below shows.
    testdb::addRows(sys, QStringLiteral("SYSSETTINGS"), {"JOBNOSIZE", "JOBNOTYPE"},
                    {{Int(6), "N"}});
    testdb::addRows(mainDb, QStringLiteral("JOBLIST"), {"CONO", "JOBNO", "JOBNAME"},
                    {{Int(1), "    42", "SMALL JOB"}});

    forms::Form w;
    auto* c = new zqCoJobNumber(&w, QStringLiteral("zqCoJobNumber1"));
    c->setDataPath(site);
    EXPECT_EQ(c->jobNumberSize(), 6);
    w.Show();
    testsupport::focus(c->companyField());
    testsupport::type(c->companyField(), QStringLiteral("1"));
    EXPECT_EQ(c->companyField()->text(), QString()) << "closed while not editing";

    c->setEditing(true);
    testsupport::type(c->companyField(), QStringLiteral("1"));
    // Return in the company field moves focus on to the job field.
    testsupport::key(c->companyField(), Qt::Key_Return);
    EXPECT_EQ(testsupport::focused(), c->jobField());
    // As a numeric job number, 042 is taken as 42 and right-aligned in six characters, giving four
    // blanks then 42, which is how the added JOBLIST row stores it.
    testsupport::type(c->jobField(), QStringLiteral("042"));
    testsupport::key(c->jobField(), Qt::Key_Tab);
    EXPECT_EQ(c->CompanyNumber(), 1);
    EXPECT_EQ(c->JobNumber(), QStringLiteral("    42"));
    EXPECT_TRUE(c->PairValid());
    EXPECT_EQ(c->jobName(), QStringLiteral("SMALL JOB"));

    // A job site without settings takes the whole default size again.
    c->setDataPath(dir.filePath(QStringLiteral("NOWHERE")));
    EXPECT_EQ(c->jobNumberSize(), 8);
    // The field's maximum length is reset along with the width, so typing is capped at eight
    // characters again.
    EXPECT_EQ(c->jobField()->maxLength(), 8);
    w.Unload();
}
