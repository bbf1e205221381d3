/*
 * Runs a table report straight into the preview control during the load. Form_Load opens the
 * database through a DatabaseSession, binds the column and key fields, saves the preview's
 * placement and orientation, and calls PrintReport. PrintReport picks portrait or landscape from
 * the columns' total width, seeks the first record by up to three key values, and prints one line
 * per record while InRange holds. It calls PageHeader whenever a page fills. bolReportDone, set
 * only when the loop ends through vqPrintEnd, gates the paging keys and Begin. Form_Unload
 * restores the saved orientation and drops the recordset before the session.
 */
#include "library/frmvqPrint.h"

#include "library/ErrorReporting.h"
#include "library/PrintFrame.h"
#include "library/TextHelpers.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Fonts.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Text.h"

#include <cmath>

frmvqPrint::frmvqPrint(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmvqPrint"));
    setMdiChild(true);
    setClientSize(9255, 5685);
    forms::setBackColor(this, 0x00C0FFC0);

    VSPrinter = new printer::PrintPreview(this);
    forms::registerControl(VSPrinter, QStringLiteral("VSPrinter"));
    forms::Move(VSPrinter, 255, 120, 8760, 4830);
    cmdBegin = new forms::CommandButton(this, QStringLiteral("cmdBegin"), QStringLiteral("&Begin"));
    forms::Move(cmdBegin, 7365, 5115, 870, 360);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    forms::Move(cmdExit, 8340, 5115, 690, 360);
    lblProcess = new forms::Label(this, QStringLiteral("lblProcess"));
    forms::Move(lblProcess, 285, 5130, 4140, 270);
    forms::setBackColor(lblProcess, 0x00FFFFFF);
    forms::setFont(lblProcess, QStringLiteral("MS Sans Serif"), 9.75);

    onClick(cmdBegin, [this] { cmdBegin_Click(); });
    onClick(cmdExit, [this] { cmdExit_Click(); });
}

frmvqPrint::~frmvqPrint() = default;

void frmvqPrint::Form_Load()
{
    setKeyPreview(true);
    // Kept hidden during the report, although PageHeader still updates its caption.
    lblProcess->setVisible(false);
    cmdBegin->setVisible(false);
    try {
        // With a data path, the name becomes a full path: a path "D:\DATA " and a name "X.MDB"
        // give "D:\DATA\X.MDB".
        if (!vqIsBlank(strDATAPATH))
            strDBNAME = vb::Trim(strDATAPATH) + QStringLiteral("\\") + strDBNAME;
        // Closed by the unload, also after a failure below.
        m_session = std::make_unique<DatabaseSession>(QStringLiteral("wksPRINT"), strDBNAME);
        rsPRINT = m_session->openTable(strTable);

        // The count stops at the highest field filled: fields 1 and 3 filled with 2 blank still
        // give 3, and keys() then takes all three slots.
        intKeyCount = vqNotBlank(strIndexField3)   ? 3
                      : vqNotBlank(strIndexField2) ? 2
                      : vqNotBlank(strIndexField1) ? 1
                                                   : 0;
        strCellText.fill(QStringLiteral(" "));
        columns = PrintColumns::read(strColFName, strColFType, strColFSize, strColHText,
                                     strColWidth, strColAlign);
        for (int i = 0; i < PrintColumns::kMaxColumns; ++i) {
            // Only named columns bind a field; an unnamed one stays empty and CellText passes a
            // default Field for it.
            if (vqNotBlank(columns.strFName[i]))
                fldCol[i].emplace(rsPRINT.Fields(columns.strFName[i]));
        }
        if (vqNotBlank(strIndexField1))
            fldKey1.emplace(rsPRINT.Fields(strIndexField1));
        if (vqNotBlank(strIndexField2))
            fldKey2.emplace(rsPRINT.Fields(strIndexField2));
        if (vqNotBlank(strIndexField3))
            fldKey3.emplace(rsPRINT.Fields(strIndexField3));

        // Saved before printing so Begin can hand the control's original place to vqPrintLayout
        // when the window changes size.
        lngVSPTop = forms::Top(VSPrinter);
        lngVSPLeft = forms::Left(VSPrinter);
        lngVSPHeight = forms::Height(VSPrinter);
        lngVSPWidth = forms::Width(VSPrinter);
        // Saved so Form_Unload can put the orientation back; a failure before this line leaves
        // varOrientation empty, and the unload then skips the restore.
        varOrientation = vb::Variant::fromInteger(static_cast<qint16>(VSPrinter->Orientation()));

        PrintReport();
    } catch (...) {
        const CaughtError e = vqCaughtError();
        // Exit is left as the only way out, with the error's number and description shown.
        vqFormLoadError(*this, cmdExit, QStringLiteral("frmvqPrint"), QString::number(e.number),
                        e.description);
    }
}

