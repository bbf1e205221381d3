#pragma once
// The program's main window: a menu bar over a multiple-document area in
// which the child windows (Form::setMdiChild) live. Closing it asks every
// child first (QueryUnload with vbFormMDIForm), then unloads them, then
// itself.
//
// The menu bar holds the keyboard only while the user is in it: once it lets
// go (Esc out of the bar, a menu left by a click elsewhere) the keys go back
// to the active child window, to the control that had them there.

#include "platform/forms/Form.h"

#include <QMdiArea>
#include <QMenuBar>

namespace forms {

enum : int { vbCascade = 0, vbTileHorizontal = 1, vbTileVertical = 2, vbArrangeIcons = 3 };

class MDIForm : public Form
{
    Q_OBJECT

public:
    explicit MDIForm(QWidget* parent = nullptr);
    ~MDIForm() override;

    QMenuBar* menuBar() const { return m_menuBar; }
    QMdiArea* mdiArea() const { return m_area; }
    // The loaded child windows, in the area's creation order.
    QList<Form*> childForms() const;
    // The active child window, or nullptr.
    Form* ActiveForm() const;
    void Arrange(int arrangement);

protected:
    bool unloadChildren(int mode) override;

private:
    QMenuBar* m_menuBar;
    QMdiArea* m_area;
};

} // namespace forms
