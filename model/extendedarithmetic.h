#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "wideinteger.h"

namespace tessora {

// A number in the x87 extended format: a 64-bit significand with an explicit
// leading bit and a wide exponent. value = significand * 2^exponent; zero has
// significand 0.
struct Extended
{
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;

    static Extended fromDouble(double x);
    // The extended number nearest to numerator / denominator (both positive),
    // as a compiler of the x87 era folds a decimal constant such as 0.6.
    static Extended nearestQuotient(std::uint64_t numerator, std::uint64_t denominator);
};

// The arithmetic of the calculations, bit for bit as an x87 FPU at extended
// precision computes it: the exact result is rounded to a 64-bit significand
// (ties to even) and, where a double is kept, rounded once more to a double.
// Everything is done in 64-bit integers, so the result is the same on every
// compiler and processor, whether or not it has an extended long double; the
// hardware's own double is taken only where it is provably the same.
//
// Errors are thrown as CalculationError: division of a nonzero number by zero,
// invalid operations (0/0, inf - inf, inf * 0, NaN to an integer) and overflow
// of the double or currency range.
namespace x87 {

double multiply(double a, double b);
double divide(double a, double b);
double add(double a, double b);
double multiply(const Extended &a, double b);

// These operations, and the currency ones below but for divideCurrency, are
// made of these two halves, exposed so that the tests can hold them against
// each other. `shortcut` returns the long way's result where it is provably
// found at less cost (mostly the hardware's double), and nothing otherwise
// (nor for any operand or result that is zero, subnormal, infinite, NaN or
// near the ends of the range); `reference` always takes the long way through
// integers.
// The shortcuts are defined below, so that callers in a hot loop inline them.
namespace shortcut {
std::optional<double> multiply(double a, double b);
std::optional<double> divide(double a, double b);
std::optional<double> add(double a, double b);
std::optional<double> multiply(const Extended &a, double b);
std::optional<double> currencyToDouble(std::int64_t count);
std::optional<std::int64_t> toCurrency(double x);
std::optional<std::int64_t> multiplyCurrency(std::int64_t count, double x);
} // namespace shortcut
namespace reference {
double multiply(double a, double b);
double divide(double a, double b);
double add(double a, double b);
double multiply(const Extended &a, double b);
double currencyToDouble(std::int64_t count);
std::int64_t toCurrency(double x);
std::int64_t multiplyCurrency(std::int64_t count, double x);
} // namespace reference

// Currency is a signed count of ten-thousandths.
std::int64_t toCurrency(double x);                           // x * 10000, to a whole count
std::int64_t multiplyCurrency(std::int64_t count, double x); // count * x, to a whole count
std::int64_t divideCurrency(std::int64_t count, double x);   // count / x, to a whole count
std::int64_t addCurrency(std::int64_t a, std::int64_t b);    // exact, overflow checked
std::int64_t integerToCurrency(std::int64_t n);              // exact, overflow checked
double currencyToDouble(std::int64_t count);                 // the double nearest count / 10000

// The shortcuts. The x87 result is the exact value v rounded to 64 bits, then
// to 53; the hardware's r = a op b is v rounded to 53 bits once, to nearest.
// The extended format holds every double and every midpoint between two, so
// the first rounding never crosses one: the results differ only where it lands
// on a midpoint next to r, when v is within 2^-12 ulp(r) of it. So r is the
// x87 result when v keeps clear of the midpoints,
//     |v - r| < (1/2 - 2^-11) ulp(r)    (2^-11 leaves a margin),
// or lies on one, which both round to even. (Below a power of two r the
// spacing halves, but a midpoint reached there ties back to r.) Each shortcut
// finds v - r exactly and declines all other cases, as well as any operand or
// result that is zero, subnormal, infinite, NaN or near the ends of the range,
// where the long way raises its errors.
//
// This needs arithmetic in double precision rounding to nearest: C++'s
// default, which nothing here changes. Where the compiler evaluates in a wider
// format, there is no shortcut.
namespace detail {

constexpr bool kDoublePrecision = FLT_EVAL_METHOD == 0;

constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kExponent = std::uint64_t{0x7ff} << 52;

inline int biasedExponent(std::uint64_t bits)
{
    return static_cast<int>((bits >> 52) & 0x7ff);
}

// Neither zero, subnormal, infinite nor NaN.
inline bool isNormal(int biased)
{
    return biased >= 1 && biased <= 2046;
}
// The same for a double's bits, in one comparison: the exponent field, moved
// to the top, lies from 1 to 2046.
inline bool isNormalBits(std::uint64_t bits)
{
    constexpr std::uint64_t lowest = std::uint64_t{1} << 53;
    return (bits << 1) - lowest < 2046 * lowest;
}

// Given |v - r| = distance and ulp(r) / 2 = half, in one unit.
template <class T> bool isX87Result(T distance, T half)
{
    return distance < half - half / 1024 || distance == half;
}

// The 53 bits of a normal double's significand, as an integer.
inline std::uint64_t significandOf(std::uint64_t bits)
{
    return (bits & kFraction) | (kFraction + 1);
}

// |d| for d a two's-complement difference.
inline std::uint64_t magnitude(std::uint64_t d)
{
    return (d >> 63) != 0 ? std::uint64_t{0} - d : d;
}

// The whole number nearest +-m * 2^-s, ties to even, for m < 2^63 and s from
// 0 to 63: what the long way rounds a product to when it is exact in 63 bits,
// and so exact in the extended format too. Fits an int64 as m does.
inline std::int64_t nearestWhole(bool negative, std::uint64_t m, int s)
{
    const std::uint64_t unit = std::uint64_t{1} << s;
    std::uint64_t whole = m >> s;
    const std::uint64_t twiceRest = (m & (unit - 1)) << 1;
    whole += twiceRest > unit || (twiceRest == unit && (whole & 1) != 0) ? 1 : 0;
    const auto n = static_cast<std::int64_t>(whole);
    return negative ? -n : n;
}

[[noreturn]] void raiseOverflow();

} // namespace detail

inline std::optional<double> shortcut::multiply(double a, double b)
{
    using namespace detail;
    if (!kDoublePrecision)
        return std::nullopt;
    const double r = a * b;
    const auto x = std::bit_cast<std::uint64_t>(a);
    const auto y = std::bit_cast<std::uint64_t>(b);
    const auto z = std::bit_cast<std::uint64_t>(r);
    if (!isNormalBits(x) || !isNormalBits(y) || !isNormalBits(z))
        return std::nullopt;
    // A product of at most 64 significant bits (53 - trailing zeros each) is
    // exact in the extended format, so the x87 rounds it once, to r. Ratios,
    // constants and weights are short numbers.
    constexpr std::uint64_t hidden = kFraction + 1;
    if (std::countr_zero(x | hidden) + std::countr_zero(y | hidden) >= 42)
        return r;
    // v = ma * mb * 2^(ea + eb) and r = mr * 2^(ea + eb + s): s is 53 where
    // the product has 106 bits and 52 where it has 105, one more where r
    // rounded up to a power of two. In that case v lies above the midpoint
    // below r, so r is the x87 result; the test below, made with the smaller
    // s, then takes r or declines, both right.
    const wide::U128 p = wide::multiply(significandOf(x), significandOf(y));
    const int s = 52 + static_cast<int>(p.hi >> 41);
    // d = (v - r) / 2^(ea + eb) is below 2^s in magnitude, so its low 64 bits
    // are all of it although the product has up to 106.
    const std::uint64_t d = p.lo - (significandOf(z) << s);
    if (isX87Result(magnitude(d), std::uint64_t{1} << (s - 1)))
        return r;
    return std::nullopt;
}

inline std::optional<double> shortcut::divide(double a, double b)
{
    using namespace detail;
    if (!kDoublePrecision)
        return std::nullopt;
    const double r = a / b;
    const auto x = std::bit_cast<std::uint64_t>(a);
    const auto y = std::bit_cast<std::uint64_t>(b);
    const auto z = std::bit_cast<std::uint64_t>(r);
    // v = ma / mb * 2^(ea - eb) and r = mr * 2^(ea - eb - c), c 52 or 53 (a
    // quotient of two 53-bit numbers never rounds to a power of two).
    if (!isNormalBits(x) || !isNormalBits(y) || !isNormalBits(z))
        return std::nullopt;
    // A power of two divides exactly: v = r, rounded by neither.
    if ((y & kFraction) == 0)
        return r;
    // c is 53 where ma < mb, the quotient of the significands below 1, else 52.
    const std::uint64_t mb = significandOf(y);
    const int c = significandOf(x) < mb ? 53 : 52;
    // d = (v - r) * mb / ulp(r) = ma * 2^c - mr * mb is below mb in magnitude:
    // its low 64 bits are all of it.
    const std::uint64_t d = (significandOf(x) << c) - significandOf(z) * mb;
    if (isX87Result(2 * magnitude(d), mb))
        return r;
    return std::nullopt;
}

inline std::optional<double> shortcut::add(double a, double b)
{
    using namespace detail;
    if (!kDoublePrecision)
        return std::nullopt;
    const double r = a + b;
    const auto x = std::bit_cast<std::uint64_t>(a);
    const auto y = std::bit_cast<std::uint64_t>(b);
    const auto z = std::bit_cast<std::uint64_t>(r);
    const int ez = biasedExponent(z);
    // Exponents at most 10 apart: the exact sum has at most 53 + 10 + 1 = 64
    // significant bits, exact in the extended format, so the x87 rounds it
    // once, to r.
    const int gap = biasedExponent(x) - biasedExponent(y);
    if (isNormal(biasedExponent(x)) && isNormal(biasedExponent(y)) && isNormal(ez) && gap <= 10 &&
        gap >= -10)
        return r;
    // TwoSum: e = a + b - r exactly, given round to nearest in double precision
    // and no overflow on the way (operands below 2^1022).
    const double bVirtual = r - a;
    const double aVirtual = r - bVirtual;
    const double e = (a - aVirtual) + (b - bVirtual);
    const auto isModest = [](std::uint64_t bits) {
        return isNormal(biasedExponent(bits)) && biasedExponent(bits) <= 2044;
    };
    // ulp(r) / 2 = 2^(ez - 1076), a normal double for ez > 53.
    if (!isModest(x) || !isModest(y) || !isNormal(ez) || ez <= 53)
        return std::nullopt;
    const double half = std::bit_cast<double>(std::uint64_t(ez - 53) << 52);
    if (isX87Result(std::fabs(e), half))
        return r;
    return std::nullopt;
}

// A count of at most 2^53 and 10000 are both doubles, so the hardware's
// quotient is the exact count / 10000 rounded once to nearest: the long way's
// result. It is never subnormal.
inline std::optional<double> shortcut::currencyToDouble(std::int64_t count)
{
    constexpr std::int64_t limit = std::int64_t{1} << 53;
    if (!detail::kDoublePrecision || count > limit || count < -limit)
        return std::nullopt;
    return static_cast<double>(count) / 10000.0;
}

// An extended number (a weight such as 0.6) times a double, rounded as the
// long way rounds it, to 64 bits and then to 53, with the product's 128 bits
// in hand; for normal b and a normal result only.
inline std::optional<double> shortcut::multiply(const Extended &a, double b)
{
    using namespace detail;
    const auto y = std::bit_cast<std::uint64_t>(b);
    if ((a.significand >> 63) == 0 || !isNormal(biasedExponent(y)))
        return std::nullopt;
    // The significands' product, its leading bit brought to bit 127.
    wide::U128 p = wide::multiply(a.significand, significandOf(y) << 11);
    const int shift = (p.hi >> 63) != 0 ? 0 : 1;
    p.hi = (p.hi << shift) | (p.lo >> 63 >> (1 - shift));
    p.lo <<= shift;
    // To 64 bits; a carry out of them is left to the long way.
    std::uint64_t m = p.hi;
    if ((p.lo >> 63) != 0 && ((p.lo << 1) != 0 || (m & 1) != 0) && ++m == 0)
        return std::nullopt;
    // To 53 bits.
    std::uint64_t kept = m >> 11;
    const std::uint64_t below = m & 0x7ff;
    kept += below > 0x400 || (below == 0x400 && (kept & 1) != 0) ? 1 : 0;
    // value = kept * 2^(a.exponent + eb + 64 - shift), eb = biased(b) - 1075.
    // Below the normal range the long way rounds at another bit.
    int biased = a.exponent + biasedExponent(y) - shift + 64;
    if (biased < 1 || biased > 2045)
        return std::nullopt;
    if (kept == (std::uint64_t{1} << 53)) {
        kept >>= 1;
        ++biased;
    }
    const std::uint64_t sign = (std::uint64_t{a.negative} << 63) ^ (y & ~(kFraction | kExponent));
    return std::bit_cast<double>(sign | std::uint64_t(biased) << 52 | (kept & kFraction));
}

// x * 10000 = mx * 625 * 2^(ex + 4) has at most 63 significant bits.
inline std::optional<std::int64_t> shortcut::toCurrency(double x)
{
    using namespace detail;
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const int s = 1071 - biasedExponent(bits); // -(ex + 4)
    if (!isNormal(biasedExponent(bits)) || s < 0 || s > 63)
        return std::nullopt;
    return nearestWhole((bits >> 63) != 0, significandOf(bits) * 625, s);
}

// count * x is exact in 63 bits where count's odd part is below 2^10, as
// with weights such as 4000 = 125 * 2^5; and where both are whole numbers
// below 2^31, as a weight times a constant score is.
inline std::optional<std::int64_t> shortcut::multiplyCurrency(std::int64_t count, double x)
{
    using namespace detail;
    constexpr std::int64_t wholeLimit = std::int64_t{1} << 31;
    if (count > -wholeLimit && count < wholeLimit && x > -0x1p31 && x < 0x1p31) {
        const auto whole = static_cast<std::int64_t>(x);
        if (static_cast<double>(whole) == x)
            return count * whole;
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const std::uint64_t c = count < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(count)
                                      : static_cast<std::uint64_t>(count);
    if (c == 0 || !isNormal(biasedExponent(bits)))
        return std::nullopt;
    const int zeros = std::countr_zero(c);
    const std::uint64_t odd = c >> zeros;
    const int s = 1075 - biasedExponent(bits) - zeros;
    if (odd >= 1024 || s < 0 || s > 63)
        return std::nullopt;
    return nearestWhole((count < 0) != ((bits >> 63) != 0), significandOf(bits) * odd, s);
}

inline double multiply(double a, double b)
{
    if (const auto r = shortcut::multiply(a, b))
        return *r;
    return reference::multiply(a, b);
}

inline double divide(double a, double b)
{
    if (const auto r = shortcut::divide(a, b))
        return *r;
    return reference::divide(a, b);
}

inline double add(double a, double b)
{
    if (const auto r = shortcut::add(a, b))
        return *r;
    return reference::add(a, b);
}

inline double currencyToDouble(std::int64_t count)
{
    if (const auto r = shortcut::currencyToDouble(count))
        return *r;
    return reference::currencyToDouble(count);
}

inline double multiply(const Extended &a, double b)
{
    if (const auto r = shortcut::multiply(a, b))
        return *r;
    return reference::multiply(a, b);
}

inline std::int64_t toCurrency(double x)
{
    if (const auto r = shortcut::toCurrency(x))
        return *r;
    return reference::toCurrency(x);
}

inline std::int64_t multiplyCurrency(std::int64_t count, double x)
{
    if (const auto r = shortcut::multiplyCurrency(count, x))
        return *r;
    return reference::multiplyCurrency(count, x);
}

inline std::int64_t addCurrency(std::int64_t a, std::int64_t b)
{
    if ((b > 0 && a > INT64_MAX - b) || (b < 0 && a < INT64_MIN - b))
        detail::raiseOverflow();
    return a + b;
}

} // namespace x87
} // namespace tessora
