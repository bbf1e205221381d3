/*
 * The "Create an Invoice" window: it builds its labels and browse bar in code, loads the invoice
 * through m_run in Form_Load, runs it on Begin, and mirrors the screen copy's rows and the totals
 * through hooks that the run calls. Cancel stops a busy run by clearing bolContinue and otherwise
 * closes the window, and a close while running is refused. Keys and browse buttons go through
 * HandleBrowseKey to the screen copy, and showRows then repaints. After a run, LoadList turns the
 * log rows into a browsable list.
 */
#include "invoicing/frmQOXINV03.h"

#include "invoicing/frmQOXINV05.h"
#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/SuiteLookups.h"
#include "library/TextHelpers.h"
#include "library/browse/BrowseBar.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/SharedWindows.h"
#include "platform/vb/Format.h"
#include "platform/vb/Interaction.h"

namespace {

// Yellow marks the current row of the loaded list; all other rows stay white.
constexpr qint32 kHighlight = forms::RGB(255, 255, 0);
constexpr qint32 kNormal = forms::RGB(255, 255, 255);

QString totalText(double value)
{
    // Thousands separators, two decimals and a trailing space: for example, 1234567.5 gives
    // "1,234,567.50 ".
    return vb::Format(vb::Variant::fromDouble(value), QStringLiteral("###,###,###.00")) +
           QLatin1Char(' ');
}

} // namespace

