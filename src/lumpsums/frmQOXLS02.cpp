/*
 * Copies the lump-sum item found at the bookmark strLSBookmark, in the LUMPSUM table of
 * ZULQOX.MDB, onto each day of a date range. Form_Load opens the table and fills the read-only
 * labels. It also proposes a range: the start is the day after the item's own date, and the end
 * comes from lumpsums::cloneEndDay with intCLONEDOW. Both date boxes are checked through a
 * RecordFormCycle, whose field check is checkDate. cmdClone_Click first checks the box still being
 * edited, then rereads the item's fields and hands them to lumpsums::cloneItem. bolClonedOK is
 * left true only after a clone that succeeded; Exit sets it false.
 */
#include "lumpsums/frmQOXLS02.h"

#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "lumpsums/LumpSumItems.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/SharedWindows.h"
#include "platform/forms/Twips.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"

namespace {

const qint32 kItemGrey = forms::RGB(0xC0, 0xC0, 0xC0);
const qint32 kCaptionBack = forms::RGB(0xFF, 0xFF, 0x80);
const qint32 kValueBack = forms::RGB(0xE0, 0xE0, 0xE0);
// Caption of lblNote while idle; the clone's progress messages overwrite it, so a failed clone
// puts it back.
const QString kNote = QStringLiteral("Note: You can Use +/- keys to change dates.");

// The day of a date text the check has passed (MM/DD/YYYY).
QDate dayOf(const QString& text)
{
    // Only called on texts checkDate has already accepted, so the conversion is not expected to
    // fail.
    return vb::toQDate(vb::CDate(vb::Variant(vb::Trim(text))));
}

} // namespace

