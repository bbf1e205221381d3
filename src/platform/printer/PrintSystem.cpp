#include "platform/printer/PrintSystem.h"

#include "platform/forms/Modal.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace printer {

namespace {

PrintSystem* installed = nullptr;

enum PrinterFault {
    NoFault = 0,
    FaultState = 1, // the print system reports the printer in an error state
};

} // namespace

QString PrintSystem::deviceName() const
{
    return QPrinterInfo::defaultPrinterName();
}

int PrintSystem::errorCode() const
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return NoFault; // nothing installed: preview and printing to a file work
    return info.state() == QPrinter::Error ? FaultState : NoFault;
}

QString PrintSystem::errorText() const
{
    switch (errorCode()) {
    case FaultState:
        return QStringLiteral("The printer reports an error.");
    default:
        return QString();
    }
}

bool PrintSystem::printDialog(QPrinter& printer, PageRange& range, QWidget* parent)
{
    // The dialog goes through the program's one seam for modal dialogs; it
    // opens on the whole document as the range.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(range.minPage, range.maxPage);
    bool chosen = false;
    {
        // The keys go back to the window that printed.
        const forms::FocusReturn focusBack;
        chosen = forms::modalHandler().printDialog(printer, parent);
    }
    if (!chosen)
        return false;
    if (printer.printRange() == QPrinter::PageRange) {
        range.fromPage = printer.fromPage();
        range.toPage = printer.toPage();
    } else {
        range.fromPage = 0;
        range.toPage = 0;
    }
    return true;
}

PrintSystem& printSystem()
{
    static PrintSystem qtSystem;
    return installed ? *installed : qtSystem;
}

void setPrintSystem(PrintSystem* system)
{
    installed = system;
}

} // namespace printer
