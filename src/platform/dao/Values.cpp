// Field values: how each DAO type is kept in SQLite, conversions on
// assignment, default values, and the text order of the indexes.

#include "platform/dao/SqlValues.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace dao::detail {

// Values are equal only when their kinds match, so Int 1 and Real 1.0 differ; within one kind the
// stored payload is compared.
bool SqlValue::operator==(const SqlValue& o) const
{
    if (kind != o.kind)
        return false;
    switch (kind) {
    case Null:
        return true;
    case Int:
        return i == o.i;
    case Real:
        // Two NaNs count as equal here although NaN != NaN in C++, so a real read back as NaN
        // still matches the value it was written from.
        return d == o.d || (std::isnan(d) && std::isnan(o.d));
    case Text:
    case Blob:
        return bytes == o.bytes;
    }
    return false;
}

// ---- the text order ---------------------------------------------------------------------
//
// Text in indexes orders and matches without regard to letter case: blanks
// come before punctuation, punctuation before digits and digits before
// letters; accented Latin letters sort with their base letter and after it
// when all else is equal. Two texts compare equal only when they are the same
// text apart from letter case. The order is stored in every index of every
// database file: it must never change.

namespace {

constexpr int kAsciiWeights = 128;

// Primary weights for the 128 ASCII codes, built at compile time: control codes and the blank keep
// their own code, the other punctuation is packed into one run after them, then come digits, then
// letters, each upper- and lower-case pair sharing one weight.
struct WeightTable
{
    int w[kAsciiWeights];
    constexpr WeightTable() : w()
    {
        for (int c = 0; c < 32; ++c)
            w[c] = c;
        w[32] = 32;
        for (int c = 33; c <= 47; ++c)
            w[c] = c; // ! " # $ % & ' ( ) * + , - . /
        // Punctuation outside 33..47 continues the run from 48 on, so ':' gets 48 and '@' gets 54,
        // still below every digit.
        for (int c = 58; c <= 64; ++c)
            w[c] = 48 + (c - 58); // : ; < = > ? @
        for (int c = 91; c <= 96; ++c)
            w[c] = 55 + (c - 91); // [ \ ] ^ _ `
        for (int c = 123; c <= 126; ++c)
            w[c] = 61 + (c - 123); // { | } ~
        w[127] = 65;
        for (int c = '0'; c <= '9'; ++c)
            w[c] = 66 + (c - '0');
        // For example 'C' and 'c' both get 78 (76 + 2), above every digit, whose weights run from
        // 66 for '0' to 75 for '9'.
        for (int c = 'A'; c <= 'Z'; ++c) {
            w[c] = 76 + (c - 'A');
            w[c + 32] = 76 + (c - 'A');
        }
    }
};

constexpr WeightTable kWeights;

// Primary weight of one code point.
int primaryWeight(char32_t c)
{
    if (c < 128)
        return kWeights.w[c];
    // Beyond ASCII the code point is case-folded first, and a fold that lands in ASCII takes that
    // character's weight.
    const char32_t folded = QChar::toCaseFolded(c);
    if (folded < 128)
        return kWeights.w[folded];
    // Otherwise a decomposition whose first character is an ASCII letter gives that base letter's
    // weight, so 'é', which decomposes to 'e' plus an accent, weighs 80 like 'e' and 'E'.
    const QString decomposition = QChar::decomposition(folded);
    if (!decomposition.isEmpty()) {
        const char16_t base = decomposition.at(0).unicode();
        if (base < 128 && ((base >= 'a' && base <= 'z') || (base >= 'A' && base <= 'Z')))
            return kWeights.w[base];
    }
    // Any other code point weighs 1000 plus its folded value, above every ASCII weight, so such
    // characters follow letters and order among themselves by folded code point.
    return 1000 + static_cast<int>(folded);
}

// Compares by code point rather than byte: first by primary weight, then by length in code points,
// and only when both tie by case-folded code point, which puts 'e' (0x65) before 'é' (0xE9) while
// 'E' and 'e' still tie.
int compareSlow(const char* a, int na, const char* b, int nb)
{
    const QList<uint> ua = QString::fromUtf8(a, na).toUcs4();
    const QList<uint> ub = QString::fromUtf8(b, nb).toUcs4();
    const qsizetype n = std::min(ua.size(), ub.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = primaryWeight(ua[i]);
        const int wb = primaryWeight(ub[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (ua.size() != ub.size())
        return ua.size() < ub.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const uint fa = QChar::toCaseFolded(ua[i]);
        const uint fb = QChar::toCaseFolded(ub[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return 0;
}

// SQLite's collation callback: the lengths are byte counts of the UTF-8 texts, and the unused
// first argument is the user data, registered as nullptr.
int collate(void*, int na, const void* pa, int nb, const void* pb)
{
    return compareText(static_cast<const char*>(pa), na, static_cast<const char*>(pb), nb);
}

} // namespace

// ASCII fast path: bytes are compared by table weight in place, and a byte with the high bit set
// reached before any difference hands both whole texts to compareSlow; "Ab" against "aB" ties at
// each position and in length, giving 0.
int compareText(const char* a, int na, const char* b, int nb)
{
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80)
            return compareSlow(a, na, b, nb);
        const int wa = kWeights.w[ca];
        const int wb = kWeights.w[cb];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // A non-ASCII byte in the longer text's tail also goes to compareSlow, so a text holding
    // multi-byte UTF-8 is never ordered by byte length.
    for (int i = n; i < na; ++i)
        if (static_cast<unsigned char>(a[i]) & 0x80)
            return compareSlow(a, na, b, nb);
    for (int i = n; i < nb; ++i)
        if (static_cast<unsigned char>(b[i]) & 0x80)
            return compareSlow(a, na, b, nb);
    // Only all-ASCII texts reach here; when one is a prefix of the other by weight the shorter
    // sorts first, so "ab" comes before "ABC".
    if (na != nb)
        return na < nb ? -1 : 1;
    return 0;
}

void registerCollation(sqlite3* db)
{
    // SQLite refuses statements that use a collation not registered on the connection, so each
    // connection needs this before touching a column that columnDecl declared with DAOTEXT.
    sqlite3_create_collation_v2(db, "DAOTEXT", SQLITE_UTF8, nullptr, &collate, nullptr);
}

// ---- names --------------------------------------------------------------------------------

bool sameName(const QString& a, const QString& b)
{
    // Names match ignoring case only; unlike compareNames there is no case-sensitive tiebreak.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int compareNames(const QString& a, const QString& b)
{
    // Orders ignoring case, then breaks ties case-sensitively, so "Name" and "name" get a fixed
    // order while still sorting next to each other.
    const int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0)
        return c;
    return a.compare(b, Qt::CaseSensitive);
}

// Makes an SQL identifier: each embedded double quote is doubled and the whole is wrapped in
// quotes, so a"b becomes "a""b".
QByteArray quoteId(const QByteArray& id)
{
    QByteArray q = id;
    q.replace('"', "\"\"");
    return '"' + q + '"';
}

// ---- types ---------------------------------------------------------------------------------

bool validType(int type)
{
    return (type >= dbBoolean && type <= dbMemo) || type == dbGUID;
}

// Storage size in bytes for each fixed-size type; text and binary report the declared size, and
// any type not listed gives 0.
int sizeOfType(int type, int declared)
{
    switch (type) {
    case dbBoolean:
    case dbByte:
        return 1;
    case dbInteger:
        return 2;
    case dbLong:
    case dbSingle:
        return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate:
        return 8;
    case dbBinary:
    case dbText:
        return declared;
    case dbGUID:
        return 16;
    default:
        return 0;
    }
}

// Declared SQLite column type for each DAO type; text-like types use the DAOTEXT collation so
// their indexes order by compareText, and any type not listed is stored as BLOB.
QByteArray columnDecl(int type)
{
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
    case dbCurrency:
        return "INTEGER";
    case dbSingle:
    case dbDouble:
    case dbDate:
        return "REAL";
    case dbText:
    case dbMemo:
    case dbGUID:
        return "TEXT COLLATE DAOTEXT";
    default:
        return "BLOB";
    }
}

namespace {

// Turns a stored value into a variant by its storage kind alone; blob bytes become one character
// each through Latin-1, the mapping toSql reverses with toLatin1.
vb::Variant rawVariant(const SqlValue& v)
{
    switch (v.kind) {
    case SqlValue::Null:
        return vb::Variant::Null();
    case SqlValue::Int:
        return vb::Variant(static_cast<long long>(v.i));
    case SqlValue::Real:
        return vb::Variant::fromDouble(v.d);
    case SqlValue::Text:
        return vb::Variant::fromString(QString::fromUtf8(v.bytes));
    case SqlValue::Blob:
        return vb::Variant::fromString(QString::fromLatin1(v.bytes));
    }
    return vb::Variant::Null();
}

// Dates the engine accepts: 1 January 100 to 31 December 9999.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958466.0;

} // namespace

// Reads a stored value back for a column type: a value whose kind and range fit the type converts
// directly, while anything else, such as Int 300 in a dbByte column or text in a dbLong column,
// falls to the conversion at the end.
vb::Variant toVariant(const SqlValue& v, int type)
{
    if (v.kind == SqlValue::Null)
        return vb::Variant::Null();
    switch (type) {
    case dbBoolean:
        if (v.kind == SqlValue::Int)
            return vb::Variant::fromBoolean(v.i != 0);
        break;
    case dbByte:
        if (v.kind == SqlValue::Int && v.i >= 0 && v.i <= 255)
            return vb::Variant::fromByte(static_cast<quint8>(v.i));
        break;
    case dbInteger:
        if (v.kind == SqlValue::Int && v.i >= -32768 && v.i <= 32767)
            return vb::Variant::fromInteger(static_cast<qint16>(v.i));
        break;
    case dbLong:
        if (v.kind == SqlValue::Int && v.i >= std::numeric_limits<qint32>::min() &&
            v.i <= std::numeric_limits<qint32>::max())
            return vb::Variant::fromLong(static_cast<qint32>(v.i));
        break;
    case dbCurrency:
        if (v.kind == SqlValue::Int)
            return vb::Variant::fromCurrency(vb::Currency::fromRaw(v.i));
        break;
    case dbSingle:
        if (v.kind == SqlValue::Real)
            return vb::Variant::fromSingle(static_cast<float>(v.d));
        if (v.kind == SqlValue::Int)
            return vb::Variant::fromSingle(static_cast<float>(v.i));
        break;
    case dbDouble:
        if (v.kind == SqlValue::Real)
            return vb::Variant::fromDouble(v.d);
        if (v.kind == SqlValue::Int)
            return vb::Variant::fromDouble(static_cast<double>(v.i));
        break;
    case dbDate:
        if (v.kind == SqlValue::Real)
            return vb::Variant::fromDate(v.d);
        if (v.kind == SqlValue::Int)
            return vb::Variant::fromDate(static_cast<double>(v.i));
        break;
    case dbText:
    case dbMemo:
    case dbGUID:
        if (v.kind == SqlValue::Text)
            return vb::Variant::fromString(QString::fromUtf8(v.bytes));
        break;
    case dbBinary:
    case dbLongBinary:
        if (v.kind == SqlValue::Blob)
            return vb::Variant::fromString(QString::fromLatin1(v.bytes));
        break;
    default:
        break;
    }
    // A value stored by something else than this layer: convert as well as it goes.
    const vb::Variant raw = rawVariant(v);
    // convertToField's result is used only when it neither overflows nor throws DaoError;
    // otherwise the raw value is returned unchanged instead of failing the read.
    try {
        bool overflow = false;
        vb::Variant c = convertToField(raw, type, &overflow);
        return overflow ? raw : c;
    } catch (const DaoError&) {
        return raw;
    }
}

// Null and Empty both store as SQL NULL; a type not listed below also stores NULL.
SqlValue toSql(const vb::Variant& v, int type)
{
    if (v.isNull() || v.isEmpty())
        return SqlValue::null();
    switch (type) {
    case dbBoolean:
        // Booleans store as -1 for true and 0 for false; toVariant reads any nonzero integer back
        // as true.
        return SqlValue::integer(v.booleanValue() ? -1 : 0);
    case dbByte:
        return SqlValue::integer(v.byteValue());
    case dbInteger:
        return SqlValue::integer(v.integerValue());
    case dbLong:
        return SqlValue::integer(v.longValue());
    case dbCurrency:
        // Currency is kept as its raw integer, which toVariant turns back with fromRaw; a single
        // is widened to a real below.
        return SqlValue::integer(v.currencyValue().raw());
    case dbSingle:
        return SqlValue::real(static_cast<double>(v.singleValue()));
    case dbDouble:
        return SqlValue::real(v.doubleValue());
    case dbDate:
        return SqlValue::real(v.dateValue());
    case dbText:
    case dbMemo:
    case dbGUID:
        return SqlValue::text(v.stringValue().toUtf8());
    case dbBinary:
    case dbLongBinary:
        return SqlValue::blob(v.stringValue().toLatin1());
    default:
        return SqlValue::null();
    }
}

// Overflow does not throw: *overflow is set and the input comes back unchanged, so each caller
// chooses between keeping the raw value and giving Null.
vb::Variant convertToField(const vb::Variant& v, int type, bool* overflow)
{
    *overflow = false;
    if (v.isNull() || v.isEmpty())
        return vb::Variant::Null();
    try {
        switch (type) {
        case dbBoolean:
            return vb::Variant::fromBoolean(vb::CBool(v));
        case dbByte:
            return vb::Variant::fromByte(vb::CByte(v));
        case dbInteger:
            return vb::Variant::fromInteger(vb::CInt(v));
        case dbLong:
            return vb::Variant::fromLong(vb::CLng(v));
        case dbCurrency:
            return vb::Variant::fromCurrency(vb::CCur(v));
        case dbSingle:
            return vb::Variant::fromSingle(vb::CSng(v));
        case dbDouble: {
            const double d = vb::CDbl(v);
            // An infinite or NaN double counts as overflow.
            if (!std::isfinite(d)) {
                *overflow = true;
                return v;
            }
            return vb::Variant::fromDouble(d);
        }
        case dbDate: {
            const double d = vb::CDate(v);
            // Written as a negated in-range test so a NaN date fails it too; the upper bound is
            // exclusive.
            if (!(d >= kMinDate && d < kMaxDate)) {
                *overflow = true;
                return v;
            }
            return vb::Variant::fromDate(d);
        }
        case dbText:
        case dbMemo:
        case dbGUID:
        case dbBinary:
        case dbLongBinary:
            return vb::Variant::fromString(vb::CStr(v));
        default:
            // A type with no conversion here throws errDataConversion, which the first handler
            // below passes on unchanged.
            throw DaoError::make(errDataConversion);
        }
    } catch (const DaoError&) {
        throw;
    } catch (const vb::RuntimeError& e) {
        // A run-time overflow is reported through *overflow like the checks above; any other
        // run-time error becomes errDataConversion.
        if (e.number() == vb::errOverflow) {
            *overflow = true;
            return v;
        }
        throw DaoError::make(errDataConversion);
    }
}

// Expression forms are tried in order: empty or Null, a quoted string, True/Yes/On, False/No/Off,
// a #date#, a number, and finally the bare text as a string.
vb::Variant evaluateDefault(const QString& expression, int type)
{
    const QString e = expression.trimmed();
    if (e.isEmpty() || e.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        return vb::Variant::Null();
    vb::Variant value;
    if (e.size() >= 2 && e.startsWith(QLatin1Char('"')) && e.endsWith(QLatin1Char('"'))) {
        QString inner = e.mid(1, e.size() - 2);
        // Inside the quotes a doubled quote stands for one, so the expression "a""b" yields a"b.
        inner.replace(QLatin1String("\"\""), QLatin1String("\""));
        value = vb::Variant::fromString(inner);
    } else if (e.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               e.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
               e.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0) {
        value = vb::Variant::fromBoolean(true);
    } else if (e.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
               e.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0 ||
               e.compare(QLatin1String("Off"), Qt::CaseInsensitive) == 0) {
        value = vb::Variant::fromBoolean(false);
    } else if (e.size() >= 2 && e.startsWith(QLatin1Char('#')) && e.endsWith(QLatin1Char('#'))) {
        value = vb::Variant::fromString(e.mid(1, e.size() - 2));
        // Text between # signs that is not a date makes the whole default Null rather than a
        // string.
        if (!vb::IsDate(value))
            return vb::Variant::Null();
        value = vb::Variant::fromDate(vb::CDate(value));
    } else if (vb::IsNumeric(vb::Variant::fromString(e))) {
        // Numeric text is read as a double before the field conversion, so "300" for a dbByte
        // field reaches convertToField as Double 300.
        value = vb::Variant::fromDouble(vb::CDbl(vb::Variant::fromString(e)));
    } else {
        value = vb::Variant::fromString(e);
    }
    try {
        bool overflow = false;
        vb::Variant c = convertToField(value, type, &overflow);
        // A default that overflows the field or fails to convert yields Null instead of an error.
        return overflow ? vb::Variant::Null() : c;
    } catch (const DaoError&) {
        return vb::Variant::Null();
    }
}

} // namespace dao::detail
