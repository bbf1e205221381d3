/*
 * Exercises the printing path of Printer against FakePrintSystem, whose fields script the print
 * dialog's answers and record the range offered and the number of dialogs opened. A ScriptedModals
 * subclass answers the same dialog through the program's modal seam. Output goes to PDF files,
 * whose pages pdfPageCount counts. The tests cover page ranges, cancelling, landscape media, an
 * empty document, a dialog requested while one is already open, and error reporting.
 */
#include "FakePrintSystem.h"
#include "platform/printer/Printer.h"
#include "support/forms/ScriptedModals.h"

#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printer;

namespace {

// Page objects of a PDF written by Qt (their dictionaries are not compressed).
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // The lookahead skips /Pages, the page-tree node, so only leaf page objects count; a file that
    // cannot be opened gives −1.
    return static_cast<int>(
        text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

void makePages(Printer& p, int count)
{
    p.StartDoc();
    for (int i = 1; i <= count; ++i) {
        // StartDoc already opened page 1, so NewPage is needed only from the second page on.
        if (i > 1)
            p.NewPage();
        p.PrintText(QStringLiteral("page %1").arg(i));
    }
    p.EndDoc();
}

} // namespace

TEST(PrinterPrinting, PrintsThePageRangeChosenInTheDialogToAPdfFile)
{
    FakePrintSystem system;
    QTemporaryDir dir;
    system.pdfFile = dir.filePath(QStringLiteral("report.pdf"));
    system.fromPage = 2;
    system.toPage = 4;

    Printer p;
    makePages(p, 5);
    ASSERT_TRUE(p.PrintDialog());
    EXPECT_EQ(system.offered.minPage, 1);
    EXPECT_EQ(system.offered.maxPage, 5);
    EXPECT_EQ(p.FromPage(), 2);
    EXPECT_EQ(p.ToPage(), 4);
    ASSERT_TRUE(p.PrintDoc(false, p.FromPage(), p.ToPage()));
    EXPECT_EQ(pdfPageCount(system.pdfFile), 3);
    // No leftover .part file may remain beside the finished PDF.
    EXPECT_FALSE(QFile::exists(system.pdfFile + QStringLiteral(".part")));

    // A range beyond the last page ends at the last page.
    ASSERT_TRUE(p.PrintDoc(false, 4, 99));
    EXPECT_EQ(pdfPageCount(system.pdfFile), 2);
}

TEST(PrinterPrinting, PrintWithTheDialogPrintsWhatItChoseAndNothingOnCancel)
{
    FakePrintSystem system;
    QTemporaryDir dir;
    system.pdfFile = dir.filePath(QStringLiteral("all.pdf"));

    Printer p;
    p.setOrientation(Printer::orLandscape);
    makePages(p, 3);
    ASSERT_TRUE(p.PrintDoc(true)); // "all pages"
    EXPECT_EQ(system.dialogs, 1);
    EXPECT_EQ(pdfPageCount(system.pdfFile), 3);
    QFile pdf(system.pdfFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(pdf.readAll());
    const auto box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).match(content);
    const QStringList corners = box.captured(1).simplified().split(QLatin1Char(' '));
    ASSERT_EQ(corners.size(), 4);
    // 792 by 612 points is 11 by 8.5 inches, a Letter page turned sideways.
    EXPECT_DOUBLE_EQ(corners[2].toDouble(), 792) << "landscape Letter pages";
    EXPECT_DOUBLE_EQ(corners[3].toDouble(), 612);

    system.confirm = false;
    system.pdfFile = dir.filePath(QStringLiteral("cancelled.pdf"));
    EXPECT_FALSE(p.PrintDoc(true));
    EXPECT_FALSE(QFile::exists(system.pdfFile));
    EXPECT_FALSE(p.PrintDialog());

    Printer empty;
    EXPECT_FALSE(empty.PrintDoc(true)) << "no document, nothing to print";
    // The first print, the cancelled print and the cancelled PrintDialog make 3 dialogs; the empty
    // document opened none.
    EXPECT_EQ(system.dialogs, 3);
}

TEST(PrinterPrinting, APrintAskedForWhileTheDialogIsOpenOpensNoSecondDialog)
{
    FakePrintSystem system;
    QTemporaryDir dir;
    system.pdfFile = dir.filePath(QStringLiteral("once.pdf"));
    Printer p;
    makePages(p, 2);
    bool second = true;
    // The hook runs while the first dialog is showing, and the nested PrintDoc must return false
    // without opening a dialog of its own.
    system.whileOpen = [&] { second = p.PrintDoc(true); };
    ASSERT_TRUE(p.PrintDoc(true));
    EXPECT_FALSE(second);
    EXPECT_EQ(system.dialogs, 1);
    // Closed, the dialog opens again.
    system.whileOpen = nullptr;
    EXPECT_TRUE(p.PrintDialog());
    EXPECT_EQ(system.dialogs, 2);
}

TEST(PrinterPrinting, ReportsThePrinterAndItsErrorFromThePrintSystem)
{
    FakePrintSystem system;
    Printer p;
    EXPECT_EQ(p.Device(), QStringLiteral("Office Laser"));
    EXPECT_EQ(p.Error(), 0);
    system.error = 1;
    system.errorMessage = QStringLiteral("Paper jam");
    // Error and ErrorDescription read the print system's current state, so a change made after
    // construction shows at once.
    EXPECT_EQ(p.Error(), 1);
    EXPECT_EQ(p.ErrorDescription(), QStringLiteral("Paper jam"));
}

TEST(PrinterPrinting, NoPrinterInstalledIsNoError)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer";
    Printer p;
    EXPECT_EQ(p.Error(), 0);
    EXPECT_TRUE(p.Device().isEmpty());
    makePages(p, 1);
    EXPECT_FALSE(p.PrintDoc(false)) << "no printer and no file chosen";
}

