/*
 * Checks how a rate is judged and worded against a target: no rate means not yet computed, a rate
 * at or above the target is met with a margin, and a rate below it is missed by a shortfall. The
 * window text shows the target to two decimals. The sheet line shows the target as the project
 * gives it, while keeping the verdict and two-decimal margin.
 */
#include "targetstatus.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessora;

namespace {

struct Case
{
    double target;
    CellValue rate;
    TargetState state;
    const char *text;
};

// Margins and shortfalls worked by hand, shown to two decimals.
const Case kCases[] = {
    {50, CellValue(), TargetState::NotComputed, "目标 50.00%：尚未计算"},
    {50, CellValue::real(50.15), TargetState::Met, "目标 50.00%：满足，余量 0.15%"},
    {50, CellValue::real(45.05), TargetState::Missed, "目标 50.00%：不满足，差 4.95%"},
    {50, CellValue::real(50), TargetState::Met, "目标 50.00%：满足，余量 0.00%"},
    {50, CellValue::real(std::nextafter(50.0, 0.0)), TargetState::Missed,
     "目标 50.00%：不满足，差 <0.01%"},
    {50, CellValue::real(49.994), TargetState::Missed, "目标 50.00%：不满足，差 0.01%"},
    {47.5, CellValue::real(50.15), TargetState::Met, "目标 47.50%：满足，余量 2.65%"},
    {0, CellValue::real(0), TargetState::Met, "目标 0.00%：满足，余量 0.00%"},
    {30, CellValue::integer(35), TargetState::Met, "目标 30.00%：满足，余量 5.00%"},
};

TEST(TargetCheck, StateAndWords)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.text);
        // Worked cases: 50.15 against 50 leaves a margin of 0.15, and 45.05 falls short by 4.95. A
        // rate exactly equal to the target is met with 0.00. A rate one step below 50 is missed,
        // with its tiny shortfall shown as <0.01 rather than 0.00. 49.994 falls short by 0.006,
        // which rounds to 0.01. An integer rate of 35 is read as 35.
        EXPECT_EQ(targetState(c.target, c.rate), c.state);
        EXPECT_EQ(targetCheckText(c.target, c.rate), c.text);
    }
}

// A sheet names the target as the project states it; the verdict is the
// window's, a tiny shortfall included.
TEST(TargetCheck, SheetLine)
{
    const struct
    {
        double target;
        CellValue rate;
        const char *line;
    } cases[] = {
        {50, CellValue(), "目标预制装配率 50%：尚未计算"},
        {50, CellValue::real(45.05), "目标预制装配率 50%：不满足，差 4.95%"},
        {50, CellValue::real(std::nextafter(50.0, 0.0)), "目标预制装配率 50%：不满足，差 <0.01%"},
        {47.5, CellValue::real(50.15), "目标预制装配率 47.5%：满足，余量 2.65%"},
    };
    // A target of 50 prints as 50 and 47.5 as 47.5, with no forced decimals, while margins and
    // shortfalls keep two.
    for (const auto &c : cases)
        EXPECT_EQ(targetSheetLine(c.target, c.rate), c.line);
}

} // namespace
