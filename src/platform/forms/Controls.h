#pragma once
// The run time's intrinsic controls as thin Qt widgets. Each is created with
// its window (or frame) as parent and its member name, which becomes its
// objectName; the run time's property names are offered beside Qt's own where
// the program's code reads better with them (Caption, Text, Value, ListIndex).
// Events are registered on the window (Form::onClick, onChange ...).

#include "platform/forms/Form.h"
#include "platform/forms/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <vector>

namespace forms {

// Text alignment of labels and text boxes: the run time's 0, 1, 2.
enum : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
// Check box values.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// An access key from "&": "&Add" shows "Add" with A underlined and answers
// Alt+A; "&&" is a plain "&".
QString stripAccessKey(const QString& caption);

class Label : public QLabel
{
    Q_OBJECT
public:
    Label(QWidget* parent, const QString& name, const QString& caption = QString());
    // The caption as the program sets it. An "&" gives an access key when the
    // label has a buddy (the control that follows it); without one the
    // caption shows without the marker, as the run time shows it.
    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    // False for a label that shows data: its caption shows every "&" as it is.
    bool UseMnemonic() const { return m_useMnemonic; }
    void setUseMnemonic(bool on) { m_useMnemonic = on; }
    void setAlignment(int vbAlignment);
    // 0 none, 1 fixed single.
    void setBorderStyle(int style);

private:
    bool m_useMnemonic = true;
};

class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    TextBox(QWidget* parent, const QString& name, const QString& text = QString());
    QString Text() const { return text(); }
    void setAlignment(int vbAlignment);
    // 0 means no limit.
    void setMaxLength(int length);
    int MaxLength() const;
    int SelStart() const;
    int SelLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    void setLocked(bool on) { setReadOnly(on); }
};

class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    CommandButton(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
};

class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    CheckBox(QWidget* parent, const QString& name, const QString& caption = QString());
    int Value() const;
    void setValue(int value);
};

class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    OptionButton(QWidget* parent, const QString& name, const QString& caption = QString());
    bool Value() const { return isChecked(); }
    void setValue(bool on) { setChecked(on); }
};

// A list shared by the list box and the combo box.
class ComboBox : public QComboBox
{
    Q_OBJECT
public:
    // Style 0 drop-down combo (editable), 2 drop-down list.
    ComboBox(QWidget* parent, const QString& name, int style = 2);
    void AddItem(const QString& item) { addItem(item); }
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index) { setCurrentIndex(index); }
    QString Text() const { return currentText(); }
    void setText(const QString& text);
};

class ListBox : public QListWidget
{
    Q_OBJECT
public:
    ListBox(QWidget* parent, const QString& name);
    void AddItem(const QString& item) { addItem(item); }
    void RemoveItem(int index);
    void Clear() { clear(); }
    int ListCount() const { return count(); }
    QString List(int index) const;
    // The item the user selected, -1 until one is: Qt puts its current row on
    // the first item when the list takes the focus, which selects nothing.
    int ListIndex() const;
    // Selects the item (-1: none).
    void setListIndex(int index);
    QString Text() const;
};

// A frame with a caption that holds other controls.
class Frame : public QGroupBox
{
    Q_OBJECT
public:
    Frame(QWidget* parent, const QString& name, const QString& caption = QString());
    QString Caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};

// A picture box: a plain surface (a picture, or a container).
class PictureBox : public QLabel
{
    Q_OBJECT
public:
    PictureBox(QWidget* parent, const QString& name);
};

// The scroll bars take the focus like any control (list windows park the
// focus on a tiny one).
class HScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    HScrollBar(QWidget* parent, const QString& name);
    int Value() const { return value(); }
    void setValue(int v) { QScrollBar::setValue(v); }
};

// A timer: it ticks while Enabled and its Interval (milliseconds) is above 0.
// Register its tick with Form::onTimer.
class Timer : public QTimer
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
public:
    Timer(QObject* parent, const QString& name, int interval = 0, bool enabled = true);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);
    int Interval() const { return interval(); }
    void setInterval(int ms);

private:
    void apply();
    bool m_enabled;
};

// Runs a handler at each tick of a timer while the window is loaded.
void onTimer(Form& form, Timer* timer, std::function<void()> handler);

// A control array: elements share a name and are told apart by index; the
// element's objectName is "name(index)".
template <class T> class ControlArray
{
public:
    // Creates element `index` with the arguments after the name.
    template <class... Args>
    T* create(int index, QWidget* parent, const QString& name, Args&&... args)
    {
        T* c = new T(parent, QStringLiteral("%1(%2)").arg(name).arg(index),
                     std::forward<Args>(args)...);
        set(index, c);
        return c;
    }
    void set(int index, T* control)
    {
        if (index >= static_cast<int>(m_items.size()))
            m_items.resize(index + 1, nullptr);
        m_items[index] = control;
    }
    T* operator()(int index) const { return at(index); }
    T* operator[](int index) const { return at(index); }
    T* at(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[index] : nullptr;
    }
    int size() const { return static_cast<int>(m_items.size()); }
    int UBound() const { return size() - 1; }
    int indexOf(const QObject* control) const
    {
        for (int i = 0; i < size(); ++i)
            if (m_items[i] == control)
                return i;
        return -1;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};

// Gives a control the focus (the run time's SetFocus). A hidden or disabled
// control cannot take it: nothing happens then.
void SetFocus(QWidget* control);

// A control's Visible as the program set it (a control on a window not
// shown yet is still "visible").
bool Visible(const QWidget* control);

} // namespace forms
