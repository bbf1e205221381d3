/*
 * Implements the run time's value layer: the error object thrown through raise, the fixed-point
 * Currency with overflow-checked arithmetic, and the Variant with its conversions. Every numeric
 * conversion passes a Variant through numberOf, which turns it into a Number that keeps integers
 * and Currency exact and reads texts with parseNumberText. The C* functions then round or
 * range-check that Number, and call raise on any failure. Currency built from a Double or Single
 * goes through a decimal text rounded to four places (currencyFromText), so its rounding is
 * decimal, not binary. Equality takes the same Number path and compares exact kinds in
 * ten-thousandths.
 */
#include "platform/vb/Variant.h"

#include "platform/vb/DateTime.h"
#include "platform/vb/DecimalText.h"
#include "platform/vb/NumberText.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>

namespace vb {

// ---- errors ---------------------------------------------------------------------

QString RuntimeError::standardDescription(int number)
{
    // Covers the five numbers this layer raises; any other number gets an empty description, which
    // the two-argument constructor then prints after the colon.
    switch (number) {
    case errInvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case errOverflow:
        return QStringLiteral("Overflow");
    case errDivisionByZero:
        return QStringLiteral("Division by zero");
    case errTypeMismatch:
        return QStringLiteral("Type mismatch");
    case errInvalidUseOfNull:
        return QStringLiteral("Invalid use of Null");
    default:
        return QString();
    }
}

// Delegates so that what() and description() both use the same table text.
RuntimeError::RuntimeError(int number) : RuntimeError(number, standardDescription(number)) {}

// The base message reads, for example, "Run-time error '6': Overflow", while number() and
// description() keep the two parts apart for callers.
RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(
          QStringLiteral("Run-time error '%1': %2").arg(number).arg(description).toStdString()),
      m_number(number), m_description(description)
{
}

void raise(int number)
{
    // Always throws, so a switch case that calls raise needs no break; numberOf, CStr and Str rely
    // on that.
    throw RuntimeError(number);
}

// ---- Currency -------------------------------------------------------------------

namespace {

// A 128-bit integer for values that can pass 64 bits: the Currency product in operator* and the
// scaled comparison in operator==.
__extension__ typedef __int128 Int128;

// Rounds the exact decimal text to four places, half to even, and then reads the joined integer
// and fraction digits as the raw count of ten-thousandths; for example, digits "12" and "5000"
// give raw 125000. More than 15 integer digits raise Overflow before the loop, which keeps the
// quint64 accumulator from wrapping. The limit is one larger for a negative value, because
// 922337203685477 with fraction 5808 fits only as the lowest qint64.
Currency currencyFromText(const detail::DecimalText& exact)
{
    const detail::DecimalText t = detail::roundDecimal(exact, 4, detail::HalfRule::ToEven);
    if (t.intDigits.size() > 15)
        raise(errOverflow);
    quint64 mag = 0;
    for (char ch : t.intDigits + t.fracDigits)
        mag = mag * 10 + static_cast<quint64>(ch - '0');
    const quint64 limit = t.negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    if (mag > limit)
        raise(errOverflow);
    // Unsigned 0 - mag followed by the signed cast is modular in C++20, so a mag of
    // 9223372036854775808 becomes the lowest qint64 without a signed overflow.
    return Currency::fromRaw(t.negative ? static_cast<qint64>(0 - mag) : static_cast<qint64>(mag));
}

} // namespace

Currency Currency::fromDouble(double value)
{
    // Infinity and NaN have no decimal text, so they raise Overflow here; every finite value is
    // rounded from the text that detail::shortestText gives, not from its binary value.
    if (!std::isfinite(value))
        raise(errOverflow);
    return currencyFromText(detail::shortestText(value));
}

Currency Currency::fromInteger(qint64 whole)
{
    qint64 raw;
    // The checked multiply raises Overflow for any whole number whose ten-thousandths do not fit:
    // 922337203685477 fits and 922337203685478 does not.
    if (__builtin_mul_overflow(whole, qint64(10000), &raw))
        raise(errOverflow);
    return fromRaw(raw);
}

QString Currency::toString() const
{
    // exactText reads the raw count with four decimal places. The point and the fraction are
    // appended only when fraction digits exist, and the sign goes in front of the whole text.
    const detail::DecimalText t = detail::exactText(m_raw, 4);
    QString s = QString::fromStdString(t.intDigits);
    if (!t.fracDigits.empty())
        s += QLatin1Char('.') + QString::fromStdString(t.fracDigits);
    return t.negative ? QLatin1Char('-') + s : s;
}

Currency operator+(Currency a, Currency b)
{
    qint64 r;
    // Sum and difference are exact in raw units, so the only possible failure is leaving the
    // qint64 range.
    if (__builtin_add_overflow(a.m_raw, b.m_raw, &r))
        raise(errOverflow);
    return Currency::fromRaw(r);
}

Currency operator-(Currency a, Currency b)
{
    qint64 r;
    if (__builtin_sub_overflow(a.m_raw, b.m_raw, &r))
        raise(errOverflow);
    return Currency::fromRaw(r);
}

Currency operator*(Currency a, Currency b)
{
    // Two qint64 raw counts multiply to at most 2^126 in magnitude, so the 128-bit product never
    // overflows. Division by 10000 returns to ten-thousandths, truncating toward zero.
    const Int128 p = static_cast<Int128>(a.m_raw) * b.m_raw;
    Int128 q = p / 10000;
    const Int128 rem = p % 10000;
    const Int128 twice = (rem < 0 ? -rem : rem) * 2;
    // The remainder decides the rounding: more than half moves q one step away from zero, and
    // exactly half moves it only when q is odd. For example, 1.5 × 0.0001 gives 15000 × 1 = 15000,
    // so q is 1, rem is 5000 and twice is 10000; q is odd, so it becomes 2 (0.0002).
    if (twice > 10000 || (twice == 10000 && (q % 2 != 0)))
        q += p < 0 ? -1 : 1;
    if (q > std::numeric_limits<qint64>::max() || q < std::numeric_limits<qint64>::min())
        raise(errOverflow);
    return Currency::fromRaw(static_cast<qint64>(q));
}

Currency Currency::operator-() const
{
    // The lowest raw value has no positive counterpart, so it raises Overflow instead of wrapping.
    if (m_raw == std::numeric_limits<qint64>::min())
        raise(errOverflow);
    return fromRaw(-m_raw);
}

// ---- Variant --------------------------------------------------------------------

Variant::Variant(const QString& s) : m_type(VarType::String), m_s(s) {}
Variant::Variant(const char* s) : m_type(VarType::String), m_s(QString::fromUtf8(s)) {}
Variant::Variant(bool b) : m_type(VarType::Boolean)
{
    m_v.b = b;
}

Variant::Variant(int v)
{
    // Picks the narrowest sub-type, as for a literal: 100 becomes Integer and 40000 becomes Long.
    if (v >= -32768 && v <= 32767) {
        m_type = VarType::Integer;
        m_v.i = static_cast<qint16>(v);
    } else {
        m_type = VarType::Long;
        m_v.l = v;
    }
}

Variant::Variant(long long v)
{
    if (v >= -32768 && v <= 32767) {
        m_type = VarType::Integer;
        m_v.i = static_cast<qint16>(v);
    } else if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        m_type = VarType::Long;
        m_v.l = static_cast<qint32>(v);
    } else {
        // Beyond 32 bits the value becomes a Double, which holds integers exactly only up to 2^53
        // in magnitude.
        m_type = VarType::Double;
        m_v.d = static_cast<double>(v);
    }
}

