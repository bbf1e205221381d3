// The job profile list used as a user would: keys and clicks through QTest,
// the windows it opens read back, the registry's report followed at the next
// activation.

#include "JobProfilesFixture.h"
#include "jobprofiles/frmQOXJP01.h"
#include "jobprofiles/frmQOXJP02.h"
#include "jobprofiles/frmQOXJP03.h"
#include "jobprofiles/frmQOXJP04.h"
#include "library/WindowRegistry.h"
#include "platform/forms/Colors.h"
#include "platform/forms/MdiForm.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <sqlite3.h>

using jptest::Int;
using jptest::Lng;
using testsupport::ScriptedModals;
using testsupport::ScriptedPrompter;

namespace {

const qint32 kYellow = forms::RGB(255, 255, 0);

// Writes a text into every profile's tag, past the database layer, as a
// program that ignores the definitions would.
void spoilTags(const QString& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    const auto number = [db](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    };
    const int table = number("SELECT Id FROM MSysTables WHERE Name = 'JPLIST'");
    const int field = number("SELECT f.Id FROM MSysFields f JOIN MSysTables t ON f.TableId = "
                             "t.Id WHERE t.Name = 'JPLIST' AND f.Name = 'JPTAG'");
    const QByteArray sql =
        QStringLiteral("UPDATE T%1 SET F%2 = 'not a tag'").arg(table).arg(field).toUtf8();
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class ProfileList : public ::testing::Test
{
protected:
    ~ProfileList() override
    {
        for (forms::Form* f : forms::Forms())
            f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmQOXJP01& open()
    {
        main.Show();
        w = new frmQOXJP01();
        w->setDeleteOnUnload(true);
        w->strDATAPATH = f.dataPath();
        w->lngMAINHeight = 9000;
        w->lngMAINWidth = 15000;
        w->Show();
        testsupport::settle();
        return *w;
    }

    // `n` profiles of job site 3, companies 1 to n, contracts K01 ...
    void addMany(int n)
    {
        for (int i = 1; i <= n; ++i)
            f.addProfile(i, 3, i, QStringLiteral("     100"),
                         QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')));
    }

    void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = testsupport::focused();
        if (!target || !w->isAncestorOf(target))
            target = w->hsbMAIN;
        testsupport::key(target, k, mods);
    }

    // The rows as "site|co|job|contract", the highlighted one marked ">".
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r <= frmQOXJP01::kLastRow; ++r) {
            QString row = w->lblPATHNAME(r)->text() + "|" + w->lblCONO(r)->text() + "|" +
                          w->lblJOBNO(r)->text() + "|" + w->lblContract(r)->text();
            if (forms::BackColor(w->lblContract(r)) == kYellow)
                row.prepend(">");
            out << row;
        }
        return out;
    }
    // The current row and what it shows: "3:K11", or "1:end".
    QString current() const
    {
        const int r = w->list().intCurRow;
        const QString contract = w->lblContract(r)->text();
        return QStringLiteral("%1:%2").arg(r).arg(
            contract == " End of List." ? QStringLiteral("end") : contract.trimmed());
    }
    static QList<frmQOXJP02*> profileForms()
    {
        QList<frmQOXJP02*> out;
        for (forms::Form* form : forms::Forms())
            if (auto* p = qobject_cast<frmQOXJP02*>(form))
                out << p;
        return out;
    }

    jptest::ProfilesFolder f;
    forms::MDIForm main;
    frmQOXJP01* w = nullptr;
};

TEST_F(ProfileList, OpensOnTheFirstProfileWithEachJobSiteNamedAsFound)
{
    f.addProfile(1, 5, 1, "     100", "K-SOUTH");
    f.addProfile(2, 3, 2, "     100", "K-NORTH");
    f.addProfile(3, 0, 1, "     300", "K-NONE");
    f.addProfile(4, 9, 1, "     100", "K-LOST");
    open();
    EXPECT_EQ(rows(), (QStringList{">(none)|1|     300| K-NONE", " NORTH|2|     100| K-NORTH",
                                   " SOUTH|1|     100| K-SOUTH", "??????????|1|     100| K-LOST",
                                   " | | | End of List.", " | | | ", " | | | ", " | | | "}));
    EXPECT_GT(w->windowTag(), 0);
    // The settings row the load adds to an empty table is kept by the next load.
    EXPECT_EQ(testdb::countRows(f.qox, "QOXSETTINGS"), 1);
    w->Unload();
    open();
    EXPECT_EQ(testdb::countRows(f.qox, "QOXSETTINGS"), 1);
}

TEST_F(ProfileList, AnEmptyListOnlyAdds)
{
    ScriptedModals modals; // the clone dialog must not open
    open();
    EXPECT_EQ(rows().first(), QStringLiteral("> | | | List is Empty."));
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageDown, Qt::Key_E, Qt::Key_D,
                      Qt::Key_Delete, Qt::Key_Space})
        press(k);
    testsupport::click(w->cmdEdit);
    testsupport::click(w->CmdView);
    testsupport::click(w->cmdClone);
    EXPECT_EQ(rows().first(), QStringLiteral("> | | | List is Empty."));
    EXPECT_TRUE(profileForms().isEmpty());
    EXPECT_EQ(testsupport::focused(), w->hsbMAIN);

    press(Qt::Key_Return);
    ASSERT_EQ(profileForms().size(), 1);
    const frmQOXJP02* form = profileForms().first();
    EXPECT_EQ(form->strUpdateMode, QStringLiteral("A"));
    EXPECT_EQ(form->lngJPTAG, 0);
    EXPECT_EQ(form->strJPBookmark, QStringLiteral(" "));
}

