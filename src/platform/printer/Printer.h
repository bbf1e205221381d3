#pragma once

#include "platform/printer/Document.h"
#include "platform/vb/Variant.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace printer {

// An error of the control: a run-time error with its number and description
// (53 "File not found", 75 "Path/File access error" ...), so the windows'
// error handlers report it like any other.
class PrinterError : public vb::RuntimeError
{
public:
    using vb::RuntimeError::RuntimeError;
};

// The print-preview control's document side: the properties and methods the
// reports call, building pages of drawing operations in twips. It needs no
// window; PrintPreview adds the preview on screen.
//
// Text alignment codes: the code modulo 3 is the horizontal part (0 left,
// 1 centre, 2 right), the code divided by 3 the vertical part inside a text
// box (0 top, 1 bottom, 2 middle). Text printed at the current position
// always has its top at CurrentY; left-aligned it starts at CurrentX, centred
// it is centred between the margins, right-aligned it ends on the right
// margin.
class Printer
{
public:
    enum : int { orPortrait = 0, orLandscape = 1 };
    enum : int {
        taLeftTop = 0,
        taCenterTop = 1,
        taRightTop = 2,
        taLeftBottom = 3,
        taCenterBottom = 4,
        taRightBottom = 5,
        taLeftMiddle = 6,
        taCenterMiddle = 7,
        taRightMiddle = 8,
    };
    enum : int { bsSolid = 0, bsTransparent = 1 };
    // How the preview fits the page shown; other values act as zmWholePage.
    enum : int { zmActualSize = 0, zmWholePage = 3, zmPageWidth = 4 };

