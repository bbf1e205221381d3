#pragma once
// The run time's value model: the Variant with its sub-types, the exact Currency,
// the run-time error, and the conversion functions (CInt, CLng, CSng, CDbl, CCur,
// CBool, CStr, CDate, Val, Str).
//
// Conventions kept from the run time:
// - Dates are day numbers: 30 December 1899 is day 0, the fraction is the time of day.
//   For a negative day number the fraction still counts forward from midnight
//   (-1.25 is 29 December 1899, 06:00).
// - The short date form is the US one, MM/DD/YYYY; times read h:mm:ss AM/PM.
// - Texts are compared binary (case counts), as with the run time's default.
// - Number texts use "." as the decimal point; "," may group thousands where a text
//   is converted to a number (CInt("1,234") is 1234), but Val stops at a ",".

#include <QString>
#include <QtGlobal>
#include <compare>
#include <iosfwd>
#include <stdexcept>

namespace vb {

// The run time's error numbers used by this layer.
enum : int {
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errInvalidUseOfNull = 94,
};

// A run-time error: the run time's number and description ("Overflow" ...).
class RuntimeError : public std::runtime_error
{
public:
    explicit RuntimeError(int number); // with the run time's own description
    RuntimeError(int number, const QString& description);

    int number() const noexcept { return m_number; }
    QString description() const { return m_description; }

    // The run time's description of one of its error numbers ("" when unknown).
    static QString standardDescription(int number);

private:
    int m_number;
    QString m_description;
};

[[noreturn]] void raise(int number);

// Currency: an exact fixed-point number of ten-thousandths, range
// -922,337,203,685,477.5808 .. 922,337,203,685,477.5807.
class Currency
{
public:
    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    // Rounds to four decimals, an exact half to the even digit; Overflow when out of range.
    static Currency fromDouble(double value);
    static Currency fromInteger(qint64 whole); // Overflow when out of range

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / 10000.0; }
    QString toString() const; // as CStr: no trailing zeros, "." only when needed

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend Currency operator+(Currency a, Currency b); // Overflow when out of range
    friend Currency operator-(Currency a, Currency b);
    friend Currency operator*(Currency a, Currency b); // half to even at the fifth decimal
    Currency operator-() const;

private:
    qint64 m_raw = 0;
};

// The run time's VarType codes.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Boolean = 11,
    Byte = 17,
};

class Variant
{
public:
    Variant() = default; // Empty

    // Convenient construction, typed as the run time types literals.
    Variant(const QString& s);
    Variant(const char* s); // String (UTF-8)
    Variant(bool b);        // Boolean
    Variant(int v);         // Integer when it fits 16 bits, else Long
    Variant(long v);        // Integer, Long, or Double beyond 32 bits
    Variant(long long v);   // Integer, Long, or Double beyond 32 bits
    Variant(double v);      // Double
    Variant(float v);       // Single
    Variant(Currency c);    // Currency

    static Variant Empty() { return Variant(); }
    static Variant Null();
    static Variant fromBoolean(bool b);
    static Variant fromByte(quint8 v);
    static Variant fromInteger(qint16 v);
    static Variant fromLong(qint32 v);
    static Variant fromSingle(float v);
    static Variant fromDouble(double v);
    static Variant fromCurrency(Currency c);
    static Variant fromDate(double dayNumber);
    static Variant fromString(const QString& s);

    VarType type() const { return m_type; }
    bool isNull() const { return m_type == VarType::Null; }
    bool isEmpty() const { return m_type == VarType::Empty; }
    bool isString() const { return m_type == VarType::String; }
    // Boolean, Byte, Integer, Long, Single, Double, Currency (not Date, not String).
    bool isNumber() const;

    // Raw accessors: the value of exactly this sub-type, Type mismatch otherwise.
    bool booleanValue() const;
    quint8 byteValue() const;
    qint16 integerValue() const;
    qint32 longValue() const;
    float singleValue() const;
    double doubleValue() const;
    Currency currencyValue() const;
    double dateValue() const;
    const QString& stringValue() const;

    // The run time's "=": False whenever either side is Null. Numbers (Boolean as -1/0,
    // Date as its day number) compare by value across sub-types; texts compare binary;
    // Empty is 0 beside a number and "" beside a text; a number never equals a text.
    friend bool operator==(const Variant& a, const Variant& b);

    // Same sub-type and same value (Null is the same as Null).
    bool sameAs(const Variant& other) const;

    // A short description for diagnostics, e.g. Integer(5), String("abc").
    QString debugText() const;

private:
    VarType m_type = VarType::Empty;
    union {
        bool b;
        quint8 by;
        qint16 i;
        qint32 l;
        float f;
        double d; // Double and Date
        qint64 c; // Currency raw
    } m_v{};
    QString m_s;
};

std::ostream& operator<<(std::ostream& os, const Variant& v);

// Conversions. Null raises "Invalid use of Null" (94); a text that is no number
// raises "Type mismatch" (13); a value out of range raises "Overflow" (6).
// Empty converts to 0, False or "".
qint16 CInt(const Variant& v);  // half to even
qint32 CLng(const Variant& v);  // half to even
quint8 CByte(const Variant& v); // half to even
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v); // half to even at the fifth decimal; a Single as Format.h says
bool CBool(const Variant& v);    // also "True"/"False" in any case
QString CStr(const Variant& v);  // Double to 15, Single to 7 significant digits (Format.h)
double CDate(const Variant& v);  // a day number; texts read month/day/year (see IsDate)

// Val: the number at the start of a text. Blanks, tabs and line feeds are skipped
// anywhere; reading stops at the first character that cannot continue the number;
// "&H" and "&O" prefixes read hexadecimal and octal. No number gives 0.
double Val(const QString& text);
double Val(const Variant& v); // Null raises 94

// Str: the number as CStr gives it, with a leading blank when not negative, and
// without the "0" before the decimal point (Str(0.5) is " .5").
QString Str(const Variant& v);

bool IsNull(const Variant& v);
bool IsEmpty(const Variant& v);
// True for numbers, and for texts that read as a number.
bool IsNumeric(const Variant& v);
// True for dates, and for texts that read as a date: month/day/year with "/", "-" or
// "." (two-digit years 00-29 are 20xx, 30-99 are 19xx), or year-month-day with a
// four-digit year, either optionally followed by a time (h[:mm[:ss]] [AM|PM]); or a
// time alone. The day must exist in the calendar; month and day are never swapped.
bool IsDate(const Variant& v);

} // namespace vb
