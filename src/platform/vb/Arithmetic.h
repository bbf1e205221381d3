#pragma once
// Typed arithmetic as the run time does it: a 16-bit Integer or 32-bit Long result
// that does not fit, and a Single or Double result beyond the type's range, raise
// "Overflow" (6) instead of wrapping or becoming infinite. Division by zero raises
// "Division by zero" (11); 0 / 0 raises "Overflow", as in the run time.
//
// The free functions work on the plain C++ types; Integer, Long and Single wrap them
// for code that keeps such variables:
//     vb::Integer count = 0;  count += 1;  qint16 n = count.value();

#include <QtGlobal>
#include <compare>

namespace vb {

qint16 addInteger(qint16 a, qint16 b);
qint16 subInteger(qint16 a, qint16 b);
qint16 mulInteger(qint16 a, qint16 b);
qint16 negInteger(qint16 a);
qint16 intDivInteger(qint16 a, qint16 b); // the "\" operator: truncates toward zero
qint16 modInteger(qint16 a, qint16 b);    // Mod: the sign of the dividend

qint32 addLong(qint32 a, qint32 b);
qint32 subLong(qint32 a, qint32 b);
qint32 mulLong(qint32 a, qint32 b);
qint32 negLong(qint32 a);
qint32 intDivLong(qint32 a, qint32 b);
qint32 modLong(qint32 a, qint32 b);

float addSingle(float a, float b);
float subSingle(float a, float b);
float mulSingle(float a, float b);
float divSingle(float a, float b);

double addDouble(double a, double b);
double subDouble(double a, double b);
double mulDouble(double a, double b);
double divDouble(double a, double b);

// Narrowing with a range check (no rounding): Overflow when the value does not fit.
qint16 toInteger(qint64 v);
qint32 toLong(qint64 v);
float toSingle(double v);

namespace detail {
// The operators of a checked variable type D holding a T; every result goes through
// Ops, which raises Overflow instead of wrapping.
template <typename D, typename T, typename Ops> class Checked
{
public:
    constexpr T value() const { return m_v; }

    friend D operator+(D a, D b) { return D::raw(Ops::add(a.m_v, b.m_v)); }
    friend D operator-(D a, D b) { return D::raw(Ops::sub(a.m_v, b.m_v)); }
    friend D operator*(D a, D b) { return D::raw(Ops::mul(a.m_v, b.m_v)); }
    D operator-() const { return D::raw(Ops::neg(m_v)); }
    D& operator+=(D b) { return self() = self() + b; }
    D& operator-=(D b) { return self() = self() - b; }
    D& operator*=(D b) { return self() = self() * b; }
    friend bool operator==(D a, D b) { return a.m_v == b.m_v; }
    friend auto operator<=>(D a, D b) { return a.m_v <=> b.m_v; }

protected:
    constexpr Checked() = default;
    T m_v{};

private:
    D& self() { return static_cast<D&>(*this); }
};

struct IntegerOps
{
    static qint16 add(qint16 a, qint16 b) { return addInteger(a, b); }
    static qint16 sub(qint16 a, qint16 b) { return subInteger(a, b); }
    static qint16 mul(qint16 a, qint16 b) { return mulInteger(a, b); }
    static qint16 neg(qint16 a) { return negInteger(a); }
};
struct LongOps
{
    static qint32 add(qint32 a, qint32 b) { return addLong(a, b); }
    static qint32 sub(qint32 a, qint32 b) { return subLong(a, b); }
    static qint32 mul(qint32 a, qint32 b) { return mulLong(a, b); }
    static qint32 neg(qint32 a) { return negLong(a); }
};
struct SingleOps
{
    static float add(float a, float b) { return addSingle(a, b); }
    static float sub(float a, float b) { return subSingle(a, b); }
    static float mul(float a, float b) { return mulSingle(a, b); }
    static float neg(float a) { return -a; }
};
} // namespace detail

// A 16-bit Integer variable; built from any whole number with a range check.
class Integer : public detail::Checked<Integer, qint16, detail::IntegerOps>
{
public:
    Integer() = default;
    Integer(qint64 v) { m_v = toInteger(v); }
    static Integer raw(qint16 v) { return Integer(v); }
    friend Integer intDiv(Integer a, Integer b) { return intDivInteger(a.value(), b.value()); }
    friend Integer mod(Integer a, Integer b) { return modInteger(a.value(), b.value()); }
};

// A 32-bit Long variable.
class Long : public detail::Checked<Long, qint32, detail::LongOps>
{
public:
    Long() = default;
    Long(qint64 v) { m_v = toLong(v); }
    static Long raw(qint32 v) { return Long(v); }
    friend Long intDiv(Long a, Long b) { return intDivLong(a.value(), b.value()); }
    friend Long mod(Long a, Long b) { return modLong(a.value(), b.value()); }
};

// A Single variable: every result is rounded to single precision.
class Single : public detail::Checked<Single, float, detail::SingleOps>
{
public:
    Single() = default;
    Single(double v) { m_v = toSingle(v); }
    static Single raw(float v) { return Single(static_cast<double>(v)); }
    friend Single operator/(Single a, Single b) { return raw(divSingle(a.value(), b.value())); }
    Single& operator/=(Single b) { return *this = *this / b; }
};

} // namespace vb
