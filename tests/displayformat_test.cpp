#include "displayformat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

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

// The reference: the exact decimal expansion of x, rounded by hand on its
// digits. One digit of five or more after the last kept one is at least a
// half, and a half rounds away from zero.
std::string roundedExpansion(double x, int decimals)
{
    static char buffer[1500];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::fixed, 1100)
            .ptr;
    std::string exact(buffer, end); // every digit of a double fits in 1100
    const std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + (decimals > 0 ? decimals + 1 : 0));
    if (exact[point + decimals + 1] >= '5') {
        std::size_t i = kept.size();
        while (i-- > 0) {
            if (kept[i] == '.')
                continue;
            if (kept[i] != '9') {
                ++kept[i];
                break;
            }
            kept[i] = '0';
        }
        if (i == std::string::npos)
            kept.insert(0, 1, '1');
    }
    const bool zero = kept.find_first_not_of("0.") == std::string::npos;
    return std::signbit(x) && !zero ? "-" + kept : kept;
}

// Random doubles of every size the window shows and beyond, subnormal ones
// and halves exactly between two figures among them.
TEST(FormatFixed, AgreesWithTheExactExpansion)
{
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<int> decimalsOf(0, 8);
    std::uniform_int_distribution<int> exponentOf(-1080, 70);
    std::uniform_int_distribution<std::uint64_t> significandOf(0, (std::uint64_t{1} << 53) - 1);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = decimalsOf(random);
        double x = std::ldexp(static_cast<double>(significandOf(random)), exponentOf(random) - 52);
        // An odd multiple of 2^-(d + 1) times 10^d is n + 1/2 exactly: a tie.
        if (i % 4 == 0)
            x = std::ldexp(static_cast<double>(2 * (significandOf(random) % 1000000) + 1),
                           -(decimals + 1));
        if (i % 2 == 1)
            x = -x;
        ASSERT_EQ(tessora::formatFixed(x, decimals), roundedExpansion(x, decimals))
            << std::hexfloat << x << " " << decimals;
    }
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
