#pragma once
// The main window: the program's start-up object. Its load runs the start-up
// checks behind the splash; its menus open every other window and hand each
// what it needs through the window's public members.

#include "platform/forms/MdiForm.h"
#include "shell/SplashTicker.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class frmQOXSplash;
class frmQOXPATH;
class frmQOXDOCPATH;
class frmDBPBrowse;
class frmAboutView;

class frmQOXMAIN : public forms::MDIForm
{
    Q_OBJECT

public:
    // The clock drives Timer1; tests pass one they advance by hand.
    explicit frmQOXMAIN(std::unique_ptr<shell::TickClock> clock = shell::makeQtTickClock(),
                        QWidget* parent = nullptr);
    ~frmQOXMAIN() override;

    // The client size, in twips, of the largest window that opens in the
    // client area (the invoice list across, the job profile form down): the
    // main window opens with room for it and its frame.
    static constexpr int kLargestChildWidth = 13095;
    static constexpr int kLargestChildHeight = 8310;
    // Where a main window of that outer size (frame included, pixels) opens
    // on a screen's free area: centred; none when it does not fit there (it
    // opens maximised).
    static std::optional<QPoint> openingPlace(const QSize& outer, const QRect& screen);

    // Whether something has ended the program (File, Exit; a start-up check;
    // the main window closed). main() asks after the load, before the event
    // loop runs.
    bool programEnded() const { return m_ended; }

    // The folders the windows opened from now on receive.
    const QString& dataFolder() const { return strMAINDATAPATH; }
    const QString& documentsFolder() const { return strMAINDOCPATH; }

    // The splash while it is up (nullptr once dropped).
    frmQOXSplash* splash() const { return m_splash.get(); }
    shell::TickClock& Timer1() { return *m_clock; }
    const shell::SplashTicker& ticker() const { return m_ticker; }

    // The single windows, created at their first use.
    frmQOXPATH& dataFolderDialog();
    frmQOXDOCPATH& documentsFolderDialog();
    frmDBPBrowse& jobSiteList();
    frmAboutView& aboutBox();

    QMenu* miFile;
    QAction* miQOXPATH;
    QAction* miDBBrowse;
    QAction* miQOXDOCPATH;
    QAction* miExit;
    QMenu* miInvoice;
    QAction* miQOXINV01;
    QAction* miQOXJP01;
    QAction* miQOXLS01;
    QMenu* miUtil;
    QAction* miDBUDDU;
    QMenu* miWindow;
    QAction* miHorizontally;
    QAction* miVertical;
    QAction* miCascade;
    QMenu* miAbout;
    QAction* miAbout1;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // The close box (and the window manager's close) acts as File, Exit.
    void closeEvent(QCloseEvent* e) override;

private:
    void Timer1_Timer();
    void UnloadSplash();
    void dropSplash();
    void showMainWindow();
    void endProgram();
    void miExit_Click();

    // The main window's client area (its multiple-document area), in twips.
    qint32 clientHeight() const;
    qint32 clientWidth() const;
    bool isMaximised() const;
    void centre(forms::Form& window);

    void miQOXPATH_Click();
    void miDBBrowse_Click();
    void miQOXDOCPATH_Click();
    void miQOXINV01_Click();
    void miQOXJP01_Click();
    void miQOXLS01_Click();
    void miDBUDDU_Click();
    void miAbout1_Click();
    void fillWindowList();

    QString strMAINDATAPATH;
    QString strMAINDOCPATH;
    QString strVersion;
    bool bolSplashGone = false;

    std::unique_ptr<shell::TickClock> m_clock;
    shell::SplashTicker m_ticker;
    std::unique_ptr<frmQOXSplash> m_splash;
    std::unique_ptr<frmQOXPATH> m_dataFolderDialog;
    std::unique_ptr<frmQOXDOCPATH> m_documentsFolderDialog;
    QPointer<frmDBPBrowse> m_jobSiteList;
    std::unique_ptr<frmAboutView> m_aboutBox;

    QList<QAction*> m_windowListActions;
    bool m_ended = false;
};
