/*
 * Builds the controls of the site information editor in code and moves one record between them and
 * a SiteInfoTable. Form_Load opens the table, fills the boxes and sets bolLoaded only when all of
 * that succeeded. cmdUpdate_Click does nothing without that flag; otherwise it checks the Location
 * Number, writes every field and unloads. Unload and a failed load both go through release, which
 * closes the table and drops it.
 */
#include "shell/frmAboutEdit.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/vb/Interaction.h"

frmAboutEdit::frmAboutEdit(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmAboutEdit"));
    setWindowTitle(QStringLiteral("Site Information Update Screen"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(6840, 4290);

    // Each label is right-justified from left 120 over a width of 1680, so its caption ends at
    // 1800, 120 before the boxes that start at 1920; the extra 30 on top lines the text up with
    // the taller box.
    auto label = [this](const QString& name, const QString& caption, int top) {
        auto* l = new forms::Label(this, name, caption);
        l->setAlignment(forms::vbRightJustify);
        forms::Move(l, 120, top + 30, 1680, 255);
        return l;
    };
    auto box = [this](const QString& name, int maxLength, int left, int top, int width) {
        auto* t = new forms::TextBox(this, name);
        t->setMaxLength(maxLength);
        forms::Move(t, left, top, width, 315);
        return t;
    };
    lblCONAME = label(QStringLiteral("lblCONAME"), QStringLiteral("Company Name:"), 240);
    txtCONAME = box(QStringLiteral("txtCONAME"), 50, 1920, 240, 4680);
    lblADDRESS = label(QStringLiteral("lblADDRESS"), QStringLiteral("Address:"), 660);
    txtADDRESS1 = box(QStringLiteral("txtADDRESS1"), 50, 1920, 660, 4680);
    txtADDRESS2 = box(QStringLiteral("txtADDRESS2"), 50, 1920, 1020, 4680);
    lblCITY = label(QStringLiteral("lblCITY"), QStringLiteral("City:"), 1440);
    txtCITY = box(QStringLiteral("txtCITY"), 20, 1920, 1440, 2280);
    lblState = label(QStringLiteral("lblState"), QStringLiteral("State:"), 1860);
    txtState = box(QStringLiteral("txtState"), 2, 1920, 1860, 480);
    lblZIP = label(QStringLiteral("lblZIP"), QStringLiteral("Zip:"), 2280);
    txtZIP = box(QStringLiteral("txtZIP"), 5, 1920, 2280, 840);
    // The Plus 4 label shares the ZIP row and stands to the right of the ZIP box, so it is placed
    // by hand: the helper always puts labels at left 120.
    lblPLUS4 = new forms::Label(this, QStringLiteral("lblPLUS4"), QStringLiteral("Plus 4:"));
    lblPLUS4->setAlignment(forms::vbRightJustify);
    forms::Move(lblPLUS4, 2880, 2310, 840, 255);
    txtPLUS4 = box(QStringLiteral("txtPLUS4"), 4, 3840, 2280, 720);
    lblSITELICENSENO =
        label(QStringLiteral("lblSITELICENSENO"), QStringLiteral("Serial Number:"), 2700);
    txtSITELICENSENO = box(QStringLiteral("txtSITELICENSENO"), 20, 1920, 2700, 2280);
    lblLOCATIONNO =
        label(QStringLiteral("lblLOCATIONNO"), QStringLiteral("Location Number:"), 3120);
    // Five characters still allow 99999, which is above 32767, so the range is checked again on
    // update.
    txtLOCATIONNO = box(QStringLiteral("txtLOCATIONNO"), 5, 1920, 3120, 840);

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    forms::Move(cmdUpdate, 4080, 3720, 1215, 375);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    forms::Move(cmdExit, 5400, 3720, 1215, 375);
    setCancelButton(cmdExit);

    const QList<forms::TextBox*> boxes = {txtCONAME, txtADDRESS1,      txtADDRESS2,
                                          txtCITY,   txtState,         txtZIP,
                                          txtPLUS4,  txtSITELICENSENO, txtLOCATIONNO};
    QList<QWidget*> order;
    for (forms::TextBox* t : boxes) {
        order << t;
        // Every box passes its keystrokes through vqKeyPress, which can rewrite or cancel
        // keyAscii, and selects all of its text on focus, so typing replaces the old value.
        onKeyPress(t, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
        onGotFocus(t, [t] { vqSelectAll(t); });
    }
    order << cmdUpdate << cmdExit;
    setTabOrder(order);

    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdExit, [this] { Unload(); });
}

frmAboutEdit::~frmAboutEdit() = default;

void frmAboutEdit::Form_Load()
{
    setKeyPreview(true);
    // While this is false, Update does nothing, so a load that failed part way never writes
    // half-filled boxes.
    bolLoaded = false;
    try {
        m_table = std::make_unique<shell::SiteInfoTable>(strDATAPATH, strDBNAME);
        // An empty table gets a record with CONAME set to one space, unlike the About box, which
        // adds a record with no field set.
        const shell::SiteInfo info = m_table->read(shell::SiteInfoTable::WhenEmpty::AddNamedRecord);
        txtCONAME->setText(info.CONAME);
        txtADDRESS1->setText(info.ADDRESS1);
        txtADDRESS2->setText(info.ADDRESS2);
        txtCITY->setText(info.CITY);
        txtState->setText(info.State);
        txtZIP->setText(info.ZIP);
        txtPLUS4->setText(info.PLUS4);
        txtSITELICENSENO->setText(info.SITELICENSENO);
        // A Null LOCATIONNO reads as 0, so the box then shows "0".
        txtLOCATIONNO->setText(QString::number(info.LOCATIONNO));
        bolLoaded = true;
    } catch (...) {
        const CaughtError e = vqCaughtError();
        // The table is closed before the load error is reported, so a failed editor never keeps
        // the database open.
        release();
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmAboutEdit"), QString::number(e.number),
                        e.description);
    }
}

void frmAboutEdit::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
    bolLoaded = false;
}

