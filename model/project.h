#pragma once

#include <optional>
#include <string>

namespace tessora {

struct Assessment;
class StatisticsTable;

// Which project and building an assessment belongs to, and who signs it.
// Texts are UTF-8, trimmed, otherwise kept as typed.
struct ProjectDetails
{
    std::string name;                // 项目名称
    std::string building;            // 单体编号
    std::string client;              // 建设单位
    std::string designer;            // 设计单位
    std::string structureType;       // 结构类型
    std::optional<double> floorArea; // 地上建筑面积, m²
    double targetRate = 50.0;        // 目标预制装配率, percent points
    std::string calculator;          // 计算人
    std::string checker;             // 校对人
    std::string reviewer;            // 审核人
    std::string date;                // 日期, YYYY-MM-DD

    bool operator==(const ProjectDetails &) const = default;
};

// What the scheme controls show: 采用推荐配置 (0) or 手动配置 (1), and the
// chosen recommended level (-1 when none is shown chosen).
struct SchemeControls
{
    int mode = 0;
    int level = 0;

    bool operator==(const SchemeControls &) const = default;
};

namespace limits {
constexpr double kMaxFloorArea = 1e8; // m², more than any single building
constexpr double kMaxDataValue = 1e9; // totals, coefficients and prices stay below
constexpr std::size_t kMaxTextBytes = 2000;
} // namespace limits

// Why a value cannot be taken, in Chinese; empty when it can.
std::string floorAreaProblem(double area);
std::string targetRateProblem(double rate);
std::string dateProblem(const std::string &isoDate);

// The building's own data: the part totals, coefficients and price
// differences, which the user may change row by row.
bool isDataItem(int item);
std::string dataValueProblem(int item, double value);
double builtInValue(int row, int item);
// True when the cell no longer holds the built-in value, to the bit.
bool differsFromBuiltIn(const StatisticsTable &statistics, int row, int item);
bool hasOwnData(const StatisticsTable &statistics);

// The user's data edit: the value goes into the statistics table, then the
// calculation runs.
void setDataValue(Assessment &assessment, int row, int item, double value);
// Every data cell back to its built-in value, then the calculation.
void restoreBuiltInData(Assessment &assessment);
// Every cell of the three tables back to the start state.
void resetToStart(Assessment &assessment);
// Whether any calculation has run since the start state.
bool isComputed(const Assessment &assessment);

// How the selection was made, for a printed sheet: "采用推荐配置，推荐装配式比例
// 45%", "手动配置", or "尚未配置" before anything is computed.
std::string schemeDescription(const SchemeControls &controls, bool computed);

} // namespace tessora
