#include "platform/printer/PrintSystem.h"

#include <QPrintDialog>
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
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(range.minPage, range.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted)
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