Variant::Variant(long v) : Variant(static_cast<long long>(v)) {}
Variant::Variant(double v) : m_type(VarType::Double)
{
    m_v.d = v;
}
Variant::Variant(float v) : m_type(VarType::Single)
{
    m_v.f = v;
}
Variant::Variant(Currency c) : m_type(VarType::Currency)
{
    m_v.c = c.raw();
}

Variant Variant::Null()
{
    Variant v;
    v.m_type = VarType::Null;
    return v;
}
Variant Variant::fromBoolean(bool b)
{
    return Variant(b);
}
// fromByte, fromInteger, fromLong and fromDate set the tag directly. A quint8 or qint16 argument
// would promote to int, and the int constructor chooses by range; a day number is a double, which
// the double constructor would tag as Double.
Variant Variant::fromByte(quint8 b)
{
    Variant v;
    v.m_type = VarType::Byte;
    v.m_v.by = b;
    return v;
}
Variant Variant::fromInteger(qint16 i)
{
    Variant v;
    v.m_type = VarType::Integer;
    v.m_v.i = i;
    return v;
}
Variant Variant::fromLong(qint32 l)
{
    Variant v;
    v.m_type = VarType::Long;
    v.m_v.l = l;
    return v;
}
Variant Variant::fromSingle(float f)
{
    return Variant(f);
}
Variant Variant::fromDouble(double d)
{
    return Variant(d);
}
Variant Variant::fromCurrency(Currency c)
{
    return Variant(c);
}
Variant Variant::fromDate(double dayNumber)
{
    Variant v;
    v.m_type = VarType::Date;
    // Date shares the double member with Double; only m_type tells them apart.
    v.m_v.d = dayNumber;
    return v;
}
Variant Variant::fromString(const QString& s)
{
    return Variant(s);
}

