// Errors reported in one manner: the form-load error display, the error and
// continue boxes, the field error box with its colour and sound, and the
// company/job pair check.

#include "library/ErrorReporting.h"

#include "library/CoJobCheck.h"
#include "library/DatabaseHelpers.h"
#include "platform/controls/zqCoJobNumber.h"
#include "platform/controls/zqErrorBox.h"
#include "platform/files/Paths.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "support/db/TestDatabases.h"
#include "support/forms/RecordingServices.h"
#include "support/prompter/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace forms;
using controls::zqErrorBox;
using testsupport::ScriptedPrompter;

namespace {

// The normal back colour of the form's text boxes. The constructor paints all three with it, and
// the clearing tests expect it back once an error is removed.
const qint32 kFieldColour = RGB(0xC0, 0xFF, 0xFF);
// The colour passed to vqShowFieldError. A field must take it when its error is listed and keep it
// until that error is cleared.
const qint32 kErrorColour = RGB(0xFF, 0x80, 0x80);

// The form holds text boxes, a frame with a label, a check box, two timers, an error box and an
// exit button. The load-error test can then check that cmdExit is the only control left unhidden,
// and the clear-all test can check that only text boxes are recoloured.
class frmLumpSum : public Form
{
public:
    frmLumpSum()
    {
        setObjectName(QStringLiteral("frmLumpSum"));
        setClientSize(9000, 3000);
        txtINVNO = new TextBox(this, QStringLiteral("txtINVNO"));
        txtFDATE = new TextBox(this, QStringLiteral("txtFDATE"));
        txtUOM = new TextBox(this, QStringLiteral("txtUOM"));
        fraKeys = new Frame(this, QStringLiteral("fraKeys"), QStringLiteral("Keys"));
        lblKEY = new Label(fraKeys, QStringLiteral("lblKEY"), QStringLiteral("Key"));
        ckbAll = new CheckBox(this, QStringLiteral("ckbAll"), QStringLiteral("All"));
        tmrClock = new Timer(this, QStringLiteral("tmrClock"), 1000, false);
        Timer1 = new Timer(this, QStringLiteral("Timer1"), 500, false);
        zqErrorBox1 = new zqErrorBox(this, QStringLiteral("zqErrorBox1"));
        cmdExit = new CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
        // Each text box starts in kFieldColour, so a later BackColor check can tell the error
        // colour from the starting one.
        for (TextBox* t : {txtINVNO, txtFDATE, txtUOM})
            setBackColor(t, kFieldColour);
        // The error box starts hidden, so a Visible() check after vqShowFieldError shows that the
        // call itself made it appear.
        zqErrorBox1->setVisible(false);
    }
    TextBox* txtINVNO;
    TextBox* txtFDATE;
    TextBox* txtUOM;
    Frame* fraKeys;
    Label* lblKEY;
    CheckBox* ckbAll;
    Timer* tmrClock;
    Timer* Timer1;
    zqErrorBox* zqErrorBox1;
    CommandButton* cmdExit;
};

// A current folder on drive C, with or without the error sound under it.
class ErrorReportingTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: tmp first, then the drive C mapping into tmp, then
    // the current folder. The comma expression creates drive_c/ORVANTA before ScopedCurrentFolder
    // receives the path, so the folder exists when it is made current.
    ErrorReportingTest()
        : drive(QLatin1Char('C'), tmp.filePath(QStringLiteral("drive_c"))),
          current((QDir().mkpath(tmp.filePath(QStringLiteral("drive_c/ORVANTA"))),
                   tmp.filePath(QStringLiteral("drive_c/ORVANTA"))))
    {
    }
    // Writes a small file where the error sound is looked for, under the current folder's
    // ZULMedia. A failing ASSERT here returns only from this helper, not from the test that calls
    // it.
    void installSound()
    {
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("drive_c/ORVANTA/ZULMedia"))));
        QFile f(tmp.filePath(QStringLiteral("drive_c/ORVANTA/ZULMedia/ErrorSound.wav")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    // Declared first, so it is destroyed last, after the drive mapping and current folder that
    // point into it.
    testdb::TempFolder tmp;
    testdb::ScopedDrive drive;
    testdb::ScopedCurrentFolder current;
    // Records the sounds played; the tests read services.sounds to count them and to check their
    // paths.
    testsupport::RecordingServices services;
    frmLumpSum w;
};

} // namespace

