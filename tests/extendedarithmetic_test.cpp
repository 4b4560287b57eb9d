#include "calculationerror.h"
#include "extendedarithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#if defined(__unix__)
#include <unistd.h>
#endif

// The emulated x87 arithmetic against the FPU of the machine running the test.
// On x86 with GCC or Clang, long double is the x87 extended format and the FPU
// runs at 64-bit precision, so an operation on long doubles converted back to
// double (or to an integer) is exactly what the emulation must reproduce, bit
// for bit. Elsewhere there is nothing to compare with and those tests skip.
//
// Set TESSORA_X87_SEED to explore other operands; the default seed is fixed so
// that a failure repeats.

using tessora::CalculationError;
using tessora::Extended;
using ErrorKind = CalculationError::Kind;
namespace x87 = tessora::x87;

namespace {

using Rng = std::mt19937_64;
using u64 = std::uint64_t;
using i64 = std::int64_t;

constexpr i64 kInt64Max = std::numeric_limits<i64>::max();
constexpr i64 kInt64Min = std::numeric_limits<i64>::min();

// ---------------------------------------------------------------------------
// The hardware reference

bool hardwareIsExtended()
{
    if (std::numeric_limits<long double>::digits != 64)
        return false;
    // The format alone is not enough: the precision control must not be cut
    // down to 53 bits (as some runtimes do).
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-63L;
    return one + tiny != one;
}

long double valueOf(const Extended &e)
{
    const long double magnitude = std::ldexp(static_cast<long double>(e.significand), e.exponent);
    return e.negative ? -magnitude : magnitude;
}

double hardwareMultiply(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) * static_cast<long double>(b));
}

double hardwareMultiply(const Extended &a, double b)
{
    return static_cast<double>(valueOf(a) * static_cast<long double>(b));
}

double hardwareDivide(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) / static_cast<long double>(b));
}

double hardwareAdd(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) + static_cast<long double>(b));
}

// FIST semantics: round to nearest even; out of range is an invalid operation
// (nothing is returned then).
std::optional<i64> hardwareToInteger(long double v)
{
    const long double rounded = std::rint(v);
    if (!(rounded >= -0x1p63L && rounded < 0x1p63L))
        return std::nullopt;
    return static_cast<i64>(std::llrint(v));
}

std::optional<i64> hardwareToCurrency(double x)
{
    return hardwareToInteger(static_cast<long double>(x) * 10000.0L);
}

std::optional<i64> hardwareMultiplyCurrency(i64 count, double x)
{
    return hardwareToInteger(static_cast<long double>(count) * static_cast<long double>(x));
}

std::optional<i64> hardwareDivideCurrency(i64 count, double x)
{
    return hardwareToInteger(static_cast<long double>(count) / static_cast<long double>(x));
}

u64 bitsOf(double x)
{
    return std::bit_cast<u64>(x);
}

// The double nearest count / 10000, ties to even. For every double q near the
// quotient, q * 10000 (63 significant bits at most) and its distance to count
// are exact in long double, so the neighbours can be compared exactly.
double nearestCurrencyDouble(i64 count)
{
    const long double target = static_cast<long double>(count);
    const double guess = static_cast<double>(target / 10000.0L);
    double best = guess;
    long double bestError = std::fabs(static_cast<long double>(guess) * 10000.0L - target);
    for (const double candidate :
         {std::nextafter(guess, -HUGE_VAL), std::nextafter(guess, HUGE_VAL)}) {
        const long double error =
            std::fabs(static_cast<long double>(candidate) * 10000.0L - target);
        if (error < bestError || (error == bestError && (bitsOf(candidate) & 1) == 0)) {
            best = candidate;
            bestError = error;
        }
    }
    return best;
}

class HardwareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!hardwareIsExtended())
            GTEST_SKIP() << "long double is not the x87 extended format at 64-bit precision";
    }
};

// ---------------------------------------------------------------------------
// Seeds and random operands

u64 baseSeed()
{
    static const u64 seed = [] {
        if (const char *text = std::getenv("TESSORA_X87_SEED"))
            return static_cast<u64>(std::strtoull(text, nullptr, 0));
        return u64{0x7e55'0a87'5eed'2026};
    }();
    return seed;
}

// Each test draws from its own stream, so running one alone gives the same
// operands as running them all.
u64 streamSeed(u64 stream)
{
    return baseSeed() + stream * 0x9e37'79b9'7f4a'7c15u;
}

int bitWidth(u64 v)
{
    return static_cast<int>(std::bit_width(v));
}

u64 lowMask(int n)
{
    return n >= 64 ? ~u64{0} : (u64{1} << n) - 1;
}

u64 uniform(Rng &rng, u64 lo, u64 hi)
{
    return std::uniform_int_distribution<u64>(lo, hi)(rng);
}

int uniformInt(Rng &rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

bool coin(Rng &rng)
{
    return (rng() & 1) != 0;
}

double negateIf(bool negative, double x)
{
    return negative ? -x : x;
}

double randomFinite(Rng &rng)
{
    for (;;) {
        const double x = std::bit_cast<double>(rng());
        if (std::isfinite(x))
            return x;
    }
}

// A 53-bit significand: leading bit set, the rest random.
u64 randomSignificand(Rng &rng)
{
    return (u64{1} << 52) | (rng() & lowMask(52));
}

// m * 2^e; exact for every use below (m < 2^53, result in range).
double scaled(u64 m, int e)
{
    return std::ldexp(static_cast<double>(m), e);
}

// The inverse of an odd number modulo 2^64 (Newton's iteration; each step
// doubles the correct low bits, starting from 3).
u64 inverseOdd(u64 a)
{
    u64 x = a;
    for (int i = 0; i < 5; ++i)
        x *= 2 - a * x;
    return x;
}

// Just enough 128-bit arithmetic to build operands.
struct U128
{
    u64 hi = 0;
    u64 lo = 0;
};

U128 product(u64 a, u64 b)
{
    const u64 mask = 0xffff'ffffu;
    const u64 ll = (a & mask) * (b & mask);
    const u64 lh = (a & mask) * (b >> 32);
    const u64 hl = (a >> 32) * (b & mask);
    const u64 hh = (a >> 32) * (b >> 32);
    const u64 mid = (ll >> 32) + (lh & mask) + (hl & mask);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & mask)};
}

U128 plus(U128 v, i64 d)
{
    const u64 magnitude = d < 0 ? u64{0} - static_cast<u64>(d) : static_cast<u64>(d);
    if (d >= 0) {
        const u64 lo = v.lo + magnitude;
        return {v.hi + (lo < v.lo ? 1 : 0), lo};
    }
    return {v.hi - (v.lo < magnitude ? 1 : 0), v.lo - magnitude};
}

int widthOf(U128 v)
{
    return v.hi != 0 ? 64 + bitWidth(v.hi) : bitWidth(v.lo);
}

// Bits [from, from + 64) of v, from in [0, 64].
u64 bitsFrom(U128 v, int from)
{
    if (from == 0)
        return v.lo;
    if (from == 64)
        return v.hi;
    return (v.lo >> from) | (v.hi << (64 - from));
}

// The exponent of a normal result's leading bit: anywhere in range, with the
// top binade (where rounding up overflows) and the lowest one weighted up.
int normalLeadingExponent(Rng &rng)
{
    switch (rng() % 10) {
    case 0:
        return 1023;
    case 1:
        return -1022;
    default:
        return uniformInt(rng, -1022, 1023);
    }
}

// An offset from a midpoint in units of the exact result's last bit. `halfExp`
// is log2 of half an extended ulp in those units: offsets below it make the
// first rounding land on the midpoint, the double-rounding hazard.
i64 midpointOffset(Rng &rng, int halfExp)
{
    u64 m = 0;
    if (halfExp < 1) {
        m = rng() % 4 == 0 ? 0 : uniform(rng, 1, 16);
    } else {
        const u64 half = u64{1} << halfExp;
        switch (rng() % 8) {
        case 0:
            m = 0;
            break;
        case 1:
            m = uniform(rng, 1, 16);
            break;
        case 2:
        case 3:
            m = uniform(rng, 1, half - 1);
            break;
        case 4:
            m = half;
            break;
        case 5:
            m = coin(rng) ? half - 1 : half + 1;
            break;
        case 6:
            m = uniform(rng, half + 1, 2 * half);
            break;
        default:
            m = uniform(rng, 1, half << 3);
            break;
        }
    }
    return coin(rng) ? -static_cast<i64>(m) : static_cast<i64>(m);
}

struct Pair
{
    double a;
    double b;
};

Pair withRandomSigns(Rng &rng, Pair p)
{
    return {negateIf(coin(rng), p.a), negateIf(coin(rng), p.b)};
}

// For the commutative operations.
Pair withRandomSignsAndOrder(Rng &rng, Pair p)
{
    p = withRandomSigns(rng, p);
    return coin(rng) ? Pair{p.b, p.a} : p;
}

// a = ma * 2^xa, b = mb * 2^xb with xa + xb = sum and both finite.
Pair placeFactors(Rng &rng, u64 ma, u64 mb, int sum)
{
    const int lo = std::max(-1074, sum - (1024 - bitWidth(mb)));
    const int hi = std::min(1024 - bitWidth(ma), sum + 1074);
    const int xa = uniformInt(rng, lo, hi);
    return {scaled(ma, xa), scaled(mb, sum - xa)};
}

