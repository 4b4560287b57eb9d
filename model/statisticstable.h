#pragma once

#include "rowdefinitions.h"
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

    // The titles of the two sheets the table joins: the rate statistics and
    // the cost indicators.
    static constexpr const char *kRateTitle = "附录B 装配式建筑预制装配率统计表";
    static constexpr const char *kCostTitle = "成本指标测算表";

    // One row per row definition, with its built-in data.
    StatisticsTable();
};

} // namespace tessora