// Shows the load-error box with the form name, number and description, then expects the exit
// button to hold focus and to be the only unhidden control.
TEST_F(ErrorReportingTest, AFailedLoadLeavesOnlyTheExitControl)
{
    ScriptedPrompter p;
    p.expectMessage(
        QStringLiteral("Error Displaying Form"),
        QStringLiteral("Error Loading Form: frmQOXLS01\r\n\r\nError Number: 3024\r\n\r\n"
                       "Error Description: Could not find file 'C:\\DATA\\ZULQOX.MDB'."),
        vb::vbCritical + vb::vbOKOnly);
    w.Show();
    // Focus is put on txtINVNO first, so the later focus check proves vqFormLoadError moved it to
    // cmdExit.
    SetFocus(w.txtINVNO);
    vqFormLoadError(w, w.cmdExit, QStringLiteral("frmQOXLS01"), QStringLiteral("3024"),
                    QStringLiteral("Could not find file 'C:\\DATA\\ZULQOX.MDB'."));
    // The keys stay with the failed window, on its exit.
    EXPECT_EQ(QApplication::focusWidget(), w.cmdExit);
    // isHidden reports only controls hidden on purpose, so this list does not depend on whether
    // their parent window is shown.
    QStringList shown;
    for (QObject* c : w.Controls()) {
        if (auto* widget = qobject_cast<QWidget*>(c); widget && !widget->isHidden())
            shown << c->objectName();
    }
    EXPECT_EQ(shown, QStringList{"cmdExit"});
    EXPECT_TRUE(w.cmdExit->isVisible());
    w.Unload();
}

// A data folder that is not set: the session opens nothing, not even the
// database that lies at the root of the drive, says the database cannot be
// found, and the window's load trap adds no second box.
TEST_F(ErrorReportingTest, ABlankDataFolderOpensNothingAtTheRoot)
{
    // A database placed at the root of drive C, where "\ZULQOX.MDB" would land for a blank folder.
    // The session must still refuse to open it.
    tmp.create(QStringLiteral("ZULQOX.MDB"), {}, QStringLiteral("drive_c"));
    ScriptedPrompter p;
    // An empty folder and one of only spaces must both count as not set. Each round queues one OK
    // answer for the session's box, which gives the two messages checked below.
    for (const QString& folder : {QString(), QStringLiteral("   ")}) {
        p.answer(vb::vbOK);
        try {
            DatabaseSession session(QStringLiteral("wksQOX"),
                                    folder + QStringLiteral("\\ZULQOX.MDB"));
            ADD_FAILURE() << "opened a database at the root";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), errDataFolderNotSet);
            w.Show();
            vqFormLoadError(w, w.cmdExit, QStringLiteral("frmQOXLS01"), QString::number(e.number()),
                            e.description());
            EXPECT_TRUE(w.cmdExit->isVisible());
            EXPECT_FALSE(w.txtINVNO->isVisible());
            w.Unload();
        }
    }
    // Both messages come from the session. None comes from vqFormLoadError, so the load trap adds
    // no box of its own for errDataFolderNotSet.
    ASSERT_EQ(p.messages().size(), 2u);
    for (const auto& m : p.messages()) {
        EXPECT_EQ(m.title, QStringLiteral("Cannot Find Database"));
        EXPECT_TRUE(
            m.prompt.startsWith(QStringLiteral("Cannot find the database file: \\ZULQOX.MDB\r\n")))
            << m.prompt.toStdString();
    }
}

