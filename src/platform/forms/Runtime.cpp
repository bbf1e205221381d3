#include "platform/forms/Runtime.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Keys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

namespace forms {

namespace {
QPointer<Runtime> g_runtime;
}

Runtime& Runtime::instance()
{
    if (!g_runtime)
        g_runtime = new Runtime();
    return *g_runtime;
}

Runtime::Runtime() : QObject(QCoreApplication::instance())
{
    qApp->installEventFilter(this);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(app, &QApplication::focusChanged, this, &Runtime::focusChanged);
}

void Runtime::setMdiArea(QMdiArea* area)
{
    if (m_area == area)
        return;
    m_area = area;
    if (area) {
        // The area watches every key of the program for its own Ctrl+Tab;
        // the run time sees them first, so that a tabbed child window's
        // Ctrl+Tab changes its tab (the filter installed last runs first).
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* s) {
            if (s)
                recomputeActive();
        });
    }
}

// A dialog a window opens (the print dialog, a file dialog, a message box) is
// a child of the window but not part of it: its keys and its focus are its
// own, so the window's key preview stands aside while it is open.
Form* Runtime::formOf(const QObject* o)
{
    for (QObject* p = const_cast<QObject*>(o); p; p = p->parent()) {
        if (auto* f = qobject_cast<Form*>(p))
            return f;
        if (qobject_cast<QDialog*>(p))
            return nullptr;
    }
    return nullptr;
}

namespace {

// The control a widget is part of (an editable combo box's inner editor is
// part of the combo box), or the widget itself.
QObject* controlOf(QWidget* w, Form* form)
{
    for (QObject* p = w; p && p != form; p = p->parent()) {
        if (isControl(p))
            return p;
    }
    return w;
}

bool usable(QAbstractButton* b, Form* f)
{
    return b && b->isVisibleTo(f) && b->isEnabled();
}

// The letter marked with "&" in a caption ("&&" is a plain "&"), as a Qt
// key; 0 when there is none.
int accessKeyOf(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper().unicode();
    }
    return 0;
}

// The control of a window whose caption marks `key`: a button, check box or
// option button, or a label with a buddy.
// The window's usable controls whose caption marks `key`, in the window's order.
QList<QWidget*> accessKeyTargets(Form* f, int key)
{
    QList<QWidget*> found;
    if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)))
        return found;
    for (QObject* c : f->Controls()) {
        QWidget* w = nullptr;
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            w = b;
            caption = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) {
            w = l;
            caption = l->text();
        }
        if (w && w->isVisible() && w->isEnabled() && accessKeyOf(caption) == key)
            found << w;
    }
    return found;
}

// The control an access key's target gives the focus to.
QWidget* accessKeyFocus(QWidget* target)
{
    if (auto* l = qobject_cast<QLabel*>(target))
        return l->buddy();
    return target;
}

// What an access key does: a button is pressed, a check box or option button
// clicked, a label's buddy gets the focus.
void useAccessKey(QWidget* target)
{
    if (auto* l = qobject_cast<QLabel*>(target)) {
        l->buddy()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    auto* b = static_cast<QAbstractButton*>(target);
    b->setFocus(Qt::ShortcutFocusReason);
    b->click();
}

// The chosen option of the group `option` belongs to, when it can take the
// focus; nothing when none is chosen.
OptionButton* chosenOption(OptionButton* option)
{
    const auto group =
        option->parentWidget()->findChildren<OptionButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (OptionButton* o : group) {
        if (o->isChecked() && o->isVisible() && o->isEnabled())
            return o;
    }
    return nullptr;
}

bool isAccessKey(const QKeyEvent* e)
{
    return (e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier);
}

// A key sent to a popup window of a control (the open list of a combo box)
// that the list answers itself: it moves in the list, chooses or closes it.
// Qt may close the list while it offers the key as a shortcut, so the key is
// told by where it was sent, not by whether the list still shows.
bool isListKey(const QWidget* w, int key)
{
    if (w->window()->windowType() != Qt::Popup)
        return false;
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Ctrl+PgDn and Ctrl+Tab show the next tab, Ctrl+PgUp and Ctrl+Shift+Tab the
// one before: 1 or -1, 0 for any other key.
int tabStepOf(int key, Qt::KeyboardModifiers mods)
{
    if ((mods & (Qt::ControlModifier | Qt::AltModifier)) != Qt::ControlModifier)
        return 0;
    const bool shift = mods & Qt::ShiftModifier;
    if (key == Qt::Key_PageDown && !shift)
        return 1;
    if (key == Qt::Key_PageUp && !shift)
        return -1;
    if (key == Qt::Key_Tab)
        return shift ? -1 : 1;
    if (key == Qt::Key_Backtab)
        return -1;
    return 0;
}

// The tab control a tab key works on: the one the focus is in, else the
// window's only tab control that shows.
QTabWidget* tabControlFor(QWidget* w, Form* f)
{
    for (QObject* p = w; p && p != f; p = p->parent()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            return tabs;
    }
    QTabWidget* found = nullptr;
    for (QTabWidget* tabs : f->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible() || Runtime::formOf(tabs) != f)
            continue;
        if (found)
            return nullptr;
        found = tabs;
    }
    return found;
}

} // namespace

