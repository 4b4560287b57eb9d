/*
 * Tests the three tables an assessment works on, plus grouping of statistics rows. It first pins
 * what each table holds right after construction. It then checks that `setCell` turns numbers into
 * the item's kind and throws on the wrong kind or an out-of-range index. Observer tests cover
 * immediate and batched notifications, how changed cells merge into the fewest rectangles, silence
 * on same-value writes, and writes made while observers are being told. The `takeChangedItems` bit
 * mask is tracked apart from notifications and is cleared when taken.
 */
#include "assessment.h"
#include "calculationerror.h"
#include "categorygroups.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>
#include <utility>

using namespace tessora;
using S = StatisticsTable;
using Sel = SelectionTable;
using R = ResultsTable;

namespace {

TEST(StatisticsTable, ReferenceData)
{
    const StatisticsTable st;
    // The loop bound below assumes these 11 rows; a table with 12 items but 11 rows is expected.
    ASSERT_EQ(st.rowCount(), 11);
    ASSERT_EQ(st.itemCount(), 12);
    const struct
    {
        const char16_t *name;
        double total;
        const char16_t *unit;
        double coefficient;
        double price;
        const char16_t *category;
    } rows[] = {
        {u"剪力墙(m³或㎡)", 0.165, u"m³", 1.0, 2697.39, u"主体结构Z1"},
        {u"柱(m³或m)", 0.001, u"m³", 1.0, 2697.39, u"主体结构Z1"},
        {u"水平梁类构件(㎡或m)", 0.115, u"m³", 0.45, 2529.98, u"主体结构Z1"},
        {u"水平板类构件(㎡)", 0.92, u"m³", 0.067, 2529.98, u"主体结构Z1"},
        {u"支撑类构件(m)", 0.0, u"m³", 1.0, 2529.98, u"主体结构Z1"},
        {u"外围护构件(㎡)", 0.5, u"㎡", 0.2, 2697.39, u"外维护结构Z2"},
        {u"内隔墙构件(㎡)", 0.75, u"㎡", 0.175, 3572.03, u"外维护结构Z2"},
        {u"全装修", 1.0, u"比例", 1.0, 0.0, u"装修和设备管线Z3"},
        {u"卫生间、厨房", 1.0, u"比例", 1.0, 200.0, u"装修和设备管线Z3"},
        {u"干式工法楼地面", 1.0, u"比例", 1.0, 0.0, u"装修和设备管线Z3"},
        {u"管线分离", 1.0, u"比例", 1.0, 100.0, u"装修和设备管线Z3"},
    };
    for (int r = 0; r < 11; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(st.cell(r, S::Name).textValue(), rows[r].name);
        EXPECT_FALSE(st.cell(r, S::Implemented).booleanValue());
        EXPECT_TRUE(st.cell(r, S::Ratio).isNull());
        // `EXPECT_EQ` compares doubles exactly, so the stored defaults must be these same
        // literals, not computed values.
        EXPECT_EQ(st.cell(r, S::PartTotal).floatValue(), rows[r].total);
        EXPECT_EQ(st.cell(r, S::IndicatorUnit).textValue(), rows[r].unit);
        EXPECT_EQ(st.cell(r, S::Coefficient).floatValue(), rows[r].coefficient);
        EXPECT_EQ(st.cell(r, S::PriceDifference).floatValue(), rows[r].price);
        EXPECT_EQ(st.cell(r, S::Category).textValue(), rows[r].category);
        for (const int item : {S::Usage, S::Score, S::WorkQuantity, S::Increment}) {
            // The kind is asserted before `floatValue` is read, so a derived cell of another kind
            // ends the test there.
            ASSERT_EQ(st.cell(r, item).kind(), CellValue::Kind::Float);
            EXPECT_EQ(st.cell(r, item).floatValue(), 0.0);
        }
    }
    // Captions are C strings, so they are compared by content with `EXPECT_STREQ`, not by pointer.
    EXPECT_STREQ(st.itemInfo(S::Score).caption, "Q");
    EXPECT_STREQ(st.itemInfo(S::Increment).caption, "单方增量");
}

// The selection rows mirror the statistics rows one for one: same sub-item names in the same
// order. Each category code matches the code ending the statistics row's category (five Z1, two
// Z2, four Z3).
TEST(SelectionTable, StartsEmptyAndUnticked)
{
    const SelectionTable sel;
    const StatisticsTable st;
    ASSERT_EQ(sel.rowCount(), 11);
    const char16_t *codes[] = {u"Z1", u"Z1", u"Z1", u"Z1", u"Z1", u"Z2",
                               u"Z2", u"Z3", u"Z3", u"Z3", u"Z3"};
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(sel.cell(r, Sel::Category).textValue(), codes[r]);
        EXPECT_EQ(sel.cell(r, Sel::SubItem).textValue(), st.cell(r, S::Name).textValue());
        EXPECT_FALSE(sel.cell(r, Sel::Enabled).booleanValue());
        EXPECT_TRUE(sel.cell(r, Sel::Ratio).isNull());
    }
}

