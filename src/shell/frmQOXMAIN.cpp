#include "shell/frmQOXMAIN.h"

#include "definitions/frmDBUDDU.h"
#include "jobprofiles/frmQOXJP01.h"
#include "lumpsums/frmQOXLS01.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Services.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Interaction.h"
#include "platform/vb/Variant.h"
#include "register/frmQOXINV01.h"
#include "shell/MdiArrange.h"
#include "shell/ProductInfo.h"
#include "shell/Startup.h"
#include "shell/frmAboutView.h"
#include "shell/frmDBPBrowse.h"
#include "shell/frmQOXPATH.h"
#include "shell/frmQOXSplash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <cmath>

frmQOXMAIN::frmQOXMAIN(std::unique_ptr<shell::TickClock> clock, QWidget* parent)
    : forms::MDIForm(parent), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("frmQOXMAIN"));
    setWindowTitle(QStringLiteral("Orvanta - Tavrilo"));
    setWindowIcon(QIcon(tavriloPicture(32, 32)));

    menuBar()->setNativeMenuBar(false);
    mdiArea()->setBackground(forms::toQColor(forms::RGB(128, 128, 128)));
    // A click on the empty client area cascades the child windows.
    mdiArea()->viewport()->installEventFilter(this);

    const auto entry = [this](QMenu* menu, const QString& name, const QString& caption,
                              void (frmQOXMAIN::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, handler] {
            if (isLoaded())
                (this->*handler)();
        });
        return a;
    };
    const auto menu = [this](const QString& name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };

    miFile = menu(QStringLiteral("miFile"), QStringLiteral("&File"));
    miQOXPATH =
        entry(miFile, QStringLiteral("miQOXPATH"),
              QStringLiteral("&1 - Tavrilo  Database Location"), &frmQOXMAIN::miQOXPATH_Click);
    miDBBrowse = entry(miFile, QStringLiteral("miDBBrowse"), QStringLiteral("&2 - Job Sites"),
                       &frmQOXMAIN::miDBBrowse_Click);
    miQOXDOCPATH =
        entry(miFile, QStringLiteral("miQOXDOCPATH"), QStringLiteral("&3 - QOX Documents Location"),
              &frmQOXMAIN::miQOXDOCPATH_Click);
    miExit =
        entry(miFile, QStringLiteral("miExit"), QStringLiteral("E&xit"), &frmQOXMAIN::miExit_Click);

    miInvoice = menu(QStringLiteral("miInvoice"), QStringLiteral("&Invoicing"));
    miQOXINV01 = entry(miInvoice, QStringLiteral("miQOXINV01"), QStringLiteral("&Invoices"),
                       &frmQOXMAIN::miQOXINV01_Click);
    miQOXJP01 = entry(miInvoice, QStringLiteral("miQOXJP01"), QStringLiteral("&Job Profiles"),
                      &frmQOXMAIN::miQOXJP01_Click);
    miQOXLS01 = entry(miInvoice, QStringLiteral("miQOXLS01"), QStringLiteral("&Lump Sum Items"),
                      &frmQOXMAIN::miQOXLS01_Click);

    miUtil = menu(QStringLiteral("miUtil"), QStringLiteral("&Utilities"));
    miDBUDDU = entry(miUtil, QStringLiteral("miDBUDDU"),
                     QStringLiteral("&Database Definition Update"), &frmQOXMAIN::miDBUDDU_Click);

    miWindow = menu(QStringLiteral("miWindow"), QStringLiteral("&Window"));
    miHorizontally = miWindow->addAction(QStringLiteral("Tile &Horizontally"));
    miHorizontally->setObjectName(QStringLiteral("miHorizontally"));
    connect(miHorizontally, &QAction::triggered, this,
            [this] { shell::tileHorizontally(*mdiArea()); });
    miVertical = miWindow->addAction(QStringLiteral("Tile &Vertically"));
    miVertical->setObjectName(QStringLiteral("miVertical"));
    connect(miVertical, &QAction::triggered, this, [this] { shell::tileVertically(*mdiArea()); });
    miCascade = miWindow->addAction(QStringLiteral("&Cascade"));
    miCascade->setObjectName(QStringLiteral("miCascade"));
    connect(miCascade, &QAction::triggered, mdiArea(), &QMdiArea::cascadeSubWindows);
    connect(miWindow, &QMenu::aboutToShow, this, &frmQOXMAIN::fillWindowList);

    miAbout = menu(QStringLiteral("miAbout"), QStringLiteral("&About"));
    miAbout1 = entry(miAbout, QStringLiteral("miAbout1"), QStringLiteral("&About Tavrilo"),
                     &frmQOXMAIN::miAbout1_Click);

    // The client area as designed, below the menu bar.
    setClientSize(16200, 10095 + forms::toTwips(menuBar()->sizeHint().height()));
    // The main window has no closing logic of its own: once it has closed
    // (its children first) the program ends.
    connect(this, &forms::Form::formUnloaded, this, [this] { endProgram(); });
}

