// The clone dialog used as a user would: the source as shown, the target's
// boxes typed into and left, Clone with its refusals and its message, and the
// copy in JPLIST.

#include "JobProfilesFixture.h"
#include "jobprofiles/frmQOXJP04.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <gtest/gtest.h>

using testsupport::ScriptedPrompter;

namespace {

class ProfileCloneDialog : public ::testing::Test
{
protected:
    // The dialog is a single instance. Its data path and source bookmark are set before Show,
    // which loads the source, and settle lets the queued events run.
    frmQOXJP04& open(const QString& bookmark)
    {
        d = &frmQOXJP04::instance();
        d->strDATAPATH = f.dataPath();
        d->strJPBookmark = bookmark;
        d->Show();
        testsupport::settle();
        return *d;
    }
    // Tab leaves the box, so its check runs as it would for a user.
    void enter(QWidget* box, const QString& text)
    {
        testsupport::focus(box);
        testsupport::type(box, text);
        testsupport::key(box, Qt::Key_Tab);
    }
    // A full source profile at NORTH, company 1, job 100.
    QString addSource()
    {
        // Tag 1, site tag 3 (NORTH), company 1, job 100.
        const QString bm = f.addProfile(1, 3, 1, "     100", "K-1", "V-1");
        testdb::OpenDb db(f.qox);
        dao::Recordset rs = db.table("JPLIST");
        rs.setBookmark(bm);
        rs.Edit();
        // ESNCOL, BPSERVICENO, BPCOCODE and BPNACODE are fields a clone leaves out; the others are
        // copied, so "X" tells copied fields from those not copied.
        for (const char* field : {"ESNCOL", "BPSERVICENO", "BPCOCODE", "BPNACODE", "CCSERVICENO",
                                  "PDCOCODE", "CLIENTNAME", "VENDORCONTACTEMAIL", "LOC2FIELD"})
            rs.setField(field, vb::Variant::fromString("X"));
        rs.setField("USELOOKUPTABLE", vb::Variant::fromInteger(1));
        rs.Update();
        return bm;
    }
    std::vector<testdb::Row> profiles(const QStringList& fields)
    {
        return testdb::readRows(f.qox, "JPLIST", fields, "JPTAG");
    }

    jptest::ProfilesFolder f;
    ScriptedPrompter prompts;
    frmQOXJP04* d = nullptr;
};

TEST_F(ProfileCloneDialog, ClonesToAnotherJobSiteCompanyAndJob)
{
    open(addSource());
    EXPECT_EQ(d->StartUpPosition(), forms::vbStartUpOwner); // over the main window
    EXPECT_EQ(d->lblFPATHNAME->text(), QStringLiteral("NORTH"));
    EXPECT_EQ(d->lblFCONO->text(), QStringLiteral(" 1"));
    EXPECT_EQ(d->lblFCONAME->text(), QStringLiteral("ACME NORTH"));
    EXPECT_EQ(d->lblFJOBNAME->text(), QStringLiteral("PIPELINE"));
    EXPECT_EQ(d->txtTPATHNAME->text(), QStringLiteral("NORTH"));
    // The target starts on the source's site and takes the focus.
    EXPECT_EQ(testsupport::focused(), d->txtTPATHNAME);

    // Typed in lower case, the site is found as SOUTH; company 2 then shows SOUTH's name, and job
    // 100 shows that company's job, ROADS.
    enter(d->txtTPATHNAME, "south");
    enter(d->txtTCONO, "2");
    EXPECT_EQ(d->lblTCONAME->text(), QStringLiteral("BETA SOUTH"));
    enter(d->txtTJOBNO, "100");
    EXPECT_EQ(d->lblTJOBNAME->text(), QStringLiteral("ROADS"));
    prompts.expectMessage(
        "Clone Successful",
        "Clone Complete for: \r\n\r\nJob Site:   SOUTH\r\nCompany:     2\r\nJob Number:      100",
        vb::vbOKOnly);
    testsupport::click(d->cmdClone);
    testsupport::settle();
    // A successful clone closes the dialog.
    EXPECT_FALSE(d->isLoaded());

    const auto rows =
        profiles({"JPTAG", "PATHTAG", "CONO", "JOBNO", "CONTRACT", "CLIENTNAME", "USELOOKUPTABLE",
                  "ESNCOL", "BPSERVICENO", "BPNACODE", "CCSERVICENO", "LOC2FIELD"});
    ASSERT_EQ(rows.size(), 2u);
    const testdb::Row& copy = rows[1];
    // Tag 100 is the first tag the fixture's counter gives.
    EXPECT_EQ(vb::CLng(copy[0]), 100); // a tag drawn from the counter
    EXPECT_EQ(vb::CInt(copy[1]), 5);
    EXPECT_EQ(vb::CInt(copy[2]), 2);
    EXPECT_EQ(vb::CStr(copy[3]), QStringLiteral("     100"));
    EXPECT_EQ(vb::CStr(copy[4]), QStringLiteral("K-1"));
    EXPECT_EQ(vb::CStr(copy[5]), QStringLiteral("X"));
    EXPECT_EQ(vb::CInt(copy[6]), 1);
    // Columns 7 to 9 are ESNCOL, BPSERVICENO and BPNACODE.
    for (int i : {7, 8, 9})
        EXPECT_TRUE(copy[i].isNull()) << i; // not copied: what the table gives a new record
    // CCSERVICENO and LOC2FIELD, set to X in the source, are copied.
    EXPECT_EQ(vb::CStr(copy[10]), QStringLiteral("X"));
    EXPECT_EQ(vb::CStr(copy[11]), QStringLiteral("X"));
}

TEST_F(ProfileCloneDialog, ATargetThatHasAProfileIsRefusedUntilTheKeyChanges)
{
    open(addSource());
    enter(d->txtTCONO, "1");
    enter(d->txtTJOBNO, "100");
    // Same site, company and job as the source, so the key is taken.
    prompts.expectMessage("Cannot Clone",
                          "Job Profile exists for Job Site/Company Number/Job Number Group.",
                          vb::vbCritical | vb::vbOKOnly);
    testsupport::click(d->cmdClone);
    testsupport::settle();
    EXPECT_TRUE(d->isLoaded());
    // The refusal puts the focus on the company box and adds no row.
    EXPECT_EQ(testsupport::focused(), d->txtTCONO);
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 1);

