#include "platform/forms/MdiForm.h"

#include "platform/forms/Runtime.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

namespace forms {

namespace {

// Watches the menu bar for the moment it lets go of the keyboard while it
// still holds the focus, and then gives the keys back to the active child
// window.
//
// Qt's menu bar notes the widget to give the focus back to each time a menu
// is opened by its Alt key; a second menu opened so (Alt+F, Esc, Alt+I) is
// opened while the bar itself has the focus, so the bar notes itself, and
// leaving the bar leaves the focus on it: no window hears a key until Tab or
// a click. The bar left open on a menu title (Alt+F, Esc) by a click on a
// place that takes no focus (the empty client area) keeps the focus the same
// way, and still opens its menus on the arrow keys meant for the list.
//
// The keys are given back only to a main window that still has them: a menu
// command may have opened a box, a dialog or a window meanwhile, which the
// platform may make active only later (the offscreen platform does so after
// the give-back has run, a window manager when it gets round to it), and
// setting the focus in the main window would ask for the main window to be
// made active again, over it.
class MenuBarKeys : public QObject
{
public:
    MenuBarKeys(MDIForm* main, QMenuBar* bar) : QObject(main), m_main(main), m_bar(bar)
    {
        bar->installEventFilter(this);
    }
    ~MenuBarKeys() override { watchClicks(false); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == m_bar) {
            switch (e->type()) {
            case QEvent::FocusIn:
                // The bar took the keyboard, or got it back from a closed menu.
                watchClicks(true);
                check(false);
                break;
            case QEvent::FocusOut:
                if (QApplication::focusWidget() != m_bar)
                    watchClicks(false);
                break;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                // Esc, Alt and the rest: the bar decides first.
                check(false);
                break;
            default:
                break;
            }
            return false;
        }
        // A click anywhere else in the main window while the bar holds the
        // keyboard ends its hold, as it does on the desktop the program was
        // written for.
        if (e->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (m_bar && w != m_bar && !m_bar->isAncestorOf(w) && w->window() == m_main)
                check(true);
        }
        return false;
    }

private:
    // Clicks are watched only while the bar has the focus.
    void watchClicks(bool on)
    {
        if (on == m_watching)
            return;
        m_watching = on;
        if (on)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    // After the event at hand has run its course: when the bar still has the
    // focus but no menu is open and none is highlighted (or the user clicked
    // elsewhere), the keys go back to the active child window.
    void check(bool clicked)
    {
        m_clicked = m_clicked || clicked;
        if (m_queued)
            return;
        m_queued = true;
        m_activeBefore = QApplication::activeWindow();
        m_windowsBefore = windowsOnShow();
        QMetaObject::invokeMethod(
            this,
            [this] {
                const bool click = m_clicked;
                m_queued = false;
                m_clicked = false;
                const bool stillOurs = stillMainsKeys();
                m_activeBefore = nullptr;
                m_windowsBefore.clear();
                if (!stillOurs || !m_bar || !m_main->isLoaded() ||
                    QApplication::focusWidget() != m_bar || QApplication::activePopupWidget())
                    return;
                if (static_cast<QMenuBar*>(m_bar.data())->activeAction() && !click)
                    return; // the user is in the bar, on one of its menus
                Runtime::giveKeysBack(m_main->ActiveForm());
            },
            Qt::QueuedConnection);
    }

    // The windows on show that can take the keys (menus, tips and the like
    // never do), the main window aside.
    QList<QPointer<QWidget>> windowsOnShow() const
    {
        QList<QPointer<QWidget>> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == m_main->window() || !w->isVisible() ||
                w->testAttribute(Qt::WA_ShowWithoutActivating) ||
                (w->windowFlags() & Qt::WindowDoesNotAcceptFocus))
                continue;
            const Qt::WindowType type = w->windowType();
            if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
                continue;
            out << w;
        }
        return out;
    }

    // Whether the keys are still the main window's to give: it is the active
    // window as it was when the give-back was queued, no modal window is up,
    // and no other window has come on show since, active yet or not.
    bool stillMainsKeys() const
    {
        QWidget* active = QApplication::activeWindow();
        if (!active || active != m_main->window() || active != m_activeBefore ||
            QApplication::activeModalWidget())
            return false;
        for (const QPointer<QWidget>& w : windowsOnShow()) {
            if (!m_windowsBefore.contains(w))
                return false;
        }
        return true;
    }

    MDIForm* m_main; // the parent: lives as long as this
    // Held as a widget: the filter still hears the bar while it is torn down,
    // when it is a menu bar no more.
    QPointer<QWidget> m_bar;
    bool m_watching = false;
    bool m_queued = false;
    bool m_clicked = false;
    // What was active and what was on show when the give-back was queued.
    QPointer<QWidget> m_activeBefore;
    QList<QPointer<QWidget>> m_windowsBefore;
};

} // namespace

MDIForm::MDIForm(QWidget* parent) : Form(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("qt_mdiarea"));
    layout->addWidget(m_area);
    new MenuBarKeys(this, m_menuBar);
    Runtime::instance().setMdiArea(m_area);
}

MDIForm::~MDIForm()
{
    if (Runtime::instance().mdiArea() == m_area)
        Runtime::instance().setMdiArea(nullptr);
}

QList<Form*> MDIForm::childForms() const
{
    QList<Form*> out;
    for (QMdiSubWindow* s : m_area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* f = qobject_cast<Form*>(s->widget()); f && f->isLoaded())
            out << f;
    }
    return out;
}

Form* MDIForm::ActiveForm() const
{
    QMdiSubWindow* s = m_area->activeSubWindow();
    auto* f = s ? qobject_cast<Form*>(s->widget()) : nullptr;
    return f && f->isLoaded() ? f : nullptr;
}

void MDIForm::Arrange(int arrangement)
{
    if (arrangement == vbCascade)
        m_area->cascadeSubWindows();
    else if (arrangement == vbTileHorizontal || arrangement == vbTileVertical)
        m_area->tileSubWindows();
}

bool MDIForm::unloadChildren(int mode)
{
    Q_UNUSED(mode);
    const QList<Form*> children = childForms();
    for (Form* f : children) {
        if (f->isBusy())
            return false;
    }
    for (Form* f : children) {
        if (!f->queryUnloadFrom(vbFormMDIForm))
            return false;
    }
    for (Form* f : children) {
        if (f->isLoaded() && !f->unloadAfterQuery(vbFormMDIForm))
            return false;
    }
    return true;
}

} // namespace forms