void frmAboutEdit::release()
{
    // Errors from close() are swallowed, so the pointer is still reset and the unload continues; a
    // second call finds no table and does nothing.
    if (m_table) {
        try {
            m_table->close();
        } catch (...) {
        }
        m_table.reset();
    }
}

void frmAboutEdit::cmdUpdate_Click()
{
    if (!bolLoaded)
        return;
    // The number must fit the 16-bit field; the editor stays open with
    // everything typed rather than lose it.
    const std::optional<qint16> location = shell::locationNumberFromText(txtLOCATIONNO->text());
    // For example, "40000" is refused here, "12.5" is saved as 12 (a half goes to the even
    // neighbour) and "abc" is saved as 0.
    if (!location) {
        vb::MsgBox(QStringLiteral("Location Number must be between -32768 and 32767."),
                   vb::vbOKOnly + vb::vbCritical, QStringLiteral("Cannot Update Record"));
        forms::SetFocus(txtLOCATIONNO);
        return;
    }
    // The texts go in untrimmed, exactly as typed, because write stores them as given.
    shell::SiteInfo info;
    info.CONAME = txtCONAME->text();
    info.ADDRESS1 = txtADDRESS1->text();
    info.ADDRESS2 = txtADDRESS2->text();
    info.CITY = txtCITY->text();
    info.State = txtState->text();
    info.ZIP = txtZIP->text();
    info.PLUS4 = txtPLUS4->text();
    info.SITELICENSENO = txtSITELICENSENO->text();
    info.LOCATIONNO = *location;
    try {
        // When the write fails, the error is shown and the form stays open with everything that
        // was typed.
        m_table->write(info);
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("frmAboutEdit"), QString::number(e.number), e.description,
                       false);
        return;
    }
    // The editor unloads only after a successful write.
    Unload();
}
