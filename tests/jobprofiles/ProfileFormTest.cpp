// The job profile form used as a user would: boxes typed into and left, the
// tabs, the check box and the location combos, Update in every mode, and
// what lands in JPLIST and in the window registry.

#include "JobProfilesFixture.h"
#include "invoicing/InvoiceRecords.h"
#include "jobprofiles/frmQOXJP02.h"
#include "library/WindowRegistry.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ScriptedPrompter;

namespace {

// Each test gets the profile folder, a scripted prompter for the messages it expects, and a window
// tag registered for the data folder.
class ProfileForm : public ::testing::Test
{
protected:
    // Registers a window tag under the data path and ZULQOX.MDB; the form receives it as
    // intWINTAG, and reported() reads back the tag the form left under it.
    ProfileForm() { winTag = vqSetWINTAG(f.dataPath(), "ZULQOX.MDB"); }

    // A new form per call, deleted when unloaded. The mode letters used here are A (add), E
    // (edit), V (view) and D (delete). All inputs are set before Show, which loads the form, and
    // the default bookmark for add is " ".
    frmQOXJP02& open(const QString& mode, const QString& bookmark = QStringLiteral(" "),
                     qint32 tag = 0)
    {
        w = new frmQOXJP02();
        w->setDeleteOnUnload(true);
        w->lngJPTAG = tag;
        w->strDATAPATH = f.dataPath();
        w->intWINTAG = winTag;
        w->strUpdateMode = mode;
        w->strJPBookmark = bookmark;
        w->Show();
        testsupport::settle();
        return *w;
    }
    // A profile of job site NORTH (tag 3), company 1, job 100 with its locations.
    QString addNorth(qint32 tag, const QString& loc1g, const QString& loc1f, const QString& loc2g,
                     const QString& loc2f, int lookUp = 0,
                     const QString& job = QStringLiteral("     100"))
    {
        // Site tag 3 is NORTH, with contract K-1 and vendor V-1.
        const QString bm = f.addProfile(tag, 3, 1, job, "K-1", "V-1");
        testdb::OpenDb db(f.qox);
        dao::Recordset rs = db.table("JPLIST");
        rs.setBookmark(bm);
        rs.Edit();
        rs.setField("LOC1GROUP", vb::Variant::fromString(loc1g));
        rs.setField("LOC1FIELD", vb::Variant::fromString(loc1f));
        rs.setField("LOC2GROUP", vb::Variant::fromString(loc2g));
        rs.setField("LOC2FIELD", vb::Variant::fromString(loc2f));
        // USELOOKUPTABLE is stored as a 16-bit Integer.
        rs.setField("USELOOKUPTABLE", vb::Variant::fromInteger(static_cast<qint16>(lookUp)));
        rs.Update();
        return bm;
    }
    // Types into a box as a user would (its text is selected on entry) and leaves it.
    void enter(QWidget* box, const QString& text)
    {
        testsupport::focus(box);
        testsupport::type(box, text);
        testsupport::key(box, Qt::Key_Tab);
    }
    jobprofiles::JobProfile stored(const QString& field, qint32 tag)
    {
        testdb::OpenDb db(f.qox);
        // Opened on the JPTAG index so Seek finds the profile by tag; field labels the check in a
        // failure message.
        dao::Recordset rs = db.table("JPLIST", "JPTAG");
        rs.Seek("=", {vb::Variant::fromLong(tag)});
        EXPECT_FALSE(rs.NoMatch()) << field.toStdString();
        return jobprofiles::readProfile(rs);
    }
    // The tag the form last reported to the registry: the profile's tag, or -1 after a delete.
    qint32 reported() const { return vqGetHOTTAG(f.dataPath(), winTag, "ZULQOX.MDB"); }

