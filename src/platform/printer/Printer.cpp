/*
 * Records the drawing calls of a report as per-page lists of DrawOp in twips, keeping a current
 * position, fonts, alignment, margins and brush state between calls. StartDoc, NewPage and EndDoc
 * manage the pages; header and footer are added by finishPage when a page is complete, and any
 * drawing call opens a document first if none is open. LoadDoc lays a text file out over as many
 * pages as it needs. PrintDoc replays pages through renderPage onto a lazily created QPrinter, and
 * the documentChanged and previewPageChanged hooks let a view follow every change.
 */
#include "platform/printer/Printer.h"

#include "platform/files/FileSystemError.h"
#include "platform/files/Paths.h"
#include "platform/printer/Fonts.h"
#include "platform/printer/PrintSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace printer {

namespace {

// Text files are written in Windows-1252; 0x80-0x9F differ from Latin-1.
QString decodeWindows1252(const QByteArray& bytes)
{
    // Indexed by the byte minus 0x80 for bytes 0x80 to 0x9F; every other byte maps to the code
    // point of the same value.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return out;
}

QStringList splitLines(const QString& text)
{
    QString t = text;
    // CRLF is folded first so it counts as one break, then a lone CR becomes a break; "a\r\nb"
    // gives "a","b", and "a\n" gives "a","" with a trailing empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QString expandTabs(const QString& line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    for (QChar c : line) {
        if (c == QLatin1Char('\t'))
            out.append(QString(8 - out.size() % 8, QLatin1Char(' ')));
        else
            out.append(c);
    }
    return out;
}

QRectF boundsOf(const std::vector<TextLine>& lines, double height)
{
    QRectF r;
    for (const TextLine& l : lines)
        r |= QRectF(l.pos, QSizeF(std::max(l.width, 0.01), height));
    return r;
}

} // namespace

Printer::Printer() = default;
Printer::~Printer() = default;

void Printer::setFontSize(double points)
{
    // Zero or negative sizes are ignored and the previous size stays.
    if (points > 0)
        fontSize_ = points;
}

void Printer::setHdrFontSize(double points)
{
    if (points > 0)
        hdrFontSize_ = points;
}

void Printer::setOrientation(int orientation)
{
    // Any value other than landscape becomes portrait.
    orientation_ = orientation == orLandscape ? orLandscape : orPortrait;
}

double Printer::PageWidth() const
{
    // Paper sizes are kept portrait; landscape swaps width and height.
    return orientation_ == orLandscape ? paperHeight_ : paperWidth_;
}

double Printer::PageHeight() const
{
    return orientation_ == orLandscape ? paperWidth_ : paperHeight_;
}

void Printer::setZoomMode(int mode)
{
    zoomMode_ = mode;
    // The zoom change goes through previewPageChanged, so a view recomputes its layout and scrolls
    // to the top.
    previewPageChanged();
}

QFont Printer::currentFont() const
{
    return makeFont(fontName_, fontSize_, fontBold_);
}

// ---- documents ------------------------------------------------------------

void Printer::StartDoc()
{
    // The previous document is discarded; addPage resets the position to the top left margins.
    pages_.clear();
    docOpen_ = true;
    previewPage_ = 1;
    addPage();
    documentChanged();
    previewPageChanged();
}

void Printer::EndDoc()
{
    if (!docOpen_)
        return;
    // Finishing the last page adds its header and footer; a second EndDoc does nothing.
    finishPage(PageCount() - 1);
    docOpen_ = false;
    documentChanged();
}

void Printer::NewPage()
{
    // Without an open document this gives one page, not two.
    if (!docOpen_) {
        StartDoc();
        return;
    }
    finishPage(PageCount() - 1);
    addPage();
    documentChanged();
}

void Printer::ensureDoc()
{
    if (docOpen_)
        return;
    // Drawing without a document starts one where the position was set.
    const double x = currentX_;
    const double y = currentY_;
    StartDoc();
    currentX_ = x;
    currentY_ = y;
}

void Printer::addPage()
{
    Page page;
    page.width = PageWidth();
    page.height = PageHeight();
    // Each page keeps the size and orientation in force when it was added; later changes apply
    // only to later pages.
    page.orientation = orientation_;
    pages_.push_back(std::move(page));
    currentX_ = marginLeft_;
    currentY_ = marginTop_;
}