// The first three rows carry labels and weights 0.5, 0.25 and 0.25, which sum to 1. Row 3, the
// total row, has no score label or weight. Score, Weighted and Cost stay null in every row until
// something computes them.
TEST(ResultsTable, StartsWithLabelsAndWeightsOnly)
{
    const ResultsTable res;
    ASSERT_EQ(res.rowCount(), 4);
    ASSERT_EQ(res.itemCount(), 10);
    EXPECT_EQ(res.cell(0, R::ScoreLabel).textValue(), u"Z1=");
    EXPECT_EQ(res.cell(1, R::WeightLabel).textValue(), u"α2=");
    EXPECT_EQ(res.cell(2, R::WeightedLabel).textValue(), u"Z3α3=");
    EXPECT_EQ(res.cell(3, R::WeightedLabel).textValue(), u"预制装配率");
    EXPECT_EQ(res.cell(3, R::CostLabel).textValue(), u"合计成本增量");
    EXPECT_EQ(res.cell(0, R::Weight).floatValue(), 0.5);
    EXPECT_EQ(res.cell(1, R::Weight).floatValue(), 0.25);
    EXPECT_EQ(res.cell(2, R::Weight).floatValue(), 0.25);
    EXPECT_TRUE(res.cell(3, R::ScoreLabel).isNull());
    EXPECT_TRUE(res.cell(3, R::Weight).isNull());
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(res.cell(r, R::Score).isNull());
        EXPECT_TRUE(res.cell(r, R::Weighted).isNull());
        EXPECT_TRUE(res.cell(r, R::Cost).isNull());
    }
}

// A float item takes integer and currency values as Float (integer 35 becomes 35.0), and a null
// value clears it. Text into a float item, or an integer into a boolean item, throws
// `CalculationError`. Row 11 and item 4 are one past the selection table's last row and item, so
// both `setCell` and `cell` throw `std::out_of_range`.
TEST(Table, StoresNumbersUnderTheItemKind)
{
    SelectionTable sel;
    sel.setCell(0, Sel::Ratio, CellValue::integer(35));
    ASSERT_EQ(sel.cell(0, Sel::Ratio).kind(), CellValue::Kind::Float);
    EXPECT_EQ(sel.cell(0, Sel::Ratio).floatValue(), 35.0);
    sel.setCell(0, Sel::Ratio, CellValue::currency(0.4));
    EXPECT_EQ(sel.cell(0, Sel::Ratio).floatValue(), 0.4);
    sel.setCell(0, Sel::Ratio, CellValue());
    EXPECT_TRUE(sel.cell(0, Sel::Ratio).isNull());
    EXPECT_THROW(sel.setCell(0, Sel::Ratio, CellValue::text(u"x")), CalculationError);
    EXPECT_THROW(sel.setCell(0, Sel::Enabled, CellValue::integer(1)), CalculationError);
    EXPECT_THROW(sel.setCell(11, Sel::Ratio, CellValue()), std::out_of_range);
    EXPECT_THROW((void)sel.cell(0, 4), std::out_of_range);
}

