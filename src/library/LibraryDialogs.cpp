/*
 * Builds the four small library dialogs in code. Each constructor sets the name, caption, fixed
 * border and client size, places its controls with Move, and wires its buttons so that each stores
 * a result member before unloading the form. frmvqMsgBox also adjusts its buttons at load from the
 * opener's captions. The opener fills the inputs before showing a dialog and reads intChoice,
 * bolRemoveLock or bolWarnOption after it closes; the warning dialog draws its picture at run time
 * instead of loading an image.
 */
#include "library/LibraryDialogs.h"

#include "library/TextHelpers.h"
#include "platform/forms/Fonts.h"

#include <QPainter>
#include <QPixmap>

using namespace forms;

namespace {

// Gives every label in the list the Arial face; the defaults, 9.75 points and not bold, are used
// for body text, and the callers pass 14.25 bold for headings.
void arial(std::initializer_list<Label*> labels, double points = 9.75, bool bold = false)
{
    for (Label* l : labels)
        forms::setFont(l, QStringLiteral("Arial"), points, bold);
}

// The warning picture: a red X on white, drawn rather than shipped.
QPixmap redX(int size)
{
    QPixmap p(size, size);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Pen width and margin scale with the size: for redX(80) the pen is about 13.3 wide and the
    // diagonals run from 16 to 64, so the round caps stay inside the pixmap.
    g.setPen(QPen(QColor(0xCC, 0x00, 0x00), size / 6.0, Qt::SolidLine, Qt::RoundCap));
    const int m = size / 5;
    g.drawLine(m, m, size - m, size - m);
    g.drawLine(size - m, m, m, size - m);
    return p;
}

} // namespace

// ---------------------------------------------------------------------------

frmvqMsgBox::frmvqMsgBox(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmvqMsgBox"));
    setWindowTitle(QStringLiteral("Message Box"));
    setBorderStyle(vbFixedDialog);
    setClientSize(2910, 2265);
    lblMessageText =
        new Label(this, QStringLiteral("lblMessageText"), QStringLiteral("Caption Text"));
    Move(lblMessageText, 165, 240, 2550, 1215);
    cmdButton1 = new CommandButton(this, QStringLiteral("cmdButton1"), QStringLiteral("&OK"));
    Move(cmdButton1, 630, 1725, 735, 345);
    cmdButton2 = new CommandButton(this, QStringLiteral("cmdButton2"));
    Move(cmdButton2, 1500, 1725, 735, 345);
    setDefaultButton(cmdButton1);
    setCancelButton(cmdButton2);
    setTabOrder({cmdButton1, cmdButton2});
    // Each button records its number in intChoice before Unload, so the opener can read it once
    // the modal form has closed.
    onClick(cmdButton1, [this] {
        intChoice = 1;
        Unload();
    });
    onClick(cmdButton2, [this] {
        intChoice = 2;
        Unload();
    });
}

void frmvqMsgBox::Form_Load()
{
    // Reset at every load, so a form closed without either button answers 0 instead of the choice
    // from an earlier showing.
    intChoice = 0;
    if (vqNotBlank(strCmd1))
        cmdButton1->setText(strCmd1);
    // With no second caption, the second button is hidden and the first moves from 630 to 1065,
    // nearer the middle of the 2910-wide form.
    if (vqIsBlank(strCmd2)) {
        cmdButton2->setVisible(false);
        forms::setLeft(cmdButton1, 1065);
    } else {
        cmdButton2->setText(strCmd2);
    }
}

// ---------------------------------------------------------------------------

frmvqNETNoAccess::frmvqNETNoAccess(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmvqNETNoAccess"));
    setWindowTitle(QStringLiteral("Access Denied"));
    setBorderStyle(vbFixedDialog);
    setClientSize(5400, 3000);
    lblAccessDenied =
        new Label(this, QStringLiteral("lblAccessDenied"), QStringLiteral("Access Denied"));
    Move(lblAccessDenied, 240, 180, 4920, 375);
    lblAccessDenied->setAlignment(vbCenter);
    lblHUserName = new Label(this, QStringLiteral("lblHUserName"), QStringLiteral("User Name: "));
    Move(lblHUserName, 240, 720, 1200, 255);
    lblUSERNAME = new Label(this, QStringLiteral("lblUSERNAME"));
    Move(lblUSERNAME, 1500, 720, 3660, 255);
    lblHProcess = new Label(this, QStringLiteral("lblHProcess"), QStringLiteral("Process: "));
    Move(lblHProcess, 240, 1050, 1200, 255);
    lblProcess = new Label(this, QStringLiteral("lblProcess"));
    Move(lblProcess, 1500, 1050, 3660, 255);
    lblExplain = new Label(this, QStringLiteral("lblExplain"),
                           QStringLiteral("The above User is denied access to the above process.  "
                                          "For permission to access the above process contact "
                                          "your network administrator."));
    Move(lblExplain, 240, 1440, 4920, 735);
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    Move(cmdOK, 2220, 2400, 960, 375);
    // The heading is 14.25-point bold Arial and the other labels are 9.75 point; lblUSERNAME and
    // lblProcess start empty for the opener to fill.
    arial({lblAccessDenied}, 14.25, true);
    arial({lblHUserName, lblUSERNAME, lblHProcess, lblProcess, lblExplain});
    onClick(cmdOK, [this] { Unload(); });
}

