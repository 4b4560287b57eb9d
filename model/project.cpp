/*
 * Checks the values a user may type (floor area, target rate, date and the building's own data)
 * and returns the reason in Chinese, or an empty string when the value is accepted. It also
 * compares data cells with the built-in row definitions, restores them, resets an assessment and
 * describes how its selection was made. Each function that changes data ends with Recalculate, so
 * the results follow the statistics table.
 */
#include "project.h"

#include "assessment.h"
#include "assessmentsnapshot.h"
#include "recalculate.h"
#include "rowdefinitions.h"

#include <bit>
#include <cmath>
#include <cstdio>

namespace tessora {
namespace {

using S = StatisticsTable;

std::string limitText(double x)
{
    return formatShortest(x);
}

} // namespace

std::string floorAreaProblem(double area)
{
    // NaN and infinities fail the isfinite test before the range is checked; the cap itself is
    // accepted.
    if (!std::isfinite(area) || area <= 0.0 || area > limits::kMaxFloorArea)
        return "地上建筑面积须为大于 0、不超过 " + limitText(limits::kMaxFloorArea) + " 的数（m²）";
    return {};
}

std::string targetRateProblem(double rate)
{
    if (!std::isfinite(rate) || rate < 0.0 || rate > 100.0)
        return "目标预制装配率须在 0 到 100 之间（%）";
    return {};
}

std::string dateProblem(const std::string &date)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // sscanf must convert exactly three fields and leave no character for tail, and the dashes
    // must sit at positions 4 and 7, so a one-digit month or day, which shifts a digit into tail,
    // fails.
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 ||
        date[4] != '-' || date[7] != '-')
        return "日期须为 年-月-日，例如 2026-12-13";
    // February allows 29 here; the leap test below rejects the 29th in other years, such as year
    // 2100, which is divisible by 100 but not by 400.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] ||
        (m == 2 && d == 29 && !leap))
        return "日期 " + date + " 不存在";
    return {};
}

bool isDataItem(int item)
{
    return item == S::PartTotal || item == S::Coefficient || item == S::PriceDifference;
}

std::string dataValueProblem(int item, double value)
{
    if (std::isfinite(value) && value >= 0.0 && value < limits::kMaxDataValue)
        return {};
    // A default table is built only to read the item's caption.
    StatisticsTable captions;
    return std::string(captions.itemInfo(item).caption) + "须为不小于 0、小于 " +
           limitText(limits::kMaxDataValue) + " 的数";
}

double builtInValue(int row, int item)
{
    const RowDefinition &definition = rowDefinition(row);
    switch (item) {
    case S::PartTotal:
        return definition.partTotal;
    case S::Coefficient:
        return definition.coefficient;
    case S::PriceDifference:
        return definition.priceDifference;
    default:
        // Any other item has no built-in value, so 0.
        return 0.0;
    }
}

bool differsFromBuiltIn(const StatisticsTable &statistics, int row, int item)
{
    return !statistics.cell(row, item).isIdenticalTo(CellValue::real(builtInValue(row, item)));
}

bool hasOwnData(const StatisticsTable &statistics)
{
    for (int r = 0; r < kRowCount; ++r)
        for (const int item : {S::PartTotal, S::Coefficient, S::PriceDifference})
            if (differsFromBuiltIn(statistics, r, item))
                return true;
    return false;
}

void setDataValue(Assessment &assessment, int row, int item, double value)
{
    assessment.statistics.setCell(row, item, CellValue::real(value));
    Recalculate(assessment);
}

void restoreBuiltInData(Assessment &assessment)
{
    {
        // One batch for all the writes, closed by the block before the calculation runs; cells
        // that already hold the built-in value are not written.
        const Table::UpdateBatch batch(assessment.statistics);
        for (int r = 0; r < kRowCount; ++r)
            for (const int item : {S::PartTotal, S::Coefficient, S::PriceDifference})
                if (differsFromBuiltIn(assessment.statistics, r, item))
                    assessment.statistics.setCell(r, item, CellValue::real(builtInValue(r, item)));
    }
    Recalculate(assessment);
}

void resetToStart(Assessment &assessment)
{
    // A snapshot of a freshly constructed Assessment is restored into this one, so the start state
    // is whatever the default constructors give.
    AssessmentSnapshot(Assessment()).restoreTo(assessment);
}

bool isComputed(const Assessment &assessment)
{
    // Z1 is empty only until the first calculation writes it.
    return !assessment.results.cell(ResultsTable::MainStructure, ResultsTable::Score).isNull();
}

std::string schemeDescription(const SchemeControls &controls, bool computed)
{
    if (!computed)
        return "尚未配置";
    // mode is not consulted: any level outside 0 to kLevelCount-1, such as -1, reads as manual
    // configuration.
    if (controls.level >= 0 && controls.level < kLevelCount)
        return "采用推荐配置，推荐装配式比例 " +
               std::string(kLevelCaptions[std::size_t(controls.level)]);
    return "手动配置";
}

} // namespace tessora
