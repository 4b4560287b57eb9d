/*
 * Tests the user-level operations that set levels, tick or untick rows, type or clear ratios and
 * apply a whole scheme, together with the check for whether the selection still matches a level.
 * The writing operations change the selection table, the statistics ratios and implemented flags,
 * and the results together, so most tests assert on all three tables. Reference assessments are
 * compared cell by cell with sameTables. A random property test checks after every step of long
 * action runs that a row is ticked exactly when its ratio is above 0 and that the statistics
 * mirror the selection.
 */
#include "assessmentfixture.h"
#include "calculationerror.h"
#include "scheme.h"

#include <random>

using namespace tessora;
using S = StatisticsTable;
using Sel = SelectionTable;
using R = ResultsTable;

namespace {

class Scheme : public AssessmentTest
{
protected:
    // Gathers the eleven statistics ratios or Enabled flags as vectors, so a test can compare a
    // whole column in one expectation.
    std::vector<double> statisticsRatios() const
    {
        std::vector<double> out;
        for (int r = 0; r < 11; ++r)
            out.push_back(stat(r, S::Ratio).toFloat(NullConversion::Strict));
        return out;
    }
    std::vector<bool> flags() const
    {
        std::vector<bool> out;
        for (int r = 0; r < 11; ++r)
            out.push_back(sel(r, Sel::Enabled).booleanValue());
        return out;
    }
};

TEST_F(Scheme, LevelFiftyFromTheStart)
{
    // Level 5 sets five ratios and ticks exactly those rows, while every other row becomes 0 and
    // unticked.
    ApplyRecommendedLevel(a, 5);
    EXPECT_EQ(statisticsRatios(), (std::vector<double>{23, 0, 0, 85, 0, 0, 95, 100, 0, 100, 0}));
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, false, true, false, false, true, true, false,
                                          true, false}));
    EXPECT_EQ(resFloat(3, R::Weighted), 50.15);
}

TEST_F(Scheme, EveryLevelReachesItsCaption)
{
    // The array is indexed by level. Levels 1 and 2 share 35.75 because they set the same ratios,
    // and the levels are applied in turn on one assessment, so each must fully replace the one
    // before.
    const double rates[] = {0, 35.75, 35.75, 40.25, 45.05, 50.15};
    for (int level = 0; level < 6; ++level) {
        ApplyRecommendedLevel(a, level);
        EXPECT_EQ(resFloat(3, R::Weighted), rates[level]) << level;
    }
}

TEST_F(Scheme, LevelTwoAfterLevelOneChangesNothing)
{
    ApplyRecommendedLevel(a, 1);
    // A fresh assessment given only level 1 is the reference, and sameTables demands that every
    // cell of all three tables match it in bit and kind.
    Assessment once;
    once.nullConversion = NullConversion::Lenient;
    ApplyRecommendedLevel(once, 1);
    ApplyRecommendedLevel(a, 2);
    EXPECT_TRUE(sameTables(a, once));
}

TEST_F(Scheme, LevelZeroClearsTheSelection)
{
    ApplyRecommendedLevel(a, 5);
    // Level 0 after level 5 sets every ratio to 0 rather than null, unticks every row and brings
    // all four cost rows to 0.
    ApplyRecommendedLevel(a, 0);
    EXPECT_EQ(statisticsRatios(), std::vector<double>(11, 0.0));
    EXPECT_EQ(flags(), std::vector<bool>(11, false));
    EXPECT_EQ(resFloat(3, R::Weighted), 0.0);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(resFloat(r, R::Cost), 0.0) << r;
}

TEST_F(Scheme, UnknownLevelWritesNothingButRecalculates)
{
    // Levels -1 and 6 lie outside 0 to 5, so no selection ratio is written. After level 4, level 6
    // therefore leaves the rate at 45.05.
    ApplyRecommendedLevel(a, -1);
    for (int r = 0; r < 11; ++r)
        EXPECT_TRUE(sel(r, Sel::Ratio).isNull());
    EXPECT_EQ(resFloat(3, R::Weighted), 0.0); // the rate was null before
    ApplyRecommendedLevel(a, 4);
    ApplyRecommendedLevel(a, 6);
    EXPECT_EQ(resFloat(3, R::Weighted), 45.05);
}

TEST_F(Scheme, TypedRatioEnablesItsRow)
{
    // A typed positive ratio ticks only its own row and is copied to statistics. Rows never
    // touched keep null ratios, unlike after a first tick or untick.
    setSelectedRatio(a, 5, CellValue::real(30));
    EXPECT_TRUE(sel(5, Sel::Enabled).booleanValue());
    EXPECT_EQ(stat(5, S::Ratio).floatValue(), 30.0);
    EXPECT_DOUBLE_EQ(resFloat(1, R::Score), 12.0); // 30 x 0.5 / 1.25
    // The other rows were not touched: still empty and unticked.
    for (int r = 0; r < 11; ++r) {
        if (r == 5)
            continue;
        EXPECT_TRUE(sel(r, Sel::Ratio).isNull()) << r;
        EXPECT_TRUE(stat(r, S::Ratio).isNull()) << r;
        EXPECT_FALSE(sel(r, Sel::Enabled).booleanValue()) << r;
    }
}

