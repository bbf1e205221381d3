#include "platform/forms/SSTab.h"

#include "platform/forms/Fonts.h"

#include <QTabBar>

namespace forms {

SSTab::SSTab(QWidget* parent, const QString& name, const QStringList& captions) : QTabWidget(parent)
{
    registerControl(this, name);
    setFocusPolicy(Qt::TabFocus);
    // Every tab stays in sight, as on the original control: long captions
    // are shortened on screen (TabCaption keeps them whole).
    setUsesScrollButtons(false);
    tabBar()->setElideMode(Qt::ElideRight);
    // The captions were fitted to the tabs in the windows' own narrow font:
    // the tabs take the narrow cut of the stand-in, at the control's size.
    QFont narrow;
    narrow.setFamily(mapFontFamily(QStringLiteral("Arial Narrow")));
    tabBar()->setFont(narrow);
    for (const QString& caption : captions) {
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("%1.page%2").arg(name).arg(count()));
        page->setAutoFillBackground(true);
        addTab(page, caption);
    }
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 0)
            raiseClick();
    });
}

QString SSTab::TabCaption(int tab) const
{
    return tabText(tab);
}

} // namespace forms
