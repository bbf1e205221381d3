#pragma once
// The window every window of the program derives from, with the life cycle of
// the forms run time the program was written for:
//
// - Constructing a window builds its controls (as a designer would) and does
//   not load it. The opener sets public members, then shows it; Form_Load runs
//   at the first Show, Load(), caption or geometry access, so it sees every
//   member the opener set.
// - Show(vbModal) returns when the window has unloaded; its members (and its
//   controls) can still be read. A window may unload itself in its own load:
//   the unload runs when the load has ended, and nothing is shown.
// - Unload runs Form_QueryUnload and Form_Unload (either may cancel), hides the
//   window and marks it unloaded. The object and its members live on; its
//   controls go back as designed (captions, texts, values, visibility, place,
//   colours), as the first load found them, and the next Show loads it again.
//   Results are handed back in members, never in controls.
// - Form_Activate runs when the window becomes the program's active window:
//   at its Show, when the user comes back to it from another of the program's
//   windows, when a modal window it opened closes. activationCount() tells the
//   first activation from later ones.
// - A window busy in a run that yields (DoEvents) holds a BusyGuard; a close
//   asked for meanwhile (close box, Unload from another handler) is carried
//   out when the run has ended.
//
// Keys (see the Runtime): with KeyPreview on, Form_KeyDown and Form_KeyPress
// see each key before the control; the default button takes Enter and the
// cancel button Esc before either, a hidden or disabled one excepted, and
// except in a window that handles every key itself (handlesEveryKey()); the
// keys of an open drop-down list are the list's; Ctrl+PgDn, Ctrl+PgUp,
// Ctrl+Tab and Ctrl+Shift+Tab change the tab of a tabbed window; a
// handler that sets the key to 0 ends it there; a character code a handler
// changes is what the control receives.
//
// Controls are plain Qt widgets (usually the ones in Controls.h) whose
// objectName is their member name ("txtINVNO", an array element
// "lblPATHNAME(3)"); their events are registered with onClick, onChange ...

#include "platform/forms/Keys.h"
#include "platform/forms/Twips.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace forms {

enum : int { vbModeless = 0, vbModal = 1 };
enum : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
// Where a window of its own opens: where the program puts it, or centred
// over its owner (see setStartUpPosition).
enum : int { vbStartUpManual = 0, vbStartUpOwner = 1 };
enum : int {
    vbFormControlMenu = 0, // the close box
    vbFormCode = 1,        // Unload from code
    vbAppWindows = 2,
    vbAppTaskManager = 3,
    vbFormMDIForm = 4, // the main window closes its children
    vbFormOwner = 5
};
enum : int {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5
};

// Controls that raise the run time's events themselves rather than through a
// Qt signal the window layer knows (the drive, folder and file lists ...).
class ControlEvents
{
public:
    virtual ~ControlEvents() = default;
    std::function<void()> clickHook, changeHook, dblClickHook;

protected:
    void raiseClick()
    {
        if (auto h = clickHook)
            h();
    }
    void raiseChange()
    {
        if (auto h = changeHook)
            h();
    }
    void raiseDblClick()
    {
        if (auto h = dblClickHook)
            h();
    }
};

// Marks a QObject as a control of its window (the controls of Controls.h do
// it themselves) and names it.
void registerControl(QObject* control, const QString& name);
bool isControl(const QObject* o);