Page& Printer::currentPageRef()
{
    // After ensureDoc at least one page exists, so back() is valid.
    ensureDoc();
    return pages_.back();
}

const Page& Printer::page(int n) const
{
    // Pages are 1-based; anything outside 1..PageCount throws error 9.
    if (n < 1 || n > PageCount())
        throw PrinterError(9, QStringLiteral("Subscript out of range"));
    return pages_[static_cast<std::size_t>(n - 1)];
}

int Printer::PreviewPage() const
{
    // The stored number may exceed a shorter document, so it is clamped on read; with no pages
    // this is 1.
    return std::clamp(previewPage_, 1, std::max(1, PageCount()));
}

void Printer::setPreviewPage(int page)
{
    // Paging keys may ask for page 0 or the page after the last: the preview
    // stays on the first or last page.
    previewPage_ = std::clamp(page, 1, std::max(1, PageCount()));
    previewPageChanged();
}

// Header and footer go on a page when it is complete, so "%d" is known.
void Printer::finishPage(int index)
{
    // An index of -1 (no pages) or past the end is ignored.
    if (index < 0 || index >= PageCount())
        return;
    Page& page = pages_[static_cast<std::size_t>(index)];
    const QFont font = makeFont(hdrFontName_, hdrFontSize_, hdrFontBold_);
    const double h = lineHeight(font);
    const QString number = QString::number(index + 1);
    const double left = marginLeft_;
    const double right = page.width - marginRight_;

    auto place = [&](const QString& text, double y) {
        if (text.isEmpty())
            return;
        // "%d" becomes the page number, then '|' splits the text into left, centered and right
        // parts, ignoring any beyond three: "Page %d||x" on page 2 puts "Page 2" left and "x"
        // right.
        const QStringList parts =
            QString(text).replace(QLatin1String("%d"), number).split(QLatin1Char('|'));
        for (int i = 0; i < std::min<int>(3, parts.size()); ++i) {
            const QString& part = parts[i];
            if (part.isEmpty())
                continue;
            const double w = textWidth(font, part);
            double x = left;
            // The centered part is centered between the margins; the right part ends at the right
            // margin.
            if (i == 1)
                x = left + (right - left - w) / 2.0;
            else if (i == 2)
                x = right - w;
            DrawOp op;
            op.kind = DrawOp::Text;
            op.text = part;
            op.lines.push_back({QPointF(x, y), part, w});
            op.rect = QRectF(x, y, w, h);
            op.fontName = hdrFontName_;
            op.fontSize = hdrFontSize_;
            op.bold = hdrFontBold_;
            // The part's index, 0 to 2, is recorded as its alignment.
            op.align = i;
            op.headerFooter = true;
            page.ops.push_back(std::move(op));
        }
    };
    // Each in the middle of its margin band, never above the page's edge.
    place(header_, std::max(0.0, (marginTop_ - h) / 2.0));
    place(footer_, page.height - marginBottom_ + std::max(0.0, (marginBottom_ - h) / 2.0));
}

// ---- drawing ----------------------------------------------------------------

double Printer::alignedX(double width) const
{
    const Page& page = pages_.back();
    // Codes outside 0..taRightMiddle count as left; code % 3 picks the column. Left keeps the
    // current X, center and right ignore it and use the margins. The last page must exist, so
    // callers open the document first.
    switch (textAlign_ >= 0 && textAlign_ <= taRightMiddle ? textAlign_ % 3 : 0) {
    case 1:
        return marginLeft_ + (page.width - marginLeft_ - marginRight_ - width) / 2.0;
    case 2:
        return page.width - marginRight_ - width;
    default:
        return currentX_;
    }
}

void Printer::PrintText(const QString& text)
{
    Page& page = currentPageRef();
    const QFont font = currentFont();
    const double h = lineHeight(font);
    DrawOp op;
    op.kind = DrawOp::Text;
    op.text = text;
    op.fontName = fontName_;
    op.fontSize = fontSize_;
    op.bold = fontBold_;
    op.align = textAlign_;
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // Each line after the first starts at the left margin one line lower; the first
            // continues from the current position.
            currentX_ = marginLeft_;
            currentY_ += h;
        }
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        const double w = textWidth(font, line);
        const double x = alignedX(w);
        op.lines.push_back({QPointF(x, currentY_), line, w});
        // The position ends after the last line's text on its line, so the next PrintText
        // continues there.
        currentX_ = x + w;
    }
    // Text of nothing but breaks moves the position but records no operation.
    if (op.lines.empty())
        return;
    op.rect = boundsOf(op.lines, h);
    page.ops.push_back(std::move(op));
    documentChanged();
}