// ---------------------------------------------------------------------------
// Active window

void Runtime::formLoaded(Form* form)
{
    for (const QPointer<Form>& p : m_loaded) {
        if (p == form)
            return;
    }
    m_loaded << form;
}

QList<Form*> Runtime::loadedForms() const
{
    QList<Form*> out;
    for (const QPointer<Form>& p : m_loaded) {
        if (p && (p->isLoaded() || p->m_inLoad))
            out << p;
    }
    return out;
}

void Runtime::setActiveForm(Form* form)
{
    if (m_active == form)
        return;
    QPointer<Form> old = m_active;
    m_active = form;
    if (form) {
        m_history.removeIf([form](const QPointer<Form>& p) { return !p || p == form; });
        m_history << form;
    }
    if (old && old->isLoaded())
        old->deactivated();
    if (form && m_active == form && form->isLoaded())
        form->activated();
}

void Runtime::recomputeActive()
{
    QWidget* aw = QApplication::activeWindow();
    if (!aw)
        return; // another program has the focus: nothing changes here
    Form* f = nullptr;
    if (m_area && aw == m_area->window()) {
        if (QMdiSubWindow* s = m_area->activeSubWindow())
            f = qobject_cast<Form*>(s->widget());
    }
    if (!f)
        f = qobject_cast<Form*>(aw);
    if (!f)
        return; // a message box or a dialog of Qt's: the window stays active
    if (f->isLoaded() && f->isShown())
        setActiveForm(f);
}

void Runtime::scheduleRecompute()
{
    if (m_recomputeQueued)
        return;
    m_recomputeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_recomputeQueued = false;
            recomputeActive();
        },
        Qt::QueuedConnection);
}

void Runtime::formGone(Form* form)
{
    if (!form->isLoaded()) {
        m_loaded.removeIf([form](const QPointer<Form>& p) { return !p || p == form; });
    }
    if (m_active != form)
        return;
    m_active = nullptr;
    Form* next = form->m_opener;
    form->m_opener = nullptr;
    if (!next || !next->isLoaded() || !next->isShown()) {
        // The window active before it, as the desktop brings it back.
        next = nullptr;
        for (auto it = m_history.crbegin(); it != m_history.crend(); ++it) {
            Form* f = *it;
            if (f && f != form && f->isLoaded() && f->isShown()) {
                next = f;
                break;
            }
        }
    }
    if (next) {
        setActiveForm(next);
        if (next->isLoaded() && next->isShown()) {
            if (QMdiSubWindow* s = next->subWindow()) {
                if (QMdiArea* a = s->mdiArea())
                    a->setActiveSubWindow(s);
            }
            QWidget* top = next->window();
            if (top && top->isVisible())
                QApplication::setActiveWindow(top);
        }
        return;
    }
    scheduleRecompute();
}

// ---------------------------------------------------------------------------
// Focus

void Runtime::focusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    scheduleRecompute();
    if (!now)
        return;
    Form* f = formOf(now);
    if (!f || !f->eventsLive())
        return;
    QObject* control = controlOf(now, f);
    auto* controlWidget = qobject_cast<QWidget*>(control);
    QPointer<QWidget> previous = f->m_focusControl;
    if (previous == controlWidget)
        return;
    f->m_focusControl = controlWidget;
    QPointer<Form> guard(f);
    // Focus moving between windows raises nothing; within a window the
    // control left hears of it first.
    if (previous && f->isAncestorOf(previous))
        f->fire(previous, &Form::Handlers::lostFocus);
    if (guard && controlWidget && f->m_focusControl == controlWidget)
        f->fire(controlWidget, &Form::Handlers::gotFocus);
}

namespace {

QWidget* focusTarget(QWidget* w)
{
    while (w->focusProxy())
        w = w->focusProxy();
    return w;
}

// Whether Tab stops at `w`, a widget of the window `f`.
bool isTabStop(QWidget* w, Form* f)
{
    return f->isAncestorOf(w) && Runtime::formOf(w) == f && w->isVisible() && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus);
}

