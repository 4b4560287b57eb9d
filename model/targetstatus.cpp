/*
 * Turns a target and the results table's rate cell, both in percent points, into a state and a
 * Chinese verdict. The two line builders wrap the same verdict and differ only in how the target
 * is printed: fixed two decimals for the window, shortest form for sheets.
 */
#include "targetstatus.h"

#include "displayformat.h"

namespace tessora {

TargetState targetState(double target, const CellValue &rate)
{
    // A null rate means nothing has been calculated yet. Otherwise the comparison is >=, so a rate
    // exactly equal to the target counts as met.
    if (rate.isNull())
        return TargetState::NotComputed;
    return rate.toFloat(NullConversion::Strict) >= target ? TargetState::Met : TargetState::Missed;
}

std::string targetVerdict(double target, const CellValue &rate)
{
    switch (targetState(target, rate)) {
    case TargetState::NotComputed:
        return "尚未计算";
    case TargetState::Met:
        // Target 50 and rate 50.15 give "满足，余量 0.15%".
        return "满足，余量 " + formatFixed(rate.toFloat(NullConversion::Strict) - target, 2) + "%";
    case TargetState::Missed:
        break;
    }
    // A shortfall too small for two decimals must not read as "差 0.00%".
    const std::string shortfall = formatFixed(target - rate.toFloat(NullConversion::Strict), 2);
    return "不满足，差 " + (shortfall == "0.00" ? "<0.01" : shortfall) + "%";
}

std::string targetCheckText(double target, const CellValue &rate)
{
    return "目标 " + formatFixed(target, 2) + "%：" + targetVerdict(target, rate);
}

std::string targetSheetLine(double target, const CellValue &rate)
{
    return "目标预制装配率 " + formatShortest(target) + "%：" + targetVerdict(target, rate);
}

} // namespace tessora
