/*
 * Implements the preview window's run cycle. Form_Load records the preview's placement and
 * orientation; runReport starts a document, runs the caller's body and ends it; the Begin and Exit
 * clicks, resizes and keys each act according to m_state. The state only moves forward, from Idle
 * to Running to Ready, and never returns to Idle, so runReport refuses a second run. m_continue is
 * the stop flag a body polls through keepRunning(), and Begin or Exit clears it while a run is
 * going.
 */
#include "library/ReportWindow.h"

#include "library/DatabaseHelpers.h"
#include "library/ErrorReporting.h"
#include "library/PrintFrame.h"
#include "platform/forms/Twips.h"

ReportWindow::ReportWindow(const QString& name, QWidget* parent) : forms::Form(parent)
{
    setObjectName(name);
    VSPrinter = new printer::PrintPreview(this);
    forms::registerControl(VSPrinter, QStringLiteral("VSPrinter"));
    cmdBegin =
        new forms::CommandButton(this, QStringLiteral("cmdBegin"), QStringLiteral("&Max View"));
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    lblProcess = new forms::Label(this, QStringLiteral("lblProcess"));

    onClick(cmdBegin, [this] { cmdBegin_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::setReportButtons(const QList<QWidget*>& buttons)
{
    // Cleared first, so a second call replaces the buttons rather than adding to them.
    m_reportButtons.clear();
    // QPointer lets hideReportButtons skip a button that has since been deleted.
    for (QWidget* b : buttons)
        m_reportButtons << QPointer<QWidget>(b);
}

void ReportWindow::hideReportButtons()
{
    for (const QPointer<QWidget>& b : m_reportButtons) {
        if (b)
            b->setVisible(false);
    }
}

void ReportWindow::Form_Load()
{
    setKeyPreview(true);
    m_state = State::Idle;
    m_continue = false;
    m_finished = false;
    lngVSPTop = forms::Top(VSPrinter);
    lngVSPLeft = forms::Left(VSPrinter);
    lngVSPHeight = forms::Height(VSPrinter);
    lngVSPWidth = forms::Width(VSPrinter);
    // Form_Unload restores the orientation only when this variant is not empty.
    varOrientation = vb::Variant::fromInteger(static_cast<qint16>(VSPrinter->Orientation()));
}

void ReportWindow::Form_Unload(bool& cancel)
{
    (void)cancel;
    if (!varOrientation.isEmpty())
        VSPrinter->setOrientation(vb::CInt(varOrientation));
}

bool ReportWindow::runReport(const QString& procedure, const QString& orientation,
                             const std::function<void()>& body, qint32 leftMargin,
                             qint32 rightMargin, qint32 topMargin, qint32 bottomMargin)
{
    // Refused while running or ready, so a click or key that arrives while the body yields cannot
    // start a second run.
    if (m_state != State::Idle || !isLoaded())
        return false;
    forms::BusyGuard busy(*this);
    if (!busy.entered())
        return false;

    // Begin's caption is saved so that reportNotStarted can restore it after a refused start.
    m_beginCaption = cmdBegin->Caption();
    strOrientation = orientation;
    if (!vqPrintStart(*this, *VSPrinter, strOrientation, false, leftMargin, rightMargin, topMargin,
                      bottomMargin)) {
        reportNotStarted();
        return false;
    }
    m_state = State::Running;
    m_continue = true;
    hideReportButtons();

    bool failed = false;
    CaughtError error;
    try {
        body();
    } catch (...) {
        // The run stops; the pages made so far stay, and the error is told.
        failed = true;
        error = vqCaughtError();
        m_continue = false;
    }

    // The run counts as finished only if it is still running, was not stopped and has no unload
    // pending. For example, an exception from the body clears m_continue, so m_finished ends
    // false.
    m_finished = keepRunning();
    vqPrintEnd(*this, *VSPrinter, varOrientation, m_finished);
    // The state becomes Ready even when the run was stopped or failed, so the window never returns
    // to Idle.
    m_state = State::Ready;
    m_continue = false;
    if (failed)
        vqErrorMessage(procedure, QString::number(error.number), error.description, false);
    return true;
    // The busy guard ends here: a close asked for during the run happens now.
}

bool ReportWindow::keepRunning() const
{
    return m_state == State::Running && m_continue && !unloadPending();
}

void ReportWindow::yieldRun()
{
    forms::DoEvents();
}

void ReportWindow::stopRun()
{
    m_continue = false;
}

void ReportWindow::setReady()
{
    m_state = State::Ready;
    m_finished = true;
}

void ReportWindow::reportNotStarted()
{
    cmdBegin->setCaption(m_beginCaption);
}

void ReportWindow::printReport()
{
    VSPrinter->PrintDoc(true);
}

void ReportWindow::cmdBegin_Click()
{
    switch (m_state) {
    case State::Idle:
        beginWhileIdle();
        return;
    case State::Running:
        stopRun();
        return;
    case State::Ready:
        break;
    }
    // Ready: a normal window is maximised, and any other state is restored to normal, then laid
    // out again.
    SetWindowState(WindowState() != forms::vbNormal ? forms::vbNormal : forms::vbMaximized);
    layout();
}

void ReportWindow::cmdExit_Click()
{
    if (m_state == State::Running) {
        stopRun();
        return;
    }
    Unload();
}

void ReportWindow::layout()
{
    // Layout happens only when Ready, so resizes during the load or a run leave the preview where
    // it was.
    if (m_state != State::Ready)
        return;
    vqPrintLayout(*this, *VSPrinter, static_cast<qint16>(WindowState()), lngVSPTop, lngVSPLeft,
                  lngVSPHeight, lngVSPWidth, strOrientation, m_spacing);
    hideReportButtons();
}

void ReportWindow::Form_Resize()
{
    layout();
}

void ReportWindow::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    if (m_state != State::Ready)
        return;
    vqPrintPageKeys(*VSPrinter, static_cast<qint16>(keyCode));
    // 80 is the key code of "P", whether upper or lower case.
    if (keyCode == 80)
        printReport();
    // The key is zeroed so that it goes no further once the window has handled it.
    keyCode = 0;
}
