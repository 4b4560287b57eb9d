#pragma once

#include "optimiser.h"

#include <string>

namespace tessora {

struct Assessment;

// The words the calculator and the window use for the optimiser's answer.
// Rows are named as the statistics table names them now; ratios that the
// scheme changes are compared with the assessment's selection.

// A row as the statistics table names it now.
std::string rowName(const Assessment &assessment, int row);
// "12.5%" as the ratio was entered, or "空".
std::string enteredRatioText(const std::optional<double> &ratio);
// "柱(m³或m) 100%，水平板类构件(㎡) 25%": the rows a scheme uses (ratio > 0).
std::string usedRowsText(const Assessment &assessment, const SchemeRatios &ratios);
// "柱(m³或m) 空→100%，…": what applying the scheme changes; "无" for nothing.
std::string changesText(const Assessment &assessment, const SchemeRatios &ratios);
// "全装修、干式工法楼地面".
std::string rowListText(const Assessment &assessment, const std::vector<int> &rows);
// Whether the target can be reached and how high the rate can go, then, if
// any, the rows that cost nothing and are used at their cap; one line each.
std::string optimiserSummaryText(const Assessment &assessment, const OptimiserResult &result);
// "不用柱(m³或m)": the title of the cheapest scheme without the thin rows.
std::string withoutThinRowsTitle(const Assessment &assessment, const OptimiserResult &result);
// Why a thin row makes the cheapest scheme cheap.
std::string thinRowText(const Assessment &assessment, const ThinRow &thin);
// "预制装配率 50.00%（余量 0.00%），直接成本增量 ¥41.68/㎡，合计成本增量 ¥111.68/㎡".
std::string schemeFiguresText(const RatedScheme &scheme, double target);

// The whole answer as the calculator prints it, in Chinese.
std::string optimiserTextReport(const Assessment &assessment, const OptimiserResult &result);

// {"target", "reachable", "highestRate", "freeRows", "schemes": [{"ratios",
// "rate", "margin", "directCost", "totalCost", "changedRows"}], "thinRows",
// "withoutThinRows"}; rows by index, numbers in their shortest exact form.
std::string optimiserJsonReport(const Assessment &assessment, const OptimiserResult &result);

} // namespace tessora
