/*
 * Builds the Chinese tooltip text that explains each derived cell of the statistics and results
 * tables, and the list of formulas for a printed sheet. Helpers assemble formula text from the row
 * and category definitions, and the matching value lines from cell contents. number and money
 * format any cell the same way in every tip. statisticsTip and resultsTip choose a text by column,
 * explain a null cell by naming its likely cause, and return an empty string for columns they do
 * not cover. formulaSummary calls the same formula builders without tables, so the sheet and the
 * tooltips share their wording.
 */
#include "formulatips.h"

#include "project.h"
#include "resultstable.h"
#include "rowdefinitions.h"
#include "statisticstable.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tessora {
namespace {

using S = StatisticsTable;
using R = ResultsTable;

// A stored number as a plain decimal of at most 6 places; the exact value is
// in the grids and the calculator's JSON.
std::string number(const CellValue &value)
{
    // A null cell reads as 空 and never reaches the strict conversion below, which is only used for
    // non-null values.
    if (value.isNull())
        return "空";
    // Booleans are checked before numeric formatting so that flags read 是 or 否 rather than as
    // numbers.
    if (value.kind() == CellValue::Kind::Boolean)
        return value.booleanValue() ? "是" : "否";
    return formatPlain(value.toFloat(NullConversion::Strict));
}

// An amount of money (yuan): the number with the sign ¥, "-¥5" when negative.
std::string money(const CellValue &value)
{
    const std::string n = number(value);
    // Nulls and booleans keep number's text with no currency sign attached.
    if (!value.isNumber())
        return n;
    // The minus sign goes before ¥: "-5" becomes "-¥5" and "5" becomes "¥5".
    return n[0] == '-' ? "-¥" + n.substr(1) : "¥" + n;
}

std::string name(const StatisticsTable &st, int row)
{
    return formatCell(st.cell(row, S::Name), DisplayFormat::Text);
}

std::string brief(int row)
{
    return std::string(rowDefinition(row).brief);
}

// The rows whose part totals make a shared-total row's divisor.
std::vector<int> sharedTotalRows(int row)
{
    // The rows are scanned in table order and include `row` itself when it is a shared-total row,
    // so the divisor text lists every shared row of the category in table order.
    std::vector<int> rows;
    for (int r = 0; r < kRowCount; ++r)
        if (rowDefinition(r).category == rowDefinition(row).category &&
            rowDefinition(r).divisor == ScoreDivisor::SharedTotal)
            rows.push_back(r);
    return rows;
}

// The separator is placed only between items; an empty list gives an empty string.
std::string joined(const std::vector<int> &rows, const std::string &separator,
                   const std::function<std::string(int)> &text)
{
    std::string out;
    for (const int r : rows)
        out += (out.empty() ? "" : separator) + text(r);
    return out;
}

// The formula depends only on the definitions, not on data. For a shared-total row in a category
// with shared rows A and B, the divisor reads "(A总量 + B总量)"; any other scored row reads "对应部分总量".
std::string scoreFormula(int row)
{
    const RowDefinition &definition = rowDefinition(row);
    const std::string divisor =
        definition.divisor == ScoreDivisor::SharedTotal
            ? "(" + joined(sharedTotalRows(row), " + ", [](int r) { return brief(r) + "总量"; }) +
                  ")"
            : std::string("对应部分总量");
    return "Q = " + std::to_string(definition.scoreConstant) + " × 使用量 ÷ " + divisor;
}

// This mirrors scoreFormula term by term, with each part-total cell put in place of its name, so
// the formula line and the value line line up.
std::string scoreValues(const StatisticsTable &st, int row)
{
    const RowDefinition &definition = rowDefinition(row);
    const auto total = [&st](int r) { return number(st.cell(r, S::PartTotal)); };
    const std::string divisor = definition.divisor == ScoreDivisor::SharedTotal
                                    ? "(" + joined(sharedTotalRows(row), " + ", total) + ")"
                                    : total(row);
    return std::to_string(definition.scoreConstant) + " × " + number(st.cell(row, S::Usage)) +
           " ÷ " + divisor;
}

std::string emptyBecauseRatio(const StatisticsTable &st, int row)
{
    return "「" + name(st, row) + "」的应用比例为空，本项不参与计算，显示为空。";
}

// "Q剪力墙 6" for the sums of category scores.
std::string scoreTerm(const StatisticsTable &st, int row)
{
    // A null score is written as "空，计 0" so the sum shown still adds up as the category score
    // treats it.
    const CellValue &q = st.cell(row, S::Score);
    return "Q(" + name(st, row) + ") " + (q.isNull() ? std::string("空，计 0") : number(q));
}

// The rows of one category with the given entry kind, in table order.
std::vector<int> categoryRows(Category category, CategoryEntry entry)
{
    std::vector<int> rows;
    for (int r = 0; r < kRowCount; ++r)
        if (rowDefinition(r).category == category && rowDefinition(r).entry == entry)
            rows.push_back(r);
    return rows;
}

std::string implementedScores(const StatisticsTable &st, const std::vector<int> &rows)
{
    std::string terms;
    for (const int r : rows) {
        const CellValue &flag = st.cell(r, S::Implemented);
        // A null Implemented flag counts as not implemented, just like false.
        if (flag.isNull() || !flag.booleanValue())
            continue;
        terms += (terms.empty() ? "" : " + ") + scoreTerm(st, r);
    }
    // When no row is implemented, the text states that the sum counts as 0 instead of leaving the
    // value line blank.
    return terms.empty() ? std::string("无已实施项，计 0") : terms;
}

std::string currencyWeight(int row)
{
    // Currency weights are stored in ten-thousandths; for example, 6000 is shown as 0.6.
    return formatShortest(double(rowDefinition(row).currencyWeight) / 10000.0);
}

// "Z1 = 0.6 × (已实施的…的 Q 之和) + 0.4 × …的 Q，按万分之一取整" and, when
// given the tables, the values it was computed from, built from the category's
// rows and weights.
std::string categoryFormula(Category category, const StatisticsTable *st = nullptr,
                            const CellValue *z = nullptr)
{
    const CategoryDefinition &definition = categoryDefinition(category);
    const std::vector<int> flagged = categoryRows(category, CategoryEntry::Flagged);
    const std::vector<int> weighted = categoryRows(category, CategoryEntry::CurrencyWeight);
    // A zero denominator leaves the weight empty, so the flagged sum is shown without a factor and
    // no division by zero happens.
    const std::string weight = definition.flaggedWeightDenominator == 0
                                   ? std::string()
                                   : formatShortest(double(definition.flaggedWeightNumerator) /
                                                    double(definition.flaggedWeightDenominator));
    std::string formula = toUtf8(definition.code) + " = ";
    std::string values = "= ";
    if (!flagged.empty()) {
        const std::string sum = "已实施的" + joined(flagged, "、", brief) + "的 Q 之和";
        formula += weight.empty() ? sum : weight + " × (" + sum + ")";
        if (st) {
            const std::string terms = implementedScores(*st, flagged);
            values += weight.empty() ? terms : weight + " × (" + terms + ")";
        }
    }
    // Beside a sum of scores a weighted term reads like it ("水平板类构件的 Q");
    // on its own, as the score's symbol ("Q全装修").
    for (const int r : weighted) {
        // Only the first weighted term of a category with no flagged rows gets no leading "+".
        const bool first = flagged.empty() && r == weighted.front();
        const std::string joiner = first ? "" : " + ";
        formula += joiner + currencyWeight(r) + " × " +
                   (flagged.empty() ? "Q" + brief(r) : brief(r) + "的 Q");
        if (st)
            values += joiner + currencyWeight(r) + " × " + scoreTerm(*st, r);
    }
    if (!weighted.empty())
        formula += weighted.size() > 1 ? "，各项按万分之一取整" : "，按万分之一取整";
    // Without both the table and the result cell, only the formula line is returned;
    // formulaSummary relies on this.
    if (!st || !z)
        return formula;
    return formula + "\n" + values + "\n= " + number(*z);
}

// "预制装配率 = Z1α1 + Z2α2 + Z3α3".
std::string rateFormula()
{
    std::string formula = "预制装配率 = ";
    // One term per category, the code followed by its weight symbol, joined with " + ".
    for (int c = 0; c < kCategoryCount; ++c) {
        const CategoryDefinition &category = categoryDefinition(static_cast<Category>(c));
        formula += (c == 0 ? "" : " + ") + toUtf8(category.code) + toUtf8(category.weightSymbol);
    }
    return formula;
}

// These two strings are shared by the cost tips and the summary so that both use the same wording.
constexpr const char *kDirectCostFormula = "直接成本增量 = 已实施各项的单方增量之和";
constexpr const char *kTotalCostFormula = "合计成本增量 = 直接成本增量 + 间接成本增量 + 措施费增量";

std::string notYetComputed()
{
    return "尚未计算：请选择推荐装配式比例，或在手动配置中填写选用比例。";
}

} // namespace

