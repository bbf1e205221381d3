/*
 * Converts one field value from its present DAO type to a wanted type and returns a convertible
 * flag with the new Variant. convertValue branches first on the present type, then on the wanted
 * type, and uses helpers for numeric casts, the Integer range check and the text length check.
 * Nothing is kept between calls. A text longer than the wanted size throws errFieldTooSmall
 * instead of returning unconvertible.
 */
#include "definitions/FieldConversion.h"

#include "library/TextHelpers.h"
#include "platform/dao/Dao.h"
#include "platform/vb/DateTime.h"

#include <cmath>

namespace definitions {

namespace {

using vb::Variant;

// Boolean, Date, Text and Memo are not numbers here, so convertValue handles a Boolean before it
// reaches the numeric branch.
bool isNumber(int type)
{
    return type == dao::dbInteger || type == dao::dbLong || type == dao::dbCurrency ||
           type == dao::dbSingle || type == dao::dbDouble;
}

ConvertedValue converted(const Variant& v)
{
    return {true, v};
}
ConvertedValue unconvertible()
{
    return {false, Variant()};
}

// A number as the wanted numeric type; Overflow when it does not fit.
Variant asNumber(const Variant& v, int wantedType)
{
    switch (wantedType) {
    case dao::dbInteger:
        return Variant::fromInteger(vb::CInt(v));
    case dao::dbLong:
        return Variant::fromLong(vb::CLng(v));
    case dao::dbCurrency:
        return Variant::fromCurrency(vb::CCur(v));
    case dao::dbSingle:
        return Variant::fromSingle(vb::CSng(v));
    default:
        return Variant::fromDouble(vb::CDbl(v));
    }
}

// Every value that fits a 16-bit Integer after rounding.
ConvertedValue integerRange(double v)
{
    // For example, 2.5 becomes 2 and 3.5 becomes 4. 32767.4 rounds to 32767 and fits, but 32767.5
    // rounds to 32768 and is unconvertible.
    const double rounded = std::nearbyint(v); // a half to the even neighbour
    if (rounded < -32768.0 || rounded > 32767.0)
        return unconvertible();
    return converted(Variant::fromInteger(static_cast<qint16>(rounded)));
}

ConvertedValue text(const QString& s, int wantedSize)
{
    // The size is counted in QString characters, and a text that is too long raises an error
    // rather than coming back unconvertible.
    if (s.size() > wantedSize)
        throw dao::DaoError::make(dao::errFieldTooSmall);
    return converted(Variant(s));
}

} // namespace

ConvertedValue convertValue(const Variant& value, int presentType, int wantedType, int wantedSize)
{
    if (presentType == dao::dbBoolean) {
        const bool b = vb::CBool(value);
        if (isNumber(wantedType))
            return converted(asNumber(Variant::fromInteger(b ? 1 : 0), wantedType));
        if (wantedType == dao::dbText)
            return text(b ? QStringLiteral("T") : QStringLiteral("F"), wantedSize);
        return unconvertible();
    }
    if (isNumber(presentType)) {
        if (wantedType == dao::dbBoolean)
            return converted(Variant::fromBoolean(vb::CDbl(value) > 0));
        // The Integer case comes before the general numeric one, so 40000 comes back unconvertible
        // instead of going through asNumber.
        if (wantedType == dao::dbInteger)
            return integerRange(vb::CDbl(value));
        if (isNumber(wantedType))
            return converted(asNumber(value, wantedType));
        if (wantedType == dao::dbText) {
            const QString s = vb::CStr(value).trimmed();
            if (presentType == dao::dbInteger) {
                if (s.size() > wantedSize)
                    throw dao::DaoError::make(dao::errFieldTooSmall);
                // Only an Integer source is padded on the left: 42 in a size-5 field becomes "
                // 42".
                return converted(Variant(s.rightJustified(wantedSize, QLatin1Char(' '))));
            }
            return text(s, wantedSize);
        }
        return unconvertible();
    }
    if (presentType == dao::dbDate) {
        // For a size below 10 the value is never read as a date; it is simply unconvertible.
        if (wantedType == dao::dbText && wantedSize >= 10)
            return text(vb::shortDateText(vb::CDate(value)), wantedSize);
        return unconvertible();
    }
    if (presentType == dao::dbText) {
        const QString s = vb::CStr(value);
        switch (wantedType) {
        case dao::dbInteger:
            // vb::Val reads only the leading number, so "12ab" gives 12.
            return integerRange(vb::Val(s));
        case dao::dbLong:
            return converted(Variant::fromLong(vb::CLng(Variant::fromDouble(vb::Val(s)))));
        case dao::dbDate: {
            const QString normalised = vqFormatDate(vb::shortDateText(vb::CDate(Variant(s))), 0, 0);
            // If vqFormatDate gives a blank text, the value is unconvertible rather than stored as
            // an empty date.
            if (vqIsBlank(normalised))
                return unconvertible();
            return converted(Variant::fromDate(vb::CDate(Variant(normalised))));
        }
        case dao::dbMemo:
            return converted(Variant(s));
        default:
            return unconvertible();
        }
    }
    return unconvertible();
}

} // namespace definitions