    jptest::ProfilesFolder f;
    ScriptedPrompter prompts;
    qint16 winTag = 0;
    frmQOXJP02* w = nullptr;
};

TEST_F(ProfileForm, AddOpensWithDefaultGroupsAndStoresUntouchedBoxesAsBlanks)
{
    open("A");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Job Profile Information - Add"));
    EXPECT_EQ(testsupport::focused(), w->txtPATHNAME);
    // All four combos open on the none item.
    for (forms::ComboBox* c : {w->cboLOC1GROUP, w->cboLOC2GROUP, w->cboLOC1FIELD, w->cboLOC2FIELD})
        EXPECT_EQ(c->Text(), QStringLiteral("  - (none)           "))
            << c->objectName().toStdString();
    // Before any job is entered, the group combos list the default names.
    EXPECT_EQ(w->cboLOC2GROUP->List(3), QStringLiteral("C - Group C Cost Code"));
    EXPECT_EQ(w->SSTab1->TabCaption(4), QStringLiteral("Employee Bonus Codes       "));

    // Site names are upper-cased when the box is left.
    enter(w->txtPATHNAME, "north");
    EXPECT_EQ(w->txtPATHNAME->text(), QStringLiteral("NORTH"));
    enter(w->txtCONO, "1");
    EXPECT_EQ(w->lblCONAME->text(), QStringLiteral("ACME NORTH"));
    enter(w->txtJOBNO, "200");
    EXPECT_EQ(w->lblJOBNAME->text(), QStringLiteral("CAMP"));
    // The job's group names replace the defaults; the group combos wait for a choice.
    EXPECT_EQ(w->cboLOC1GROUP->List(2), QStringLiteral("B - Area"));
    // The job's refill leaves the group combos with no text, so a choice must be made.
    EXPECT_EQ(w->cboLOC1GROUP->Text(), QString());
    enter(w->box("CONTRACT"), "ab-12");
    // The contract is upper-cased, and the line number is right-justified in two.
    EXPECT_EQ(w->box("CONTRACT")->text(), QStringLiteral("AB-12"));
    enter(w->box("CONTRACTLINENO"), "7");
    EXPECT_EQ(w->box("CONTRACTLINENO")->text(), QStringLiteral(" 7"));
    testsupport::click(w->cmdUpdate);
    testsupport::settle();

    // The new profile gets tag 100 from the counter.
    const jobprofiles::JobProfile p = stored("new", 100);
    EXPECT_EQ(p.PATHTAG, 3);
    EXPECT_EQ(p.CONO, 1);
    EXPECT_EQ(p.JOBNO, QStringLiteral("     200"));
    // The untouched vendor box is stored as its ten blanks.
    EXPECT_EQ(p.text("RUVVENDORNO"), QString(10, ' '));
    EXPECT_EQ(p.text("CONTRACT"), QStringLiteral("AB-12"));
    EXPECT_EQ(p.text("CONTRACTLINENO"), QStringLiteral(" 7"));
    EXPECT_EQ(p.text("LOC1GROUP"), QString()); // emptied by the job's refill
    // The none item of the field combo stores one blank.
    EXPECT_EQ(p.text("LOC1FIELD"), QStringLiteral(" "));
    EXPECT_EQ(p.USELOOKUPTABLE, 0);
    // The registry is told the new profile's tag.
    EXPECT_EQ(reported(), 100);
}

// The job site, company and job boxes start as every box does, blanks to
// their lengths: in add mode, and for a job site that has gone since.
TEST_F(ProfileForm, TheJobSiteCompanyAndJobBoxesStartAsBlanks)
{
    open("A");
    // Blanks to each box's length: 16 for the site, 2 for the company, 8 for the job.
    EXPECT_EQ(w->txtPATHNAME->text(), QString(16, ' '));
    EXPECT_EQ(w->txtCONO->text(), QString(2, ' '));
    EXPECT_EQ(w->txtJOBNO->text(), QString(8, ' '));
    EXPECT_EQ(w->box("RUVVENDORNO")->text(), QString(10, ' '));
    w->Unload();
    testsupport::settle();

    // Site tag 4 has no DBPATHS row, so the site box stays blank while the company and job show as
    // stored.
    const QString gone = f.addProfile(9, 4, 1, QStringLiteral("     100"));
    open("V", gone, 9);
    EXPECT_EQ(w->txtPATHNAME->text(), QString(16, ' '));
    EXPECT_EQ(w->txtCONO->text(), QStringLiteral(" 1"));
    EXPECT_EQ(w->txtJOBNO->text(), QStringLiteral("     100"));
}

TEST_F(ProfileForm, StoredLocationsSelectTheirItemsAndTheSaveStoresWhatShows)
{
    struct Case
    {
        const char* stored; // LOC1GROUP, LOC1FIELD, LOC2GROUP, LOC2FIELD
        const char* job;    // 100 is in JOBLIST (groups Labour, "", Equipment), 900 is not
        QStringList shown;  // cboLOC1GROUP, cboLOC1FIELD, cboLOC2GROUP, cboLOC2FIELD
        const char* saved;
    };
    // Stored letters select their items by the first character, and Update stores what each combo
    // shows. In case 3, Z, 9 and a match no item, so three combos show nothing and store "",
    // leaving only LOC2FIELD's " ". In case 4, job 900 is not in JOBLIST, so neither group combo
    // shows an item and both stored groups become "", leaving "21".
    const Case cases[] = {
        {"B2 1",
         "     100",
         {"B - ", "2 - Invoice Code     ", "  - (none)           ", "1 - Cost Code        "},
         "B2 1"},
        {"A C2",
         "     100",
         {"A - Labour", "  - (none)           ", "C - Equipment", "2 - Invoice Code     "},
         "A C2"},
        {"Z9a ", "     100", {"", "", "", "  - (none)           "}, " "},
        {"B2 1", "     900", {"", "2 - Invoice Code     ", "", "1 - Cost Code        "}, "21"},
    };
    // Tags start at 11, one per case.
    qint32 tag = 10;
    for (const Case& c : cases) {
        ++tag;
        const QString s = QString::fromLatin1(c.stored);
        const QString bm =
            addNorth(tag, s.mid(0, 1), s.mid(1, 1), s.mid(2, 1), s.mid(3, 1), 0, c.job);
        open("E", bm, tag);
        const QStringList shown{w->cboLOC1GROUP->Text(), w->cboLOC1FIELD->Text(),
                                w->cboLOC2GROUP->Text(), w->cboLOC2FIELD->Text()};
        EXPECT_EQ(shown, c.shown) << c.stored << c.job;
        testsupport::click(w->cmdUpdate);
        testsupport::settle();
        EXPECT_FALSE(w->isLoaded()) << c.stored << c.job;
        const jobprofiles::JobProfile p = stored("locations", tag);
        EXPECT_EQ(p.text("LOC1GROUP") + p.text("LOC1FIELD") + p.text("LOC2GROUP") +
                      p.text("LOC2FIELD"),
                  QString::fromLatin1(c.saved))
            << c.stored << c.job;
        {
            // Out of the way of the next case's key.
            testdb::OpenDb db(f.qox);
            dao::Recordset rs = db.table("JPLIST", "JPTAG");
            rs.Seek("=", {vb::Variant::fromLong(tag)});
            rs.Edit();
            // Sets the company to the tag so the next case can use site 3, company 1 and the same
            // job.
            rs.setField("CONO", vb::Variant::fromInteger(static_cast<qint16>(tag)));
            rs.Update();
        }
    }
}

// Tabbing through the job site, company and job of a profile checks the job
// again: the same job keeps the groups chosen (and Update stores them), another
// job empties both group combos.
TEST_F(ProfileForm, TheSameJobKeepsTheChosenGroupsAndAnotherJobEmptiesThem)
{
    const QString bm = addNorth(5, "B", "1", "C", "2");
    open("E", bm, 5);
    // Group B has an empty name for job 100, so its item reads "B - ".
    EXPECT_EQ(w->cboLOC1GROUP->Text(), QStringLiteral("B - "));
    EXPECT_EQ(w->cboLOC2GROUP->Text(), QStringLiteral("C - Equipment"));
    // Tabs through the three key boxes without changing them, which runs the job check again.
    testsupport::focus(w->txtPATHNAME);
    for (QWidget* box : {static_cast<QWidget*>(w->txtPATHNAME), static_cast<QWidget*>(w->txtCONO),
                         static_cast<QWidget*>(w->txtJOBNO)})
        testsupport::key(box, Qt::Key_Tab);
    ASSERT_EQ(testsupport::focused(), w->box("RUVVENDORNO"));
    // Item 2, group B, stays selected.
    EXPECT_EQ(w->cboLOC1GROUP->ListIndex(), 2);
    EXPECT_EQ(w->cboLOC2GROUP->Text(), QStringLiteral("C - Equipment"));
    // A text typed into a group combo stays as typed through the same job.
    w->cboLOC2GROUP->setText("c - mine");
    enter(w->txtJOBNO, "100");
    EXPECT_EQ(w->cboLOC1GROUP->Text(), QStringLiteral("B - "));
    EXPECT_EQ(w->cboLOC2GROUP->Text(), QStringLiteral("c - mine"));
    // The none item plus groups A to C.
    EXPECT_EQ(w->cboLOC1GROUP->ListCount(), 4);
    testsupport::click(w->cmdUpdate);
    testsupport::settle();
    jobprofiles::JobProfile p = stored("kept", 5);
    EXPECT_EQ(p.text("LOC1GROUP"), QStringLiteral("B"));
    // The typed text stores its first character as typed, keeping the lower case.
    EXPECT_EQ(p.text("LOC2GROUP"), QStringLiteral("c"));

    open("E", bm, 5);
    // Job 200 empties both group combos and fills their lists with its own names.
    enter(w->txtJOBNO, "200");
    EXPECT_EQ(w->lblJOBNAME->text(), QStringLiteral("CAMP"));
    EXPECT_EQ(w->cboLOC1GROUP->Text(), QString());
    EXPECT_EQ(w->cboLOC2GROUP->Text(), QString());
    EXPECT_EQ(w->cboLOC1GROUP->List(2), QStringLiteral("B - Area"));
    // Back to the job the combos were filled for: nothing left to choose again.
    enter(w->txtJOBNO, "100");
    // Job 100 refills the lists, but the empty text stays.
    EXPECT_EQ(w->cboLOC1GROUP->Text(), QString());
    // Text typed into a group combo is stored as its first character, as typed.
    w->cboLOC2GROUP->setText("b - mine");
    testsupport::click(w->cmdUpdate);
    testsupport::settle();
    p = stored("another job", 5);
    EXPECT_EQ(p.JOBNO, QStringLiteral("     100"));
    // The empty group combo stores an empty text, while LOC1FIELD keeps 1.
    EXPECT_EQ(p.text("LOC1GROUP"), QString());
    EXPECT_EQ(p.text("LOC2GROUP"), QStringLiteral("b"));
    EXPECT_EQ(p.text("LOC1FIELD"), QStringLiteral("1"));
}

// A refusal of the invoice run names each field of the profile as this form labels
// it: the caption beside its box, after its frame or tab where the form shows that
// caption more than once, and the stored name after it.
TEST_F(ProfileForm, TheInvoiceRunNamesEachFieldAsTheFormLabelsIt)
{
    open("A");
    // Captions are counted over every label of the form to tell which appear more than once.
    QHash<QString, int> shown; // how often the form shows each caption
    for (const QLabel* l : w->findChildren<QLabel*>())
        ++shown[l->text()];
    QStringList fields = {"RUVVENDORNO", "CONTRACT", "CONTRACTLINENO", "COCODE",
                          "PLANTCODE",   "APCODE",   "WORKLOC",        "GLCODE"};
    // Stored names: ten parts for each of client and vendor, plus the three codes of the PD, CC
    // and BP frames.
    for (const char* partner : {"CLIENT", "VENDOR"})
        for (const char* part : {"FUNCTION", "NAME", "ADDRESS", "CITY", "STATE", "ZIP",
                                 "COUNTRYKEY", "CONTACTNAME", "CONTACTPHONE", "CONTACTEMAIL"})
            fields << QString::fromLatin1(partner) + QString::fromLatin1(part);
    for (const char* frame : {"PD", "CC", "BP"})
        for (const char* code : {"SERVICENO", "COCODE", "NACODE"})
            fields << QString::fromLatin1(frame) + QString::fromLatin1(code);
    // The caption labels whose names are not "lbl" and the field.
    const QHash<QString, QString> labelOf = {{"CONTRACT", "lblContract"},
                                             {"CONTRACTLINENO", "lblContractLineNo"},
                                             {"CLIENTZIP", "lblCLIENTSTATE"},
                                             {"CLIENTCOUNTRYKEY", "lblCLIENTSTATE"},
                                             {"VENDORZIP", "lblVENDORSTATE"},
                                             {"VENDORCOUNTRYKEY", "lblVENDORSTATE"},
                                             {"PDSERVICENO", "lblHPDSERVICENO"},
                                             {"PDCOCODE", "lblHPDCOCODE"},
                                             {"PDNACODE", "lblHPDNACODE"},
                                             {"CCSERVICENO", "lblHCCSERVICENO"},
                                             {"CCCOCODE", "lblHCCCOCODE"},
                                             {"CCNACODE", "lblHCCNACODE"},
                                             {"BPSERVICENO", "Label2"},
                                             {"BPCOCODE", "Label3"},
                                             {"BPNACODE", "Label1"}};
    for (const QString& field : fields) {
        SCOPED_TRACE(field.toStdString());
        // Each field's caption label is "lbl" plus its name, unless it is listed above.
        const auto* label = w->findChild<QLabel*>(labelOf.value(field, "lbl" + field));
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->text().endsWith(QLatin1Char(':')));
        QString place;
        // Only a caption shown more than once is prefixed with a place.
        if (shown.value(label->text()) > 1) {
            // Walks up from the label and stops at the first parent that gives a place, a frame
            // caption or a tab caption trimmed of its padding.
            for (const QWidget* p = label->parentWidget(); p && place.isEmpty();
                 p = p->parentWidget()) {
                if (const auto* frame = qobject_cast<const forms::Frame*>(p))
                    place = frame->Caption();
                for (int t = 0; t < w->SSTab1->Tabs(); ++t)
                    if (p == w->SSTab1->page(t))
                        place = w->SSTab1->TabCaption(t).trimmed();
            }
            ASSERT_FALSE(place.isEmpty());
            place += QStringLiteral(" - ");
        }
        // Expected form: the place and " - " when needed, then the caption without its colon, then
        // the stored name in brackets.
        EXPECT_EQ(invoicing::fieldLabel(field),
                  place + label->text().chopped(1) + " (" + field + ")");
    }
}