std::string statisticsTip(const StatisticsTable &st, int row, int item)
{
    const CellValue &cell = st.cell(row, item);
    const CellValue &ratio = st.cell(row, S::Ratio);
    // Rows whose divisor is None have no computed Q; their Score cell keeps its value and is not
    // treated as derived.
    const bool scored = rowDefinition(row).divisor != ScoreDivisor::None;
    // These are the columns that are derived from the ratio; the others are inputs or flags.
    const bool computed = item == S::Usage || (item == S::Score && scored) ||
                          item == S::WorkQuantity || item == S::Increment;
    // An empty ratio with a filled cell: the start values, nothing computed yet.
    if (computed && ratio.isNull() && !cell.isNull())
        return notYetComputed();
    switch (item) {
    case S::Usage:
        // A null derived cell is blamed on an empty ratio.
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        // For example, ratio 50 and part total 200 read "50 × 200 ÷ 100 = " followed by the usage
        // cell's own value.
        return "预制装配率计算使用量 = 应用比例 × 对应部分总量 ÷ 100\n= " + number(ratio) + " × " +
               number(st.cell(row, S::PartTotal)) + " ÷ 100 = " + number(cell);
    case S::Score:
        if (!scored)
            return brief(row) + "不计算 Q，保持 " + number(cell) + "。";
        // A null score with a ratio present is explained as a zero part total, and the formula is
        // shown without values.
        if (cell.isNull() && !ratio.isNull())
            return scoreFormula(row) + "\n「" + name(st, row) +
                   "」的对应部分总量为 0，Q 无法计算，显示为空，不计入分类得分。";
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        return scoreFormula(row) + "\n= " + scoreValues(st, row) + " = " + number(cell);
    case S::Implemented:
        // The comparison is shown with the ratio cell's value, and the flag is written as 空 when
        // it is null.
        return "项目实施情况 = 应用比例 > 0\n= " + number(ratio) + " > 0：" +
               (cell.isNull()         ? "空"
                : cell.booleanValue() ? "是"
                                      : "否");
    case S::PartTotal:
    case S::Coefficient:
    case S::PriceDifference:
        // Input columns get a tip only when the project's value differs from the built-in data;
        // otherwise an empty string tells the caller that there is no tip.
        if (!differsFromBuiltIn(st, row, item))
            return {};
        return "本项目数据：" + number(cell) + "\n内置数据：" +
               formatShortest(builtInValue(row, item));
    case S::WorkQuantity:
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        return "工程量 = 使用量 × 系数\n= " + number(st.cell(row, S::Usage)) + " × " +
               number(st.cell(row, S::Coefficient)) + " = " + number(cell);
    case S::Increment:
        if (cell.isNull())
            return emptyBecauseRatio(st, row);
        // Price difference and increment are money, while work quantity stays a plain number.
        return "单方增量 = 工程量 × 价差\n= " + number(st.cell(row, S::WorkQuantity)) + " × " +
               money(st.cell(row, S::PriceDifference)) + " = " + money(cell);
    default:
        return {};
    }
}

