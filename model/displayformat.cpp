#include "displayformat.h"

#include "extendedarithmetic.h"
#include "wideinteger.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tessora {
namespace {

// True when x lies exactly halfway between two numbers of `decimals` digits:
// x * 10^d = n + 1/2 exactly, which holds iff the lowest set bit of x weighs
// 2^-(d+1).
bool isDecimalTie(double x, int decimals)
{
    if (x == 0 || !std::isfinite(x))
        return false;
    const Extended v = Extended::fromDouble(x);
    return v.exponent + std::countr_zero(v.significand) == -(decimals + 1);
}

// Adds one unit in the last place to a digit string such as "12.34" or "-0.9".
std::string incrementLastDigit(std::string s)
{
    for (std::size_t i = s.size(); i-- > 0;) {
        if (s[i] == '.')
            continue;
        if (s[i] == '-')
            return s.insert(i + 1, 1, '1');
        if (s[i] != '9') {
            ++s[i];
            return s;
        }
        s[i] = '0';
    }
    s.insert(0, 1, '1');
    return s;
}

// round(|x| * 10^decimals), halves away from zero, from x's exact binary
// value in integers, when that is below 10^18. Shown figures are all such;
// a larger one is left to the library, which takes more code and tables to
// load at start for what it never does there.
std::optional<std::uint64_t> scaledFigures(double x, int decimals)
{
    static constexpr auto kPowers = [] {
        std::array<std::uint64_t, 19> p{1};
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    // 10^(18 - decimals) is a double exactly, so the bound is too.
    if (decimals < 0 || decimals > 18 ||
        !(std::fabs(x) < static_cast<double>(kPowers[static_cast<std::size_t>(18 - decimals)])))
        return std::nullopt;
    // |x| = m * 2^e, m with its top bit set (or 0), so e < -3 below 10^18.
    const Extended v = Extended::fromDouble(x);
    if (v.significand == 0)
        return 0;
    // n = |x| * 10^d * 2^-e exactly, below 2^64 * 10^18 < 2^124.
    const wide::U128 n = wide::multiply(v.significand, kPowers[static_cast<std::size_t>(decimals)]);
    const int s = -v.exponent;
    if (s > 124)
        return 0; // n < 2^124 <= 2^(s - 1): below a half
    const auto bit = [&](int k) { return k >= 64 ? (n.hi >> (k - 64)) & 1 : (n.lo >> k) & 1; };
    const std::uint64_t whole = s >= 64 ? n.hi >> (s - 64) : (n.lo >> s) | (n.hi << (64 - s));
    // The bit below the point weighs one half: set, the rest is a half or more.
    return whole + bit(s - 1);
}

std::string groupThousands(const std::string &digits)
{
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    const std::string rest = point == std::string::npos ? "" : digits.substr(point);
    const std::size_t start = !whole.empty() && whole[0] == '-' ? 1 : 0;
    for (std::size_t i = whole.size(); i > start + 3; i -= 3)
        whole.insert(i - 3, 1, ',');
    return whole + rest;
}

} // namespace

std::string formatFixed(double x, int decimals)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x > 0 ? "INF" : "-INF";
    if (const std::optional<std::uint64_t> figures = scaledFigures(x, decimals)) {
        std::string digits = std::to_string(*figures);
        const auto width = static_cast<std::size_t>(decimals) + 1;
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        if (decimals > 0)
            digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
        return std::signbit(x) && *figures != 0 ? "-" + digits : digits; // no "-0.00"
    }
    char buffer[400];
    const bool tie = isDecimalTie(x, decimals);
    // A tie has exactly decimals + 1 digits: print them all, then round the
    // last one away from zero by hand.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed,
                                      tie ? decimals + 1 : decimals);
    std::string text(buffer, result.ptr);
    if (tie) {
        text.pop_back();
        if (text.back() == '.')
            text.pop_back();
        text = incrementLastDigit(text);
    }
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // no "-0.00"
    return text;
}

std::string formatCell(const CellValue &value, DisplayFormat format)
{
    if (value.isNull())
        return {};
    if (value.kind() == CellValue::Kind::String)
        return toUtf8(value.textValue());
    if (value.kind() == CellValue::Kind::Boolean)
        return value.booleanValue() ? "是" : "否";
    const double x = value.toFloat(NullConversion::Strict);
    switch (format) {
    case DisplayFormat::Fixed2:
        return formatFixed(x, 2);
    case DisplayFormat::Fixed3:
        return formatFixed(x, 3);
    case DisplayFormat::Percent0:
        return formatFixed(x, 0) + "%";
    case DisplayFormat::Percent2:
        return formatFixed(x, 2) + "%";
    case DisplayFormat::Currency: {
        const std::string digits = groupThousands(formatFixed(x, 2));
        return digits[0] == '-' ? "-¥" + digits.substr(1) : "¥" + digits;
    }
    case DisplayFormat::Text:
    case DisplayFormat::CheckBox:
        break;
    }
    return formatShortest(x);
}

std::string formatShortest(double x)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

std::string formatPlain(double x)
{
    std::string text = formatFixed(x, 6);
    if (text.find('.') == std::string::npos)
        return text; // NaN or INF
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string toUtf8(const std::u16string &text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 &&
            text[i + 1] < 0xe000) {
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00u);
        } else if (c >= 0xd800 && c < 0xe000) {
            c = 0xfffd; // a lone surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::optional<std::u16string> fromUtf8(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        std::uint32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            c = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            c = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + static_cast<std::size_t>(length) > utf8.size())
            return std::nullopt;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3f);
        }
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[length] || c > 0x10ffff || (c >= 0xd800 && c < 0xe000))
            return std::nullopt;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xd800 + (c >> 10));
            out += static_cast<char16_t>(0xdc00 + (c & 0x3ff));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

} // namespace tessora
