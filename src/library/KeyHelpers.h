#pragma once
// The keyboard of the entry fields, the same in every window: Enter moves on
// as Tab does, a field selects its text when it gets the focus, "/" or "?"
// at the start of a key field asks for its search, "=", "+" and "-" set and
// step a date, and a key code with its Shift state gives the character typed.

#include <QString>

class QWidget;

// The key press handler's filter: Enter (13) unless `keepEnter` sends a Tab
// (the focus moves on exactly as with Tab) and answers 0, swallowing the
// Enter; with `upperCase` a lower-case letter becomes its capital, in `key`
// too. Any other key is answered unchanged. Callers keep the answer:
//     keyAscii = vqKeyPress(keyAscii, false, false);
int vqKeyPress(int& key, bool upperCase, bool keepEnter);

// Selects the whole text of a text box (start 0, length of the text); other
// controls are left alone.
void vqSelectAll(QWidget* control);

// True when checking is on and the text, not blank, starts with "/" or "?"
// (a leading blank counts as a character).
bool vqIsSearchKey(const QString& text, bool checking);

// A date field's key: "=" today, "+" the next day (today when the field is
// blank), "-" the day before, as MM/DD/YYYY; " " for any other key, for a
// field that holds no date, and for "-" in a blank field.
QString vqDateKey(int key, const QString& dateText);

// The character a key code stands for with the Shift state (0 none, 1 Shift;
// other values Ctrl or Alt combinations), on the United States layout; ""
// for keys that type none. Letters are lower case only with Shift state 0.
QString vqKeyToChar(int keyCode, int shift);

// The notice for a menu entry that does nothing yet.
void vqOptionNotReady();