QStringList Printer::wrapText(const QFont& font, const QString& text, double width,
                              bool words) const
{
    QStringList out;
    for (const QString& para : splitLines(text)) {
        // Unwrapped paragraphs and those that fit are kept whole, however wide.
        if (!words || textWidth(font, para) <= width) {
            out << para;
            continue;
        }
        // Break after runs of blanks; a word wider than the line is broken
        // between characters.
        QStringList chunks;
        QString chunk;
        for (int i = 0; i < para.size(); ++i) {
            chunk.append(para[i]);
            // A chunk ends at the last blank of a run: "ab  cd" gives "ab  " and "cd".
            const bool blankEnds = para[i] == QLatin1Char(' ') &&
                                   (i + 1 == para.size() || para[i + 1] != QLatin1Char(' '));
            if (blankEnds) {
                chunks << chunk;
                chunk.clear();
            }
        }
        if (!chunk.isEmpty())
            chunks << chunk;
        QString line;
        for (const QString& c : chunks) {
            const QString candidate = line + c;
            // The fit is measured without the blanks at the ends, so trailing blanks never force a
            // break; the first chunk of a line is always taken.
            if (line.isEmpty() || textWidth(font, candidate.trimmed()) <= width) {
                line = candidate;
            } else {
                out << line;
                line = c;
            }
            // An overlong line is cut after the longest prefix that fits, measured untrimmed; each
            // cut keeps at least one character, so the loop ends.
            while (textWidth(font, line.trimmed()) > width && line.trimmed().size() > 1) {
                int n = line.size() - 1;
                while (n > 1 && textWidth(font, line.left(n)) > width)
                    --n;
                out << line.left(n);
                line = line.mid(n);
            }
        }
        // The last line is always added, so an empty paragraph yields one empty line and blank
        // lines survive.
        out << line;
    }
    return out;
}

void Printer::Paragraph(const QString& text)
{
    Page& page = currentPageRef();
    const QFont font = currentFont();
    const double h = lineHeight(font);
    const double width = page.width - marginLeft_ - marginRight_;
    DrawOp op;
    op.kind = DrawOp::Text;
    op.text = text;
    op.fontName = fontName_;
    op.fontSize = fontSize_;
    op.bold = fontBold_;
    op.align = textAlign_;
    // Paragraph wraps to the width between the margins, starts at the left margin, moves down one
    // line per wrapped line including empty ones, and leaves the position at the left margin
    // below.
    currentX_ = marginLeft_;
    for (const QString& line : wrapText(font, text, width, true)) {
        const double w = textWidth(font, line);
        if (!line.isEmpty())
            op.lines.push_back({QPointF(alignedX(w), currentY_), line, w});
        currentY_ += h;
    }
    currentX_ = marginLeft_;
    if (op.lines.empty())
        return;
    op.rect = boundsOf(op.lines, h);
    page.ops.push_back(std::move(op));
    documentChanged();
}