// a = ma * 2^xa, b = mb * 2^xb with xa - xb = difference and both finite.
Pair placeQuotient(Rng &rng, u64 ma, u64 mb, int difference)
{
    const int lo = std::max(-1074, -1074 - difference);
    const int hi = std::min(1024 - bitWidth(mb), 1024 - bitWidth(ma) - difference);
    const int xb = uniformInt(rng, lo, hi);
    return {scaled(ma, xb + difference), scaled(mb, xb)};
}

// Significands whose product P has `width` bits and lies `offset` units from an
// odd multiple of 2^s: P = (2k + 1) * 2^s + offset. The low s + 1 bits of P fix
// mb modulo 2^(s + 1) once ma is chosen (ma odd, so invertible).
std::optional<std::pair<u64, u64>> productSignificands(Rng &rng, int width, int s, i64 offset)
{
    // On the midpoint itself mb would be 2^s: too wide, or a 105-bit product.
    if (offset == 0 && s >= 52)
        return std::nullopt;
    const u64 mask = lowMask(s + 1);
    const u64 residue = ((u64{1} << s) + static_cast<u64>(offset)) & mask;
    for (int attempt = 0; attempt < 4096; ++attempt) {
        const u64 ma = randomSignificand(rng) | 1;
        u64 mb = (residue * inverseOdd(ma)) & mask;
        if (s + 1 < 53)
            mb |= (rng() << (s + 1)) & lowMask(53);
        if (mb == 0 || (mb >> 53) != 0 || widthOf(product(ma, mb)) != width)
            continue;
        return std::pair{ma, mb};
    }
    return std::nullopt;
}

// Factors whose exact product is next to the midpoint of two adjacent doubles:
// 53 kept bits for a normal result, or 47 to 52 for one in the top subnormal
// binades (deeper ones cannot be reached this way at a tolerable search cost).
Pair productNearMidpoint(Rng &rng, bool subnormal)
{
    for (;;) {
        const int width = coin(rng) ? 105 : 106;
        const int kept = subnormal ? uniformInt(rng, width - 58, 52) : 53;
        const int s = width - 1 - kept;
        const i64 offset = midpointOffset(rng, width - 65);
        const auto significands = productSignificands(rng, width, s, offset);
        if (!significands)
            continue;
        const int leading = subnormal ? kept - 1075 : normalLeadingExponent(rng);
        return withRandomSignsAndOrder(
            rng,
            placeFactors(rng, significands->first, significands->second, leading - (width - 1)));
    }
}

// Operands whose quotient is next to the midpoint of two adjacent doubles of
// `kept` bits: B * N + eps = A * 2^L with N odd of L = kept + 1 bits, so that
// A / B = (N + eps / B) / 2^L. N and eps are chosen, B solved modulo 2^L.
Pair quotientNearMidpoint(Rng &rng, bool subnormal)
{
    for (;;) {
        const int kept = subnormal ? uniformInt(rng, 1, 52) : 53;
        const int L = kept + 1;
        u64 n = 0;
        switch (rng() % 8) {
        case 0:
            // Rounding up carries into the next binade. Only reachable below
            // the normal range: with N = 2^L - 1 the congruence forces B = eps
            // mod 2^L, and for L = 54 that leaves the quotient exactly 1.
            if (L > 52)
                continue;
            n = lowMask(L);
            break;
        case 1:
            n = (u64{1} << (L - 1)) | 1;
            break;
        default:
            n = (u64{1} << (L - 1)) | (rng() & lowMask(L - 1)) | 1;
            break;
        }
        // Half an extended ulp of the quotient is B * 2^(L - 65) >= 2^(L - 13)
        // units of 1/B.
        const i64 eps = midpointOffset(rng, L - 13);
        const u64 b0 = ((u64{0} - static_cast<u64>(eps)) * inverseOdd(n)) & lowMask(L);
        u64 b = b0;
        if (L <= 52)
            b += uniform(rng, u64{1} << (52 - L), (u64{1} << (53 - L)) - 1) << L;
        if (b == 0 || (b >> 53) != 0)
            continue;
        const U128 numerator = plus(product(b, n), eps);
        if ((numerator.lo & lowMask(L)) != 0) {
            ADD_FAILURE() << "quotient construction is not exact";
            continue;
        }
        if (widthOf(numerator) > L + 53)
            continue;
        const u64 a = bitsFrom(numerator, L);
        // A / B lies in [1/2, 1): the quotient's leading bit has weight 2^(xa - xb - 1).
        const int leading = subnormal ? kept - 1075 : normalLeadingExponent(rng);
        return withRandomSigns(rng, placeQuotient(rng, a, b, leading + 1));
    }
}

// Products in the subnormal range: next to a midpoint, exact short products
// whose last bit weighs half the smallest subnormal or less, or random ones.
Pair subnormalProduct(Rng &rng)
{
    switch (rng() % 3) {
    case 0:
        return productNearMidpoint(rng, true);
    case 1: {
        // Now and then all ones times a power of two: rounding carries into the
        // next binade, out of the top subnormal one into the normal range.
        const bool carry = rng() % 4 == 0;
        const u64 ma = carry ? lowMask(53) : randomSignificand(rng) | 1;
        const u64 mb = carry ? 1 : (rng() & lowMask(uniformInt(rng, 0, 11))) | 1;
        const int drop = uniformInt(rng, 0, 11);
        return withRandomSignsAndOrder(rng, placeFactors(rng, ma, mb, -1075 - drop));
    }
    default: {
        const u64 ma = randomSignificand(rng);
        const u64 mb = randomSignificand(rng);
        const int leading = uniformInt(rng, -1080, -1023);
        return withRandomSignsAndOrder(
            rng, placeFactors(rng, ma, mb, leading - (widthOf(product(ma, mb)) - 1)));
    }
    }
}

Pair subnormalQuotient(Rng &rng)
{
    if (rng() % 3 != 0)
        return quotientNearMidpoint(rng, true);
    const u64 ma = randomSignificand(rng);
    const u64 mb = randomSignificand(rng);
    const int leading = uniformInt(rng, -1080, -1023);
    return withRandomSigns(rng, placeQuotient(rng, ma, mb, leading + 1));
}

// Addends of an exact sum S of `width` bits (64 to 106) with a chosen pattern
// in the 11 bits between the double's and the extended's last bit, and in the
// bits below. S = a + b with a the top 53 bits, or S = a - b with a rounded up.
Pair sumNearMidpoint(Rng &rng)
{
    const int width = uniformInt(rng, 64, 106);
    const int low = width - 64; // bits below the extended's last bit
    // Top 53 bits: random, or all ones so that rounding up changes binade.
    const u64 top = rng() % 8 == 0 ? lowMask(53) : randomSignificand(rng);
    static constexpr u64 kWindows[] = {0x400, 0x3ff, 0x401, 0x7ff, 0x000, 0x001, 0x200};
    const u64 window = rng() % 8 == 0 ? rng() & 0x7ff : kWindows[rng() % std::size(kWindows)];
    u64 below = 0;
    if (low > 0) {
        const u64 half = u64{1} << (low - 1);
        switch (rng() % 7) {
        case 0:
            below = 0;
            break;
        case 1:
            below = 1;
            break;
        case 2:
            below = half;
            break;
        case 3:
            below = half - 1;
            break;
        case 4:
            below = half + (low > 1 ? 1 : 0);
            break;
        case 5:
            below = lowMask(low);
            break;
        default:
            below = rng() & lowMask(low);
            break;
        }
    }
    // S = top * 2^k + lowPart, lowPart = window * 2^low + below < 2^k.
    const int k = width - 53;
    const u64 lowPart = (window << low) | below;
    // Up to the top binade, where rounding up overflows; there the difference
    // form would need a = 2^1024 when the top bits are all ones.
    const int e0 = rng() % 8 == 0 ? 1024 - width : uniformInt(rng, -1074, 1024 - width);
    const bool sumForm = coin(rng) || (e0 == 1024 - width && top == lowMask(53));
    Pair p{};
    if (sumForm) {
        p = {scaled(top, e0 + k), scaled(lowPart, e0)};
    } else {
        // a = (top + 1) * 2^k, b = a - S, at most 2^k.
        const u64 bPart = (u64{1} << k) - lowPart;
        p = {scaled(top + 1, e0 + k), -scaled(bPart, e0)};
    }
    if (coin(rng))
        p = {-p.a, -p.b};
    return coin(rng) ? Pair{p.b, p.a} : p;
}

// Addends whose exponents differ by a chosen amount, with significands that
// provoke carries (all ones) and borrows into a lower binade (powers of two).
Pair sumWithExponentGap(Rng &rng)
{
    static constexpr int kGaps[] = {0,  1,  2,  10, 11,  12,  13,  52,  53,  54,  55,  62,  63,
                                    64, 65, 66, 75, 116, 117, 126, 127, 128, 129, 130, 140, 200};
    const int gap = rng() % 4 == 0 ? uniformInt(rng, 0, 160) : kGaps[rng() % std::size(kGaps)];
    const auto significand = [&rng] {
        switch (rng() % 6) {
        case 0:
            return u64{1} << 52;
        case 1:
            return lowMask(53);
        case 2:
            return (u64{1} << 52) | 1;
        case 3:
            return randomSignificand(rng) & ~lowMask(11);
        default:
            return randomSignificand(rng);
        }
    };
    const u64 ma = significand();
    const u64 mb = significand();
    const int xa = uniformInt(rng, -1074 + gap, 971);
    const Pair p{scaled(ma, xa), scaled(mb, xa - gap)};
    return withRandomSignsAndOrder(rng, p);
}

