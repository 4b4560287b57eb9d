/*
 * Computes double multiplication, division and addition, and conversions to and from a signed
 * count of ten-thousandths, as x87 extended arithmetic does, using only 64-bit integers. Operands
 * are unpacked into Extended, with the significand's top bit set, and combined exactly into a
 * 128-bit Wide with a sticky flag. roundToExtended then rounds that to 64 bits. Double results go
 * on through roundToDouble to 53 bits, and roundTwice chains the two steps. Currency results go
 * from the 64-bit rounding through roundToInteger. NaN, infinities and zeros are settled before
 * any unpacking, because fromCount and normalized need nonzero values.
 */
#include "extendedarithmetic.h"

#include "calculationerror.h"
#include "wideinteger.h"

#include <bit>
#include <cmath>
#include <limits>

namespace tessora {
namespace {

using Kind = CalculationError::Kind;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

using wide::U128;

// An exact (or sticky-marked) intermediate result:
// (bits.hi * 2^64 + bits.lo) * 2^exponent, with `sticky` set when something
// nonzero was cut off below bits.lo. bits.hi has its top bit set.
struct Wide
{
    bool negative = false;
    U128 bits;
    // This is the weight of bits.lo's lowest bit, so bits.hi's top bit weighs 2^(exponent + 127).
    int exponent = 0;
    bool sticky = false;
};

// Shifts v left, first by a whole word if hi is empty and then by hi's leading zeros, lowering the
// exponent so the value is unchanged. v must be nonzero. Example: v = {0, 1} with exponent 0
// becomes hi = 2^63 with exponent -127.
Wide normalized(bool negative, U128 v, int exponent, bool sticky)
{
    if (v.hi == 0) {
        v.hi = v.lo;
        v.lo = 0;
        exponent -= 64;
    }
    const int s = std::countl_zero(v.hi);
    // When s is 0 the shift by 64 - s would be a full-width shift, so the block is skipped.
    if (s > 0) {
        v.hi = (v.hi << s) | (v.lo >> (64 - s));
        v.lo <<= s;
        exponent -= s;
    }
    return {negative, v, exponent, sticky};
}

Wide widen(const Extended &x)
{
    return {x.negative, {x.significand, 0}, x.exponent - 64, false};
}

// Unsigned negation turns INT64_MIN into 2^63 without signed overflow. count must be nonzero,
// because countl_zero(0) is 64, too wide a shift. Example: 3 gives significand 3 * 2^62 and
// exponent -62.
Extended fromCount(std::int64_t count)
{
    const bool negative = count < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(count) : std::uint64_t(count);
    const int s = std::countl_zero(magnitude);
    return {negative, magnitude << s, -s};
}

// First rounding: to the 64-bit significand of the extended format.
Extended roundToExtended(const Wide &w)
{
    // Bit 63 of lo is the half. The lower bits or the sticky flag push a half upward; an exact
    // half rounds up only an odd significand, which gives ties to even.
    const bool half = (w.bits.lo >> 63) != 0;
    const bool rest = (w.bits.lo << 1) != 0 || w.sticky;
    std::uint64_t significand = w.bits.hi;
    int exponent = w.exponent + 64;
    if (half && (rest || (significand & 1) != 0)) {
        ++significand;
        // A wrap to zero means all 64 bits were ones, so the result is 2^63 with the exponent one
        // higher.
        if (significand == 0) {
            significand = kTopBit;
            ++exponent;
        }
    }
    return {w.negative, significand, exponent};
}

// Rounding to a double, subnormal results included (they keep fewer bits).
double roundToDouble(const Wide &w)
{
    const int e = w.exponent + 127; // weight of the leading bit
    if (e > 1023)
        throw CalculationError(Kind::Overflow);
    // Normal results keep hi's top 53 bits. Below 2^-1022 each step down shifts one bit more, so
    // the unit stays 2^-1074. Example: e = -1024 gives a shift of 13 and 51 kept bits.
    const int shift = e >= -1022 ? 11 : 11 + (-1022 - e);
    const std::uint64_t hi = w.bits.hi;
    const bool below = w.bits.lo != 0 || w.sticky;
    std::uint64_t kept = 0;
    bool roundBit = false;
    bool sticky = true;
    // With a shift of 64 nothing is kept, and hi's top bit, always set, is the round bit. Beyond
    // 64 the value is below half the smallest subnormal and becomes a signed zero.
    if (shift < 64) {
        kept = hi >> shift;
        roundBit = ((hi >> (shift - 1)) & 1) != 0;
        sticky = (hi & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0 || below;
    } else if (shift == 64) {
        roundBit = true;
        sticky = (hi << 1) != 0 || below;
    }
    if (roundBit && (sticky || (kept & 1) != 0))
        ++kept;

    std::uint64_t bits = 0;
    if (e >= -1022) {
        int biased = e + 1023;
        // Rounding 53 ones up reaches 2^53. Halving it and raising the exponent keeps the value,
        // and it can push biased to 2047, which is an overflow.
        if (kept == (std::uint64_t{1} << 53)) {
            kept >>= 1;
            ++biased;
        }
        if (biased > 2046)
            throw CalculationError(Kind::Overflow);
        bits = (std::uint64_t(biased) << 52) | (kept & ((std::uint64_t{1} << 52) - 1));
    } else {
        bits = kept; // a carry into bit 52 yields the smallest normal number
    }
    if (w.negative)
        bits |= kTopBit;
    return std::bit_cast<double>(bits);
}

// Gives the double rounding of a result kept as a double. widen is exact, so only the 64-bit and
// the 53-bit roundings act.
double roundTwice(const Wide &w)
{
    return roundToDouble(widen(roundToExtended(w)));
}

// Rounds to a whole number, ties to even. Exponents above 0 mean 2^64 or more and overflow. Beyond
// 64 bits of shift the value is under a half and gives 0. Example: 2.5 is 0xA000000000000000 times
// 2^-62; that gives magnitude 2 with the round bit set and sticky clear, so the even 2 stays.
std::int64_t roundToInteger(const Extended &v)
{
    if (v.significand == 0)
        return 0;
    std::uint64_t magnitude = 0;
    if (v.exponent > 0)
        throw CalculationError(Kind::Overflow);
    if (v.exponent == 0) {
        magnitude = v.significand;
    } else {
        const int s = -v.exponent;
        if (s > 64)
            return 0;
        bool roundBit = true;
        bool sticky = false;
        if (s == 64) {
            sticky = (v.significand << 1) != 0;
        } else {
            magnitude = v.significand >> s;
            roundBit = ((v.significand >> (s - 1)) & 1) != 0;
            sticky = (v.significand & ((std::uint64_t{1} << (s - 1)) - 1)) != 0;
        }
        if (roundBit && (sticky || (magnitude & 1) != 0))
            ++magnitude;
    }
    // A magnitude of 2^63 is allowed only when negative, which gives INT64_MIN.
    const std::uint64_t limit = v.negative ? kTopBit : kTopBit - 1;
    if (magnitude > limit)
        throw CalculationError(Kind::Overflow);
    return v.negative ? static_cast<std::int64_t>(~magnitude + 1)
                      : static_cast<std::int64_t>(magnitude);
}

// The 128-bit product of the two significands is exact. Both must be nonzero, so normalized gets a
// nonzero value.
Wide multiplyExact(const Extended &a, const Extended &b)
{
    return normalized(a.negative != b.negative, wide::multiply(a.significand, b.significand),
                      a.exponent + b.exponent, false);
}

// (n * 2^ne) / (d * 2^de), n with its top bit set, d nonzero: at least 65
// bits of the quotient, and whether anything remains below them.
Wide divideExact(bool negative, std::uint64_t n, int ne, std::uint64_t d, int de)
{
    // The quotient is developed a word at a time: whole, then fraction from the remainder carried
    // 64 bits up, with the new remainder written back. With d = 10000, whole is never zero because
    // n is at least 2^63.
    const std::uint64_t whole = n / d;
    std::uint64_t remainder = n % d;
    const std::uint64_t fraction = wide::divide(remainder, 0, d, remainder);
    if (whole != 0) // 65 bits or more: enough for the rounding bit
        return normalized(negative, {whole, fraction}, ne - de - 64, remainder != 0);
    // n < d: the fraction holds only the first 64 bits; develop 64 more.
    const std::uint64_t more = wide::divide(remainder, 0, d, remainder);
    return normalized(negative, {fraction, more}, ne - de - 128, remainder != 0);
}

// Exact sum of two nonzero extended numbers; bits shifted out of the smaller
// one are jammed into the lowest bit, far below both rounding points.
bool addExact(const Extended &a, const Extended &b, Wide &out)
{
    // Both significands have their top bit set, so a larger exponent means a larger magnitude.
    // This keeps big - small from going negative.
    const bool aLarger =
        a.exponent > b.exponent || (a.exponent == b.exponent && a.significand >= b.significand);
    const Extended &big = aLarger ? a : b;
    const Extended &small = aLarger ? b : a;
    const int d = big.exponent - small.exponent;
    U128 s{small.significand, 0};
    bool jam = false;
    // Aligns small to big's 128-bit frame, with big in hi. From 128 up, only the jam bit is left.
    // Above 64, the part reaching lo is kept and the lost bits are jammed. At 64, all of small
    // goes in lo.
    if (d >= 128) {
        s = {0, 0};
        jam = true;
    } else if (d > 64) {
        jam = (small.significand << (128 - d)) != 0;
        s = {0, small.significand >> (d - 64)};
    } else if (d == 64) {
        s = {0, small.significand};
    } else if (d > 0) {
        s = {small.significand >> d, small.significand << (64 - d)};
    }
    if (jam)
        s.lo |= 1;

    const U128 l{big.significand, 0};
    int exponent = big.exponent - 64;
    U128 r;
    bool sticky = false;
    if (big.negative == small.negative) {
        r.lo = l.lo + s.lo;
        const std::uint64_t carry = r.lo < l.lo ? 1 : 0;
        r.hi = l.hi + s.hi + carry;
        // A carry past hi is shifted back in: the top bit is restored and the dropped bit goes to
        // sticky.
        const bool carryOut = r.hi < l.hi || (carry != 0 && r.hi == l.hi);
        if (carryOut) {
            sticky = (r.lo & 1) != 0;
            r.lo = (r.lo >> 1) | (r.hi << 63);
            r.hi = (r.hi >> 1) | kTopBit;
            ++exponent;
        }
    } else {
        r.lo = l.lo - s.lo;
        const std::uint64_t borrow = l.lo < s.lo ? 1 : 0;
        r.hi = l.hi - s.hi - borrow;
        // Exact cancellation makes add return +0.0, as round to nearest does for x - x.
        if (r.hi == 0 && r.lo == 0)
            return false;
    }
    out = normalized(big.negative, r, exponent, sticky);
    return true;
}

void requireNumber(double x)
{
    if (!std::isfinite(x))
        throw CalculationError(Kind::InvalidOperation);
}

} // namespace

// Zero keeps its sign with significand 0. A subnormal lacks the implicit bit and has a unit of
// 2^-1074. Example: 1.0 unpacks to m = 2^52 and e = -52, and after the shift by 11 to significand
// 2^63 and exponent -63. NaN and infinity are not recognized; every caller filters them out first.
Extended Extended::fromDouble(double x)
{
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0 && fraction == 0)
        return {negative, 0, 0};
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;
    const int s = std::countl_zero(m);
    return {negative, m << s, e - s};
}

// numerator must be nonzero. The shift sets its top bit, as divideExact needs, and the result is
// rounded only once.
Extended Extended::nearestQuotient(std::uint64_t numerator, std::uint64_t denominator)
{
    const int s = std::countl_zero(numerator);
    return roundToExtended(divideExact(false, numerator << s, -s, denominator, 0));
}

namespace x87 {

namespace reference {

// The hardware product is exact for NaN, infinities and zeros. Infinity times zero throws. Finite
// results that are too large throw from roundToDouble, and tiny ones round to subnormals without
// an error.
double multiply(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return a * b;
    if (std::isinf(a) || std::isinf(b)) {
        if (a == 0 || b == 0)
            throw CalculationError(Kind::InvalidOperation);
        return a * b;
    }
    if (a == 0 || b == 0)
        return a * b;
    return roundTwice(multiplyExact(Extended::fromDouble(a), Extended::fromDouble(b)));
}

double divide(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return a + b;
    if (b == 0)
        throw CalculationError(a == 0 ? Kind::InvalidOperation : Kind::DivisionByZero);
    if (std::isinf(a) && std::isinf(b))
        throw CalculationError(Kind::InvalidOperation);
    // Infinity over a finite value, a finite value over infinity, and zero over nonzero are exact
    // in hardware.
    if (std::isinf(a) || std::isinf(b) || a == 0)
        return a / b;
    const Extended x = Extended::fromDouble(a);
    const Extended y = Extended::fromDouble(b);
    return roundTwice(divideExact(x.negative != y.negative, x.significand, x.exponent,
                                  y.significand, y.exponent));
}

double add(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return a + b;
    if (std::isinf(a) && std::isinf(b) && std::signbit(a) != std::signbit(b))
        throw CalculationError(Kind::InvalidOperation);
    if (std::isinf(a) || std::isinf(b) || a == 0 || b == 0)
        return a + b;
    Wide sum;
    if (!addExact(Extended::fromDouble(a), Extended::fromDouble(b), sum))
        return 0.0;
    return roundTwice(sum);
}

} // namespace reference

double reference::multiply(const Extended &a, double b)
{
    if (std::isnan(b))
        return b;
    // The sign is worked out first, so infinite and zero results carry a.negative xor b's sign.
    const bool negative = a.negative != std::signbit(b);
    if (std::isinf(b)) {
        if (a.significand == 0)
            throw CalculationError(Kind::InvalidOperation);
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (a.significand == 0 || b == 0)
        return negative ? -0.0 : 0.0;
    return roundTwice(multiplyExact(a, Extended::fromDouble(b)));
}

// Rounds to 64 bits, then to a whole count. Example: 0.5 gives 5000.
std::int64_t reference::toCurrency(double x)
{
    requireNumber(x);
    if (x == 0)
        return 0;
    return roundToInteger(
        roundToExtended(multiplyExact(Extended::fromDouble(x), Extended::fromDouble(10000.0))));
}

std::int64_t reference::multiplyCurrency(std::int64_t count, double x)
{
    requireNumber(x);
    if (count == 0 || x == 0)
        return 0;
    return roundToInteger(
        roundToExtended(multiplyExact(fromCount(count), Extended::fromDouble(x))));
}

// An infinite x gives 0. This function has no shortcut half.
std::int64_t divideCurrency(std::int64_t count, double x)
{
    if (std::isnan(x))
        throw CalculationError(Kind::InvalidOperation);
    if (x == 0)
        throw CalculationError(count == 0 ? Kind::InvalidOperation : Kind::DivisionByZero);
    if (count == 0 || std::isinf(x))
        return 0;
    const Extended n = fromCount(count);
    const Extended d = Extended::fromDouble(x);
    return roundToInteger(roundToExtended(divideExact(n.negative != d.negative, n.significand,
                                                      n.exponent, d.significand, d.exponent)));
}

// The header's inline addCurrency throws through this, because the header does not include
// calculationerror.h.
void detail::raiseOverflow()
{
    throw CalculationError(Kind::Overflow);
}

// Truncating division gives bounds of plus and minus 922337203685477, within which n * 10000 fits
// an int64.
std::int64_t integerToCurrency(std::int64_t n)
{
    constexpr std::int64_t scale = 10000;
    if (n > std::numeric_limits<std::int64_t>::max() / scale ||
        n < std::numeric_limits<std::int64_t>::min() / scale)
        throw CalculationError(Kind::Overflow);
    return n * scale;
}

double reference::currencyToDouble(std::int64_t count)
{
    // Zero returns early because fromCount needs a nonzero count.
    if (count == 0)
        return 0.0;
    const Extended n = fromCount(count);
    // One rounding only: the quotient keeps its sticky bit down to the double.
    return roundToDouble(divideExact(n.negative, n.significand, n.exponent, 10000, 0));
}

} // namespace x87
} // namespace tessora
