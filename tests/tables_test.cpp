#include "assessment.h"
#include "calculationerror.h"
#include "categorygroups.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tessora;
using S = StatisticsTable;
using Sel = SelectionTable;
using R = ResultsTable;

namespace {

TEST(StatisticsTable, ReferenceData)
{
    const StatisticsTable st;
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
        EXPECT_EQ(st.cell(r, S::PartTotal).floatValue(), rows[r].total);
        EXPECT_EQ(st.cell(r, S::IndicatorUnit).textValue(), rows[r].unit);
        EXPECT_EQ(st.cell(r, S::Coefficient).floatValue(), rows[r].coefficient);
        EXPECT_EQ(st.cell(r, S::PriceDifference).floatValue(), rows[r].price);
        EXPECT_EQ(st.cell(r, S::Category).textValue(), rows[r].category);
        for (const int item : {S::Usage, S::Score, S::WorkQuantity, S::Increment}) {
            ASSERT_EQ(st.cell(r, item).kind(), CellValue::Kind::Float);
            EXPECT_EQ(st.cell(r, item).floatValue(), 0.0);
        }
    }
    EXPECT_STREQ(st.itemInfo(S::Score).caption, "Q");
    EXPECT_STREQ(st.itemInfo(S::Increment).caption, "单方增量");
}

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

struct Recorder : TableObserver
{
    struct Change
    {
        int firstRow, lastRow, firstItem, lastItem;
    };
    std::vector<Change> changes;
    void cellsChanged(int fr, int lr, int fi, int li) override
    {
        changes.push_back({fr, lr, fi, li});
    }
};

TEST(Table, TellsObserversOfChanges)
{
    SelectionTable sel;
    Recorder recorder;
    sel.addObserver(&recorder);
    sel.setCell(2, Sel::Ratio, CellValue::integer(5));
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].firstRow, 2);
    EXPECT_EQ(recorder.changes[0].firstItem, Sel::Ratio);

    sel.setCell(2, Sel::Ratio, CellValue::real(5)); // the same value: nothing to tell
    EXPECT_EQ(recorder.changes.size(), 1u);

    {
        const Table::UpdateBatch batch(sel);
        sel.setCell(1, Sel::Enabled, CellValue::boolean(true));
        sel.setCell(7, Sel::Ratio, CellValue::integer(9));
        EXPECT_EQ(recorder.changes.size(), 1u);
    }
    ASSERT_EQ(recorder.changes.size(), 2u);
    const Recorder::Change c = recorder.changes[1];
    EXPECT_EQ(c.firstRow, 1);
    EXPECT_EQ(c.lastRow, 7);
    EXPECT_EQ(c.firstItem, Sel::Enabled);
    EXPECT_EQ(c.lastItem, Sel::Ratio);

    sel.removeObserver(&recorder);
    sel.setCell(3, Sel::Ratio, CellValue::integer(1));
    EXPECT_EQ(recorder.changes.size(), 2u);
}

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
