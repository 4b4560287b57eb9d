/*
 * Runs Recalculate on the fixture's assessment and checks what it writes to the statistics and
 * results tables. Per row that means item scores, increments and implemented flags; per category
 * it means scores, the weighted rate and costs. A parameterised suite pins worked figures for
 * whole ratio sets. Single tests cover null ratios and weights, weights read from the table, an
 * overflow that stops part way, a zero total, and the pending edit being committed before anything
 * is read.
 */
#include "assessmentfixture.h"
#include "calculationerror.h"
#include "recalculate.h"

#include <cmath>
#include <functional>

using namespace tessora;
using S = StatisticsTable;
using R = ResultsTable;

namespace {

// These are the two fillers for rows a case leaves unset: a real 0 or an empty cell. Recalculate
// treats them differently, as the allZero and allNull cases show.
const CellValue kZero = CellValue::real(0);
const CellValue kNull;

// A worked case holds the ratios per row, the filler for all other rows and the expected results.
// Scores and rate are compared exactly, direct and total costs to four decimals, and lumpSum
// exactly on both cost rows 1 and 2.
struct Figures
{
    const char *name;
    std::vector<std::pair<int, double>> ratios;
    CellValue others;
    // Compared with EXPECT_EQ, so each holds the exact double the code yields, such as
    // 50.99999999999999 rather than 51.
    double z1, z2, z3, rate;
    double direct, lumpSum, total; // rounded to four decimals
};

class RecalculateFigures : public AssessmentTest, public ::testing::WithParamInterface<Figures>
{
};

// All eleven ratio rows get the filler first and the listed rows are then overwritten. Every ratio
// is thus defined before the single Recalculate call.
TEST_P(RecalculateFigures, ScoresRateAndCosts)
{
    const Figures &f = GetParam();
    for (int r = 0; r < 11; ++r)
        a.statistics.setCell(r, S::Ratio, f.others);
    for (const auto &[row, ratio] : f.ratios)
        a.statistics.setCell(row, S::Ratio, CellValue::real(ratio));
    Recalculate(a);

    EXPECT_EQ(resFloat(0, R::Score), f.z1);
    EXPECT_EQ(resFloat(1, R::Score), f.z2);
    EXPECT_EQ(resFloat(2, R::Score), f.z3);
    EXPECT_EQ(resFloat(3, R::Weighted), f.rate);
    EXPECT_NEAR(resFloat(0, R::Cost), f.direct, 0.00005);
    EXPECT_EQ(resFloat(1, R::Cost), f.lumpSum);
    EXPECT_EQ(resFloat(2, R::Cost), f.lumpSum);
    EXPECT_NEAR(resFloat(3, R::Cost), f.total, 0.00005);
}

// The test name comes from Figures::name, so each name must be unique and a valid gtest
// identifier. The expected rates fit weights of 0.5, 0.25 and 0.25. For level1 that gives 0.5 ×
// 13.5 + 0.25 × 51 + 0.25 × 65 = 35.75, and for slab3333 it gives 0.5 × 9.999 = 4.9995.
INSTANTIATE_TEST_SUITE_P(
    WorkedFigures, RecalculateFigures,
    ::testing::Values(
        Figures{"level1",
                {{3, 45}, {6, 85}, {7, 100}, {9, 100}},
                kZero,
                13.5,
                50.99999999999999,
                65,
                35.75,
                468.6812,
                35,
                538.6812},
        Figures{"level3",
                {{3, 65}, {6, 95}, {7, 100}, {9, 100}},
                kZero,
                19.5,
                57,
                65,
                40.25,
                546.7537,
                35,
                616.7537},
        Figures{"level4",
                {{0, 6}, {3, 85}, {6, 95}, {7, 100}, {9, 100}},
                kZero,
                29.1,
                57,
                65,
                45.05,
                604.6474,
                35,
                674.6474},
        Figures{"level5",
                {{0, 23}, {3, 85}, {6, 95}, {7, 100}, {9, 100}},
                kZero,
                39.3,
                57,
                65,
                50.15,
                680.3092,
                35,
                750.3092},
        Figures{"allZero", {}, kZero, 0, 0, 0, 0, 0, 0, 0},
        Figures{"fitOutWithoutPrice", {{7, 100}, {9, 100}}, kZero, 0, 0, 65, 16.25, 0, 0, 0},
        Figures{"bracingOnly", {{4, 100}}, kZero, 0, 0, 0, 0, 0, 0, 0},
        Figures{"slab3333", {{3, 33.33}}, kZero, 9.999, 0, 0, 4.9995, 51.9775, 35, 121.9775},
        Figures{"halfPercent", {{0, 0.5}}, kZero, 0.3, 0, 0, 0.15, 2.2253, 35, 72.2253},
        Figures{"allNull", {}, kNull, 0, 0, 0, 0, 0, 0, 0},
        // An empty slab score adds nothing instead of emptying Z1.
        Figures{"mainStructureWithEmptySlab",
                {{0, 35}, {1, 35}, {2, 35}},
                kNull,
                47.25,
                0,
                0,
                23.625,
                202.5426,
                35,
                272.5426},
        // One filled fit-out row counts although the others are still empty.
        Figures{"fitOutOneRowFilled", {{7, 100}}, kNull, 0, 0, 35, 8.75, 0, 0, 0}),
    [](const ::testing::TestParamInfo<Figures> &info) { return info.param.name; });

class Recalculation : public AssessmentTest
{
};

// Two ratio sets are run in turn on one assessment, so the second Recalculate must overwrite the
// first pass's increments. A row counts as implemented only where its ratio is above 0.
TEST_F(Recalculation, ItemScoresAndRowCostsAsComputed)
{
    setStatisticsRatios({{3, 45}, {6, 85}, {7, 100}, {9, 100}}, kZero);
    Recalculate(a);
    EXPECT_EQ(stat(3, S::Score).floatValue(), 33.74999999999999);
    EXPECT_EQ(stat(6, S::Score).floatValue(), 50.99999999999999);
    EXPECT_NEAR(stat(3, S::Increment).floatValue(), 70.1766, 0.00005);
    EXPECT_NEAR(stat(6, S::Increment).floatValue(), 398.5046, 0.00005);
    for (const int r : {3, 6, 7, 9})
        EXPECT_TRUE(stat(r, S::Implemented).booleanValue()) << r;
    for (const int r : {0, 1, 2, 4, 5, 8, 10})
        EXPECT_FALSE(stat(r, S::Implemented).booleanValue()) << r;

    // The second pass uses the level5 ratios: row 0 gains an increment, and rows 3 and 6 move from
    // the first pass's values.
    setStatisticsRatios({{0, 23}, {3, 85}, {6, 95}, {7, 100}, {9, 100}}, kZero);
    Recalculate(a);
    EXPECT_NEAR(stat(0, S::Increment).floatValue(), 102.3660, 0.00005);
    EXPECT_NEAR(stat(3, S::Increment).floatValue(), 132.5558, 0.00005);
    EXPECT_NEAR(stat(6, S::Increment).floatValue(), 445.3875, 0.00005);
}

TEST_F(Recalculation, CategoryScoresAreWholeTenThousandths)
{
    // Rows 0 to 2 at odd ratios: 0.6 x s would carry many digits; Z1 keeps four.
    setStatisticsRatios({{0, 7.77}, {1, 3.1}, {2, 1.01}, {3, 12.34}, {7, 33.3}, {8, 1.7}}, kZero);
    Recalculate(a);
    for (const int row : {0, 2}) {
        const double z = resFloat(row, R::Score);
        // A score rounded to four decimals becomes a whole number times 10000, up to floating
        // error. The 1e-6 tolerance allows for that error.
        const double count = z * 10000;
        EXPECT_NEAR(count, std::round(count), 1e-6) << row;
    }
}

// With no ratio set every ratio is null, so usage, work quantity and increment stay empty and no
// row is implemented. Row 4 is the one row whose score still comes out as 0 rather than null.
TEST_F(Recalculation, NullRatiosLeaveRowsEmptyButBracingScoreKept)
{
    Recalculate(a);
    for (int r = 0; r < 11; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(stat(r, S::Usage).isNull());
        EXPECT_TRUE(stat(r, S::WorkQuantity).isNull());
        EXPECT_TRUE(stat(r, S::Increment).isNull());
        EXPECT_FALSE(stat(r, S::Implemented).booleanValue());
        if (r == 4)
            EXPECT_EQ(stat(r, S::Score).floatValue(), 0.0);
        else
            EXPECT_TRUE(stat(r, S::Score).isNull());
    }
}

// The null weight on results row 1 empties that row's weighted value and row 3's rate. The row's
// score of 57, from row 6 at 95, is still written.
TEST_F(Recalculation, NullWeightEmptiesWeightedScoreAndRate)
{
    a.results.setCell(1, R::Weight, CellValue());
    setStatisticsRatios({{6, 95}}, kZero);
    Recalculate(a);
    EXPECT_EQ(resFloat(1, R::Score), 57.0);
    EXPECT_TRUE(res(1, R::Weighted).isNull());
    EXPECT_TRUE(res(3, R::Weighted).isNull());
}

// Row 7 at 100 gives a score of 35 on results row 2. With the weight cell set to 0.5 that becomes
// 17.5, so the weight is taken from the table, not fixed.
TEST_F(Recalculation, WeightsAreReadFromTheTable)
{
    a.results.setCell(2, R::Weight, CellValue::real(0.5));
    setStatisticsRatios({{7, 100}}, kZero);
    Recalculate(a);
    EXPECT_EQ(resFloat(2, R::Weighted), 17.5);
}

TEST_F(Recalculation, AnErrorStopsAtThatStep)
{
    // Data no user can enter: a work quantity beyond the double range.
    a.statistics.setCell(0, S::PartTotal, CellValue::real(1e300));
    // Both cells are 1e300, far beyond anything a user can enter, which drives row 0's work
    // quantity out of the double range.
    a.statistics.setCell(0, S::Coefficient, CellValue::real(1e300));
    setStatisticsRatios({{0, 5}, {3, 45}}, kZero);
    try {
        Recalculate(a);
        // Reached only when Recalculate returns without throwing.
        FAIL() << "no error";
    } catch (const CalculationError &e) {
        EXPECT_EQ(e.kind(), CalculationError::Kind::Overflow);
    }
    // Usage and scores were written before the failing work quantity;
    // nothing after it.
    EXPECT_EQ(stat(3, S::Score).floatValue(), 33.74999999999999);
    EXPECT_EQ(stat(0, S::WorkQuantity).floatValue(), 0.0);
    EXPECT_EQ(stat(3, S::WorkQuantity).floatValue(), 0.0);
    EXPECT_TRUE(res(0, R::Score).isNull());
}

// A zero part total nulls only row 0's score. Row 3 keeps 33.74999999999999, and the main
// structure score is 13.5 (0.3 × 45) because the null score adds nothing.
TEST_F(Recalculation, ZeroTotalEmptiesOnlyThatScore)
{
    a.statistics.setCell(0, S::PartTotal, CellValue::real(0));
    setStatisticsRatios({{0, 5}, {3, 45}}, kZero);
    Recalculate(a);
    EXPECT_TRUE(stat(0, S::Score).isNull());
    EXPECT_EQ(stat(3, S::Score).floatValue(), 33.74999999999999);
    EXPECT_EQ(resFloat(R::MainStructure, R::Score), 13.5);
}

// Counts commit calls and runs post inside the commit, so a test can change a cell at the exact
// moment the pending edit is committed.
struct FakeCommitter : PendingEditCommitter
{
    std::function<void()> post;
    int calls = 0;
    void commitPendingEdit() override
    {
        ++calls;
        if (post)
            post();
    }
};

// Row 7's ratio of 100 is written only inside the commit. Results row 2 reaching 35 therefore
// shows the commit ran once and that Recalculate read the tables after it.
TEST_F(Recalculation, CommitsThePendingEditBeforeReading)
{
    FakeCommitter committer;
    committer.post = [this] { a.statistics.setCell(7, S::Ratio, CellValue::integer(100)); };
    a.statistics.setPendingEditCommitter(&committer);
    setStatisticsRatios({}, kZero);
    Recalculate(a);
    EXPECT_EQ(committer.calls, 1);
    EXPECT_EQ(resFloat(2, R::Score), 35.0);
}

} // namespace
