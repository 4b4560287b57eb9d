#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tessora {

// How a null converts to a plain boolean or number. Strict raises a conversion
// error, lenient gives false or 0.0; the window switches to lenient when it is
// created, before any calculation runs.
enum class NullConversion
{
    Strict,
    Lenient
};

// The value held in every table cell and used in every calculation: null,
// boolean, integer, float (double), currency (a signed count of
// ten-thousandths) or a UTF-16 text. Arithmetic spreads null, and follows the
// x87 extended-precision rules bit for bit, so every machine gets the same
// figures.
class CellValue
{
public:
    enum class Kind
    {
        Null,
        Boolean,
        Integer,
        Float,
        Currency,
        String
    };

    CellValue() = default;

    static CellValue boolean(bool b) { return CellValue(b); }
    static CellValue integer(std::int64_t n) { return CellValue(n); }
    static CellValue real(double x) { return CellValue(x); }
    // The currency value nearest x, rounded to a ten-thousandth, ties to even.
    static CellValue currency(double x);
    static CellValue currencyCount(std::int64_t count) { return CellValue(CurrencyCount{count}); }
    static CellValue text(std::u16string s) { return CellValue(std::move(s)); }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const;

    // The stored double of a float, or nullptr for any other kind.
    const double *floatIf() const noexcept { return std::get_if<double>(&m_value); }

    // Accessors of the stored content; the kind must match.
    bool booleanValue() const { return std::get<bool>(m_value); }
    std::int64_t integerValue() const { return std::get<std::int64_t>(m_value); }
    double floatValue() const { return std::get<double>(m_value); }
    std::int64_t currencyCountValue() const { return std::get<CurrencyCount>(m_value).count; }
    const std::u16string &textValue() const { return std::get<std::u16string>(m_value); }

    // Conversions. Null gives false / 0.0 when lenient; a string raises an error.
    bool toBoolean(NullConversion nulls) const;
    double toFloat(NullConversion nulls) const;

    // Same kind and same content, to the bit for floats.
    bool isIdenticalTo(const CellValue &other) const;

    // Typed writes in place, for the calculation's hot loop: the float x, or
    // null when x is empty; a boolean. Each returns false, leaving the cell
    // alone, when it already holds that value (same kind, same bits).
    bool assignFloat(std::optional<double> x) noexcept
    {
        if (!x) {
            if (isNull())
                return false;
            m_value.emplace<std::monostate>();
            return true;
        }
        if (const double *held = std::get_if<double>(&m_value);
            held && std::bit_cast<std::uint64_t>(*held) == std::bit_cast<std::uint64_t>(*x))
            return false;
        m_value.emplace<double>(*x);
        return true;
    }
    bool assignBoolean(bool b) noexcept
    {
        if (const bool *held = std::get_if<bool>(&m_value); held && *held == b)
            return false;
        m_value.emplace<bool>(b);
        return true;
    }

    friend CellValue operator*(const CellValue &a, const CellValue &b);
    friend CellValue operator/(const CellValue &a, const CellValue &b);
    friend CellValue operator+(const CellValue &a, const CellValue &b);

private:
    struct CurrencyCount
    {
        std::int64_t count;
    };

    explicit CellValue(bool b) : m_value(b) {}
    explicit CellValue(std::int64_t n) : m_value(n) {}
    explicit CellValue(double x) : m_value(x) {}
    explicit CellValue(CurrencyCount c) : m_value(c) {}
    explicit CellValue(std::u16string s) : m_value(std::move(s)) {}

    // Index order follows Kind.
    std::variant<std::monostate, bool, std::int64_t, double, CurrencyCount, std::u16string> m_value;
};

// a > b: true only when both are numbers and a is strictly greater. Null and
// NaN compare as less than every number.
bool greaterThan(const CellValue &a, const CellValue &b);

// Boolean negation; null stays null.
CellValue logicalNot(const CellValue &a);

} // namespace tessora