void frmvqPrint::PrintReport()
{
    // Example: a page width of 12000 against columns totalling 11500 gives 11000 < 11500, so the
    // report goes landscape.
    lngTotalWidth = columns.totalWidth();
    // Landscape when the columns do not fit between two 500-twip margins
    // across the page as the control stands before the start.
    strOrientation =
        VSPrinter->PageWidth() - 1000 < lngTotalWidth ? QStringLiteral("L") : QStringLiteral("P");
    // A false start ends the report before any record is read, and bolReportDone stays false, so
    // the paging keys and Begin stay off.
    bolContinue = vqPrintStart(*this, *VSPrinter, strOrientation, false, 0, 0, 0, 0);
    if (!bolContinue)
        return;

    bolNewPage = true;
    bolPageStarted = false;
    lngLineHeight = 250;
    lngPageBottom = static_cast<qint32>(VSPrinter->PageHeight()) - 1200;
    // Centres the block of columns: page width 12000 and total 10000 leave 1000 spare, so every
    // line starts 500 past the left margin.
    lngLeftOffset =
        static_cast<qint32>(std::nearbyint((VSPrinter->PageWidth() - 1000 - lngTotalWidth) / 2.0));

    if (vqNotBlank(strIndex))
        rsPRINT.setIndex(strIndex);
    // An empty table gives a blank bookmark, and then the recordset is not moved here.
    strFirstBookmark = GetFirstBookmark();
    if (vqNotBlank(strFirstBookmark))
        rsPRINT.setBookmark(strFirstBookmark);

    // The busy state lasts until the loop is left, at the end of the range or by an exception.
    forms::BusyGuard busy(*this);
    for (;;) {
        // The range check comes before any printing, so a record past the keys is never printed
        // and an empty range still ends the report through vqPrintEnd.
        if (!InRange()) {
            bolReportDone = vqPrintEnd(*this, *VSPrinter, varOrientation, bolContinue);
            return;
        }
        for (int i = 0; i < PrintColumns::kMaxColumns; ++i)
            strCellText[i] = CellText(fldCol[i], i);
        // A header goes before the first row and before the first row after a page has filled.
        if (bolNewPage)
            PageHeader();
        // Each row restarts at the left margin plus the centring offset; vqPrintCell returns the x
        // where the next cell starts, and columns of width 0 are skipped.
        lngX = static_cast<qint32>(VSPrinter->MarginLeft()) + lngLeftOffset;
        for (int i = 0; i < PrintColumns::kMaxColumns; ++i) {
            if (columns.lngWidth[i] > 0)
                lngX = vqPrintCell(*VSPrinter, lngX, lngY, 250, columns.lngWidth[i], strCellText[i],
                                   columns.bolCentre[i], false, columns.bolDecimal[i], false, false,
                                   0, QString());
        }
        lngY = lngY + 250;
        // Reaching the bottom only flags a new page. The header, with its NewPage, waits for the
        // next row in range, so no empty page is left at the end.
        if (lngY >= lngPageBottom)
            bolNewPage = true;
        // Lets the window repaint and handle events between rows.
        forms::DoEvents();
        rsPRINT.MoveNext();
    }
}

