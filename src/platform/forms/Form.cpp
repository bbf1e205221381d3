/*
 * Gives windows on Qt widgets the run time's form life cycle: Load snapshots every control's
 * designed state once, wraps a multiple-document child in a QMdiSubWindow and runs Form_Load; Show
 * or showWindow puts the window on show and activates it; Unload asks Form_QueryUnload, unloads
 * children, runs Form_Unload, then finishUnload hides the window and puts the controls back to
 * their design. frame() is the widget that carries the window frame, and all geometry, border and
 * fixed-size work goes through it, with sizes converted between pixels and twips. Control events
 * go through a per-control handler table, wired once per control by Qt signals, ControlEvents
 * hooks or a mouse event filter. An Unload asked for during Form_Load or while a BusyGuard is held
 * is stored and run when that ends.
 */
#include "platform/forms/Form.h"

#include "platform/forms/Modal.h"
#include "platform/forms/Runtime.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindowStateChangeEvent>
#include <memory>
#include <vector>

namespace forms {

namespace {
// Dynamic property set by registerControl and read by isControl; Controls() counts only objects
// that carry it.
const char* const kControlProperty = "forms_control";

// Brings a window to the front where the platform can (the offscreen one of
// the tests cannot, and says so at every call).
void raiseWindow(QWidget* w)
{
    // Under the offscreen platform the raise is skipped.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        w->raise();
}
// Centres a window of its own over its owner, inside the screen's free area:
// the window of its own that opened it (a report opened from the update
// window opens over that window), else the main window (the window that holds
// the multiple-document area), else the active window. Nothing when there is
// no such window on show.
void placeOverOwner(Form* f, Form* opener)
{
    QWidget* owner = nullptr;
    // Only an opener on show as a window of its own counts; an opener inside the area gives way to
    // the fallbacks below.
    if (opener && opener->isVisible() && !opener->isMdiChild())
        owner = opener->window();
    // A form that is its own owner's window would centre over itself, so it falls through to the
    // next choice.
    if (!owner || owner == f)
        owner = nullptr;
    if (QMdiArea* area = Runtime::instance().mdiArea(); !owner && area)
        owner = area->window();
    // Also reached when the area's window exists but is hidden.
    if (!owner || !owner->isVisible())
        owner = Runtime::instance().activeForm();
    if (owner)
        owner = owner->window();
    if (!owner || owner == f || !owner->isVisible())
        return;
    // Example: owner frame at (100,100) sized 800x600, window 400x300: at = (100 + 200, 100 + 150)
    // = (300,250).
    const QRect over = owner->frameGeometry();
    const QSize outer = f->frameGeometry().size();
    QPoint at(over.x() + (over.width() - outer.width()) / 2,
              over.y() + (over.height() - outer.height()) / 2);
    if (QScreen* screen = owner->screen()) {
        const QRect free = screen->availableGeometry();
        // qMax keeps the upper bound at or above the lower one: on a 1920-wide free area a
        // 2000-wide window gets bound max(0, 1920 - 2000) = 0, so it is pinned to the left edge.
        at.setX(qBound(free.left(), at.x(), qMax(free.left(), free.right() + 1 - outer.width())));
        at.setY(qBound(free.top(), at.y(), qMax(free.top(), free.bottom() + 1 - outer.height())));
    }
    f->move(at);
}

// A child window opens inside the client area where it fits there: moved up
// and left as far as needed (never past the area's top left corner), from
// where the program or the area's own placement put it.
void keepInsideArea(QMdiSubWindow* s)
{
    QMdiArea* area = s->mdiArea();
    // A maximised or minimised window fills or leaves the area, so its position is left alone.
    if (!area || (s->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        return;
    const QSize room = area->viewport()->size();
    const QRect at = s->geometry();
    // Example: viewport 600 wide, window at x 500 and 200 wide: min(500, 400) = 400. If the window
    // is 700 wide, min(500, -100) = -100 and qMax gives 0, the top left corner.
    const int x = qMax(0, qMin(at.x(), room.width() - at.width()));
    const int y = qMax(0, qMin(at.y(), room.height() - at.height()));
    if (x != at.x() || y != at.y())
        s->move(x, y);
}

} // namespace

void registerControl(QObject* control, const QString& name)
{
    // The object name is what Form::control() looks up, without regard to case.
    control->setObjectName(name);
    control->setProperty(kControlProperty, true);
}

bool isControl(const QObject* o)
{
    return o && o->property(kControlProperty).toBool();
}

// ---------------------------------------------------------------------------
// The controls as designed, so that a window loaded again starts as it was
// built, as the run time recreates a window's controls at each load.

struct Form::DesignState
{
    // One control's designed state; fields a control type does not use keep their defaults.
    struct Entry
    {
        // A QPointer, so a control deleted since capture reads null and restoreDesign skips it.
        QPointer<QObject> object;
        bool hidden = false;
        bool enabled = true;
        QRect geometry;
        QPalette palette;
        bool autoFill = false;
        QFont font;
        QString text;
        // -1 means "not checkable"; a check box keeps its Qt::CheckState (0, 1 or 2), another
        // checkable button 0 or 1.
        int checked = -1;
        QStringList items;
        // Current row of a list, current index of a combo box, or a slider's value.
        int value = 0;
        bool timerActive = false;
        int interval = 0;
    };
    std::vector<Entry> entries;
    QString caption;
    bool keyPreview = false;
    QPointer<QAbstractButton> defaultButton;
    QPointer<QAbstractButton> cancelButton;
};

// Load calls this only while m_design is null, before Form_Load runs, so the snapshot is the
// window as built; the form owns the DesignState and deletes it in its destructor.
void Form::captureDesign()
{
    auto* d = new DesignState;
    d->caption = windowTitle();
    d->keyPreview = m_keyPreview;
    d->defaultButton = m_defaultButton;
    d->cancelButton = m_cancelButton;
    for (QObject* o : Controls()) {
        DesignState::Entry e;
        e.object = o;
        if (auto* w = qobject_cast<QWidget*>(o)) {
            e.hidden = w->isHidden();
            e.enabled = w->isEnabled();
            e.geometry = w->geometry();
            e.palette = w->palette();
            e.autoFill = w->autoFillBackground();
            e.font = w->font();
        }
        if (auto* l = qobject_cast<QLabel*>(o)) {
            e.text = l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            e.text = b->text();
            if (auto* c = qobject_cast<QCheckBox*>(o))
                e.checked = c->checkState();
            else if (b->isCheckable())
                e.checked = b->isChecked() ? 1 : 0;
        } else if (auto* t = qobject_cast<QLineEdit*>(o)) {
            e.text = t->text();
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
            e.text = p->toPlainText();
        } else if (auto* lw = qobject_cast<QListWidget*>(o)) {
            for (int i = 0; i < lw->count(); ++i)
                e.items << lw->item(i)->text();
            e.value = lw->currentRow();
        } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
            for (int i = 0; i < cb->count(); ++i)
                e.items << cb->itemText(i);
            e.value = cb->currentIndex();
            e.text = cb->currentText();
        } else if (auto* s = qobject_cast<QAbstractSlider*>(o)) {
            e.value = s->value();
        } else if (auto* tm = qobject_cast<QTimer*>(o)) {
            // A timer carrying an "Enabled" dynamic property is recorded by that property, which
            // may differ from whether it is running now.
            const QVariant enabled = tm->property("Enabled");
            e.timerActive = enabled.isValid() ? enabled.toBool() : tm->isActive();
            e.interval = tm->interval();
        }
        d->entries.push_back(e);
    }
    m_design = d;
}

// Replays the snapshot taken by captureDesign; without one it does nothing.
void Form::restoreDesign()
{
    if (!m_design)
        return;
    // m_restoring stays true while the setters below run, and is cleared once the replay ends.
    m_restoring = true;
    const DesignState& d = *m_design;
    setWindowTitle(d.caption);
    m_keyPreview = d.keyPreview;
    m_defaultButton = d.defaultButton;
    m_cancelButton = d.cancelButton;
    for (const DesignState::Entry& e : d.entries) {
        QObject* o = e.object;
        if (!o)
            continue;
        if (auto* w = qobject_cast<QWidget*>(o)) {
            w->setHidden(e.hidden);
            w->setEnabled(e.enabled);
            w->setGeometry(e.geometry);
            w->setPalette(e.palette);
            w->setAutoFillBackground(e.autoFill);
            w->setFont(e.font);
        }
        if (auto* l = qobject_cast<QLabel*>(o)) {
            l->setText(e.text);
        } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
            b->setText(e.text);
            if (auto* c = qobject_cast<QCheckBox*>(o))
                c->setCheckState(static_cast<Qt::CheckState>(e.checked));
            else if (e.checked >= 0)
                b->setChecked(e.checked == 1);
        } else if (auto* t = qobject_cast<QLineEdit*>(o)) {
            t->setText(e.text);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(o)) {
            p->setPlainText(e.text);
        } else if (auto* lw = qobject_cast<QListWidget*>(o)) {
            // File and folder lists are skipped: their items are the folder's contents, which the
            // snapshot would overwrite with old entries.
            if (!o->inherits("forms::FileListBase")) {
                lw->clear();
                lw->addItems(e.items);
                lw->setCurrentRow(e.value);
            }
        } else if (auto* cb = qobject_cast<QComboBox*>(o)) {
            // The drive list is skipped for the same reason: its items are the mapped drives.
            if (!o->inherits("forms::DriveListBox")) {
                cb->clear();
                cb->addItems(e.items);
                cb->setCurrentIndex(e.value);
                if (cb->isEditable())
                    cb->setEditText(e.text);
            }
        } else if (auto* s = qobject_cast<QAbstractSlider*>(o)) {
            s->setValue(e.value);
        } else if (auto* tm = qobject_cast<QTimer*>(o)) {
            tm->setInterval(e.interval);
            // The same rule as capture: the "Enabled" property when the timer has one, else a
            // plain start or stop.
            if (tm->property("Enabled").isValid())
                tm->setProperty("Enabled", e.timerActive);
            else if (e.timerActive)
                tm->start();
            else
                tm->stop();
        }
    }
    m_restoring = false;
}

// ---------------------------------------------------------------------------

Form::Form(QWidget* parent) : QWidget(parent)
{
    // Called so the runtime object exists before any other form method reaches it.
    Runtime::instance();
    // The window never closes by itself (closeEvent ignores the close); its lifetime is set by
    // Unload and m_deleteOnUnload.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form()
{
    // The controls die after this body, in QWidget's destructor: they must
    // not reach back into the handler table by then.
    for (auto it = m_handlers.cbegin(); it != m_handlers.cend(); ++it)
        QObject::disconnect(it.key(), nullptr, this, nullptr);
    // The destroyed-signal connections made by handlersFor are gone, so no lambda can remove
    // entries from a table being destroyed.
    m_handlers.clear();
    delete m_design;
    // The sub-window holds the form as its widget: detaching the form first and deleting the frame
    // later keeps the sub-window's deletion from deleting this form a second time.
    if (QMdiSubWindow* s = m_subWindow) {
        m_subWindow = nullptr;
        setParent(nullptr);
        s->deleteLater();
    }
}

QWidget* Form::frame() const
{
    // An MDI child's frame is its sub-window; a window of its own is its own frame.
    if (m_subWindow)
        return m_subWindow;
    return const_cast<Form*>(this);
}

QSize Form::sizeHint() const
{
    // m_clientSize is set only by setClientSize.
    return m_clientSize.isValid() ? m_clientSize : QWidget::sizeHint();
}

// Runs for a multiple-document child only, once, and only when the runtime has an area; otherwise
// the form stays a plain widget.
void Form::ensureFrame()
{
    if (m_subWindow || !m_mdiChild)
        return;
    QMdiArea* area = Runtime::instance().mdiArea();
    if (!area)
        return;
    // Must run before m_subWindow is set, because releaseFixedSize clears the limits on frame(),
    // which is still this form.
    releaseFixedSize(); // the frame moves to the sub-window
    // The client size is saved because adding the form to the area can resize it.
    const QSize client = size();
    QMdiSubWindow* s = area->addSubWindow(this);
    s->setAttribute(Qt::WA_DeleteOnClose, false);
    // The sub-window stays hidden until showWindow.
    s->hide();
    m_subWindow = s;
    resize(client);
    s->resize(s->sizeHint());
    applyBorder();
    // eventFilter handles the sub-window's resizes and state changes.
    s->installEventFilter(this);
}

// Turns the border style and the three button flags into Qt window flags on the frame.
void Form::applyBorder()
{
    QWidget* f = frame();
    if (!f->isWindow() && !m_subWindow)
        return;
    // setWindowFlags hides a widget that was on show, so a visible frame is shown again at the
    // end.
    const bool wasHidden = f->isHidden();
    // A window of its own with a dialog's frame is a dialog to the window
    // manager as well: no minimise, no maximise, its size its own.
    const bool dialog = !m_subWindow && m_borderStyle == vbFixedDialog;
    Qt::WindowFlags flags = m_subWindow ? Qt::SubWindow : dialog ? Qt::Dialog : Qt::Window;
    if (m_borderStyle == vbBSNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (m_controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            const bool fixed = m_borderStyle == vbFixedDialog || m_borderStyle == vbFixedToolWindow;
            if (m_minButton && !fixed)
                flags |= Qt::WindowMinimizeButtonHint;
            if (m_maxButton && !fixed)
                flags |= Qt::WindowMaximizeButtonHint;
        }
        // Fixed single and fixed dialog frames also ask the window manager not to offer resizing.
        if (m_borderStyle == vbFixedDialog || m_borderStyle == vbFixedSingle)
            flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    f->setWindowFlags(flags);
    // The new flags may have reset the size limits, so the fixed size is held again.
    holdFixedSize();
    if (!wasHidden)
        f->show();
}

void Form::releaseFixedSize()
{
    // Only limits this code set are cleared; sizes nobody held are left as they are.
    if (!m_sizeHeld)
        return;
    QWidget* f = frame();
    f->setMinimumSize(0, 0);
    f->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_sizeHeld = false;
}

// Pins the frame at its current size for the three fixed border styles; callers that resize
// release it first and call this again after.
void Form::holdFixedSize()
{
    releaseFixedSize();
    const bool fixed = m_borderStyle == vbFixedSingle || m_borderStyle == vbFixedDialog ||
                       m_borderStyle == vbFixedToolWindow;
    QWidget* f = frame();
    // A form that is neither a window nor in a sub-window has no frame to hold.
    if (!fixed || (!f->isWindow() && !m_subWindow))
        return;
    f->setFixedSize(f->size());
    m_sizeHeld = true;
}

void Form::setBorderStyle(int style)
{
    m_borderStyle = style;
    // A fixed dialog never shows minimise or maximise, so both flags are cleared as well.
    if (style == vbFixedDialog) {
        m_maxButton = false;
        m_minButton = false;
    }
    applyBorder();
}

void Form::setMaxButton(bool on)
{
    m_maxButton = on;
    applyBorder();
}

void Form::setMinButton(bool on)
{
    m_minButton = on;
    applyBorder();
}

void Form::setControlBox(bool on)
{
    m_controlBox = on;
    applyBorder();
}

void Form::setTabOrder(const QList<QWidget*>& order)
{
    // Chains neighbours: for [a, b, c] it sets a before b and b before c; fewer than two widgets
    // does nothing.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

// ---------------------------------------------------------------------------
// Life cycle

bool Form::Load()
{
    // Loaded, or being loaded (a Load call made inside Form_Load), counts as success.
    if (m_loaded || m_inLoad)
        return true;
    // The default name is the class name without its namespace: "app::MainForm" becomes
    // "MainForm".
    if (objectName().isEmpty())
        setObjectName(
            QString::fromLatin1(metaObject()->className()).section(QLatin1String("::"), -1));
    // Captured before Form_Load, so the design is the state before any load code changes it.
    if (!m_design)
        captureDesign();
    ensureFrame();
    m_inLoad = true;
    m_pendingUnload = false;
    m_activations = 0;
    m_focusControl = nullptr;
    Runtime::instance().formLoaded(this);
    // The destructor runs even when Form_Load throws, so the form is never left marked as loading.
    struct EndLoad
    {
        Form* f;
        ~EndLoad()
        {
            f->m_inLoad = false;
            f->m_loaded = true;
        }
    };
    {
        EndLoad end{this};
        Form_Load();
    }
    emit formLoaded();
    // An Unload called inside Form_Load was deferred; it runs here unless a BusyGuard is held, in
    // which case leaveBusy runs it.
    if (m_pendingUnload && m_busy == 0) {
        m_pendingUnload = false;
        Unload(m_pendingMode);
    }
    // False when the deferred Unload just unloaded the form.
    return m_loaded;
}

void Form::Show(int style)
{
    // The modal loop can unload and delete the form, so the flag is cleared only if it is still
    // alive.
    QPointer<Form> self(this);
    if (!Load())
        return;
    if (style == vbModal) {
        Form* active = Runtime::instance().activeForm();
        // The opener is the form that was active, so placeOverOwner can centre the dialog over it.
        m_opener = active != this ? active : nullptr;
        m_modal = true;
        modalHandler().runModal(*this);
        if (self)
            m_modal = false;
        return;
    }
    showWindow();
}

void showModal(Form& form)
{
    if (!form.Load())
        return;
    form.m_modal = true;
    // Application modality is set only for a window of its own that is not yet shown.
    if (!form.m_subWindow && !form.isVisible())
        form.setWindowModality(Qt::ApplicationModal);
    form.showWindow();
}

void Form::showWindow()
{
    ensureFrame();
    m_shown = true;
    QPointer<Form> self(this);
    if (m_subWindow) {
        // keepInsideArea runs only when the child is first shown, so a window the user moved later
        // is not pushed back.
        const bool opening = !m_subWindow->isVisible();
        QWidget::show();
        m_subWindow->show();
        if (opening)
            keepInsideArea(m_subWindow);
        raiseWindow(m_subWindow);
    } else {
        // A window left application-modal by an earlier modal show is made modeless again when
        // shown without it.
        if (!m_modal && !isVisible() && windowModality() != Qt::NonModal)
            setWindowModality(Qt::NonModal);
        // Placement happens only when the window is opening and its start-up position is "over the
        // owner".
        const bool place = !isVisible() && m_startUpPosition == vbStartUpOwner;
        const QSize assumed = frameGeometry().size();
        if (place)
            placeOverOwner(this, m_opener);
        show();
        // The frame is known once the window is on show.
        if (place && frameGeometry().size() != assumed)
            placeOverOwner(this, m_opener);
        raiseWindow(this);
    }
    // Form_Resize may unload or delete the form, hence the checks after it.
    noteResize();
    if (!self || !m_loaded)
        return;
    // Activate runs before the focus arrives, as in the run time: a SetFocus
    // made there decides which control gets it.
    Runtime::instance().setActiveForm(this);
    // Form_Activate may hide or unload the form, so the focus is handed over only if it is still
    // loaded and shown.
    if (!self || !m_loaded || !m_shown)
        return;
    if (m_subWindow) {
        if (QMdiArea* area = m_subWindow->mdiArea())
            area->setActiveSubWindow(m_subWindow);
        if (QWidget* top = window()) {
            if (top->isVisible())
                QApplication::setActiveWindow(top);
        }
    } else {
        activateWindow();
        QApplication::setActiveWindow(this);
    }
}

void Form::Hide()
{
    // Hiding a form that is not loaded loads it first, which runs Form_Load.
    if (!Load())
        return;
    m_shown = false;
    frame()->hide();
    Runtime::instance().formGone(this);
}

bool Form::queryUnload(int mode)
{
    bool cancel = false;
    Form_QueryUnload(cancel, mode);
    return !cancel;
}

bool Form::Unload(int mode)
{
    // A form not loaded has nothing to unload and counts as unloaded.
    if (!m_loaded && !m_inLoad)
        return true;
    // Inside Form_Load or a BusyGuard the request is stored, and false tells the caller the form
    // is still loaded.
    if (m_inLoad || m_busy > 0) {
        m_pendingUnload = true;
        m_pendingMode = mode;
        return false;
    }
    // An Unload made from Form_QueryUnload or Form_Unload is refused.
    if (m_unloading)
        return false;
    QPointer<Form> self(this);
    m_unloading = true;
    const bool asked = queryUnload(mode);
    // Form_QueryUnload may delete the form; a form gone counts as unloaded.
    if (!self)
        return true;
    m_unloading = false;
    return asked && unloadAfterQuery(mode);
}

bool Form::unloadAfterQuery(int mode)
{
    // Returns true when already unloaded, false when an unload is already running.
    if (!m_loaded || m_unloading)
        return !m_loaded;
    QPointer<Form> self(this);
    m_unloading = true;
    bool done = false;
    // Children that refuse to unload cancel the whole unload, and Form_Unload is not called.
    if (unloadChildren(mode) && self) {
        bool cancel = false;
        Form_Unload(cancel);
        if (self && !cancel) {
            finishUnload();
            done = true;
        }
    }
    if (self)
        m_unloading = false;
    return done;
}

void Form::finishUnload()
{
    m_loaded = false;
    m_shown = false;
    m_pendingUnload = false;
    // For an MDI child the frame and the form are both hidden, so the form is not left marked as
    // shown inside a hidden sub-window.
    frame()->hide();
    if (m_subWindow)
        QWidget::hide();
    // Modality is cleared only after hiding, once it no longer matters to a window on show.
    if (windowModality() != Qt::NonModal && isHidden())
        setWindowModality(Qt::NonModal);
    m_focusControl = nullptr;
    // Qt remembers the control that had the focus and would give it back on
    // the next Show (Cancel, clicked to close); a window loaded again starts
    // from its first control instead.
    if (QWidget* remembered = focusWidget())
        remembered->clearFocus();
    // The controls go back to their design at once (as the run time drops
    // them with the window), so an opener that fills a control before the
    // next Show fills the designed one; the timers stop with the window.
    restoreDesign();
    // Timers are stopped after restoreDesign, which may have started the ones designed as enabled.
    for (QObject* o : Controls()) {
        if (auto* t = qobject_cast<QTimer*>(o))
            t->stop();
    }
    // The runtime drops the form before formUnloaded is emitted.
    Runtime::instance().formGone(this);
    emit formUnloaded();
    if (m_deleteOnUnload)
        deleteLater();
}

void Form::leaveBusy()
{
    // Only the last leave, with the form still loaded, runs the stored Unload.
    if (--m_busy == 0 && m_pendingUnload && m_loaded) {
        m_pendingUnload = false;
        Unload(m_pendingMode);
    }
}

// Only the outermost guard counts: a nested guard finds m_busy above zero and neither adds nor
// removes, so m_busy is only 0 or 1.
BusyGuard::BusyGuard(Form& form) : m_form(&form), m_entered(form.m_busy == 0)
{
    if (m_entered)
        ++form.m_busy;
}

BusyGuard::~BusyGuard()
{
    // m_form is checked as well so a guard that outlives its form does not touch it.
    if (m_entered && m_form)
        m_form->leaveBusy();
}

void DoEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QList<Form*> Forms()
{
    return Runtime::instance().loadedForms();
}

Form* activeForm()
{
    return Runtime::instance().activeForm();
}

void Form::activated()
{
    // Counts the activations since the last Load, which resets the count.
    ++m_activations;
    Form_Activate();
}

void Form::deactivated()
{
    Form_Deactivate();
}

// ---------------------------------------------------------------------------
// Properties

QString Form::Caption()
{
    Load();
    return windowTitle();
}

void Form::setCaption(const QString& caption)
{
    Load();
    setWindowTitle(caption);
}

namespace {

// Extra size of the frame around the client area.
QSize frameExtra(const Form* f)
{
    // For an MDI child the extra is the sub-window's size over the form's; for a window of its
    // own, the outer frame's size over the client.
    const QWidget* fr = f->frame();
    if (fr != f)
        return fr->size() - f->size();
    return f->frameGeometry().size() - f->size();
}

} // namespace

int Form::Left()
{
    Load();
    // A window of its own reports its outer corner; an MDI child reports its sub-window's position
    // in the area.
    return toTwips(frame() == this ? frameGeometry().x() : frame()->x());
}

int Form::Top()
{
    Load();
    return toTwips(frame() == this ? frameGeometry().y() : frame()->y());
}

int Form::Width()
{
    Load();
    // Example: a window of its own with a 400-pixel client and an 8-pixel frame extra reports
    // toTwips(408).
    return toTwips(frame()->width() + (frame() == this ? frameExtra(this).width() : 0));
}

int Form::Height()
{
    Load();
    return toTwips(frame()->height() + (frame() == this ? frameExtra(this).height() : 0));
}

void Form::Move(int left, int top, int width, int height)
{
    Load();
    QWidget* f = frame();
    // The position is set even when the size is kept.
    f->move(toPixels(left), toPixels(top));
    // A negative width or height keeps that dimension.
    if (width >= 0 || height >= 0) {
        const QSize extra = f == this ? frameExtra(this) : QSize(0, 0);
        // Twips given are the outer size: for a window of its own the frame is taken off to get
        // the client size; a sub-window is resized whole.
        const int w = width >= 0 ? toPixels(width) - extra.width() : f->width();
        const int h = height >= 0 ? toPixels(height) - extra.height() : f->height();
        releaseFixedSize();
        // Released around the resize so a fixed-size frame can still be resized by code, and
        // clamped so a frame larger than the request gives 0, not a negative size.
        f->resize(qMax(0, w), qMax(0, h));
        holdFixedSize();
    }
    noteResize();
}

void Form::setLeft(int twips)
{
    // Passes the current top back unchanged; the other setters keep the values they do not change
    // in the same way.
    Move(twips, Top());
}
void Form::setTop(int twips)
{
    Move(Left(), twips);
}
void Form::setWidth(int twips)
{
    Move(Left(), Top(), twips, Height());
}
void Form::setHeight(int twips)
{
    Move(Left(), Top(), Width(), twips);
}

int Form::ScaleWidth() const
{
    // The client area only, with no frame.
    return toTwips(width());
}
int Form::ScaleHeight() const
{
    return toTwips(height());
}

void Form::setClientSize(int width, int height)
{
    // Kept so sizeHint reports the client size the program asked for.
    m_clientSize = QSize(toPixels(width), toPixels(height));
    releaseFixedSize();
    resize(m_clientSize);
    // The sub-window is resized around the new client size.
    if (m_subWindow)
        m_subWindow->resize(m_subWindow->sizeHint());
    holdFixedSize();
}

int Form::WindowState() const
{
    const Qt::WindowStates s = frame()->windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state)
{
    Load();
    QWidget* f = frame();
    // Minimised and maximised are cleared first, so vbNormal restores; other state bits are kept.
    Qt::WindowStates s = f->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == vbMinimized)
        s |= Qt::WindowMinimized;
    else if (state == vbMaximized)
        s |= Qt::WindowMaximized;
    f->setWindowState(s);
    noteResize();
}

// Form_Resize fires only when the client size or window state changed since the last call, so the
// several paths that call this (resize events, state changes, the sub-window filter, Move,
// showWindow) give one event per change.
void Form::noteResize()
{
    if (!eventsLive() || !m_shown)
        return;
    const int state = WindowState();
    if (size() == m_lastSize && state == m_lastState)
        return;
    m_lastSize = size();
    m_lastState = state;
    Form_Resize();
}

void Form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    noteResize();
}

void Form::closeEvent(QCloseEvent* e)
{
    // The close box asks for an unload; the window itself never closes.
    e->ignore();
    // Unload may be refused by Form_QueryUnload, and the window then stays as it is.
    Unload(vbFormControlMenu);
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowStateChange)
        noteResize();
    return QWidget::event(e);
}

// ---------------------------------------------------------------------------
// Controls

QList<QObject*> Form::Controls() const
{
    // findChildren searches the whole widget tree, so controls are kept only when Runtime::formOf
    // of their parent is this form, which leaves out the controls of forms placed inside it.
    QList<QObject*> out;
    const QList<QObject*> all = findChildren<QObject*>();
    for (QObject* o : all) {
        if (isControl(o) && Runtime::formOf(o->parent()) == this)
            out << o;
    }
    return out;
}

QObject* Form::control(const QString& name) const
{
    for (QObject* o : Controls()) {
        // The first control whose name matches, without regard to case; null when none.
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    }
    return nullptr;
}

QWidget* Form::ActiveControl() const
{
    return m_focusControl;
}

// ---------------------------------------------------------------------------
// Control events

Form::Handlers& Form::handlersFor(QObject* control)
{
    // Creates an empty entry on first use and removes it when the control is destroyed, so the
    // table never holds a dead control.
    auto it = m_handlers.find(control);
    if (it == m_handlers.end()) {
        it = m_handlers.insert(control, Handlers{});
        connect(control, &QObject::destroyed, this,
                [this, control] { m_handlers.remove(control); });
    }
    return it.value();
}

const Form::Handlers* Form::findHandlers(const QObject* control) const
{
    auto it = m_handlers.constFind(control);
    // Null for a control that was never given a handler.
    return it == m_handlers.constEnd() ? nullptr : &it.value();
}

void Form::fire(QObject* control, std::function<void()> Handlers::*which)
{
    // eventsLive() must also pass before any handler runs.
    if (!eventsLive())
        return;
    const Handlers* h = findHandlers(control);
    if (!h)
        return;
    // A copy, because a handler that calls onClick for its own control would otherwise destroy the
    // function while it is running.
    std::function<void()> fn = h->*which; // the handler may replace itself
    if (fn)
        fn();
}

void Form::fireKey(QObject* control, int& code, int shift,
                   std::function<void(int&, int)> Handlers::*which)
{
    const Handlers* h = findHandlers(control);
    if (!h)
        return;
    std::function<void(int&, int)> fn = h->*which;
    if (fn)
        fn(code, shift);
}

void Form::fireKeyPress(QObject* control, int& keyAscii)
{
    const Handlers* h = findHandlers(control);
    if (!h)
        return;
    std::function<void(int&)> fn = h->keyPress;
    if (fn)
        fn(keyAscii);
}

void Form::watchMouse(QObject* control)
{
    Handlers& h = handlersFor(control);
    // The event filter is installed once per control, however many times it is asked for.
    if (!h.filtered) {
        h.filtered = true;
        control->installEventFilter(this);
    }
}

void Form::connectClick(QObject* c)
{
    Handlers& h = handlersFor(c);
    if (h.clickConnected)
        return;
    h.clickConnected = true;
    auto fireClick = [this, c] { fire(c, &Handlers::click); };
    // Controls of this layer expose hooks they call themselves, which wins over any Qt signal.
    if (auto* ev = dynamic_cast<ControlEvents*>(c)) {
        ev->clickHook = fireClick;
    } else if (auto* cb = qobject_cast<QCheckBox*>(c)) {
        // Any change of state, by code or by the user, fires Click.
        connect(cb, &QCheckBox::stateChanged, this, fireClick);
    } else if (auto* rb = qobject_cast<QRadioButton*>(c)) {
        // Only the button turned on fires, so moving the choice from one option to another fires a
        // single Click.
        connect(rb, &QRadioButton::toggled, this, [fireClick](bool on) {
            if (on)
                fireClick();
        });
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        connect(b, &QAbstractButton::clicked, this, fireClick);
    } else if (auto* lw = qobject_cast<QListWidget*>(c)) {
        // -1 comes when the list is cleared, and fires nothing.
        connect(lw, &QListWidget::currentRowChanged, this, [fireClick](int row) {
            if (row >= 0)
                fireClick();
        });
    } else if (auto* co = qobject_cast<QComboBox*>(c)) {
        connect(co, &QComboBox::currentIndexChanged, this, [fireClick](int i) {
            if (i >= 0)
                fireClick();
        });
    } else {
        // Cleared so eventFilter fires Click from the mouse release for such a control.
        h.clickConnected = false; // by the mouse: see eventFilter
        watchMouse(c);
    }
}

void Form::connectChange(QObject* c)
{
    Handlers& h = handlersFor(c);
    if (h.changeConnected)
        return;
    h.changeConnected = true;
    auto fireChange = [this, c] { fire(c, &Handlers::change); };
    if (auto* ev = dynamic_cast<ControlEvents*>(c)) {
        ev->changeHook = fireChange;
    } else if (auto* le = qobject_cast<QLineEdit*>(c)) {
        connect(le, &QLineEdit::textChanged, this, fireChange);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
        connect(pe, &QPlainTextEdit::textChanged, this, fireChange);
    } else if (auto* co = qobject_cast<QComboBox*>(c)) {
        connect(co, &QComboBox::editTextChanged, this, fireChange);
    } else if (auto* sl = qobject_cast<QAbstractSlider*>(c)) {
        connect(sl, &QAbstractSlider::valueChanged, this, fireChange);
    } else if (auto* lb = qobject_cast<QLabel*>(c)) {
        // Change is left unwired for a label.
        Q_UNUSED(lb); // a label's caption changes only by code: no event
    }
}

void Form::connectDblClick(QObject* c)
{
    Handlers& h = handlersFor(c);
    if (h.dblConnected)
        return;
    h.dblConnected = true;
    auto fireDbl = [this, c] { fire(c, &Handlers::dblClick); };
    if (auto* ev = dynamic_cast<ControlEvents*>(c)) {
        ev->dblClickHook = fireDbl;
    } else if (auto* lw = qobject_cast<QListWidget*>(c)) {
        connect(lw, &QListWidget::itemDoubleClicked, this, fireDbl);
    } else {
        // As for Click: eventFilter fires DblClick from the mouse for such a control.
        h.dblConnected = false;
        watchMouse(c);
    }
}

void Form::onClick(QObject* control, std::function<void()> handler)
{
    // The handler is stored before wiring, so a signal raised while wiring finds it.
    handlersFor(control).click = std::move(handler);
    connectClick(control);
}

void Form::onDblClick(QObject* control, std::function<void()> handler)
{
    handlersFor(control).dblClick = std::move(handler);
    connectDblClick(control);
}

void Form::onChange(QObject* control, std::function<void()> handler)
{
    handlersFor(control).change = std::move(handler);
    connectChange(control);
}

void Form::onGotFocus(QWidget* control, std::function<void()> handler)
{
    // Focus and key handlers are only stored here; fireKey and fireKeyPress look them up when a
    // key arrives.
    handlersFor(control).gotFocus = std::move(handler);
}

void Form::onLostFocus(QWidget* control, std::function<void()> handler)
{
    handlersFor(control).lostFocus = std::move(handler);
}

void Form::onKeyDown(QWidget* control, std::function<void(int&, int)> handler)
{
    handlersFor(control).keyDown = std::move(handler);
}

void Form::onKeyPress(QWidget* control, std::function<void(int&)> handler)
{
    handlersFor(control).keyPress = std::move(handler);
}

void Form::onKeyUp(QWidget* control, std::function<void(int&, int)> handler)
{
    handlersFor(control).keyUp = std::move(handler);
}

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_subWindow) {
        // Deferred to the next event loop pass, when the form inside has taken its new size.
        if (e->type() == QEvent::WindowStateChange || e->type() == QEvent::Resize)
            QTimer::singleShot(0, this, [this] { noteResize(); });
        // Maximised or restored, the frame moves the focus as it likes (to
        // itself, or to the next button); the control that had it gets it
        // back once the frame is done, so the window's own keys (its key
        // preview above all) keep working. One change comes as several
        // events: the control is the one that had the focus at the first.
        // Activation comes as a state change too, and is left alone.
        if (e->type() == QEvent::WindowStateChange && !m_focusReturning && m_focusControl &&
            isAncestorOf(m_focusControl)) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(e);
            const Qt::WindowStates sized =
                Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
            // Only a change between minimised, maximised, full screen and normal counts;
            // activation keeps the same sized bits.
            if ((change->oldState() & sized) != (m_subWindow->windowState() & sized)) {
                // Set so the other events of the same change do not schedule a second return.
                m_focusReturning = true;
                QTimer::singleShot(0, this, [this, control = m_focusControl] {
                    m_focusReturning = false;
                    QWidget* now = QApplication::focusWidget();
                    // The focus is given back only if it is still in this sub-window, so focus the
                    // user moved to another window is not taken back.
                    const bool stillHere = now && m_subWindow &&
                                           (now == m_subWindow || m_subWindow->isAncestorOf(now));
                    if (control && stillHere && now != control && control->isVisible() &&
                        control->isEnabled())
                        control->setFocus(Qt::OtherFocusReason);
                });
            }
        }
        // The sub-window's events are never consumed.
        return false;
    }
    auto it = m_handlers.find(watched);
    if (it == m_handlers.end())
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            break;
        // The release that ends a double click is dropped, so a double click gives one Click (from
        // its first release) and one DblClick.
        if (it->afterDoubleClick) {
            it->afterDoubleClick = false;
            break;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        // Fires only for controls without a signal, and only when the release is inside the
        // control, so dragging off it cancels the click.
        if (!it->clickConnected && w && w->rect().contains(me->position().toPoint()))
            fire(watched, &Handlers::click);
        break;
    }
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            break;
        // Marked before firing, so the release that follows is dropped even for controls whose
        // DblClick comes by a signal.
        it->afterDoubleClick = true;
        if (!it->dblConnected)
            fire(watched, &Handlers::dblClick);
        break;
    }
    default:
        break;
    }
    // Mouse events always pass on to the control.
    return false;
}

} // namespace forms
