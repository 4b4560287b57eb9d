#include "ratiotext.h"

#include "displayformat.h"
#include "typedcharacters.h"

#include <charconv>
#include <cstdint>

namespace tessora {
namespace {

using typedCharacters::digitOf;
using typedCharacters::isPoint;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\u3000';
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