std::string resultsTip(const ResultsTable &res, const StatisticsTable &st, int row, int item)
{
    const CellValue &cell = res.cell(row, item);
    // Rows before Totals are category rows, and their index is cast straight to Category. A Score
    // cell on the Totals row gets no tip from this branch.
    if (item == R::Score && row < R::Totals) {
        if (cell.isNull())
            return notYetComputed();
        return categoryFormula(static_cast<Category>(row), &st, &cell);
    }
    if (item == R::Weighted) {
        if (row == R::Totals) {
            if (cell.isNull())
                return res.cell(R::MainStructure, R::Score).isNull()
                           ? notYetComputed()
                           : "有权重为空，预制装配率无法求和，显示为空。";
            std::string values;
            for (int c = 0; c < kCategoryCount; ++c)
                values += (c == 0 ? "" : " + ") +
                          number(res.cell(R::categoryRow(static_cast<Category>(c)), R::Weighted));
            return rateFormula() + "\n= " + values + " = " + number(cell);
        }
        const CategoryDefinition &category = categoryDefinition(static_cast<Category>(row));
        const std::string z = toUtf8(category.code);
        const std::string a = toUtf8(category.weightSymbol);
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
            // This walks every statistics row and lists the increment of each implemented row by
            // name; a null increment is written as counted 0.
            for (int r = 0; r < st.rowCount(); ++r) {
                const CellValue &flag = st.cell(r, S::Implemented);
                if (flag.isNull() || !flag.booleanValue())
                    continue;
                const CellValue &increment = st.cell(r, S::Increment);
                terms += (terms.empty() ? "" : " + ") + name(st, r) + " " +
                         (increment.isNull() ? std::string("空，计 0") : money(increment));
            }
            return std::string(kDirectCostFormula) +
                   "\n= " + (terms.empty() ? std::string("无已实施项") : terms) +
                   "\n= " + money(cell);
        }
        case R::Envelope:
        case R::FitOut:
            // The Envelope row explains the indirect cost and the FitOut row the measures fee.
            // Both are shown as the lump sum when the direct cost is greater than 0, with the
            // direct cost cell quoted as the deciding value.
            return std::string(row == R::Envelope ? "间接成本增量" : "措施费增量") + " = ¥" +
                   std::to_string(definitions::kLumpSum) +
                   "（直接成本增量 > 0 时），否则 ¥0\n直接成本增量 = " +
                   money(res.cell(R::MainStructure, R::Cost)) + "，故 = " + money(cell);
        default:
            // Every other row in the Cost column gets the total-cost sum of the three cost cells
            // above.
            return std::string(kTotalCostFormula) +
                   "\n= " + money(res.cell(R::MainStructure, R::Cost)) + " + " +
                   money(res.cell(R::Envelope, R::Cost)) + " + " +
                   money(res.cell(R::FitOut, R::Cost)) + " = " + money(cell);
        }
    }
    // Columns other than Score, Weighted and Cost have no tip.
    return {};
}

