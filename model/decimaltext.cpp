/*
 * Turns typed decimal text into a double. normalizedDecimal trims ASCII white space, decodes UTF-8
 * and maps each character to an ASCII digit, '.', an exponent letter or a sign, rejecting anything
 * else; parseDecimal then hands the result to std::from_chars. When from_chars reports out of
 * range, decimalExponent tells underflow, which becomes 0, from overflow, which is rejected.
 */
#include "decimaltext.h"

#include "displayformat.h"
#include "typedcharacters.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessora {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The power of ten of the first nonzero digit of a well-formed decimal: tells
// a number too small for a double from one too large.
long long decimalExponent(const std::string &text)
{
    const std::size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        const char *first = text.data() + e + 1;
        // from_chars does not accept a leading '+', so it is skipped by hand.
        if (*first == '+')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), exponent);
        // An exponent too large for long long is clamped to plus or minus 2^40, far beyond any
        // double, keeping its sign.
        if (ec == std::errc::result_out_of_range)
            exponent = *first == '-' ? -(1LL << 40) : (1LL << 40);
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t digit = mantissa.find_first_of("123456789");
    if (digit == std::string::npos)
        return 0;
    // For "0.005", point is 1 and the first nonzero digit is at 4, giving -3; for "123.4", point
    // is 3 and the digit is at 0, giving 2.
    const long long position = digit < point ? static_cast<long long>(point - digit - 1)
                                             : -static_cast<long long>(digit - point);
    return position + exponent;
}

} // namespace

std::string normalizedDecimal(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    const std::optional<std::u16string> text = fromUtf8(s);
    // Invalid UTF-8 gives empty text, which parseDecimal rejects.
    if (!text)
        return {};
    std::string out;
    out.reserve(text->size());
    for (const char16_t c : *text) {
        if (const int digit = typedCharacters::digitOf(c); digit >= 0)
            out += static_cast<char>('0' + digit);
        else if (typedCharacters::isPoint(c))
            out += '.';
        else if (c == u'e' || c == u'E' || c == u'+' || c == u'-')
            out += static_cast<char>(c);
        else
            return {};
    }
    return out;
}

std::optional<double> parseDecimal(std::string_view utf8)
{
    const std::string text = normalizedDecimal(utf8);
    // A sign is not part of a quantity; from_chars would take a leading '-'.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    double value = 0.0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // Trailing text the parser stops at, such as the 'e' in "1e" or the second point in "1.2.3",
    // rejects the whole input.
    if (ptr != end)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return decimalExponent(text) < 0 ? std::optional<double>(0.0) : std::nullopt;
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tessora
