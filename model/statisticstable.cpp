#include "statisticstable.h"

namespace tessora {
namespace {

std::vector<ItemInfo> items()
{
    // The order here must match StatisticsTable::Item, since cells are addressed by the enum
    // value.
    return {
        {"技术配置项", ItemKind::String, DisplayFormat::Text},
        {"项目实施情况", ItemKind::Boolean, DisplayFormat::CheckBox},
        {"预制装配率计算使用量", ItemKind::Float, DisplayFormat::Fixed3},
        {"应用比例", ItemKind::Float, DisplayFormat::Percent0},
        {"对应部分总量", ItemKind::Float, DisplayFormat::Fixed3},
        {"Q", ItemKind::Float, DisplayFormat::Percent2},
        {"指标单位", ItemKind::String, DisplayFormat::Text},
        {"系数", ItemKind::Float, DisplayFormat::Fixed3},
        {"工程量", ItemKind::Float, DisplayFormat::Fixed3},
        {"价差", ItemKind::Float, DisplayFormat::Currency},
        {"单方增量", ItemKind::Float, DisplayFormat::Currency},
        {"分类", ItemKind::String, DisplayFormat::Text},
    };
}

} // namespace

StatisticsTable::StatisticsTable() : Table(items(), kRowCount)
{
    // Each row copies the definition's name, unit, coefficient, price difference and part total.
    for (int r = 0; r < kRowCount; ++r) {
        const RowDefinition &row = rowDefinition(r);
        setCell(r, Name, CellValue::text(row.name));
        setCell(r, Implemented, CellValue::boolean(false));
        // Usage, Score, WorkQuantity and Increment start at 0 for Recalculate to overwrite. The
        // Ratio cell is not written, so it holds only what PropagateSelection copies in.
        setCell(r, Usage, CellValue::real(0.0));
        setCell(r, PartTotal, CellValue::real(row.partTotal));
        setCell(r, Score, CellValue::real(0.0));
        setCell(r, IndicatorUnit, CellValue::text(row.unit));
        setCell(r, Coefficient, CellValue::real(row.coefficient));
        setCell(r, WorkQuantity, CellValue::real(0.0));
        setCell(r, PriceDifference, CellValue::real(row.priceDifference));
        setCell(r, Increment, CellValue::real(0.0));
        // The category caption, such as 主体结构Z1, is the hidden value the rows are grouped by.
        setCell(r, Category, CellValue::text(categoryDefinition(row.category).caption));
    }
}

} // namespace tessora
