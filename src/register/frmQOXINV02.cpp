/*
 * Builds the invoice header form: sixteen caption rows, the entry controls beside them, and Update
 * and Exit, all handed to a RecordFormWiring that runs the form's cycle. The wiring calls back
 * through pull (controls to HeaderBoxes), push (HeaderBoxes to controls), fieldControl, the job
 * site trio and update. Those callbacks reach the InvoiceHeaderRules that Form_Load creates, so
 * the rules exist only from Form_Load on. Form_Load opens the rules, clears the boxes, loads the
 * record unless in Add mode, then pushes the texts. An exception anywhere in that sequence goes to
 * loadFailed.
 */
#include "register/frmQOXINV02.h"

#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "library/frmvqSelectFile.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "register/InvoiceHeader.h"

using namespace invoicereg;

namespace {

// Layout in twips. Row n starts at 240 + n * 360, so row 16, where the buttons go, starts at 6000.
constexpr int kCaptionLeft = 240;
constexpr int kCaptionWidth = 1800;
constexpr int kBoxLeft = 2100;
constexpr int kFirstTop = 240;
constexpr int kPitch = 360;
constexpr int kHeight = 285;
constexpr int kSearchWidth = 240;

int rowTop(int row)
{
    return kFirstTop + row * kPitch;
}

const QString kSearchTip = QStringLiteral("Click to Display Search Window");
const QString kBoxTip = QStringLiteral("Enter a \"?\" or \"/\" to Display Search Window");

} // namespace

