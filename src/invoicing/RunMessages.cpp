/*
 * Builds the texts of the run's messages and asks its quit question. caughtErrorText rethrows the
 * error being handled and picks a text by its type: a refused value goes to unsafeValueText, which
 * shows the value through withControlsNamed so that control characters become visible.
 */
#include "invoicing/RunMessages.h"

#include "invoicing/LineBuilder.h"
#include "invoicing/UnsafeValueError.h"
#include "library/DatabaseHelpers.h"
#include "platform/files/FileSystemError.h"
#include "platform/vb/Interaction.h"

namespace invoicing {

void askToQuit(RunState& run, const QString& prompt, const QString& title)
{
    // The flags add up to one Yes/No box with the critical icon; only Yes touches the run, and No
    // returns with its state unchanged.
    if (vb::MsgBox(prompt, vb::vbYesNo + vb::vbCritical, title) == vb::vbYes)
        run.stop();
}

QString withControlsNamed(const QString& value)
{
    QString out;
    // The walk is by UTF-16 unit, so each control unit is replaced by its bracketed name and every
    // other unit is copied as it is.
    for (const QChar c : value) {
        if (isControlCharacter(c.unicode()))
            out += QLatin1Char('[') + characterName(c.unicode()) + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QString unsafeValueText(const UnsafeValueError& e)
{
    // A value of any length may come from a dialog: a long one is shown by its start.
    constexpr qsizetype kShown = 100;
    QString shown = e.value;
    if (shown.size() > kShown) {
        // When unit 100 is the first half of a surrogate pair, the cut is at 99 so that the pair
        // is not split. For example, 150 units with a high surrogate at index 99 keep 99 units
        // plus the ellipsis.
        shown.truncate(shown.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown);
        shown += QChar(0x2026); // "…"
    }
    // A non-zero fieldSize marks a refusal for length; the count given is that of the whole value,
    // not of the shortened one shown.
    const QString why =
        e.fieldSize != 0
            ? QStringLiteral(" holds ") + QString::number(e.value.size()) +
                  QStringLiteral(" characters, too long for the look-up table's field of ") +
                  QString::number(e.fieldSize) + QStringLiteral(" characters")
            : QStringLiteral(" holds a character the invoice file cannot carry: ") +
                  characterName(e.character);
    return QStringLiteral("Cannot Write Record ") + e.record + QStringLiteral(": the ") + e.field +
           why + kCrLf + QStringLiteral("Value: ") + withControlsNamed(shown);
}

QString caughtErrorText()
{
    try {
        // Rethrowing the active exception lets the catch clauses below choose by type, with the
        // most specific first. Outside a catch block there is nothing to rethrow, and the program
        // terminates.
        throw;
    } catch (const UnsafeValueError& e) {
        return unsafeValueText(e);
    } catch (const StepFailed& e) {
        return e.why;
    } catch (const LineLimitError&) {
        return QStringLiteral("Too Many Invoice Lines: an invoice file holds at most ") +
               QString::number(LineLimitError::kLastLineGroup) + QStringLiteral(" line groups.");
    } catch (const files::FileSystemError& e) {
        return QStringLiteral("Error Number: ") + QString::number(e.number()) + kCrLf +
               QStringLiteral("Error: ") + e.description() + kCrLf + QStringLiteral("File: ") +
               e.path();
    } catch (...) {
        // Any other error is told by the number and description that vqCaughtError reports.
        const CaughtError e = vqCaughtError();
        return QStringLiteral("Error Number: ") + QString::number(e.number) + kCrLf +
               QStringLiteral("Error: ") + e.description;
    }
}

} // namespace invoicing
