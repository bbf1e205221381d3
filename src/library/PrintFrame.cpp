/*
 * Holds the routines every preview window shares: the layout for normal and max view, the start
 * and end of a document on the printer control, key paging, the page banner and four kinds of
 * cells. A report calls vqPrintStart, draws its banner, title and rows of cells, then calls
 * vqPrintEnd, which sets page-width zoom and puts the orientation back. Each cell routine
 * snapshots the control's drawing settings in a SavedSettings, changes them for its box and text,
 * writes chosen ones back and returns the next cell's left edge. Controls are found on the window
 * by name, and those fetched through required must exist.
 */
#include "library/PrintFrame.h"

#include "library/TextHelpers.h"
#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"
#include "platform/printer/PrintPreview.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Text.h"
#include "platform/vb/Variant.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// The control's open settings the frame writes, by what they do here.
enum : int {
    zoomWholePage = 3, // max view: the whole page in the stretched preview
    zoomPageWidth = 4, // a finished report: the page across the preview
};

// headingGrey fills the head and label cells, bannerGrey the banner captions, and white the banner
// values and the value cells.
const QColor headingGrey(230, 230, 230);
const QColor bannerGrey(225, 225, 225);
const QColor white(255, 255, 255);

// Nearest whole number, halves to the even one.
double roundEven(double v)
{
    // std::nearbyint follows the default round-to-nearest-even mode: a 150-twip cell's 37.5
    // becomes 38, a 250-twip cell's 62.5 becomes 62.
    return std::nearbyint(v);
}

QWidget* widgetNamed(forms::Form& window, const QString& name)
{
    // Null when no control has that name or the control is not a widget; callers that can do
    // without the control use this directly.
    return qobject_cast<QWidget*>(window.control(name));
}

// A control every preview window must hold.
QWidget* required(forms::Form& window, const QString& name)
{
    // Error 91 is raised here, and vqPrintLayout fetches its three controls before it moves or
    // hides anything.
    QWidget* w = widgetNamed(window, name);
    if (!w)
        throw vb::RuntimeError(91,
                               QStringLiteral("Object variable or With block variable not set"));
    return w;
}

void setCaption(QWidget* w, const QString& caption)
{
    // Widgets other than buttons and labels keep their text; a null pointer fails both casts and
    // is skipped.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(caption);
}

// The drawing settings a cell changes, written back when it is done.
struct SavedSettings
{
    // The constructor snapshots the settings, and each restore writes one of them back; callers
    // choose which to restore. Font weight is not among them, so each cell clears bold itself.
    explicit SavedSettings(printer::Printer& c)
        : control(c), fill(c.BrushColor()), brushStyle(c.BrushStyle()), fontName(c.FontName()),
          fontSize(c.FontSize()), penWidth(c.PenWidth()), align(c.TextAlign())
    {
    }
    void restoreFill() { control.setBrushColor(fill); }
    void restoreBrushStyle() { control.setBrushStyle(brushStyle); }
    void restoreFont()
    {
        control.setFontName(fontName);
        control.setFontSize(fontSize);
    }
    void restorePen() { control.setPenWidth(penWidth); }
    void restoreAlign() { control.setTextAlign(align); }

    printer::Printer& control;
    QColor fill;
    int brushStyle;
    QString fontName;
    double fontSize;
    double penWidth;
    int align;
};

void printAt(printer::Printer& control, double x, double y, const QString& text)
{
    control.setCurrentX(x);
    control.setCurrentY(y);
    control.PrintText(text);
}

// The wrapped option's output: the text flows from the left margin, pushed
// to the cell by a run of blanks.
void printWrapped(printer::Printer& control, qint32 left, const QString& lead, const QString& text)
{
    // The run grows one blank at a time until its width passes left - 300 twips. The paragraph,
    // which starts at the margin, therefore reaches about the cell's left edge before the lead and
    // the text.
    QString run;
    while (control.TextWidth(run) <= left - 300)
        run += QLatin1Char(' ');
    control.Paragraph(run + lead + text);
}

} // namespace

