#pragma once
// The tabbed dialog control: a row of tabs over one page per tab; the
// controls of a tab are children of its page and show only while that tab is
// the one shown. Click is raised each time the tab shown changes (by the user
// or by code), after the new tab is shown, as the original control does.
//
//     auto* tab = new forms::SSTab(this, "SSTab1", {"First ", "Second"});
//     auto* box = new forms::TextBox(tab->page(1), "txtSECOND");
//     onClick(tab, [this] { ... tab->Tab() ... });

#include "platform/forms/Form.h"

#include <QStringList>
#include <QTabWidget>

namespace forms {

class SSTab : public QTabWidget, public ControlEvents
{
    Q_OBJECT
public:
    SSTab(QWidget* parent, const QString& name, const QStringList& captions);

    int Tabs() const { return count(); }
    // The number of the tab shown (0 first).
    int Tab() const { return currentIndex(); }
    void setTab(int tab) { setCurrentIndex(tab); }
    // The caption exactly as designed (blanks included).
    QString TabCaption(int tab) const;
    // The container of the tab's controls, or nullptr out of range.
    QWidget* page(int tab) const { return widget(tab); }
};

} // namespace forms