// x and -y with y up to 2^40 ulps from x (possibly across a binade boundary):
// the difference cancels most bits, or all of them.
Pair nearCancellation(Rng &rng)
{
    for (;;) {
        const double x = std::fabs(randomFinite(rng));
        if (!std::isnormal(x))
            continue;
        // Now and then exactly x - x, whose zero is positive.
        const u64 step = rng() % 16 == 0 ? 0 : uniform(rng, 1, u64{1} << uniformInt(rng, 0, 40));
        const u64 bits = bitsOf(x);
        const u64 moved = coin(rng) ? bits + step : bits - step;
        const double y = std::bit_cast<double>(moved);
        if (!std::isnormal(y) || std::signbit(y))
            continue;
        const bool negative = coin(rng);
        return coin(rng) ? Pair{negateIf(negative, x), negateIf(!negative, y)}
                         : Pair{negateIf(!negative, y), negateIf(negative, x)};
    }
}

// Values as the assessment handles them: ratios, quantities, prices.
double realisticValue(Rng &rng)
{
    static constexpr double kReference[] = {
        0.165,   0.001,   0.115,   0.92,  0.5,   0.75, 1.0,  0.45, 0.067,   0.2,   0.175,
        2697.39, 2529.98, 3572.03, 200.0, 100.0, 25.0, 75.0, 0.6,  0.4,     0.35,  0.25,
        0.3,     0.1,     45.0,    65.0,  85.0,  95.0, 23.0, 6.0,  24.9975, 63.75, 13.8};
    switch (rng() % 8) {
    case 0:
        return static_cast<double>(rng() % 101); // whole percent
    case 1:
        return static_cast<double>(rng() % 10001) / 100.0; // percent, two decimals
    case 2:
        return static_cast<double>(rng() % 1000001) / 100.0; // price up to 10000.00
    case 3:
        return static_cast<double>(rng() % 100001) / 1000.0; // quantity, three decimals
    case 4:
        return static_cast<double>(rng() % 10001) / 10000.0; // ratio, four decimals
    case 5:
        return std::uniform_real_distribution<double>(0.0, 10000.0)(rng);
    case 6: // a product as the calculations form it, e.g. ratio x total / 100
        return hardwareDivide(hardwareMultiply(static_cast<double>(rng() % 101),
                                               kReference[rng() % std::size(kReference)]),
                              100.0);
    default:
        return kReference[rng() % std::size(kReference)];
    }
}

double realisticNonzero(Rng &rng)
{
    for (;;) {
        const double x = realisticValue(rng);
        if (x != 0)
            return x;
    }
}

// Currency counts as the assessment handles them: weights, prices, sums.
i64 realisticCount(Rng &rng)
{
    static constexpr i64 kWeights[] = {4000, 3500, 2500, 3000, 1000, 5000, 10000, 6000};
    i64 count = 0;
    switch (rng() % 4) {
    case 0:
        count = kWeights[rng() % std::size(kWeights)];
        break;
    case 1:
        count = static_cast<i64>(rng() % 1000001) * 100; // up to 10000.00
        break;
    case 2:
        count = static_cast<i64>(rng() % 100'000'000'000); // up to 10 million
        break;
    default:
        count = static_cast<i64>(rng() % 101) * 10000; // whole percent
        break;
    }
    return rng() % 4 == 0 ? -count : count;
}

// A random int64 of random magnitude.
i64 randomCount(Rng &rng)
{
    const u64 magnitude = rng() >> uniformInt(rng, 1, 63);
    return coin(rng) ? -static_cast<i64>(magnitude) : static_cast<i64>(magnitude);
}

// x = m * 2^-f with m odd; f is the number of fraction bits (x nonzero).
int fractionBits(double x, u64 &m)
{
    int e = 0;
    const double fraction = std::frexp(std::fabs(x), &e);
    m = static_cast<u64>(std::ldexp(fraction, 53));
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    return 53 - e - zeros;
}

// x values for which x * 10000 is a tie, next to one, a decimal, tiny, or at
// the edge of the currency range.
double currencyEdgeValue(Rng &rng)
{
    double x = 0.0;
    switch (rng() % 8) {
    case 0:
    case 7: // x = odd / 32: x * 10000 = odd * 312.5, an exact tie
        x = static_cast<double>((rng() >> uniformInt(rng, 11, 60)) | 1) / 32.0;
        break;
    case 1: // nearest double to (k + 1/2) / 10000
        x = static_cast<double>(2 * (rng() >> uniformInt(rng, 12, 62)) + 1) / 20000.0;
        break;
    case 2: // a decimal k / 10000
        x = static_cast<double>(rng() >> uniformInt(rng, 11, 62)) / 10000.0;
        break;
    case 3: // the edge of the int64 range
        x = 0x1p63 / 10000.0;
        break;
    case 4: // around 0.00005, where the count is 0 or 1
        x = 5e-5;
        break;
    case 5: // subnormal
        x = std::bit_cast<double>(rng() >> uniformInt(rng, 12, 60));
        break;
    case 6: // random significand at any scale that fits
        x = scaled(randomSignificand(rng), uniformInt(rng, -120, -3));
        break;
    }
    // Half of them a few ulps to either side.
    const int ulps = coin(rng) ? 0 : uniformInt(rng, -3, 3) * (rng() % 4 == 0 ? 100 : 1);
    const double moved =
        std::bit_cast<double>(bitsOf(x) + static_cast<u64>(static_cast<i64>(ulps)));
    if (std::isfinite(moved) && !std::signbit(moved))
        x = moved;
    return negateIf(coin(rng), x);
}

// count * x within a chosen offset of a halfway point between two integers,
// at a chosen magnitude 2^j: the count is solved modulo 2^f (f the fraction
// bits of x) for the fraction of the product, its upper bits for the size.
std::pair<i64, double> countTimesNearHalf(Rng &rng)
{
    for (;;) {
        const double x = rng() % 3 == 0 ? scaled(randomSignificand(rng), uniformInt(rng, -60, -1))
                                        : realisticNonzero(rng);
        u64 m = 0;
        const int f = fractionBits(x, m);
        if (f < 1 || f > 62)
            continue;
        const int j = uniformInt(rng, 0, 62);
        const i64 delta = midpointOffset(rng, std::min(j + f - 64, 56));
        if (static_cast<u64>(delta < 0 ? -delta : delta) >= (u64{1} << (f - 1)))
            continue;
        const u64 residue = ((u64{1} << (f - 1)) + static_cast<u64>(delta)) & lowMask(f);
        const u64 c0 = (residue * inverseOdd(m)) & lowMask(f);
        const long double want =
            std::ldexp(1.0L + static_cast<long double>(rng() % 1024) / 1024.0L, j) /
            std::fabs(static_cast<long double>(x));
        const long double step = std::ldexp(1.0L, f);
        long double t = std::floor((want - static_cast<long double>(c0)) / step);
        if (t < 0)
            t = 0;
        const long double count = static_cast<long double>(c0) + t * step;
        if (count <= 0 || count >= 0x1p63L)
            continue;
        const i64 n = static_cast<i64>(count);
        return {coin(rng) ? -n : n, negateIf(coin(rng), x)};
    }
}

// Counts near +-2^62 and +-2^63 with factors near 1/2, 1 and 2.
std::pair<i64, double> largeCountOperands(Rng &rng)
{
    static constexpr i64 kBases[] = {
        i64{1} << 62, -(i64{1} << 62), kInt64Max, kInt64Min, (i64{1} << 62) + (i64{1} << 61),
        i64{1} << 61};
    static const double kFactors[] = {1.0,
                                      2.0,
                                      0.5,
                                      1.5,
                                      0.75,
                                      std::nextafter(1.0, 2.0),
                                      std::nextafter(1.0, 0.0),
                                      std::nextafter(2.0, 0.0),
                                      std::nextafter(0.5, 1.0),
                                      1.0 + 0x1p-40,
                                      1.0 - 0x1p-40};
    const i64 base = kBases[rng() % std::size(kBases)];
    const i64 shift = static_cast<i64>(rng() % 4096) - 2048;
    i64 count = base;
    if ((shift > 0 && base <= kInt64Max - shift) || (shift < 0 && base >= kInt64Min - shift))
        count = base + shift;
    double x = rng() % 4 == 0 ? std::uniform_real_distribution<double>(0.5, 2.0)(rng)
                              : kFactors[rng() % std::size(kFactors)];
    return {count, negateIf(rng() % 4 == 0, x)};
}

// ---------------------------------------------------------------------------
// Comparing the emulation with the hardware

std::string hex(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", x);
    return text;
}

std::string describeExtended(const Extended &e)
{
    char text[80];
    std::snprintf(text, sizeof text, "{%s0x%016" PRIx64 " * 2^%d}", e.negative ? "-" : "",
                  e.significand, e.exponent);
    return text;
}

const char *kindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::DivisionByZero:
        return "DivisionByZero";
    case ErrorKind::InvalidOperation:
        return "InvalidOperation";
    case ErrorKind::Overflow:
        return "Overflow";
    case ErrorKind::InvalidConversion:
        return "InvalidConversion";
    }
    return "?";
}

// Counts the pairs of one test and reports the first mismatches in full.
class Tally
{
public:
    Tally(const char *operation, const char *operands, u64 stream)
        : m_operation(operation), m_operands(operands), m_seed(streamSeed(stream))
    {
    }

    u64 seed() const { return m_seed; }
    u64 pairs() const { return m_pairs; }
    u64 overflows() const { return m_overflows; }
    u64 doubleRounded() const { return m_doubleRounded; }
    u64 subnormal() const { return m_subnormal; }
    u64 halfway() const { return m_halfway; }

