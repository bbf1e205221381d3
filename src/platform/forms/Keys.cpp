/*
 * Translates Qt key events into the run time's keyboard values and back: shiftOf builds the Shift
 * mask from the modifiers, keyCodeOf gives the key code for KeyDown and KeyUp, keyAsciiOf gives
 * the character code for KeyPress, and qtKeyForAscii gives the Qt key for a character code that a
 * KeyPress handler changed. The functions are independent and keep no state.
 */
#include "platform/forms/Keys.h"

namespace forms {

// Each modifier adds its own bit, so Ctrl+Shift gives vbShiftMask | vbCtrlMask = 3; other
// modifiers, such as the keypad flag, are ignored.
int shiftOf(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (m & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (m & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int keyCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Keypad keys are looked up first because Qt reports keypad digits and operators with the same
    // key as the main keyboard, and only the modifier tells them apart: keypad 7 gives
    // vbKeyNumpad0 + 7 = 103. A keypad key not listed here falls through to the general mapping
    // below.
    if (keypad) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return vbKeyNumpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk:
            return vbKeyMultiply;
        case Qt::Key_Plus:
            return vbKeyAdd;
        case Qt::Key_Minus:
            return vbKeySubtract;
        case Qt::Key_Period:
        // Comma also maps to the decimal key, so a keypad separator that types a comma still gives
        // vbKeyDecimal.
        case Qt::Key_Comma:
            return vbKeyDecimal;
        case Qt::Key_Slash:
            return vbKeyDivide;
        default:
            break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k; // Qt's codes for letters and digits are the Windows ones
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    // F1 to F24 are consecutive in both numberings, so F5 gives vbKeyF1 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    // Shifted characters of the number row: the digit's key.
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    // Punctuation keys of the US layout, unshifted and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

int keyAsciiOf(const QKeyEvent* e)
{
    // Enter, Esc and Backspace are fixed before the text is looked at. Tab and Backtab type
    // nothing, whatever their text.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    const int k = e->key();
    // Ctrl with a letter, without Alt, gives the letter's control code: Ctrl+C gives Key_C - Key_A
    // + 1 = 3. Any other combination with Ctrl or Alt types nothing.
    if ((e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier) &&
        k >= Qt::Key_A && k <= Qt::Key_Z)
        return k - Qt::Key_A + 1;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QString t = e->text();
    if (t.isEmpty())
        return 0;
    // Only the first UTF-16 unit of the text counts. Control characters other than 8, 13 and 27,
    // and 127, give 0.
    const int c = t.at(0).unicode();
    if (c < 32 && c != 8 && c != 13 && c != 27)
        return 0;
    return c == 127 ? 0 : c;
}

int qtKeyForAscii(int keyAscii)
{
    // Lower-case letters are mapped because Qt's letter keys carry the upper-case code: 'c' (99)
    // gives Key_A + 2, the same key as 'C'.
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return Qt::Key_A + (keyAscii - 'a');
    // Character codes 0-31 other than these three, and codes of 256 or more, have no key and give
    // Qt::Key_unknown.
    switch (keyAscii) {
    case 8:
        return Qt::Key_Backspace;
    case 13:
        return Qt::Key_Return;
    case 27:
        return Qt::Key_Escape;
    default:
        break;
    }
    // Qt's keys for printable Latin-1 characters are their (upper-case) codes.
    return keyAscii >= 32 && keyAscii < 256 ? keyAscii : Qt::Key_unknown;
}

} // namespace forms