TEST_F(ProfileForm, TheCheckBoxGreysTheCombosAndInViewModeLeadsToTheEntryGuard)
{
    const QString bm = addNorth(6, "A", "1", "B", "2", 1);
    open("V", bm, 6);
    // View mode hides Update and starts on Cancel, and the ticked box disables the combos.
    EXPECT_TRUE(w->cmdUpdate->isHidden());
    EXPECT_EQ(testsupport::focused(), w->cmdCancel);
    EXPECT_EQ(w->ckbUSELOOKUPTABLE->Value(), forms::vbChecked);
    EXPECT_FALSE(w->cboLOC1GROUP->isEnabled());
    // A tab click in view mode only shows the tab.
    w->SSTab1->setTab(2);
    testsupport::settle();
    EXPECT_EQ(testsupport::focused(), w->cmdCancel);
    prompts.expectMessage("Changes Not Allowed", "Changes Not Allowed When Viewing.");
    testsupport::click(w->ckbUSELOOKUPTABLE); // unticked: the combos come back and get the focus
    testsupport::settle();
    EXPECT_TRUE(w->cboLOC1GROUP->isEnabled());
    // The click re-enables the combos, but after the view-mode message the focus is back on
    // Cancel.
    EXPECT_EQ(testsupport::focused(), w->cmdCancel);
    w->Unload();
    EXPECT_EQ(stored("view", 6).USELOOKUPTABLE, 1); // never written
    // Closing a viewed profile still reports its tag.
    EXPECT_EQ(reported(), 6);
}