frmQOXINV02::frmQOXINV02(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXINV02"));
    setMdiChild(true);
    setWindowTitle(QStringLiteral("Invoice Information"));
    // The client height leaves 600 twips below row 16's top for the Update and Exit buttons.
    setClientSize(8040, rowTop(16) + 600);
    setAutoFillBackground(true);
    forms::setBackColor(this, forms::RGB(0xC0, 0xC0, 0xC0));
    forms::setFont(this, QStringLiteral("Arial"), 8.25, false);

    // One caption: the address of the member that receives the label, its object name and its
    // text. Its place in the table gives its row.
    struct Row
    {
        forms::Label** caption;
        const char* name;
        const char* text;
    };
    // Row i's caption sits at rowTop(i) + 30, right-aligned against the controls that start at x
    // 2100.
    const Row captions[] = {
        {&lblINVNO, "lblINVNO", "Invoice Number:"},
        {&lblHPATHNAME, "lblHPATHNAME", "Job Site:"},
        {&lblCONO, "lblCONO", "Company Number:"},
        {&lblJOBNO, "lblJOBNO", "Job Number:"},
        {&lblINVDATE, "lblINVDATE", "Invoice Date:"},
        {&lblFNAME, "lblFNAME", "File Name:"},
        {&lblBEGDATE, "lblBEGDATE", "Beginning Date:"},
        {&lblENDDATE, "lblENDDATE", "Ending Date:"},
        {&lblINVTYPE, "lblINVTYPE", "Invoice Type:"},
        {&lblCREDIT, "lblCREDIT", "Credit?:"},
        {&lblFREEFORM, "lblFREEFORM", "Invoice Description:"},
        {&lblDSCPER, "lblDSCPER", "Discount Percentage:"},
        {&lblDSCDESC, "lblDSCDESC", "Discount Description:"},
        {&lblATTACHMENT, "lblATTACHMENT", "Attachment File Name:"},
        {&lblHREVIEWER, "lblHREVIEWER", "Reviewer:"},
        {&lblHINVTOTAL, "lblHINVTOTAL", "Invoice Total:"},
    };
    int row = 0;
    for (const Row& r : captions) {
        *r.caption =
            new forms::Label(this, QString::fromLatin1(r.name), QString::fromLatin1(r.text));
        (*r.caption)->setAlignment(forms::vbRightJustify);
        forms::Move(*r.caption, kCaptionLeft, rowTop(row++) + 30, kCaptionWidth, kHeight);
    }

    // An entry box in the control column at the given row; maxLength caps what can be typed into
    // it.
    auto box = [this](const char* name, int row, int width, int maxLength) {
        auto* t = new forms::TextBox(this, QString::fromLatin1(name));
        t->setMaxLength(maxLength);
        forms::Move(t, kBoxLeft, rowTop(row), width, kHeight);
        return t;
    };
    // A white bordered label that only shows a value, such as a name or the total.
    auto valueLabel = [this](const char* name, int left, int row, int width) {
        auto* l = new forms::Label(this, QString::fromLatin1(name));
        l->setAutoFillBackground(true);
        l->setBorderStyle(1);
        forms::setBackColor(l, forms::vbWhite);
        forms::Move(l, left, rowTop(row), width, kHeight);
        return l;
    };
    // The "=" search button takes focus only when clicked, so tabbing passes it by.
    auto searchButton = [this](const char* name, int left, int row) {
        auto* b = new forms::CommandButton(this, QString::fromLatin1(name), QStringLiteral("="));
        b->setToolTip(kSearchTip);
        b->setFocusPolicy(Qt::ClickFocus);
        forms::Move(b, left, rowTop(row), kSearchWidth, kHeight);
        return b;
    };

    // Boxes take the caption rows in order. A search button starts where its box ends, e.g. the
    // job site's at 2100 + 1800 = 3900.
    txtINVNO = box("txtINVNO", 0, 1800, kInvNoSize);
    txtPATHNAME = box("txtPATHNAME", 1, 1800, 16);
    cmdPATHSearch = searchButton("cmdPATHSearch", kBoxLeft + 1800, 1);
    txtCONO = box("txtCONO", 2, 420, 2);
    cmdCOSearch = searchButton("cmdCOSearch", kBoxLeft + 420, 2);
    // The company name starts 720 past the box's left: after the 420-wide box, the 240-wide button
    // and a 60 gap.
    lblCONAME = valueLabel("lblCONAME", kBoxLeft + 720, 2, 3600);
    txtJOBNO = box("txtJOBNO", 3, 1000, kJobNoSize);
    cmdJOBSearch = searchButton("cmdJOBSearch", kBoxLeft + 1000, 3);
    lblJOBNAME = valueLabel("lblJOBNAME", kBoxLeft + 1300, 3, 3600);
    txtINVDATE = box("txtINVDATE", 4, 1100, kDateSize);
    txtFNAME = box("txtFNAME", 5, 1400, kFileNameSize);
    txtBEGDATE = box("txtBEGDATE", 6, 1100, kDateSize);
    txtENDDATE = box("txtENDDATE", 7, 1100, kDateSize);
    // The invoice type list holds invoiceTypeNames in their order. The combo is 30 taller than the
    // boxes.
    cboINVTYPE = new forms::ComboBox(this, QStringLiteral("cboINVTYPE"), 0);
    for (const QString& name : invoiceTypeNames())
        cboINVTYPE->AddItem(name);
    forms::Move(cboINVTYPE, kBoxLeft, rowTop(8), 2200, kHeight + 30);
    txtCREDIT = box("txtCREDIT", 9, 300, 1);
    txtFREEFORM = box("txtFREEFORM", 10, 5600, kTextSize);
    txtDSCPER = box("txtDSCPER", 11, 450, 3);
    txtDSCDESC = box("txtDSCDESC", 12, 5600, kTextSize);
    txtATTACHMENT = box("txtATTACHMENT", 13, 5300, kTextSize);
    cmdATTACHMENT = searchButton("cmdATTACHMENT", kBoxLeft + 5300, 13);
    txtREVIEWER = box("txtREVIEWER", 14, 1400, kReviewerSize);
    // The total is shown and never typed: row 15 has a label, not a box, and fieldControl has no
    // case for it.
    lblINVTOTAL = valueLabel("lblINVTOTAL", kBoxLeft, 15, 1800);
    lblINVTOTAL->setAlignment(forms::vbRightJustify);
    for (forms::TextBox* t : {txtPATHNAME, txtCONO, txtJOBNO, txtATTACHMENT})
        t->setToolTip(kBoxTip);

    cmdUpdate =
        new forms::CommandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    forms::Move(cmdUpdate, 5640, rowTop(16) + 60, 1095, 375);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("E&xit"));
    forms::Move(cmdCancel, 6825, rowTop(16) + 60, 1095, 375);

    // The job site, company and job controls go to the wiring as one trio with their search
    // buttons and name labels; fldCONO is passed as well.
    m_form = std::make_unique<library::RecordFormWiring>(
        *this, cmdUpdate, cmdCancel,
        library::RecordFormWiring::TrioControls{txtPATHNAME, cmdPATHSearch, txtCONO, cmdCOSearch,
                                                lblCONAME, txtJOBNO, cmdJOBSearch, lblJOBNAME},
        fldCONO);
    m_form->pull = [this] { pull(); };
    m_form->push = [this] { push(); };
    m_form->fieldControl = [this](int field) { return fieldControl(field); };
    // Valid only after Form_Load has made m_rules.
    m_form->trio = [this]() -> library::JobSiteTrio& { return m_rules->trio(); };
    m_form->update = [this] { return m_rules->update(strDATAPATH, strINVBookmark, lngINVTAG); };
    // m_rules is created only in Form_Load, so this closes the rules only when it exists.
    m_form->closeRules = [this] {
        if (m_rules)
            m_rules->close();
    };

    // Every field: its entry step, Enter as Tab.
    for (int f = fldINVNO; f <= fldREVIEWER; ++f) {
        QWidget* c = fieldControl(f);
        onGotFocus(c, [this, f, c] { m_form->fieldEntered(f, c); });
        onKeyPress(c, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    }
    // The attachment's search button has its own entry step and click handler rather than going
    // through the trio.
    onGotFocus(cmdATTACHMENT, [this] { m_form->searchButtonEntered(); });
    onClick(cmdATTACHMENT, [this] { cmdATTACHMENT_Click(); });
}

frmQOXINV02::~frmQOXINV02() = default;