// Copies each notification's ranges into its own vector, so nothing depends on the span outliving
// the call.
struct Recorder : TableObserver
{
    std::vector<std::vector<CellRange>> notifications;
    std::function<void()> reaction; // run once, inside the first notification
    void cellsChanged(std::span<const CellRange> ranges) override
    {
        notifications.emplace_back(ranges.begin(), ranges.end());
        // `std::exchange` empties `reaction` before running it. A notification that the reaction
        // itself causes re-enters `cellsChanged` with nothing to run, so the reaction fires only
        // once.
        if (auto react = std::exchange(reaction, nullptr))
            react();
    }
};

// One batch of writes into a fresh statistics table (derived cells 0.0,
// ratios null) and the ranges it must report: exactly the cells whose value
// changed, as few rectangles as cover them without any other cell.
struct BatchCase
{
    // Also used as the instantiated test's name suffix by the lambda at the end of
    // `INSTANTIATE_TEST_SUITE_P`.
    const char *name;
    std::vector<std::tuple<int, int, CellValue>> writes;
    // Ranges are written as {first row, last row, first item, last item}, as the column case {3,
    // 5, Usage, Usage} shows.
    std::vector<CellRange> expected;
};

class TableNotifications : public ::testing::TestWithParam<BatchCase>
{
};

// One differs from both the fresh 0.0 of derived cells and the null ratio, so every write of it is
// a change.
const CellValue kOne = CellValue::real(1.0);

TEST_P(TableNotifications, ReportExactlyTheChangedCells)
{
    // Each case runs twice: once through `setCell`, once through `RowWriter::setFloat`, which
    // takes an optional double. Values that are neither a double from `floatIf` nor null, such as
    // the text write of the last case, go through `setCell` both times.
    for (const bool rowWriter : {false, true}) {
        SCOPED_TRACE(rowWriter ? "row writer" : "setCell");
        StatisticsTable st;
        Recorder recorder;
        st.addObserver(&recorder);
        {
            // The batch holds every notification until it is destroyed at the closing brace. The
            // check at the end of the block proves nothing leaked out earlier.
            const Table::UpdateBatch batch(st);
            for (const auto &[row, item, value] : GetParam().writes) {
                const double *x = value.floatIf();
                if (rowWriter && (x || value.isNull()))
                    Table::RowWriter(st, row).setFloat(item, x ? std::optional(*x) : std::nullopt);
                else
                    st.setCell(row, item, value);
            }
            EXPECT_TRUE(recorder.notifications.empty()) << "told before the batch ended";
        }
        // No change means no notification at all, not one with an empty range list.
        if (GetParam().expected.empty()) {
            EXPECT_TRUE(recorder.notifications.empty());
        } else {
            ASSERT_EQ(recorder.notifications.size(), 1u);
            // Vector equality is order-sensitive, so each case also fixes the order in which the
            // rectangles are reported.
            EXPECT_EQ(recorder.notifications[0], GetParam().expected);
        }
    }
}