    // Job 200 of company 1 at NORTH is free.
    enter(d->txtTCONO, "1");
    enter(d->txtTJOBNO, "200");
    prompts.expectMessage(
        "Clone Successful",
        "Clone Complete for: \r\n\r\nJob Site:   NORTH\r\nCompany:     1\r\nJob Number:      200");
    testsupport::click(d->cmdClone);
    testsupport::settle();
    EXPECT_FALSE(d->isLoaded());
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 2);
}

TEST_F(ProfileCloneDialog, ACloneNeedsACompanyAndAJob)
{
    open(addSource());
    // Never entering the company and job boxes: the checks at Clone refuse.
    prompts.expectMessage("Invalid Company Number", "Company Number is Zero.");
    testsupport::click(d->cmdClone);
    testsupport::settle();
    // The company check comes first and takes the focus; once company 2 is entered, the job check
    // refuses next.
    EXPECT_EQ(testsupport::focused(), d->txtTCONO);
    enter(d->txtTCONO, "2");
    prompts.expectMessage("Invalid Job Number", "Job Number is Empty.");
    testsupport::click(d->cmdClone);
    testsupport::settle();
    EXPECT_EQ(testsupport::focused(), d->txtTJOBNO);
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 1);
    // A job that is not found shows thirty "?" and keeps the focus.
    prompts.expectMessage("Invalid Job Number", "Cannot Find Job Number: 777");
    enter(d->txtTJOBNO, "777");
    // Thirty question marks in the job name mark a job that was not found.
    EXPECT_EQ(d->lblTJOBNAME->text(), QString(30, '?'));
    EXPECT_EQ(testsupport::focused(), d->txtTJOBNO);
    // Esc closes the dialog without cloning.
    testsupport::key(d->txtTJOBNO, Qt::Key_Escape);
    testsupport::settle();
    EXPECT_FALSE(d->isLoaded());
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 1);
}

TEST_F(ProfileCloneDialog, ASourceWithoutJobSiteShowsNothingAndAMissingCompanyShowsQuestionMarks)
{
    // Site tag 0: no site name, no company, and an empty target site box.
    open(f.addProfile(1, 0, 1, "     100"));
    EXPECT_EQ(d->lblFPATHNAME->text(), QString());
    EXPECT_EQ(d->lblFCONO->text(), QString());
    EXPECT_EQ(d->txtTPATHNAME->text(), QString());
    // The empty job-site box must pass its check before the company can.
    prompts.expectMessage("Cannot Update", "Job Site Item is Empty. Must Select a Valid Job Site.");
    testsupport::focus(d->txtTCONO);
    // Leaving the empty site box is refused, and the focus stays there.
    EXPECT_EQ(testsupport::focused(), d->txtTPATHNAME);
    d->Unload();

    // Company 9 is in no COLIST, so the company and job names show thirty question marks.
    open(f.addProfile(2, 3, 9, "     100"));
    EXPECT_EQ(d->lblFCONO->text(), QStringLiteral(" 9"));
    EXPECT_EQ(d->lblFCONAME->text(), QString(30, '?'));
    EXPECT_EQ(d->lblFJOBNAME->text(), QString(30, '?'));
    d->Unload();
}

} // namespace