TEST_F(ProfileForm, ATabClickInEditModeGoesToItsFirstFieldAndFunctionsAreUpperCased)
{
    const QString bm = addNorth(7, "A", "1", "B", "2");
    open("E", bm, 7);
    // In edit mode a tab click moves the focus to that tab's first field: PDSERVICENO on tab 3,
    // CLIENTFUNCTION on tab 0.
    w->SSTab1->setTab(3);
    testsupport::settle();
    EXPECT_EQ(testsupport::focused(), w->box("PDSERVICENO"));
    w->SSTab1->setTab(0);
    testsupport::settle();
    EXPECT_EQ(testsupport::focused(), w->box("CLIENTFUNCTION"));
    testsupport::type(w->box("CLIENTFUNCTION"), "ab");
    testsupport::key(w->box("CLIENTFUNCTION"), Qt::Key_Return); // Enter acts as Tab
    // Leaving the box upper-cases it, and Enter moved the focus on to the next field.
    EXPECT_EQ(w->box("CLIENTFUNCTION")->text(), QStringLiteral("AB"));
    EXPECT_EQ(testsupport::focused(), w->box("CLIENTNAME"));
}

// The tabs by keyboard: Ctrl+PgDn shows each tab in turn, round to the first,
// with the focus on its first field; Ctrl+PgUp and Ctrl+Tab go back and on.
TEST_F(ProfileForm, CtrlPageDownReachesEveryTabOnItsFirstField)
{
    const QString bm = addNorth(13, "A", "1", "B", "2");
    open("E", bm, 13);
    testsupport::focus(w->box("CLIENTNAME"));
    // Each step gives the key, its modifiers, the tab expected and that tab's first field. Tab 2
    // starts at the lookup check box. Ctrl+PgDn from tab 4 wraps to 0, Ctrl+PgUp from 0 goes to 4,
    // and Ctrl+Tab from 4 goes to 0.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int tab;
        QWidget* field;
    } steps[] = {{Qt::Key_PageDown, Qt::ControlModifier, 1, w->box("VENDORFUNCTION")},
                 {Qt::Key_PageDown, Qt::ControlModifier, 2, w->ckbUSELOOKUPTABLE},
                 {Qt::Key_PageDown, Qt::ControlModifier, 3, w->box("PDSERVICENO")},
                 {Qt::Key_PageDown, Qt::ControlModifier, 4, w->box("BPSERVICENO")},
                 {Qt::Key_PageDown, Qt::ControlModifier, 0, w->box("CLIENTFUNCTION")},
                 {Qt::Key_PageUp, Qt::ControlModifier, 4, w->box("BPSERVICENO")},
                 {Qt::Key_Tab, Qt::ControlModifier, 0, w->box("CLIENTFUNCTION")}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tab);
        testsupport::key(testsupport::focused(), s.key, s.mods);
        EXPECT_EQ(w->SSTab1->Tab(), s.tab);
        EXPECT_EQ(testsupport::focused(), s.field);
    }
    // None of these keys closed the form.
    EXPECT_TRUE(w->isLoaded());
}