TEST_F(ProfileList, KeySequencesMoveTheCurrentProfile)
{
    addMany(20);
    open();
    struct Case
    {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        const char* current;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Case cases[] = {
        {"nothing", {}, "0:K01"},
        {"down", {{Qt::Key_Down, none}}, "1:K02"},
        {"right is down", {{Qt::Key_Right, none}}, "1:K02"},
        {"left is up", {{Qt::Key_Down, none}, {Qt::Key_Left, none}}, "0:K01"},
        {"shift changes nothing", {{Qt::Key_Down, Qt::ShiftModifier}}, "1:K02"},
        {"end", {{Qt::Key_End, none}}, "0:K20"},
        {"down from the last", {{Qt::Key_End, none}, {Qt::Key_Down, none}}, "1:end"},
        {"page down on the end row",
         {{Qt::Key_End, none}, {Qt::Key_Down, none}, {Qt::Key_PageDown, none}},
         "1:end"},
        {"up from the end row",
         {{Qt::Key_End, none}, {Qt::Key_Down, none}, {Qt::Key_Up, none}},
         "0:K20"},
        {"page down keeps the row",
         {{Qt::Key_Down, none},
          {Qt::Key_Down, none},
          {Qt::Key_Down, none},
          {Qt::Key_PageDown, none}},
         "3:K11"},
        {"page up back",
         {{Qt::Key_Down, none},
          {Qt::Key_Down, none},
          {Qt::Key_Down, none},
          {Qt::Key_PageDown, none},
          {Qt::Key_PageUp, none}},
         "3:K04"},
        {"home", {{Qt::Key_PageDown, none}, {Qt::Key_Home, none}}, "0:K01"},
        {"V does nothing", {{Qt::Key_V, none}}, "0:K01"},
    };
    for (const Case& c : cases) {
        press(Qt::Key_Home);
        for (const auto& [k, mods] : c.keys)
            press(k, mods);
        EXPECT_EQ(current(), QString::fromLatin1(c.current)) << c.what;
    }
    EXPECT_TRUE(profileForms().isEmpty());
    // End shows the last profile on row 0 and the end row under it.
    press(Qt::Key_End);
    EXPECT_EQ(rows().mid(0, 3),
              (QStringList{"> NORTH|20|     100| K20", " | | | End of List.", " | | | "}));
}

TEST_F(ProfileList, DownFromTheLastRowScrollsTheEndRowIn)
{
    addMany(8);
    open();
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(current(), QStringLiteral("7:end"));
    EXPECT_EQ(w->lblContract(6)->text(), QStringLiteral(" K08"));
    EXPECT_EQ(w->lblContract(0)->text(), QStringLiteral(" K02"));
}

TEST_F(ProfileList, KeysAndClicksOpenTheProfileFormInTheirModes)
{
    addMany(3);
    open();
    struct Case
    {
        const char* what;
        std::function<void()> act;
        const char* mode;
        qint32 tag;
    };
    const Case cases[] = {
        {"enter", [&] { press(Qt::Key_Return); }, "E", 2},
        {"E", [&] { press(Qt::Key_E); }, "E", 2},
        {"space", [&] { press(Qt::Key_Space); }, "V", 2},
        {"delete key", [&] { press(Qt::Key_Delete); }, "D", 2},
        {"D", [&] { press(Qt::Key_D); }, "D", 2},
        {"A on a record", [&] { press(Qt::Key_A); }, "A", 2},
        {"action button", [&] { testsupport::click(w->cmdVQBACTION); }, "E", 2},
        {"click on the current row", [&] { testsupport::click(w->lblJOBNO(1)); }, "E", 2},
    };
    for (const Case& c : cases) {
        press(Qt::Key_Home);
        press(Qt::Key_Down);
        c.act();
        const QList<frmQOXJP02*> forms = profileForms();
        ASSERT_EQ(forms.size(), 1) << c.what;
        EXPECT_EQ(forms[0]->strUpdateMode, QString::fromLatin1(c.mode)) << c.what;
        EXPECT_EQ(forms[0]->lngJPTAG, c.tag) << c.what;
        EXPECT_EQ(forms[0]->intWINTAG, w->windowTag()) << c.what;
        EXPECT_EQ(forms[0]->strJPBookmark, w->list().strCurBookmark) << c.what;
        EXPECT_EQ(forms[0]->strDATAPATH, f.dataPath()) << c.what;
        EXPECT_EQ(vqGetHOTTAG(f.dataPath(), w->windowTag(), "ZULQOX.MDB"), c.tag) << c.what;
        forms[0]->Unload();
        testsupport::settle();
    }
    // A click on the end row, or on a blank row, adds nothing; a click on
    // another row only makes it current.
    testsupport::click(w->lblCONO(3));
    testsupport::click(w->lblRUVVENDORNO(5));
    EXPECT_TRUE(profileForms().isEmpty());
    testsupport::click(w->lblPATHNAME(2));
    EXPECT_EQ(current(), QStringLiteral("2:K03"));
    EXPECT_TRUE(profileForms().isEmpty());
    // Enter on the end row adds with tag 0.
    press(Qt::Key_End);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(profileForms().size(), 1);
    EXPECT_EQ(profileForms()[0]->strUpdateMode, QStringLiteral("A"));
    EXPECT_EQ(profileForms()[0]->lngJPTAG, 0);
}

TEST_F(ProfileList, TheNextActivationFollowsWhatTheFormReported)
{
    addMany(5);
    open();
    auto reportAndReturn = [&](qint32 tag) {
        ASSERT_EQ(profileForms().size(), 1);
        profileForms()[0]->lngJPTAG = tag;
        profileForms()[0]->Unload(); // reports the tag; the list is active again
        testsupport::settle();
    };

    // A profile added meanwhile is found by its tag and listed in order.
    press(Qt::Key_End);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    f.addProfile(50, 3, 3, "     200", "K-NEW");
    reportAndReturn(50);
    EXPECT_EQ(current(), QStringLiteral("1:K-NEW"));

    // After a delete: the profile that followed the deleted one.
    press(Qt::Key_Home);
    press(Qt::Key_Down);
    press(Qt::Key_Delete);
    {
        testdb::OpenDb db(f.qox);
        dao::Recordset rs = db.table("JPLIST", "JPTAG");
        rs.Seek("=", {vb::Variant::fromLong(2)});
        rs.Delete();
    }
    reportAndReturn(-1);
    EXPECT_EQ(current(), QStringLiteral("1:K03"));

    // A tag no longer there: the first profile of the job site last shown.
    f.addProfile(60, 5, 1, "     100", "K-SOUTH");
    press(Qt::Key_Return);
    reportAndReturn(999);
    EXPECT_EQ(current(), QStringLiteral("0:K01"));

    // Tag 0 (an add cancelled from the end row): the end row.
    press(Qt::Key_Return);
    reportAndReturn(0);
    EXPECT_EQ(w->lblContract(w->list().intCurRow)->text(), QStringLiteral(" End of List."));
    EXPECT_EQ(testsupport::focused(), w->hsbMAIN);
}

// Edit, Delete and View on a profile they cannot read: a profile deleted
// meanwhile passes quietly (the list is read afresh); any other error is told
// with its number and description, and no form opens.
TEST_F(ProfileList, AnActionOnAProfileItCannotReadTellsWhyUnlessItHasGone)
{
    addMany(2);
    ScriptedPrompter prompts;
    frmQOXJP01& l = open();
    {
        // Another window deletes the current profile.
        testdb::OpenDb other(f.qox);
        dao::Recordset rs = other.table(QStringLiteral("JPLIST"), QStringLiteral("JPTAG"));
        rs.MoveFirst();
        rs.Delete();
    }
    testsupport::click(l.cmdEdit);
    testsupport::settle();
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_TRUE(profileForms().isEmpty());
    EXPECT_EQ(current(), QStringLiteral("0:K02")) << "read afresh";

    // Another program leaves a tag the engine cannot read as a number.
    spoilTags(f.qox);
    prompts.answer(vb::vbOK);
    testsupport::click(l.cmdEdit);
    testsupport::settle();
    ASSERT_EQ(prompts.messages().size(), 1u);
    const testsupport::PromptCall told = prompts.messages().front();
    EXPECT_EQ(told.title, QStringLiteral("Error During Processing"));
    EXPECT_TRUE(told.prompt.startsWith(
        QStringLiteral("Error Encountered In Form: frmQOXJP01.cmdEdit_Click\r\nError: ")))
        << told.prompt.toStdString();
    EXPECT_TRUE(profileForms().isEmpty());
    EXPECT_EQ(testsupport::focused(), l.hsbMAIN);
}

TEST_F(ProfileList, CloseOfTheCloneDialogRefreshesTheList)
{
    addMany(3);
    open();
    press(Qt::Key_Down);
    ScriptedModals modals;
    modals.answerWindow("frmQOXJP04", [&](forms::Form& d) {
        EXPECT_EQ(static_cast<frmQOXJP04&>(d).strJPBookmark, w->list().strCurBookmark);
        f.addProfile(9, 3, 1, "     900", "K-CLONE");
        d.Unload();
    });
    testsupport::click(w->cmdClone);
    // The source keeps its row; the new profile is listed in index order.
    EXPECT_EQ(current(), QStringLiteral("1:K02"));
    EXPECT_EQ(w->lblContract(0)->text(), QStringLiteral(" K-CLONE"));
    EXPECT_EQ(w->lblContract(2)->text(), QStringLiteral(" K03"));
}

} // namespace
