/*
 * Implements the intrinsic controls. Each constructor registers its widget under the given name,
 * and each of the run time's properties maps to a Qt call, translating values where the two differ
 * (alignment codes, check values, a zero maximum length, list indexes). Timer keeps its own
 * Enabled flag and runs the Qt timer only while that flag is set and the interval is above 0.
 * onTimer runs the handler only while the window still exists and is loaded.
 */
#include "platform/forms/Controls.h"

#include "platform/forms/Runtime.h"

namespace forms {

QString stripAccessKey(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // A single "&" is dropped and a doubled one keeps one "&", so "&&Save" gives "&Save",
        // "A&B" gives "AB", and a trailing "&" vanishes.
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

namespace {

Qt::Alignment horizontal(int vbAlignment)
{
    // Any other code, including one out of range, gives left alignment.
    switch (vbAlignment) {
    case vbRightJustify:
        return Qt::AlignRight;
    case vbCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

// ---------------------------------------------------------------------------

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(parent)
{
    registerControl(this, name);
    setWordWrap(true);
    QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setCaption(caption);
}

void Label::setCaption(const QString& caption)
{
    // The markers are kept only when there is a buddy or UseMnemonic is off; otherwise they are
    // stripped before the text is stored, so Caption then reads back without them.
    setText(buddy() || !m_useMnemonic ? caption : stripAccessKey(caption));
}

void Label::setAlignment(int vbAlignment)
{
    QLabel::setAlignment(horizontal(vbAlignment) | Qt::AlignTop);
}

void Label::setBorderStyle(int style)
{
    // Any style other than 1 removes the frame.
    setFrameStyle(style == 1 ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

// ---------------------------------------------------------------------------

TextBox::TextBox(QWidget* parent, const QString& name, const QString& text) : QLineEdit(parent)
{
    registerControl(this, name);
    setText(text);
}

void TextBox::setAlignment(int vbAlignment)
{
    QLineEdit::setAlignment(horizontal(vbAlignment) | Qt::AlignVCenter);
}

void TextBox::setMaxLength(int length)
{
    // Zero or a negative length is stored as 32767, which MaxLength reports back as 0.
    QLineEdit::setMaxLength(length > 0 ? length : 32767);
}

int TextBox::MaxLength() const
{
    const int m = QLineEdit::maxLength();
    // A limit of 32767 or more, Qt's default included, reads as 0, meaning no limit.
    return m >= 32767 ? 0 : m;
}

int TextBox::SelStart() const
{
    // With a selection this is its start; without one it is the caret position, which is where
    // typing goes.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextBox::SelLength() const
{
    return selectionLength();
}

void TextBox::setSelStart(int start)
{
    deselect();
    // Deselecting first makes the caret the start. A start past the end is clamped, so 10 in a
    // 4-character box puts the caret at 4.
    setCursorPosition(qBound(0, start, static_cast<int>(text().size())));
}

void TextBox::setSelLength(int length)
{
    const int start = SelStart();
    // The length is clamped to what follows the start: start 2 in "abcde" with length 9 selects 3
    // characters.
    setSelection(start, qBound(0, length, static_cast<int>(text().size()) - start));
}

// ---------------------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent, const QString& name, const QString& caption)
    : QPushButton(caption, parent)
{
    registerControl(this, name);
    // Keeps the button from becoming the default button merely by taking the focus.
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption)
    : QCheckBox(caption, parent)
{
    registerControl(this, name);
    setFocusPolicy(Qt::StrongFocus);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::setValue(int value)
{
    // Qt holds the partial state only in a tristate box. Tristate stays on after a later value is
    // set.
    if (value == vbGrayed)
        setTristate(true);
    // Any value other than checked or grayed unchecks the box.
    setCheckState(value == vbChecked  ? Qt::Checked
                  : value == vbGrayed ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
}

OptionButton::OptionButton(QWidget* parent, const QString& name, const QString& caption)
    : QRadioButton(caption, parent)
{
    registerControl(this, name);
    setFocusPolicy(Qt::StrongFocus);
}

ComboBox::ComboBox(QWidget* parent, const QString& name, int style) : QComboBox(parent)
{
    registerControl(this, name);
    setEditable(style == 0);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's editable box completes what is typed and, on leaving, swaps it for
    // an item that matches without regard to case ("lump sum" became "Lump
    // Sum"). The program's box keeps the text as typed: only an exact match
    // selects an item, as the rules that read the box compare exactly.
    if (isEditable())
        setCompleter(nullptr);
}

void ComboBox::setText(const QString& text)
{
    if (isEditable()) {
        setEditText(text);
        return;
    }
    // MatchFixedString ignores case, so a drop-down list selects "Lump Sum" for "lump sum". When
    // nothing matches, the index is set to -1, which clears the shown item.
    const int i = findText(text, Qt::MatchFixedString);
    setCurrentIndex(i);
}

ListBox::ListBox(QWidget* parent, const QString& name) : QListWidget(parent)
{
    registerControl(this, name);
}

void ListBox::RemoveItem(int index)
{
    // takeItem gives up ownership of the item, so it is deleted here. An index out of range yields
    // null, and deleting null does nothing.
    delete takeItem(index);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int ListBox::ListIndex() const
{
    const QListWidgetItem* current = currentItem();
    // The current row counts only when it is also selected; otherwise the first selected item is
    // used, and -1 when there is none.
    if (current && current->isSelected())
        return currentRow();
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::setListIndex(int index)
{
    // An index out of range, -1 included, clears both the selection and the current row, so
    // ListIndex then returns -1.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString ListBox::Text() const
{
    const int index = ListIndex();
    return index < 0 ? QString() : List(index);
}

Frame::Frame(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent)
{
    registerControl(this, name);
}

PictureBox::PictureBox(QWidget* parent, const QString& name) : QLabel(parent)
{
    registerControl(this, name);
}

HScrollBar::HScrollBar(QWidget* parent, const QString& name) : QScrollBar(Qt::Horizontal, parent)
{
    registerControl(this, name);
    setFocusPolicy(Qt::StrongFocus);
}

// ---------------------------------------------------------------------------

Timer::Timer(QObject* parent, const QString& name, int interval, bool enabled)
    : QTimer(parent), m_enabled(enabled)
{
    registerControl(this, name);
    QTimer::setInterval(interval);
    apply();
}

void Timer::setEnabled(bool on)
{
    m_enabled = on;
    apply();
}

void Timer::setInterval(int ms)
{
    QTimer::setInterval(ms);
    apply();
}

void Timer::apply()
{
    // An interval of 0 stops the timer even while Enabled. An already active timer is left
    // running, not started again.
    if (m_enabled && interval() > 0) {
        if (!isActive())
            start();
    } else {
        stop();
    }
}

void onTimer(Form& form, Timer* timer, std::function<void()> handler)
{
    // QPointer lets the handler detect a window that was destroyed. Using the form as the
    // connection context also makes Qt drop the connection along with the form.
    QPointer<Form> f(&form);
    QObject::connect(timer, &QTimer::timeout, &form, [f, handler] {
        if (f && f->isLoaded() && handler)
            handler();
    });
}

// ---------------------------------------------------------------------------

void SetFocus(QWidget* control)
{
    if (!control || !control->isEnabled())
        return;
    // A control hidden within its window is refused. A control on a window not yet shown is not
    // refused, because isVisibleTo looks only up to the window.
    if (Form* f = Runtime::formOf(control); f && !control->isVisibleTo(f))
        return;
    control->setFocus(Qt::OtherFocusReason);
}

bool Visible(const QWidget* control)
{
    // isHidden reflects only an explicit hide, so a control on a window not shown yet reads as
    // visible.
    return !control->isHidden();
}

} // namespace forms
