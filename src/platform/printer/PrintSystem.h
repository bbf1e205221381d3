#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace printer {

// The pages a print dialog offers and the ones the user chose (1-based).
struct PageRange
{
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 0; // 0: all pages
    int toPage = 0;
};

// What the preview control asks of the machine's print system. Production
// uses Qt's printer list and shows the print dialog through the forms
// layer's modal seam; tests install their own print system (or script the
// seam), so no test blocks on a dialog or depends on the machine's printers.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;

    // The printer documents go to; empty when no printer is installed.
    virtual QString deviceName() const;
    // 0 while printing can go ahead, also when no printer is installed (the
    // preview and printing to a file still work); otherwise the code of a
    // fault the print system reports for the printer.
    virtual int errorCode() const;
    virtual QString errorText() const;
    // Shows the print dialog for `printer` (device or PDF file, page range).
    // True when the user confirms; `range` then holds the pages chosen.
    virtual bool printDialog(QPrinter& printer, PageRange& range, QWidget* parent);
};

PrintSystem& printSystem();
// Installs a replacement (not owned); null puts Qt's own back.
void setPrintSystem(PrintSystem* system);

} // namespace printer