// Esc in an open cost-code group list closes the list only: the form stays
// with what was typed; closed, Esc is Cancel again.
TEST_F(ProfileForm, EscInAnOpenGroupListKeepsTheFormAndItsEdit)
{
    const QString bm = addNorth(14, "A", "1", "B", "2");
    open("E", bm, 14);
    QWidget* name = w->box("CLIENTNAME");
    w->SSTab1->setTab(0);
    testsupport::focus(name);
    // An edit made before the group list opens.
    testsupport::type(name, " X");
    const QString typed = w->box("CLIENTNAME")->text();
    ASSERT_TRUE(typed.contains(QLatin1Char('X')));
    w->SSTab1->setTab(2);
    testsupport::focus(w->cboLOC1GROUP);
    const QString group = w->cboLOC1GROUP->Text();
    // Alt+Down opens the combo's list as a popup.
    testsupport::key(testsupport::focused(), Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    // Esc goes to the popup's focus widget, where a user's key would land.
    testsupport::key(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_TRUE(w->isLoaded());
    EXPECT_EQ(w->box("CLIENTNAME")->text(), typed);
    EXPECT_EQ(w->cboLOC1GROUP->Text(), group);
    // With the list closed, Esc cancels and the form unloads.
    testsupport::key(testsupport::focused(), Qt::Key_Escape);
    EXPECT_FALSE(w->isLoaded());
}

TEST_F(ProfileForm, ASecondProfileForAKeyIsRefusedOnAddAndOnEdit)
{
    // Profile 1 at job 100 and profile 2 at job 200, both at NORTH under company 1.
    addNorth(1, "A", "1", "B", "2");
    const QString other = addNorth(2, "A", "1", "B", "2", 0, "     200");
    open("A");
    enter(w->txtPATHNAME, "NORTH");
    enter(w->txtCONO, "1");
    enter(w->txtJOBNO, "100");
    enter(w->box("CONTRACT"), "K");
    enter(w->box("CONTRACTLINENO"), "1");
    prompts.expectMessage("Cannot Update",
                          "Job Profile exists for Job Site/Company Number/Job Number Group.",
                          vb::vbCritical | vb::vbOKOnly);
    testsupport::click(w->cmdUpdate);
    testsupport::settle();
    EXPECT_TRUE(w->isLoaded());
    // The refusal sends the focus to the company box and adds nothing.
    EXPECT_EQ(testsupport::focused(), w->txtCONO);
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 2);
    w->Unload();

    // An edit that moves profile 2 onto profile 1's job.
    open("E", other, 2);
    enter(w->txtJOBNO, "100");
    prompts.expectMessage("Cannot Update",
                          "Job Profile exists for Job Site/Company Number/Job Number Group.");
    testsupport::click(w->cmdUpdate);
    testsupport::settle();
    EXPECT_TRUE(w->isLoaded());
    // The refused edit left the stored job unchanged.
    EXPECT_EQ(stored("edit", 2).JOBNO, QStringLiteral("     200"));
    // Its own key is no duplicate.
    enter(w->txtJOBNO, "200");
    testsupport::click(w->cmdUpdate);
    testsupport::settle();
    EXPECT_FALSE(w->isLoaded());
    // After the save, the registry holds profile 2's tag.
    EXPECT_EQ(reported(), 2);
}

TEST_F(ProfileForm, DeleteDeletesAtOnceAndReportsMinusOne)
{
    const QString bm = addNorth(8, "A", "1", "B", "2");
    open("D", bm, 8);
    // Delete mode names itself in the title and on the Update button.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Job Profile Information - Delete"));
    EXPECT_EQ(w->cmdUpdate->Caption(), QStringLiteral("&Delete"));
    prompts.expectMessage("Changes Not Allowed", "Changes Not Allowed When Viewing.");
    testsupport::focus(w->box("CONTRACT"));
    // Boxes can't be entered: the message comes up and the focus goes to Cancel.
    EXPECT_EQ(testsupport::focused(), w->cmdCancel);
    testsupport::click(w->cmdUpdate);
    testsupport::settle();
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 0);
    // A delete reports -1 instead of a tag.
    EXPECT_EQ(reported(), -1);
}