// ---------------------------------------------------------------------------

frmvqNETRLocked::frmvqNETRLocked(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmvqNETRLocked"));
    setWindowTitle(QStringLiteral("Record Locked"));
    setBorderStyle(vbFixedDialog);
    setClientSize(5400, 3300);
    lblRecordLocked =
        new Label(this, QStringLiteral("lblRecordLocked"), QStringLiteral("Record Locked"));
    Move(lblRecordLocked, 240, 180, 4920, 375);
    lblRecordLocked->setAlignment(vbCenter);
    lblHUserName = new Label(this, QStringLiteral("lblHUserName"), QStringLiteral("User Name: "));
    Move(lblHUserName, 240, 720, 1260, 255);
    lblUSERNAME = new Label(this, QStringLiteral("lblUSERNAME"));
    Move(lblUSERNAME, 1560, 720, 3600, 255);
    lblHTableName = new Label(this, QStringLiteral("lblHTableName"), QStringLiteral("Table Name:"));
    Move(lblHTableName, 240, 1020, 1260, 255);
    lblTABLENAME = new Label(this, QStringLiteral("lblTABLENAME"));
    Move(lblTABLENAME, 1560, 1020, 3600, 255);
    lblHTIMESTAMP = new Label(this, QStringLiteral("lblHTIMESTAMP"), QStringLiteral("Date/Time:"));
    Move(lblHTIMESTAMP, 240, 1320, 1260, 255);
    lblRLTIMESTAMP = new Label(this, QStringLiteral("lblRLTIMESTAMP"));
    Move(lblRLTIMESTAMP, 1560, 1320, 3600, 255);
    lblExplain = new Label(this, QStringLiteral("lblExplain"),
                           QStringLiteral("The Record you are attemping to access is locked by the "
                                          "above user."));
    Move(lblExplain, 240, 1740, 4920, 495);
    cmdREMOVE = new CommandButton(this, QStringLiteral("cmdREMOVE"), QStringLiteral("Remove Lock"));
    Move(cmdREMOVE, 1320, 2640, 1320, 375);
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    Move(cmdOK, 2880, 2640, 960, 375);
    arial({lblRecordLocked}, 14.25, true);
    arial({lblHUserName, lblUSERNAME, lblHTableName, lblTABLENAME, lblHTIMESTAMP, lblRLTIMESTAMP,
           lblExplain});
    onClick(cmdREMOVE, [this] {
        // Both buttons close the form; only Remove Lock leaves bolRemoveLock true, and OK sets it
        // to false explicitly, so a form shown again does not keep an earlier answer.
        bolRemoveLock = true;
        Unload();
    });
    onClick(cmdOK, [this] {
        bolRemoveLock = false;
        Unload();
    });
}

// ---------------------------------------------------------------------------

frmvqWarning::frmvqWarning(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("frmvqWarning"));
    setWindowTitle(QStringLiteral("Warning Form with Option"));
    setBorderStyle(vbFixedDialog);
    setClientSize(6000, 2760);
    picRedX = new PictureBox(this, QStringLiteral("picRedX"));
    Move(picRedX, 240, 240, 1200, 1200);
    picRedX->setScaledContents(true);
    // An 80-pixel picture is drawn once and stretched to fill the 1200 by 1200 box through
    // setScaledContents.
    picRedX->setPixmap(redX(80));
    lblWarning = new Label(this, QStringLiteral("lblWarning"));
    Move(lblWarning, 1680, 240, 4080, 1200);
    ckbWarnOption = new CheckBox(this, QStringLiteral("ckbWarnOption"),
                                 QStringLiteral("Do Not Warn Again During this Report Run."));
    Move(ckbWarnOption, 1680, 1560, 4080, 315);
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    Move(cmdOK, 2520, 2160, 960, 375);
    onClick(cmdOK, [this] {
        // The answer is the inverse of the check box: a checked "Do Not Warn Again" stores False
        // and an unchecked one stores True; closing without OK leaves whatever the opener put in.
        bolWarnOption = vb::Variant::fromBoolean(ckbWarnOption->Value() != vbChecked);
        Unload();
    });
}