std::vector<std::string> formulaSummary()
{
    std::vector<std::string> lines;
    lines.push_back("预制装配率计算使用量 = 应用比例 × 对应部分总量 ÷ " +
                    std::to_string(definitions::kPercent));
    // One line per distinct score formula, naming the rows that use it.
    std::vector<std::pair<std::string, std::vector<int>>> scores;
    std::vector<int> unscored;
    // Rows with identical score-formula text share one line that names all of them, in the order
    // in which each formula first appears. For example, two own-total rows with the same constant
    // are listed together.
    for (int r = 0; r < kRowCount; ++r) {
        if (rowDefinition(r).divisor == ScoreDivisor::None) {
            unscored.push_back(r);
            continue;
        }
        const std::string formula = scoreFormula(r);
        auto it = std::find_if(scores.begin(), scores.end(),
                               [&](const auto &s) { return s.first == formula; });
        if (it == scores.end())
            scores.push_back({formula, {r}});
        else
            it->second.push_back(r);
    }
    for (const auto &[formula, rows] : scores)
        lines.push_back(formula + "（" + joined(rows, "、", brief) + "）");
    // Unscored rows are gathered into one closing line rather than each getting a formula.
    if (!unscored.empty())
        lines.push_back(joined(unscored, "、", brief) + "不计算 Q");
    // Category formulas are built without tables, so only their formula lines appear.
    for (int c = 0; c < kCategoryCount; ++c)
        lines.push_back(categoryFormula(static_cast<Category>(c)));
    lines.push_back(rateFormula());
    lines.push_back("工程量 = 使用量 × 系数；单方增量 = 工程量 × 价差");
    lines.push_back(std::string(kDirectCostFormula) + "；间接成本增量 = 措施费增量 = " +
                    std::to_string(definitions::kLumpSum) + "（直接成本增量 > 0 时），否则 0");
    lines.push_back(kTotalCostFormula);
    return lines;
}

} // namespace tessora
