#pragma once
// What the forms run time does for all windows at once: the route of every
// key (preview, default and cancel buttons, KeyDown, KeyPress, Tab within a
// window), the focus events of controls, which window is active, and where
// MDI child windows live. One instance, created with the first window.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QEvent;
class QKeyEvent;
#include <QMdiArea>
class QWidget;

namespace forms {

class Form;

class Runtime : public QObject
{
    Q_OBJECT

public:
    static Runtime& instance();

    // The main window's multiple-document area; child windows shown while
    // there is none are shown as windows of their own.
    void setMdiArea(QMdiArea* area);
    QMdiArea* mdiArea() const { return m_area; }

    Form* activeForm() const { return m_active; }
    // Makes a window the active one: Deactivate of the one before, Activate
    // of this one (nothing when it already is).
    void setActiveForm(Form* form);
    // Works out the active window from Qt's active window and MDI area.
    void recomputeActive();
    // A window unloaded or hid: the window it came from, or whatever Qt
    // activates next, becomes active.
    void formGone(Form* form);

    void formLoaded(Form* form);
    QList<Form*> loadedForms() const;

    // The window a widget belongs to (the innermost Form around it).
    static Form* formOf(const QObject* o);

    // Moves the focus to the next (or previous) control of the widget's
    // window, as Tab does; the walk never leaves the window.
    static bool tabFrom(QWidget* from, bool forward);

    // Gives the keys back to a window: to the control that had them there,
    // else to its first control in the tab order. False when it has none
    // that can take them.
    static bool giveKeysBack(Form* form);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Runtime();
    bool keyPress(QWidget* w, QKeyEvent* e);
    bool keyRelease(QWidget* w, QKeyEvent* e);
    void focusChanged(QWidget* old, QWidget* now);
    void scheduleRecompute();

    QPointer<QMdiArea> m_area;
    QPointer<Form> m_active;
    QList<QPointer<Form>> m_loaded;
    QList<QPointer<Form>> m_history; // activations, the latest last
    bool m_redispatching = false;
    const QEvent* m_routedEvent = nullptr;
    int m_routedType = 0;
    QPointer<QWidget> m_routedReceiver;
    bool m_recomputeQueued = false;
};

} // namespace forms