// Maps a field number to its control. Any number outside the switch, the total among them, gives
// null.
QWidget* frmQOXINV02::fieldControl(int field) const
{
    switch (field) {
    case fldINVNO:
        return txtINVNO;
    case fldPATHNAME:
        return txtPATHNAME;
    case fldCONO:
        return txtCONO;
    case fldJOBNO:
        return txtJOBNO;
    case fldINVDATE:
        return txtINVDATE;
    case fldFNAME:
        return txtFNAME;
    case fldBEGDATE:
        return txtBEGDATE;
    case fldENDDATE:
        return txtENDDATE;
    case fldINVTYPE:
        return cboINVTYPE;
    case fldCREDIT:
        return txtCREDIT;
    case fldFREEFORM:
        return txtFREEFORM;
    case fldDSCPER:
        return txtDSCPER;
    case fldDSCDESC:
        return txtDSCDESC;
    case fldATTACHMENT:
        return txtATTACHMENT;
    case fldREVIEWER:
        return txtREVIEWER;
    default:
        return nullptr;
    }
}

// ---- load and unload ---------------------------------------------------------------

void frmQOXINV02::Form_Load()
{
    // begin takes the window's title and the mode letter set by the opener, and returns the cycle
    // the rules are built on.
    library::RecordFormCycle& cycle =
        m_form->begin(QStringLiteral("Invoice Information"), strUpdateMode);
    m_rules = std::make_unique<InvoiceHeaderRules>(cycle, m_form->services());
    try {
        m_rules->open(strDATAPATH);

        QList<QWidget*> fields;
        for (int f = fldINVNO; f <= fldREVIEWER; ++f)
            fields << fieldControl(f);
        m_form->showMode(fields);

        // The boxes are cleared in every mode. Add mode then keeps them empty, while the other
        // modes load the record at strINVBookmark.
        m_rules->clearBoxes();
        if (cycle.mode() != library::RecordMode::Add) {
            if (!m_rules->load(strINVBookmark)) {
                // The job site's job-number size is missing: its look-up has spoken.
                throw vb::RuntimeError(0, QString());
            }
        }
        // The controls show the boxes only after the record has loaded, and loaded runs last.
        m_form->pushBoxes();
        m_form->loaded();
    } catch (const std::exception&) {
        m_form->loadFailed();
    }
}

void frmQOXINV02::Form_Activate()
{
    m_form->activated(txtINVNO);
}

void frmQOXINV02::Form_Unload(bool& cancel)
{
    (void)cancel;
    // The wiring receives the registry tag and invoice tag handed over by the list window.
    m_form->unloaded(strDATAPATH, intWINTAG, lngINVTAG);
}

// ---- texts between the controls and the rules -------------------------------------

void frmQOXINV02::pull()
{
    // Copies the plain entry texts. Job site, company and job are left out because the trio
    // handles them.
    HeaderBoxes& b = m_rules->boxes;
    b.invNo = txtINVNO->text();
    b.invDate = txtINVDATE->text();
    b.fileName = txtFNAME->text();
    b.begDate = txtBEGDATE->text();
    b.endDate = txtENDDATE->text();
    b.invType = cboINVTYPE->Text();
    b.credit = txtCREDIT->text();
    b.freeform = txtFREEFORM->text();
    b.dscPer = txtDSCPER->text();
    b.dscDesc = txtDSCDESC->text();
    b.attachment = txtATTACHMENT->text();
    b.reviewer = txtREVIEWER->text();
}

void frmQOXINV02::push()
{
    const HeaderBoxes& b = m_rules->boxes;
    // A box whose text already matches is left untouched.
    auto set = [](forms::TextBox* box, const QString& text) {
        if (box->text() != text)
            box->setText(text);
    };
    set(txtINVNO, b.invNo);
    set(txtINVDATE, b.invDate);
    set(txtFNAME, b.fileName);
    set(txtBEGDATE, b.begDate);
    set(txtENDDATE, b.endDate);
    if (cboINVTYPE->Text() != b.invType)
        cboINVTYPE->setText(b.invType);
    set(txtCREDIT, b.credit);
    set(txtFREEFORM, b.freeform);
    set(txtDSCPER, b.dscPer);
    set(txtDSCDESC, b.dscDesc);
    set(txtATTACHMENT, b.attachment);
    set(txtREVIEWER, b.reviewer);
    // The total label is always rewritten; it has no entry text to compare against.
    lblINVTOTAL->setText(b.total);
}

// ---- the attachment ------------------------------------------------------------------

void frmQOXINV02::cmdATTACHMENT_Click()
{
    // The file picker opens only when the wiring reports the form open and editable.
    if (!m_form->open() || !m_form->editable())
        return;
    frmvqSelectFile dialog;
    dialog.strSelectedFileName = txtATTACHMENT->text();
    dialog.strFileType = QStringLiteral(" ");
    dialog.Show(forms::vbModal);
    if (vqNotBlank(dialog.strSelectedFileName)) {
        // A chosen path longer than the box is kept whole; the field stores 60.
        txtATTACHMENT->setMaxLength(qMax(kTextSize, int(dialog.strSelectedFileName.size())));
        txtATTACHMENT->setText(dialog.strSelectedFileName);
    }
    // Focus returns to the attachment box whether or not a file was chosen.
    forms::SetFocus(txtATTACHMENT);
}
