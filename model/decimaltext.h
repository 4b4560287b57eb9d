#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessora {

// Reads a decimal number as an engineer types it, the same way in every
// locale: ASCII or full-width digits, "." or "。" (or the full-width "．")
// as the decimal point, an optional exponent, no sign and no thousands
// separators; surrounding spaces are ignored. The result is the double
// nearest the decimal typed (no intermediate rounding); a value below the
// smallest positive double is 0. Nothing else is a number.
std::optional<double> parseDecimal(std::string_view utf8);

// The same text with full-width digits and points made ASCII and the
// surrounding spaces trimmed; empty when it holds anything else.
std::string normalizedDecimal(std::string_view utf8);

} // namespace tessora
