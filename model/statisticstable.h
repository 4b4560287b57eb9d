#pragma once

#include "table.h"

namespace tessora {

// "附录B 装配式建筑预制装配率统计表" and "成本指标测算表": one row per
// technology item, filled with the reference data at construction.
class StatisticsTable : public Table
{
public:
    enum Item
    {
        Name,            // 技术配置项
        Implemented,     // 项目实施情况
        Usage,           // 预制装配率计算使用量
        Ratio,           // 应用比例, percent points
        PartTotal,       // 对应部分总量
        Score,           // Q, percent points
        IndicatorUnit,   // 指标单位
        Coefficient,     // 系数
        WorkQuantity,    // 工程量
        PriceDifference, // 价差
        Increment,       // 单方增量
        Category,        // 分类, hidden; groups the rows
        ItemCount
    };

    static constexpr int kRowCount = 11;
    // Items 0 to 5 form the first header band, items 6 to 10 the second.
    static constexpr const char *kRateBandCaption = "附录B 装配式建筑预制装配率统计表";
    static constexpr const char *kCostBandCaption = "成本指标测算表";

    StatisticsTable();

    // The item name a row starts with (the selection table's sub-items too).
    static const char16_t *referenceName(int row);
};

} // namespace tessora
