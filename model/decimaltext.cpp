#include "decimaltext.h"

#include <algorithm>
#include <cctype>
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
        if (*first == '+')
            ++first;
        const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), exponent);
        if (ec == std::errc::result_out_of_range)
            exponent = *first == '-' ? -(1LL << 40) : (1LL << 40);
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t digit = mantissa.find_first_of("123456789");
    if (digit == std::string::npos)
        return 0;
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
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (!(std::isdigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
                return {};
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Three-byte forms only: U+FF10..U+FF19 (０-９), U+FF0E (．), U+3002 (。).
        if (i + 2 >= s.size())
            return {};
        const auto c1 = static_cast<unsigned char>(s[i + 1]);
        const auto c2 = static_cast<unsigned char>(s[i + 2]);
        if (c == 0xef && c1 == 0xbc && c2 >= 0x90 && c2 <= 0x99)
            out += static_cast<char>('0' + (c2 - 0x90));
        else if ((c == 0xef && c1 == 0xbc && c2 == 0x8e) || (c == 0xe3 && c1 == 0x80 && c2 == 0x82))
            out += '.';
        else
            return {};
        i += 3;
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
    if (ptr != end)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return decimalExponent(text) < 0 ? std::optional<double>(0.0) : std::nullopt;
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tessora