// A group of options (the options of one container) is entered on its chosen
// option.
QWidget* entryOf(QWidget* t)
{
    if (auto* option = qobject_cast<OptionButton*>(t)) {
        if (OptionButton* chosen = chosenOption(option))
            return chosen;
    }
    return t;
}

// The first control of `area` in the window's tab order, or nothing.
QWidget* firstTabStopIn(QWidget* area, Form* f)
{
    QWidget* w = f;
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == f)
            return nullptr;
        if (area->isAncestorOf(w) && isTabStop(w, f))
            return entryOf(focusTarget(w));
    }
    return nullptr;
}

} // namespace

bool Runtime::tabFrom(QWidget* from, bool forward)
{
    Form* f = formOf(from);
    if (!f)
        return false;
    QWidget* current = focusTarget(from);
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return true; // nowhere else to go: the focus stays
        if (!isTabStop(w, f))
            continue;
        QWidget* t = focusTarget(w);
        if (t == current || current->isAncestorOf(t) || t->isAncestorOf(current))
            continue;
        // Tab leaves the group of options it is in as one stop.
        if (qobject_cast<OptionButton*>(t) && qobject_cast<OptionButton*>(current) &&
            current->parentWidget() == t->parentWidget())
            continue;
        entryOf(t)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return true;
}

bool Runtime::giveKeysBack(Form* form)
{
    if (!form || !form->isLoaded())
        return false;
    QWidget* control = form->ActiveControl();
    const bool usable = control && form->isAncestorOf(control) && formOf(control) == form &&
                        control->isVisible() && control->isEnabled();
    if (!usable)
        control = firstTabStopIn(form, form);
    if (!control)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

namespace {

// Shows the tab `step` away (the next enabled one, round the end).
bool stepTab(QTabWidget* tabs, int step)
{
    QPointer<Form> f = Runtime::formOf(tabs);
    const int n = tabs->count();
    int next = -1;
    for (int i = 1; i < n && next < 0; ++i) {
        const int at = ((tabs->currentIndex() + step * i) % n + n) % n;
        if (tabs->isTabEnabled(at) && tabs->isTabVisible(at))
            next = at;
    }
    if (next < 0)
        return false;
    QPointer<QTabWidget> guard(tabs);
    QWidget* left = tabs->currentWidget();
    QWidget* before = QApplication::focusWidget();
    const bool onPageLeft = left && before && left->isAncestorOf(before);
    QWidget* page = tabs->widget(next);
    // Qt gives the focus back to the control the page had it on last.
    const QPointer<QWidget> lastOnPage = page ? page->focusWidget() : nullptr;
    tabs->setCurrentIndex(next); // the window hears of it (Click) first
    if (!guard || !f || !f->eventsLive() || !page)
        return true;
    // Leaving a page from one of its controls, the focus goes on to the new
    // page's first control, unless the window's Click chose another there; a
    // control outside the tabs keeps the focus.
    QWidget* now = QApplication::focusWidget();
    const bool chosen = now && page->isAncestorOf(now) && now != lastOnPage;
    if (onPageLeft && !chosen) {
        if (QWidget* first = firstTabStopIn(page, f))
            first->setFocus(Qt::TabFocusReason);
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Keys

bool Runtime::keyPress(QWidget* w, QKeyEvent* e)
{
    QPointer<Form> f = formOf(w);
    if (!f || !f->eventsLive())
        return false;
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));

    // The keys of an open drop-down list are the list's, never the window's
    // (Esc closes the list, Enter chooses in it).
    if (isListKey(w, key))
        return false;

    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && plain)
        return tabFrom(w, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));

    // Access keys belong to the window that has the keys: in the main
    // window's area every child has its own "&Add".
    if (isAccessKey(e)) {
        const QList<QWidget*> targets = accessKeyTargets(f, key);
        if (targets.size() == 1) {
            useAccessKey(targets.front());
            return true;
        }
        if (targets.size() > 1) {
            // Several controls mark the same letter: each press moves the
            // focus on to the next of them and presses none.
            qsizetype at = -1;
            for (qsizetype i = 0; i < targets.size(); ++i) {
                if (accessKeyFocus(targets.at(i)) == QApplication::focusWidget())
                    at = i;
            }
            accessKeyFocus(targets.at((at + 1) % targets.size()))
                ->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }

    QObject* control = controlOf(w, f);
    // A window that handles every key itself sees Enter and Esc before its
    // buttons do.
    const bool buttonsFirst = !(f->m_keyPreview && f->handlesEveryKey());
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain && buttonsFirst) {
        // Enter presses the command button that has the focus, else the
        // window's default button.
        if (auto* b = qobject_cast<QPushButton*>(control); b && b->isEnabled()) {
            b->click();
            return true;
        }
        if (usable(f->m_defaultButton, f)) {
            f->m_defaultButton->click();
            return true;
        }
    }
    if (key == Qt::Key_Escape && plain && buttonsFirst && usable(f->m_cancelButton, f)) {
        f->m_cancelButton->click();
        return true;
    }

    int code = keyCodeOf(e);
    const int shift = shiftOf(mods);
    QPointer<QObject> guard(control);
    if (f->m_keyPreview) {
        f->Form_KeyDown(code, shift);
        if (code == 0 || !f || !f->eventsLive())
            return true;
    }
    if (!guard)
        return true;
    f->fireKey(control, code, shift, &Form::Handlers::keyDown);
    if (code == 0 || !f || !f->eventsLive() || !guard)
        return true;

    // The tab keys change the tab of a tabbed window wherever the focus is
    // in it, as the desktop does (Ctrl+Tab is not the main window's here).
    if (const int step = tabStepOf(key, mods)) {
        if (QTabWidget* tabs = tabControlFor(w, f); tabs && stepTab(tabs, step))
            return true;
    }

    // Alt with a character that is no access key of the window types
    // nothing (Qt would put the letter in a text box).
    if (isAccessKey(e) && !e->text().isEmpty() && e->text().at(0).isPrint())
        return true;

    int ascii = keyAsciiOf(e);
    if (ascii == 0)
        return false;
    const int typed = ascii;
    if (f->m_keyPreview) {
        f->Form_KeyPress(ascii);
        if (ascii == 0 || !f || !f->eventsLive() || !guard)
            return true;
    }
    f->fireKeyPress(control, ascii);
    if (ascii == 0 || !f || !f->eventsLive() || !guard)
        return true;
    if (ascii != typed) {
        // The control receives the character the handlers left.
        QKeyEvent changed(QEvent::KeyPress, qtKeyForAscii(ascii),
                          mods & ~(Qt::ShiftModifier | Qt::KeypadModifier), QString(QChar(ascii)));
        m_redispatching = true;
        QCoreApplication::sendEvent(w, &changed);
        m_redispatching = false;
        return true;
    }
    return false;
}

