/*
 * Builds the refresh dialog in code and acts as the host that DefinitionRefresh calls back while
 * it works. Begin hands strDATAPATH to the refresh and runs it inside the click; progress comes
 * back through the show methods, and yield lets pending events run and cancels the refresh when a
 * close is pending. The same button, captioned Cancel during the run, cancels instead, and Exit
 * unloads the window only when no refresh is running.
 */
#include "definitions/frmDBURefresh.h"

#include "library/ErrorReporting.h"
#include "library/SuiteLookups.h"
#include "platform/forms/Twips.h"

#include <QScopeGuard>

namespace {

// Every label has the same fixed height of 255 twips; only position, width and caption vary.
forms::Label* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width)
{
    auto* l = new forms::Label(parent, name, caption);
    forms::Move(l, left, top, width, 255);
    return l;
}

} // namespace

frmDBURefresh::frmDBURefresh(QWidget* parent)
    : forms::Form(parent), m_refresh(static_cast<definitions::RefreshHost&>(*this))
{
    setObjectName(QStringLiteral("frmDBURefresh"));
    setWindowTitle(QStringLiteral("Refresh Database Definitions"));
    setClientSize(7800, 2700);
    setBorderStyle(forms::vbFixedDialog);
    lblHDBNAME = label(this, QStringLiteral("lblHDBNAME"),
                       QStringLiteral("Now Processing Database:"), 240, 240, 2400);
    lblDBNAME = label(this, QStringLiteral("lblDBNAME"), QString(), 2760, 240, 4800);
    lblHDBDESC = label(this, QStringLiteral("lblHDBDESC"), QStringLiteral("Database Description:"),
                       240, 600, 2400);
    lblDBDESC = label(this, QStringLiteral("lblDBDESC"), QString(), 2760, 600, 4800);
    lblHTNAME = label(this, QStringLiteral("lblHTNAME"), QStringLiteral("Table:"), 240, 960, 2400);
    lblTNAME = label(this, QStringLiteral("lblTNAME"), QString(), 2760, 960, 4800);
    lblHFNAME = label(this, QStringLiteral("lblHFNAME"), QStringLiteral("Field:"), 240, 1320, 2400);
    lblFNAME = label(this, QStringLiteral("lblFNAME"), QString(), 2760, 1320, 4800);
    lblHINAME = label(this, QStringLiteral("lblHINAME"), QStringLiteral("Index:"), 240, 1680, 2400);
    lblINAME = label(this, QStringLiteral("lblINAME"), QString(), 2760, 1680, 4800);
    cmdCancel =
        new forms::CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Begin"));
    forms::Move(cmdCancel, 5040, 2160, 1200, 375);
    cmdExit = new forms::CommandButton(this, QStringLiteral("cmdExit"), QStringLiteral("E&xit"));
    forms::Move(cmdExit, 6360, 2160, 1200, 375);
    setCancelButton(cmdExit);
    onClick(cmdCancel, [this] { cmdCancel_Click(); });
    // Exit is ignored while a refresh runs, so the window never unloads under it.
    onClick(cmdExit, [this] {
        if (!m_refresh.running())
            Unload();
    });
}

void frmDBURefresh::Form_Load()
{
    setKeyPreview(true);
    cmdCancel->setCaption(QStringLiteral("&Begin"));
    cmdCancel->setVisible(true);
    cmdExit->setVisible(true);
    // Each load allows one new refresh.
    m_done = false;
}

void frmDBURefresh::cmdCancel_Click()
{
    // One refresh per opening: however this click ends, only Exit is left.
    auto onlyExit = qScopeGuard([this] {
        cmdCancel->setVisible(false);
        cmdExit->setVisible(true);
    });
    // A click during the run only asks the refresh to stop; the guard then still leaves Exit as
    // the only button.
    if (m_refresh.running()) {
        m_refresh.cancel();
        return;
    }
    if (m_done)
        return;
    forms::BusyGuard busy(*this);
    // When the busy guard is not entered, the scope guard is dismissed and both buttons stay as
    // they were.
    if (!busy.entered()) {
        onlyExit.dismiss();
        return;
    }
    // Set before the run, so any later Begin returns at once; a click during the run takes the
    // running() branch instead.
    m_done = true;
    cmdExit->setVisible(false);
    cmdCancel->setCaption(QStringLiteral("&Cancel"));
    m_refresh.strDATAPATH = strDATAPATH;
    m_refresh.Refresh();
    // End texts, when the refresh leaves any, replace the last database name and description
    // shown.
    if (!m_refresh.endText1.isEmpty()) {
        lblDBNAME->setText(m_refresh.endText1);
        lblDBDESC->setText(m_refresh.endText2);
    }
}

void frmDBURefresh::showDatabase(const QString& name, const QString& description)
{
    lblDBNAME->setText(name);
    lblDBDESC->setText(description);
    lblDBNAME->repaint();
    lblDBDESC->repaint();
}

void frmDBURefresh::showTable(const QString& name)
{
    lblTNAME->setText(name);
    lblTNAME->repaint();
}

void frmDBURefresh::showField(const QString& name)
{
    lblFNAME->setText(name);
    lblFNAME->repaint();
}

void frmDBURefresh::showIndex(const QString& name)
{
    lblINAME->setText(name);
    lblINAME->repaint();
}

void frmDBURefresh::yield()
{
    forms::DoEvents();
    // A close asked for meanwhile stops the refresh; it happens afterwards.
    if (unloadPending())
        m_refresh.cancel();
}

QString frmDBURefresh::networkDatabase()
{
    // The look-up has told the user what is missing.
    const QString path = vqNetPath(false);
    // An answer of ERROR, with or without surrounding blanks, becomes an empty path for the
    // refresh.
    if (path.trimmed() == QLatin1String("ERROR"))
        return QString();
    return path;
}

void frmDBURefresh::errorMessage(const QString& procedure, int number, const QString& description)
{
    vqErrorMessage(procedure, QString::number(number), description, false);
}
