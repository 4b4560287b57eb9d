#pragma once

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
namespace shortcut {
std::optional<double> multiply(double a, double b);
std::optional<double> divide(double a, double b);
std::optional<double> add(double a, double b);
} // namespace shortcut
namespace reference {
double multiply(double a, double b);
double divide(double a, double b);
double add(double a, double b);
} // namespace reference

// Currency is a signed count of ten-thousandths.
std::int64_t toCurrency(double x);                           // x * 10000, to a whole count
std::int64_t multiplyCurrency(std::int64_t count, double x); // count * x, to a whole count
std::int64_t divideCurrency(std::int64_t count, double x);   // count / x, to a whole count
std::int64_t addCurrency(std::int64_t a, std::int64_t b);    // exact, overflow checked
std::int64_t integerToCurrency(std::int64_t n);              // exact, overflow checked
double currencyToDouble(std::int64_t count);                 // the double nearest count / 10000

} // namespace x87
} // namespace tessora
