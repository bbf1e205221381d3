#include "platform/forms/SSTab.h"

namespace forms {

SSTab::SSTab(QWidget* parent, const QString& name, const QStringList& captions)
    : QTabWidget(parent)
{
    registerControl(this, name);
    setFocusPolicy(Qt::TabFocus);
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

QString SSTab::TabCaption(int tab) const { return tabText(tab); }

}  // namespace forms