bool Runtime::keyRelease(QWidget* w, QKeyEvent* e)
{
    QPointer<Form> f = formOf(w);
    if (!f || !f->eventsLive())
        return false;
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || isListKey(w, e->key()))
        return false;
    int code = keyCodeOf(e);
    const int shift = shiftOf(e->modifiers());
    QObject* control = controlOf(w, f);
    QPointer<QObject> guard(control);
    if (f->m_keyPreview) {
        f->Form_KeyUp(code, shift);
        if (code == 0 || !f || !guard)
            return true;
    }
    f->fireKey(control, code, shift, &Form::Handlers::keyUp);
    return code == 0;
}

bool Runtime::eventFilter(QObject* watched, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (m_redispatching || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // Qt offers an unaccepted key to each parent in turn, through this
        // filter again: route it once, at the widget it was sent to.
        if (e == m_routedEvent && e->type() == m_routedType && m_routedReceiver &&
            w != m_routedReceiver && w->isAncestorOf(m_routedReceiver))
            return false;
        const int type = e->type();
        const QPointer<QWidget> receiver(w);
        m_routedEvent = e;
        m_routedType = type;
        m_routedReceiver = receiver;
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool taken = type == QEvent::KeyPress ? keyPress(w, ke) : keyRelease(w, ke);
        // A message box the key opened took keys of its own (the key's
        // release, the Enter that closed it) through here: this key, when
        // not taken, is still the one Qt offers to the parents next.
        m_routedEvent = e;
        m_routedType = type;
        m_routedReceiver = receiver;
        return taken;
    }
    case QEvent::ShortcutOverride: {
        // An access key of the window's own controls is taken as a key press
        // (see keyPress), not as one of Qt's window-wide shortcuts.
        auto* ke = static_cast<QKeyEvent*>(e);
        if (watched->isWidgetType() && isAccessKey(ke)) {
            Form* f = formOf(watched);
            if (f && f->eventsLive() && !accessKeyTargets(f, ke->key()).isEmpty()) {
                ke->accept();
                return true;
            }
        }
        break;
    }
    case QEvent::WindowActivate:
    case QEvent::ApplicationStateChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            scheduleRecompute();
        break;
    default:
        break;
    }
    return false;
}

} // namespace forms