TEST_F(ErrorReportingTest, FieldErrorsAreListedColouredSoundedAndCleared)
{
    installSound();
    w.Show();
    // Ids 8 and 1 tag the entries. ErrorText joins the texts with CRLF in the order they were
    // shown, not in id order, and each shown error plays the sound once.
    vqShowFieldError(*w.zqErrorBox1, kErrorColour, w.txtFDATE, 8, QStringLiteral("Invalid Date"));
    vqShowFieldError(*w.zqErrorBox1, kErrorColour, w.txtINVNO, 1, QStringLiteral("Bad Number"));
    EXPECT_TRUE(w.zqErrorBox1->Visible());
    EXPECT_EQ(w.zqErrorBox1->ErrorText(), QStringLiteral("Invalid Date\r\nBad Number"));
    EXPECT_EQ(BackColor(w.txtFDATE), kErrorColour);
    EXPECT_EQ(BackColor(w.txtINVNO), kErrorColour);
    ASSERT_EQ(services.sounds.size(), 2);
    // Both paths are resolved with canonicalFilePath, so two spellings of the same installed file
    // still compare equal.
    EXPECT_EQ(QFileInfo(services.sounds.first()).canonicalFilePath(),
              QFileInfo(tmp.filePath(QStringLiteral("drive_c/ORVANTA/ZULMedia/ErrorSound.wav")))
                  .canonicalFilePath());

    // The first field corrected: one entry left, only that field back to normal.
    vqClearFieldError(*w.zqErrorBox1, kFieldColour, w.txtFDATE, 8);
    // Clearing id 8 leaves the box visible with the single entry for id 1, and recolours only
    // txtFDATE.
    EXPECT_TRUE(w.zqErrorBox1->Visible());
    EXPECT_EQ(w.zqErrorBox1->ErrorCount(), 1);
    EXPECT_EQ(w.zqErrorBox1->FirstErrorId(), 1);
    EXPECT_EQ(BackColor(w.txtFDATE), kFieldColour);
    EXPECT_EQ(BackColor(w.txtINVNO), kErrorColour);
    // The second: the box goes.
    vqClearFieldError(*w.zqErrorBox1, kFieldColour, w.txtINVNO, 1);
    // Clearing the last entry hides the box.
    EXPECT_FALSE(w.zqErrorBox1->Visible());
    EXPECT_EQ(BackColor(w.txtINVNO), kFieldColour);
    w.Unload();
}

TEST_F(ErrorReportingTest, WithoutTheSoundFileErrorsAreShownSilently)
{
    // installSound is not called, so the error is listed and coloured but no sound is recorded.
    vqShowFieldError(*w.zqErrorBox1, kErrorColour, w.txtUOM, 7, QStringLiteral("Bad Unit"));
    EXPECT_TRUE(w.zqErrorBox1->HasErrors());
    EXPECT_EQ(BackColor(w.txtUOM), kErrorColour);
    EXPECT_TRUE(services.sounds.isEmpty());
}

TEST_F(ErrorReportingTest, ClearingAllErrorsEmptiesTheBoxAndRecoloursEveryTextBox)
{
    vqShowFieldError(*w.zqErrorBox1, kErrorColour, w.txtFDATE, 8, QStringLiteral("Invalid Date"));
    vqShowFieldError(*w.zqErrorBox1, kErrorColour, w.txtUOM, 7, QStringLiteral("Bad Unit"));
    // The check box is given the error colour to show that vqClearAllErrors leaves controls other
    // than text boxes alone.
    setBackColor(w.ckbAll, kErrorColour);
    vqClearAllErrors(*w.zqErrorBox1, kFieldColour, w);
    EXPECT_FALSE(w.zqErrorBox1->HasErrors());
    EXPECT_TRUE(w.zqErrorBox1->Visible()) << "the caller hides the box itself";
    for (TextBox* t : {w.txtINVNO, w.txtFDATE, w.txtUOM})
        EXPECT_EQ(BackColor(t), kFieldColour) << t->objectName().toStdString();
    EXPECT_EQ(BackColor(w.ckbAll), kErrorColour) << "only text boxes";
}