frmQOXMAIN::~frmQOXMAIN()
{
    m_clock->stop();
    // The child windows go before the area that holds them: each takes its
    // frame with it, so no frame is torn down under a window still in it.
    for (QMdiSubWindow* s : mdiArea()->subWindowList())
        delete qobject_cast<forms::Form*>(s->widget());
}

void frmQOXMAIN::endProgram()
{
    m_clock->stop();
    m_ended = true;
    forms::services().endProgram(0);
}

// Exit closes the windows as their close boxes would: each runs its own
// unload steps (an edit window reports to the window registry, a run that
// yields finishes first) and may refuse, which keeps the program running.
// The program ends when the main window has closed.
void frmQOXMAIN::miExit_Click()
{
    for (forms::Form* f : forms::Forms()) {
        if (f == this || f->isMdiChild() || !f->isLoaded())
            continue;
        if (!f->Unload(forms::vbAppWindows) && f->isLoaded())
            return;
    }
    Unload(forms::vbFormCode);
}

// The close box closes the program as Exit does: the windows of their own
// first, each of which may refuse, then the main window and its children.
void frmQOXMAIN::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (isLoaded())
        miExit_Click();
}

// ---------------------------------------------------------------------------
// Start-up

void frmQOXMAIN::Form_Load()
{
    Hide();
    bolSplashGone = false;
    strVersion = shell::versionText();

    m_ticker.reset();
    m_clock->start(shell::SplashTicker::TickIntervalMs, [this] { Timer1_Timer(); });

    m_splash = std::make_unique<frmQOXSplash>();
    m_splash->lblVersion->setText(strVersion);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        m_splash->Move(forms::toTwips(r.x()) + (forms::toTwips(r.width()) - m_splash->Width()) / 2,
                       forms::toTwips(r.y()) +
                           (forms::toTwips(r.height()) - m_splash->Height()) / 2);
    }
    m_splash->Show();
    // The load does not yield: paint the splash now.
    m_splash->repaint();

    shell::QoxStartup startup([this] { UnloadSplash(); });
    const shell::StartupOutcome outcome = startup.run();
    strMAINDATAPATH = startup.strMAINDATAPATH;
    strMAINDOCPATH = startup.strMAINDOCPATH;
    switch (outcome) {
    case shell::StartupOutcome::EndProgram:
        endProgram();
        break;
    case shell::StartupOutcome::ShowMainWindow:
        showMainWindow();
        break;
    case shell::StartupOutcome::WaitForSplashTimer:
        break;
    }
}

void frmQOXMAIN::UnloadSplash()
{
    if (m_splash) {
        m_splash->Hide();
        m_splash->Unload();
    }
    dropSplash();
    m_clock->stop();
    bolSplashGone = true;
}

void frmQOXMAIN::dropSplash()
{
    // Dropped later: the splash may be the object whose event got us here.
    if (m_splash)
        m_splash.release()->deleteLater();
}

