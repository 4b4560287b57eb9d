#pragma once

#include "cellvalue.h"

#include <string>

namespace tessora {

// The rate a project must reach when it names none of its own, percent points.
constexpr double kDefaultTarget = 50.0;

enum class TargetState
{
    NotComputed, // the rate cell is empty: nothing calculated yet
    Met,
    Missed,
};

// Whether the exact rate (the results table's rate cell) reaches the target.
TargetState targetState(double target, const CellValue &rate);

// The verdict: "满足，余量 0.15%", "不满足，差 4.95%" (a shortfall too small for
// two decimals is "差 <0.01%", never "差 0.00%") or "尚未计算".
std::string targetVerdict(double target, const CellValue &rate);

// The window's line: "目标 50.00%：满足，余量 0.15%".
std::string targetCheckText(double target, const CellValue &rate);

// The line of a printed sheet and a workbook: "目标预制装配率 50%：满足，余量 0.15%".
std::string targetSheetLine(double target, const CellValue &rate);

} // namespace tessora