TEST_F(ProfileForm, AnEmptyJobSiteIsRefusedWithTheFocusBackInItsBox)
{
    open("A");
    prompts.expectMessage("Cannot Update", "Job Site Item is Empty. Must Select a Valid Job Site.");
    // Tab out of the blank site box is refused, and the focus stays in it.
    testsupport::key(w->txtPATHNAME, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), w->txtPATHNAME);
    // Esc closes without saving; the list is told the tag it gave.
    testsupport::key(w->txtPATHNAME, Qt::Key_Escape);
    testsupport::settle();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 0);
    // 0 is the tag open passes by default.
    EXPECT_EQ(reported(), 0);
}

// Searches answered by the test: a bookmark of the job site's own tables.
class FakeSearches : public library::JobSiteTrioServices
{
public:
    QString answer = QStringLiteral(" ");
    QStringList asked;
    QString searchJobSite() override { return ask(QStringLiteral("site")); }
    QString searchCompany(const QString&) override { return ask(QStringLiteral("company")); }
    QString searchJob(const QString&, qint16 company) override
    {
        return ask(QStringLiteral("job %1").arg(company));
    }
    qint16 jobNumberSize(const QString&) override { return 8; }
    QString jobNumberType(const QString&) override { return QStringLiteral("C"); }

private:
    QString ask(const QString& what)
    {
        asked << what;
        return answer;
    }
};