bool Variant::isNumber() const
{
    switch (m_type) {
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return true;
    default:
        return false;
    }
}

bool Variant::booleanValue() const
{
    // Every raw accessor checks the tag before it reads the union, so no accessor reads a member
    // that belongs to another sub-type. numberOf calls only the accessor that matches type().
    if (m_type != VarType::Boolean)
        raise(errTypeMismatch);
    return m_v.b;
}
quint8 Variant::byteValue() const
{
    if (m_type != VarType::Byte)
        raise(errTypeMismatch);
    return m_v.by;
}
qint16 Variant::integerValue() const
{
    if (m_type != VarType::Integer)
        raise(errTypeMismatch);
    return m_v.i;
}
qint32 Variant::longValue() const
{
    if (m_type != VarType::Long)
        raise(errTypeMismatch);
    return m_v.l;
}
float Variant::singleValue() const
{
    if (m_type != VarType::Single)
        raise(errTypeMismatch);
    return m_v.f;
}
double Variant::doubleValue() const
{
    if (m_type != VarType::Double)
        raise(errTypeMismatch);
    return m_v.d;
}
Currency Variant::currencyValue() const
{
    if (m_type != VarType::Currency)
        raise(errTypeMismatch);
    return Currency::fromRaw(m_v.c);
}
double Variant::dateValue() const
{
    if (m_type != VarType::Date)
        raise(errTypeMismatch);
    return m_v.d;
}
const QString& Variant::stringValue() const
{
    if (m_type != VarType::String)
        raise(errTypeMismatch);
    return m_s;
}

namespace {

// A number as the conversions see it: exact integers and currency stay exact.
struct Number
{
    // kind names the one member that holds the value. Boolean, Byte, Integer and Long all land in
    // i as Int; Date and number texts land in d as Dbl.
    enum Kind { Int, Cur, Sgl, Dbl } kind = Int;
    qint64 i = 0;
    Currency c;
    float f = 0;
    double d = 0;