void frmvqPrint::PageHeader()
{
    printer::Printer& vsp = *VSPrinter;
    // The first page is already open from the start call, so only later headers begin a new page.
    if (bolPageStarted)
        vsp.NewPage();
    vqPrintPageHeader(vsp, strModule, strReportTitle, true, true, true, 0);

    vsp.setTextAlign(1);
    vsp.setFontName(QStringLiteral("Times New Roman"));
    vsp.setFontSize(18);
    vsp.setCurrentY(600);
    vsp.setCurrentX(vsp.MarginLeft());
    auto printLine = [&vsp](const QString& text) {
        vsp.PrintText(vb::Trim(text));
        vsp.setCurrentX(vsp.MarginLeft());
        vsp.setCurrentY(vsp.CurrentY() + 600);
    };
    if (vqNotBlank(strCONAME))
        printLine(strCONAME);

    QString title = vb::Trim(strReportTitle);
    // The usable line is the page width less both margins and 500 more.
    const double line = vsp.PageWidth() - (vsp.MarginLeft() + vsp.MarginRight() + 500);
    if (vsp.TextWidth(title) > line) {
        // Split at a blank before the longest beginning that fits.
        int n = title.size();
        double measured = vsp.TextWidth(title);
        // Example: if the first 8 characters are the longest that fit, this loop leaves n at 7,
        // since it shortens after each measure. The next loop backs n to just past the nearest
        // blank at or before character 7. With no blank there, the first line is a single
        // character.
        while (measured > line) {
            measured = vsp.TextWidth(title.left(n));
            if (n == 1)
                break;
            n = n - 1;
        }
        while (n > 1 && title.at(n - 1) != QLatin1Char(' '))
            n = n - 1;
        // Only one split is made; a remainder that is still too wide is printed as it stands.
        printLine(title.left(n));
        title = title.mid(n);
    }
    printLine(title);
    if (vqNotBlank(strJOBTEXT)) {
        vsp.setFontSize(14);
        printLine(strJOBTEXT);
    }

    // Back to left-aligned small type for the column titles and the rows.
    vsp.setTextAlign(0);
    vsp.setFontName(QStringLiteral("Arial"));
    vsp.setFontSize(8);
    vsp.setFontBold(false);
    lngX = static_cast<qint32>(vsp.MarginLeft());
    // The column titles start just below the last title line.
    lngY = static_cast<qint32>(vsp.CurrentY());
    lblProcess->setCaption(
        QStringLiteral("Printing Page: ") +
        vb::Format(vb::Variant::fromLong(vsp.CurrentPage()), QStringLiteral("####")));
    lngX = static_cast<qint32>(vsp.MarginLeft()) + lngLeftOffset;
    for (int i = 0; i < PrintColumns::kMaxColumns; ++i) {
        if (vqNotBlank(columns.strHText[i]))
            lngX = vqPrintHeadCell(vsp, lngX, lngY, 250, columns.lngWidth[i], columns.strHText[i],
                                   QString(), false, false);
    }
    lngX = static_cast<qint32>(vsp.MarginLeft());
    // One line below the titles, where the page's first row prints.
    lngY = lngY + 250;
    bolNewPage = false;
    bolPageStarted = true;
}

QString frmvqPrint::CellText(const std::optional<dao::Field>& field, int column) const
{
    // An unbound column passes a default Field, leaving the text to columns.cellText.
    return columns.cellText(field ? *field : dao::Field(), column);
}

KeyList frmvqPrint::keys() const
{
    KeyList list;
    const std::optional<dao::Field>* fields[] = {&fldKey1, &fldKey2, &fldKey3};
    const vb::Variant* values[] = {&varIndexKey1, &varIndexKey2, &varIndexKey3};
    // Pairs each key value with its bound field for the first intKeyCount slots; a slot whose
    // field name was blank gets a default Field.
    for (int i = 0; i < intKeyCount; ++i)
        list.push_back(KeyPair{*values[i], *fields[i] ? **fields[i] : dao::Field()});
    return list;
}

QString frmvqPrint::GetFirstBookmark()
{
    if (rsPRINT.RecordCount() < 1)
        return QStringLiteral(" ");
    // Without keys the report starts at the first record in the current order; with keys vqSeek
    // finds the first record for them under strIndex.
    if (intKeyCount == 0) {
        rsPRINT.MoveFirst();
        return rsPRINT.Bookmark();
    }
    return vqSeek(rsPRINT, strIndex, keys());
}

bool frmvqPrint::InRange()
{
    // Checked before every row; the report ends at the first record that vqInbounds finds outside
    // the key values.
    return vqInbounds(rsPRINT, keys());
}

void frmvqPrint::Form_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    // Keys do nothing until the report has ended; after that every key is consumed by zeroing
    // keyCode.
    if (!bolReportDone)
        return;
    vqPrintPageKeys(*VSPrinter, static_cast<qint16>(keyCode));
    // 80 is the code of "P", which prints the document through the print dialog.
    if (keyCode == 80)
        VSPrinter->PrintDoc(true);
    keyCode = 0;
}

void frmvqPrint::cmdBegin_Click()
{
    if (!bolReportDone)
        return;
    // A toggle: a window not in normal state goes back to normal and a normal one is maximised;
    // vqPrintLayout then fits the preview using the saved placement.
    if (WindowState() != forms::vbNormal)
        SetWindowState(forms::vbNormal);
    else
        SetWindowState(forms::vbMaximized);
    vqPrintLayout(*this, *VSPrinter, static_cast<qint16>(WindowState()), lngVSPTop, lngVSPLeft,
                  lngVSPHeight, lngVSPWidth, QStringLiteral("P"), false);
}

void frmvqPrint::cmdExit_Click()
{
    Unload();
}

void frmvqPrint::Form_Unload(bool& cancel)
{
    (void)cancel;
    // The orientation is restored only if the load got far enough to save it.
    if (!varOrientation.isEmpty())
        VSPrinter->setOrientation(vb::CInt(varOrientation));
    // The recordset goes before the session, so nothing still reads the database when it closes.
    rsPRINT = dao::Recordset();
    m_session.reset();
}
