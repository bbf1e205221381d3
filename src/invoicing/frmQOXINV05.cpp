/*
 * Builds and runs the modal dialog that shows a company, a job and three search items and collects
 * a cost object and a network activity code for them. ask copies a request into the shared
 * instance's input fields, shows it modally and answers with the typed codes only when Update
 * closed it. Form_Load fills the labels from those fields and clears bolGoForIt, so the fields
 * must be set before Show. Both buttons unload the window, but only Update sets the answer.
 */
#include "invoicing/frmQOXINV05.h"

#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/SharedWindows.h"

frmQOXINV05::frmQOXINV05(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXINV05"));
    setWindowTitle(QStringLiteral("Update QOX Client Codes X-Ref Table"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(6360, 3330);

    // Rows are counted here: heading leaves row as it is and value moves it on, so each caption
    // and its value share a row, e.g. Company Number at row 0 (top 180) and Job Number at row 1
    // (top 540).
    int row = 0;
    auto heading = [this, &row](const QString& name, const QString& caption) {
        auto* label = new forms::Label(this, name, caption);
        label->setAlignment(1); // right
        Move(label, 120, 180 + row * 360, 2115, 255);
        return label;
    };
    auto value = [this, &row](const QString& name) {
        auto* label = new forms::Label(this, name);
        forms::setFont(label, QStringLiteral("MS Sans Serif"), 8.25, true);
        Move(label, 2355, 180 + row++ * 360, 3840, 255);
        return label;
    };
    lblCompany = heading(QStringLiteral("lblCompany"), QStringLiteral("Company Number:"));
    lblCONO = value(QStringLiteral("lblCONO"));
    lblJobNumber = heading(QStringLiteral("lblJobNumber"), QStringLiteral("Job Number:"));
    lblJOBNO = value(QStringLiteral("lblJOBNO"));
    lblHSearchItemA = heading(QStringLiteral("lblHSearchItemA"), QStringLiteral("Search Item A:"));
    lblSearchItemA = value(QStringLiteral("lblSearchItemA"));
    lblHSearchItemB = heading(QStringLiteral("lblHSearchItemB"), QStringLiteral("Search Item B:"));
    lblSearchItemB = value(QStringLiteral("lblSearchItemB"));
    lblHSearchItemC = heading(QStringLiteral("lblHSearchItemC"), QStringLiteral("Search Item C:"));
    lblSearchItemC = value(QStringLiteral("lblSearchItemC"));

    lblHCOSTOBJECT = heading(QStringLiteral("lblHCOSTOBJECT"), QStringLiteral("Cost Object:"));
    txtCOSTOBJECT = new forms::TextBox(this, QStringLiteral("txtCOSTOBJECT"));
    // Form_Load fills the box with 24 blanks at this same length, so it opens full.
    txtCOSTOBJECT->setMaxLength(24);
    // A box sits 30 twips above its label's top. After the five label pairs row is 5, so this
    // box's top is 150 + 5 × 360 = 1950, and the next box's is 2310.
    Move(txtCOSTOBJECT, 2355, 150 + row++ * 360, 2880, 315);
    lblHNACODE = heading(QStringLiteral("lblHNACODE"), QStringLiteral("Network Activity No.:"));
    txtNACODE = new forms::TextBox(this, QStringLiteral("txtNACODE"));
    txtNACODE->setMaxLength(4);
    Move(txtNACODE, 2355, 150 + row++ * 360, 720, 315);

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    Move(cmdUpdate, 2355, 2700, 1215, 435);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    Move(cmdCancel, 3720, 2700, 1215, 435);
    // Neither button takes Enter or Esc: Enter moves on from a box.
    setTabOrder({txtCOSTOBJECT, txtNACODE, cmdUpdate, cmdCancel});

    onClick(cmdUpdate, [this] { cmdUpdate_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    for (forms::TextBox* box : {txtCOSTOBJECT, txtNACODE}) {
        // The box itself is captured, so the same select-all code serves both boxes.
        onGotFocus(box, [box] { vqSelectAll(box); });
        // The value vqKeyPress returns replaces the typed key.
        onKeyPress(box, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    }
}

frmQOXINV05& frmQOXINV05::instance()
{
    return forms::sharedWindow<frmQOXINV05>();
}

invoicing::ClientCodeAnswer frmQOXINV05::ask(const invoicing::ClientCodeRequest& request)
{
    // The one shared window is reused, so every input is written again before each showing.
    frmQOXINV05& d = instance();
    d.intCONO = request.CONO;
    d.strJOBNO = request.JOBNO;
    d.strSEARCHITEMA = request.SEARCHITEMA;
    d.strSEARCHITEMB = request.SEARCHITEMB;
    d.strSEARCHITEMC = request.SEARCHITEMC;
    d.Show(forms::vbModal);
    invoicing::ClientCodeAnswer answer;
    answer.bolGoForIt = d.bolGoForIt;
    // After Cancel or a plain close, the answer's code strings keep their defaults.
    if (d.bolGoForIt) {
        answer.strCOSTOBJECT = d.strCOSTOBJECT;
        answer.strNACODE = d.strNACODE;
    }
    return answer;
}

void frmQOXINV05::Form_Load()
{
    // Any padding from the two-character justify is trimmed from the company number shown.
    lblCONO->setCaption(vqRJustify(intCONO, 2).trimmed());
    lblJOBNO->setCaption(strJOBNO);
    lblSearchItemA->setCaption(strSEARCHITEMA);
    lblSearchItemB->setCaption(strSEARCHITEMB);
    lblSearchItemC->setCaption(strSEARCHITEMC);
    // Each opening refills both boxes with blanks at full length, so no earlier entry carries
    // over.
    txtCOSTOBJECT->setText(QString(24, QLatin1Char(' ')));
    txtNACODE->setText(QString(4, QLatin1Char(' ')));
    // A box that kept the focus from the last opening gets no focus event: its
    // blanks are selected here, or typing would meet a full box.
    vqSelectAll(txtCOSTOBJECT);
    vqSelectAll(txtNACODE);
    // Anything but Update answers False, even after an earlier opening's Update.
    bolGoForIt = false;
}

void frmQOXINV05::cmdUpdate_Click()
{
    bolGoForIt = true;
    // Both texts are kept untrimmed, blanks included.
    strCOSTOBJECT = txtCOSTOBJECT->Text();
    strNACODE = txtNACODE->Text();
    Unload();
}

void frmQOXINV05::cmdCancel_Click()
{
    bolGoForIt = false;
    Unload();
}