TEST(ErrorBoxes, ErrorMessageNamesTheProcedure)
{
    ScriptedPrompter p;
    // Expected messages are matched in order. The trailing space in "vqNetPath " passes through to
    // the text, and the last argument chooses "Function" when true and "Form" when false.
    p.expectMessage(
        QStringLiteral("Error During Processing"),
        QStringLiteral("Error Encountered In Form: vqNetPath \r\nError: 3024\r\nNot found."),
        vb::vbCritical + vb::vbOKOnly);
    p.expectMessage(QStringLiteral("Error During Processing"),
                    QStringLiteral("Error Encountered In Function: vqZap\r\nError: 5\r\nBad call."),
                    vb::vbCritical + vb::vbOKOnly);
    vqErrorMessage(QStringLiteral("vqNetPath "), QStringLiteral("3024"),
                   QStringLiteral("Not found."), false);
    vqErrorMessage(QStringLiteral("vqZap"), QStringLiteral("5"), QStringLiteral("Bad call."), true);
}

TEST(ErrorBoxes, ContinueOnErrorAsksAndAnswers)
{
    ScriptedPrompter p;
    const QString prompt = QStringLiteral("Error Encountered In Form: frmDBUDDU\r\nError: "
                                          "3211\r\nTable in use.\r\n\r\nContinue Processing?");
    // The same prompt is asked twice, answered Yes and then No. vqContinueOnError returns true for
    // Yes and false for No.
    p.expectMessage(QStringLiteral("Error During Processing"), prompt, vb::vbCritical + vb::vbYesNo,
                    vb::vbYes);
    p.expectMessage(QStringLiteral("Error During Processing"), prompt, vb::vbCritical + vb::vbYesNo,
                    vb::vbNo);
    EXPECT_TRUE(vqContinueOnError(QStringLiteral("frmDBUDDU"), QStringLiteral("3211"),
                                  QStringLiteral("Table in use.")));
    EXPECT_FALSE(vqContinueOnError(QStringLiteral("frmDBUDDU"), QStringLiteral("3211"),
                                   QStringLiteral("Table in use.")));
}

TEST(zulCheckCoJobPair, PassesAValidPairAndRefusesAnyOther)
{
    testdb::TempFolder dir;
    // MAIN.mdb is created under SITE, holding company 1 and the job stored with four leading
    // spaces. The control's "J100" must still match that stored job.
    const QString mainDb =
        dir.create(QStringLiteral("MAIN.mdb"), {"COLIST", "JOBLIST"}, QStringLiteral("SITE"));
    testdb::addRows(mainDb, QStringLiteral("COLIST"), {"CONO", "CONAME"},
                    {{testdb::Int(1), "ACME"}});
    testdb::addRows(mainDb, QStringLiteral("JOBLIST"), {"CONO", "JOBNO"},
                    {{testdb::Int(1), "    J100"}});
    controls::zqCoJobNumber c(nullptr, QStringLiteral("zqCoJobNumber1"));
    // The data path is the folder that holds MAIN.mdb.
    c.setDataPath(QFileInfo(mainDb).absolutePath());
    c.setCompanyNumber(1);
    c.setJobNumber(QStringLiteral("J100"));
    ScriptedPrompter p;
    EXPECT_TRUE(zulCheckCoJobPair(c));
    // A valid pair passes without showing any box.
    EXPECT_TRUE(p.calls().empty());

    p.expectMessage(QStringLiteral("Error"),
                    QStringLiteral("Invalid Company/Job Number Pair Detected."),
                    vb::vbCritical + vb::vbOKOnly);
    // J101 is not in JOBLIST, so the check fails and shows the one error box expected above.
    c.setJobNumber(QStringLiteral("J101"));
    EXPECT_FALSE(zulCheckCoJobPair(c));
}
