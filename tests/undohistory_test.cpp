/*
 * Tests UndoHistory, which keeps recorded states of an Assessment's tables together with the
 * window's ControlState. A history starts from the state it is built with, and `record` adds a
 * step only when the tables or the controls differ from the last recorded state; it returns
 * whether it did. `undo` and `redo` put the tables of the neighbouring step back into the
 * assessment and return that step's controls. The tests keep their own snapshots of every recorded
 * step and compare each undo and redo against them. An optional third constructor argument caps
 * how many steps can be undone.
 */
#include "assessmentfixture.h"
#include "calculationerror.h"
#include "recalculate.h"
#include "scheme.h"
#include "undohistory.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace tessora;
using S = StatisticsTable;
using Sel = SelectionTable;

namespace {

class Undo : public AssessmentTest
{
protected:
    // One user action picked at random, as the window carries it out: the
    // scheme operations, hand edits of the building's data followed by a
    // recalculation, and changes of the controls alone.
    static void randomAction(Assessment &a, std::mt19937_64 &random, ControlState &controls)
    {
        // Gives a value from 0 to n - 1 by taking the 64-bit draw modulo n. The row is drawn
        // before the action even when the action ignores it, so a seed always yields the same
        // sequence of draws.
        const auto pick = [&](int n) { return int(random() % std::uint64_t(n)); };
        const int row = pick(kRowCount);
        try {
            // Eight outcomes: cases 1 and 2 both untick or tick a row, so that action comes twice
            // as often as the others.
            switch (pick(8)) {
            case 0:
                controls.level = pick(kLevelCount);
                controls.schemeNote = "level " + std::to_string(controls.level);
                ApplyRecommendedLevel(a, controls.level);
                break;
            case 1:
            case 2:
                setItemEnabled(a, row, pick(2) == 0);
                // A hand tick leaves no recommended level chosen; the tests record the level
                // control as -1 after such edits.
                controls.level = -1;
                break;
            case 3: {
                // Doubles below 90 of every size, down to subnormal ones.
                const double ratio = std::ldexp(double(random() >> 11), -pick(1100)) * 1e-14;
                setSelectedRatio(a, row, CellValue::real(ratio));
                break;
            }
            case 4:
                // An empty CellValue clears the ratio the row had selected.
                setSelectedRatio(a, row, CellValue());
                break;
            case 5: {
                const int item = std::vector{S::PartTotal, S::Coefficient, S::PriceDifference,
                                             S::WorkQuantity}[std::size_t(pick(4))];
                // pick may give 0, so a part total of 0.0 can be written, and the recalculation
                // then throws the CalculationError caught below.
                a.statistics.setCell(row, item, CellValue::real(double(pick(100000)) / 997));
                Recalculate(a);
                break;
            }
            case 6:
                // A row always gets the same name, so from the second write on nothing changes,
                // and `record` adds no step.
                a.statistics.setCell(
                    row, S::Name,
                    CellValue::text(u"item " + std::u16string(1, char16_t(u'A' + row))));
                break;
            default:
                // Flips the mode between 0 and 1 and leaves the tables alone: a step made of the
                // controls only.
                controls.schemeMode = 1 - controls.schemeMode;
                break;
            }
        } catch (const CalculationError &) {
            // A zero part total: the window shows the error and the tables
            // stay as the failed calculation left them, which is a state too.
        }
    }