    // A double result. Infinity from the hardware is an overflow of the double
    // range, which the emulation raises. `single` is the correctly rounded
    // result; where it differs, the double rounding mattered.
    template <class Describe, class Emulated>
    void real(Describe &&call, double hardware, double single, Emulated &&emulated)
    {
        ++m_pairs;
        const bool overflow = std::isinf(hardware);
        if (overflow)
            ++m_overflows;
        else if (bitsOf(hardware) != bitsOf(single))
            ++m_doubleRounded;
        if (hardware != 0 && std::fabs(hardware) < DBL_MIN)
            ++m_subnormal;
        try {
            const double got = emulated();
            if (overflow)
                mismatch(call() + ": expected Overflow, got " + hex(got));
            else if (bitsOf(got) != bitsOf(hardware))
                mismatch(call() + ": emulated " + hex(got) + ", hardware " + hex(hardware));
        } catch (const CalculationError &e) {
            if (!overflow || e.kind() != ErrorKind::Overflow)
                mismatch(call() + ": raised " + kindName(e.kind()) + ", hardware " + hex(hardware));
        }
    }

    // A currency count; no hardware value means the integer range overflowed.
    template <class Describe, class Emulated>
    void count(Describe &&call, std::optional<i64> hardware, Emulated &&emulated)
    {
        ++m_pairs;
        if (!hardware)
            ++m_overflows;
        try {
            const i64 got = emulated();
            if (!hardware)
                mismatch(call() + ": expected Overflow, got " + std::to_string(got));
            else if (got != *hardware)
                mismatch(call() + ": emulated " + std::to_string(got) + ", hardware " +
                         std::to_string(*hardware));
        } catch (const CalculationError &e) {
            if (hardware || e.kind() != ErrorKind::Overflow)
                mismatch(call() + ": raised " + kindName(e.kind()) + ", hardware " +
                         (hardware ? std::to_string(*hardware) : std::string("overflow")));
        }
    }

    void noteHalfway() { ++m_halfway; }

    void finish() const
    {
        std::printf("[ x87      ] %s, %s: seed 0x%016" PRIx64 ", %" PRIu64 " pairs, %" PRIu64
                    " overflowing, %" PRIu64 " double-rounded, %" PRIu64 " subnormal, %" PRIu64
                    " halfway, %" PRIu64 " mismatches\n",
                    m_operation, m_operands, m_seed, m_pairs, m_overflows, m_doubleRounded,
                    m_subnormal, m_halfway, m_mismatches);
        EXPECT_EQ(m_mismatches, 0u)
            << m_operation << ", " << m_operands << ", seed 0x" << std::hex << m_seed;
    }

private:
    void mismatch(const std::string &text)
    {
        if (++m_mismatches <= 20)
            ADD_FAILURE() << text;
    }

    const char *m_operation;
    const char *m_operands;
    u64 m_seed;
    u64 m_pairs = 0;
    u64 m_overflows = 0;
    u64 m_doubleRounded = 0;
    u64 m_subnormal = 0;
    u64 m_halfway = 0;
    u64 m_mismatches = 0;
};

std::string call(const char *name, double a, double b)
{
    return std::string(name) + "(" + hex(a) + ", " + hex(b) + ")";
}

std::string call(const char *name, i64 count, double x)
{
    return std::string(name) + "(" + std::to_string(count) + ", " + hex(x) + ")";
}

void checkMultiply(Tally &t, double a, double b)
{
    t.real([=] { return call("multiply", a, b); }, hardwareMultiply(a, b), a * b,
           [=] { return x87::multiply(a, b); });
}

void checkDivide(Tally &t, double a, double b)
{
    if (b == 0) // the hardware's infinity or NaN is not the reference here
        return;
    t.real([=] { return call("divide", a, b); }, hardwareDivide(a, b), a / b,
           [=] { return x87::divide(a, b); });
}

void checkAdd(Tally &t, double a, double b)
{
    t.real([=] { return call("add", a, b); }, hardwareAdd(a, b), a + b,
           [=] { return x87::add(a, b); });
}

void checkToCurrency(Tally &t, double x)
{
    const long double scaledValue = static_cast<long double>(x) * 10000.0L;
    if (scaledValue - std::floor(scaledValue) == 0.5L)
        t.noteHalfway();
    t.count([=] { return "toCurrency(" + hex(x) + ")"; }, hardwareToCurrency(x),
            [=] { return x87::toCurrency(x); });
}

void checkMultiplyCurrency(Tally &t, i64 count, double x)
{
    const long double p = static_cast<long double>(count) * static_cast<long double>(x);
    if (p - std::floor(p) == 0.5L)
        t.noteHalfway();
    t.count([=] { return call("multiplyCurrency", count, x); }, hardwareMultiplyCurrency(count, x),
            [=] { return x87::multiplyCurrency(count, x); });
}

void checkDivideCurrency(Tally &t, i64 count, double x)
{
    if (x == 0)
        return;
    t.count([=] { return call("divideCurrency", count, x); }, hardwareDivideCurrency(count, x),
            [=] { return x87::divideCurrency(count, x); });
}

// The generators above are meant to hit the double-rounding hazard often; a
// generator that drifted off it would make the comparisons that follow vacuous.
void expectFrequentDoubleRounding(const Tally &t)
{
    EXPECT_GT(t.doubleRounded(), t.pairs() / 50)
        << "the operands rarely reach a case where double rounding matters";
}

// ---------------------------------------------------------------------------
// multiply

class MultiplyVsHardware : public HardwareTest
{
};

