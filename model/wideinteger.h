#pragma once

#include <bit>
#include <cstdint>

// 128-bit unsigned steps of the extended-precision arithmetic. Each has a
// portable form in 64-bit integers, and a faster one where the compiler or
// processor offers it; both give the same bits (checked by the tests).
namespace tessora::wide {

struct U128
{
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

// a * b from 32-bit halves.
constexpr U128 multiplyPortable(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = 0xffffffffu;
    const std::uint64_t ll = (a & mask) * (b & mask);
    const std::uint64_t lh = (a & mask) * (b >> 32);
    const std::uint64_t hl = (a >> 32) * (b & mask);
    const std::uint64_t hh = (a >> 32) * (b >> 32);
    const std::uint64_t mid = (ll >> 32) + (lh & mask) + (hl & mask);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & mask)};
}

// (high * 2^64 + low) / d for high < d: the 64-bit quotient and the
// remainder, from 32-bit digits so that each hardware step is a 64 / 64-bit
// division (Knuth's long division with a normalised divisor).
constexpr std::uint64_t dividePortable(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                       std::uint64_t &remainder)
{
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    const int s = std::countl_zero(d);
    d <<= s;
    const std::uint64_t d1 = d >> 32;
    const std::uint64_t d0 = d & (base - 1);
    const std::uint64_t u32 = s == 0 ? high : (high << s) | (low >> (64 - s));
    const std::uint64_t u10 = low << s;
    const std::uint64_t u1 = u10 >> 32;
    const std::uint64_t u0 = u10 & (base - 1);

    // Each digit estimate is at most two too large; correct it from the
    // next divisor digit.
    const auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / d1;
        std::uint64_t r = top - q * d1;
        while (q >= base || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= base)
                break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(u32, u1);
    const std::uint64_t u21 = ((u32 << 32) | u1) - q1 * d; // modulo 2^64, fits
    const std::uint64_t q0 = digit(u21, u0);
    remainder = (((u21 << 32) | u0) - q0 * d) >> s;
    return (q1 << 32) | q0;
}

inline U128 multiply(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ using u128 = unsigned __int128;
    const u128 p = static_cast<u128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return multiplyPortable(a, b);
#endif
}

inline std::uint64_t divide(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                            std::uint64_t &remainder)
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // One divq; high < d keeps the quotient within 64 bits.
    std::uint64_t quotient = 0;
    std::uint64_t rest = 0;
    __asm__("divq %4" : "=a"(quotient), "=d"(rest) : "a"(low), "d"(high), "rm"(d) : "cc");
    remainder = rest;
    return quotient;
#else
    return dividePortable(high, low, d, remainder);
#endif
}

} // namespace tessora::wide