// ---- layout -------------------------------------------------------------------------

void vqPrintLayout(forms::Form& window, printer::PrintPreview& control, qint16 windowState,
                   qint32 top, qint32 left, qint32 height, qint32 width, QString& orientation,
                   bool spacing)
{
    // The normalised letter is written back through the reference to the caller's variable.
    if (vqIsBlank(orientation))
        orientation = QStringLiteral("P");
    orientation = orientation.toUpper();

    // The outer size serves the minimised test and normal view; max view measures the client area
    // instead.
    const int H = window.Height();
    const int W = window.Width();
    QWidget* cmdExit = required(window, QStringLiteral("cmdExit"));
    QWidget* cmdBegin = required(window, QStringLiteral("cmdBegin"));
    QWidget* lblProcess = required(window, QStringLiteral("lblProcess"));

    // Timer1 keeps its visibility, and children that are not widgets are skipped.
    auto showAll = [&](bool visible) {
        for (QObject* o : window.Controls()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && o->objectName().compare(QLatin1String("Timer1"), Qt::CaseInsensitive) != 0)
                w->setVisible(visible);
        }
    };

    // Every state other than normal takes this branch, minimised as well as maximised.
    if (windowState != forms::vbNormal) {
        // A minimised window reports a small outer size; only one over 400 high and at least 100
        // wide goes on to max view.
        if (!(H > 400 && W >= 100))
            return; // minimised: left as it is
        // Controls sit in the client area, so max view measures from its
        // bottom right corner: the outer size and the window's place in its
        // container would push the buttons past the lower edge by the frame
        // and caption (a maximised child window's caption lies outside it).
        const int innerH = window.ScaleHeight();
        const int innerW = window.ScaleWidth();
        // A top-level window places its buttons 900 above the client's bottom and makes the
        // preview 1400 shorter than the client; a child window uses 540 and 1000.
        const int d = spacing ? 900 : 540;
        const int previewLess = spacing ? 1400 : 1000;
        showAll(false);
        // Example: client width 12000 and an Exit button 1200 wide give e = 1450, so Exit's left
        // is 10550. A Begin button 1200 wide then gives e = 2800 and a left of 9200, which ends it
        // 150 before Exit.
        int e = forms::Width(cmdExit) + 250;
        forms::Move(cmdExit, innerW - e, innerH - d);
        e = e + forms::Width(cmdBegin) + 150;
        forms::Move(cmdBegin, innerW - e, innerH - d);
        // The one button toggles the view, so its caption names what it does next.
        setCaption(cmdBegin, QStringLiteral("&Restore"));
        cmdExit->setVisible(true);
        cmdBegin->setVisible(true);
        forms::setTop(lblProcess, forms::Top(cmdBegin));
        lblProcess->setVisible(true);
        // A window 3000 or narrower keeps the preview hidden by showAll(false).
        if (W > 3000) {
            forms::Move(&control, 50, 300, innerW - 100, innerH - previewLess);
            control.setVisible(true);
            control.setZoomMode(zoomWholePage);
        }
        // The actual state is read here, not the windowState argument.
        if (window.WindowState() != forms::vbMaximized)
            cmdBegin->setFocus();
        return;
    }

    // In normal view the buttons sit 1100 (top-level) or 1000 (child) above the outer height.
    const int g = spacing ? 1100 : 1000;
    showAll(true);
    forms::setTop(cmdExit, H - g);
    forms::setTop(cmdBegin, H - g);
    // Exit's right edge sits 300 in from the outer width, and Begin ends 100 before Exit.
    int e = forms::Width(cmdExit) + 300;
    forms::setLeft(cmdExit, W - e);
    e = e + forms::Width(cmdBegin) + 100;
    forms::setLeft(cmdBegin, W - e);
    setCaption(cmdBegin, QStringLiteral("&Max View"));
    forms::setTop(lblProcess, forms::Top(cmdBegin));
    lblProcess->setVisible(true);
    forms::Move(&control, left, top, width, height);
}

