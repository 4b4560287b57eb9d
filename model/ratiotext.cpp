#include "ratiotext.h"

#include <charconv>
#include <cstdint>

namespace tessora {
namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u3000';
}

int digitOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'０' && c <= u'９')
        return c - u'０';
    return -1;
}

bool isPoint(char16_t c)
{
    return c == u'.' || c == u'。' || c == u'．';
}

bool isMinus(char16_t c)
{
    return c == u'-' || c == u'－' || c == u'\u2212';
}

bool isPercent(char16_t c)
{
    return c == u'%' || c == u'％';
}

RatioReading refused(RatioTextProblem problem)
{
    return {std::nullopt, problem};
}

// Whether a decimal of ASCII digits and at most one point lies in 0 to 100,
// decided on the digits themselves: the nearest double of 100.0000001 is 100.
bool atMostHundred(std::string_view decimal)
{
    const std::size_t point = decimal.find('.');
    std::string_view whole = decimal.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : decimal.substr(point + 1);
    while (!whole.empty() && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() < 3)
        return true;
    if (whole.size() > 3 || whole > "100")
        return false;
    return whole < "100" || fraction.find_first_not_of('0') == std::string_view::npos;
}

// UTF-8 to UTF-16; nothing when the bytes are not UTF-8.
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

} // namespace

RatioReading parseRatio(std::u16string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    const bool percent = first < last && isPercent(text[last - 1]);
    if (percent) {
        --last;
        while (last > first && isBlank(text[last - 1]))
            --last;
    }
    if (first == last)
        return refused(percent ? RatioTextProblem::NotANumber : RatioTextProblem::Empty);
    const bool negative = isMinus(text[first]);
    if (negative)
        ++first;

    // The decimal in ASCII, for from_chars, which rounds once to the nearest
    // double however many digits there are.
    std::string decimal;
    decimal.reserve(last - first);
    bool point = false;
    bool digits = false;
    for (std::size_t i = first; i < last; ++i) {
        const char16_t c = text[i];
        if (const int d = digitOf(c); d >= 0) {
            decimal += static_cast<char>('0' + d);
            digits = true;
        } else if (isPoint(c) && !point) {
            decimal += '.';
            point = true;
        } else {
            return refused(RatioTextProblem::NotANumber);
        }
    }
    if (!digits)
        return refused(RatioTextProblem::NotANumber);
    if (negative || !atMostHundred(decimal))
        return refused(RatioTextProblem::OutOfRange);

    double value = 0;
    const char *end = decimal.data() + decimal.size();
    const auto [ptr, ec] = std::from_chars(decimal.data(), end, value, std::chars_format::fixed);
    // Anything above 100 is refused already, so out of range here means a
    // decimal nearer 0 than to the smallest positive double.
    if (ec == std::errc::result_out_of_range)
        return {0.0, RatioTextProblem::None};
    if (ec != std::errc() || ptr != end)
        return refused(RatioTextProblem::NotANumber);
    return {value, RatioTextProblem::None};
}

RatioReading parseRatio(std::string_view utf8)
{
    const std::optional<std::u16string> text = fromUtf8(utf8);
    if (!text)
        return refused(RatioTextProblem::NotANumber);
    return parseRatio(std::u16string_view(*text));
}

std::string ratioText(double ratio)
{
    // Wide enough for any finite double in plain digits (the smallest
    // subnormal takes 326 characters).
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, ratio, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace tessora