TEST_F(MultiplyVsHardware, RandomBitPatterns)
{
    Tally t("multiply", "random bit patterns", 1);
    Rng rng(t.seed());
    for (int i = 0; i < 600'000; ++i)
        checkMultiply(t, randomFinite(rng), randomFinite(rng));
    t.finish();
}

TEST_F(MultiplyVsHardware, RealisticOperands)
{
    Tally t("multiply", "realistic operands", 2);
    Rng rng(t.seed());
    for (int i = 0; i < 400'000; ++i)
        checkMultiply(t, negateIf(rng() % 8 == 0, realisticValue(rng)), realisticValue(rng));
    t.finish();
}

TEST_F(MultiplyVsHardware, ProductsNextToMidpoints)
{
    Tally t("multiply", "products next to midpoints", 3);
    Rng rng(t.seed());
    for (int i = 0; i < 900'000; ++i) {
        const Pair p = productNearMidpoint(rng, false);
        checkMultiply(t, p.a, p.b);
    }
    t.finish();
    expectFrequentDoubleRounding(t);
}

TEST_F(MultiplyVsHardware, SubnormalProducts)
{
    Tally t("multiply", "subnormal products", 4);
    Rng rng(t.seed());
    for (int i = 0; i < 300'000; ++i) {
        const Pair p = subnormalProduct(rng);
        checkMultiply(t, p.a, p.b);
    }
    t.finish();
    EXPECT_GT(t.subnormal(), t.pairs() / 2) << "the operands do not reach the subnormal range";
    expectFrequentDoubleRounding(t);
}

TEST_F(MultiplyVsHardware, ExtendedTimesDouble)
{
    Tally t("multiply", "extended x double", 5);
    Rng rng(t.seed());
    for (int i = 0; i < 200'000; ++i) {
        Extended e;
        if (coin(rng))
            e = Extended::nearestQuotient(uniform(rng, 1, 1000), uniform(rng, 1, 1000));
        else if (coin(rng))
            e = Extended::nearestQuotient(rng() | 1, rng() >> uniformInt(rng, 1, 63) | 1);
        else
            e = Extended::fromDouble(randomFinite(rng));
        e.negative = coin(rng);
        const double b = coin(rng) ? realisticValue(rng) : randomFinite(rng);
        t.real([&] { return "multiply(" + describeExtended(e) + ", " + hex(b) + ")"; },
               hardwareMultiply(e, b), hardwareMultiply(e, b), [&] { return x87::multiply(e, b); });
    }
    t.finish();
}

TEST_F(HardwareTest, ExtendedConstructionIsExact)
{
    Rng rng(streamSeed(6));
    int bad = 0;
    for (int i = 0; i < 200'000 && bad < 20; ++i) {
        const u64 n = rng() >> uniformInt(rng, 0, 63);
        // Denominators of 64 bits have their own test below.
        const u64 d = rng() >> uniformInt(rng, 1, 63);
        if (n == 0 || d == 0)
            continue;
        const Extended q = Extended::nearestQuotient(n, d);
        const long double expected = static_cast<long double>(n) / static_cast<long double>(d);
        if (valueOf(q) != expected || (q.significand >> 63) != 1) {
            ++bad;
            ADD_FAILURE() << "nearestQuotient(" << n << ", " << d << ") = " << describeExtended(q);
        }
        const double x = std::bit_cast<double>(rng());
        if (!std::isfinite(x))
            continue;
        const Extended e = Extended::fromDouble(x);
        const bool normalized = x == 0 ? e.significand == 0 : (e.significand >> 63) == 1;
        if (valueOf(e) != static_cast<long double>(x) || !normalized ||
            e.negative != std::signbit(x)) {
            ++bad;
            ADD_FAILURE() << "fromDouble(" << hex(x) << ") = " << describeExtended(e);
        }
    }
    std::printf("[ x87      ] nearestQuotient and fromDouble: seed 0x%016" PRIx64 "\n",
                streamSeed(6));
}

#if GTEST_HAS_DEATH_TEST && defined(__unix__)
// A denominator whose odd part takes all 64 bits leaves the long division no
// headroom. Run in a child process so that a hang ends with the alarm instead
// of stalling the whole run.
TEST(ExtendedConstructionDeathTest, WideDenominators)
{
    if (!hardwareIsExtended())
        GTEST_SKIP() << "long double is not the x87 extended format at 64-bit precision";
    static constexpr std::pair<u64, u64> kCases[] = {
        {1, 0xffff'ffff'ffff'ffffu},
        {6, (u64{1} << 63) | 1},
        {0xdead'beef'0000'0001u, 0x9e37'79b9'7f4a'7c15u},
        {u64{1} << 63, 0xc000'0000'0000'0001u},
    };
    EXPECT_EXIT(
        {
            alarm(2);
            int wrong = 0;
            for (const auto &[n, d] : kCases) {
                const Extended q = Extended::nearestQuotient(n, d);
                if (valueOf(q) != static_cast<long double>(n) / static_cast<long double>(d))
                    ++wrong;
            }
            std::exit(wrong);
        },
        ::testing::ExitedWithCode(0), "")
        << "nearestQuotient with a 64-bit odd denominator hangs or is wrong";
}
#endif

// ---------------------------------------------------------------------------
// divide

class DivideVsHardware : public HardwareTest
{
};

TEST_F(DivideVsHardware, RandomBitPatterns)
{
    Tally t("divide", "random bit patterns", 11);
    Rng rng(t.seed());
    for (int i = 0; i < 600'000; ++i)
        checkDivide(t, randomFinite(rng), randomFinite(rng));
    t.finish();
}

TEST_F(DivideVsHardware, RealisticOperands)
{
    Tally t("divide", "realistic operands", 12);
    Rng rng(t.seed());
    for (int i = 0; i < 400'000; ++i) {
        const double a = negateIf(rng() % 8 == 0, realisticValue(rng));
        const double b = rng() % 4 == 0 ? 100.0 : realisticNonzero(rng);
        checkDivide(t, a, b);
    }
    t.finish();
}

TEST_F(DivideVsHardware, QuotientsNextToMidpoints)
{
    Tally t("divide", "quotients next to midpoints", 13);
    Rng rng(t.seed());
    for (int i = 0; i < 900'000; ++i) {
        const Pair p = quotientNearMidpoint(rng, false);
        checkDivide(t, p.a, p.b);
    }
    t.finish();
    expectFrequentDoubleRounding(t);
}

TEST_F(DivideVsHardware, SubnormalQuotients)
{
    Tally t("divide", "subnormal quotients", 14);
    Rng rng(t.seed());
    for (int i = 0; i < 300'000; ++i) {
        const Pair p = subnormalQuotient(rng);
        checkDivide(t, p.a, p.b);
    }
    t.finish();
    EXPECT_GT(t.subnormal(), t.pairs() / 2) << "the operands do not reach the subnormal range";
    expectFrequentDoubleRounding(t);
}

// ---------------------------------------------------------------------------
// add

class AddVsHardware : public HardwareTest
{
};

TEST_F(AddVsHardware, RandomBitPatterns)
{
    Tally t("add", "random bit patterns", 21);
    Rng rng(t.seed());
    for (int i = 0; i < 400'000; ++i)
        checkAdd(t, randomFinite(rng), randomFinite(rng));
    t.finish();
}

TEST_F(AddVsHardware, RealisticOperands)
{
    Tally t("add", "realistic operands", 22);
    Rng rng(t.seed());
    for (int i = 0; i < 300'000; ++i)
        checkAdd(t, negateIf(rng() % 4 == 0, realisticValue(rng)),
                 negateIf(rng() % 4 == 0, realisticValue(rng)));
    t.finish();
}

TEST_F(AddVsHardware, ExponentGaps)
{
    Tally t("add", "exponent gaps", 23);
    Rng rng(t.seed());
    for (int i = 0; i < 500'000; ++i) {
        const Pair p = sumWithExponentGap(rng);
        checkAdd(t, p.a, p.b);
    }
    t.finish();
}

TEST_F(AddVsHardware, SumsNextToMidpoints)
{
    Tally t("add", "sums next to midpoints", 24);
    Rng rng(t.seed());
    for (int i = 0; i < 800'000; ++i) {
        const Pair p = sumNearMidpoint(rng);
        checkAdd(t, p.a, p.b);
    }
    t.finish();
    expectFrequentDoubleRounding(t);
    EXPECT_GT(t.overflows(), t.pairs() / 1000) << "the sums never round up out of range";
}

TEST_F(AddVsHardware, NearCancellation)
{
    Tally t("add", "near cancellation", 25);
    Rng rng(t.seed());
    for (int i = 0; i < 200'000; ++i) {
        const Pair p = nearCancellation(rng);
        checkAdd(t, p.a, p.b);
    }
    t.finish();
}

// ---------------------------------------------------------------------------
// float to currency

class ToCurrencyVsHardware : public HardwareTest
{
};

TEST_F(ToCurrencyVsHardware, RandomBitPatterns)
{
    Tally t("toCurrency", "random bit patterns", 31);
    Rng rng(t.seed());
    for (int i = 0; i < 500'000; ++i) {
        // Half of them with exponents where the count fits, or nearly all overflow.
        const double x = coin(rng) ? randomFinite(rng)
                                   : std::bit_cast<double>((rng() & 0x800f'ffff'ffff'ffffu) |
                                                           (uniform(rng, 0x3a0, 0x431) << 52));
        checkToCurrency(t, x);
    }
    t.finish();
}

TEST_F(ToCurrencyVsHardware, RealisticValues)
{
    Tally t("toCurrency", "realistic values", 32);
    Rng rng(t.seed());
    for (int i = 0; i < 700'000; ++i)
        checkToCurrency(t, negateIf(rng() % 8 == 0, realisticValue(rng)));
    t.finish();
}

TEST_F(ToCurrencyVsHardware, TiesAndEdges)
{
    Tally t("toCurrency", "ties and edges", 33);
    Rng rng(t.seed());
    for (int i = 0; i < 1'000'000; ++i)
        checkToCurrency(t, currencyEdgeValue(rng));
    t.finish();
    EXPECT_GT(t.halfway(), t.pairs() / 40) << "the values rarely land on a tie";
}

// ---------------------------------------------------------------------------
// currency times float

class MultiplyCurrencyVsHardware : public HardwareTest
{
};

TEST_F(MultiplyCurrencyVsHardware, RandomBitPatterns)
{
    Tally t("multiplyCurrency", "random bit patterns", 41);
    Rng rng(t.seed());
    for (int i = 0; i < 500'000; ++i) {
        const i64 count = randomCount(rng);
        // Half with a factor that keeps the product within reach of the range.
        double x = randomFinite(rng);
        if (coin(rng) && count != 0) {
            const int width = bitWidth(static_cast<u64>(count < 0 ? -count : count));
            x = scaled(randomSignificand(rng), uniformInt(rng, -52 - 80, 63 - width - 52));
            x = negateIf(coin(rng), x);
        }
        checkMultiplyCurrency(t, count, x);
    }
    t.finish();
}

TEST_F(MultiplyCurrencyVsHardware, RealisticOperands)
{
    Tally t("multiplyCurrency", "realistic operands", 42);
    Rng rng(t.seed());
    for (int i = 0; i < 600'000; ++i)
        checkMultiplyCurrency(t, realisticCount(rng),
                              negateIf(rng() % 8 == 0, realisticValue(rng)));
    t.finish();
}

TEST_F(MultiplyCurrencyVsHardware, ProductsNextToHalves)
{
    Tally t("multiplyCurrency", "products next to halves", 43);
    Rng rng(t.seed());
    for (int i = 0; i < 800'000; ++i) {
        const auto [count, x] = countTimesNearHalf(rng);
        checkMultiplyCurrency(t, count, x);
    }
    t.finish();
    EXPECT_GT(t.halfway(), t.pairs() / 20) << "the products rarely land on a half";
}

TEST_F(MultiplyCurrencyVsHardware, LargeCounts)
{
    Tally t("multiplyCurrency", "counts near 2^62 and 2^63", 44);
    Rng rng(t.seed());
    for (int i = 0; i < 300'000; ++i) {
        const auto [count, x] = largeCountOperands(rng);
        checkMultiplyCurrency(t, count, x);
    }
    t.finish();
}

// ---------------------------------------------------------------------------
// currency divided by float, currency to float

TEST_F(HardwareTest, DivideCurrency)
{
    Tally t("divideCurrency", "mixed operands", 51);
    Rng rng(t.seed());
    for (int i = 0; i < 200'000; ++i) {
        switch (rng() % 3) {
        case 0:
            checkDivideCurrency(t, realisticCount(rng), realisticNonzero(rng));
            break;
        case 1:
            checkDivideCurrency(t, randomCount(rng), randomFinite(rng));
            break;
        default: {
            const i64 count = randomCount(rng);
            checkDivideCurrency(t, count,
                                scaled(randomSignificand(rng), uniformInt(rng, -110, 10)));
            break;
        }
        }
    }
    t.finish();
}

TEST_F(HardwareTest, CurrencyToDouble)
{
    Tally t("currencyToDouble", "random counts", 52);
    Rng rng(t.seed());
    for (int i = 0; i < 200'000; ++i) {
        i64 count = randomCount(rng);
        if (rng() % 4 == 0) {
            // (2m + 1) * 625 with 2m + 1 of 54 bits is a count / 10000 exactly
            // halfway between two doubles.
            const u64 odd = uniform(rng, u64{1} << 53, u64(kInt64Max) / 625) | 1;
            count = static_cast<i64>(odd * 625) + (rng() % 2 == 0 ? 0 : uniformInt(rng, -2, 2));
            count = coin(rng) ? -count : count;
        }
        const double reference = nearestCurrencyDouble(count);
        t.real([=] { return "currencyToDouble(" + std::to_string(count) + ")"; }, reference,
               reference, [=] { return x87::currencyToDouble(count); });
    }
    t.finish();
}

// ---------------------------------------------------------------------------
// Known values and errors; these need no hardware reference.

TEST(X87KnownValues, CurrencyCounts)
{
    // Worked by hand: 0.4 and 13.8 are a hair off their decimals, well inside
    // the rounding; odd / 32 gives exact ties at x.5 that go to the even count.
    const struct
    {
        const char *what;
        std::function<i64()> compute;
        i64 expected;
    } cases[] = {
        {"toCurrency(0.4)", [] { return x87::toCurrency(0.4); }, 4000},
        {"toCurrency(13.8)", [] { return x87::toCurrency(13.8); }, 138000},
        {"toCurrency(1/32)", [] { return x87::toCurrency(0.03125); }, 312},
        {"toCurrency(3/32)", [] { return x87::toCurrency(0.09375); }, 938},
        {"toCurrency(-1/32)", [] { return x87::toCurrency(-0.03125); }, -312},
        {"multiplyCurrency(4000, 24.9975)", [] { return x87::multiplyCurrency(4000, 24.9975); },
         99990},
        {"multiplyCurrency(4000, 63.75)", [] { return x87::multiplyCurrency(4000, 63.75); },
         255000},
        {"multiplyCurrency(3, 0.5)", [] { return x87::multiplyCurrency(3, 0.5); }, 2},
        {"multiplyCurrency(5, 0.5)", [] { return x87::multiplyCurrency(5, 0.5); }, 2},
        {"multiplyCurrency(-5, 0.5)", [] { return x87::multiplyCurrency(-5, 0.5); }, -2},
        {"multiplyCurrency(min, 1)", [] { return x87::multiplyCurrency(kInt64Min, 1.0); },
         kInt64Min},
        {"divideCurrency(99990, 4)", [] { return x87::divideCurrency(99990, 4.0); }, 24998},
        {"divideCurrency(7, 2)", [] { return x87::divideCurrency(7, 2.0); }, 4},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.compute(), c.expected) << c.what;
}

TEST(X87KnownValues, CurrencyToDouble)
{
    // The literals are the doubles nearest to the decimals.
    const struct
    {
        i64 count;
        double expected;
    } cases[] = {
        {99990, 9.999}, {10000, 1.0},   {1, 0.0001}, {-5, -0.0005},
        {0, 0.0},       {138000, 13.8}, {4000, 0.4}, {kInt64Max, 922337203685477.5807},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bitsOf(x87::currencyToDouble(c.count)), bitsOf(c.expected))
            << "currencyToDouble(" << c.count << ") = " << hex(x87::currencyToDouble(c.count));
}

TEST(X87Errors, RaiseTheirKind)
{
    const struct
    {
        const char *what;
        std::function<void()> compute;
        ErrorKind expected;
    } cases[] = {
        {"1 / 0", [] { x87::divide(1.0, 0.0); }, ErrorKind::DivisionByZero},
        {"-2.5 / -0", [] { x87::divide(-2.5, -0.0); }, ErrorKind::DivisionByZero},
        {"0 / 0", [] { x87::divide(0.0, 0.0); }, ErrorKind::InvalidOperation},
        {"-0 / 0", [] { x87::divide(-0.0, 0.0); }, ErrorKind::InvalidOperation},
        {"max * 2", [] { x87::multiply(DBL_MAX, 2.0); }, ErrorKind::Overflow},
        {"-1e300 * 1e300", [] { x87::multiply(-1e300, 1e300); }, ErrorKind::Overflow},
        {"max * (1 + ulp)", [] { x87::multiply(DBL_MAX, 1.0 + DBL_EPSILON); }, ErrorKind::Overflow},
        {"max / 0.5", [] { x87::divide(DBL_MAX, 0.5); }, ErrorKind::Overflow},
        {"max + max", [] { x87::add(DBL_MAX, DBL_MAX); }, ErrorKind::Overflow},
        {"inf * 0", [] { x87::multiply(HUGE_VAL, 0.0); }, ErrorKind::InvalidOperation},
        {"inf + -inf", [] { x87::add(HUGE_VAL, -HUGE_VAL); }, ErrorKind::InvalidOperation},
        {"toCurrency(1e15)", [] { x87::toCurrency(1e15); }, ErrorKind::Overflow},
        {"toCurrency(-1e300)", [] { x87::toCurrency(-1e300); }, ErrorKind::Overflow},
        {"toCurrency(2^63 / 10000)", [] { x87::toCurrency(0x1p63 / 10000.0); },
         ErrorKind::Overflow},
        {"toCurrency(NaN)", [] { x87::toCurrency(std::nan("")); }, ErrorKind::InvalidOperation},
        {"toCurrency(inf)", [] { x87::toCurrency(HUGE_VAL); }, ErrorKind::InvalidOperation},
        {"multiplyCurrency(max, 2)", [] { x87::multiplyCurrency(kInt64Max, 2.0); },
         ErrorKind::Overflow},
        {"multiplyCurrency(min, -1)", [] { x87::multiplyCurrency(kInt64Min, -1.0); },
         ErrorKind::Overflow},
        {"divideCurrency(5, 0)", [] { x87::divideCurrency(5, 0.0); }, ErrorKind::DivisionByZero},
        {"divideCurrency(0, 0)", [] { x87::divideCurrency(0, 0.0); }, ErrorKind::InvalidOperation},
        {"addCurrency(max, 1)", [] { x87::addCurrency(kInt64Max, 1); }, ErrorKind::Overflow},
        {"integerToCurrency(2^62)", [] { x87::integerToCurrency(i64{1} << 62); },
         ErrorKind::Overflow},
    };
    for (const auto &c : cases) {
        try {
            c.compute();
            ADD_FAILURE() << c.what << " raised nothing";
        } catch (const CalculationError &e) {
            EXPECT_EQ(e.kind(), c.expected)
                << c.what << " raised " << kindName(e.kind()) << ", not " << kindName(c.expected);
        }
    }
}

// ---------------------------------------------------------------------------
// The shortcut against the long way
//
// No extended hardware needed: wherever a shortcut answers, its double must be
// the reference's bit for bit, and each operation must give what its reference
// gives, errors included.

// Operands of 1 to 53 significant bits at nearby or distant exponents: exact
// products, quotients and sums, exact midpoints, powers of two.
Pair shortOperands(Rng &rng)
{
    const auto operand = [&rng] {
        const int width = uniformInt(rng, 1, 53);
        const u64 m = (u64{1} << (width - 1)) | (rng() & lowMask(width - 1));
        return scaled(m, uniformInt(rng, -80, 80) - width);
    };
    return withRandomSigns(rng, {operand(), operand()});
}

// x moved by up to 4 ulps either way.
double nudged(Rng &rng, double x)
{
    return std::bit_cast<double>(bitsOf(x) + static_cast<u64>(i64{uniformInt(rng, -4, 4)}));
}

double randomPowerOfTwo(Rng &rng)
{
    return std::ldexp(1.0, uniformInt(rng, -60, 60));
}

// Operands whose product, quotient or sum lies a few ulps from a power of two,
// on either side, where the spacing of the doubles changes.
Pair productNearPowerOfTwo(Rng &rng)
{
    const double a = scaled(randomSignificand(rng), uniformInt(rng, -72, -32));
    return withRandomSignsAndOrder(rng, {a, nudged(rng, randomPowerOfTwo(rng) / a)});
}

Pair quotientNearPowerOfTwo(Rng &rng)
{
    const double b = scaled(randomSignificand(rng), uniformInt(rng, -72, -32));
    return withRandomSigns(rng, {nudged(rng, randomPowerOfTwo(rng) * b), b});
}

Pair sumNearPowerOfTwo(Rng &rng)
{
    // t / 2 <= a < t, so t - a is exact.
    const double t = randomPowerOfTwo(rng);
    const double a = t / 2 + std::ldexp(static_cast<double>(rng() >> 11), -54) * t;
    const Pair p{a, nudged(rng, t - a)};
    return coin(rng) ? Pair{-p.a, -p.b} : p;
}

Pair randomPair(Rng &rng)
{
    return {randomFinite(rng), randomFinite(rng)};
}

Pair realisticPair(Rng &rng)
{
    return {negateIf(rng() % 8 == 0, realisticValue(rng)), realisticValue(rng)};
}

// A result's bits, or the error raised instead.
struct Outcome
{
    std::optional<ErrorKind> error;
    u64 bits = 0;

    bool operator==(const Outcome &) const = default;
};

template <class Compute> Outcome outcomeOf(Compute &&compute)
{
    try {
        return {std::nullopt, bitsOf(compute())};
    } catch (const CalculationError &e) {
        return {e.kind(), 0};
    }
}

std::string describe(const Outcome &o)
{
    return o.error ? std::string(kindName(*o.error)) : hex(std::bit_cast<double>(o.bits));
}

struct ShortcutOperation
{
    const char *name;
    std::optional<double> (*shortcut)(double, double);
    double (*reference)(double, double);
    double (*whole)(double, double);
    double (*roundedOnce)(double, double); // by the hardware, in double precision
};

const ShortcutOperation kMultiply{"multiply", x87::shortcut::multiply, x87::reference::multiply,
                                  [](double a, double b) { return x87::multiply(a, b); },
                                  [](double a, double b) { return a * b; }};
const ShortcutOperation kDivide{"divide", x87::shortcut::divide, x87::reference::divide,
                                x87::divide, [](double a, double b) { return a / b; }};
const ShortcutOperation kAdd{"add", x87::shortcut::add, x87::reference::add, x87::add,
                             [](double a, double b) { return a + b; }};

class ShortcutTally
{
public:
    ShortcutTally(const ShortcutOperation &operation, const char *operands, u64 stream)
        : m_operation(operation), m_operands(operands), m_seed(streamSeed(stream))
    {
    }

    u64 seed() const { return m_seed; }
    u64 pairs() const { return m_pairs; }
    u64 taken() const { return m_taken; }
    u64 doubleRounded() const { return m_doubleRounded; }

    void check(double a, double b)
    {
        ++m_pairs;
        const Outcome reference = outcomeOf([&] { return m_operation.reference(a, b); });
        const Outcome whole = outcomeOf([&] { return m_operation.whole(a, b); });
        if (whole != reference)
            mismatch(a, b, describe(whole) + ", reference " + describe(reference));
        if (!reference.error && reference.bits != bitsOf(m_operation.roundedOnce(a, b)))
            ++m_doubleRounded;
        const std::optional<double> fast = m_operation.shortcut(a, b);
        if (!fast)
            return;
        ++m_taken;
        if (!std::isnormal(a) || !std::isnormal(b) || !std::isnormal(*fast))
            mismatch(a, b, "shortcut answered " + hex(*fast) + " at a range edge");
        if (Outcome{std::nullopt, bitsOf(*fast)} != reference)
            mismatch(a, b, "shortcut " + hex(*fast) + ", reference " + describe(reference));
    }

    void finish() const
    {
        std::printf("[ shortcut ] %s, %s: seed 0x%016" PRIx64 ", %" PRIu64 " pairs, %" PRIu64
                    " taken, %" PRIu64 " double-rounded, %" PRIu64 " mismatches\n",
                    m_operation.name, m_operands, m_seed, m_pairs, m_taken, m_doubleRounded,
                    m_mismatches);
        EXPECT_EQ(m_mismatches, 0u)
            << m_operation.name << ", " << m_operands << ", seed 0x" << std::hex << m_seed;
    }

private:
    void mismatch(double a, double b, const std::string &text)
    {
        if (++m_mismatches <= 20)
            ADD_FAILURE() << call(m_operation.name, a, b) << ": " << text;
    }

    const ShortcutOperation &m_operation;
    const char *m_operands;
    u64 m_seed;
    u64 m_pairs = 0;
    u64 m_taken = 0;
    u64 m_doubleRounded = 0;
    u64 m_mismatches = 0;
};

struct ShortcutCase
{
    const char *operands;
    u64 stream;
    int count;
    Pair (*generate)(Rng &);
    // The least share of pairs the shortcut must answer, so that it is seen to
    // work (none where the results are mostly subnormal); and whether the
    // operands are crafted to reach the double-rounding hazard, which the
    // shortcut must then decline often.
    double takenAtLeast;
    bool nextToMidpoints;
};

void runShortcutCases(const ShortcutOperation &operation, std::span<const ShortcutCase> cases)
{
    for (const ShortcutCase &c : cases) {
        ShortcutTally t(operation, c.operands, c.stream);
        Rng rng(t.seed());
        for (int i = 0; i < c.count; ++i) {
            const Pair p = c.generate(rng);
            t.check(p.a, p.b);
        }
        t.finish();
        const auto pairs = static_cast<double>(t.pairs());
        if (c.takenAtLeast > 0) {
            EXPECT_GE(static_cast<double>(t.taken()), c.takenAtLeast * pairs)
                << operation.name << ", " << c.operands << ": the shortcut rarely answers";
        }
        if (c.nextToMidpoints) {
            EXPECT_GT(t.doubleRounded(), t.pairs() / 50)
                << operation.name << ", " << c.operands << ": the hazard is rarely reached";
            EXPECT_LT(t.taken(), t.pairs() - t.pairs() / 10)
                << operation.name << ", " << c.operands << ": the shortcut rarely declines";
        }
    }
}

TEST(X87Shortcut, Multiply)
{
    static const ShortcutCase kCases[] = {
        {"random bit patterns", 61, 300'000, randomPair, 0.3, false},
        {"realistic operands", 62, 300'000, realisticPair, 0.9, false},
        {"short operands", 63, 300'000, shortOperands, 0.5, false},
        {"products next to midpoints", 64, 600'000,
         [](Rng &rng) { return productNearMidpoint(rng, false); }, 0.02, true},
        {"subnormal products", 65, 100'000, subnormalProduct, 0.0, false},
        {"products next to powers of two", 66, 200'000, productNearPowerOfTwo, 0.25, false},
    };
    runShortcutCases(kMultiply, kCases);
}

TEST(X87Shortcut, Divide)
{
    static const ShortcutCase kCases[] = {
        {"random bit patterns", 71, 300'000, randomPair, 0.3, false},
        {"realistic operands", 72, 300'000,
         [](Rng &rng) {
             return Pair{realisticValue(rng), realisticNonzero(rng)};
         },
         0.9, false},
        {"short operands", 73, 300'000, shortOperands, 0.5, false},
        {"quotients next to midpoints", 74, 600'000,
         [](Rng &rng) { return quotientNearMidpoint(rng, false); }, 0.02, true},
        {"subnormal quotients", 75, 100'000, subnormalQuotient, 0.0, false},
        {"quotients next to powers of two", 76, 200'000, quotientNearPowerOfTwo, 0.25, false},
    };
    runShortcutCases(kDivide, kCases);
}

TEST(X87Shortcut, Add)
{
    static const ShortcutCase kCases[] = {
        {"random bit patterns", 81, 300'000, randomPair, 0.9, false},
        {"realistic operands", 82, 300'000, realisticPair, 0.9, false},
        {"short operands", 83, 300'000, shortOperands, 0.5, false},
        {"exponent gaps", 84, 300'000, sumWithExponentGap, 0.5, false},
        {"sums next to midpoints", 85, 600'000, sumNearMidpoint, 0.02, true},
        {"near cancellation", 86, 200'000, nearCancellation, 0.5, false},
        {"sums next to powers of two", 87, 200'000, sumNearPowerOfTwo, 0.25, false},
    };
    runShortcutCases(kAdd, kCases);
}

// Counts of every size, and the ones next to the shortcut's limit of 2^53.
TEST(X87Shortcut, CurrencyToDouble)
{
    const u64 seed = streamSeed(91);
    Rng rng(seed);
    std::vector<i64> counts = {0, 1, -1, 9999, 10000, 10001, kInt64Max, -kInt64Max - 1};
    for (const i64 edge : {i64{1} << 53, (i64{1} << 53) - 1, (i64{1} << 53) + 1})
        for (const i64 count : {edge, -edge})
            counts.push_back(count);
    for (int i = 0; i < 300'000; ++i) {
        const u64 magnitude = rng() >> uniformInt(rng, 1, 63);
        counts.push_back(coin(rng) ? -static_cast<i64>(magnitude) : static_cast<i64>(magnitude));
    }
    u64 taken = 0;
    u64 mismatches = 0;
    for (const i64 count : counts) {
        const u64 reference = bitsOf(x87::reference::currencyToDouble(count));
        if (bitsOf(x87::currencyToDouble(count)) != reference && ++mismatches <= 20)
            ADD_FAILURE() << "currencyToDouble(" << count << ")";
        // The shortcut answers exactly for the counts that are doubles.
        const std::optional<double> fast = x87::shortcut::currencyToDouble(count);
        constexpr i64 limit = i64{1} << 53;
        if (fast.has_value() != (count >= -limit && count <= limit) && ++mismatches <= 20)
            ADD_FAILURE() << "shortcut " << (fast ? "answered" : "declined") << " for " << count;
        if (!fast)
            continue;
        ++taken;
        if (bitsOf(*fast) != reference && ++mismatches <= 20)
            ADD_FAILURE() << "shortcut currencyToDouble(" << count << ") = " << hex(*fast);
    }
    std::printf("[ shortcut ] currencyToDouble: seed 0x%016" PRIx64 ", %zu counts, %" PRIu64
                " taken\n",
                seed, counts.size(), taken);
    EXPECT_EQ(mismatches, 0u);
}

// Every pair of values at the edges: zeros, subnormals, the ends of the normal
// range and of the shortcuts' own limits, infinities and NaN.
TEST(X87Shortcut, EdgeOperands)
{
    const double kEdges[] = {0.0,
                             DBL_TRUE_MIN,
                             0x1.8p-1070,
                             DBL_MIN,
                             std::nextafter(DBL_MIN, 1.0),
                             0x1.8p-1021,
                             0x1p-969,
                             0x1.8p-969,
                             0.5,
                             1.0,
                             1.5,
                             3.0,
                             std::nextafter(1.0, 2.0),
                             0x1p1022,
                             0x1.8p1022,
                             0x1p1023,
                             DBL_MAX,
                             HUGE_VAL,
                             std::numeric_limits<double>::quiet_NaN()};
    for (const ShortcutOperation *operation : {&kMultiply, &kDivide, &kAdd}) {
        ShortcutTally t(*operation, "edge operands", 0);
        for (const double a : kEdges)
            for (const double b : kEdges)
                for (const int signs : {0, 1, 2, 3})
                    t.check(negateIf((signs & 1) != 0, a), negateIf((signs & 2) != 0, b));
        t.finish();
    }
}

// The shortcuts of the operations that are not double op double: wherever one
// answers, its result must be the reference's; and the operation as a whole
// must give what its reference gives, errors included.
template <class Operand, class Result> struct MixedShortcutCase
{
    const char *operands;
    u64 stream;
    int count;
    std::pair<Operand, double> (*generate)(Rng &);
    double takenAtLeast; // the least share the shortcut must answer
};

template <class Operand, class Result>
void runMixedShortcutCases(const char *name,
                           std::span<const MixedShortcutCase<Operand, Result>> cases,
                           std::optional<Result> (*shortcut)(const Operand &, double),
                           Result (*reference)(const Operand &, double),
                           Result (*whole)(const Operand &, double),
                           std::string (*describeOperand)(const Operand &))
{
    const auto outcome = [](auto compute) -> std::pair<std::optional<ErrorKind>, Result> {
        try {
            return {std::nullopt, compute()};
        } catch (const CalculationError &e) {
            return {e.kind(), Result{}};
        }
    };
    const auto same = [](Result a, Result b) {
        if constexpr (std::is_same_v<Result, double>)
            return bitsOf(a) == bitsOf(b);
        else
            return a == b;
    };
    for (const auto &c : cases) {
        const u64 seed = streamSeed(c.stream);
        Rng rng(seed);
        u64 taken = 0;
        u64 mismatches = 0;
        for (int i = 0; i < c.count; ++i) {
            const auto [a, b] = c.generate(rng);
            const auto expected = outcome([&] { return reference(a, b); });
            const auto got = outcome([&] { return whole(a, b); });
            const bool wholeMatches =
                got.first == expected.first && (got.first || same(got.second, expected.second));
            const std::optional<Result> fast = shortcut(a, b);
            const bool fastMatches = !fast || (!expected.first && same(*fast, expected.second));
            taken += fast ? 1 : 0;
            if ((!wholeMatches || !fastMatches) && ++mismatches <= 20)
                ADD_FAILURE() << name << "(" << describeOperand(a) << ", " << hex(b)
                              << "): " << (wholeMatches ? "shortcut" : "whole")
                              << " differs from the "
                              << "reference";
        }
        std::printf("[ shortcut ] %s, %s: seed 0x%016" PRIx64 ", %d pairs, %" PRIu64
                    " taken, %" PRIu64 " mismatches\n",
                    name, c.operands, seed, c.count, taken, mismatches);
        EXPECT_EQ(mismatches, 0u) << name << ", " << c.operands;
        EXPECT_GE(static_cast<double>(taken), c.takenAtLeast * c.count)
            << name << ", " << c.operands << ": the shortcut rarely answers";
    }
}

Extended randomWeight(Rng &rng)
{
    Extended e = coin(rng)
                     ? Extended::nearestQuotient(uniform(rng, 1, 1000), uniform(rng, 1, 1000))
                     : Extended::nearestQuotient(rng() | 1, rng() >> uniformInt(rng, 1, 63) | 1);
    e.negative = coin(rng);
    return e;
}

// A double at the edges of the normal range, or zero, subnormal, infinite, NaN.
double edgeDouble(Rng &rng)
{
    static const double kEdges[] = {0.0,
                                    DBL_TRUE_MIN,
                                    DBL_MIN,
                                    std::nextafter(DBL_MIN, 1.0),
                                    0x1.8p-1021,
                                    0x1p1022,
                                    DBL_MAX,
                                    HUGE_VAL,
                                    std::numeric_limits<double>::quiet_NaN()};
    return negateIf(coin(rng), kEdges[uniform(rng, 0, std::size(kEdges) - 1)]);
}

std::string describeCount(const i64 &count)
{
    return std::to_string(count);
}

TEST(X87Shortcut, ExtendedTimesDouble)
{
    using Case = MixedShortcutCase<Extended, double>;
    static const Case kCases[] = {
        {"weights times realistic values", 101, 300'000,
         [](Rng &rng) {
             return std::pair{randomWeight(rng), realisticValue(rng)};
         },
         0.9},
        {"weights times random doubles", 102, 300'000,
         [](Rng &rng) {
             return std::pair{randomWeight(rng), randomFinite(rng)};
         },
         0.5},
        // b near n / d, so that the product falls next to a power of two,
        // where the rounding carries into the exponent.
        {"products next to powers of two", 103, 300'000,
         [](Rng &rng) {
             const u64 n = uniform(rng, 1, 1000);
             const u64 d = uniform(rng, 1, 1000);
             const double b = nudged(rng, static_cast<double>(d) / static_cast<double>(n));
             return std::pair{Extended::nearestQuotient(n, d), b * randomPowerOfTwo(rng)};
         },
         0.5},
        // Significands of all ones, whose first rounding may carry out of 64 bits.
        {"long significands", 104, 300'000,
         [](Rng &rng) {
             const Extended e{coin(rng), ~u64{0} - uniform(rng, 0, 3), uniformInt(rng, -70, -60)};
             return std::pair{e, negateIf(coin(rng), scaled(randomSignificand(rng) |
                                                                lowMask(uniformInt(rng, 0, 52)),
                                                            uniformInt(rng, -60, 60)))};
         },
         0.5},
        // Products at the ends of the normal range, and operands that are not
        // normal numbers, which the shortcut must decline.
        {"range edges", 105, 300'000,
         [](Rng &rng) {
             const Extended e = randomWeight(rng);
             if (coin(rng))
                 return std::pair{e, edgeDouble(rng)};
             const double b =
                 scaled(randomSignificand(rng),
                        coin(rng) ? uniformInt(rng, -1080, -1060) : uniformInt(rng, 960, 971));
             return std::pair{e, negateIf(coin(rng), b)};
         },
         0.2},
    };
    runMixedShortcutCases<Extended, double>(
        "multiply", kCases, x87::shortcut::multiply, x87::reference::multiply,
        [](const Extended &a, double b) { return x87::multiply(a, b); }, describeExtended);
}

TEST(X87Shortcut, CurrencyCounts)
{
    using Case = MixedShortcutCase<i64, i64>;
    // toCurrency(x) takes no count; the cases pass 0 and ignore it.
    static const Case kToCurrency[] = {
        {"realistic values", 111, 300'000,
         [](Rng &rng) {
             return std::pair{i64{0}, realisticValue(rng)};
         },
         0.8},
        {"ties and edges", 112, 300'000,
         [](Rng &rng) {
             return std::pair{i64{0}, currencyEdgeValue(rng)};
         },
         0.3},
        // Around the shortcut's bounds: |x| near 2^48 and 2^-15, each way.
        {"bounds of the shortcut", 113, 300'000,
         [](Rng &rng) {
             const int e = coin(rng) ? uniformInt(rng, 45, 52) : uniformInt(rng, -70, -60);
             return std::pair{i64{0}, negateIf(coin(rng), scaled(randomSignificand(rng), e))};
         },
         0.2},
        {"random doubles and edges", 114, 300'000,
         [](Rng &rng) {
             return std::pair{i64{0}, coin(rng) ? edgeDouble(rng) : randomFinite(rng)};
         },
         0.0},
    };
    runMixedShortcutCases<i64, i64>(
        "toCurrency", kToCurrency,
        [](const i64 &, double x) { return x87::shortcut::toCurrency(x); },
        [](const i64 &, double x) { return x87::reference::toCurrency(x); },
        [](const i64 &, double x) { return x87::toCurrency(x); }, describeCount);

    // Counts whose odd part is below 2^10, as the weights are, and the ones
    // just past it; whole numbers on either side of 2^31; ties; and the ends
    // of the range.
    static const Case kMultiplyCurrency[] = {
        {"weights times realistic values", 121, 300'000,
         [](Rng &rng) {
             static const i64 kWeights[] = {1000, 2500, 3000, 3500, 4000};
             return std::pair{kWeights[uniform(rng, 0, 4)], realisticValue(rng)};
         },
         0.8},
        {"small odd parts", 122, 300'000,
         [](Rng &rng) {
             const i64 odd = static_cast<i64>(uniform(rng, 0, 1100) | 1);
             const i64 count = (coin(rng) ? -odd : odd) << uniformInt(rng, 0, 20);
             return std::pair{count, coin(rng) ? realisticValue(rng) : currencyEdgeValue(rng)};
         },
         0.5},
        {"whole numbers", 126, 300'000,
         [](Rng &rng) {
             const auto near31 = [&rng] {
                 const i64 n = (i64{1} << 31) + uniformInt(rng, -3, 3);
                 return coin(rng) ? -n : n;
             };
             const i64 count = coin(rng) ? realisticCount(rng) : near31();
             const double x = coin(rng) ? double(uniformInt(rng, -100, 100))
                                        : double(coin(rng) ? near31() : realisticCount(rng));
             return std::pair{count, coin(rng) ? x : -x};
         },
         0.3},
        {"products next to halves", 123, 300'000, countTimesNearHalf, 0.0},
        {"large counts", 124, 300'000, largeCountOperands, 0.0},
        {"random counts and doubles", 125, 300'000,
         [](Rng &rng) {
             return std::pair{coin(rng) ? randomCount(rng) : realisticCount(rng),
                              coin(rng) ? edgeDouble(rng) : randomFinite(rng)};
         },
         0.0},
    };
    runMixedShortcutCases<i64, i64>(
        "multiplyCurrency", kMultiplyCurrency,
        [](const i64 &count, double x) { return x87::shortcut::multiplyCurrency(count, x); },
        [](const i64 &count, double x) { return x87::reference::multiplyCurrency(count, x); },
        [](const i64 &count, double x) { return x87::multiplyCurrency(count, x); }, describeCount);
}

} // namespace
