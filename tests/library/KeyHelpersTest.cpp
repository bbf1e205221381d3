// The keyboard of the entry fields, in a window typed into as a user would:
// Enter moves on as Tab does, "/" and "?" open a search, "=", "+" and "-"
// set and step a date; and the key tables themselves.

#include "library/KeyHelpers.h"

#include "library/TextHelpers.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/vb/DateTime.h"
#include "support/forms/RecordingServices.h"
#include "support/forms/ScriptedModals.h"
#include "support/forms/UserActions.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A search window that the key field opens.
class frmSearchStub : public Form
{
public:
    // The object name is what ScriptedModals matches in answerWindow, so the tests can unload this
    // window when the key field shows it modally.
    frmSearchStub() { setObjectName(QStringLiteral("frmSearchStub")); }
};

// An entry form wired as the program's entry forms are.
class frmEntry : public Form
{
public:
    // Builds three text boxes, a date label and a button, with a tab order that ends on the
    // button, then attaches the handlers the tests drive: select-all on focus, the key filters,
    // the search on change and the date keys.
    frmEntry()
    {
        setObjectName(QStringLiteral("frmEntry"));
        setClientSize(6000, 3000);
        txtCONO = new TextBox(this, QStringLiteral("txtCONO"));
        Move(txtCONO, 120, 120, 1200, 285);
        txtDESC = new TextBox(this, QStringLiteral("txtDESC"));
        Move(txtDESC, 120, 500, 3000, 285);
        txtSDATE = new TextBox(this, QStringLiteral("txtSDATE"));
        Move(txtSDATE, 120, 900, 1200, 285);
        lblSDATE = new Label(this, QStringLiteral("lblSDATE"));
        Move(lblSDATE, 1500, 900, 3000, 285);
        cmdUpdate = new CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
        Move(cmdUpdate, 120, 1500, 1000, 360);
        setTabOrder({txtCONO, txtDESC, txtSDATE, cmdUpdate});

        for (TextBox* t : {txtCONO, txtDESC, txtSDATE}) {
            // Each text field selects all its text on focus; the Tab step of the first test checks
            // this on txtSDATE.
            onGotFocus(t, [t] { vqSelectAll(t); });
        }
        // upperCase is read through this at each key press, so a test may set it after
        // construction and before typing; the key is replaced by what vqKeyPress returns.
        onKeyPress(txtCONO, [this](int& k) { k = vqKeyPress(k, upperCase, false); });
        onKeyPress(txtDESC, [](int& k) { k = vqKeyPress(k, false, true); });
        // The change handler runs on every change of the text, setText from a test included, so a
        // "/" set by code opens a search as typed text does when checking is on.
        onChange(txtCONO, [this] {
            if (vqIsSearchKey(txtCONO->text(), bolChecking)) {
                frmSearchStub search;
                // Shown modally, so the counter rises only after the scripted answer has unloaded
                // the stub and Show returns.
                search.Show(vbModal);
                ++searches;
            }
        });
        // Date keys come first. When vqDateKey gives a non-blank date, the field and its label
        // take it and the key becomes 0, so the character is not typed. Otherwise the key goes on
        // to vqKeyPress unchanged. Example: "+" on "12/31/2024" writes "01/01/2025" and drops the
        // "+".
        onKeyPress(txtSDATE, [this](int& k) {
            const QString r = vqDateKey(k, txtSDATE->text());
            if (vqNotBlank(r)) {
                txtSDATE->setText(r);
                lblSDATE->setText(vqDateText(r));
                k = 0;
            }
            k = vqKeyPress(k, false, false);
        });
    }
    // Starts true, so "/" and "?" open the search unless a test turns checking off.
    bool bolChecking = true;
    bool upperCase = false;
    int searches = 0;
    TextBox* txtCONO;
    TextBox* txtDESC;
    TextBox* txtSDATE;
    Label* lblSDATE;
    CommandButton* cmdUpdate;
};

class KeyHelpersTest : public ::testing::Test
{
protected:
    // A fixed clock on 15 June 2024 makes "today" for the "=" and blank-field date keys read
    // 06/15/2024.
    KeyHelpersTest() : clock(QDateTime(QDate(2024, 6, 15), QTime(9, 30), Qt::UTC))
    {
        // Keeps the clock that was in force so the destructor can put it back.
        previousClock = vb::setClock(&clock);
    }
    ~KeyHelpersTest() override
    {
        vb::setClock(previousClock);
        w.Unload();
    }
    vb::FixedClock clock;
    vb::Clock* previousClock;
    // Records the Tab moves the key helpers ask for; the Enter tests read services.tabs.
    testsupport::RecordingServices services;
    frmEntry w;
};

} // namespace