    Printer();
    virtual ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Font of the text printed next.
    QString FontName() const { return fontName_; }
    void setFontName(const QString& name) { fontName_ = name; }
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool bold) { fontBold_ = bold; }

    // Orientation of the pages started from now on. Pages already made keep
    // theirs.
    int Orientation() const { return orientation_; }
    void setOrientation(int orientation);
    // Size of the page in the current orientation (US Letter).
    double PageWidth() const;
    double PageHeight() const;

    double MarginLeft() const { return marginLeft_; }
    void setMarginLeft(double v) { marginLeft_ = v; }
    double MarginTop() const { return marginTop_; }
    void setMarginTop(double v) { marginTop_ = v; }
    double MarginRight() const { return marginRight_; }
    void setMarginRight(double v) { marginRight_ = v; }
    double MarginBottom() const { return marginBottom_; }
    void setMarginBottom(double v) { marginBottom_ = v; }

    // Fill of rectangles and shaded text boxes; the brush style says whether
    // rectangles are filled at all.
    QColor BrushColor() const { return brushColor_; }
    void setBrushColor(const QColor& c) { brushColor_ = c; }
    int BrushStyle() const { return brushStyle_; }
    void setBrushStyle(int style) { brushStyle_ = style; }
    // Width of the outlines in twips; 0 is the thinnest line.
    double PenWidth() const { return penWidth_; }
    void setPenWidth(double twips) { penWidth_ = twips < 0 ? 0 : twips; }

    int TextAlign() const { return textAlign_; }
    void setTextAlign(int code) { textAlign_ = code; }

    // Where the next text is printed.
    double CurrentX() const { return currentX_; }
    void setCurrentX(double x) { currentX_ = x; }
    double CurrentY() const { return currentY_; }
    void setCurrentY(double y) { currentY_ = y; }

    // Page header and footer: "left|centre|right", "%d" standing for the
    // page number; printed on every page in the header font, inside the top
    // and bottom margins.
    QString Header() const { return header_; }
    void setHeader(const QString& text) { header_ = text; }
    QString Footer() const { return footer_; }
    void setFooter(const QString& text) { footer_ = text; }
    QString HdrFontName() const { return hdrFontName_; }
    void setHdrFontName(const QString& name) { hdrFontName_ = name; }
    double HdrFontSize() const { return hdrFontSize_; }
    void setHdrFontSize(double points);
    bool HdrFontBold() const { return hdrFontBold_; }
    void setHdrFontBold(bool bold) { hdrFontBold_ = bold; }

    // Documents. Drawing while no document is open starts one.
    void StartDoc();
    void EndDoc();
    void NewPage();
    bool IsDocOpen() const { return docOpen_; }
    // The page being written (the last page once the document has ended).
    int CurrentPage() const { return static_cast<int>(pages_.size()); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    // The page the preview shows, kept between 1 and the page count.
    int PreviewPage() const;
    void setPreviewPage(int page);
    int ZoomMode() const { return zoomMode_; }
    void setZoomMode(int mode);

    // Prints text at the current position; CurrentX moves past it, a line
    // break goes to the left margin of the next line.
    void PrintText(const QString& text);
    // Prints text from CurrentY between the margins, wrapping at blanks;
    // CurrentY moves below it.
    void Paragraph(const QString& text);
    // Prints text inside a box, placed by the alignment code; `shade` fills
    // the box with the brush colour. Word wrap and border default to on.
    void TextBox(const QString& text, double left, double top, double width, double height,
                 std::optional<bool> wordWrap = {}, std::optional<bool> border = {},
                 bool shade = false);
    void DrawRectangle(double left, double top, double right, double bottom);
    // Size of a text in the current font (lines separated by line breaks).
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Lays the lines of a text file (Windows-1252) out on pages with the
    // current font, margins, orientation, header and footer, and shows the
    // first. The name may be in Windows form ("C:\ZULDATA\INV1.txt").
    // Throws PrinterError when the file cannot be read.
    void LoadDoc(const QString& fileName);

    // The printer and its state as the print system reports them.
    QString Device() const;
    int Error() const;
    QString ErrorDescription() const;

    // Shows the print dialog; true when the user confirms, and FromPage and
    // ToPage then hold the range chosen.
    bool PrintDialog();
    int FromPage() const { return fromPage_; }
    int ToPage() const { return toPage_; }
    // Prints pages fromPage to toPage (0: first, last) to the printer or
    // file chosen in the last dialog, or to the default printer; with
    // showDialog the dialog is shown first. False when nothing was printed.
    bool PrintDoc(bool showDialog = false, int fromPage = 0, int toPage = 0);

    // The model, for the preview and for tests.
    const std::vector<Page>& pages() const { return pages_; }
    // Page n, counted from 1.
    const Page& page(int n) const;

protected:
    // Called when pages are added or changed, and when the page shown changes.
    virtual void documentChanged() {}
    virtual void previewPageChanged() {}
    // Parent of the print dialog.
    virtual QWidget* dialogParent() { return nullptr; }

private:
    QFont currentFont() const;
    void ensureDoc();
    Page& currentPageRef();
    void addPage();
    void finishPage(int index);
    double alignedX(double width) const;
    QStringList wrapText(const QFont& font, const QString& text, double width, bool words) const;
    QPrinter& qprinter();

    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10.0;
    bool fontBold_ = false;
    int orientation_ = orPortrait;
    double paperWidth_ = 12240.0; // portrait
    double paperHeight_ = 15840.0;
    double marginLeft_ = 1440.0;
    double marginTop_ = 1440.0;
    double marginRight_ = 1440.0;
    double marginBottom_ = 1440.0;
    QColor brushColor_ = Qt::white;
    int brushStyle_ = bsSolid;
    double penWidth_ = 0.0;
    int textAlign_ = taLeftTop;
    double currentX_ = 1440.0;
    double currentY_ = 1440.0;
    QString header_;
    QString footer_;
    QString hdrFontName_ = QStringLiteral("Arial");
    double hdrFontSize_ = 10.0;
    bool hdrFontBold_ = false;

    std::vector<Page> pages_;
    bool docOpen_ = false;
    int previewPage_ = 1;
    int zoomMode_ = zmPageWidth;
    int fromPage_ = 0;
    int toPage_ = 0;
    std::unique_ptr<QPrinter> printer_;
    bool printerChosen_ = false;
    bool dialogOpen_ = false; // one print dialog at a time
};

} // namespace printer