    // Currency divides its raw count by 10000 and a Single widens without loss. The trailing
    // return is reached only by a kind outside the enum.
    double toDouble() const
    {
        switch (kind) {
        case Int:
            return static_cast<double>(i);
        case Cur:
            return c.toDouble();
        case Sgl:
            return f;
        case Dbl:
            return d;
        }
        return 0;
    }
};

Number numberOf(const Variant& v)
{
    // Empty leaves the default Number, which is integer 0. Boolean True counts as -1. A text is
    // read into a Double, raising Type mismatch when it is no number and Overflow when it is too
    // large.
    Number n;
    switch (v.type()) {
    case VarType::Empty:
        break;
    case VarType::Null:
        raise(errInvalidUseOfNull);
    case VarType::Boolean:
        n.i = v.booleanValue() ? -1 : 0;
        break;
    case VarType::Byte:
        n.i = v.byteValue();
        break;
    case VarType::Integer:
        n.i = v.integerValue();
        break;
    case VarType::Long:
        n.i = v.longValue();
        break;
    case VarType::Currency:
        n.kind = Number::Cur;
        n.c = v.currencyValue();
        break;
    case VarType::Single:
        n.kind = Number::Sgl;
        n.f = v.singleValue();
        break;
    case VarType::Double:
        n.kind = Number::Dbl;
        n.d = v.doubleValue();
        break;
    case VarType::Date:
        n.kind = Number::Dbl;
        n.d = v.dateValue();
        break;
    case VarType::String:
        n.kind = Number::Dbl;
        switch (detail::parseNumberText(v.stringValue(), &n.d)) {
        case detail::NumberTextResult::Ok:
            break;
        case detail::NumberTextResult::NotANumber:
            raise(errTypeMismatch);
        case detail::NumberTextResult::Overflow:
            raise(errOverflow);
        }
        break;
    }
    return n;
}

// Rounds half to even to a whole number and checks the range.
qint64 wholeNumber(const Variant& v, qint64 lo, qint64 hi)
{
    // Int values are already whole and go straight to the final range check. Currency rounds in
    // integer arithmetic, the same way as operator*: raw 25000 (2.5) gives q 2 and rem 5000; q is
    // even, so it stays 2. Raw 35000 (3.5) gives 4.
    const Number n = numberOf(v);
    qint64 r = 0;
    switch (n.kind) {
    case Number::Int:
        r = n.i;
        break;
    case Number::Cur: {
        const qint64 raw = n.c.raw();
        qint64 q = raw / 10000;
        const qint64 rem = raw % 10000;
        const qint64 twice = (rem < 0 ? -rem : rem) * 2;
        if (twice > 10000 || (twice == 10000 && q % 2 != 0))
            q += raw < 0 ? -1 : 1;
        r = q;
        break;
    }
    case Number::Sgl:
    case Number::Dbl: {
        const double x = std::nearbyint(n.toDouble()); // the default mode: half to even
        // The double is range-checked before the cast, because converting NaN or a value outside
        // qint64 to qint64 is undefined. The check after the switch covers Int and Currency
        // values.
        if (!std::isfinite(x) || x < static_cast<double>(lo) || x > static_cast<double>(hi))
            raise(errOverflow);
        r = static_cast<qint64>(x);
        break;
    }
    }
    if (r < lo || r > hi)
        raise(errOverflow);
    return r;
}

// Zero is handled first, so a negative zero prints as "0" and not "-0". %G gives that many
// significant digits and drops trailing zeros. It switches to exponent form once the exponent
// reaches the precision, so 1e15 at 15 digits prints "1E+15".
QString doubleText(double d, int digits)
{
    if (d == 0)
        return QStringLiteral("0");
    return QString::asprintf("%.*G", digits, d);
}

} // namespace

qint16 CInt(const Variant& v)
{
    return static_cast<qint16>(wholeNumber(v, -32768, 32767));
}