TEST_F(KeyHelpersTest, EnterMovesTheFocusAsTabDoesAndTypesNothing)
{
    w.Show();
    testsupport::focus(w.txtCONO);
    testsupport::type(w.txtCONO, QStringLiteral("12"));
    testsupport::key(w.txtCONO, Qt::Key_Return);
    EXPECT_EQ(testsupport::focused(), w.txtDESC);
    EXPECT_EQ(w.txtCONO->text(), QStringLiteral("12"));
    // One recorded Tab: Enter is turned into a focus move and is not typed, so "12" is kept as it
    // was.
    EXPECT_EQ(services.tabs, 1);

    // The field it lands on has all its text selected, as after a Tab.
    w.txtSDATE->setText(QStringLiteral("06/01/2024"));
    // A real Tab key on txtDESC lands on txtSDATE, whose got-focus handler selects the text set
    // just before.
    testsupport::key(w.txtDESC, Qt::Key_Tab);
    EXPECT_EQ(testsupport::focused(), w.txtSDATE);
    EXPECT_EQ(w.txtSDATE->selectedText(), QStringLiteral("06/01/2024"));
}

TEST_F(KeyHelpersTest, EnterReachesAFieldThatKeepsIt)
{
    int seen = 0;
    // Replaces txtDESC's handler with one that calls vqKeyPress with true as its third argument,
    // the case in which Enter is left to the field.
    w.onKeyPress(w.txtDESC, [&](int& k) {
        k = vqKeyPress(k, false, true);
        seen = k;
    });
    w.Show();
    testsupport::focus(w.txtDESC);
    testsupport::key(w.txtDESC, Qt::Key_Return);
    // 13 is Enter's character code, passed through untouched, so no Tab is recorded and the focus
    // stays put.
    EXPECT_EQ(seen, 13);
    EXPECT_EQ(testsupport::focused(), w.txtDESC);
    EXPECT_EQ(services.tabs, 0);
}

TEST_F(KeyHelpersTest, UpperCaseTurnsLettersOnly)
{
    w.upperCase = true;
    w.Show();
    testsupport::focus(w.txtCONO);
    // The "1" and "-" pass unchanged; only letters are upper-cased.
    testsupport::type(w.txtCONO, QStringLiteral("ab1-z"));
    EXPECT_EQ(w.txtCONO->text(), QStringLiteral("AB1-Z"));
    int key = 'q';
    // vqKeyPress both returns the new key and writes it into the int it is given.
    EXPECT_EQ(vqKeyPress(key, true, false), 'Q');
    EXPECT_EQ(key, 'Q'); // the caller's key too
}

TEST_F(KeyHelpersTest, SlashOrQuestionMarkInAKeyFieldOpensItsSearch)
{
    testsupport::ScriptedModals modals;
    // One scripted answer for each of the two searches the test opens; each unloads the stub so
    // Show(vbModal) returns.
    modals.answerWindow(QStringLiteral("frmSearchStub"), [](Form& f) { f.Unload(); });
    modals.answerWindow(QStringLiteral("frmSearchStub"), [](Form& f) { f.Unload(); });
    w.Show();
    testsupport::focus(w.txtCONO);
    testsupport::type(w.txtCONO, QStringLiteral("/"));
    EXPECT_EQ(w.searches, 1);
    w.txtCONO->clear();
    testsupport::type(w.txtCONO, QStringLiteral("?"));
    EXPECT_EQ(w.searches, 2);
    // Checking off, or the mark not first: no search.
    w.txtCONO->setText(QStringLiteral(" /"));
    w.bolChecking = false;
    // With checking off, a "/" in first place opens nothing either; both the counter and the count
    // of shown windows stay at 2.
    w.txtCONO->setText(QStringLiteral("/"));
    EXPECT_EQ(w.searches, 2);
    EXPECT_EQ(modals.shown().size(), 2);
}

TEST(vqIsSearchKey, AnswersForTheFirstCharacterWhenChecking)
{
    struct Case
    {
        const char* text;
        bool checking;
        bool search;
    } cases[] = {
        {"/", true, true}, {"?12", true, true},  {" /", true, false}, {"1/", true, false},
        {"", true, false}, {"   ", true, false}, {"/", false, false}, {"?", false, false},
    };
    // Only a "/" or "?" as the very first character, with checking on, answers true; empty, blank
    // and later marks answer false.
    for (const Case& c : cases)
        EXPECT_EQ(vqIsSearchKey(QString::fromLatin1(c.text), c.checking), c.search)
            << "'" << c.text << "' " << c.checking;
}