TEST_F(Scheme, UntickingAnEnabledRowZeroesIt)
{
    ApplyRecommendedLevel(a, 4);
    // Unticking sets row 3's ratio to 0, so the main structure score drops to row 0's share and
    // direct cost loses row 3's increment of 132.5558.
    setItemEnabled(a, 3, false);
    EXPECT_EQ(sel(3, Sel::Ratio).floatValue(), 0.0);
    EXPECT_FALSE(sel(3, Sel::Enabled).booleanValue());
    EXPECT_EQ(resFloat(0, R::Score), 3.6); // 0.6 x 6 alone
    EXPECT_NEAR(resFloat(0, R::Cost), 604.6474 - 132.5558, 0.0001);
}

TEST_F(Scheme, FirstTickOrUntickZeroesEveryEmptyUntickedRatio)
{
    setSelectedRatio(a, 3, CellValue::real(45));
    // Row 0 stays unticked and null because it has no ratio above 0. The call still turns every
    // other null, unticked ratio into 0 in both tables.
    setItemEnabled(a, 0, true); // a row whose ratio is null
    EXPECT_FALSE(sel(0, Sel::Enabled).booleanValue());
    EXPECT_TRUE(sel(0, Sel::Ratio).isNull());
    EXPECT_TRUE(stat(0, S::Ratio).isNull());
    for (int r = 1; r < 11; ++r) {
        if (r == 3)
            continue;
        EXPECT_EQ(sel(r, Sel::Ratio).floatValue(), 0.0) << r;
        EXPECT_EQ(stat(r, S::Ratio).floatValue(), 0.0) << r;
    }
    EXPECT_EQ(sel(3, Sel::Ratio).floatValue(), 45.0);
    EXPECT_TRUE(sel(3, Sel::Enabled).booleanValue());
}

TEST_F(Scheme, TypingZeroDisablesOnlyThatRow)
{
    ApplyRecommendedLevel(a, 1);
    const std::vector<double> before = statisticsRatios();
    // Typing 0 unticks row 3 and sets only its statistics ratio to 0, leaving every other row as
    // it was.
    setSelectedRatio(a, 3, CellValue::integer(0));
    EXPECT_FALSE(sel(3, Sel::Enabled).booleanValue());
    std::vector<double> expected = before;
    expected[3] = 0;
    EXPECT_EQ(statisticsRatios(), expected);
}

TEST_F(Scheme, ClearingARatioEmptiesItsRowOnly)
{
    ApplyRecommendedLevel(a, 4);
    // Clearing nulls the ratio in both tables and unticks the row. The null score then adds
    // nothing, so the category scores come from the rows that remain.
    setSelectedRatio(a, 3, CellValue());
    EXPECT_TRUE(sel(3, Sel::Ratio).isNull());
    EXPECT_TRUE(stat(3, S::Ratio).isNull());
    EXPECT_FALSE(sel(3, Sel::Enabled).booleanValue());
    EXPECT_EQ(resFloat(0, R::Score), 3.6); // row 0 still counts

    setSelectedRatio(a, 7, CellValue());
    EXPECT_EQ(resFloat(2, R::Score), 30.0); // 0.3 x 100 from row 9
}

struct FakeCommitter : PendingEditCommitter
{
    Assessment *target = nullptr;
    int calls = 0;
    // Only the first commit writes. The tick thus arrives through the commit that the operation
    // makes before it reads the flags.
    void commitPendingEdit() override
    {
        if (++calls == 1) // the tick the user just made
            target->selection.setCell(6, Sel::Enabled, CellValue::boolean(true));
    }
};

TEST_F(Scheme, OperationsCommitThePendingEditFirst)
{
    FakeCommitter committer;
    committer.target = &a;
    a.selection.setCell(6, Sel::Ratio, CellValue::integer(95));
    a.selection.setPendingEditCommitter(&committer);
    // Row 6 holds 95 but is unticked until the commit. Zeroing unticked rows before committing
    // would wipe the 95 and leave a score of 0 instead of 57.
    ApplyEnabledFlags(a);
    // The posted tick was read before the unticked rows were zeroed.
    EXPECT_EQ(sel(6, Sel::Ratio).floatValue(), 95.0);
    EXPECT_TRUE(sel(6, Sel::Enabled).booleanValue());
    EXPECT_EQ(resFloat(1, R::Score), 57.0);
}

