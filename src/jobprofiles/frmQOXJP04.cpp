/*
 * Runs the Clone a Job Profile dialog: the constructor lays out a read-only Clone From frame and
 * an editable Clone To frame with search buttons, and wires the control events to handlers.
 * Form_Load builds a fresh RecordFormCycle and a ProfileClone over it, shows the source profile
 * and copies the clone's target trio into the boxes. The handlers share one round: pull copies the
 * screen into the trio, the cycle or trio acts, push writes the result back and applyFocusRequest
 * moves focus where the cycle asked. bolSearchReady keeps searches and the Clone click idle until
 * a load has succeeded.
 */
#include "jobprofiles/frmQOXJP04.h"

#include "jobprofiles/ProfileClone.h"
#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/KeyHelpers.h"
#include "library/TextHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/SharedWindows.h"
#include "platform/vb/Interaction.h"

using jobprofiles::ProfileClone;

// Hands back the one shared dialog; the constructor is private, reachable only through
// forms::sharedWindow, the friend named in the header.
frmQOXJP04& frmQOXJP04::instance()
{
    return forms::sharedWindow<frmQOXJP04>();
}

frmQOXJP04::frmQOXJP04(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmQOXJP04"));
    setWindowTitle(QStringLiteral("Clone a Job Profile"));
    setStartUpPosition(forms::vbStartUpOwner);
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setClientSize(8115, 4305);
    // One light green fills the form, both frames and every caption; only the value labels are
    // white.
    const qint32 green = forms::RGB(192, 255, 192);
    setAutoFillBackground(true);
    forms::setBackColor(this, green);

    // Frames differ only in top: Clone From at 150 and Clone To at 1950, which is its height of
    // 1650 plus a gap of 150.
    auto frame = [&](const QString& name, const QString& title, int top) {
        auto* f = new forms::Frame(this, name, title);
        f->setAutoFillBackground(true);
        forms::setBackColor(f, green);
        forms::setFont(f, QStringLiteral("MS Sans Serif"), 8.25, true);
        forms::Move(f, 165, top, 7770, 1650);
        return f;
    };
    // Captions span 120 to 1920, right-justified, so their text ends just left of the value column
    // that starts at 2040.
    auto caption = [&](QWidget* parent, const QString& text, int top) {
        auto* l = new forms::Label(parent, QString(), text);
        l->setAutoFillBackground(true);
        forms::setBackColor(l, green);
        l->setAlignment(forms::vbRightJustify);
        forms::Move(l, 120, top, 1800, 285);
        return l;
    };
    auto value = [&](QWidget* parent, const QString& name, int left, int top, int width) {
        auto* l = new forms::Label(parent, name);
        l->setAutoFillBackground(true);
        forms::setBackColor(l, forms::vbWhite);
        forms::setFont(l, QStringLiteral("MS Sans Serif"), 9.75, false);
        forms::Move(l, left, top, width, 300);
        return l;
    };

    Frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("Clone From: "), 150);
    caption(Frame1, QStringLiteral("Job Site:"), 330);
    caption(Frame1, QStringLiteral("Company Number:"), 750);
    caption(Frame1, QStringLiteral("Job Number:"), 1170);
    lblFPATHNAME = value(Frame1, QStringLiteral("lblFPATHNAME"), 2040, 330, 2000);
    lblFCONO = value(Frame1, QStringLiteral("lblFCONO"), 2040, 750, 450);
    lblFCONAME = value(Frame1, QStringLiteral("lblFCONAME"), 2600, 750, 5000);
    lblFJOBNO = value(Frame1, QStringLiteral("lblFJOBNO"), 2040, 1170, 1100);
    lblFJOBNAME = value(Frame1, QStringLiteral("lblFJOBNAME"), 3250, 1170, 4350);

    Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Clone To: "), 1950);
    caption(Frame2, QStringLiteral("Job Site:"), 330);
    caption(Frame2, QStringLiteral("Company Number:"), 750);
    caption(Frame2, QStringLiteral("Job Number:"), 1170);
    // Max lengths of 16, 2 and 8 cap what can be typed for job site, company and job number.
    auto box = [&](const QString& name, int maxLength, int top, int width) {
        auto* b = new forms::TextBox(Frame2, name);
        b->setMaxLength(maxLength);
        forms::Move(b, 2040, top, width, 300);
        return b;
    };
    txtTPATHNAME = box(QStringLiteral("txtTPATHNAME"), 16, 330, 2200);
    txtTCONO = box(QStringLiteral("txtTCONO"), 2, 750, 600);
    txtTCONO->setToolTip(QStringLiteral("Enter '?' or '/' for Search Screen"));
    txtTJOBNO = box(QStringLiteral("txtTJOBNO"), 8, 1170, 1300);
    lblTCONAME = value(Frame2, QStringLiteral("lblTCONAME"), 2750, 750, 4850);
    lblTJOBNAME = value(Frame2, QStringLiteral("lblTJOBNAME"), 3450, 1170, 4150);
    // Each = button sits inside the right end of its box: for txtTPATHNAME (left 2040, width 2200)
    // it spans 4015 to 4210, 30 short of the box's right edge at 4240, and 30 below its top.
    auto search = [&](const QString& name, forms::TextBox* inside) {
        auto* b = new forms::CommandButton(Frame2, name, QStringLiteral("="));
        forms::Move(b, forms::Left(inside) + forms::Width(inside) - 225, forms::Top(inside) + 30,
                    195, 240);
        return b;
    };
    cmdPATHSearch = search(QStringLiteral("cmdPATHSearch"), txtTPATHNAME);
    cmdCONOSearch = search(QStringLiteral("cmdCONOSearch"), txtTCONO);
    cmdJOBNOSearch = search(QStringLiteral("cmdJOBNOSearch"), txtTJOBNO);

    cmdClone = new forms::CommandButton(this, QStringLiteral("cmdClone"), QStringLiteral("&Clone"));
    forms::Move(cmdClone, 6165, 3750, 825, 375);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    forms::Move(cmdExit, 7095, 3750, 825, 375);
    // Esc acts as Exit.
    setCancelButton(cmdExit);
    // The search buttons come last, so tabbing on from the job number reaches Clone and Exit
    // first.
    setTabOrder({txtTPATHNAME, txtTCONO, txtTJOBNO, cmdClone, cmdExit, cmdCONOSearch, cmdPATHSearch,
                 cmdJOBNOSearch});

    // Entering each box hands its field number to fieldEntered, which runs the record cycle for
    // that field.
    onGotFocus(txtTPATHNAME, [this] { fieldEntered(jobprofiles::fldTPATHNAME); });
    onGotFocus(txtTCONO, [this] { fieldEntered(jobprofiles::fldTCONO); });
    onGotFocus(txtTJOBNO, [this] { fieldEntered(jobprofiles::fldTJOBNO); });
    for (forms::TextBox* b : {txtTPATHNAME, txtTCONO, txtTJOBNO})
        onKeyPress(b, [](int& keyAscii) { keyAscii = vqKeyPress(keyAscii, false, false); });
    // Typing can start a box's search directly; searchKeyTyped decides from the text whether it is
    // a search key.
    onChange(txtTPATHNAME,
             [this] { searchKeyTyped(txtTPATHNAME, &library::JobSiteTrio::searchJobSite); });
    onChange(txtTCONO, [this] { searchKeyTyped(txtTCONO, &library::JobSiteTrio::searchCompany); });
    onChange(txtTJOBNO, [this] { searchKeyTyped(txtTJOBNO, &library::JobSiteTrio::searchJob); });
    onClick(cmdPATHSearch, [this] { runSearch(&library::JobSiteTrio::searchJobSite); });
    onClick(cmdCONOSearch, [this] { runSearch(&library::JobSiteTrio::searchCompany); });
    onClick(cmdJOBNOSearch, [this] { runSearch(&library::JobSiteTrio::searchJob); });
    onGotFocus(cmdClone, [this] { cmdClone_GotFocus(); });
    onClick(cmdClone, [this] { cmdClone_Click(); });
    onClick(cmdExit, [this] { Unload(); });
}