void frmQOXMAIN::Timer1_Timer()
{
    try {
        // The user may have closed the splash: look for it among the open windows.
        bool splashOpen = false;
        for (forms::Form* f : forms::Forms())
            if (f->objectName() == QLatin1String("frmQOXSplash"))
                splashOpen = true;
        if (m_ticker.tick(splashOpen) == shell::SplashTickAction::ShowMainWindow) {
            if (m_splash)
                m_splash->Unload();
            dropSplash();
            showMainWindow();
            m_clock->stop();
        }
    } catch (const vb::RuntimeError& e) {
        m_clock->stop();
        vb::MsgBox(QStringLiteral("Timer Error\r\n") + QString::number(e.number()) +
                       QStringLiteral("\r\n") + e.description(),
                   vb::vbOKOnly, shell::programTitle());
        if (m_splash)
            m_splash->Unload();
        dropSplash();
        showMainWindow();
    }
}

// The main window opens centred on the screen with room in its client area
// for its largest child window (frame included); on a screen too small for
// that it opens maximised.
void frmQOXMAIN::showMainWindow()
{
    if (isShown())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        Show();
        return;
    }
    const QStyle* st = mdiArea()->style();
    const int border = st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QSize child(forms::toPixels(kLargestChildWidth) + 2 * border,
                      forms::toPixels(kLargestChildHeight) + 2 * border +
                          st->pixelMetric(QStyle::PM_TitleBarHeight));
    if (layout())
        layout()->activate(); // the area's size before the first show
    const QSize area = mdiArea()->size();
    const QSize grow(qMax(0, child.width() - area.width()),
                     qMax(0, child.height() - area.height()));
    if (grow.width() > 0 || grow.height() > 0)
        resize(size() + grow);
    // The window manager's frame is not known before the first show: a
    // title bar and borders of the usual size stand in for it.
    const QSize outer = size() + QSize(2 * 4, 30 + 2 * 4);
    const std::optional<QPoint> at = openingPlace(outer, screen->availableGeometry());
    if (!at) {
        Show();
        SetWindowState(forms::vbMaximized);
        return;
    }
    Move(forms::toTwips(at->x()), forms::toTwips(at->y()));
    Show();
}

std::optional<QPoint> frmQOXMAIN::openingPlace(const QSize& outer, const QRect& screen)
{
    if (outer.width() > screen.width() || outer.height() > screen.height())
        return std::nullopt;
    return QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                  screen.y() + (screen.height() - outer.height()) / 2);
}

// ---------------------------------------------------------------------------
// The empty client area

bool frmQOXMAIN::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == mdiArea()->viewport() && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton && isLoaded())
            mdiArea()->cascadeSubWindows();
    }
    return forms::Form::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Opening windows

qint32 frmQOXMAIN::clientHeight() const
{
    return static_cast<qint32>(std::lround(forms::toTwips(mdiArea()->height())));
}

qint32 frmQOXMAIN::clientWidth() const
{
    return static_cast<qint32>(std::lround(forms::toTwips(mdiArea()->width())));
}

bool frmQOXMAIN::isMaximised() const
{
    return WindowState() == forms::vbMaximized;
}

void frmQOXMAIN::centre(forms::Form& window)
{
    // A window of its own opens over the main window, not at the position a
    // child would take in the client area (which is near the screen's corner).
    if (!window.isMdiChild()) {
        window.setStartUpPosition(forms::vbStartUpOwner);
        return;
    }
    if (isMaximised())
        return;
    const int top = (clientHeight() - window.Height()) / 2;
    const int left = (clientWidth() - window.Width()) / 2;
    window.Move(left, top);
}

void frmQOXMAIN::miQOXINV01_Click()
{
    auto* w = new frmQOXINV01();
    w->setDeleteOnUnload(true);
    w->strDATAPATH = strMAINDATAPATH;
    w->strQOXDOCPATH = strMAINDOCPATH;
    w->lngMAINHeight = clientHeight();
    w->lngMAINWidth = clientWidth();
    centre(*w);
    w->Show();
}