// Long random runs of user actions keep the selection and statistics consistent.
TEST(SchemeProperty, RandomActionSequencesKeepInvariants)
{
    std::mt19937 random(20261213);
    // Each of the 200 runs starts from a fresh Assessment and takes 60 random actions. Each action
    // picks a level from 0 to 5, ticks or unticks a row, types a ratio or clears one.
    for (int run = 0; run < 200; ++run) {
        Assessment a;
        a.nullConversion = NullConversion::Lenient;
        for (int step = 0; step < 60; ++step) {
            const int row = static_cast<int>(random() % 11);
            switch (random() % 5) {
            case 0:
                ASSERT_NO_THROW(ApplyRecommendedLevel(a, static_cast<int>(random() % 6)));
                break;
            case 1:
                ASSERT_NO_THROW(setItemEnabled(a, row, true));
                break;
            case 2:
                ASSERT_NO_THROW(setItemEnabled(a, row, false));
                break;
            case 3: {
                // random() % 100001 gives 0 to 100000, so after dividing by 1000 each ratio is a
                // multiple of 0.001 from 0 up to 100 inclusive.
                const double ratio = static_cast<double>(random() % 100001) / 1000.0;
                ASSERT_NO_THROW(setSelectedRatio(a, row, CellValue::real(ratio)));
                break;
            }
            default:
                ASSERT_NO_THROW(setSelectedRatio(a, row, CellValue()));
            }
            // After every step each row must be ticked exactly when its selection ratio is above
            // 0. Its statistics ratio must be identical to the selection ratio, and its
            // implemented flag must agree with it.
            for (int r = 0; r < 11; ++r) {
                const CellValue &ratio = a.selection.cell(r, Sel::Ratio);
                ASSERT_EQ(a.selection.cell(r, Sel::Enabled).booleanValue(),
                          greaterThan(ratio, CellValue::integer(0)))
                    << "run " << run << " step " << step << " row " << r;
                ASSERT_TRUE(a.statistics.cell(r, S::Ratio).isIdenticalTo(ratio));
                ASSERT_EQ(a.statistics.cell(r, S::Implemented).booleanValue(),
                          greaterThan(ratio, CellValue::integer(0)));
            }
            const double rate = a.results.cell(3, R::Weighted).toFloat(NullConversion::Strict);
            // The rate must also stay within 0 to 100 whatever the sequence of actions.
            ASSERT_GE(rate, 0.0);
            ASSERT_LE(rate, 100.0);
        }
    }
}

TEST_F(Scheme, SelectionIsTheLevelUntilAHandEditChangesARatio)
{
    EXPECT_FALSE(selectionIsLevel(a, 0)); // empty ratios are no level's
    ApplyRecommendedLevel(a, 4);
    EXPECT_TRUE(selectionIsLevel(a, 4));
    EXPECT_FALSE(selectionIsLevel(a, 5));
    EXPECT_FALSE(selectionIsLevel(a, -1));
    EXPECT_FALSE(selectionIsLevel(a, 6));
    // "30%" and "35%" set the same ratios: either is true of the other's.
    ApplyRecommendedLevel(a, 1);
    EXPECT_TRUE(selectionIsLevel(a, 2));
    // Ticking a row whose ratio is 0 leaves it, and the level, as they are.
    setItemEnabled(a, 1, true);
    EXPECT_TRUE(selectionIsLevel(a, 1));
    // Row 3 at 45.5 differs from level 1's 45, so the selection stops matching until 45 is typed
    // back.
    setSelectedRatio(a, 3, CellValue::real(45.5));
    EXPECT_FALSE(selectionIsLevel(a, 1));
    setSelectedRatio(a, 3, CellValue::real(45));
    EXPECT_TRUE(selectionIsLevel(a, 1));
    // Level 1 holds 0 for row 0, so a cleared, null ratio there also counts as a difference.
    setSelectedRatio(a, 0, CellValue());
    EXPECT_FALSE(selectionIsLevel(a, 1));
}

} // namespace

// A reference assessment gets the same ratios row by row through setSelectedRatio. applyScheme
// must leave all three tables exactly as that reference, with std::nullopt standing for a cleared
// cell.
TEST_F(Scheme, ApplySchemeIsTheUsersRatioEditsInOneStep)
{
    ApplyRecommendedLevel(a, 4);
    const SchemeRatios ratios = {10.0, 100.0, std::nullopt, 25.5,  0.0, 0.0,
                                 95.0, 100.0, 0.0,          100.0, 3.0};
    Assessment byHand;
    byHand.nullConversion = NullConversion::Lenient;
    ApplyRecommendedLevel(byHand, 4);
    for (int r = 0; r < 11; ++r) {
        const auto &ratio = ratios[std::size_t(r)];
        setSelectedRatio(byHand, r, ratio ? CellValue::real(*ratio) : CellValue());
    }
    applyScheme(a, ratios);
    EXPECT_TRUE(sameTables(a, byHand));
    EXPECT_TRUE(sel(2, Sel::Ratio).isNull());
    EXPECT_EQ(sel(3, Sel::Ratio).floatValue(), 25.5);
}
