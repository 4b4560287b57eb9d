#pragma once

namespace tessora::typedCharacters {

// The digit a typed character stands for, ASCII or full width (as a Chinese
// input method types them); -1 for any other character.
constexpr int digitOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'０' && c <= u'９')
        return c - u'０';
    return -1;
}

// A decimal point as typed: ".", the full-width "．" or the ideographic "。".
constexpr bool isPoint(char16_t c)
{
    return c == u'.' || c == u'。' || c == u'．';
}

} // namespace tessora::typedCharacters
