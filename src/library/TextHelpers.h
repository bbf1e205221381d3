#pragma once
// The small text, number and date procedures every window uses: blank tests,
// right-justified numbers, typed dates checked and normalised, sortable date keys,
// job numbers and cost codes in their fixed width, and masked numbers.
//
// Dates: the display form is MM/DD/YYYY, the key form YYYYMMDD. A one- or two-digit
// year is completed by a pivot: above the pivot it is 19xx, otherwise 20xx. A pivot is
// taken by its absolute value; 0 or above 99 means the procedure's own default (30 for
// vqFormatDate, 70 for vqDateToYMD).
//
// "The number of a text" below is the decimal number at its start: leading blanks are
// skipped, and a text that does not start with a number counts as 0.

#include "platform/vb/Variant.h"

#include <QString>

// True when nothing is left of the text after trimming blanks.
bool vqIsBlank(const QString& text);
bool vqNotBlank(const QString& text);

// The value's digits ("-" in front when negative) preceded by blanks up to the width;
// a longer text is returned whole.
QString vqRJustify(qint16 value, qint16 width);
QString vqRJustifyLong(qint32 value, qint16 width);

// The text repeated count times; "" for a count below 1.
QString vqRepeat(const QString& text, qint16 count);

// The value as text, trimmed of blanks, preceded by "0"s up to the width; a longer
// text is returned whole. A Null value raises "Invalid use of Null".
QString vqZeroFill(const vb::Variant& value, qint16 width);

// The text trimmed of blanks, then with every occurrence of `character` removed. The
// first form also replaces the caller's text with the result.
QString vqRemoveChar(QString& text, const QString& character);
QString vqRemoveChar(const QString& text, const QString& character);

// A typed date checked and normalised; " " (one blank) when it is not a date.
// Accepted: month, day and year separated by "/", "-" or "." (mixed; a fourth part is
// dropped), or six digits MMDDYY, or eight digits MMDDYYYY. Years of 3 or more than 4
// characters, months outside 1-12, days outside the month (29 for February, whose 29th
// must then exist in that year) and parts that are not digits are refused.
// length 6 gives MMDDYY, 8 gives MM/DD/YY, anything else MM/DD/YYYY.
QString vqFormatDate(const QString& text, qint16 length = 0, qint16 pivot = 0);

// A month/day/year text ("/" or "-" between the parts, exactly two of them) turned into
// year, month and day, with `separator` between them when it is not blank (YYYYMMDD by
// default); eight blanks when the text has not exactly two separators. No range checks.
QString vqDateToYMD(const QString& text, qint16 pivot = 0, const QString& separator = QString());

// The text itself when it is blank or reads as a date (month/day/year); ten blanks
// otherwise.
QString vqCheckDate(const QString& text);

// The long text of a date: "Monday, January 1st, 2024"; " " when it is not a date.
QString vqDateText(const QString& text);

// A job number or cost code in its fixed width, right-justified (a longer text keeps
// its first `size` characters). Type "N": the number of the text, whole and rounded
// half to even; zero as blanks; 99,999,999 or more as `size` question marks. Type "C":
// upper case. Other types: the text as it is. With `leftJustify` the result is moved to
// the left of its width. Size 0 (or less) gives "".
QString vqFormatCode(const QString& text, const QString& type, qint16 size,
                     bool leftJustify = false);

// The value formatted with a digit mask (vb::Format); zero (and Null or Empty) as "-"
// when `dashForZero`, else " ".
QString vqFormatNumber(const vb::Variant& value, const QString& mask, bool dashForZero = false);