// Worked cases: -0.0 equals 0.0 numerically but has other bits, so it counts as a change. Integer
// 0 becomes Float 0.0, the value already held, so nothing is reported. In `blockAndStep` the five
// cells become a 2×2 block for rows 3–4 plus a single cell at row 5; rows 3–5 as one rectangle
// would take in row 5's unchanged Ratio. In `aColumn`, writes to rows 5, 3, 4 still merge into
// rows 3–5. In `gapBetweenRows`, unchanged row 1 keeps the two cells apart.
INSTANTIATE_TEST_SUITE_P(
    Batches, TableNotifications,
    ::testing::Values(
        BatchCase{"oneCell", {{2, S::Usage, kOne}}, {{2, 2, S::Usage, S::Usage}}},
        BatchCase{"sameValue", {{2, S::Usage, CellValue::real(0.0)}}, {}},
        BatchCase{"sameValueAsInteger", {{2, S::Usage, CellValue::integer(0)}}, {}},
        BatchCase{"nullStaysNull", {{2, S::Ratio, CellValue()}}, {}},
        BatchCase{"negativeZeroIsOtherBits",
                  {{2, S::Usage, CellValue::real(-0.0)}},
                  {{2, 2, S::Usage, S::Usage}}},
        BatchCase{"floatToNull", {{4, S::Score, CellValue()}}, {{4, 4, S::Score, S::Score}}},
        BatchCase{"changedThenIdentical",
                  {{1, S::Usage, kOne}, {1, S::Score, CellValue::real(0.0)}},
                  {{1, 1, S::Usage, S::Usage}}},
        BatchCase{"twoApartInARow",
                  {{1, S::Usage, kOne}, {1, S::Score, kOne}},
                  {{1, 1, S::Usage, S::Usage}, {1, 1, S::Score, S::Score}}},
        BatchCase{"neighboursInARow",
                  {{1, S::Ratio, kOne}, {1, S::Usage, kOne}},
                  {{1, 1, S::Usage, S::Ratio}}},
        BatchCase{"aColumn",
                  {{5, S::Usage, kOne}, {3, S::Usage, kOne}, {4, S::Usage, kOne}},
                  {{3, 5, S::Usage, S::Usage}}},
        BatchCase{"blockAndStep",
                  {{3, S::Usage, kOne},
                   {3, S::Ratio, kOne},
                   {4, S::Usage, kOne},
                   {4, S::Ratio, kOne},
                   {5, S::Usage, kOne}},
                  {{3, 4, S::Usage, S::Ratio}, {5, 5, S::Usage, S::Usage}}},
        BatchCase{"gapBetweenRows",
                  {{0, S::Usage, kOne}, {2, S::Usage, kOne}},
                  {{0, 0, S::Usage, S::Usage}, {2, 2, S::Usage, S::Usage}}},
        BatchCase{"lastRowAndItem",
                  {{10, S::Category, CellValue::text(u"x")}},
                  {{10, 10, S::Category, S::Category}}}),
    [](const ::testing::TestParamInfo<BatchCase> &info) { return info.param.name; });

TEST(Table, TellsObserversOfChanges)
{
    SelectionTable sel;
    Recorder recorder;
    sel.addObserver(&recorder);
    // Integer 5 is stored as Float 5.0. That is why the real 5 and the `setFloat(5.0)` below count
    // as no change.
    sel.setCell(2, Sel::Ratio, CellValue::integer(5)); // outside a batch: told at once
    ASSERT_EQ(recorder.notifications.size(), 1u);
    EXPECT_EQ(recorder.notifications[0], (std::vector<CellRange>{{2, 2, Sel::Ratio, Sel::Ratio}}));

    sel.setCell(2, Sel::Ratio, CellValue::real(5)); // the same value: nothing to tell
    Table::RowWriter(sel, 2).setFloat(Sel::Ratio, 5.0);
    // `Enabled` is false from construction, so writing false reports nothing.
    Table::RowWriter(sel, 2).setBoolean(Sel::Enabled, false);
    EXPECT_EQ(recorder.notifications.size(), 1u);

    {
        // Nested batches tell once, when the outermost ends.
        const Table::UpdateBatch outer(sel);
        {
            const Table::UpdateBatch inner(sel);
            sel.setCell(1, Sel::Enabled, CellValue::boolean(true));
        }
        Table::RowWriter(sel, 7).setFloat(Sel::Ratio, 9.0);
        EXPECT_EQ(recorder.notifications.size(), 1u);
    }
    ASSERT_EQ(recorder.notifications.size(), 2u);
    // Two cells in different rows and items stay two ranges, delivered together in the single
    // notification at the end of the outer batch.
    EXPECT_EQ(recorder.notifications[1], (std::vector<CellRange>{{1, 1, Sel::Enabled, Sel::Enabled},
                                                                 {7, 7, Sel::Ratio, Sel::Ratio}}));

    // After removal the observer hears nothing, although the write is a change.
    sel.removeObserver(&recorder);
    sel.setCell(3, Sel::Ratio, CellValue::integer(1));
    EXPECT_EQ(recorder.notifications.size(), 2u);
}

