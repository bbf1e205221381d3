#pragma once
// The run time's keyboard vocabulary: Windows key codes with a Shift mask for
// KeyDown and KeyUp, character codes for KeyPress.

#include <QKeyEvent>
#include <Qt>

namespace forms {

enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

enum : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySeparator = 108,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
};

// The Windows key code of a key event (US layout): letters 65-90 and digits
// 48-57 whatever the Shift state, the keypad 96-111, punctuation 186-222.
// 0 for keys without a code.
int keyCodeOf(const QKeyEvent* e);

// The Shift mask of the modifiers: vbShiftMask, vbCtrlMask, vbAltMask added.
int shiftOf(Qt::KeyboardModifiers m);

// The character code a key event types (KeyPress's KeyAscii): the typed
// character, 13 for Enter, 27 for Esc, 8 for Backspace, 1-26 for Ctrl and a
// letter; 0 when the key types nothing (arrows, function keys, Tab).
int keyAsciiOf(const QKeyEvent* e);

// The Qt key that types a character code (for a KeyAscii a handler changed).
int qtKeyForAscii(int keyAscii);

} // namespace forms
