/*
 * Implements the cell value's conversions, its identity test, and the arithmetic, comparison and
 * negation the calculations use. Each binary operator goes through arithmetic, which lets null
 * spread, rejects non-numbers with an InvalidConversion error naming both types, and then picks
 * currency, floating or integer arithmetic from the operand kinds. The floating and currency steps
 * go through the x87 helpers, and integer overflow raises an Overflow error rather than wrapping.
 */
#include "cellvalue.h"

#include "calculationerror.h"
#include "extendedarithmetic.h"

#include <bit>
#include <limits>

namespace tessora {
namespace {

using Kind = CellValue::Kind;
using ErrorKind = CalculationError::Kind;

// These are the type names shown in conversion error texts, such as "Could not convert variant of
// type (UnicodeString) into type (Double)".
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null:
        return "Null";
    case Kind::Boolean:
        return "Boolean";
    case Kind::Integer:
        return "Int64";
    case Kind::Float:
        return "Double";
    case Kind::Currency:
        return "Currency";
    case Kind::String:
        return "UnicodeString";
    }
    return "Unknown";
}

[[noreturn]] void conversionError(Kind from, const char *to)
{
    throw CalculationError(ErrorKind::InvalidConversion,
                           std::string("Could not convert variant of type (") + kindName(from) +
                               ") into type (" + to + ")");
}

double toDouble(const CellValue &v)
{
    switch (v.kind()) {
    case Kind::Integer:
        return static_cast<double>(v.integerValue());
    case Kind::Float:
        return v.floatValue();
    case Kind::Currency:
        return x87::currencyToDouble(v.currencyCountValue());
    default:
        conversionError(v.kind(), "Double");
    }
}

// Gives a signed count of ten-thousandths; a float goes through the same x87 conversion
// CellValue::currency uses.
std::int64_t toCount(const CellValue &v)
{
    switch (v.kind()) {
    case Kind::Integer:
        return x87::integerToCurrency(v.integerValue());
    case Kind::Float:
        return x87::toCurrency(v.floatValue());
    case Kind::Currency:
        return v.currencyCountValue();
    default:
        conversionError(v.kind(), "Currency");
    }
}

enum class Op
{
    Multiply,
    Divide,
    Add
};

CellValue currencyArithmetic(Op op, const CellValue &a, const CellValue &b)
{
    const bool aCurrency = a.kind() == Kind::Currency;
    switch (op) {
    case Op::Add:
        return CellValue::currencyCount(x87::addCurrency(toCount(a), toCount(b)));
    case Op::Multiply:
        // The calculations only ever scale a currency by a number; a second
        // currency factor enters through its nearest double.
        return aCurrency ? CellValue::currencyCount(
                               x87::multiplyCurrency(a.currencyCountValue(), toDouble(b)))
                         : CellValue::currencyCount(
                               x87::multiplyCurrency(b.currencyCountValue(), toDouble(a)));
    // A currency divided by a number scales the count; a number divided by a currency is done in
    // doubles and the quotient is converted back to a currency.
    case Op::Divide:
        if (aCurrency)
            return CellValue::currencyCount(
                x87::divideCurrency(a.currencyCountValue(), toDouble(b)));
        return CellValue::currencyCount(x87::toCurrency(x87::divide(toDouble(a), toDouble(b))));
    }
    return {};
}

// Receives only Add or Multiply, since arithmetic sends every division down the double path.
CellValue integerArithmetic(Op op, std::int64_t a, std::int64_t b)
{
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    if (op == Op::Add) {
        // The check comes before the addition, so the sum never wraps: a = max and b = 1 gives a >
        // max - 1 and raises Overflow.
        if ((b > 0 && a > max - b) || (b < 0 && a < min - b))
            throw CalculationError(ErrorKind::Overflow);
        return CellValue::integer(a + b);
    }
    // Compares against a quotient instead of forming the product: a = 2^62 and b = 2 give max / b
    // = 2^62 - 1, which a exceeds, so Overflow is raised; a zero factor never overflows.
    const bool overflow = a > 0 ? (b > 0 ? a > max / b : b < min / a)
                                : (b > 0 ? a < min / b : (a != 0 && b < max / a));
    if (overflow)
        throw CalculationError(ErrorKind::Overflow);
    return CellValue::integer(a * b);
}

