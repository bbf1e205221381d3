/*
 * Builds a PrintColumns from six "|"-separated lists: readList splits each list and hands every
 * entry, with its column index, to a callback that stores it in one array. read must run before
 * totalWidth or cellText, since both index the arrays it fills. Columns no list reaches keep " "
 * texts and zero numbers. cellText picks its output by the column's type letter, and reads the
 * field only when the column has a width.
 */
#include "library/PrintColumns.h"

#include "library/DatabaseHelpers.h"
#include "library/TextHelpers.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Interaction.h"

#include <functional>

namespace {

// Reads a "|"-separated list entry by entry, as the window's load does.
void readList(const QString& list, bool lastOnlyWhenNotBlank,
              const std::function<void(int, const QString&)>& store)
{
    // column counts the "|" separators seen so far, and each entry lands at that index: "A|B"
    // stores A at 0 and B at 1.
    int column = 0;
    QString entry;
    auto put = [&](const QString& e) {
        // The check comes before store, so the fourteenth entry (index 13) raises error 9 before
        // anything is written past the arrays. "a|b|...|m|" with thirteen names also raises it,
        // through its empty tail at index 13.
        if (column >= PrintColumns::kMaxColumns)
            throw vb::RuntimeError(9, QStringLiteral("Subscript out of range"));
        store(column, e);
    };
    for (QChar c : list) {
        if (c != QLatin1Char('|')) {
            entry.append(c);
            continue;
        }
        put(entry);
        ++column;
        entry.clear();
    }
    // Every list but the alignments stores the text after the last "|" even when it is empty, so
    // an empty list still stores "" at column 0. The alignments drop a blank tail.
    if (!lastOnlyWhenNotBlank || vqNotBlank(entry))
        put(entry);
}

} // namespace

PrintColumns PrintColumns::read(const QString& fieldNames, const QString& types,
                                const QString& sizes, const QString& headings,
                                const QString& widths, const QString& alignments)
{
    PrintColumns c;
    // Unread name, type, mask and heading entries hold " " rather than "", and cellText reads a
    // blank type as "C".
    c.strFName.fill(QStringLiteral(" "));
    c.strFType.fill(QStringLiteral(" "));
    c.strFMask.fill(QStringLiteral(" "));
    c.strHText.fill(QStringLiteral(" "));

    readList(fieldNames, false, [&](int i, const QString& e) { c.strFName[i] = e; });
    readList(types, false, [&](int i, const QString& e) {
        // Example: "N###.00" stores mask "###.00" and type "N", and sets bolDecimal because the
        // mask holds a '.'. An entry of one letter or none becomes the type alone, and its mask
        // stays " ".
        if (e.size() > 1) {
            c.strFMask[i] = e.mid(1);
            c.strFType[i] = e.left(1);
            c.bolDecimal[i] = c.strFMask[i].contains(QLatin1Char('.'));
        } else {
            c.strFType[i] = e;
        }
    });
    readList(sizes, false, [&](int i, const QString& e) {
        // The size is vb::Val's number for the entry, converted to a 16-bit value by vb::CInt.
        c.intFSize[i] = vb::CInt(vb::Variant::fromDouble(vb::Val(e)));
    });
    readList(widths, false, [&](int i, const QString& e) {
        c.lngWidth[i] = vb::CLng(vb::Variant::fromDouble(vb::Val(e)));
    });
    readList(headings, false, [&](int i, const QString& e) { c.strHText[i] = e; });
    readList(alignments, true, [&](int i, const QString& e) {
        // Only the exact codes "+^" and "-^" centre; any other code, blank included, leaves the
        // column uncentred.
        c.bolCentre[i] = e == QLatin1String("+^") || e == QLatin1String("-^");
    });
    return c;
}

qint32 PrintColumns::totalWidth() const
{
    // Summing in 64 bits keeps 13 large widths from overflowing the accumulator; vb::CLng then
    // converts the sum back to 32 bits.
    qint64 total = 0;
    for (qint32 w : lngWidth)
        total += w;
    return vb::CLng(vb::Variant::fromDouble(static_cast<double>(total)));
}

QString PrintColumns::cellText(const dao::Field& field, int column) const
{
    // The width is tested first, so a hidden column never touches its field, even a Nothing one.
    if (lngWidth[column] < 1)
        return QString();
    if (field.isNothing())
        throw vb::RuntimeError(91,
                               QStringLiteral("Object variable or With block variable not set"));
    QString letter = strFType[column];
    // A blank type, including the " " read leaves in unread columns, prints as characters.
    if (vqIsBlank(letter))
        letter = QStringLiteral("C");
    if (letter == QLatin1String("C"))
        return QStringLiteral(" ") + fieldText(field);
    if (letter == QLatin1String("N"))
        return vqFormatNumber(vqNullCheck(field), strFMask[column]);
    if (letter == QLatin1String("B"))
        return vb::CBool(vqNullCheck(field)) ? QStringLiteral("Yes") : QStringLiteral("No");
    // Unknown type letters give an empty cell.
    return QString();
}
