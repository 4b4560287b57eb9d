#pragma once

#include "cellvalue.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessora {

// How an item is shown. A "%" in a format is a literal sign: the numbers are
// already percent points and are never scaled by 100.
enum class DisplayFormat
{
    Text,     // the text as it stands
    CheckBox, // a boolean as a box
    Fixed2,   // "0.00"
    Fixed3,   // "0.000"
    Percent0, // "0%"
    Percent2, // "0.00%"
    Currency, // yuan: "¥1,234.56"
};

// x with `decimals` digits after the point, rounded from its exact binary
// value, halves away from zero (as figures are rounded by hand).
std::string formatFixed(double x, int decimals);

// The shortest text that reads back as exactly x: "0.782", "33.74999999999999".
std::string formatShortest(double x);

// x as a plain decimal for reading in a formula: rounded to 6 decimals (as
// formatFixed rounds), trailing zeros dropped, never an exponent: "0.0006",
// "1.618434", "100".
std::string formatPlain(double x);

// The text a cell shows in a format; null shows as an empty text. Currency is
// "¥1,234.56" here; the window writes the same figures with the separators of
// its locale.
std::string formatCell(const CellValue &value, DisplayFormat format);

// UTF-16 to UTF-8, for reports and files.
std::string toUtf8(const std::u16string &text);
// UTF-8 to UTF-16; nothing when the bytes are not UTF-8.
std::optional<std::u16string> fromUtf8(std::string_view utf8);

} // namespace tessora
