#pragma once
// The print frame: what every preview window shares. It lays the window out
// around its preview control (normal view and max view), starts and ends a
// document with the printer check, pages the preview by the paging keys,
// prints the banner row at the foot of a page and draws the four cells every
// report is built of: the column heading, the data cell, and the caption and
// value cells of a data sheet.
//
// A preview window holds `cmdBegin`, `cmdExit`, `lblProcess` and its preview
// control (named VSPrinter); a control named "Timer1" is left alone by the
// layout. Positions and sizes are twips; the cells return the left edge of
// the next cell, so a row is drawn by feeding each result into the next call.
//
// Arguments passed by reference have their replacements (a blank orientation
// becomes "P", a cell's blank text " " ...) written back when the caller
// passes variables; overloads take values where the caller has none to give.

#include <QString>
#include <QtGlobal>

namespace forms {
class Form;
}
namespace printer {
class Printer;
class PrintPreview;
} // namespace printer
namespace vb {
class Variant;
}

// Lays the window out for its state: 0 normal view (the control back at its
// normal placement top, left, height, width), otherwise max view (the preview
// over the window, only the buttons and the status line besides). `spacing`:
// True for a top-level preview window, False for a child of the main window.
void vqPrintLayout(forms::Form& window, printer::PrintPreview& control, qint16 windowState,
                   qint32 top, qint32 left, qint32 height, qint32 width, QString& orientation,
                   bool spacing);
void vqPrintLayout(forms::Form& window, printer::PrintPreview& control, qint16 windowState,
                   qint32 top, qint32 left, qint32 height, qint32 width, const QString& orientation,
                   bool spacing);

// Starts a document ("L" landscape, anything else portrait; margins of 0 are
// 500). False, after the "Printer Problem Detected" message, when the printer
// reports an error: no document is started then.
bool vqPrintStart(forms::Form& window, printer::Printer& control, QString& orientation, bool flag,
                  qint32 leftMargin, qint32 rightMargin, qint32 topMargin, qint32 bottomMargin);
bool vqPrintStart(forms::Form& window, printer::Printer& control, const QString& orientation,
                  bool flag, qint32 leftMargin, qint32 rightMargin, qint32 topMargin,
                  qint32 bottomMargin);

// Ends the document, puts the orientation back and shows the end message
// ("Report Finished, Press 'P' to Print" when finished). Always True.
bool vqPrintEnd(forms::Form& window, printer::Printer& control, const vb::Variant& orientation,
                bool finished);

// Page Down, Page Up, End and Home page the preview; other keys do nothing.
void vqPrintPageKeys(printer::Printer& control, qint16 keyCode);

// The banner row at the foot of the current page: module, report, and where
// asked the date, the time and the page (0: the control's current page).
// 1 when printed, 0 after an error.
qint16 vqPrintPageHeader(printer::Printer& control, const QString& moduleTitle,
                         const QString& reportTitle, bool showDate, bool showTime, bool showPage,
                         qint32 pageNumber);

// A report's title below the banner: Arial 18 bold at `top`, from the left
// margin, centred by the alignment code. The body goes on in Arial
// `bodyFontSize`, regular, left-aligned.
void vqPrintReportTitle(printer::Printer& control, const QString& title, double top,
                        double bodyFontSize);

// A column heading: grey box, Arial 8 bold (16 when large), centred (40 in
// when left-aligned); a second line doubles the box.
qint32 vqPrintHeadCell(printer::Printer& control, qint32 left, qint32 top, qint32 height,
                       qint32 width, const QString& heading, const QString& heading2,
                       bool leftAligned, bool large);

// A data cell: an outlined box and its text, 8 points in the font given
// ("Courier New" when blank), at 6 points when it does not fit.
qint32 vqPrintCell(printer::Printer& control, qint32 left, qint32 top, qint32 height, qint32 width,
                   const QString& text, bool centred, bool bold, bool numeric, bool rightAligned,
                   bool wrapped, qint16 indent, const QString& fontName);

// The caption cell of a data-sheet line: grey box, Arial; alignment "L", "R"
// or "C" (blank: "R"); font size 0 means 8.
qint32 vqPrintLabelCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, QString& text, qint16& fontSize, QString& alignment);
qint32 vqPrintLabelCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, const QString& text, qint16 fontSize,
                        const QString& alignment);

// The value cell of a data-sheet line: white box, Courier New (size 0 means
// 10), the trimmed text after one blank unless `noLeadingBlank`.
qint32 vqPrintValueCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, const QString& text, bool bold, bool wrapped,
                        qint32& fontSize, bool noLeadingBlank);
qint32 vqPrintValueCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, const QString& text, bool bold, bool wrapped,
                        const qint32& fontSize, bool noLeadingBlank);
