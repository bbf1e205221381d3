/*
 * Keyboard helpers for entry fields, each a function that keeps no state between calls: a
 * key-press filter that turns Enter into a Tab or capitalises letters, whole-text selection, the
 * search-key test, date stepping by key, and the mapping of a key code and Shift state to a
 * character. The date helpers answer a single space, not an empty string, when they have no date
 * to give.
 */
#include "library/KeyHelpers.h"

#include "library/TextHelpers.h"
#include "platform/forms/Services.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Interaction.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

int vqKeyPress(int& key, bool upperCase, bool keepEnter)
{
    if (key == 13) {
        if (keepEnter)
            return 13;
        forms::services().sendTab();
        return 0;
    }
    // Subtracting 32 turns an ASCII lower-case letter into its capital, e.g. 'b' (98) into 'B'
    // (66); the caller sees the change through the reference as well as in the answer.
    if (upperCase && key >= 'a' && key <= 'z')
        key -= 32;
    return key;
}

void vqSelectAll(QWidget* control)
{
    if (auto* t = qobject_cast<QLineEdit*>(control)) {
        t->setSelection(0, static_cast<int>(t->text().size()));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(control)) {
        p->selectAll();
    } else if (auto* e = qobject_cast<QTextEdit*>(control)) {
        e->selectAll();
    }
}

bool vqIsSearchKey(const QString& text, bool checking)
{
    if (!checking || vqIsBlank(text))
        return false;
    const QChar first = text.at(0);
    return first == QLatin1Char('/') || first == QLatin1Char('?');
}

namespace {

// The day `days` after a date in MM/DD/YYYY, normalised again; " " when it
// leaves the calendar.
QString stepDate(const QString& mmddyyyy, int days)
{
    const QDate d = QDate::fromString(mmddyyyy, QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        return QStringLiteral(" ");
    const QDate next = d.addDays(days);
    // Invalid dates and years outside 100 to 9999 both answer " " instead of a date.
    if (!next.isValid() || next.year() > 9999 || next.year() < 100)
        return QStringLiteral(" ");
    return vqFormatDate(next.toString(QStringLiteral("MM/dd/yyyy")), 0, 0);
}

} // namespace

QString vqDateKey(int key, const QString& dateText)
{
    // The system's short date is always MM/DD/YYYY here, whatever the locale.
    if (key == '=')
        return vb::DateText();
    if (key == '+' && vqIsBlank(dateText))
        return vb::DateText();
    if (key == '+' || key == '-') {
        // The field is normalised before it is stepped; a field that holds no date ends here with
        // " ".
        const QString d = vqFormatDate(dateText, 0, 0);
        if (vqIsBlank(d))
            return QStringLiteral(" ");
        return stepDate(d, key == '+' ? 1 : -1);
    }
    return QStringLiteral(" ");
}

QString vqKeyToChar(int keyCode, int shift)
{
    QString c;
    // Codes 96 to 105 give the digits 0 to 9, 106 to 111 the signs and the point (108 gives
    // nothing), 32 a blank, and 33 to 95 their own character.
    if (keyCode >= 96 && keyCode <= 105)
        c = QString(QChar('0' + (keyCode - 96)));
    else if (keyCode == 106)
        c = QStringLiteral("*");
    else if (keyCode == 107)
        c = QStringLiteral("+");
    else if (keyCode == 108)
        c = QString();
    else if (keyCode == 109)
        c = QStringLiteral("-");
    else if (keyCode == 110)
        c = QStringLiteral(".");
    else if (keyCode == 111)
        c = QStringLiteral("/");
    else if (keyCode == 32)
        c = QStringLiteral(" ");
    else if (keyCode >= 33 && keyCode <= 95)
        c = QString(QChar(keyCode));

    // Only Shift states 0 and 1 look in the tables: with state 1, code 49 gives "!", while with
    // any other state codes 186 to 222 give "" and codes 48 to 57 keep their digit.
    if (shift == 0 || shift == 1) {
        static const char* const shiftedDigits = ")!@#$%^&*(";
        struct Punct
        {
            int code;
            char plain;
            char shifted;
        };
        static const Punct punct[] = {
            {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'},  {189, '-', '_'}, {190, '.', '>'},
            {191, '/', '?'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'},
        };
        if (keyCode >= 48 && keyCode <= 57) {
            c = shift == 0 ? QString(QChar('0' + (keyCode - 48)))
                           : QString(QLatin1Char(shiftedDigits[keyCode - 48]));
        }
        for (const Punct& p : punct) {
            if (p.code == keyCode)
                c = QString(QLatin1Char(shift == 0 ? p.plain : p.shifted));
        }
    }

    // Case is set last, and only for codes 32 to 111: code 65 gives "a" with state 0 and "A" with
    // any other state.
    if (keyCode >= 32 && keyCode <= 111)
        c = shift != 0 ? c.toUpper() : c.toLower();
    return c;
}

void vqOptionNotReady()
{
    vb::MsgBox(QStringLiteral("Development is Pending on this Option."),
               vb::vbOKOnly + vb::vbInformation, QStringLiteral("Option Not Ready"));
}
