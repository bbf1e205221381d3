/*
 * Implements the checked arithmetic declared in Arithmetic.h. Whole-number add, subtract and
 * multiply compute in the target type with the compiler's overflow builtins and raise instead of
 * wrapping. Division and Mod check the divisor before dividing. Floating results are computed
 * first and then rejected when they are not finite. The typed entry points only pick an
 * instantiation, and the narrowing functions compare against the target range before casting.
 */
#include "platform/vb/Arithmetic.h"

#include "platform/vb/Variant.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace vb {

namespace {

template <typename T> T checkedAdd(T a, T b)
{
    T r;
    // The builtin reports whether the exact sum fits in T; for qint16, 32767 + 1 raises instead of
    // giving -32768.
    if (__builtin_add_overflow(a, b, &r))
        raise(errOverflow);
    return r;
}
template <typename T> T checkedSub(T a, T b)
{
    T r;
    if (__builtin_sub_overflow(a, b, &r))
        raise(errOverflow);
    return r;
}
template <typename T> T checkedMul(T a, T b)
{
    T r;
    if (__builtin_mul_overflow(a, b, &r))
        raise(errOverflow);
    return r;
}
template <typename T> T checkedIntDiv(T a, T b)
{
    if (b == 0)
        raise(errDivisionByZero);
    if (a == std::numeric_limits<T>::min() && b == -1)
        raise(errOverflow);
    return static_cast<T>(a / b);
}
template <typename T> T checkedMod(T a, T b)
{
    if (b == 0)
        raise(errDivisionByZero);
    // Any value Mod -1 is 0, and returning early avoids evaluating minimum % -1, which is
    // undefined behaviour in C++.
    if (b == -1)
        return 0;
    return static_cast<T>(a % b);
}
template <typename F> F checkedResult(F r)
{
    // Both infinity and NaN raise; for doubles, 1e308 * 10 becomes infinite and so raises
    // Overflow.
    if (!std::isfinite(r))
        raise(errOverflow);
    return r;
}
template <typename F> F checkedDiv(F a, F b)
{
    if (b == 0)
        raise(a == 0 ? errOverflow : errDivisionByZero);
    return checkedResult(a / b);
}

} // namespace

qint16 addInteger(qint16 a, qint16 b)
{
    return checkedAdd(a, b);
}
qint16 subInteger(qint16 a, qint16 b)
{
    return checkedSub(a, b);
}
qint16 mulInteger(qint16 a, qint16 b)
{
    return checkedMul(a, b);
}
qint16 negInteger(qint16 a)
{
    // Negation is written as 0 - a so that negating -32768 (or the Long minimum) raises rather
    // than wrapping to itself.
    return checkedSub<qint16>(0, a);
}
qint16 intDivInteger(qint16 a, qint16 b)
{
    return checkedIntDiv(a, b);
}
qint16 modInteger(qint16 a, qint16 b)
{
    return checkedMod(a, b);
}

qint32 addLong(qint32 a, qint32 b)
{
    return checkedAdd(a, b);
}
qint32 subLong(qint32 a, qint32 b)
{
    return checkedSub(a, b);
}
qint32 mulLong(qint32 a, qint32 b)
{
    return checkedMul(a, b);
}
qint32 negLong(qint32 a)
{
    return checkedSub<qint32>(0, a);
}
qint32 intDivLong(qint32 a, qint32 b)
{
    return checkedIntDiv(a, b);
}
qint32 modLong(qint32 a, qint32 b)
{
    return checkedMod(a, b);
}

float addSingle(float a, float b)
{
    return checkedResult(a + b);
}
float subSingle(float a, float b)
{
    return checkedResult(a - b);
}
float mulSingle(float a, float b)
{
    return checkedResult(a * b);
}
float divSingle(float a, float b)
{
    return checkedDiv(a, b);
}

double addDouble(double a, double b)
{
    return checkedResult(a + b);
}
double subDouble(double a, double b)
{
    return checkedResult(a - b);
}
double mulDouble(double a, double b)
{
    return checkedResult(a * b);
}
double divDouble(double a, double b)
{
    return checkedDiv(a, b);
}

qint16 toInteger(qint64 v)
{
    // The comparison is done in qint64 before the cast, so 40000 raises instead of becoming
    // -25536.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        raise(errOverflow);
    return static_cast<qint16>(v);
}

qint32 toLong(qint64 v)
{
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        raise(errOverflow);
    return static_cast<qint32>(v);
}

float toSingle(double v)
{
    // NaN and infinities raise as well; values closer to zero than the smallest float are not
    // rejected.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX))
        raise(errOverflow);
    return static_cast<float>(v);
}

} // namespace vb
