#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessora {

// The eleven technology items, in the order of their rows in the statistics
// and the selection table. Everything that depends on which row is which reads
// the definitions below; nothing else names a row by number.
enum class Row
{
    ShearWall,
    Column,
    Beam,
    Slab,
    Bracing,
    Envelope,
    Partition,
    FitOut,
    KitchenBath,
    DryFloor,
    PipeSeparation,
};

constexpr int kRowCount = 11;
constexpr int rowIndex(Row row)
{
    return static_cast<int>(row);
}

// The three categories whose scores Z1, Z2 and Z3 make the rate.
enum class Category
{
    MainStructure, // Z1
    Envelope,      // Z2
    FitOut,        // Z3
};

constexpr int kCategoryCount = 3;
constexpr int categoryIndex(Category category)
{
    return static_cast<int>(category);
}

// What an item score Q is divided by: Q = constant × usage ÷ divisor.
enum class ScoreDivisor
{
    None,        // no score: the cell keeps what it holds
    OwnTotal,    // the row's own part total
    SharedTotal, // the sum of the part totals of the category's shared-total rows
};

// How a score enters its category score.
enum class CategoryEntry
{
    None,           // never counted
    Flagged,        // summed as plain doubles when the row is implemented
    CurrencyWeight, // weighted in currency (to a ten-thousandth), flag not consulted
};

// The recommended levels "0%" to "50%", chosen by index.
constexpr int kLevelCount = 6;
constexpr std::array<std::string_view, kLevelCount> kLevelCaptions = {"0%",  "30%", "35%",
                                                                      "40%", "45%", "50%"};

struct RowDefinition
{
    const char16_t *name;   // 技术配置项, as built in
    std::string_view brief; // the name in formulas, without the unit
    Category category;
    ScoreDivisor divisor;
    int scoreConstant;    // the constant of Q
    bool integerConstant; // an integer cell value (100), else a float one (25, 75)
    CategoryEntry entry;
    std::int64_t currencyWeight; // ten-thousandths, for CategoryEntry::CurrencyWeight
    // The built-in data of the cost side and of the score.
    const char16_t *unit;
    double coefficient;
    double priceDifference;
    double partTotal;
    // The selected ratio at each recommended level; "0%" sets every ratio to 0.
    std::array<int, kLevelCount> levelRatios;
};

struct CategoryDefinition
{
    const char16_t *caption;      // the statistics grid's group, "主体结构Z1"
    const char16_t *code;         // the selection grid's 分类, "Z1"
    const char16_t *weightSymbol; // "α1"
    // The weight of the sum of flagged scores, as the decimal fraction an
    // x87 compiler folds into an extended constant (0.6 = 6 / 10); a
    // denominator of 0 means the sum enters unweighted.
    std::uint64_t flaggedWeightNumerator;
    std::uint64_t flaggedWeightDenominator;
    double initialWeight; // α, data of the results table
};

namespace definitions {

constexpr int kPercent = 100; // ratios and scores are percent points
// The indirect cost and the measures, each charged once any direct cost is.
constexpr int kLumpSum = 35;

constexpr std::array<CategoryDefinition, kCategoryCount> kCategories = {{
    {u"主体结构Z1", u"Z1", u"α1", 6, 10, 0.5},
    {u"外维护结构Z2", u"Z2", u"α2", 0, 0, 0.25},
    {u"装修和设备管线Z3", u"Z3", u"α3", 0, 0, 0.25},
}};

using C = Category;
using D = ScoreDivisor;
using E = CategoryEntry;

constexpr std::array<RowDefinition, kRowCount> kRows = {{
    {u"剪力墙(m³或㎡)",
     "剪力墙",
     C::MainStructure,
     D::OwnTotal,
     100,
     true,
     E::Flagged,
     0,
     u"m³",
     1.0,
     2697.39,
     0.165,
     {0, 0, 0, 0, 6, 23}},
    {u"柱(m³或m)",
     "柱",
     C::MainStructure,
     D::OwnTotal,
     100,
     true,
     E::Flagged,
     0,
     u"m³",
     1.0,
     2697.39,
     0.001,
     {0, 0, 0, 0, 0, 0}},
    {u"水平梁类构件(㎡或m)",
     "水平梁类构件",
     C::MainStructure,
     D::OwnTotal,
     25,
     false,
     E::Flagged,
     0,
     u"m³",
     0.45,
     2529.98,
     0.115,
     {0, 0, 0, 0, 0, 0}},
    {u"水平板类构件(㎡)",
     "水平板类构件",
     C::MainStructure,
     D::OwnTotal,
     75,
     false,
     E::CurrencyWeight,
     4000,
     u"m³",
     0.067,
     2529.98,
     0.92,
     {0, 45, 45, 65, 85, 85}},
    {u"支撑类构件(m)",
     "支撑类构件",
     C::MainStructure,
     D::None,
     0,
     true,
     E::None,
     0,
     u"m³",
     1.0,
     2529.98,
     0.0,
     {0, 0, 0, 0, 0, 0}},
    {u"外围护构件(㎡)",
     "外围护构件",
     C::Envelope,
     D::SharedTotal,
     100,
     true,
     E::Flagged,
     0,
     u"㎡",
     0.2,
     2697.39,
     0.5,
     {0, 0, 0, 0, 0, 0}},
    {u"内隔墙构件(㎡)",
     "内隔墙构件",
     C::Envelope,
     D::SharedTotal,
     100,
     true,
     E::Flagged,
     0,
     u"㎡",
     0.175,
     3572.03,
     0.75,
     {0, 85, 85, 95, 95, 95}},
    {u"全装修",
     "全装修",
     C::FitOut,
     D::OwnTotal,
     100,
     true,
     E::CurrencyWeight,
     3500,
     u"比例",
     1.0,
     0.0,
     1.0,
     {0, 100, 100, 100, 100, 100}},
    {u"卫生间、厨房",
     "卫生间、厨房",
     C::FitOut,
     D::OwnTotal,
     100,
     true,
     E::CurrencyWeight,
     2500,
     u"比例",
     1.0,
     200.0,
     1.0,
     {0, 0, 0, 0, 0, 0}},
    {u"干式工法楼地面",
     "干式工法楼地面",
     C::FitOut,
     D::OwnTotal,
     100,
     true,
     E::CurrencyWeight,
     3000,
     u"比例",
     1.0,
     0.0,
     1.0,
     {0, 100, 100, 100, 100, 100}},
    {u"管线分离",
     "管线分离",
     C::FitOut,
     D::OwnTotal,
     100,
     true,
     E::CurrencyWeight,
     1000,
     u"比例",
     1.0,
     100.0,
     1.0,
     {0, 0, 0, 0, 0, 0}},
}};

} // namespace definitions

constexpr const RowDefinition &rowDefinition(int row)
{
    return definitions::kRows[static_cast<std::size_t>(row)];
}
constexpr const CategoryDefinition &categoryDefinition(Category category)
{
    return definitions::kCategories[static_cast<std::size_t>(categoryIndex(category))];
}

} // namespace tessora
