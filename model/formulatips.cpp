#include "formulatips.h"

#include "resultstable.h"
#include "statisticstable.h"

namespace tessora {
namespace {

using S = StatisticsTable;
using R = ResultsTable;

// A stored number as a plain decimal of at most 6 places; the exact value is
// in the grids and the calculator's JSON.
std::string number(const CellValue &value)
{
    if (value.isNull())
        return "空";
    if (value.kind() == CellValue::Kind::Boolean)
        return value.booleanValue() ? "是" : "否";
    return formatPlain(value.toFloat(NullConversion::Strict));
}

// An amount of money (yuan): the number with the sign ¥, "-¥5" when negative.
std::string money(const CellValue &value)
{
    const std::string n = number(value);
    if (!value.isNumber())
        return n;
    return n[0] == '-' ? "-¥" + n.substr(1) : "¥" + n;
}

std::string name(const StatisticsTable &st, int row)
{
    return formatCell(st.cell(row, S::Name), DisplayFormat::Text);
}

std::string scoreFormula(int row)
{
    switch (row) {
    case 2:
        return "Q = 25 × 使用量 ÷ 对应部分总量";
    case 3:
        return "Q = 75 × 使用量 ÷ 对应部分总量";
    case 5:
    case 6:
        return "Q = 100 × 使用量 ÷ (外围护构件总量 + 内隔墙构件总量)";
    default:
        return "Q = 100 × 使用量 ÷ 对应部分总量";
    }
}

std::string scoreValues(const StatisticsTable &st, int row)
{
    const std::string constant = row == 2 ? "25" : row == 3 ? "75" : "100";
    std::string total = number(st.cell(row, S::PartTotal));
    if (row == 5 || row == 6)
        total =
            "(" + number(st.cell(5, S::PartTotal)) + " + " + number(st.cell(6, S::PartTotal)) + ")";
    return constant + " × " + number(st.cell(row, S::Usage)) + " ÷ " + total;
}

std::string emptyBecauseRatio(const StatisticsTable &st, int row)
{
    return "「" + name(st, row) + "」的应用比例为空，本项不参与计算，显示为空。";
}

// "Q剪力墙 6" for the sums of category scores.
std::string scoreTerm(const StatisticsTable &st, int row)
{
    const CellValue &q = st.cell(row, S::Score);
    return "Q(" + name(st, row) + ") " + (q.isNull() ? std::string("空，计 0") : number(q));
}

std::string implementedScores(const StatisticsTable &st, int first, int last)
{
    std::string terms;
    for (int r = first; r <= last; ++r) {
        const CellValue &flag = st.cell(r, S::Implemented);
        if (flag.isNull() || !flag.booleanValue())
            continue;
        terms += (terms.empty() ? "" : " + ") + scoreTerm(st, r);
    }
    return terms.empty() ? std::string("无已实施项，计 0") : terms;
}

std::string notYetComputed()
{
    return "尚未计算：请选择推荐装配式比例，或在手动配置中填写选用比例。";
}

} // namespace

std::string statisticsTip(const StatisticsTable &st, int row, int item)
{
    const CellValue &cell = st.cell(row, item);
    const CellValue &ratio = st.cell(row, S::Ratio);
    const bool computed = item == S::Usage || (item == S::Score && row != 4) ||
                          item == S::WorkQuantity || item == S::Increment;
    // An empty ratio with a filled cell: the start values, nothing computed yet.
    if (computed && ratio.isNull() && !cell.isNull())
        return notYetComputed();
    switch (item) {
    case S::Usage:
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        return "预制装配率计算使用量 = 应用比例 × 对应部分总量 ÷ 100\n= " + number(ratio) + " × " +
               number(st.cell(row, S::PartTotal)) + " ÷ 100 = " + number(cell);
    case S::Score:
        if (row == 4)
            return "支撑类构件不计算 Q，保持 " + number(cell) + "。";
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        return scoreFormula(row) + "\n= " + scoreValues(st, row) + " = " + number(cell);
    case S::Implemented:
        return "项目实施情况 = 应用比例 > 0\n= " + number(ratio) + " > 0：" +
               (cell.isNull()         ? "空"
                : cell.booleanValue() ? "是"
                                      : "否");
    case S::WorkQuantity:
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        return "工程量 = 使用量 × 系数\n= " + number(st.cell(row, S::Usage)) + " × " +
               number(st.cell(row, S::Coefficient)) + " = " + number(cell);
    case S::Increment:
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        return "单方增量 = 工程量 × 价差\n= " + number(st.cell(row, S::WorkQuantity)) + " × " +
               money(st.cell(row, S::PriceDifference)) + " = " + money(cell);
    default:
        return {};
    }
}

std::string resultsTip(const ResultsTable &res, const StatisticsTable &st, int row, int item)
{
    const CellValue &cell = res.cell(row, item);
    if (item == R::Score && row < R::Totals) {
        if (cell.isNull())
            return notYetComputed();
        switch (row) {
        case R::MainStructure:
            return "Z1 = 0.6 × (已实施的剪力墙、柱、水平梁类构件的 Q 之和) + 0.4 × 水平板类构件的 "
                   "Q，"
                   "按万分之一取整\n= 0.6 × (" +
                   implementedScores(st, 0, 2) + ") + 0.4 × " + scoreTerm(st, 3) +
                   "\n= " + number(cell);
        case R::Envelope:
            return "Z2 = 已实施的外围护构件、内隔墙构件的 Q 之和\n= " +
                   implementedScores(st, 5, 6) + "\n= " + number(cell);
        default:
            return "Z3 = 0.35 × Q全装修 + 0.25 × Q卫生间、厨房 + 0.3 × Q干式工法楼地面 + 0.1 × "
                   "Q管线分离，各项按万分之一取整\n= 0.35 × " +
                   scoreTerm(st, 7) + " + 0.25 × " + scoreTerm(st, 8) + " + 0.3 × " +
                   scoreTerm(st, 9) + " + 0.1 × " + scoreTerm(st, 10) + "\n= " + number(cell);
        }
    }
    if (item == R::Weighted) {
        if (row == R::Totals) {
            if (cell.isNull())
                return res.cell(0, R::Score).isNull()
                           ? notYetComputed()
                           : "有权重为空，预制装配率无法求和，显示为空。";
            return "预制装配率 = Z1α1 + Z2α2 + Z3α3\n= " + number(res.cell(0, R::Weighted)) +
                   " + " + number(res.cell(1, R::Weighted)) + " + " +
                   number(res.cell(2, R::Weighted)) + " = " + number(cell);
        }
        const std::string z = "Z" + std::to_string(row + 1);
        const std::string a = "α" + std::to_string(row + 1);
        if (cell.isNull())
            return res.cell(row, R::Score).isNull() ? notYetComputed()
                                                    : a + " 为空，" + z + a + " 显示为空。";
        return z + a + " = " + z + " × " + a + "\n= " + number(res.cell(row, R::Score)) + " × " +
               number(res.cell(row, R::Weight)) + " = " + number(cell);
    }
    if (item == R::Cost) {
        if (cell.isNull())
            return notYetComputed();
        switch (row) {
        case R::MainStructure: {
            std::string terms;
            for (int r = 0; r < st.rowCount(); ++r) {
                const CellValue &flag = st.cell(r, S::Implemented);
                if (flag.isNull() || !flag.booleanValue())
                    continue;
                const CellValue &increment = st.cell(r, S::Increment);
                terms += (terms.empty() ? "" : " + ") + name(st, r) + " " +
                         (increment.isNull() ? std::string("空，计 0") : money(increment));
            }
            return "直接成本增量 = 已实施各项的单方增量之和\n= " +
                   (terms.empty() ? std::string("无已实施项") : terms) + "\n= " + money(cell);
        }
        case R::Envelope:
        case R::FitOut:
            return std::string(row == R::Envelope ? "间接成本增量" : "措施费增量") +
                   " = ¥35（直接成本增量 > 0 时），否则 ¥0\n直接成本增量 = " +
                   money(res.cell(0, R::Cost)) + "，故 = " + money(cell);
        default:
            return "合计成本增量 = 直接成本增量 + 间接成本增量 + 措施费增量\n= " +
                   money(res.cell(0, R::Cost)) + " + " + money(res.cell(1, R::Cost)) + " + " +
                   money(res.cell(2, R::Cost)) + " = " + money(cell);
        }
    }
    return {};
}

} // namespace tessora
