/*
 * Creates a list window's browse bar and connects it to a BrowseList. create makes the seven
 * buttons, gives the six move buttons pictures drawn here, and makes the focus holder. place and
 * setLeft then position the controls. connect must run before clicks can do anything. It sends
 * each click through the list's press methods and sets the list's focus hook to the holder, so
 * focus returns there after every press.
 */
#include "library/browse/BrowseBar.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace browse {

namespace {

// One picture per move button; the action button gets none.
enum class Picture { First, PageUp, Up, Down, PageDown, Last };

// The small pictures of the key buttons: triangles pointing up or down, with a
// bar for first and last, doubled for the page moves.
QIcon picture(Picture kind)
{
    // A 12 by 12 pixel transparent pixmap, filled shapes in solid black with no outline.
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // First, PageUp and Up point up; Last, PageDown and Down fall to the else branch and point
    // down.
    const bool up = kind == Picture::First || kind == Picture::PageUp || kind == Picture::Up;
    // Draws a triangle 10 wide and 4 tall, with its top at y. For example, triangle(4) spans y 4
    // to 8, centred in the 12-pixel square.
    auto triangle = [&](qreal y) {
        QPainterPath path;
        if (up) {
            path.moveTo(6, y);
            path.lineTo(11, y + 4);
            path.lineTo(1, y + 4);
        } else {
            path.moveTo(1, y);
            path.lineTo(11, y);
            path.lineTo(6, y + 4);
        }
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (kind) {
    case Picture::First:
        // First: a bar at y 1 to 3 above a triangle at 5 to 9. Last mirrors it with a triangle at
        // 3 to 7 and a bar at 9 to 11.
        p.drawRect(QRectF(1, 1, 10, 2));
        triangle(5);
        break;
    case Picture::Last:
        triangle(3);
        p.drawRect(QRectF(1, 9, 10, 2));
        break;
    case Picture::PageUp:
    case Picture::PageDown:
        // Two stacked triangles, at y 1 to 5 and 6 to 10.
        triangle(1);
        triangle(6);
        break;
    case Picture::Up:
    case Picture::Down:
        triangle(4);
        break;
    }
    return QIcon(pm);
}

forms::CommandButton* makeButton(QWidget* parent, const QString& name)
{
    auto* b = new forms::CommandButton(parent, name);
    // The focus stays with the holder: a click never parks it on a button.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

BrowseBar BrowseBar::create(QWidget* parent, const QString& prefix, const QString& holderName)
{
    BrowseBar bar;
    // Each name is the prefix plus a fixed suffix, for example "cmdVQB" + "HOME" gives
    // "cmdVQBHOME".
    bar.home = makeButton(parent, prefix + QStringLiteral("HOME"));
    bar.pageUp = makeButton(parent, prefix + QStringLiteral("PGUP"));
    bar.upArrow = makeButton(parent, prefix + QStringLiteral("UPARROW"));
    bar.action = makeButton(parent, prefix + QStringLiteral("ACTION"));
    bar.downArrow = makeButton(parent, prefix + QStringLiteral("DNARROW"));
    bar.pageDown = makeButton(parent, prefix + QStringLiteral("PGDN"));
    bar.end = makeButton(parent, prefix + QStringLiteral("END"));
    // The action button is left without an icon.
    bar.home->setIcon(picture(Picture::First));
    bar.pageUp->setIcon(picture(Picture::PageUp));
    bar.upArrow->setIcon(picture(Picture::Up));
    bar.downArrow->setIcon(picture(Picture::Down));
    bar.pageDown->setIcon(picture(Picture::PageDown));
    bar.end->setIcon(picture(Picture::Last));
    bar.holder = new forms::HScrollBar(parent, holderName);
    // Buttons take no focus while the holder takes strong focus, so keyboard input lands on the
    // holder.
    bar.holder->setFocusPolicy(Qt::StrongFocus);
    forms::Move(bar.holder, 0, 0, 30, 30);
    return bar;
}

QList<forms::CommandButton*> BrowseBar::buttons() const
{
    // This order, top to bottom, is the index order that place pairs with tops[].
    return {home, pageUp, upArrow, action, downArrow, pageDown, end};
}

void BrowseBar::nameMembers(forms::CommandButton*& homeMember, forms::CommandButton*& pageUpMember,
                            forms::CommandButton*& upArrowMember,
                            forms::CommandButton*& actionMember,
                            forms::CommandButton*& downArrowMember,
                            forms::CommandButton*& pageDownMember, forms::CommandButton*& endMember,
                            forms::HScrollBar*& holderMember) const
{
    homeMember = home;
    pageUpMember = pageUp;
    upArrowMember = upArrow;
    actionMember = action;
    downArrowMember = downArrow;
    pageDownMember = pageDown;
    endMember = end;
    holderMember = holder;
}

void BrowseBar::place(int left, int width, const int (&tops)[7], int keyHeight, int actionHeight)
{
    const QList<forms::CommandButton*> all = buttons();
    // The action button is found by pointer comparison and gets actionHeight; the other six get
    // keyHeight.
    for (int i = 0; i < 7; ++i)
        forms::Move(all[i], left, tops[i], width, all[i] == action ? actionHeight : keyHeight);
}

void BrowseBar::setLeft(int left, int holderOffset)
{
    // All seven buttons share one left edge; the holder sits holderOffset to the right of it.
    for (forms::CommandButton* b : buttons())
        forms::setLeft(b, left);
    forms::setLeft(holder, left + holderOffset);
}

void BrowseBar::connect(forms::Form& form, BrowseList& list) const
{
    forms::HScrollBar* focusHolder = holder;
    // The hook captures the holder pointer itself, not this BrowseBar value, so it keeps working
    // after the struct is copied or gone.
    list.focusHolder = [focusHolder] { forms::SetFocus(focusHolder); };
    // Every click handler captures the list's address, so the list must outlive the form's click
    // events.
    BrowseList* l = &list;
    form.onClick(home, [l] { l->pressButton(KeyHome); });
    form.onClick(pageUp, [l] { l->pressButton(KeyPageUp); });
    form.onClick(upArrow, [l] { l->pressButton(KeyUp); });
    form.onClick(downArrow, [l] { l->pressButton(KeyDown); });
    form.onClick(pageDown, [l] { l->pressButton(KeyPageDown); });
    form.onClick(end, [l] { l->pressButton(KeyEnd); });
    // pressAction does nothing while the list is held or has no action. The move buttons go
    // through pressButton, which passes Shift 0 and then refocuses the holder.
    form.onClick(action, [l] { l->pressAction(); });
}

} // namespace browse
