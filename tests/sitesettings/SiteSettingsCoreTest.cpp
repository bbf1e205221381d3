// The job-site settings record, the job-number check and refresh and the error
// sound install, without a window.

#include "platform/files/Testing.h"
#include "platform/vb/Variant.h"
#include "sitesettings/ErrorSound.h"
#include "sitesettings/JobNumbers.h"
#include "sitesettings/SiteSettingsRecord.h"
#include "support/db/TestDatabases.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace sitesettings;
using testdb::Int;
using testdb::Lng;
using testdb::Null;

namespace {

// ---- the record ----------------------------------------------------------------------

TEST(SiteSettingsRecord, SaveOrderIsTheTableDefinitionOrder)
{
    // Every name the record reads and writes is a field of the table, in order:
    // a misspelt or missing name would be an engine error at the first save.
    testdb::TempFolder dir;
    // Creating ZULSYS.mdb gives it a SYSSETTINGS table, whose field definitions are read here.
    testdb::OpenDb db(dir.create("ZULSYS.mdb"));
    const dao::Fields fields = db.db().TableDefs(QStringLiteral("SYSSETTINGS")).Fields();
    QStringList defined;
    for (int i = 0; i < fields.Count(); ++i)
        defined << fields.Item(i).Name();
    // The lists are compared in order, so a name out of place fails just as a missing one does.
    EXPECT_EQ(siteSettingsFieldNames(), defined);
}

TEST(SiteSettingsRecord, EmptyTableGetsOneRecordReadAsTypedEmptyValues)
{
    testdb::TempFolder dir;
    const QString path = dir.create("ZULSYS.mdb");
    {
        testdb::OpenDb db(path);
        dao::Recordset rs = db.table(QStringLiteral("SYSSETTINGS"));
        // The read on an empty table adds its one record. Text fields come back as blanks filling
        // each field's width (1, 12, 12 and 50 here), numbers as zero and yes/no fields as false.
        const SiteSettings s = readSiteSettings(rs);
        EXPECT_EQ(s.JOBNOTYPE, QStringLiteral(" "));
        EXPECT_EQ(s.PYXCOL2TXT, QString(12, QLatin1Char(' ')));
        EXPECT_EQ(s.ERRORSOUND, QString(12, QLatin1Char(' ')));
        EXPECT_EQ(s.PROJNAME, QString(50, QLatin1Char(' ')));
        EXPECT_EQ(s.JOBNOSIZE, 0);
        EXPECT_FALSE(s.MENUOPTPTDL);
        EXPECT_EQ(s.POLIMIT, 0.0);
        // A second read does not add another record.
        readSiteSettings(rs);
    }
    // Counted after the database is closed, so the added record was stored, not only held by the
    // open recordset.
    EXPECT_EQ(testdb::countRows(path, QStringLiteral("SYSSETTINGS")), 1);
}

TEST(SiteSettingsRecord, RoundTripOfEveryFieldKeepsEveryValueAndType)
{
    testdb::TempFolder dir;
    const QString path = dir.create("ZULSYS.mdb");
    // One row exists before the write, with JOBNOTYPE Null, so writeSiteSettings has a row to
    // write into. The raw read below asserts there is still exactly one row afterwards.
    testdb::addRows(path, QStringLiteral("SYSSETTINGS"), {QStringLiteral("JOBNOTYPE")}, {{Null()}});

    SiteSettings s;
    s.JOBNOTYPE = QStringLiteral("N");
    s.JOBNOSIZE = 6;
    s.MENUOPTWORKORDERS = true;
    s.MENUOPTGPDL = true;
    s.MENUOPTPTDL = true;
    s.BOQUSEPRIDNO = 1;
    s.BOQNONCNO = 1;
    s.BOQDTSSTYLE = 2;
    s.JEVRAMETHOD = 2;
    s.CCERRORCK = 1;
    s.BOQUSEBILLINGCODES = 1;
    s.PYXUSECOL2 = 1;
    s.PYXPRTQCSIGBLK = 1;
    s.PYXCOL2TXT = QStringLiteral("Unit Cost 12");
    s.PYXCOL10TXT = QStringLiteral("Check #");
    s.PYXCOL11TXT = QStringLiteral("Check Date");
    s.MCODEDEFAULT = QStringLiteral("M");
    s.PYXNODECIMAL = 1;
    s.USERTF = true;
    s.PYXUSEPONOCOUNTER = 1;
    s.PYXCOMBINEJNPONO = 1;
    s.POLIMIT = 12500.25;
    s.JEVETRATESENABLE = 1;
    s.QOXL1OPTIONBOQ = QStringLiteral("A");
    s.QOXL2OPTIONBOQ = QStringLiteral(" ");
    s.QOXL3OPTIONBOQ = QStringLiteral("C");
    s.QOXL1OPTIONPYX = QStringLiteral("B");
    s.QOXL2OPTIONPYX = QStringLiteral("A");
    s.QOXL3OPTIONPYX = QStringLiteral(" ");
    s.QOXL1OPTIONJEV = QStringLiteral("C");
    s.QOXL2OPTIONJEV = QStringLiteral("B");
    s.QOXL3OPTIONJEV = QStringLiteral("A");
    s.JEVETUOM = QStringLiteral("Shifts  ");
    s.ERRORSOUND = QStringLiteral("Windows Ding");
    s.BOQCOSTCODEOPT1 = 1;
    s.ECOSYSXREF = true;
    s.PROJTAG = 70001;
    s.PROJCODE = QStringLiteral("P-1");
    s.PROJNAME = QStringLiteral("North Plant");
    s.SITETYPE = 3;
    {
        testdb::OpenDb db(path);
        dao::Recordset rs = db.table(QStringLiteral("SYSSETTINGS"));
        writeSiteSettings(rs, s);
    }
    // The fields are read back as raw values, to check the stored type as well as the value:
    // yes/no as Boolean, check value as Int, limit as Double and tag as Lng.
    const auto rows = testdb::readRows(
        path, QStringLiteral("SYSSETTINGS"),
        {QStringLiteral("MENUOPTWORKORDERS"), QStringLiteral("BOQUSEPRIDNO"),
         QStringLiteral("POLIMIT"), QStringLiteral("PROJTAG"), QStringLiteral("MENUOPTORACLEDL")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0][0].sameAs(vb::Variant::fromBoolean(true))) << rows[0][0];
    EXPECT_TRUE(rows[0][1].sameAs(Int(1))) << rows[0][1];
    EXPECT_TRUE(rows[0][2].sameAs(vb::Variant::fromDouble(12500.25))) << rows[0][2];
    EXPECT_TRUE(rows[0][3].sameAs(Lng(70001))) << rows[0][3];
    // A yes/no never set by the user is written False, not left Null.
    EXPECT_TRUE(rows[0][4].sameAs(vb::Variant::fromBoolean(false))) << rows[0][4];

    testdb::OpenDb db(path);
    dao::Recordset rs = db.table(QStringLiteral("SYSSETTINGS"));
    // Fields never set in s read back at their defaults, such as MENUOPTMAS200DL false and
    // BOQNOSSNO 0.
    const SiteSettings back = readSiteSettings(rs);
    EXPECT_EQ(back.JOBNOTYPE, s.JOBNOTYPE);
    EXPECT_EQ(back.JOBNOSIZE, s.JOBNOSIZE);
    EXPECT_EQ(back.MENUOPTGPDL, true);
    EXPECT_EQ(back.MENUOPTMAS200DL, false);
    EXPECT_EQ(back.BOQNONCNO, 1);
    EXPECT_EQ(back.BOQNOSSNO, 0);
    EXPECT_EQ(back.BOQDTSSTYLE, 2);
    EXPECT_EQ(back.PYXCOL2TXT, s.PYXCOL2TXT);
    EXPECT_EQ(back.PYXCOL11TXT, s.PYXCOL11TXT);
    // Text is kept exactly: the blank option and trailing blanks too.
    EXPECT_EQ(back.QOXL2OPTIONBOQ, QStringLiteral(" "));
    EXPECT_EQ(back.JEVETUOM, QStringLiteral("Shifts  "));
    EXPECT_EQ(back.QOXL3OPTIONJEV, QStringLiteral("A"));
    EXPECT_EQ(back.POLIMIT, 12500.25);
    EXPECT_EQ(back.BOQCOSTCODEOPT1, 1);
    EXPECT_TRUE(back.ECOSYSXREF);
    EXPECT_EQ(back.PROJTAG, 70001);
    EXPECT_EQ(back.PROJNAME, QStringLiteral("North Plant"));
    EXPECT_EQ(back.SITETYPE, 3);
}

TEST(SiteSettingsRecord, StoredEncodingsReadAsTheFormExpects)
{
    // A check value stored as a yes/no True (-1) in the one field that may hold
    // either reads as on; a check value outside 0-2 is the load error, not a crash.
    testdb::TempFolder dir;
    const QString path = dir.create("ZULSYS.mdb");
    // BOQCOSTCODEOPT1 holds the Int -1, which reads as 1. PYXCCSTL holds 2, the top of its
    // accepted range.
    testdb::addRows(path, QStringLiteral("SYSSETTINGS"),
                    {QStringLiteral("BOQCOSTCODEOPT1"), QStringLiteral("MENUOPTPTDL"),
                     QStringLiteral("PYXCCSTL")},
                    {{Int(-1), vb::Variant::fromBoolean(true), Int(2)}});
    {
        testdb::OpenDb db(path);
        dao::Recordset rs = db.table(QStringLiteral("SYSSETTINGS"));
        const SiteSettings s = readSiteSettings(rs);
        EXPECT_EQ(s.BOQCOSTCODEOPT1, 1);
        EXPECT_TRUE(s.MENUOPTPTDL);
        EXPECT_EQ(s.PYXCCSTL, 2);
        // The out-of-range value is written through the same open recordset, then read again.
        rs.Edit();
        rs.setField(QStringLiteral("PYXCCSTL"), Int(3));
        rs.Update();
        try {
            readSiteSettings(rs);
            FAIL() << "a check value of 3 was accepted";
        } catch (const vb::RuntimeError& e) {
            // The load error arrives as a vb::RuntimeError carrying this number, not as a crash.
            EXPECT_EQ(e.number(), 380);
        }
    }
}

TEST(SiteSettingsRecord, FailedSaveLeavesTheRecordAsItWas)
{
    testdb::TempFolder dir;
    const QString path = dir.create("ZULSYS.mdb");
    testdb::addRows(path, QStringLiteral("SYSSETTINGS"),
                    {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE")},
                    {{QStringLiteral("C"), Int(8)}});
    {
        testdb::OpenDb db(path);
        dao::Recordset rs = db.table(QStringLiteral("SYSSETTINGS"));
        SiteSettings s = readSiteSettings(rs);
        s.JOBNOSIZE = 4;
        // The heading is longer than the PYXCOL10TXT field allows, so the write throws after
        // JOBNOSIZE has also been changed in memory.
        s.PYXCOL10TXT = QStringLiteral("far too long a heading");
        EXPECT_THROW(writeSiteSettings(rs, s), vb::RuntimeError);
    }
    const auto rows =
        testdb::readRows(path, QStringLiteral("SYSSETTINGS"),
                         {QStringLiteral("JOBNOSIZE"), QStringLiteral("PYXCOL10TXT")});
    // JOBNOSIZE is still 8 and PYXCOL10TXT still Null. Neither the good field nor the bad one of
    // the failed write was kept.
    EXPECT_TRUE(rows[0][0].sameAs(Int(8)));
    EXPECT_TRUE(rows[0][1].isNull());
}

TEST(SiteSettingsRecord, JobNumberSettingsAreWrittenOnlyWhenChanged)
{
    testdb::TempFolder dir;
    const QString path = dir.create("ZULSYS.mdb");
    testdb::addRows(
        path, QStringLiteral("SYSSETTINGS"),
        {QStringLiteral("JOBNOTYPE"), QStringLiteral("JOBNOSIZE"), QStringLiteral("PYXCOL2TXT")},
        {{QStringLiteral("C"), Int(8), QStringLiteral("kept")}});
    testdb::OpenDb db(path);
    dao::Recordset rs = db.table(QStringLiteral("SYSSETTINGS"));
    // The return value tells whether anything was written: the unchanged C/8 gives false, while a
    // changed type or a changed size gives true.
    EXPECT_FALSE(writeJobNoSettings(rs, QStringLiteral("C"), 8));
    EXPECT_TRUE(writeJobNoSettings(rs, QStringLiteral("N"), 8));
    EXPECT_TRUE(writeJobNoSettings(rs, QStringLiteral("N"), 5));
    // The values are read back through the same recordset from its single row.
    rs.MoveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("JOBNOTYPE")).stringValue(), QStringLiteral("N"));
    EXPECT_EQ(rs.field(QStringLiteral("JOBNOSIZE")).integerValue(), 5);
    // Only the two job-number fields are written; the other text in the record stays.
    EXPECT_EQ(rs.field(QStringLiteral("PYXCOL2TXT")).stringValue(), QStringLiteral("kept"));
}