void vqPrintLayout(forms::Form& window, printer::PrintPreview& control, qint16 windowState,
                   qint32 top, qint32 left, qint32 height, qint32 width, const QString& orientation,
                   bool spacing)
{
    // The const overload normalises a local copy, so the caller's string is left unchanged.
    QString copy = orientation;
    vqPrintLayout(window, control, windowState, top, left, height, width, copy, spacing);
}

// ---- start and end ------------------------------------------------------------------

bool vqPrintStart(forms::Form& window, printer::Printer& control, QString& orientation, bool flag,
                  qint32 leftMargin, qint32 rightMargin, qint32 topMargin, qint32 bottomMargin)
{
    (void)flag; // selects a display setting this control does not need
    // Only 0 selects the 500-twip default; any other value, negative included, is used as given.
    if (leftMargin == 0)
        leftMargin = 500;
    if (rightMargin == 0)
        rightMargin = 500;
    if (topMargin == 0)
        topMargin = 500;
    if (bottomMargin == 0)
        bottomMargin = 500;
    // Only exactly " " becomes "P" here. An empty string stays empty and prints portrait, since
    // only "L" selects landscape.
    if (orientation == QLatin1String(" "))
        orientation = QStringLiteral("P");
    orientation = orientation.toUpper();

    // The same button now stops a running report; when no cmdBegin exists, setCaption ignores the
    // null.
    setCaption(widgetNamed(window, QStringLiteral("cmdBegin")), QStringLiteral("&Cancel"));
    if (QWidget* lbl = widgetNamed(window, QStringLiteral("lblProcess")))
        lbl->setVisible(true);

    // The error test comes after the caption change, so on failure the button already reads
    // "&Cancel" and no document is started.
    if (control.Error() != 0) {
        vb::MsgBox(QStringLiteral(" Printer Error: ") + control.ErrorDescription() +
                       QStringLiteral("\r\n\r\n") + QStringLiteral("Printer Device: ") +
                       control.Device(),
                   vb::vbCritical + vb::vbOKOnly, QStringLiteral("Printer Problem Detected"));
        return false;
    }

    control.setOrientation(orientation == QLatin1String("L") ? printer::Printer::orLandscape
                                                             : printer::Printer::orPortrait);
    control.setMarginLeft(leftMargin);
    control.setMarginRight(rightMargin);
    control.setMarginTop(topMargin);
    control.setMarginBottom(bottomMargin);
    // Pen width 10 holds for the document; vqPrintEnd sets it back to 0.
    control.setPenWidth(10);
    // StartDoc runs last, so the orientation and margins set above apply to the new document.
    control.StartDoc();
    return true;
}

bool vqPrintStart(forms::Form& window, printer::Printer& control, const QString& orientation,
                  bool flag, qint32 leftMargin, qint32 rightMargin, qint32 topMargin,
                  qint32 bottomMargin)
{
    QString copy = orientation;
    return vqPrintStart(window, control, copy, flag, leftMargin, rightMargin, topMargin,
                        bottomMargin);
}

bool vqPrintEnd(forms::Form& window, printer::Printer& control, const vb::Variant& orientation,
                bool finished)
{
    control.EndDoc();
    control.setZoomMode(zoomPageWidth);
    control.setPenWidth(0);
    // The orientation arrives as the control's numeric code through vb::CInt, not as the "L"/"P"
    // letter vqPrintStart takes.
    control.setOrientation(vb::CInt(orientation));
    QWidget* cmdBegin = widgetNamed(window, QStringLiteral("cmdBegin"));
    // The button goes back to opening max view once the report is done.
    setCaption(cmdBegin, QStringLiteral("&Max View"));
    if (cmdBegin)
        cmdBegin->setVisible(true);
    if (QWidget* lbl = widgetNamed(window, QStringLiteral("lblProcess"))) {
        lbl->setVisible(true);
        setCaption(lbl, finished ? QStringLiteral("Report Finished, Press 'P' to Print")
                                 : QStringLiteral("Report STOPPED BY USER (INCOMPLETE)"));
    }
    return true;
}

// ---- paging -------------------------------------------------------------------------