TEST_F(KeyHelpersTest, DateKeysSetAndStepTheDate)
{
    struct Case
    {
        char key;
        const char* date;
        const char* answer;
    } cases[] = {
        {'=', "03/01/2024", "06/15/2024"}, // today, whatever the field holds
        {'=', "", "06/15/2024"},
        {'+', "12/31/2024", "01/01/2025"},
        {'-', "03/01/2024", "02/29/2024"},
        {'+', "2/28/24", "02/29/2024"}, // a typed date is read as the field takes it
        {'-', "01.01.2000", "12/31/1999"},
        {'+', "", "06/15/2024"}, // a blank field: today
        {'+', "   ", "06/15/2024"},
        {'-', "", " "},           // stepping back from nothing gives nothing
        {'+', "13/01/2024", " "}, // no date
        {'-', "tomorrow", " "},
        {'+', "12/31/9999", " "}, // beyond the calendar
        {'a', "03/01/2024", " "},
        {'5', "03/01/2024", " "},
    };
    // "+" and "-" step one day from the date the field holds and "=" gives today whatever it
    // holds; "-" on 03/01/2024 gives 02/29/2024 because 2024 is a leap year. A blank field gives
    // today for "+" but " " for "-", and unreadable dates, a step past 12/31/9999 and any other
    // key also give " ".
    for (const Case& c : cases)
        EXPECT_EQ(vqDateKey(c.key, QString::fromLatin1(c.date)), QString::fromLatin1(c.answer))
            << c.key << " on '" << c.date << "'";
}

TEST_F(KeyHelpersTest, ADateFieldTakesTheDateKeysAndOtherKeysAsTyped)
{
    w.Show();
    testsupport::focus(w.txtSDATE);
    w.txtSDATE->setText(QStringLiteral("12/31/2024"));
    testsupport::type(w.txtSDATE, QStringLiteral("+"));
    EXPECT_EQ(w.txtSDATE->text(), QStringLiteral("01/01/2025"));
    // The label shows vqDateText of the new date.
    EXPECT_EQ(w.lblSDATE->text(), QStringLiteral("Wednesday, January 1st, 2025"));
    testsupport::type(w.txtSDATE, QStringLiteral("-"));
    // Two steps back from 01/01/2025: 12/31/2024, then 12/30/2024.
    testsupport::type(w.txtSDATE, QStringLiteral("-"));
    EXPECT_EQ(w.txtSDATE->text(), QStringLiteral("12/30/2024"));
    testsupport::type(w.txtSDATE, QStringLiteral("="));
    // "=" ignores the field's date and writes the fixed clock's day.
    EXPECT_EQ(w.txtSDATE->text(), QStringLiteral("06/15/2024"));

    // With no date in the field "-" is typed like any character.
    w.txtSDATE->clear();
    testsupport::type(w.txtSDATE, QStringLiteral("-"));
    // On an empty field vqDateKey gives " ", which vqNotBlank rejects, so the key reaches
    // vqKeyPress and is typed.
    EXPECT_EQ(w.txtSDATE->text(), QStringLiteral("-"));
}

TEST(vqKeyToChar, GivesTheCharacterOfAKeyAndShiftState)
{
    struct Case
    {
        int code;
        int shift;
        const char* text;
    } cases[] = {
        {65, 0, "a"},   {65, 1, "A"},  {65, 2, "A"},  {65, 4, "A"},  {90, 0, "z"},   {50, 0, "2"},
        {50, 1, "@"},   {50, 2, "2"},  {48, 1, ")"},  {57, 1, "("},  {186, 0, ";"},  {186, 1, ":"},
        {186, 2, ""},   {187, 1, "+"}, {191, 0, "/"}, {191, 1, "?"}, {220, 0, "\\"}, {220, 1, "|"},
        {222, 1, "\""}, {219, 1, "{"}, {100, 0, "4"}, {100, 1, "4"}, {100, 3, "4"},  {106, 0, "*"},
        {107, 1, "+"},  {108, 0, ""},  {109, 0, "-"}, {110, 0, "."}, {111, 0, "/"},  {32, 0, " "},
        {32, 1, " "},   {13, 0, ""},   {8, 0, ""},    {112, 0, ""},  {192, 0, ""},   {33, 0, "!"},
    };
    // With shift 1 letters, digits and punctuation give their shifted character; for letters 2 and
    // 4 also give upper case, while 2 gives the plain digit for 50 and empty for 186. Codes 100 to
    // 111 give the same character whatever the shift, and 108, 13, 8, 112 and 192 give empty.
    for (const Case& c : cases)
        EXPECT_EQ(vqKeyToChar(c.code, c.shift), QString::fromLatin1(c.text))
            << c.code << " shift " << c.shift;
}

TEST(vqOptionNotReady, SaysSo)
{
    testsupport::ScriptedPrompter p;
    // ScriptedPrompter checks that vqOptionNotReady shows exactly this title, this text and the
    // information icon with an OK button only.
    p.expectMessage(QStringLiteral("Option Not Ready"),
                    QStringLiteral("Development is Pending on this Option."),
                    vb::vbInformation + vb::vbOKOnly);
    vqOptionNotReady();
}