frmQOXINV03::frmQOXINV03(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXINV03"));
    setWindowTitle(QStringLiteral("Create an Invoice"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setClientSize(14100, 6360);

    // The header: two columns of caption and value.
    auto pair = [this](forms::Label*& heading, forms::Label*& value, const QString& headingName,
                       const QString& valueName, const QString& caption, int column, int row) {
        // Left column at 120 and right column at 6960, with rows 300 apart: row 6 sits at 120 +
        // 1800 = 1920.
        const int left = column == 0 ? 120 : 6960;
        const int top = 120 + row * 300;
        heading = new forms::Label(this, headingName, caption);
        heading->setAlignment(1); // right
        Move(heading, left, top, 1980, 255);
        value = new forms::Label(this, valueName);
        value->setUseMnemonic(false); // names and descriptions show their "&"
        // The value label starts 2100 to the right of its 1980-wide caption.
        Move(value, left + 2100, top, column == 0 ? 4560 : 4920, 255);
        forms::setFont(value, QStringLiteral("MS Sans Serif"), 8.25, true);
    };
    pair(lblHPATHNAME, lblPATHNAME, QStringLiteral("lblHPATHNAME"), QStringLiteral("lblPATHNAME"),
         QStringLiteral("Job Site:"), 0, 0);
    pair(lblHCONO, lblCONO, QStringLiteral("lblHCONO"), QStringLiteral("lblCONO"),
         QStringLiteral("Company Number:"), 0, 1);
    pair(lblHJOBNO, lblJOBNO, QStringLiteral("lblHJOBNO"), QStringLiteral("lblJOBNO"),
         QStringLiteral("Job Number:"), 0, 2);
    pair(lblHINVNO, lblINVNO, QStringLiteral("lblHINVNO"), QStringLiteral("lblINVNO"),
         QStringLiteral("Invoice Number:"), 0, 3);
    pair(lblHINVDATE, lblINVDATE, QStringLiteral("lblHINVDATE"), QStringLiteral("lblINVDATE"),
         QStringLiteral("Invoice Date:"), 0, 4);
    pair(lblHBEGDATE, lblBEGDATE, QStringLiteral("lblHBEGDATE"), QStringLiteral("lblBEGDATE"),
         QStringLiteral("Start Date:"), 0, 5);
    pair(lblHENDDATE, lblEndDate, QStringLiteral("lblHENDDATE"), QStringLiteral("lblEndDate"),
         QStringLiteral("End Date:"), 0, 6);
    pair(lblHFNAME, lblFNAME, QStringLiteral("lblHFNAME"), QStringLiteral("lblFNAME"),
         QStringLiteral("File Name:"), 1, 0);
    pair(lblHINVTYPE, lblINVTYPE, QStringLiteral("lblHINVTYPE"), QStringLiteral("lblINVTYPE"),
         QStringLiteral("Invoice Type:"), 1, 1);
    pair(lblHFREEFORM, lblFREEFORM, QStringLiteral("lblHFREEFORM"), QStringLiteral("lblFREEFORM"),
         QStringLiteral("Invoice Description:"), 1, 2);
    pair(lblHDSCPER, lblDSCPER, QStringLiteral("lblHDSCPER"), QStringLiteral("lblDSCPER"),
         QStringLiteral("Discount Percent:"), 1, 3);
    pair(lblHDSCDESC, lblDSCDESC, QStringLiteral("lblHDSCDESC"), QStringLiteral("lblDSCDESC"),
         QStringLiteral("Description:"), 1, 4);
    pair(lblHDSCAMT, lblDSCAMT, QStringLiteral("lblHDSCAMT"), QStringLiteral("lblDSCAMT"),
         QStringLiteral("Discount Amount:"), 1, 5);
    pair(lblHINVTOTAL, lblINVTOTAL, QStringLiteral("lblHINVTOTAL"), QStringLiteral("lblINVTOTAL"),
         QStringLiteral("Invoice Total:"), 1, 6);

    // The list of written records and its browse bar.
    lblHActivityLog =
        new forms::Label(this, QStringLiteral("lblHActivityLog"), QStringLiteral("Invoice Lines"));
    Move(lblHActivityLog, 120, 2400, 1980, 255);
    lblHDRActivity = new forms::Label(this, QStringLiteral("lblHDRActivity"),
                                      QStringLiteral("Invoice File Contents"));
    Move(lblHDRActivity, 2220, 2400, 4000, 255);
    forms::setFont(lblHActivityLog, QStringLiteral("MS Sans Serif"), 8.25, true);
    lblBIGBOX = new forms::Label(this, QStringLiteral("lblBIGBOX"));
    lblBIGBOX->setBorderStyle(1);
    Move(lblBIGBOX, 120, 2700, 13320, 2520);
    // One label per screen copy row, 300 apart, from 2760 down to 2760 + 7 × 300 = 4860.
    for (int i = 0; i < invoicing::ScreenCopy::kRows; ++i) {
        forms::Label* row = lblTEXTLINE.create(i, this, QStringLiteral("lblTEXTLINE"));
        row->setUseMnemonic(false); // the file's records as written
        row->setWordWrap(false);    // one line each, cut at the row's edge however long
        row->setAutoFillBackground(true);
        forms::setFont(row, QStringLiteral("Courier New"), 8);
        Move(row, 180, 2760 + i * 300, 13200, 285);
        forms::setBackColor(row, kNormal);
    }
    browse::BrowseBar bar =
        browse::BrowseBar::create(this, QStringLiteral("cmdALB"), QStringLiteral("hsbALMAIN"));
    const int tops[7] = {2700, 3030, 3360, 3690, 4500, 4830, 5160};
    bar.place(13560, 420, tops, 315, 780);
    bar.nameMembers(cmdALBHOME, cmdALBPGUP, cmdALBUPARROW, cmdALBACTION, cmdALBDNARROW, cmdALBPGDN,
                    cmdALBEND, hsbALMAIN);

    cmdBegin = new forms::CommandButton(this, QStringLiteral("cmdBegin"), QStringLiteral("&Begin"));
    Move(cmdBegin, 10560, 5760, 1335, 405);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    Move(cmdCancel, 12060, 5760, 1335, 405);
    setCancelButton(cmdCancel);
    setTabOrder({cmdBegin, cmdCancel, hsbALMAIN});

    onClick(cmdBegin, [this] { cmdBegin_Click(); });
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    // Each button sends the same key code as its keyboard key, so buttons and keys move the list
    // the same way.
    const std::pair<forms::CommandButton*, int> moves[] = {
        {cmdALBHOME, 36}, {cmdALBEND, 35},     {cmdALBPGUP, 33},
        {cmdALBPGDN, 34}, {cmdALBUPARROW, 38}, {cmdALBDNARROW, 40}};
    for (const auto& [button, key] : moves) {
        // The init-capture copies each button's key code into its own lambda.
        onClick(button, [this, key = key] {
            HandleBrowseKey(key, 0);
            forms::SetFocus(hsbALMAIN);
        });
    }
    onClick(cmdALBACTION, [this] { forms::SetFocus(hsbALMAIN); });

    invoicing::RunHooks& hooks = m_run.state.hooks;
    // Events are processed during a run so that Cancel or a close can reach the window and clear
    // bolContinue. Every line written repaints the rows.
    hooks.doEvents = [] { forms::DoEvents(); };
    hooks.lineWritten = [this](const QString&) { showRows(); };
    hooks.totalsShown = [this](double total, double discount) { showTotals(total, discount); };
    hooks.clientCodeDialog = &frmQOXINV05::ask;
}

frmQOXINV03::~frmQOXINV03() = default;

frmQOXINV03& frmQOXINV03::instance()
{
    return forms::sharedWindow<frmQOXINV03>();
}

void frmQOXINV03::Form_Load()
{
    // m_loaded becomes true only after every caption is set, so a failed load leaves it false.
    m_loaded = false;
    setKeyPreview(true);
    dblINVTOTAL = 0.0;
    try {
        m_run.load(strDATAPATH, strINVBookmark);
    } catch (...) {
        // The half-loaded run is released before the error is reported.
        const CaughtError e = vqCaughtError();
        m_run.unload();
        vqFormLoadError(*this, cmdCancel, QStringLiteral("frmQOXINV03"), QString::number(e.number),
                        e.description);
        return;
    }
    const invoicing::HeaderValues& h = m_run.state.header;
    lblINVNO->setCaption(h.INVNO);
    // The company number is right-justified in 2 and the discount percent in 3.
    lblCONO->setCaption(vqRJustify(h.CONO, 2));
    lblJOBNO->setCaption(h.JOBNO);
    lblINVDATE->setCaption(h.INVDATE);
    lblBEGDATE->setCaption(h.BEGDATE);
    lblEndDate->setCaption(h.ENDDATE);
    lblFNAME->setCaption(h.FNAME);
    lblFREEFORM->setCaption(h.FREEFORM);
    lblINVTYPE->setCaption(zulItemTypeName(h.INVTYPE));
    lblDSCPER->setCaption(vqRJustify(h.DSCPER, 3));
    lblDSCDESC->setCaption(h.DSCDESC);
    lblPATHNAME->setCaption(m_run.state.strPATHNAME);
    // The totals stay blank until the run reports them through showTotals.
    lblDSCAMT->setCaption(QString());
    lblINVTOTAL->setCaption(QString());
    showRows();
    m_loaded = true;
}

void frmQOXINV03::cmdBegin_Click()
{
    invoicing::RunState& s = m_run.state;
    // The question is asked before each run, and its answer is kept in the state for the builders.
    s.bolContractFromGroupC =
        vb::MsgBox(QStringLiteral("Obtain Contract Number from Group C Cost Codes?"), vb::vbYesNo,
                   QStringLiteral("Select Option")) == vb::vbYes;
    // Begin is hidden while the run works, so a second run cannot be started from it.
    cmdBegin->setVisible(false);
    // The run empties the screen copy itself and tells every error of its own.
    m_run.CreateInvoice();
    if (!m_run.started()) {
        // Refused before anything was touched (the screen copy, another run): the
        // window stays ready for another Begin.
        cmdBegin->setVisible(true);
        forms::SetFocus(cmdBegin);
        return;
    }
    dblINVTOTAL = s.dblINVTOTAL;
    // A cleared flag means the run was stopped (by Cancel, a close, or a Yes to quit), so the
    // invoice is reported as incomplete.
    if (!s.bolContinue) {
        vb::MsgBox(
            QStringLiteral(
                "Process has been interrupted. \r\nNot all Item Numbers have been reassigned."),
            vb::vbCritical + vb::vbOKOnly, QStringLiteral("Process Incomplete"));
    }
    LoadList();
    // With bolRunning cleared, Cancel and a close now end the window instead of stopping a run,
    // which is why the caption becomes Exit.
    s.bolContinue = false;
    s.bolRunning = false;
    cmdCancel->setCaption(QStringLiteral("E&xit"));
    forms::SetFocus(hsbALMAIN);
}

void frmQOXINV03::cmdCancel_Click()
{
    // During a run Cancel only clears the flag; the window stays open until the run returns to
    // cmdBegin_Click.
    if (m_run.state.bolRunning) {
        m_run.state.bolContinue = false;
        return;
    }
    Unload();
}

// A close while the run is busy stops the run like Cancel; the window stays until
// the run has ended, so that the run never works on released databases.
void frmQOXINV03::Form_QueryUnload(bool& cancel, int)
{
    if (m_run.state.bolRunning) {
        m_run.state.bolContinue = false;
        cancel = true;
    }
}

void frmQOXINV03::Form_Unload(bool&)
{
    // Releases what the run opened in Form_Load.
    m_run.unload();
    m_loaded = false;
}

void frmQOXINV03::Form_KeyDown(int& keyCode, int shift)
{
    HandleBrowseKey(keyCode, shift);
    // Zeroing 88 after it is handled keeps the "X" from going any further.
    if (keyCode == 88)
        keyCode = 0;
}

void frmQOXINV03::HandleBrowseKey(int keyCode, int)
{
    // "X" acts as Cancel or Exit whatever the shift state, during the run as well as after it.
    if (keyCode == 88) { // "X"
        cmdCancel_Click();
        return;
    }
    // Rows are repainted only when the screen copy actually moved.
    if (m_run.screen().HandleBrowseKey(keyCode))
        showRows();
}

void frmQOXINV03::AddTextLine(const QString& text)
{
    m_run.screen().AddTextLine(text);
    showRows();
}

void frmQOXINV03::LoadList()
{
    try {
        // A failure to read the stored lines is shown as a message, and the rows are then painted
        // from whatever state the screen copy reached.
        m_run.screen().LoadList();
    } catch (const vb::RuntimeError& e) {
        vb::MsgBox(QStringLiteral("Cannot Show the Invoice Lines.\r\nError Number: ") +
                       QString::number(e.number()) + QStringLiteral("\r\nError: ") +
                       e.description(),
                   vb::vbCritical, QStringLiteral("Invoice Creation Error"));
    }
    showRows();
}

void frmQOXINV03::showRows()
{
    const invoicing::ScreenCopy& screen = m_run.screen();
    for (int i = 0; i < invoicing::ScreenCopy::kRows; ++i) {
        lblTEXTLINE[i]->setCaption(screen.rows()[i]);
        // Rows are highlighted only once the list is loaded, so during a run they all stay white.
        forms::setBackColor(lblTEXTLINE[i], screen.highlighted(i) ? kHighlight : kNormal);
    }
}

void frmQOXINV03::showTotals(double total, double discount)
{
    lblINVTOTAL->setCaption(totalText(total));
    // A zero discount leaves the label as it was, which is blank from Form_Load.
    if (discount != 0.0)
        lblDSCAMT->setCaption(totalText(discount));
    // The repaint makes the total show at once while the run is still working.
    lblINVTOTAL->repaint();
}
