/*
 * Tests of CellValue arithmetic, conversion and comparison. They check that null spreads through
 * operators, and that null converts to zero or false when lenient but raises when strict. Currency
 * is kept as a count of ten-thousandths, rounded with ties to even. The tests also cover the kinds
 * that mixed operands produce and the CalculationError kinds raised on division by zero, overflow
 * and text. Each test builds its operands with the short helpers below and checks kind and value,
 * or the error kind.
 */
#include "calculationerror.h"
#include "cellvalue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tessora::CalculationError;
using tessora::CellValue;
using tessora::NullConversion;
using Kind = CellValue::Kind;

namespace {

// Default construction gives the null cell that the tests below use as an operand.
const CellValue null;

CellValue real(double x)
{
    return CellValue::real(x);
}
CellValue integer(std::int64_t n)
{
    return CellValue::integer(n);
}
// cur rounds its float to a count of ten-thousandths at construction, so cur(0.4) holds 4000.
CellValue cur(double x)
{
    return CellValue::currency(x);
}

// Null absorbs every operator without raising, even integer(0) as a divisor, which raises
// DivisionByZero for any non-null dividend (see DivisionErrors).
TEST(CellValueNull, SpreadsThroughArithmeticWithoutError)
{
    const struct
    {
        const char *what;
        CellValue result;
    } cases[] = {
        {"null * 5", null * integer(5)},     {"5 / null", integer(5) / null},
        {"null / 0", null / integer(0)},     {"null + null", null + null},
        {"cur 0.4 * null", cur(0.4) * null}, {"null + cur 0.4", null + cur(0.4)},
        {"real 2 + null", real(2) + null},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(c.result.isNull()) << c.what;
}

// logicalNot of null stays null; only converting that null with lenient rules gives false.
TEST(CellValueNull, LenientConversionsGiveZeroAndFalse)
{
    EXPECT_EQ(null.toFloat(NullConversion::Lenient), 0.0);
    EXPECT_FALSE(null.toBoolean(NullConversion::Lenient));
    EXPECT_TRUE(tessora::logicalNot(null).isNull());
    EXPECT_FALSE(tessora::logicalNot(null).toBoolean(NullConversion::Lenient));
}

TEST(CellValueNull, StrictConversionsRaise)
{
    EXPECT_THROW((void)null.toFloat(NullConversion::Strict), CalculationError);
    EXPECT_THROW((void)null.toBoolean(NullConversion::Strict), CalculationError);
}

TEST(CellValueCurrency, WorkedFigures)
{
    // cur 0.4 x 63.75 is the count 255000; 13.8 rounds to 138000; their sum is exact.
    const CellValue sum = real(13.8) + cur(0.4) * real(63.75);
    ASSERT_EQ(sum.kind(), Kind::Currency);
    EXPECT_EQ(sum.currencyCountValue(), 393000);

    const CellValue product = cur(0.4) * real(24.9975);
    ASSERT_EQ(product.kind(), Kind::Currency);
    EXPECT_EQ(product.currencyCountValue(), 99990);
    EXPECT_EQ(product.toFloat(NullConversion::Strict), 9.999);
}

// The count is x x 10000: 0.03125 gives 312.5 and 0.09375 gives 937.5, and both ties go to the
// even count. 1e-9 gives 0.00001, which rounds to 0.
TEST(CellValueCurrency, FloatRoundsToTenThousandthsTiesToEven)
{
    const struct
    {
        double x;
        std::int64_t count;
    } cases[] = {
        {0.4, 4000},         {13.8, 138000},
        {2697.39, 26973900}, {0.03125, 312}, // 312.5 exactly: a tie, to the even count
        {0.09375, 938},                      // 937.5 exactly
        {-0.03125, -312},    {0.00005, 1},   // the double lies just above 0.00005, so not a tie
        {1e-9, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cur(c.x).currencyCountValue(), c.count) << c.x;
}

// 2 x 1.5 = 3 gives 30000; 1 + 35 = 36 gives 360000; 10 / 4 = 2.5 gives 25000. In each case the
// result stays currency even though the other operand is an integer or a float.
TEST(CellValueCurrency, ResultKindFollowsTheCurrencyOperand)
{
    EXPECT_EQ((integer(2) * cur(1.5)).kind(), Kind::Currency);
    EXPECT_EQ((integer(2) * cur(1.5)).currencyCountValue(), 30000);
    EXPECT_EQ((cur(1) + integer(35)).currencyCountValue(), 360000);
    EXPECT_EQ((cur(10) / real(4)).currencyCountValue(), 25000);
}

TEST(CellValueArithmetic, KindsOfResults)
{
    EXPECT_EQ((integer(2) + integer(3)).kind(), Kind::Integer);
    EXPECT_EQ((integer(2) * integer(3)).integerValue(), 6);
    // Division is real division, also of two integers.
    const CellValue quotient = integer(1) / integer(4);
    ASSERT_EQ(quotient.kind(), Kind::Float);
    EXPECT_EQ(quotient.floatValue(), 0.25);
    EXPECT_EQ((integer(100) * real(0.5)).kind(), Kind::Float);
}

TEST(CellValueArithmetic, ExtendedPrecisionIsRoundedTwice)
{
    // 45 x 0.92 / 100 and then 75 x that / 0.92: the score of a 45 % floor-slab row.
    const CellValue usage = real(45) * real(0.92) / integer(100);
    const CellValue score = real(75) * usage / real(0.92);
    // The expected value lies just below 33.75, so an exact-decimal expectation of 33.75 would
    // fail.
    EXPECT_EQ(score.floatValue(), 33.74999999999999);
}

// A nonzero value over zero is DivisionByZero, and zero over zero is InvalidOperation, for reals
// and integers alike.
TEST(CellValueArithmetic, DivisionErrors)
{
    const struct
    {
        CellValue a, b;
        CalculationError::Kind kind;
    } cases[] = {
        {real(5), real(0), CalculationError::Kind::DivisionByZero},
        {integer(5), integer(0), CalculationError::Kind::DivisionByZero},
        {real(0), real(0), CalculationError::Kind::InvalidOperation},
        {integer(0), integer(0), CalculationError::Kind::InvalidOperation},
    };
    for (const auto &c : cases) {
        try {
            (void)(c.a / c.b);
            ADD_FAILURE() << "no error";
        } catch (const CalculationError &e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
    // These two blocks check only the message text; if nothing is thrown they add no failure,
    // since the table above already covers that case.
    try {
        (void)(real(5) / real(0));
    } catch (const CalculationError &e) {
        EXPECT_STREQ(e.what(), "Floating point division by zero");
    }
    try {
        (void)(real(0) / real(0));
    } catch (const CalculationError &e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

// These overflow cases are: a double product past DBL_MAX, int64 addition past its maximum, a 2^80
// integer product, and a currency whose count would exceed the int64 range.
TEST(CellValueArithmetic, OverflowIsAnError)
{
    EXPECT_THROW((void)(real(1e300) * real(1e300)), CalculationError);
    EXPECT_THROW((void)(integer(std::numeric_limits<std::int64_t>::max()) + integer(1)),
                 CalculationError);
    EXPECT_THROW((void)(integer(std::int64_t{1} << 40) * integer(std::int64_t{1} << 40)),
                 CalculationError);
    EXPECT_THROW((void)cur(1e300), CalculationError);
}

// Text raises even with lenient conversion; the leniency applies only to null.
TEST(CellValueArithmetic, TextIsNotANumber)
{
    EXPECT_THROW((void)(CellValue::text(u"x") + integer(1)), CalculationError);
    EXPECT_THROW((void)CellValue::text(u"x").toFloat(NullConversion::Lenient), CalculationError);
}

TEST(CellValueCompare, GreaterThan)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        CellValue a, b;
        bool greater;
    } cases[] = {
        {integer(0), integer(0), false},
        {real(-0.0), integer(0), false},
        {null, integer(0), false},
        {real(0.0001), integer(0), true},
        {real(nan), integer(0), false},
        {integer(0), null, false},
        {cur(0.0001), integer(0), true},
        {real(35), cur(34.9999), true},
        {CellValue::boolean(true), integer(0), false},
        {CellValue::text(u"1"), integer(0), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(tessora::greaterThan(cases[i].a, cases[i].b), cases[i].greater) << "case " << i;
}

// NaN converts to true because it is nonzero, and the smallest currency step, 0.0001, is also
// true.
TEST(CellValueConvert, ToBooleanAndToFloat)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(real(nan).toBoolean(NullConversion::Strict));
    EXPECT_FALSE(real(0).toBoolean(NullConversion::Strict));
    EXPECT_TRUE(cur(0.0001).toBoolean(NullConversion::Strict));
    EXPECT_EQ(cur(0.1).toFloat(NullConversion::Strict), 0.1);
    EXPECT_EQ(integer(35).toFloat(NullConversion::Strict), 35.0);
    EXPECT_FALSE(tessora::logicalNot(CellValue::boolean(true)).booleanValue());
    EXPECT_TRUE(tessora::logicalNot(CellValue::boolean(false)).booleanValue());
}

} // namespace