frmQOXLS02::frmQOXLS02(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXLS02"));
    setWindowTitle(QStringLiteral(" Clone a Lump Sum Item"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(6225, 3600);
    setAutoFillBackground(true);
    forms::setBackColor(this, kItemGrey);
    forms::setFont(this, QStringLiteral("MS Sans Serif"), 8.25);

    // A negative back leaves the label unfilled, showing the form's colour; height defaults to
    // 255.
    auto label = [this](const QString& name, const QString& caption, qint32 back, int left, int top,
                        int width, int height = 255) {
        auto* l = new forms::Label(this, name, caption);
        if (back >= 0) {
            l->setAutoFillBackground(true);
            forms::setBackColor(l, back);
        }
        forms::Move(l, left, top, width, height);
        return l;
    };
    lblCloneItem = label(QStringLiteral("lblCloneItem"),
                         QStringLiteral("Lump Sum Item to be Cloned"), -1, 210, 165, 4230);
    forms::setFont(lblCloneItem, QStringLiteral("MS Sans Serif"), 8.25, true);
    lblHINVNO = label(QStringLiteral("lblHINVNO"), QStringLiteral("Invoice No.:"), kCaptionBack,
                      210, 570, 1050);
    lblINVNO = label(QStringLiteral("lblINVNO"), QString(), kValueBack, 1290, 570, 855);
    lblHDESC = label(QStringLiteral("lblHDESC"), QStringLiteral("Description:"), kCaptionBack, 210,
                     930, 1050);
    lblDESC = label(QStringLiteral("lblDESC"), QString(), kValueBack, 1290, 930, 4725);
    // Without this, an "&" in a description would be taken as a mnemonic and hidden.
    lblDESC->setUseMnemonic(false); // data, shown with its "&"
    lblHFDATE =
        label(QStringLiteral("lblHFDATE"), QStringLiteral("Date:"), kCaptionBack, 210, 1290, 1050);
    lblFDATE = label(QStringLiteral("lblFDATE"), QString(), kValueBack, 1290, 1290, 1215);
    lblFDATEText = label(QStringLiteral("lblFDATEText"), QString(), kValueBack, 2565, 1290, 3450);
    lblDateRange = label(QStringLiteral("lblDateRange"),
                         QStringLiteral("Date Range for Cloning Process"), -1, 210, 1785, 4230);
    forms::setFont(lblDateRange, QStringLiteral("MS Sans Serif"), 8.25, true);
    lblStartDate = label(QStringLiteral("lblStartDate"), QStringLiteral("Starting Date:"),
                         kCaptionBack, 210, 2235, 1050);
    txtStartDate = new forms::TextBox(this, QStringLiteral("txtStartDate"));
    forms::Move(txtStartDate, 1290, 2235, 1215, 285);
    lblStartText = label(QStringLiteral("lblStartText"), QString(), kValueBack, 2595, 2250, 3420);
    lblEndDate = label(QStringLiteral("lblEndDate"), QStringLiteral("Ending Date:"), kCaptionBack,
                       210, 2595, 1050);
    txtEndDate = new forms::TextBox(this, QStringLiteral("txtEndDate"));
    forms::Move(txtEndDate, 1290, 2595, 1215, 285);
    lblEndText = label(QStringLiteral("lblEndText"), QString(), kValueBack, 2595, 2595, 3420);
    lblNote = label(QStringLiteral("lblNote"), kNote, -1, 210, 3150, 3465);
    cmdClone = new forms::CommandButton(this, QStringLiteral("cmdClone"), QStringLiteral("&Clone"));
    forms::Move(cmdClone, 4440, 3075, 735, 345);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    forms::Move(cmdExit, 5280, 3075, 735, 350);

    // Exit is the cancel button, so Esc behaves like a click on Exit.
    setTabOrder({txtStartDate, txtEndDate, cmdClone, cmdExit});
    setCancelButton(cmdExit);

    // Entering a box tells the cycle which field is current; keys in each box go through dateKey
    // with that box's words label.
    onGotFocus(txtStartDate, [this] { fieldEntered(1); });
    onGotFocus(txtEndDate, [this] { fieldEntered(2); });
    onKeyPress(txtStartDate, [this](int& k) { dateKey(txtStartDate, lblStartText, k); });
    onKeyPress(txtEndDate, [this](int& k) { dateKey(txtEndDate, lblEndText, k); });
    onClick(cmdClone, [this] { cmdClone_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
}

frmQOXLS02::~frmQOXLS02()
{
    release();
}

frmQOXLS02& frmQOXLS02::instance()
{
    return forms::sharedWindow<frmQOXLS02>();
}

void frmQOXLS02::release()
{
    // The recordset is dropped before the session it came from, so it never outlives that session.
    m_rs = dao::Recordset();
    m_qox.reset();
    bolDBOpen = false;
}

void frmQOXLS02::Form_Load()
{
    // Stays false until every step below has succeeded, and cmdClone_Click does nothing while it
    // is false.
    bolDBOpen = false;
    // Each opening starts with no date box entered and no failed check.
    m_cycle = library::RecordFormCycle();
    m_cycle.setFieldCheck([this](int field) { checkDate(field); });
    setCancelButton(cmdExit);
    try {
        m_qox = std::make_unique<DatabaseSession>(
            QStringLiteral("wksQOX"), vqDatabasePath(strDATAPATH, QStringLiteral("ZULQOX.MDB")));
        m_rs = m_qox->openTable(QStringLiteral("LUMPSUM"));
        // Moves to the chosen item; the fields read next are that record's.
        m_rs.setBookmark(strLSBookmark);
        m_company = fieldInteger(m_rs, QStringLiteral("CONO"));
        m_invoice = fieldText(m_rs.Fields(QStringLiteral("INVNO")));
        m_date = fieldText(m_rs.Fields(QStringLiteral("FDATE")));
        m_description = fieldText(m_rs.Fields(QStringLiteral("Desc")));
        m_job = fieldText(m_rs.Fields(QStringLiteral("JOBNO")));
        lblINVNO->setCaption(m_invoice);
        lblDESC->setCaption(m_description);
        lblFDATE->setCaption(m_date);
        lblFDATEText->setCaption(vqDateText(m_date));

        // An item saved without a date has no week to clone into: a load error.
        const double start = vb::addDays(vb::CDate(vb::Variant(m_date)), 1);
        // For example, an item dated the 14th proposes a start on the 15th.
        const QString startText = vb::shortDateText(start);
        txtStartDate->setText(startText);
        lblStartText->setCaption(vqDateText(startText));

        // The callback runs forms::DoEvents, so pending window events are handled while the end
        // day is worked out.
        const QDate end =
            lumpsums::cloneEndDay(vb::toQDate(start), intCLONEDOW, [] { forms::DoEvents(); });
        const QString endText = vqFormatDate(vb::shortDateText(vb::fromQDate(end)), 0, 0);
        txtEndDate->setText(endText);
        lblEndText->setCaption(vqDateText(endText));

        bolDBOpen = true;
    } catch (...) {
        // The error is captured before release, so clearing the session cannot overwrite it; the
        // cycle is then marked as failed.
        const CaughtError e = vqCaughtError();
        release();
        m_cycle.setLoadFailed();
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmQOXLS02"), QString::number(e.number),
                        e.description);
    }
}

void frmQOXLS02::Form_Unload(bool& cancel)
{
    (void)cancel;
    release();
}

// ---- the two date boxes -----------------------------------------------------------

void frmQOXLS02::fieldEntered(int field)
{
    m_cycle.enterField(field);
    // The whole text is selected, so typing replaces the date instead of appending to it.
    vqSelectAll(dateBox(field));
    focusRequested();
}

void frmQOXLS02::ValidateCurrentField()
{
    m_cycle.validateCurrentField();
    focusRequested();
}

// A failed check puts the focus back into its box.
void frmQOXLS02::focusRequested()
{
    // A zero field means no focus request is waiting.
    if (const int field = m_cycle.takeFocusRequest())
        forms::SetFocus(dateBox(field));
}

void frmQOXLS02::checkDate(int field)
{
    forms::TextBox* box = dateBox(field);
    m_cycle.beginCheck();
    // vqFormatDate gives a blank result for text it cannot read as a date, and that blank result
    // is treated as a failed check.
    const QString date = vqFormatDate(box->text(), 0, 0);
    if (vqIsBlank(date)) {
        m_cycle.fail(QStringLiteral("Invalid Date: ") + vb::Trim(box->text()),
                     QStringLiteral("Invalid Date"), field);
        return;
    }
    // The accepted text is written back in its formatted form, and the words label beside the box
    // follows it.
    box->setText(date);
    (field == 1 ? lblStartText : lblEndText)->setCaption(vqDateText(date));
}

// "=" today, "+" a day on, "-" a day back; other keys are typed.
void frmQOXLS02::dateKey(forms::TextBox* box, forms::Label* words, int& keyAscii)
{
    // Only "=", "+" and "-" yield a date here; setting keyAscii to 0 stops such a key from also
    // being typed into the box.
    const QString date = vqDateKey(keyAscii, box->text());
    if (vqNotBlank(date)) {
        box->setText(date);
        words->setCaption(vqDateText(date));
        keyAscii = 0;
        return;
    }
    // Every other key is passed through vqKeyPress, and its result is what gets typed.
    keyAscii = vqKeyPress(keyAscii, false, false);
}

// ---- clone and exit ---------------------------------------------------------------

void frmQOXLS02::cmdClone_Click()
{
    if (!bolDBOpen)
        return;
    // The box that still has the focus may not have been checked yet, so it is checked here before
    // either date is read.
    ValidateCurrentField();
    if (!m_cycle.validationPassed())
        return;
    const QDate first = dayOf(txtStartDate->text());
    const QDate last = dayOf(txtEndDate->text());
    // Equal dates pass, which clones onto that one day.
    if (first > last) {
        vb::MsgBox(QStringLiteral("Cannot Clone. Starting Date Greater Than Ending Date."),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Invalid Dates"));
        return;
    }
    lumpsums::LumpSumItem item;
    try {
        // The bookmark is set again and the remaining fields are read fresh; the labels' values
        // are the ones kept from load.
        m_rs.setBookmark(strLSBookmark);
        item.pathTag = fieldInteger(m_rs, QStringLiteral("PATHTAG"));
        item.amount = fieldSingle(m_rs, QStringLiteral("AMOUNT"));
        item.codeA = fieldText(m_rs.Fields(QStringLiteral("COSTCODEA")));
        item.codeB = fieldText(m_rs.Fields(QStringLiteral("COSTCODEB")));
        item.codeC = fieldText(m_rs.Fields(QStringLiteral("COSTCODEC")));
        item.unit = fieldText(m_rs.Fields(QStringLiteral("UOM")));
        item.serviceCode = fieldText(m_rs.Fields(QStringLiteral("LCODE")));
    } catch (...) {
        const CaughtError e = vqCaughtError();
        vqErrorMessage(QStringLiteral("cmdClone_Click"), QString::number(e.number), e.description,
                       false);
        return;
    }
    // Company, job, invoice and description come from the values read at load, not from this read.
    item.company = m_company;
    item.job = m_job;
    item.invoice = m_invoice;
    item.description = m_description;

    // The callback shows each day as it is processed, and repaints lblNote at once so the day is
    // visible during the work.
    const lumpsums::CloneResult r = lumpsums::cloneItem(
        m_qox->workspace(), m_rs, item, first, last, [this](const QString& day) {
            lblNote->setCaption(QStringLiteral("Processing Date: ") + day);
            lblNote->repaint();
        });
    if (!r.ok) {
        lblNote->setCaption(kNote);
        // On failure the message reports the error number and description and states that no item
        // was written.
        vb::MsgBox(QStringLiteral("Cannot Clone. No Item Was Written.\r\n\r\nError Number: ") +
                       QString::number(r.errorNumber) + QStringLiteral("\r\n\r\nError: ") +
                       r.description,
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Clone Failed"));
        return;
    }
    bolClonedOK = true;
    // This is the only path that leaves bolClonedOK true when the window unloads.
    Unload();
}

void frmQOXLS02::cmdExit_Click()
{
    bolClonedOK = false;
    Unload();
}