frmQOXJP04::~frmQOXJP04() = default;

void frmQOXJP04::Form_Load()
{
    bolSearchReady = false;
    // Falls back to the library's services only when setTrioServices supplied none; as the dialog
    // is shared, injected services stay for later loads.
    if (!m_services)
        m_services = &m_libraryServices;
    // Both are rebuilt at every load so nothing from an earlier opening carries over; the cycle
    // and services must exist first, since ProfileClone is built over them.
    m_cycle = std::make_unique<library::RecordFormCycle>();
    m_clone = std::make_unique<ProfileClone>(*m_cycle, *m_services);
    try {
        if (!m_clone->open(strDATAPATH, strJPBookmark))
            throw vb::RuntimeError(0, QString()); // no job-number size: its look-up has spoken
        const jobprofiles::CloneSource& s = m_clone->source();
        lblFPATHNAME->setText(s.pathName);
        lblFCONO->setText(s.cono);
        lblFCONAME->setText(s.coName);
        lblFJOBNO->setText(s.jobNo);
        lblFJOBNAME->setText(s.jobName);
        // Shows the target trio as the clone prepared it; searches are allowed only once all of
        // this has succeeded.
        push();
        bolSearchReady = true;
    } catch (const std::exception&) {
        // vqCaughtError rethrows the current exception to read it, so it must run inside this
        // handler; marking the load failed makes Activate and the field handlers stand down.
        const CaughtError e = vqCaughtError();
        m_cycle->setLoadFailed();
        m_clone->close();
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmQOXJP04"), QString::number(e.number),
                        e.description);
    }
}