    static bool tablesAre(const Assessment &a, const AssessmentSnapshot &expected)
    {
        // Takes a fresh snapshot of the current tables and compares it with the stored one.
        return AssessmentSnapshot(a).isIdenticalTo(expected);
    }
    bool tablesAre(const AssessmentSnapshot &expected) const { return tablesAre(a, expected); }
};

TEST_F(Undo, RandomActionsUndoneToTheStartAndRedoneToTheEnd)
{
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::mt19937_64 random(seed);
        Assessment a;
        a.nullConversion = NullConversion::Lenient;
        ControlState controls;
        UndoHistory history(a, controls);
        // tables[k] and shown[k] hold the state after the k-th recorded step, and index 0 holds
        // the start, which matches the history's numbering.
        std::vector<AssessmentSnapshot> tables{AssessmentSnapshot(a)};
        std::vector<ControlState> shown{controls};
        for (int i = 0; i < 60; ++i) {
            randomAction(a, random, controls);
            // Only actions that `record` accepts as a change get an expected state, so no-op
            // actions leave no gap in the lists.
            if (history.record(a, controls)) {
                tables.emplace_back(a);
                shown.push_back(controls);
            }
        }
        ASSERT_EQ(history.undoCount(), tables.size() - 1);
        ASSERT_GT(tables.size(), 30u) << "most actions change something";
        // Each undo from step s must return the controls of step s - 1 and restore its tables, all
        // the way back to the start.
        for (std::size_t s = tables.size() - 1; s > 0; --s) {
            ASSERT_TRUE(history.canUndo());
            EXPECT_EQ(history.undo(a), shown[s - 1]) << seed << " step " << s;
            ASSERT_TRUE(tablesAre(a, tables[s - 1])) << seed << " step " << s;
        }
        EXPECT_FALSE(history.canUndo());
        for (std::size_t s = 1; s < tables.size(); ++s) {
            ASSERT_TRUE(history.canRedo());
            EXPECT_EQ(history.redo(a), shown[s]) << seed << " step " << s;
            ASSERT_TRUE(tablesAre(a, tables[s])) << seed << " step " << s;
        }
        EXPECT_FALSE(history.canRedo());
    }
}

TEST_F(Undo, AnActionAfterUndoDropsWhatCouldBeRedone)
{
    UndoHistory history(a, {});
    ApplyRecommendedLevel(a, 4);
    ASSERT_TRUE(history.record(a, {0, 4, "45%"}));
    ApplyRecommendedLevel(a, 5);
    ASSERT_TRUE(history.record(a, {0, 5, "50%"}));
    // Back at level 4, with the level 5 step still available for redo.
    history.undo(a);
    EXPECT_TRUE(history.canRedo());
    setItemEnabled(a, 3, false);
    ASSERT_TRUE(history.record(a, {0, -1, "hand"}));
    EXPECT_FALSE(history.canRedo());
    // The two remaining steps are level 4 and the untick; the level 5 step was dropped.
    EXPECT_EQ(history.undoCount(), 2u);
    // The untick threw the 85 of the slab away; one undo brings it back.
    EXPECT_EQ(history.undo(a).level, 4);
    EXPECT_EQ(sel(3, Sel::Ratio).floatValue(), 85.0);
    EXPECT_TRUE(sel(3, Sel::Enabled).booleanValue());
}

TEST_F(Undo, NothingChangedIsNoStep)
{
    UndoHistory history(a, {0, 0, ""});
    EXPECT_FALSE(history.record(a, {0, 0, ""}));
    // A write of the value a cell already holds changes nothing either.
    a.selection.setCell(3, Sel::Ratio, CellValue());
    EXPECT_FALSE(history.record(a, {0, 0, ""}));
    EXPECT_FALSE(history.canUndo());
    // A change of the controls alone is a step.
    EXPECT_TRUE(history.record(a, {1, 0, ""}));
    EXPECT_EQ(history.undo(a).schemeMode, 0);
}

TEST_F(Undo, UndoPutsBackWhatWasWrittenWithoutARecord)
{
    UndoHistory history(a, {});
    setSelectedRatio(a, 3, CellValue::real(45));
    const AssessmentSnapshot afterFirst(a);
    history.record(a, {});
    setSelectedRatio(a, 6, CellValue::real(85));
    history.record(a, {});
    // This write makes the tables differ from the last recorded state. The undo below must still
    // land exactly on the first recorded state.
    a.statistics.setCell(0, S::PartTotal, CellValue::real(7)); // never recorded
    history.undo(a);
    EXPECT_TRUE(tablesAre(afterFirst));
}

TEST_F(Undo, TheOldestStepsGoPastTheLimit)
{
    // Limit 3: after five steps only the last three can be undone.
    UndoHistory history(a, {}, 3);
    std::vector<AssessmentSnapshot> tables;
    for (int level = 1; level <= 5; ++level) {
        ApplyRecommendedLevel(a, level);
        history.record(a, {0, level, ""});
        tables.emplace_back(a);
    }
    EXPECT_EQ(history.undoCount(), 3u);
    while (history.canUndo())
        history.undo(a);
    // Three undos from level 5 reach the states after levels 4, 3 and 2. tables[1] is the state
    // after level 2, which becomes the new base.
    EXPECT_TRUE(tablesAre(tables[1])); // after the second of five
    while (history.canRedo())
        history.redo(a);
    EXPECT_TRUE(tablesAre(tables[4]));
}

} // namespace