class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // ---- life cycle -------------------------------------------------------
    // Loads the window if it is not loaded. False when it is not loaded
    // afterwards (its load unloaded it).
    bool Load();
    bool isLoaded() const { return m_loaded; }
    // Shows the window; vbModal returns once it has unloaded.
    void Show(int style = vbModeless);
    // Hides it; it stays loaded.
    void Hide();
    // The Unload statement (or the close box with vbFormControlMenu). True
    // when the window is unloaded on return; false when a handler cancelled
    // or the unload was deferred (busy or loading).
    bool Unload(int mode = vbFormCode);
    // Whether an unload waits for the end of the load or of a busy run.
    bool unloadPending() const { return m_pendingUnload; }
    // Released (deleteLater) after it unloads: windows opened anew per click.
    void setDeleteOnUnload(bool on) { m_deleteOnUnload = on; }
    bool isShown() const { return m_shown; }
    int activationCount() const { return m_activations; }
    bool isModal() const { return m_modal; }

    // ---- properties (touching them loads the window) -----------------------
    QString Caption();
    void setCaption(const QString& caption);
    int Left();
    int Top();
    int Width();
    int Height();
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void Move(int left, int top, int width = -1, int height = -1);
    // A control's place, in twips (the free functions of Twips.h, which the
    // window's own Move, Left ... would hide inside its members).
    void Move(QWidget* control, int left, int top, int width = -1, int height = -1)
    {
        forms::Move(control, left, top, width, height);
    }
    static int Left(const QWidget* control) { return forms::Left(control); }
    static int Top(const QWidget* control) { return forms::Top(control); }
    static int Width(const QWidget* control) { return forms::Width(control); }
    static int Height(const QWidget* control) { return forms::Height(control); }
    // The client area, in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // Design: the client area's size in twips (does not load).
    void setClientSize(int width, int height);
    int WindowState() const;
    void SetWindowState(int state);

    // ---- design (no load) -------------------------------------------------
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    void setDefaultButton(QAbstractButton* b) { m_defaultButton = b; }
    QAbstractButton* defaultButton() const { return m_defaultButton; }
    void setCancelButton(QAbstractButton* b) { m_cancelButton = b; }
    QAbstractButton* cancelButton() const { return m_cancelButton; }
    // A child of the program's main window (its multiple-document area).
    void setMdiChild(bool on) { m_mdiChild = on; }
    bool isMdiChild() const { return m_mdiChild; }
    // A window of its own (a dialog) with vbStartUpOwner opens centred over
    // its owner each time it is shown, kept on the screen: the window of its
    // own that showed it modally, else the main window.
    void setStartUpPosition(int position) { m_startUpPosition = position; }
    int StartUpPosition() const { return m_startUpPosition; }
    void setBorderStyle(int style);
    int BorderStyle() const { return m_borderStyle; }
    void setMaxButton(bool on);
    void setMinButton(bool on);
    void setControlBox(bool on);
    // The order Tab walks the controls (the run time's TabIndex 0, 1, 2 ...).
    void setTabOrder(const QList<QWidget*>& order);

    // ---- busy runs --------------------------------------------------------
    bool isBusy() const { return m_busy > 0; }

    // ---- controls ---------------------------------------------------------
    // Every control of the window in creation order (widgets and timers).
    QList<QObject*> Controls() const;
    // The control of that name ("txtINVNO", "lblPATHNAME(3)"), or nullptr.
    QObject* control(const QString& name) const;
    // The control that has (or will get back) the focus in this window.
    QWidget* ActiveControl() const;

    // ---- control events ---------------------------------------------------
    // One handler per control and event; registering again replaces it.
    // Handlers run only while the window is loaded (or loading).
    void onClick(QObject* control, std::function<void()> handler);
    void onDblClick(QObject* control, std::function<void()> handler);
    void onChange(QObject* control, std::function<void()> handler);
    void onGotFocus(QWidget* control, std::function<void()> handler);
    void onLostFocus(QWidget* control, std::function<void()> handler);
    void onKeyDown(QWidget* control, std::function<void(int& keyCode, int shift)> handler);
    void onKeyPress(QWidget* control, std::function<void(int& keyAscii)> handler);
    void onKeyUp(QWidget* control, std::function<void(int& keyCode, int shift)> handler);

    // The same handler for every element of a control array, with its index.
    template <class Array, class Fn> void onClickArray(const Array& array, Fn handler)
    {
        for (int i = 0; i < array.size(); ++i)
            if (array.at(i))
                onClick(array.at(i), [handler, i] { handler(i); });
    }
    template <class Array, class Fn> void onDblClickArray(const Array& array, Fn handler)
    {
        for (int i = 0; i < array.size(); ++i)
            if (array.at(i))
                onDblClick(array.at(i), [handler, i] { handler(i); });
    }

    // The two halves of Unload, for the main window, which asks every child
    // before any of them unloads.
    bool queryUnloadFrom(int mode) { return queryUnload(mode); }
    bool unloadAfterQuery(int mode);

    // Whether events of controls are delivered now.
    bool eventsLive() const { return (m_loaded || m_inLoad) && !m_restoring; }

    // The frame that is moved and sized: the MDI sub-window or the window.
    QWidget* frame() const;
    QMdiSubWindow* subWindow() const { return m_subWindow; }

