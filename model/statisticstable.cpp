#include "statisticstable.h"

namespace tessora {
namespace {

struct ReferenceRow
{
    const char16_t *name;
    double partTotal;
    const char16_t *unit;
    double coefficient;
    double priceDifference;
    const char16_t *category;
};

constexpr ReferenceRow kReference[StatisticsTable::kRowCount] = {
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

std::vector<ItemInfo> items()
{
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

const char16_t *StatisticsTable::referenceName(int row)
{
    return kReference[static_cast<std::size_t>(row)].name;
}

StatisticsTable::StatisticsTable() : Table(items(), kRowCount)
{
    for (int r = 0; r < kRowCount; ++r) {
        const ReferenceRow &ref = kReference[r];
        setCell(r, Name, CellValue::text(ref.name));
        setCell(r, Implemented, CellValue::boolean(false));
        setCell(r, Usage, CellValue::real(0.0));
        setCell(r, PartTotal, CellValue::real(ref.partTotal));
        setCell(r, Score, CellValue::real(0.0));
        setCell(r, IndicatorUnit, CellValue::text(ref.unit));
        setCell(r, Coefficient, CellValue::real(ref.coefficient));
        setCell(r, WorkQuantity, CellValue::real(0.0));
        setCell(r, PriceDifference, CellValue::real(ref.priceDifference));
        setCell(r, Increment, CellValue::real(0.0));
        setCell(r, Category, CellValue::text(ref.category));
    }
}

} // namespace tessora
