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

// The verdict as one line: "目标 50.00%：满足，余量 0.15%", "目标 50.00%：不满足，差
// 4.95%" or "目标 50.00%：尚未计算". Used by the window and by printed sheets.
std::string targetCheckText(double target, const CellValue &rate);

} // namespace tessora
