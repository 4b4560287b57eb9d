#include "displayformat.h"

#include <gtest/gtest.h>

using tessora::CellValue;
using tessora::DisplayFormat;

namespace {

TEST(FormatFixed, RoundsTheExactValueHalvesAwayFromZero)
{
    const struct
    {
        double x;
        int decimals;
        const char *text;
    } cases[] = {
        {45.05, 2, "45.05"},
        {50.99999999999999, 2, "51.00"},
        {0.0099, 3, "0.010"},
        {0.5, 0, "1"}, // an exact half
        {2.5, 0, "3"}, // and not to even
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {1.005, 2, "1.00"}, // the double lies below 1.005
        {9.5, 0, "10"},
        {99.95, 1, "100.0"}, // the double lies just above 99.95
        {-0.0, 3, "0.000"},
        {-0.0001, 3, "0.000"},
        {604.647423745, 4, "604.6474"},
        {0, 2, "0.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tessora::formatFixed(c.x, c.decimals), c.text) << c.x;
}

TEST(FormatCell, DisplayFormats)
{
    const struct
    {
        CellValue value;
        DisplayFormat format;
        const char *text;
    } cases[] = {
        {CellValue::real(45), DisplayFormat::Percent0, "45%"},
        {CellValue::real(0.5), DisplayFormat::Percent0, "1%"},
        {CellValue::real(45.05), DisplayFormat::Percent2, "45.05%"},
        {CellValue::real(0.25), DisplayFormat::Fixed2, "0.25"},
        {CellValue::real(0.165), DisplayFormat::Fixed3, "0.165"},
        {CellValue::real(604.647423745), DisplayFormat::Currency, "¥604.65"},
        {CellValue::real(1234567.891), DisplayFormat::Currency, "¥1,234,567.89"},
        {CellValue::real(-5), DisplayFormat::Currency, "-¥5.00"},
        {CellValue(), DisplayFormat::Percent2, ""},
        {CellValue::text(u"剪力墙(m³或㎡)"), DisplayFormat::Text, "剪力墙(m³或㎡)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tessora::formatCell(c.value, c.format), c.text) << c.text;
}

TEST(FormatPlain, SixDecimalsAtMostNeverAnExponent)
{
    const struct
    {
        double x;
        const char *text;
    } cases[] = {
        {6e-04, "0.0006"},
        {1.6184339999999997, "1.618434"},
        {100, "100"},
        {63.75, "63.75"},
        {0.052394, "0.052394"},
        {132.55577212, "132.555772"},
        {674.647423745, "674.647424"},
        {-12.3456789, "-12.345679"},
        {1e-7, "0"},  // below the sixth place
        {-1e-7, "0"}, // and no "-0"
        {0.9999996, "1"},
        {1e21, "1000000000000000000000"},
        {0, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tessora::formatPlain(c.x), c.text) << c.text;
}

TEST(ToUtf8, EncodesEveryPlane)
{
    EXPECT_EQ(tessora::toUtf8(u"Z1α1="), "Z1α1=");
    EXPECT_EQ(tessora::toUtf8(u"㎡"), "\xe3\x8e\xa1");
    EXPECT_EQ(tessora::toUtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
    EXPECT_EQ(tessora::toUtf8(std::u16string(1, char16_t(0xd800))), "\xef\xbf\xbd");
}

} // namespace