TEST_F(ProfileForm, ACompanyChosenInTheSearchClearsTheJobAndAChosenJobShowsItsNameOnlyOnceChecked)
{
    // Bookmarks of company 2 and of its job 100 in NORTH's MAIN.mdb, for the searches to answer.
    QString company2, job2;
    {
        testdb::OpenDb db(f.mainOf("north"));
        dao::Recordset co = db.table("COLIST", "CONO");
        co.Seek("=", {vb::Variant::fromInteger(2)});
        company2 = co.Bookmark();
        dao::Recordset jobs = db.table("JOBLIST", "JOBLIST");
        // JOBLIST is sought on company and job together.
        jobs.Seek("=", {vb::Variant::fromInteger(2), vb::Variant::fromString("     100")});
        job2 = jobs.Bookmark();
    }
    FakeSearches searches;
    w = new frmQOXJP02();
    w->setDeleteOnUnload(true);
    // The searches are set before Show.
    w->setTrioServices(&searches);
    w->strDATAPATH = f.dataPath();
    w->intWINTAG = winTag;
    w->strUpdateMode = "E";
    w->strJPBookmark = addNorth(5, "A", "1", "B", "2");
    w->lngJPTAG = 5;
    w->Show();
    testsupport::settle();

    searches.answer = company2;
    testsupport::focus(w->txtCONO);
    // A "?" typed in the company box opens the company search.
    testsupport::type(w->txtCONO, "?");
    EXPECT_EQ(w->txtCONO->text(), QStringLiteral(" 2"));
    EXPECT_EQ(w->lblCONAME->text(), QStringLiteral("BETA NORTH"));
    // Choosing a company clears the job to eight blanks and its name to one blank.
    EXPECT_EQ(w->txtJOBNO->text(), QString(8, ' '));
    EXPECT_EQ(w->lblJOBNAME->text(), QStringLiteral(" "));

    searches.answer = job2;
    testsupport::click(w->cmdJOBSearch);
    // The job search is asked for the company just chosen.
    EXPECT_EQ(searches.asked, (QStringList{"company", "job 2"}));
    EXPECT_EQ(w->txtJOBNO->text(), QStringLiteral("     100"));
    // The chosen job is shown but not yet checked, so it has no name yet.
    EXPECT_EQ(w->lblJOBNAME->text(), QStringLiteral(" "));
    EXPECT_EQ(testsupport::focused(), w->txtJOBNO);
    testsupport::key(w->txtJOBNO, Qt::Key_Tab);
    // Leaving the job box checks it, and the job name and company 2's group names appear.
    EXPECT_EQ(w->lblJOBNAME->text(), QStringLiteral("ROADS"));
    EXPECT_EQ(w->cboLOC1GROUP->List(1), QStringLiteral("A - Labour"));
    testsupport::click(w->cmdUpdate);
    testsupport::settle();
    const jobprofiles::JobProfile p = stored("searched", 5);
    EXPECT_EQ(p.CONO, 2);
    EXPECT_EQ(p.JOBNO, QStringLiteral("     100"));
}

