/*
 * Checks that parseRatio turns typed text, given as UTF-16 or UTF-8, into a ratio from 0 to 100 or
 * names why it cannot. It also checks that ratioText writes a double as plain digits that
 * parseRatio reads back to the same bits. Each parse table pairs a text with the expected double
 * or RatioTextProblem. The round-trip test feeds ratioText's output straight back into parseRatio.
 */
#include "ratiotext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using tessora::parseRatio;
using tessora::RatioReading;
using tessora::ratioText;
using tessora::RatioTextProblem;

namespace {

// Comparing bit patterns fails an expectation on any differing bit, even where == would hold, as
// it does for 0 and -0.
std::uint64_t bits(double x)
{
    return std::bit_cast<std::uint64_t>(x);
}

// The expected values are C++ literals of the same decimals: the compiler
// rounds a literal to the nearest double, which is what a typed ratio reads as.
TEST(ParseRatio, ReadsDecimalsToTheNearestDouble)
{
    // With 5000 zeros this value lies far below half the smallest subnormal, so the nearest double
    // is 0. The parser must round it to zero instead of failing or reporting it out of range.
    const std::string tinyBelowEveryDouble = "0." + std::string(5000, '0') + "1";
    // 323 zeros and then 5 give 5e-324, whose nearest double is the smallest subnormal (about
    // 4.94e-324). Reading must therefore keep subnormals rather than flush them to zero.
    const std::string smallestSubnormal = "0." + std::string(323, '0') + "5";
    const struct
    {
        std::u16string text;
        double value;
    } cases[] = {
        {u"45", 45},
        {u"33.33", 33.33},
        {u"0.000000000000000004", 0.000000000000000004},
        {u"12.345678901234567890123456789", 12.345678901234567890123456789},
        {u"99.99999999999999999999999", 99.99999999999999999999999},
        {u"100", 100},
        {u"100.000", 100},
        {u"0100", 100},
        {u"0", 0},
        {u".5", .5},
        {u"5.", 5},
        {u" 30 % ", 30},
        {u"30％", 30},
        {u"\u3000７\u3000", 7},
        {u"５０", 50},
        {u"０．５", 0.5},
        {u"12。5", 12.5},
        {std::u16string(tinyBelowEveryDouble.begin(), tinyBelowEveryDouble.end()), 0},
        {std::u16string(smallestSubnormal.begin(), smallestSubnormal.end()),
         std::numeric_limits<double>::denorm_min()},
    };
    for (const auto &c : cases) {
        const RatioReading reading = parseRatio(std::u16string_view(c.text));
        // ASSERT stops the loop on a failed read, so *reading.value below is only dereferenced
        // when a value is present.
        ASSERT_TRUE(reading) << c.text.size();
        EXPECT_EQ(bits(*reading.value), bits(c.value)) << *reading.value;
        EXPECT_EQ(reading.problem, RatioTextProblem::None);
    }
}

// Exponents (even 1e2, which equals 100), a plus sign, comma or space grouping, extra dots and
// digits of other scripts are NotANumber. A readable number outside 0..100, including -0 and a
// fullwidth minus, is OutOfRange. Text that is only blanks counts as Empty.
TEST(ParseRatio, NamesWhyATextIsNoRatio)
{
    const struct
    {
        std::u16string text;
        RatioTextProblem problem;
    } cases[] = {
        {u"", RatioTextProblem::Empty},
        {u"  \u3000", RatioTextProblem::Empty},
        {u"%", RatioTextProblem::NotANumber},
        {u"5%%", RatioTextProblem::NotANumber},
        {u"1e3", RatioTextProblem::NotANumber},
        {u"1e2", RatioTextProblem::NotANumber},
        {u"+5", RatioTextProblem::NotANumber},
        {u"1.2.3", RatioTextProblem::NotANumber},
        {u"0,05", RatioTextProblem::NotANumber},
        {u"1 000", RatioTextProblem::NotANumber},
        {u".", RatioTextProblem::NotANumber},
        {u"nan", RatioTextProblem::NotANumber},
        {u"inf", RatioTextProblem::NotANumber},
        {u"4a", RatioTextProblem::NotANumber},
        {u"٣", RatioTextProblem::NotANumber},
        {u"150", RatioTextProblem::OutOfRange},
        {u"101", RatioTextProblem::OutOfRange},
        {u"100.0000001", RatioTextProblem::OutOfRange},
        {u"1234567890123456789012345678901234567890", RatioTextProblem::OutOfRange},
        {u"-5", RatioTextProblem::OutOfRange},
        {u"-0", RatioTextProblem::OutOfRange},
        {u"－５", RatioTextProblem::OutOfRange},
    };
    for (const auto &c : cases) {
        const RatioReading reading = parseRatio(std::u16string_view(c.text));
        // The message is built only when the expectation fails, that is when a value is present,
        // so this dereference always meets a filled optional.
        EXPECT_FALSE(reading.value.has_value()) << *reading.value;
        EXPECT_EQ(reading.problem, c.problem) << c.text.size();
    }
}

// Each UTF-8 text must give exactly the problem and value of its UTF-16 twin. The pairs cover
// fullwidth digits, the ideographic stop, empty text, junk and padded percent signs.
TEST(ParseRatio, Utf8ReadsAsUtf16Does)
{
    const struct
    {
        std::string utf8;
        std::u16string utf16;
    } texts[] = {
        {"５０", u"５０"},   {"０．５", u"０．５"}, {"12。5", u"12。5"},
        {"33.33", u"33.33"}, {"150", u"150"},       {"", u""},
        {"x", u"x"},         {" 7 %", u" 7 %"},
    };
    for (const auto &t : texts) {
        const RatioReading a = parseRatio(std::string_view(t.utf8));
        const RatioReading b = parseRatio(std::u16string_view(t.utf16));
        EXPECT_EQ(a.problem, b.problem) << t.utf8;
        EXPECT_EQ(a.value, b.value) << t.utf8;
    }
    // Bytes that are not UTF-8, an encoded surrogate and an overlong form are
    // no number.
    for (const std::string bad : {"\xff", "5\xc3", "\xed\xa0\x80", "\xc0\xb5"})
        EXPECT_EQ(parseRatio(std::string_view(bad)).problem, RatioTextProblem::NotANumber);
}

// The fixed cases pin the exact text. The loop then checks 20000 doubles in [0, 100]: each output
// holds only digits and dots and reads back to the same bits.
TEST(RatioText, PlainDigitsThatReadBackBitForBit)
{
    EXPECT_EQ(ratioText(45), "45");
    EXPECT_EQ(ratioText(33.33), "33.33");
    EXPECT_EQ(ratioText(0.000000000000000004), "0.000000000000000004");
    EXPECT_EQ(ratioText(100), "100");
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> ratio(0, 100);
    // Non-negative doubles order like their bit patterns, so every draw lands in [0, 100]. Tiny
    // exponents and subnormals also come up as often as large values.
    std::uniform_int_distribution<std::uint64_t> anyBits(0, bits(100.0));
    for (int i = 0; i < 20000; ++i) {
        // Both ratios spread evenly and ones spread over every exponent.
        const double x = i % 2 ? ratio(random) : std::bit_cast<double>(anyBits(random));
        const std::string text = ratioText(x);
        // A sign or exponent notation would fail here, since parseRatio refuses both.
        ASSERT_EQ(text.find_first_not_of("0123456789."), std::string::npos) << text;
        const RatioReading back = parseRatio(std::string_view(text));
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(bits(*back.value), bits(x)) << text;
    }
}

} // namespace
