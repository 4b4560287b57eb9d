/*
 * Checks the portable 64×64→128-bit multiply and the 128/64-bit divide against their fast
 * counterparts on two million random operand pairs each. It then checks one extreme case of each
 * by hand. U128 holds a value as its high and low 64-bit halves.
 */
#include "wideinteger.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using tessora::wide::U128;

// Operands that stress carries and digit corrections: random widths, all
// ones, powers of two and their neighbours.
std::uint64_t operand(std::mt19937_64 &random)
{
    switch (random() % 4) {
    case 0:
        return random();
    case 1:
        // A shift of 0 to 63 gives values of every bit width.
        return random() >> (random() % 64);
    case 2: {
        const std::uint64_t p = std::uint64_t{1} << (random() % 64);
        // Gives p - 1, p or p + 1. For p = 1, p - 1 is 0, so this can produce a zero operand.
        return p + (random() % 3) - 1;
    }
    default:
        return ~std::uint64_t{0} - (random() % 4);
    }
}

TEST(WideInteger, PortableMultiplyMatchesTheFastOne)
{
    // A fixed seed makes any failure reproducible.
    std::mt19937_64 random(0x3c6ef372fe94f82bULL);
    for (int i = 0; i < 2'000'000; ++i) {
        const std::uint64_t a = operand(random);
        const std::uint64_t b = operand(random);
        const U128 portable = tessora::wide::multiplyPortable(a, b);
        const U128 fast = tessora::wide::multiply(a, b);
        ASSERT_EQ(portable.hi, fast.hi) << a << " * " << b;
        ASSERT_EQ(portable.lo, fast.lo) << a << " * " << b;
    }
    const U128 top = tessora::wide::multiplyPortable(~std::uint64_t{0}, ~std::uint64_t{0});
    EXPECT_EQ(top.hi, ~std::uint64_t{0} - 1); // (2^64 - 1)^2 = 2^128 - 2^65 + 1
    EXPECT_EQ(top.lo, 1u);
}

TEST(WideInteger, PortableDivideMatchesTheFastOne)
{
    std::mt19937_64 random(0xa54ff53a5f1d36f1ULL);
    for (int i = 0; i < 2'000'000; ++i) {
        std::uint64_t d = operand(random);
        // A zero from operand() would be a zero divisor, so it is replaced by 1.
        if (d == 0)
            d = 1;
        // Keeping the high half below the divisor makes the quotient fit in 64 bits. For d = 1,
        // high is always 0.
        const std::uint64_t high = operand(random) % d;
        // Every other pair has a zero low half, which exercises exact multiples of 2^64.
        const std::uint64_t low = i % 2 ? 0 : operand(random);
        std::uint64_t portableRest = 0;
        std::uint64_t fastRest = 0;
        const std::uint64_t portable = tessora::wide::dividePortable(high, low, d, portableRest);
        const std::uint64_t fast = tessora::wide::divide(high, low, d, fastRest);
        ASSERT_EQ(portable, fast) << high << ":" << low << " / " << d;
        ASSERT_EQ(portableRest, fastRest) << high << ":" << low << " / " << d;
        ASSERT_LT(portableRest, d);
    }
    std::uint64_t rest = 0;
    // (2^64 - 2) * 2^64 + 5, over 2^64 - 1: 2^64 - 1 rest 4.
    EXPECT_EQ(tessora::wide::dividePortable(~std::uint64_t{0} - 1, 5, ~std::uint64_t{0}, rest),
              ~std::uint64_t{0});
    EXPECT_EQ(rest, 4u);
}

} // namespace