void vqPrintPageKeys(printer::Printer& control, qint16 keyCode)
{
    // Keys 33 to 36 are the Windows virtual-key codes for these keys. Page Up on page 1 asks for
    // page 0, and any bounds are left to setPreviewPage.
    switch (keyCode) {
    case 34: // Page Down
        control.setPreviewPage(control.PreviewPage() + 1);
        break;
    case 33: // Page Up
        control.setPreviewPage(control.PreviewPage() - 1);
        break;
    case 35: // End
        control.setPreviewPage(control.PageCount());
        break;
    case 36: // Home
        control.setPreviewPage(1);
        break;
    default:
        break;
    }
}

// ---- the title and the banner row ------------------------------------------------------

void vqPrintReportTitle(printer::Printer& control, const QString& title, double top,
                        double bodyFontSize)
{
    // Unlike the cells, the title leaves its font changes on the control, which is how the body
    // size gets set.
    control.setFontName(QStringLiteral("Arial"));
    control.setFontSize(18);
    control.setFontBold(true);
    control.setCurrentX(control.MarginLeft());
    control.setCurrentY(top);
    control.setTextAlign(1);
    control.PrintText(title);
    control.setFontBold(false);
    control.setFontSize(bodyFontSize);
    control.setTextAlign(0);
}

qint16 vqPrintPageHeader(printer::Printer& control, const QString& moduleTitle,
                         const QString& reportTitle, bool showDate, bool showTime, bool showPage,
                         qint32 pageNumber)
{
    // Any exception inside returns 0. Font name, size and alignment stay as set here whether the
    // banner succeeds or fails.
    try {
        const QColor fillBefore = control.BrushColor();
        // The row starts 200 twips above the bottom margin, and its cells are 200 high, so the row
        // ends on the margin line.
        const double top = control.PageHeight() - (control.MarginBottom() + 200);
        control.setFontName(QStringLiteral("Arial"));
        control.setFontSize(8);
        double x = control.MarginLeft();
        // Each cell draws a TextBox at x and moves x on by its width, so the cells sit edge to
        // edge from left to right.
        auto cell = [&](const QString& text, double width, const QColor& fill, int align) {
            control.setBrushColor(fill);
            control.setTextAlign(align);
            control.TextBox(text, x, top, width, 200, {}, {}, true);
            x += width;
        };
        auto caption = [&](const QString& text, double width) { cell(text, width, bannerGrey, 8); };
        auto value = [&](const QString& text, double width, int align = 6) {
            cell(text, width, white, align);
        };

        caption(QStringLiteral("Module  "), 760);
        value(QStringLiteral("  ") + moduleTitle, 2380);
        caption(QStringLiteral("Report  "), 680);
        // Each optional group removes its caption and value widths: date 440+1000=1440, time
        // 480+900=1380, page 460+460=920. The report value then fills the gap, and the row ends at
        // the right margin.
        double rest = control.PageWidth() - control.MarginRight() - x;
        if (showDate)
            rest -= 1440;
        if (showTime)
            rest -= 1380;
        if (showPage)
            rest -= 920;
        value(QStringLiteral(" ") + reportTitle, rest);
        if (showDate) {
            caption(QStringLiteral("Date "), 440);
            value(QStringLiteral("  ") + vqFormatDate(vb::DateText(), 0, 0), 1000);
        }
        if (showTime) {
            const double now = vb::CDbl(vb::Now());
            const int hour = vb::Hour(now);
            // Both 0 and 12 print as 12; the hour is padded with a blank and the minute with a
            // zero, so 13:05 gives " 1:05 PM".
            const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
            const QString time = QStringLiteral("%1:%2 %3")
                                     .arg(hour12, 2, 10, QLatin1Char(' '))
                                     .arg(vb::Minute(now), 2, 10, QLatin1Char('0'))
                                     .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
            caption(QStringLiteral("Time "), 480);
            value(time, 900, 7);
        }
        if (showPage) {
            caption(QStringLiteral("Page "), 460);
            value(QStringLiteral("  ") +
                      QString::number(pageNumber == 0 ? control.CurrentPage() : pageNumber),
                  460);
        }
        control.setBrushColor(fillBefore);
        return 1;
    } catch (...) {
        return 0;
    }
}

