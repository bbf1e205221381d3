/*
 * Keeps the field errors in m_entries and rebuilds the list widget from them after every change,
 * so the widget is only a view in m_entries' order. The list takes no focus and allows no
 * selection.
 */
#include "platform/controls/zqErrorBox.h"

#include "platform/forms/Colors.h"
#include "platform/forms/Form.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace controls {

zqErrorBox::zqErrorBox(QWidget* parent, const QString& name) : QFrame(parent)
{
    forms::registerControl(this, name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_list = new QListWidget(this);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    forms::setBackColor(m_list, forms::RGB(0xFF, 0xFF, 0xE0));
    forms::setForeColor(m_list, forms::RGB(0xC0, 0x00, 0x00));
    layout->addWidget(m_list);
}

void zqErrorBox::AddError(const QString& message, qint16 fieldId)
{
    // At most one entry per field id: a repeat replaces the message and keeps the entry's place.
    for (Entry& e : m_entries) {
        if (e.id == fieldId) {
            e.message = message;
            refresh();
            return;
        }
    }
    m_entries.append(Entry{fieldId, message});
    refresh();
}

void zqErrorBox::setRemoveError(qint16 fieldId)
{
    // Removes every entry with that id; when there is none, nothing changes but the list is
    // redrawn.
    m_entries.removeIf([fieldId](const Entry& e) { return e.id == fieldId; });
    refresh();
}

void zqErrorBox::setClearErrors(bool clear)
{
    // Writing False does nothing.
    if (!clear)
        return;
    m_entries.clear();
    refresh();
}

qint16 zqErrorBox::FirstErrorId() const
{
    return m_entries.isEmpty() ? qint16(0) : m_entries.first().id;
}

QString zqErrorBox::ErrorText() const
{
    QStringList lines;
    for (const Entry& e : m_entries)
        lines << e.message;
    // No line break follows the last message, and an empty list gives an empty string.
    return lines.join(QStringLiteral("\r\n"));
}

void zqErrorBox::refresh()
{
    m_list->clear();
    for (const Entry& e : m_entries)
        m_list->addItem(e.message);
}

} // namespace controls
