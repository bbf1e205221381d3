#pragma once

#include "platform/printer/PrintSystem.h"

#include <QPrinter>
#include <functional>

// A print system for tests: a printer with a chosen state, and a print dialog
// answered from the test (a PDF file and a page range, or Cancel).
class FakePrintSystem : public printer::PrintSystem
{
public:
    FakePrintSystem() { printer::setPrintSystem(this); }
    ~FakePrintSystem() override { printer::setPrintSystem(nullptr); }

    QString deviceName() const override { return device; }
    int errorCode() const override { return error; }
    QString errorText() const override { return errorMessage; }

    bool printDialog(QPrinter& printer, printer::PageRange& range, QWidget*) override
    {
        ++dialogs;
        offered = range;
        if (whileOpen)
            whileOpen();
        if (!confirm)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        range.fromPage = fromPage;
        range.toPage = toPage;
        return true;
    }

    QString device = QStringLiteral("Office Laser");
    int error = 0;
    QString errorMessage;
    bool confirm = true;
    QString pdfFile;
    int fromPage = 0;
    int toPage = 0;
    int dialogs = 0;
    std::function<void()> whileOpen; // runs while the dialog is open
    printer::PageRange offered;
};