CellValue arithmetic(Op op, const CellValue &a, const CellValue &b)
{
    // Null is tested before the kind check, so null plus a text gives null without an error.
    if (a.isNull() || b.isNull())
        return {};
    if (!a.isNumber())
        conversionError(a.kind(), "Double");
    if (!b.isNumber())
        conversionError(b.kind(), "Double");
    // Currency takes precedence, so Currency + Float stays a currency.
    if (a.kind() == Kind::Currency || b.kind() == Kind::Currency)
        return currencyArithmetic(op, a, b);
    // Division always leaves integers: 7 / 2 gives the float 3.5, and Integer * Float also gives a
    // float.
    if (a.kind() == Kind::Float || b.kind() == Kind::Float || op == Op::Divide) {
        const double x = toDouble(a);
        const double y = toDouble(b);
        switch (op) {
        case Op::Multiply:
            return CellValue::real(x87::multiply(x, y));
        case Op::Divide:
            return CellValue::real(x87::divide(x, y));
        case Op::Add:
            return CellValue::real(x87::add(x, y));
        }
    }
    return integerArithmetic(op, a.integerValue(), b.integerValue());
}

} // namespace

CellValue CellValue::currency(double x)
{
    return currencyCount(x87::toCurrency(x));
}

bool CellValue::isNumber() const
{
    const Kind k = kind();
    return k == Kind::Integer || k == Kind::Float || k == Kind::Currency;
}

bool CellValue::toBoolean(NullConversion nulls) const
{
    switch (kind()) {
    case Kind::Null:
        if (nulls == NullConversion::Lenient)
            return false;
        // Strict conversion of null raises here and does not return, so control never falls into
        // the Boolean case.
        conversionError(kind(), "Boolean");
    case Kind::Boolean:
        return booleanValue();
    case Kind::Integer:
        return integerValue() != 0;
    case Kind::Float:
        return floatValue() != 0; // NaN is not zero, so true
    case Kind::Currency:
        return currencyCountValue() != 0;
    // Text never converts to a boolean; it reaches the error below.
    case Kind::String:
        break;
    }
    conversionError(kind(), "Boolean");
}

double CellValue::toFloat(NullConversion nulls) const
{
    if (isNull()) {
        if (nulls == NullConversion::Lenient)
            return 0.0;
        conversionError(kind(), "Double");
    }
    return toDouble(*this);
}

bool CellValue::isIdenticalTo(const CellValue &other) const
{
    // Kinds must match first, so the integer 1 and the float 1.0 are not identical.
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Null:
        return true;
    case Kind::Boolean:
        return booleanValue() == other.booleanValue();
    case Kind::Integer:
        return integerValue() == other.integerValue();
    case Kind::Float:
        return std::bit_cast<std::uint64_t>(floatValue()) ==
               std::bit_cast<std::uint64_t>(other.floatValue());
    case Kind::Currency:
        return currencyCountValue() == other.currencyCountValue();
    case Kind::String:
        return textValue() == other.textValue();
    }
    return false;
}

CellValue operator*(const CellValue &a, const CellValue &b)
{
    return arithmetic(Op::Multiply, a, b);
}
CellValue operator/(const CellValue &a, const CellValue &b)
{
    return arithmetic(Op::Divide, a, b);
}
CellValue operator+(const CellValue &a, const CellValue &b)
{
    return arithmetic(Op::Add, a, b);
}

bool greaterThan(const CellValue &a, const CellValue &b)
{
    if (!a.isNumber() || !b.isNumber())
        return false;
    // Like kinds compare exactly; mixed kinds, such as an integer against a currency, compare as
    // doubles.
    if (a.kind() == CellValue::Kind::Integer && b.kind() == CellValue::Kind::Integer)
        return a.integerValue() > b.integerValue();
    if (a.kind() == CellValue::Kind::Currency && b.kind() == CellValue::Kind::Currency)
        return a.currencyCountValue() > b.currencyCountValue();
    return toDouble(a) > toDouble(b); // false when either is NaN
}

CellValue logicalNot(const CellValue &a)
{
    if (a.isNull())
        return {};
    // The conversion is strict here, so a string operand raises rather than being negated.
    return CellValue::boolean(!a.toBoolean(NullConversion::Strict));
}

} // namespace tessora
