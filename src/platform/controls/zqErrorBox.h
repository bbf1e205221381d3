#pragma once
// The error box control: the list of the field errors of an entry form, each
// a message under the id the form gives the field. Entries keep the order in
// which they were added; an error added again for a field that is listed
// replaces its message in place.

#include <QFrame>
#include <QList>
#include <QString>

class QListWidget;

namespace controls {

class zqErrorBox : public QFrame
{
    Q_OBJECT

public:
    zqErrorBox(QWidget* parent, const QString& name);

    // Visible: QWidget's own (isVisible / setVisible); Visible() reads the
    // control's own state, as the program set it.
    bool Visible() const { return !isHidden(); }

    void AddError(const QString& message, qint16 fieldId);
    // Writing a field id removes that field's entry (nothing when none).
    void setRemoveError(qint16 fieldId);
    bool HasErrors() const { return !m_entries.isEmpty(); }
    // Writing True empties the list.
    void setClearErrors(bool clear);
    // The field id of the first entry; 0 when the list is empty.
    qint16 FirstErrorId() const;
    // The entries' messages, one a line (CR LF between them).
    QString ErrorText() const;
    int ErrorCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry
    {
        qint16 id;
        QString message;
    };
    void refresh();
    QList<Entry> m_entries;
    QListWidget* m_list;
};

} // namespace controls
