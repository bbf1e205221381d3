#include "platform/forms/MdiForm.h"

#include "platform/forms/Runtime.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace forms {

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
