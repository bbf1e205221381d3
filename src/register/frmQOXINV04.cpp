/*
 * Shows one invoice text file in the preview and prints the pages the user picks. The constructor
 * places the shared report controls and adds Print. Form_Load sets the page look, builds the
 * header and footer from strLoadFile and loads the file, so strLoadFile must be set before the
 * window loads. printReport runs only when Print is clicked.
 */
#include "register/frmQOXINV04.h"

#include "platform/files/FileSystem.h"
#include "platform/printer/Printer.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Interaction.h"

#include <exception>

frmQOXINV04::frmQOXINV04(QWidget* parent) : ReportWindow(QStringLiteral("frmQOXINV04"), parent)
{
    setWindowTitle(QStringLiteral("View/Print Electronic Invoice Text File"));
    setMdiChild(true);
    setClientSize(11520, 7200);

    Move(VSPrinter, 120, 120, 11280, 6240);
    Move(lblProcess, 120, 6645, 6375, 285);
    cmdPrint = new forms::CommandButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    Move(cmdPrint, 7560, 6600, 1215, 375);
    Move(cmdBegin, 8880, 6600, 1215, 375);
    Move(cmdExit, 10200, 6600, 1095, 375);
    setTabOrder({cmdPrint, cmdBegin, cmdExit});

    // Print calls printReport directly, with no report run in between, because Form_Load has
    // already loaded the whole file into the preview.
    onClick(cmdPrint, [this] { printReport(); });
}

frmQOXINV04::~frmQOXINV04() = default;

void frmQOXINV04::Form_Load()
{
    ReportWindow::Form_Load();
    printer::Printer& vsp = *VSPrinter;
    try {
        vsp.setMarginTop(1000);
        vsp.setMarginBottom(1000);
        vsp.setMarginLeft(400);
        vsp.setMarginRight(100);
        vsp.setOrientation(printer::Printer::orLandscape);
        vsp.setFontName(QStringLiteral("Courier New"));
        vsp.setFontSize(8);
        vsp.setHdrFontName(QStringLiteral("Courier New"));
        vsp.setHdrFontSize(10);
        vsp.setHdrFontBold(true);
        vsp.setHeader(QStringLiteral("|") + strLoadFile);
        // The footer date is the file's date and time as one day number: the whole-day part comes
        // from the date, and TimeSerial adds the time of day as a fraction, so generalDateText can
        // show both.
        const QDateTime changed = files::FileDateTime(strLoadFile);
        const double day =
            vb::fromQDate(changed.date()) +
            vb::TimeSerial(changed.time().hour(), changed.time().minute(), changed.time().second());
        vsp.setFooter(QStringLiteral("|") + vb::generalDateText(day) +
                      QStringLiteral("  Page %d|"));
        vsp.LoadDoc(strLoadFile);
        // setReady is reached only when every step above succeeded; any failure jumps to the catch
        // instead.
        setReady();
    } catch (const std::exception&) {
        // Whatever failed (the file gone or unreadable, its date), the user
        // learns the file cannot be shown; the window stays for Exit.
        vb::MsgBox(QStringLiteral("Invalid Text File. Cannot Display"),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Invalid File"));
    }
}

void frmQOXINV04::printReport()
{
    printer::Printer& vsp = *VSPrinter;
    // Nothing prints unless the dialog returns true; PrintDoc then gets the page range left in the
    // dialog.
    if (vsp.PrintDialog())
        vsp.PrintDoc(false, vsp.FromPage(), vsp.ToPage());
}