// ---- the cells ----------------------------------------------------------------------

qint32 vqPrintHeadCell(printer::Printer& control, qint32 left, qint32 top, qint32 height,
                       qint32 width, const QString& heading, const QString& heading2,
                       bool leftAligned, bool large)
{
    SavedSettings saved(control);
    // A second heading line doubles the box height, and that line is always centred, even when
    // leftAligned, 240 below the top.
    const bool twoLines = vqNotBlank(heading2);
    control.setBrushColor(headingGrey);
    control.setPenWidth(5);
    control.DrawRectangle(left, top, left + width, top + (twoLines ? 2 * height : height));
    control.setFontName(QStringLiteral("Arial"));
    control.setFontBold(true);
    control.setFontSize(large ? 16 : 8);
    // Example: a 1440-wide cell with a 600-wide heading starts the text 420 in.
    const double across =
        leftAligned ? left + 40.0 : left + (width - control.TextWidth(heading)) / 2.0;
    printAt(control, across, top + 40.0, heading);
    if (twoLines)
        printAt(control, left + (width - control.TextWidth(heading2)) / 2.0, top + 240.0, heading2);
    // Brush style is never changed here, so it is not restored; bold stays set after the call.
    saved.restoreFill();
    saved.restoreFont();
    saved.restorePen();
    saved.restoreAlign();
    return left + width;
}

qint32 vqPrintCell(printer::Printer& control, qint32 left, qint32 top, qint32 height, qint32 width,
                   const QString& text, bool centred, bool bold, bool numeric, bool rightAligned,
                   bool wrapped, qint16 indent, const QString& fontName)
{
    SavedSettings saved(control);
    // A transparent brush leaves the rectangle as an outline.
    control.setBrushStyle(printer::Printer::bsTransparent);
    control.setPenWidth(5);
    control.DrawRectangle(left, top, left + width, top + height);
    control.setFontName(vqIsBlank(fontName) ? QStringLiteral("Courier New") : fontName);
    control.setFontSize(8);
    control.setFontBold(bold);
    if (vqNotBlank(text)) {
        // Where a text of that width starts, as the cell's options say.
        const auto acrossFor = [&](double textWidth) {
            double across = left + 80.0;
            if (rightAligned)
                across = left + width - (textWidth + 50);
            else if (centred)
                across = left + (width - textWidth) / 2.0;
            if (numeric)
                across = left + roundEven(width * 0.95) - textWidth;
            return across;
        };
        const double textWidth = control.TextWidth(text);
        double across = acrossFor(textWidth);
        // Example: a 250-high cell starts its text 62 below the top (62.5 rounded to even).
        double down = top + roundEven(height * 0.25);
        // Shrinking starts when the text plus 100 twips passes the width: a 950-wide text in a
        // 1000-wide cell drops to 6 points.
        if (textWidth + 100 > width) {
            // A text shrunk to fit is placed across by its own width and kept
            // inside its cell where it fits (placed by the full-size width it
            // would run into the cell before it); one wider than the cell
            // starts at its left. Down stays where every data cell's text
            // starts.
            control.setFontSize(6);
            const double smallWidth = control.TextWidth(text);
            across = std::max(std::min(acrossFor(smallWidth), left + width - smallWidth),
                              static_cast<double>(left));
        }
        // Wrapped text ignores the position above: it starts 50 in and a tenth of the height down.
        // Its 7-point size replaces whatever size was chosen, including the 6 from the fit test.
        if (wrapped) {
            if (control.TextHeight(text) > height)
                control.setFontSize(7);
            across = left + 50.0;
            down = top + roundEven(height * 0.1);
            control.setCurrentX(across);
            control.setCurrentY(down);
            // A negative indent gives no lead blanks.
            printWrapped(control, left, QString(qMax<qint16>(indent, 0), QLatin1Char(' ')), text);
        } else {
            printAt(control, across, down, text);
        }
        // Bold is cleared only when text was printed.
        if (bold)
            control.setFontBold(false);
    }
    // Fill and alignment are not changed here, so only brush style, font and pen are written back.
    saved.restoreBrushStyle();
    saved.restoreFont();
    saved.restorePen();
    return left + width;
}