void Printer::TextBox(const QString& text, double left, double top, double width, double height,
                      std::optional<bool> wordWrap, std::optional<bool> border, bool shade)
{
    Page& page = currentPageRef();
    const QFont font = currentFont();
    const double h = lineHeight(font);
    DrawOp op;
    op.kind = DrawOp::TextBox;
    // Normalizing turns a negative width or height into a box on the other side.
    op.rect = QRectF(left, top, width, height).normalized();
    op.text = text;
    op.fontName = fontName_;
    op.fontSize = fontSize_;
    op.bold = fontBold_;
    op.align = textAlign_;
    // Shading uses the brush color whatever the brush style; border and word wrap default to on.
    op.fill = shade ? brushColor_ : QColor();
    op.border = border.value_or(true);
    op.penWidth = penWidth_;

    const QStringList lines = wrapText(font, text, op.rect.width(), wordWrap.value_or(true));
    // code / 3 picks the row (0 top, 1 bottom, 2 middle) and code % 3 the column: code 4 is bottom
    // and centered. Lines taller than the box start above its top when bottom or middle aligned.
    const int code = textAlign_ >= 0 && textAlign_ <= taRightMiddle ? textAlign_ : taLeftTop;
    const double total = h * lines.size();
    double y = op.rect.top();
    if (code / 3 == 1)
        y = op.rect.bottom() - total;
    else if (code / 3 == 2)
        y = op.rect.top() + (op.rect.height() - total) / 2.0;
    for (const QString& line : lines) {
        const double w = textWidth(font, line);
        double x = op.rect.left();
        if (code % 3 == 1)
            x = op.rect.left() + (op.rect.width() - w) / 2.0;
        else if (code % 3 == 2)
            x = op.rect.right() - w;
        if (!line.isEmpty())
            op.lines.push_back({QPointF(x, y), line, w});
        y += h;
    }
    // The box is recorded even when it has no text, and the current position is left unchanged.
    page.ops.push_back(std::move(op));
    documentChanged();
}

void Printer::DrawRectangle(double left, double top, double right, double bottom)
{
    Page& page = currentPageRef();
    DrawOp op;
    op.kind = DrawOp::Rectangle;
    op.rect = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    // The rectangle is filled only with a solid brush.
    op.fill = brushStyle_ == bsSolid ? brushColor_ : QColor();
    op.border = true;
    op.penWidth = penWidth_;
    page.ops.push_back(std::move(op));
    documentChanged();
}

double Printer::TextWidth(const QString& text) const
{
    const QFont font = currentFont();
    double w = 0.0;
    // The width is that of the widest line.
    for (const QString& line : splitLines(text))
        w = std::max(w, textWidth(font, line));
    return w;
}

double Printer::TextHeight(const QString& text) const
{
    // Every line counts, so "a\n" is two lines high.
    return lineHeight(currentFont()) * splitLines(text).size();
}

