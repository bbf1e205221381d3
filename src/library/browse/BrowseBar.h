#pragma once
// The browse bar of a list window and its focus holder: seven buttons in a
// column beside the rows, from top to bottom first record, page up, line up,
// the action button (tall, without caption or picture), line down, page down
// and last record, named "<prefix>HOME", "<prefix>PGUP", "<prefix>UPARROW",
// "<prefix>ACTION", "<prefix>DNARROW", "<prefix>PGDN", "<prefix>END" (the
// prefix "cmdVQB" or "cmdALB"); and a 30 by 30 twip scroll bar that only holds
// the keyboard focus ("hsbMAIN", "hsbALMAIN").
//
// Each move button hands its key code with Shift 0 to the list's
// HandleBrowseKey and gives the focus back to the holder; the action button
// runs the list's action.

#include "library/browse/BrowseList.h"
#include "platform/forms/Controls.h"

#include <QString>

namespace browse {

struct BrowseBar
{
    forms::CommandButton* home = nullptr;
    forms::CommandButton* pageUp = nullptr;
    forms::CommandButton* upArrow = nullptr;
    forms::CommandButton* action = nullptr;
    forms::CommandButton* downArrow = nullptr;
    forms::CommandButton* pageDown = nullptr;
    forms::CommandButton* end = nullptr;
    forms::HScrollBar* holder = nullptr;

    // Creates the buttons and the focus holder as children of `parent`.
    static BrowseBar create(QWidget* parent, const QString& prefix = QStringLiteral("cmdVQB"),
                            const QString& holderName = QStringLiteral("hsbMAIN"));

    // Places the bar in twips: the buttons' left edge and width, their tops from
    // HOME to END, the height of the six key buttons and of the action button.
    void place(int left, int width, const int (&tops)[7], int keyHeight, int actionHeight);
    // Moves every button (and the holder, `holderOffset` further right) to a new left edge.
    void setLeft(int left, int holderOffset);

    // The buttons and the list: moves and action through the window's click
    // events, the list's focus holder hook to the scroll bar.
    void connect(forms::Form& form, BrowseList& list) const;

    // Hands the buttons and the holder to the window's members that carry their names.
    void nameMembers(forms::CommandButton*& homeMember, forms::CommandButton*& pageUpMember,
                     forms::CommandButton*& upArrowMember, forms::CommandButton*& actionMember,
                     forms::CommandButton*& downArrowMember, forms::CommandButton*& pageDownMember,
                     forms::CommandButton*& endMember, forms::HScrollBar*& holderMember) const;

    // The buttons from top to bottom.
    QList<forms::CommandButton*> buttons() const;
};

} // namespace browse