// At the load the group names are the job's as stored, blanks and all; the
// job's check (leaving the job box) takes them trimmed. The stored location
// codes select their items either way (by the first character).
TEST_F(ProfileForm, GroupNamesAreAsStoredAtTheLoadAndTrimmedByTheJobCheck)
{
    // Job 300, with group names padded by blanks on either side.
    testdb::addRows(f.mainOf("north"), QStringLiteral("JOBLIST"),
                    {"CONO", "JOBNO", "JOBNAME", "CCNAMEA", "CCNAMEB", "CCNAMEC"},
                    {{jptest::Int(1), "     300", "PLANT", "Unit  ", "  Lead", " Task "}});
    // A profile on job 300 with groups A and C.
    const QString bm = addNorth(12, "A", "1", "C", "2", 0, QStringLiteral("     300"));
    open("E", bm, 12);
    const auto items = [this](forms::ComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->ListCount(); ++i)
            out << c->List(i);
        return out;
    };
    const QStringList atLoad{"  - (none)           ", "A - Unit  ", "B -   Lead", "C -  Task "};
    EXPECT_EQ(items(w->cboLOC1GROUP), atLoad);
    EXPECT_EQ(items(w->cboLOC2GROUP), atLoad);
    // The stored letters A and C select their untrimmed items.
    EXPECT_EQ(w->cboLOC1GROUP->Text(), QStringLiteral("A - Unit  "));
    EXPECT_EQ(w->cboLOC2GROUP->Text(), QStringLiteral("C -  Task "));

    testsupport::focus(w->txtJOBNO);
    // Leaving the job box runs the job check.
    testsupport::key(w->txtJOBNO, Qt::Key_Tab);
    const QStringList checked{"  - (none)           ", "A - Unit", "B - Lead", "C - Task"};
    EXPECT_EQ(items(w->cboLOC1GROUP), checked);
    EXPECT_EQ(items(w->cboLOC2GROUP), checked);
}

TEST_F(ProfileForm, AFormWhoseLoadFailsLeavesOnlyCancelAndStillReportsItsClose)
{
    addNorth(8, "A", "1", "B", "2");
    // The error message is answered with OK.
    prompts.answer(vb::vbOK);
    // A bookmark that names no record makes the load fail.
    open("E", QStringLiteral("no such record"), 8);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Error Displaying Form"));
    EXPECT_TRUE(prompts.messages()[0].prompt.startsWith("Error Loading Form: frmQOXJP02"))
        << prompts.messages()[0].prompt.toStdString();
    // After the failure, only Cancel is visible.
    EXPECT_TRUE(forms::Visible(w->cmdCancel));
    EXPECT_FALSE(forms::Visible(w->cmdUpdate));
    EXPECT_FALSE(forms::Visible(w->txtPATHNAME));

    testsupport::click(w->cmdCancel);
    testsupport::settle();
    // Cancel still reports the tag the form was given, and the table is untouched.
    EXPECT_EQ(reported(), 8);
    EXPECT_EQ(testdb::countRows(f.qox, "JPLIST"), 1);
}

} // namespace