void frmQOXJP04::Form_Activate()
{
    // Focus goes to the job site box only on the first activation after a good load; later
    // activations leave focus where it is.
    if (activationCount() == 1 && m_cycle && !m_cycle->loadFailed())
        forms::SetFocus(txtTPATHNAME);
}

void frmQOXJP04::Form_Unload(bool& cancel)
{
    (void)cancel;
    // Cleared first so searches and Clone clicks arriving during unload do nothing.
    bolSearchReady = false;
    if (m_clone)
        m_clone->close();
}

void frmQOXJP04::pull()
{
    // The trio then works from what the screen shows, the two name labels included.
    library::TrioBoxes& t = m_clone->trio().boxes;
    t.pathName = txtTPATHNAME->text();
    t.cono = txtTCONO->text();
    t.jobNo = txtTJOBNO->text();
    t.coName = lblTCONAME->text();
    t.jobName = lblTJOBNAME->text();
}

void frmQOXJP04::push()
{
    // Raised while writing back so the Change handlers ignore push's own edits and start no
    // search.
    m_pushing = true;
    const library::TrioBoxes& t = m_clone->trio().boxes;
    auto set = [](forms::TextBox* box, const QString& text) {
        // A box is written only when its text differs, leaving a matching box and its selection
        // untouched.
        if (box->text() != text)
            box->setText(text);
    };
    set(txtTPATHNAME, t.pathName);
    set(txtTCONO, t.cono);
    set(txtTJOBNO, t.jobNo);
    lblTCONAME->setText(t.coName);
    lblTJOBNAME->setText(t.jobName);
    m_pushing = false;
}

QWidget* frmQOXJP04::fieldControl(int field) const
{
    switch (field) {
    case jobprofiles::fldTPATHNAME:
        return txtTPATHNAME;
    case jobprofiles::fldTCONO:
        return txtTCONO;
    case jobprofiles::fldTJOBNO:
        return txtTJOBNO;
    default:
        return nullptr;
    }
}

void frmQOXJP04::applyFocusRequest()
{
    // Consumes the cycle's focus request; zero means none, so focus stays put.
    if (const int f = m_cycle->takeFocusRequest())
        forms::SetFocus(fieldControl(f));
}

void frmQOXJP04::fieldEntered(int field)
{
    // Nothing runs after a failed load.
    if (!m_cycle || m_cycle->loadFailed())
        return;
    pull();
    // The company box tells the trio it was entered before the cycle enters the field.
    if (field == jobprofiles::fldTCONO)
        m_clone->trio().companyEntered();
    m_cycle->enterField(field);
    push();
    // If the cycle wants focus on another field it goes there; otherwise the request is dropped so
    // it cannot fire later, and the entered box's text is selected for overtyping.
    if (m_cycle->pendingFocusRequest() != 0 && m_cycle->pendingFocusRequest() != field) {
        applyFocusRequest();
        return;
    }
    m_cycle->takeFocusRequest();
    vqSelectAll(fieldControl(field));
}

void frmQOXJP04::runSearch(void (library::JobSiteTrio::*search)())
{
    if (!bolSearchReady)
        return;
    pull();
    (m_clone->trio().*search)();
    push();
    applyFocusRequest();
}

void frmQOXJP04::searchKeyTyped(forms::TextBox* box, void (library::JobSiteTrio::*search)())
{
    // Skips text written by push and text vqIsSearchKey does not take as a search key.
    if (m_pushing || !vqIsSearchKey(box->text(), bolSearchReady))
        return;
    runSearch(search);
}

void frmQOXJP04::cmdClone_GotFocus()
{
    if (!m_cycle || m_cycle->loadFailed())
        return;
    pull();
    // Validation is marked passed before the current field is checked; whatever focus request the
    // check leaves is then applied.
    m_cycle->setValidationPassed(true);
    m_cycle->validateCurrentField();
    push();
    applyFocusRequest();
}

void frmQOXJP04::cmdClone_Click()
{
    if (!bolSearchReady)
        return;
    pull();
    // On success the dialog closes; on failure the trio's state and any focus request go back to
    // the screen for the user to correct.
    if (m_clone->cloneProfile(strDATAPATH, strJPBookmark)) {
        Unload();
        return;
    }
    push();
    applyFocusRequest();
}