void frmQOXMAIN::miQOXJP01_Click()
{
    auto* w = new frmQOXJP01();
    w->setDeleteOnUnload(true);
    w->strDATAPATH = strMAINDATAPATH;
    w->lngMAINHeight = clientHeight();
    w->lngMAINWidth = clientWidth();
    centre(*w);
    w->Show();
}

void frmQOXMAIN::miQOXLS01_Click()
{
    auto* w = new frmQOXLS01();
    w->setDeleteOnUnload(true);
    w->strDATAPATH = strMAINDATAPATH;
    centre(*w);
    w->Show();
}

frmDBPBrowse& frmQOXMAIN::jobSiteList()
{
    if (!m_jobSiteList)
        m_jobSiteList = new frmDBPBrowse();
    return *m_jobSiteList;
}

void frmQOXMAIN::miDBBrowse_Click()
{
    frmDBPBrowse& w = jobSiteList();
    w.strMODULEID = QStringLiteral("I");
    w.lngMAINHeight = clientHeight();
    w.lngMAINWidth = clientWidth();
    centre(w);
    w.Show();
}

frmQOXPATH& frmQOXMAIN::dataFolderDialog()
{
    if (!m_dataFolderDialog)
        m_dataFolderDialog = std::make_unique<frmQOXPATH>();
    return *m_dataFolderDialog;
}

frmQOXDOCPATH& frmQOXMAIN::documentsFolderDialog()
{
    if (!m_documentsFolderDialog)
        m_documentsFolderDialog = std::make_unique<frmQOXDOCPATH>();
    return *m_documentsFolderDialog;
}

void frmQOXMAIN::miQOXPATH_Click()
{
    frmQOXPATH& w = dataFolderDialog();
    w.lngMAINHeight = clientHeight();
    w.lngMAINWidth = clientWidth();
    centre(w);
    w.Show(forms::vbModal);
    if (w.bolGoForIt)
        strMAINDATAPATH = w.strNEWPATH;
}

void frmQOXMAIN::miQOXDOCPATH_Click()
{
    frmQOXDOCPATH& w = documentsFolderDialog();
    w.lngMAINHeight = clientHeight();
    w.lngMAINWidth = clientWidth();
    centre(w);
    w.Show(forms::vbModal);
    if (w.bolGoForIt)
        strMAINDOCPATH = w.strNEWPATH;
}

void frmQOXMAIN::miDBUDDU_Click()
{
    // A fresh window each time, without an owner, dropped when it closes.
    auto w = std::make_unique<frmDBUDDU>();
    w->strMODULEID = QStringLiteral("M");
    centre(*w);
    w->Show(forms::vbModal);
}

frmAboutView& frmQOXMAIN::aboutBox()
{
    if (!m_aboutBox)
        m_aboutBox = std::make_unique<frmAboutView>();
    return *m_aboutBox;
}

void frmQOXMAIN::miAbout1_Click()
{
    frmAboutView& w = aboutBox();
    w.strDATAPATH = strMAINDATAPATH;
    w.strMODULEID = QStringLiteral("I");
    w.strCopyRight = shell::noticeText();
    w.setCaption(QStringLiteral("About Tavrilo"));
    w.lblModuleName->setText(QStringLiteral("Tavrilo"));
    w.lblVersionNumber->setText(strVersion);
    w.Show(forms::vbModal);
}

// ---------------------------------------------------------------------------
// Window menu

void frmQOXMAIN::fillWindowList()
{
    for (QAction* a : m_windowListActions) {
        miWindow->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> windows = mdiArea()->subWindowList();
    int n = 0;
    for (QMdiSubWindow* s : windows) {
        if (!s->isVisible())
            continue;
        if (n == 0)
            m_windowListActions << miWindow->addSeparator();
        ++n;
        QAction* a = miWindow->addAction(QStringLiteral("&%1 %2").arg(n).arg(s->windowTitle()));
        a->setCheckable(true);
        a->setChecked(s == mdiArea()->activeSubWindow());
        QPointer<QMdiSubWindow> target(s);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target)
                mdiArea()->setActiveSubWindow(target);
        });
        m_windowListActions << a;
    }
}