void Printer::LoadDoc(const QString& fileName)
{
    QString path;
    try {
        // Path errors come out as a PrinterError with the same number and description.
        path = files::toNativePath(fileName);
    } catch (const files::FileSystemError& e) {
        throw PrinterError(e.number(), e.description());
    }
    QFile file(path);
    // A missing path or a directory is error 53; failing to open or read is error 75.
    if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
        throw PrinterError(53, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        throw PrinterError(75, QStringLiteral("Path/File access error"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PrinterError(75, QStringLiteral("Path/File access error"));

    QStringList lines = splitLines(decodeWindows1252(bytes));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the break ending the last line starts no line

    // Loading replaces the whole document.
    StartDoc();
    const QFont font = currentFont();
    const double h = lineHeight(font);
    bool pageHasLines = false;
    for (const QString& raw : lines) {
        // The printable width is read from the page being filled.
        const double width = pages_.back().width - marginLeft_ - marginRight_;
        // Records longer than the line go on as many lines as they need.
        for (const QString& line : wrapText(font, expandTabs(raw), width, true)) {
            // A new page starts when the next line would cross the bottom margin, but only once
            // the page holds a line, so a line taller than the printable area still lands on a
            // fresh page.
            if (pageHasLines && currentY_ + h > pages_.back().height - marginBottom_) {
                NewPage();
                pageHasLines = false;
            }
            if (!line.isEmpty()) {
                DrawOp op;
                op.kind = DrawOp::Text;
                op.text = line;
                op.fontName = fontName_;
                op.fontSize = fontSize_;
                op.bold = fontBold_;
                op.lines.push_back({QPointF(marginLeft_, currentY_), line, textWidth(font, line)});
                op.rect = boundsOf(op.lines, h);
                pages_.back().ops.push_back(std::move(op));
            }
            currentY_ += h;
            pageHasLines = true;
        }
    }
    // EndDoc adds the last page's header and footer, and the preview goes back to the first page.
    EndDoc();
    setPreviewPage(1);
}

// ---- the printer ---------------------------------------------------------

QString Printer::Device() const
{
    return printSystem().deviceName();
}

int Printer::Error() const
{
    return printSystem().errorCode();
}

QString Printer::ErrorDescription() const
{
    return printSystem().errorText();
}

QPrinter& Printer::qprinter()
{
    // The QPrinter is created on first use and kept, so the device and file chosen in a dialog
    // stay for later prints.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool Printer::PrintDialog()
{
    // A print asked for while this printer's dialog is open (a key that
    // reached the window behind it) does not open a second one.
    if (PageCount() == 0 || dialogOpen_)
        return false;
    dialogOpen_ = true;
    // The guard clears dialogOpen_ on every way out of this function, exceptions included.
    struct Closing
    {
        bool& open;
        ~Closing() { open = false; }
    } closing{dialogOpen_};
    QPrinter& printer = qprinter();
    // The dialog opens with the first page's orientation.
    printer.setPageOrientation(pages_.front().orientation == orLandscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait);
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    PageRange range;
    range.minPage = 1;
    range.maxPage = PageCount();
    if (!printSystem().printDialog(printer, range, dialogParent()))
        return false;
    printerChosen_ = true;
    // A range of 0 from the dialog means all pages, 1 to PageCount.
    fromPage_ = range.fromPage > 0 ? range.fromPage : 1;
    toPage_ = range.toPage > 0 ? range.toPage : PageCount();
    return true;
}

bool Printer::PrintDoc(bool showDialog, int fromPage, int toPage)
{
    if (PageCount() == 0)
        return false;
    if (showDialog) {
        if (!PrintDialog())
            return false;
        // The pages chosen in the dialog replace the arguments.
        fromPage = fromPage_;
        toPage = toPage_;
    }
    // Zero or less means from the first or to the last page; toPage is clamped to the count but
    // fromPage is not, so a start past the end prints nothing and returns false.
    const int first = fromPage > 0 ? fromPage : 1;
    const int last = toPage > 0 ? std::min(toPage, PageCount()) : PageCount();
    if (first > last)
        return false;

    QPrinter& printer = qprinter();
    // Without a dialog choice and with no default printer nothing is printed.
    if (!printerChosen_ && QPrinterInfo::defaultPrinter().isNull())
        return false; // no printer and no file chosen: nowhere to print

    // A PDF is written under a temporary name and renamed once complete, so
    // an existing file is replaced whole or not at all.
    const QString target =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    QString temp;
    if (!target.isEmpty()) {
        temp = target + QStringLiteral(".part");
        printer.setOutputFileName(temp);
    }
    auto restoreTarget = [&] {
        if (!target.isEmpty())
            printer.setOutputFileName(target);
    };

    // Full-page mode puts the origin at the paper's corner, matching the twip coordinates
    // renderPage uses.
    printer.setFullPage(true);
    QPainter painter;
    bool ok = true;
    for (int n = first; n <= last && ok; ++n) {
        const Page& page = pages_[static_cast<std::size_t>(n - 1)];
        // The size is given portrait in inches and the orientation separately: a landscape page of
        // 15840 by 12240 twips becomes 8.5 by 11 inches, landscape.
        const QPageSize size(QSizeF(std::min(page.width, page.height) / 1440.0,
                                    std::max(page.width, page.height) / 1440.0),
                             QPageSize::Inch);
        const QPageLayout layout(
            size, page.orientation == orLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0));
        printer.setPageLayout(layout);
        // The layout is set before begin or newPage, so each page prints with its own size and
        // orientation.
        if (n == first)
            ok = painter.begin(&printer);
        else
            ok = printer.newPage();
        if (!ok)
            break;
        painter.resetTransform();
        // Device dots per twip: at 1200 dpi this is 1200 / 1440, about 0.833.
        const double scale = printer.resolution() / 1440.0;
        painter.scale(scale, scale);
        renderPage(painter, page);
    }
    if (painter.isActive())
        ok = painter.end() && ok;
    // The target name is put back so the next dialog shows it.
    restoreTarget();

    if (!temp.isEmpty()) {
        std::error_code ec;
        // The file is renamed only after every page succeeded; on any failure the partial file is
        // removed, an existing target is left as it was, and false is returned.
        if (ok)
            std::filesystem::rename(QFile::encodeName(temp).toStdString(),
                                    QFile::encodeName(target).toStdString(), ec);
        if (!ok || ec) {
            std::filesystem::remove(QFile::encodeName(temp).toStdString(), ec);
            return false;
        }
    }
    return ok;
}

} // namespace printer