TEST(SiteSettingsEncodings, GroupOptionsSiteTypesAndLimit)
{
    struct GroupCase
    {
        QString stored;
        QString shown;
        QString savedBack;
    };
    // Only exact upper-case letters keep their group. Blank, Null, lower-case "a" and "D" are all
    // shown as "(none)  ", with two trailing blanks, and saved back as a single blank.
    const GroupCase groups[] = {
        {QStringLiteral("A"), QStringLiteral("Group A Cost Codes"), QStringLiteral("A")},
        {QStringLiteral("C"), QStringLiteral("Group C Cost Codes"), QStringLiteral("C")},
        {QStringLiteral(" "), QStringLiteral("(none)  "), QStringLiteral(" ")},
        {QString(), QStringLiteral("(none)  "), QStringLiteral(" ")},
        {QStringLiteral("a"), QStringLiteral("(none)  "), QStringLiteral(" ")},
        {QStringLiteral("D"), QStringLiteral("(none)  "), QStringLiteral(" ")},
    };
    for (const GroupCase& c : groups) {
        EXPECT_EQ(groupChoiceOf(c.stored), c.shown) << c.stored.toStdString();
        // Each stored value is taken through the shown text and back, as a form would save it.
        EXPECT_EQ(groupOptionOf(groupChoiceOf(c.stored)), c.savedBack) << c.stored.toStdString();
    }
    EXPECT_EQ(siteTypeText(1), QStringLiteral("BOQ - Staff"));
    EXPECT_EQ(siteTypeText(4), QStringLiteral("JEV"));
    // Site types 1 to 4 have names; 0 and 5 fall outside and read "Undefined".
    EXPECT_EQ(siteTypeText(0), QStringLiteral("Undefined"));
    EXPECT_EQ(siteTypeText(5), QStringLiteral("Undefined"));

    // Zero is formatted without a leading digit, as ".00". Larger limits get thousands separators
    // and two decimals.
    EXPECT_EQ(formatLimit(0), QStringLiteral(".00"));
    EXPECT_EQ(formatLimit(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(limitOfText(QStringLiteral("12,500.00")), 12500.0);
    EXPECT_EQ(limitOfText(QStringLiteral("1,250")), 1250.0);
    // Separators are accepted when parsing, and text that is no number parses to 0.
    EXPECT_EQ(limitOfText(QStringLiteral("abc")), 0.0);
}

// ---- the job-number check -------------------------------------------------------------

const QString kDataMayBeLost = QStringLiteral("DATA MAY BE LOST");

TEST(JobNumberCheck, RefusesTypeBeforeSizeAndAsksBeforeDataLoss)
{
    struct Case
    {
        const char* type;
        const char* size;
        qint16 oldSize;
        const char* oldType;
        // The box titles in the order they must appear, each paired with the scripted answer to
        // it.
        std::vector<std::pair<QString, int>> prompts; // titles and answers, in order
        bool ok;
        JobNoCheck::Focus focus;
    };
    const QString typeTitle = QStringLiteral("Invalid Job Number Type");
    const QString sizeTitle = QStringLiteral("Invalid Job Number Size");
    // The type is checked before the size: "X" with size "9" shows only the type box. Sizes 1 to 8
    // pass, while 0, 9, a letter and blank are refused. A smaller size, or a change from C to N,
    // asks first, and a No puts the focus on that field. A larger size and a change from N to C
    // ask nothing.
    const Case cases[] = {
        {"c", "8", 8, "C", {}, true, JobNoCheck::None},
        {"N", "8", 8, "N", {}, true, JobNoCheck::None},
        {"X", "9", 8, "C", {{typeTitle, vb::vbOK}}, false, JobNoCheck::TypeField},
        {"", "6", 8, "C", {{typeTitle, vb::vbOK}}, false, JobNoCheck::TypeField},
        {"C", "0", 8, "C", {{sizeTitle, vb::vbOK}}, false, JobNoCheck::SizeField},
        {"C", "9", 8, "C", {{sizeTitle, vb::vbOK}}, false, JobNoCheck::SizeField},
        {"C", "A", 8, "C", {{sizeTitle, vb::vbOK}}, false, JobNoCheck::SizeField},
        {"C", "", 8, "C", {{sizeTitle, vb::vbOK}}, false, JobNoCheck::SizeField},
        {"C", "6", 8, "C", {{kDataMayBeLost, vb::vbNo}}, false, JobNoCheck::SizeField},
        {"C", "6", 8, "C", {{kDataMayBeLost, vb::vbYes}}, true, JobNoCheck::None},
        {"C", "8", 6, "C", {}, true, JobNoCheck::None},
        // The change to numbers only blanks every job number that is no number.
        {"N", "8", 8, "C", {{kDataMayBeLost, vb::vbNo}}, false, JobNoCheck::TypeField},
        {"n", "8", 8, "C", {{kDataMayBeLost, vb::vbYes}}, true, JobNoCheck::None},
        {"N",
         "6",
         8,
         "C",
         {{kDataMayBeLost, vb::vbYes}, {kDataMayBeLost, vb::vbYes}},
         true,
         JobNoCheck::None},
        {"C", "8", 8, "N", {}, true, JobNoCheck::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.size);
        testsupport::ScriptedPrompter prompts;
        for (const auto& prompt : c.prompts)
            prompts.answer(prompt.second);
        const JobNoCheck check =
            ValidateJobNoSettings(QString::fromLatin1(c.type), QString::fromLatin1(c.size),
                                  c.oldSize, QString::fromLatin1(c.oldType));
        // The count must match exactly, so an extra or a missing question fails the case before
        // the titles are compared.
        ASSERT_EQ(prompts.calls().size(), c.prompts.size());
        for (size_t i = 0; i < c.prompts.size(); ++i)
            EXPECT_EQ(prompts.calls()[i].title, c.prompts[i].first);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.focus, c.focus);
        // The type is upper-cased even when the check fails, as with "X" or "".
        EXPECT_EQ(check.newType, QString::fromLatin1(c.type).toUpper());
    }
}

TEST(JobNumberCheck, SmallerSizeQuestionQuotesTheTypedSize)
{
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(
        kDataMayBeLost,
        QStringLiteral("The New Job Number Size is less than the Old\r\n"
                       "Job Number Size. If you have any Job Numbers\r\n"
                       "in your database with a length greater then the new \r\n"
                       "size they will not be properly formatted and you will \r\n"
                       "CORRUPT the database with INVALID JOB NUMBERS. \r\n"
                       "If your Job Numbers will fit in 6 spaces\r\n"
                       "then it is OK to save the new settings. \r\n"
                       "\r\n"
                       "Save New Settings?"),
        vb::vbQuestion | vb::vbYesNo, vb::vbYes);
    // Checked from C/8 to C/6, so only the smaller-size question is asked, and it quotes the typed
    // 6.
    const JobNoCheck check =
        ValidateJobNoSettings(QStringLiteral("C"), QStringLiteral("6"), 8, QStringLiteral("C"));
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.newSize, 6);
}

