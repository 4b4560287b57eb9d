#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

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

// The three operations above are made of these two halves, exposed so that the
// tests can hold them against each other. `shortcut` returns the hardware's
// double result where it is provably the x87 one, and nothing otherwise (nor
// for any operand or result that is zero, subnormal, infinite, NaN or near the
// ends of the range); `reference` always takes the long way through integers.
// The shortcuts are defined below, so that callers in a hot loop inline them.
namespace shortcut {
std::optional<double> multiply(double a, double b);
std::optional<double> divide(double a, double b);
std::optional<double> add(double a, double b);
std::optional<double> currencyToDouble(std::int64_t count);
} // namespace shortcut
namespace reference {
double multiply(double a, double b);
double divide(double a, double b);
double add(double a, double b);
double currencyToDouble(std::int64_t count);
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

inline int biasedExponent(std::uint64_t bits)
{
    return static_cast<int>((bits >> 52) & 0x7ff);
}

// Neither zero, subnormal, infinite nor NaN.
inline bool isNormal(int biased)
{
    return biased >= 1 && biased <= 2046;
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
    if (!isNormal(biasedExponent(x)) || !isNormal(biasedExponent(y)) ||
        !isNormal(biasedExponent(z)))
        return std::nullopt;
    // A product of at most 64 significant bits (53 - trailing zeros each) is
    // exact in the extended format, so the x87 rounds it once, to r. Ratios,
    // constants and weights are short numbers.
    if (std::countr_zero(significandOf(x)) + std::countr_zero(significandOf(y)) >= 42)
        return r;
    // v = ma * mb * 2^(ea + eb) and r = mr * 2^(ea + eb + s), s 52 or 53;
    // 54 only where r rounded up to a power of two, left to the long way.
    const int s = biasedExponent(z) - biasedExponent(x) - biasedExponent(y) + 1075;
    if (s != 52 && s != 53)
        return std::nullopt;
    // d = (v - r) / 2^(ea + eb) is below 2^s in magnitude, so its low 64 bits
    // are all of it although the product has up to 106.
    const std::uint64_t d = significandOf(x) * significandOf(y) - (significandOf(z) << s);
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
    if (!isNormal(biasedExponent(x)) || !isNormal(biasedExponent(y)) ||
        !isNormal(biasedExponent(z)))
        return std::nullopt;
    // A power of two divides exactly: v = r, rounded by neither.
    if ((y & kFraction) == 0)
        return r;
    const int c = biasedExponent(x) - biasedExponent(y) - biasedExponent(z) + 1075;
    if (c != 52 && c != 53)
        return std::nullopt;
    // d = (v - r) * mb / ulp(r) = ma * 2^c - mr * mb is below mb in magnitude:
    // its low 64 bits are all of it.
    const std::uint64_t mb = significandOf(y);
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

} // namespace x87
} // namespace tessora