namespace {

// The program's modal seam answering the print dialog with a PDF file and a
// page range, as a user would choose them.
class PdfPrintDialog : public testsupport::ScriptedModals
{
public:
    // Records the range that Printer offers and cancels when no file is set. Otherwise it prints
    // to that file, narrowing the output to from..to only when from is positive.
    bool printDialog(QPrinter& printer, QWidget*) override
    {
        offeredFrom = printer.fromPage();
        offeredTo = printer.toPage();
        if (file.isEmpty())
            return false;
        printer.setOutputFileName(file);
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return true;
    }
    QString file;
    int from = 0, to = 0;
    int offeredFrom = -1, offeredTo = -1;
};

} // namespace

TEST(PrinterPrinting, TheDialogGoesThroughTheProgramsModalSeam)
{
    QTemporaryDir dir;
    PdfPrintDialog dialog;
    Printer p;
    makePages(p, 4);

    // With no file set the dialog cancels, but it has already seen the offered range 1 to 4.
    EXPECT_FALSE(p.PrintDoc(true)) << "cancelled";
    EXPECT_EQ(dialog.offeredFrom, 1);
    EXPECT_EQ(dialog.offeredTo, 4);

    dialog.file = dir.filePath(QStringLiteral("range.pdf"));
    dialog.from = 3;
    dialog.to = 4;
    ASSERT_TRUE(p.PrintDialog());
    EXPECT_EQ(p.FromPage(), 3);
    EXPECT_EQ(p.ToPage(), 4);
    ASSERT_TRUE(p.PrintDoc(false, p.FromPage(), p.ToPage()));
    EXPECT_EQ(pdfPageCount(dialog.file), 2);

    // A from of 0 leaves the dialog's range untouched, so all four pages print into the same file.
    dialog.from = 0; // all pages
    ASSERT_TRUE(p.PrintDoc(true));
    EXPECT_EQ(pdfPageCount(dialog.file), 4);
}