qint32 CLng(const Variant& v)
{
    return static_cast<qint32>(
        wholeNumber(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

quint8 CByte(const Variant& v)
{
    // -0.5 rounds to zero and passes; -0.6 rounds to -1 and raises Overflow.
    return static_cast<quint8>(wholeNumber(v, 0, 255));
}

float CSng(const Variant& v)
{
    // A Single is returned as stored. Any other kind goes through double and raises Overflow above
    // FLT_MAX in magnitude; a smaller value rounds to the nearest float.
    const Number n = numberOf(v);
    if (n.kind == Number::Sgl)
        return n.f;
    const double d = n.toDouble();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
        raise(errOverflow);
    return static_cast<float>(d);
}

double CDbl(const Variant& v)
{
    // An infinite or NaN result raises Overflow instead of being passed on.
    const double d = numberOf(v).toDouble();
    if (!std::isfinite(d))
        raise(errOverflow);
    return d;
}

Currency CCur(const Variant& v)
{
    // Each kind keeps its own exact path. Integers scale by 10000 and Currency passes unchanged. A
    // Single is rounded to four places by roundSingle, without first widening it to double, and a
    // Double goes through fromDouble.
    const Number n = numberOf(v);
    switch (n.kind) {
    case Number::Int:
        return Currency::fromInteger(n.i);
    case Number::Cur:
        return n.c;
    case Number::Sgl:
        if (!std::isfinite(n.f))
            raise(errOverflow);
        return currencyFromText(detail::roundSingle(n.f, 4, detail::HalfRule::ToEven));
    case Number::Dbl:
        return Currency::fromDouble(n.d);
    }
    return {};
}

bool CBool(const Variant& v)
{
    // The words True and False are tested first, ignoring case and any surrounding white space,
    // since trimmed() strips more than blanks. Any other text goes to numberOf, so "1" is True and
    // "abc" raises Type mismatch.
    if (v.isString()) {
        const QString t = v.stringValue().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    const Number n = numberOf(v);
    switch (n.kind) {
    case Number::Int:
        return n.i != 0;
    case Number::Cur:
        return n.c.raw() != 0;
    default:
        return n.toDouble() != 0;
    }
}

QString CStr(const Variant& v)
{
    // Exact kinds print through QString::number. A Double prints 15 significant digits, so 0.1 +
    // 0.2 (0.30000000000000004) prints as "0.3".
    switch (v.type()) {
    case VarType::Empty:
        return QString();
    case VarType::Null:
        raise(errInvalidUseOfNull);
    case VarType::Boolean:
        return v.booleanValue() ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::Byte:
        return QString::number(v.byteValue());
    case VarType::Integer:
        return QString::number(v.integerValue());
    case VarType::Long:
        return QString::number(v.longValue());
    case VarType::Currency:
        return v.currencyValue().toString();
    case VarType::Single:
        // Seven significant digits by the one rounding of a Single; the Double of those
        // digits then prints exactly them.
        return doubleText(detail::toDouble(detail::roundSingleSignificant(
                              v.singleValue(), 7, detail::HalfRule::AwayFromZero)),
                          7);
    case VarType::Double:
        return doubleText(v.doubleValue(), 15);
    case VarType::Date:
        return generalDateText(v.dateValue());
    case VarType::String:
        return v.stringValue();
    }
    return QString();
}

double CDate(const Variant& v)
{
    double d = 0;
    // A text must parse as a date, or it raises Type mismatch, and the parsed value is returned as
    // is. A number is taken as a day number and raises Overflow when toQDate gives no valid date
    // for it.
    if (v.isString()) {
        if (!parseDateText(v.stringValue(), &d))
            raise(errTypeMismatch);
        return d;
    }
    d = numberOf(v).toDouble();
    if (!toQDate(d).isValid())
        raise(errOverflow);
    return d;
}

double Val(const QString& text)
{
    return detail::leadingNumber(text);
}

double Val(const Variant& v)
{
    // Any other value becomes text through CStr first, so Val(True) reads "True" and gives 0, and
    // a Double is read back from its 15-digit text.
    if (v.isNull())
        raise(errInvalidUseOfNull);
    return Val(CStr(v));
}

QString Str(const Variant& v)
{
    // Boolean and Date return CStr's text without the leading blank. A String goes through CDbl
    // first, so Str("abc") raises Type mismatch.
    switch (v.type()) {
    case VarType::Null:
        raise(errInvalidUseOfNull);
    case VarType::Boolean:
    case VarType::Date:
        return CStr(v);
    case VarType::String:
        return Str(Variant(CDbl(v)));
    default:
        break;
    }
    // Empty counts as "0". A zero before the point is dropped, and a blank is added unless the
    // text is negative: -0.25 gives "-.25", 0 gives " 0", and 3 gives " 3".
    QString s = v.isEmpty() ? QStringLiteral("0") : CStr(v);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s.startsWith(QLatin1Char('-')) ? s : QLatin1Char(' ') + s;
}

bool IsNull(const Variant& v)
{
    return v.isNull();
}
bool IsEmpty(const Variant& v)
{
    return v.isEmpty();
}

bool IsNumeric(const Variant& v)
{
    // Empty counts as numeric and a Date does not, because isNumber excludes Date. A text counts
    // only when parseNumberText returns Ok, so a number text too large to hold is not numeric.
    if (v.isNumber() || v.isEmpty())
        return true;
    if (!v.isString())
        return false;
    double d;
    return detail::parseNumberText(v.stringValue(), &d) == detail::NumberTextResult::Ok;
}

bool IsDate(const Variant& v)
{
    if (v.type() == VarType::Date)
        return true;
    double d;
    return v.isString() && parseDateText(v.stringValue(), &d);
}

// ---- equality -------------------------------------------------------------------

namespace {

// Used only by the assertion in operator==. Unlike IsNumeric, it includes Date and excludes Empty
// and texts.
bool isNumeric(const Variant& v)
{
    return v.isNumber() || v.type() == VarType::Date;
}

} // namespace

bool operator==(const Variant& a, const Variant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    if (a.isEmpty() && b.isEmpty())
        return true;
    // Empty takes the kind of the other side. Beside a text it counts as one, so Empty = "" is
    // True through CStr; beside a number it reaches numberOf as 0.
    const bool aText = a.isString() || (a.isEmpty() && b.isString());
    const bool bText = b.isString() || (b.isEmpty() && a.isString());
    if (aText && bText)
        return CStr(a) == CStr(b);
    if (aText != bText)
        return false; // a number never equals a text
    Q_ASSERT(isNumeric(a) || a.isEmpty());
    const Number x = numberOf(a), y = numberOf(b);
    const bool exactX = x.kind == Number::Int || x.kind == Number::Cur;
    const bool exactY = y.kind == Number::Int || y.kind == Number::Cur;
    // Two exact kinds are compared in ten-thousandths with 128-bit integers, so Integer 2 equals
    // Currency 2 (20000 each) without any rounding. Any pairing with Single, Double or Date
    // compares doubles.
    if (exactX && exactY) {
        const Int128 rx = x.kind == Number::Int ? static_cast<Int128>(x.i) * 10000 : x.c.raw();
        const Int128 ry = y.kind == Number::Int ? static_cast<Int128>(y.i) * 10000 : y.c.raw();
        return rx == ry;
    }
    return x.toDouble() == y.toDouble();
}

bool Variant::sameAs(const Variant& o) const
{
    // No conversion takes place here: Integer 1 and Long 1 differ. Floating members use ==, so 0
    // matches -0 and NaN never matches itself.
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case VarType::Empty:
    case VarType::Null:
        return true;
    case VarType::Boolean:
        return m_v.b == o.m_v.b;
    case VarType::Byte:
        return m_v.by == o.m_v.by;
    case VarType::Integer:
        return m_v.i == o.m_v.i;
    case VarType::Long:
        return m_v.l == o.m_v.l;
    case VarType::Single:
        return m_v.f == o.m_v.f;
    case VarType::Double:
    case VarType::Date:
        return m_v.d == o.m_v.d;
    case VarType::Currency:
        return m_v.c == o.m_v.c;
    case VarType::String:
        return m_s == o.m_s;
    }
    return false;
}

QString Variant::debugText() const
{
    switch (m_type) {
    case VarType::Empty:
        return QStringLiteral("Empty");
    case VarType::Null:
        return QStringLiteral("Null");
    case VarType::Boolean:
        return QStringLiteral("Boolean(%1)").arg(CStr(*this));
    case VarType::Byte:
        return QStringLiteral("Byte(%1)").arg(CStr(*this));
    case VarType::Integer:
        return QStringLiteral("Integer(%1)").arg(CStr(*this));
    case VarType::Long:
        return QStringLiteral("Long(%1)").arg(CStr(*this));
    case VarType::Single:
        return QStringLiteral("Single(%1)").arg(CStr(*this));
    case VarType::Double:
        return QStringLiteral("Double(%1)").arg(CStr(*this));
    case VarType::Currency:
        return QStringLiteral("Currency(%1)").arg(CStr(*this));
    case VarType::Date:
        // Date shows its raw day number with 17 significant digits instead of a date text, so
        // dates that differ by a tiny fraction show different texts.
        return QStringLiteral("Date(%1)").arg(m_v.d, 0, 'g', 17);
    case VarType::String:
        return QStringLiteral("String(\"%1\")").arg(m_s);
    }
    return QString();
}

std::ostream& operator<<(std::ostream& os, const Variant& v)
{
    return os << v.debugText().toStdString();
}

} // namespace vb
