#pragma once
// The report-window base: a preview window that lays one report out in its
// preview control, lets the user stop it while it runs, and then pages
// through it and prints it.
//
// States: idle (before a report), running (from the start of the document to
// its end; the run yields after each record), ready (the document has ended,
// complete or stopped). One window produces one report: a second run is never
// started, neither after the first nor by a key or click that arrives while the
// first one yields.
//
// - `cmdBegin`: idle, what the window decides (beginWhileIdle(); nothing by
//   default); running, stops the run ("&Cancel"); ready, toggles the window
//   between normal and maximised ("&Max View" / "&Restore").
// - `cmdExit`: running, stops the run (the window stays open); otherwise
//   closes the window.
// - A close asked for while a run yields (close box, the main window closing)
//   stops the run; the window closes once the run has ended its document.
// - Ready: the window takes every key itself, Enter and Esc included (no
//   button sees them): Page Down, Page Up, Home and End page the preview, "P"
//   (either case) prints (printReport()). While idle or running, keys go to
//   the controls as usual.
// - Ready: every resize lays the window out with the print frame's layout
//   (vqPrintLayout) and hides the report buttons again.
// - Unload puts the control's orientation back as the load found it.
//
// Usage:
//
//   class frmQOXJP03 : public ReportWindow {
//   public:
//       explicit frmQOXJP03(QWidget* parent = nullptr)
//           : ReportWindow("frmQOXJP03", parent)
//       {
//           setWindowTitle("Print Job Profile Information");
//           setClientSize(11520, 7440);
//           Move(VSPrinter, 120, 120, 11280, 6300);     // the base's controls,
//           Move(cmdBegin, ...); Move(cmdExit, ...);    // placed as designed
//           Move(lblProcess, ...);
//           cmdPrintAll = new forms::CommandButton(this, "cmdPrintAll",
//                                                  "Data Sheets for &All Profiles");
//           setReportButtons({cmdDataSheet, cmdPrintAll, cmdPrintReport});
//           onClick(cmdPrintAll, [this] {
//               runReport("PrintData", "P", [this] { PrintData(); });
//           });
//       }
//   protected:
//       void Form_Load() override
//       {
//           ReportWindow::Form_Load();   // keys first, the preview's placement and orientation
//           lblProcess->setVisible(false);
//           ... open the databases (under the load's error trap) ...
//       }
//       void Form_Unload(bool& cancel) override
//       {
//           ... close the databases ...
//           ReportWindow::Form_Unload(cancel);
//       }
//   private:
//       void PrintData()              // the body of a run: the document is started
//       {
//           while (... a record ... && keepRunning()) {
//               ... print it on *VSPrinter, set lblProcess ...
//               rs.MoveNext();
//               yieldRun();
//           }
//       }                              // runReport ends the document afterwards
//   };
//
// A top-level preview window (not a child of the main window) calls
// setLayoutSpacing(true). A window that is ready without a run (a text file
// loaded in its load) calls setReady().

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/printer/PrintPreview.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class ReportWindow : public forms::Form
{
    Q_OBJECT

public:
    enum class State { Idle, Running, Ready };

    ~ReportWindow() override;

    State reportState() const { return m_state; }
    // Ready after a run that reached its end (not stopped).
    bool reportFinished() const { return m_state == State::Ready && m_finished; }

    // The controls every preview window holds (created by the base, placed by
    // the window).
    printer::PrintPreview* VSPrinter;
    forms::CommandButton* cmdBegin;
    forms::CommandButton* cmdExit;
    forms::Label* lblProcess;

protected:
    ReportWindow(const QString& name, QWidget* parent = nullptr);

    // The controls that choose a report: hidden when a run starts and after
    // each layout, so another report takes a new window.
    void setReportButtons(const QList<QWidget*>& buttons);
    // The layout's spacing flag: true for a top-level preview window.
    void setLayoutSpacing(bool topLevel) { m_spacing = topLevel; }
    // The orientation letter handed to the layout; a run sets it to its own.
    QString strOrientation = QStringLiteral("P");

    // Runs one report when the window is idle and not busy: starts the
    // document (vqPrintStart with the orientation and the margins, 0 meaning
    // 500), hides the report buttons, runs `body`, and ends the document
    // (vqPrintEnd with the orientation found at load, finished unless
    // stopped). False when no run took place (not idle, busy, or a printer
    // problem, after which the window stays idle with Begin as it was). An
    // error out of `body` stops the report and is shown under `procedure`.
    bool runReport(const QString& procedure, const QString& orientation,
                   const std::function<void()>& body, qint32 leftMargin = 0, qint32 rightMargin = 0,
                   qint32 topMargin = 0, qint32 bottomMargin = 0);
    // Whether the run goes on: not stopped by Begin or Exit, no close waiting.
    bool keepRunning() const;
    // Lets pending events run (the user's Cancel, repaints) between records.
    void yieldRun();
    // Stops the run after the record being printed.
    void stopRun();
    // For a window whose document is made without a run.
    void setReady();

    // Begin while idle (the windows whose Begin starts their report).
    virtual void beginWhileIdle() {}
    // The "P" key once ready: the whole document through the print dialog.
    virtual void printReport();
    // After a start refused by the printer check (the message has been
    // shown): Begin gets its caption back.
    virtual void reportNotStarted();

    // Keys first; the preview's designed placement and orientation remembered.
    void Form_Load() override;
    // The preview's orientation put back.
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    // Ready, the window takes every key: Enter and Esc too, before any button.
    bool handlesEveryKey() const override { return m_state == State::Ready; }

    // Lays the window out for its state (ready windows only).
    void layout();

    // The preview's placement and orientation as the load found them.
    qint32 lngVSPTop = 0, lngVSPLeft = 0, lngVSPHeight = 0, lngVSPWidth = 0;
    vb::Variant varOrientation;

private:
    void cmdBegin_Click();
    void cmdExit_Click();
    void hideReportButtons();

    State m_state = State::Idle;
    bool m_continue = false;
    bool m_finished = false;
    bool m_spacing = false;
    QString m_beginCaption;
    QList<QPointer<QWidget>> m_reportButtons;
};