// The changed items are kept apart from the notifications: told or not, in a
// batch or not, a changed cell marks its item until the marks are taken, and
// a write of the value a cell holds marks nothing.
TEST(Table, MarksChangedItemsUntilTaken)
{
    SelectionTable sel;
    sel.takeChangedItems(); // whatever construction wrote
    Recorder recorder;
    sel.addObserver(&recorder);
    sel.setCell(2, Sel::Ratio, CellValue::integer(5));
    {
        const Table::UpdateBatch batch(sel);
        Table::RowWriter(sel, 9).setBoolean(Sel::Enabled, true);
    }
    // There is one bit per item index, set whether the write was told at once or deferred by a
    // batch. Row numbers are not recorded, only items.
    EXPECT_EQ(sel.takeChangedItems(), (1u << Sel::Ratio) | (1u << Sel::Enabled));
    // Taking the marks clears them.
    EXPECT_EQ(sel.takeChangedItems(), 0u);

    sel.setCell(2, Sel::Ratio, CellValue::real(5));
    Table::RowWriter(sel, 9).setBoolean(Sel::Enabled, true);
    EXPECT_EQ(sel.takeChangedItems(), 0u);
    // Row 0's ratio has been null since construction, so writing `nullopt` is no change and marks
    // nothing.
    Table::RowWriter(sel, 0).setFloat(Sel::Ratio, std::nullopt);
    EXPECT_EQ(sel.takeChangedItems(), 0u); // it was empty already
    Table::RowWriter(sel, 0).setFloat(Sel::Ratio, 1.0);
    EXPECT_EQ(sel.takeChangedItems(), 1u << Sel::Ratio);
}

TEST(Table, AWriteWhileTellingIsToldNext)
{
    SelectionTable sel;
    Recorder recorder;
    sel.addObserver(&recorder);
    // This write happens inside the first notification. It must not be merged into it or dropped,
    // but reported in a second notification once the first returns.
    recorder.reaction = [&] { sel.setCell(4, Sel::Ratio, CellValue::integer(1)); };
    sel.setCell(2, Sel::Ratio, CellValue::integer(5));
    ASSERT_EQ(recorder.notifications.size(), 2u);
    EXPECT_EQ(recorder.notifications[0], (std::vector<CellRange>{{2, 2, Sel::Ratio, Sel::Ratio}}));
    EXPECT_EQ(recorder.notifications[1], (std::vector<CellRange>{{4, 4, Sel::Ratio, Sel::Ratio}}));
}

// The groups come in the order of their category text. Each group lists the record indices of its
// rows in ascending order, matching the table's row order.
TEST(CategoryGroups, OrdinalOrderAndStableRecordIndices)
{
    const StatisticsTable st;
    const std::vector<CategoryGroup> groups = groupByCategory(st);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].category, u"主体结构Z1");
    EXPECT_EQ(groups[1].category, u"外维护结构Z2");
    EXPECT_EQ(groups[2].category, u"装修和设备管线Z3");
    EXPECT_EQ(groups[0].rows, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(groups[1].rows, (std::vector<int>{5, 6}));
    EXPECT_EQ(groups[2].rows, (std::vector<int>{7, 8, 9, 10}));
}

} // namespace