signals:
    void formLoaded();
    void formUnloaded();

protected:
    // ---- the window's events ----------------------------------------------
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(bool& cancel, int unloadMode)
    {
        (void)cancel;
        (void)unloadMode;
    }
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    virtual void Form_Resize() {}
    virtual void Form_KeyDown(int& keyCode, int shift)
    {
        (void)keyCode;
        (void)shift;
    }
    virtual void Form_KeyPress(int& keyAscii) { (void)keyAscii; }
    // With KeyPreview on: true while the window handles every key itself, so
    // Enter and Esc reach Form_KeyDown before the default and cancel buttons.
    virtual bool handlesEveryKey() const { return false; }
    virtual void Form_KeyUp(int& keyCode, int shift)
    {
        (void)keyCode;
        (void)shift;
    }

    // For the main window: unloads the child windows; false when one refused.
    virtual bool unloadChildren(int mode)
    {
        (void)mode;
        return true;
    }
    // Runs the window's Form_QueryUnload alone; true when it did not cancel.
    bool queryUnload(int mode);

    QSize sizeHint() const override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class Runtime;
    friend class BusyGuard;
    friend void showModal(Form& form);
    struct DesignState;
    struct Handlers
    {
        std::function<void()> click, dblClick, change, gotFocus, lostFocus;
        std::function<void(int&, int)> keyDown, keyUp;
        std::function<void(int&)> keyPress;
        bool clickConnected = false, changeConnected = false, dblConnected = false;
        bool filtered = false;
        bool afterDoubleClick = false;
    };

    Handlers& handlersFor(QObject* control);
    const Handlers* findHandlers(const QObject* control) const;
    void watchMouse(QObject* control);
    void connectClick(QObject* control);
    void connectChange(QObject* control);
    void connectDblClick(QObject* control);
    void fire(QObject* control, std::function<void()> Handlers::*which);
    void fireKey(QObject* control, int& code, int shift,
                 std::function<void(int&, int)> Handlers::*which);
    void fireKeyPress(QObject* control, int& keyAscii);

    void ensureFrame();
    void applyBorder();
    // A fixed frame keeps the size the window gives it: the user cannot resize it.
    void releaseFixedSize();
    void holdFixedSize();
    void showWindow();
    void finishUnload();
    void leaveBusy();
    void noteResize();
    void activated();
    void deactivated();
    void captureDesign();
    void restoreDesign();

    bool m_loaded = false;
    bool m_inLoad = false;
    bool m_unloading = false;
    bool m_restoring = false;
    bool m_shown = false;
    bool m_modal = false;
    bool m_pendingUnload = false;
    int m_pendingMode = vbFormCode;
    bool m_deleteOnUnload = false;
    int m_busy = 0;
    int m_activations = 0;
    bool m_keyPreview = false;
    bool m_mdiChild = false;
    int m_startUpPosition = vbStartUpManual;
    int m_borderStyle = vbSizable;
    bool m_sizeHeld = false;
    bool m_maxButton = true;
    bool m_minButton = true;
    bool m_controlBox = true;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    QPointer<QWidget> m_focusControl;
    bool m_focusReturning = false; // the focus goes back after a state change
    QPointer<Form> m_opener;
    QPointer<QMdiSubWindow> m_subWindow;
    QSize m_clientSize;
    QSize m_lastSize;
    int m_lastState = -1;
    QHash<const QObject*, Handlers> m_handlers;
    DesignState* m_design = nullptr;
};

// Held by a window while it runs something that yields to the message loop.
// A second run asked for meanwhile sees entered() false and should not start;
// a close asked for meanwhile happens when the outermost guard ends.
class BusyGuard
{
public:
    explicit BusyGuard(Form& form);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    bool entered() const { return m_entered; }

private:
    QPointer<Form> m_form;
    bool m_entered;
};

// Lets pending events run (clicks on a Cancel button, repaints), as the run
// time's DoEvents.
void DoEvents();

// The loaded windows (the run time's Forms collection), in load order.
QList<Form*> Forms();
// The program's active window (an MDI child when the main window is active).
Form* activeForm();

} // namespace forms