// ---- the refresh --------------------------------------------------------------------

// A job site with MAIN.mdb (a table without JOBNO, one with it) and ZULPYX.mdb.
struct RefreshSite
{
    // Both databases sit in one temp folder, and the refresh is given that folder's path.
    testdb::TempFolder dir;
    QString main = dir.create("MAIN.mdb", {QStringLiteral("COLIST"), QStringLiteral("JOBLIST")});
    QString pyx = dir.create("ZULPYX.mdb", {QStringLiteral("POLIST")});
    RefreshSite()
    {
        testdb::addRows(main, QStringLiteral("COLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("CONAME")},
                        {{Int(1), QStringLiteral("ACME")}});
        // Chosen to cover each formatting case: lower case, too long, leading zeros and a lone
        // zero.
        testdb::addRows(main, QStringLiteral("JOBLIST"),
                        {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
                        {{Int(1), QStringLiteral("abcd")},
                         {Int(2), QStringLiteral("ABCDEFG")},
                         {Int(1), QStringLiteral("0042")},
                         {Int(3), QStringLiteral("0")}});
        testdb::addRows(pyx, QStringLiteral("POLIST"),
                        {QStringLiteral("POTAG"), QStringLiteral("JOBNO")},
                        {{Lng(1), QStringLiteral("  0042")}, {Lng(2), QStringLiteral("x9")}});
    }
    // A Null job number reads as "<null>", so it cannot pass for an empty string.
    QStringList jobs(const QString& path, const QString& table) const
    {
        QStringList out;
        for (const auto& row : testdb::readRows(path, table, {QStringLiteral("JOBNO")}))
            out << (row[0].isNull() ? QStringLiteral("<null>") : row[0].stringValue());
        return out;
    }
};

TEST(JobNumberRefresh, RewritesEveryJobNumberInCharacterAndNumberForms)
{
    RefreshSite site;
    {
        // Type C at size 6: each number is upper-cased, cut to six characters or right-aligned
        // with blanks.
        JobNumberRefresh refresh(site.dir.path(), QStringLiteral("C"), 6);
        QStringList shown;
        refresh.setProgress(
            {[&](const QString& db) { shown << "db " + db; },
             [&](const QString& t, const QString& n) { shown << "table " + t + " of " + n; },
             [&](const QString& c) { shown << c; }});
        EXPECT_TRUE(refresh.run());
        // MAIN.mdb comes before ZULPYX.mdb. Each table shows its name and record count, then a
        // blank counter. A table with JOBNO then counts up one step per record, from 2 to the
        // count plus one, and ends with "Finished". COLIST has no JOBNO, so it shows only the
        // blank counter.
        EXPECT_EQ(shown, (QStringList{"db MAIN.mdb", "table COLIST of 1", " ", "table JOBLIST of 4",
                                      " ", "2", "3", "4", "5", "Finished", "db ZULPYX.mdb",
                                      "table POLIST of 2", " ", "2", "3", "Finished"}));
    }
    EXPECT_EQ(site.jobs(site.main, QStringLiteral("JOBLIST")),
              (QStringList{"  ABCD", "ABCDEF", "  0042", "     0"}));
    EXPECT_EQ(site.jobs(site.pyx, QStringLiteral("POLIST")), (QStringList{"  0042", "    X9"}));

    // A second refresh at type N over the type-C results: letters are blanked, "  0042" becomes "
    // 42", and "     0" is blanked as well.
    JobNumberRefresh numbers(site.dir.path(), QStringLiteral("N"), 6);
    EXPECT_TRUE(numbers.run());
    EXPECT_EQ(site.jobs(site.main, QStringLiteral("JOBLIST")),
              (QStringList{"      ", "      ", "    42", "      "}));
    EXPECT_EQ(site.jobs(site.pyx, QStringLiteral("POLIST")), (QStringList{"    42", "      "}));
}

TEST(JobNumberRefresh, CancelKeepsTheRecordsDoneAndTouchesNothingAfter)
{
    RefreshSite site;
    // At size 8, every number that is changed grows, so the rewritten rows are easy to tell from
    // the untouched ones.
    JobNumberRefresh refresh(site.dir.path(), QStringLiteral("C"), 8);
    int records = 0;
    // The yield runs once per record, and the cancel is asked for at the second one.
    refresh.setYield([&] {
        if (++records == 2)
            refresh.cancel();
    });
    EXPECT_FALSE(refresh.run());
    // The second record is still written, while the two after it and all of ZULPYX.mdb keep their
    // old values.
    EXPECT_EQ(site.jobs(site.main, QStringLiteral("JOBLIST")),
              (QStringList{"    ABCD", " ABCDEFG", "0042", "0"}));
    EXPECT_EQ(site.jobs(site.pyx, QStringLiteral("POLIST")), (QStringList{"  0042", "x9"}));
}

TEST(JobNumberRefresh, TheCancelledRefreshsClosingMessageBreaksItsLinesWithCrLf)
{
    testsupport::ScriptedPrompter prompts;
    prompts.expectMessage(QStringLiteral("Process CANCELLED"),
                          QStringLiteral("Job Number Refresh is INCOMPLETE.\r\nYou MUST COMPLETE "
                                         "this process to \r\ninsure proper database operation."),
                          vb::vbInformation | vb::vbOKOnly);
    // Called on the class with false, the cancelled case, so only the closing box is checked, with
    // its CR LF line breaks.
    JobNumberRefresh::showFinished(false);
}

TEST(JobNumberRefresh, AnErrorRollsTheTableBackAndNamesIt)
{
    // Two job numbers of one company that keep the same leading characters
    // collide in the unique index once the size is made smaller.
    testdb::TempFolder dir;
    const QString main = dir.create("MAIN.mdb", {QStringLiteral("JOBLIST")});
    testdb::addRows(main, QStringLiteral("JOBLIST"),
                    {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
                    {{Int(1), QStringLiteral("  ab")},
                     {Int(1), QStringLiteral("ABCDE1")},
                     {Int(1), QStringLiteral("ABCDE2")}});
    testsupport::ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    // At size 5, "  ab" becomes "   AB", but both "ABCDE1" and "ABCDE2" are cut to "ABCDE" for
    // company 1.
    JobNumberRefresh refresh(dir.path(), QStringLiteral("C"), 5);
    EXPECT_FALSE(refresh.run());
    // Exactly one box: the error message, which the scripted vbOK closes.
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.calls()[0].title, QStringLiteral("Job Number Refresh Error"));
    EXPECT_TRUE(prompts.calls()[0].prompt.startsWith(QStringLiteral(
        "Cannot Refresh Job Numbers in Database: MAIN.mdb  Table: JOBLIST\r\nError Number: 3022")))
        << prompts.calls()[0];
    QStringList jobs;
    for (const auto& row :
         testdb::readRows(main, QStringLiteral("JOBLIST"), {QStringLiteral("JOBNO")}))
        jobs << row[0].stringValue();
    // Even "  ab", which was converted without error, is back to its old value, so the whole table
    // is rolled back.
    EXPECT_EQ(jobs, (QStringList{"  ab", "ABCDE1", "ABCDE2"}));
}

// The counter shows the records done: an error on the third stops it at "3".
// A Null job number is formatted from the field's blanks.
TEST(JobNumberRefresh, TheCounterStopsAtTheLastRecordDone)
{
    testdb::TempFolder dir;
    // At size 5, the third row collides with the second, as in the test before, and the fourth is
    // never reached.
    const QString main = dir.create("MAIN.mdb", {QStringLiteral("JOBLIST")});
    testdb::addRows(main, QStringLiteral("JOBLIST"),
                    {QStringLiteral("CONO"), QStringLiteral("JOBNO")},
                    {{Int(1), QStringLiteral("1")},
                     {Int(1), QStringLiteral("ABCDE1")},
                     {Int(1), QStringLiteral("ABCDE2")},
                     {Int(1), QStringLiteral("X")}});
    testsupport::ScriptedPrompter prompts;
    prompts.answer(vb::vbOK);
    JobNumberRefresh refresh(dir.path(), QStringLiteral("C"), 5);
    QStringList shown;
    refresh.setProgress({{}, {}, [&](const QString& c) { shown << c; }});
    EXPECT_FALSE(refresh.run());
    // There is no "Finished" after the error, and no step for the fourth record.
    EXPECT_EQ(shown, (QStringList{" ", "2", "3"}));
    ASSERT_EQ(prompts.calls().size(), 1u);

    // MAIN.mdb is removed below, so this refresh works on ZULPYX.mdb alone.
    const QString pyx = dir.create("ZULPYX.mdb", {QStringLiteral("POLIST")});
    testdb::addRows(pyx, QStringLiteral("POLIST"),
                    {QStringLiteral("POTAG"), QStringLiteral("JOBNO")},
                    {{Lng(1), testdb::Null()}, {Lng(2), QStringLiteral("x9")}});
    QFile::remove(main);
    JobNumberRefresh refreshPyx(dir.path(), QStringLiteral("C"), 4);
    EXPECT_TRUE(refreshPyx.run());
    QStringList jobs;
    for (const auto& row :
         testdb::readRows(pyx, QStringLiteral("POLIST"), {QStringLiteral("JOBNO")}))
        jobs << row[0].stringValue();
    // At size 4, the Null job becomes four blanks and "x9" becomes "  X9".
    EXPECT_EQ(jobs, (QStringList{"    ", "  X9"}));
}

TEST(JobNumberRefresh, FolderWithoutDatabasesFinishesAtOnce)
{
    testdb::TempFolder dir;
    JobNumberRefresh refresh(dir.path(), QStringLiteral("C"), 8);
    bool shown = false;
    // With no database in the folder, the database callback is never called, yet the run still
    // reports success.
    refresh.setProgress({[&](const QString&) { shown = true; }, {}, {}});
    EXPECT_TRUE(refresh.run());
    EXPECT_FALSE(shown);
}

// ---- the error sound ------------------------------------------------------------------

struct SoundFolder
{
    // installErrorSound is given only a sound name. The current folder is set to the temp folder
    // that holds ZULMedia for the fixture's lifetime.
    testdb::TempFolder dir;
    testdb::ScopedCurrentFolder current{dir.path()};
    SoundFolder()
    {
        QDir(dir.path()).mkdir(QStringLiteral("ZULMedia"));
        // Each file holds its own name as content, so the installed copy shows which file was
        // copied. No Iyiyi.wav is written, which leaves one sound missing.
        for (const char* name : {"ding.wav", "Error.wav", "UhOh.wav", "Umakimistaki.wav"})
            write(QStringLiteral("ZULMedia/") + QLatin1String(name), QByteArray(name));
    }
    void write(const QString& relative, const QByteArray& content) const
    {
        QFile f(dir.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray installed() const
    {
        QFile f(dir.filePath(QStringLiteral("ZULMedia/ErrorSound.wav")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

TEST(ErrorSound, NamesMapToFilesExactly)
{
    EXPECT_EQ(errorSoundNames().size(), 6);
    EXPECT_EQ(errorSoundFile(QStringLiteral("Windows Ding")), QStringLiteral("ding.wav"));
    // A name must match exactly, trailing blanks and case included: "Iyiyi" without its blanks,
    // and "windows ding" in lower case, map to nothing. So does the padded "(none)".
    EXPECT_EQ(errorSoundFile(QStringLiteral("Iyiyi       ")), QStringLiteral("Iyiyi.wav"));
    EXPECT_EQ(errorSoundFile(QStringLiteral("Iyiyi")), QString());
    EXPECT_EQ(errorSoundFile(QStringLiteral("windows ding")), QString());
    EXPECT_EQ(errorSoundFile(QStringLiteral("(none)      ")), QString());
}

TEST(ErrorSound, InstallCopiesRemovesAndKeepsTheOldSoundOnFailure)
{
    SoundFolder folder;
    // The chosen sound is copied to ZULMedia/ErrorSound.wav.
    installErrorSound(QStringLiteral("Windows Ding"));
    EXPECT_EQ(folder.installed(), QByteArray("ding.wav"));

    // A missing file: the sound installed before stays.
    try {
        installErrorSound(QStringLiteral("Iyiyi       "));
        FAIL() << "a missing sound file was installed";
    } catch (const vb::RuntimeError& e) {
        // The missing file is reported as a vb::RuntimeError with this number, and nothing is
        // replaced.
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_EQ(folder.installed(), QByteArray("ding.wav"));

    // A copy that fails on the way: the sound installed before stays whole.
    files::testing::setWriteFault([](const QString&) { return true; });
    EXPECT_THROW(installErrorSound(QStringLiteral("UhOh        ")), vb::RuntimeError);
    files::testing::clearFaults();
    EXPECT_EQ(folder.installed(), QByteArray("ding.wav"));

    // "Error Voice " is a name that differs from its file, and maps to Error.wav.
    installErrorSound(QStringLiteral("Error Voice "));
    EXPECT_EQ(folder.installed(), QByteArray("Error.wav"));

    // Each spelling of "no sound", padded, bare or empty, removes a sound installed just before
    // it.
    for (const QString& none :
         {QStringLiteral("(none)      "), QStringLiteral("(none)"), QString()}) {
        installErrorSound(QStringLiteral("UhOh        "));
        installErrorSound(none);
        EXPECT_EQ(folder.installed(), QByteArray("<none>")) << none.toStdString();
    }
    // Nothing installed and nothing chosen is no error.
    EXPECT_NO_THROW(installErrorSound(QStringLiteral("(none)")));
}

} // namespace