qint32 vqPrintLabelCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, QString& text, qint16& fontSize, QString& alignment)
{
    // The defaults are written back to the caller's variables: blank text becomes " ", size 0
    // becomes 8 and a blank alignment becomes "R".
    if (vqIsBlank(text))
        text = QStringLiteral(" ");
    if (fontSize == 0)
        fontSize = 8;
    if (vqIsBlank(alignment))
        alignment = QStringLiteral("R");

    SavedSettings saved(control);
    control.setBrushColor(headingGrey);
    control.setPenWidth(5);
    control.DrawRectangle(left, top, left + width, top + height);
    control.setFontName(QStringLiteral("Arial"));
    control.setFontSize(fontSize);
    const double textWidth = control.TextWidth(text);
    double across = control.CurrentX(); // an unknown alignment prints where x stands
    // Example: width 2000 and a 1000-wide text give left + 1950 - 1000 for "R", left + 50 for "L"
    // and left + 550 for "C".
    if (alignment == QLatin1String("R"))
        across = left + width - (textWidth + 50);
    else if (alignment == QLatin1String("L"))
        across = left + 50.0;
    else if (alignment == QLatin1String("C"))
        across = left + (width - textWidth) / 2.0 + 50;
    // Text starts a tenth of the height below the top, rounded to even.
    printAt(control, across, top + roundEven(height * 0.1), text);
    saved.restoreFill();
    saved.restoreFont();
    saved.restorePen();
    return left + width;
}

qint32 vqPrintLabelCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, const QString& text, qint16 fontSize,
                        const QString& alignment)
{
    // Copies let the value overload feed the by-reference one without touching its arguments.
    QString t = text;
    QString a = alignment;
    return vqPrintLabelCell(control, top, left, height, width, t, fontSize, a);
}

qint32 vqPrintValueCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, const QString& text, bool bold, bool wrapped,
                        qint32& fontSize, bool noLeadingBlank)
{
    // The default size is written back to the caller's variable.
    if (fontSize == 0)
        fontSize = 10;

    SavedSettings saved(control);
    control.setBrushColor(white);
    control.setPenWidth(5);
    control.DrawRectangle(left, top, left + width, top + height);
    control.setFontName(QStringLiteral("Courier New"));
    control.setFontSize(fontSize);
    control.setFontBold(bold);
    QString shown = QStringLiteral(" ");
    // Blank text prints a single blank; any other text is trimmed and gets one leading blank
    // unless noLeadingBlank.
    if (vqNotBlank(text))
        shown = noLeadingBlank ? vb::Trim(text) : QStringLiteral(" ") + vb::Trim(text);
    const double down = top + roundEven(height * 0.1);
    if (wrapped) {
        // A text taller than the cell drops by one point.
        if (control.TextHeight(shown) > height)
            control.setFontSize(fontSize - 1);
        // Unlike vqPrintCell, value text starts at the cell's left edge with no offset, and
        // wrapped text has no lead blanks.
        control.setCurrentX(left);
        control.setCurrentY(down);
        printWrapped(control, left, QString(), shown);
    } else {
        printAt(control, left, down, shown);
    }
    // Bold is cleared even when bold was not asked for.
    control.setFontBold(false);
    saved.restoreFill();
    saved.restoreFont();
    saved.restorePen();
    return left + width;
}

qint32 vqPrintValueCell(printer::Printer& control, qint32 top, qint32 left, qint32 height,
                        qint32 width, const QString& text, bool bold, bool wrapped,
                        const qint32& fontSize, bool noLeadingBlank)
{
    // A local copy receives any default size, leaving the caller's value as it was.
    qint32 size = fontSize;
    return vqPrintValueCell(control, top, left, height, width, text, bold, wrapped, size,
                            noLeadingBlank);
}
