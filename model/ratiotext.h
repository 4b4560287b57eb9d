#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessora {

// Why a text is not a selected ratio.
enum class RatioTextProblem
{
    None,
    Empty,      // nothing but blanks: the window reads it as clearing the cell
    NotANumber, // letters, an exponent, a plus sign, a second point, a blank inside
    OutOfRange, // a number below 0 (any minus sign) or above 100
};

// What a typed ratio reads as: the double nearest the decimal, or the problem.
struct RatioReading
{
    std::optional<double> value;
    RatioTextProblem problem = RatioTextProblem::None;

    explicit operator bool() const { return value.has_value(); }
};

// Reads a selected ratio, percent points from 0 to 100, the same way in every
// locale and in both programs: digits (ASCII or full width, as a Chinese input
// method types them), at most one decimal point ("." "。" or "．"), blanks
// around it and one "%" at the end allowed; no sign, exponent or thousands
// separator. The range is checked on the decimal as typed, so 100.0000001 is
// refused even though its nearest double is 100; the value is the double
// nearest the decimal, with no rounding on the way, and a decimal below the
// smallest positive double reads as 0.
RatioReading parseRatio(std::u16string_view text);
// The same for UTF-8 text; text that is not valid UTF-8 is not a number.
RatioReading parseRatio(std::string_view utf8);

// The shortest text parseRatio reads back as exactly this ratio: plain
// digits with a "." point, never an exponent ("45", "33.33", "0.000004").
std::string ratioText(double ratio);

} // namespace tessora
