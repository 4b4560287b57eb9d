/*
 * Turns an optimiser result into the calculator's Chinese text and into a JSON document. Rows are
 * named from the assessment's statistics table, and each scheme's ratios are compared with the
 * selection's current ratios. The text report is built from the same public pieces the window
 * uses: the summary, scheme figures, used rows, changes and thin-row notes. The JSON report writes
 * the same result with rows by index and every number through formatShortest. Neither report
 * writes to the assessment.
 */
#include "optimiserreport.h"

#include "assessment.h"
#include "displayformat.h"
#include "report.h"

namespace tessora {
namespace {

using S = StatisticsTable;
using Sel = SelectionTable;

// Currency as the display format writes it, followed by the per-square-metre unit.
std::string money(double x)
{
    return formatCell(CellValue::real(x), DisplayFormat::Currency) + "/㎡";
}

// Always two decimals, so a margin of exactly 0 prints as 0.00%.
std::string percent(double x)
{
    return formatFixed(x, 2) + "%";
}

// Every JSON number goes through formatShortest, so all figures share one form.
void appendNumber(std::string &out, double x)
{
    out += formatShortest(x);
}

// A JSON array of row indices; an empty list gives [].
void appendRows(std::string &out, const std::vector<int> &rows)
{
    out += '[';
    for (std::size_t k = 0; k < rows.size(); ++k)
        out += (k ? ", " : "") + std::to_string(rows[k]);
    out += ']';
}

// One scheme as a JSON object: an empty ratio becomes null, margin is rate minus target (a rate of
// 50.3 against 50 gives about 0.3), and changedRows lists the rows whose ratio differs from the
// selection as it is now.
void appendScheme(std::string &out, const Assessment &assessment, const RatedScheme &scheme,
                  double target)
{
    out += "{\"ratios\": [";
    for (int r = 0; r < kRowCount; ++r) {
        const std::optional<double> &ratio = scheme.ratios[static_cast<std::size_t>(r)];
        out += r ? ", " : "";
        if (ratio)
            appendNumber(out, *ratio);
        else
            out += "null";
    }
    out += "], \"rate\": ";
    appendNumber(out, scheme.rate);
    out += ", \"margin\": ";
    appendNumber(out, scheme.rate - target);
    out += ", \"directCost\": ";
    appendNumber(out, scheme.directCost);
    out += ", \"totalCost\": ";
    appendNumber(out, scheme.totalCost);
    out += ", \"changedRows\": ";
    appendRows(out, changedRows(assessment, scheme.ratios));
    out += '}';
}

// Three lines: the title with the figures, then the used rows and the changes, each of those
// indented by two spaces.
void appendSchemeText(std::string &out, const Assessment &assessment, const RatedScheme &scheme,
                      double target, const std::string &title)
{
    out += title + "：" + schemeFiguresText(scheme, target) + "\n";
    out += "  选用：" + usedRowsText(assessment, scheme.ratios) + "\n";
    out += "  改动：" + changesText(assessment, scheme.ratios) + "\n";
}

} // namespace

std::string rowName(const Assessment &assessment, int row)
{
    // A cell holding no text, such as an empty one, falls back to the built-in row name.
    const CellValue &name = assessment.statistics.cell(row, S::Name);
    return name.kind() == CellValue::Kind::String ? toUtf8(name.textValue())
                                                  : toUtf8(rowDefinition(row).name);
}

std::string enteredRatioText(const std::optional<double> &ratio)
{
    // An empty ratio reads 空 rather than 0%, so a change from nothing reads differently from a
    // change from zero.
    return ratio ? formatShortest(*ratio) + "%" : "空";
}

std::string usedRowsText(const Assessment &assessment, const SchemeRatios &ratios)
{
    std::string out;
    for (int r = 0; r < kRowCount; ++r) {
        const std::optional<double> &ratio = ratios[static_cast<std::size_t>(r)];
        // Empty ratios and zeros both count as unused; 无 stands for a scheme that uses no row.
        if (ratio.value_or(0.0) > 0.0)
            out +=
                (out.empty() ? "" : "，") + rowName(assessment, r) + " " + enteredRatioText(ratio);
    }
    return out.empty() ? "无" : out;
}

std::string changesText(const Assessment &assessment, const SchemeRatios &ratios)
{
    std::string out;
    for (const int r : changedRows(assessment, ratios)) {
        // The before value comes from the selection as it is now; a null cell stays empty instead
        // of becoming 0, so the text shows 空→100%.
        const CellValue &now = assessment.selection.cell(r, Sel::Ratio);
        const std::optional<double> before =
            now.isNull() ? std::nullopt
                         : std::optional<double>(now.toFloat(NullConversion::Lenient));
        out += (out.empty() ? "" : "，") + rowName(assessment, r) + " " + enteredRatioText(before) +
               "→" + enteredRatioText(ratios[static_cast<std::size_t>(r)]);
    }
    return out.empty() ? "无" : out;
}

std::string rowListText(const Assessment &assessment, const std::vector<int> &rows)
{
    std::string out;
    // Names joined with 、; an empty list gives an empty string, not 无.
    for (const int r : rows)
        out += (out.empty() ? "" : "、") + rowName(assessment, r);
    return out;
}

std::string withoutThinRowsTitle(const Assessment &assessment, const OptimiserResult &result)
{
    std::vector<int> rows;
    for (const ThinRow &thin : result.thinRows)
        rows.push_back(thin.row);
    return "不用" + rowListText(assessment, rows);
}

std::string thinRowText(const Assessment &assessment, const ThinRow &thin)
{
    // A zero or negative largest total gives a share of 0 instead of a division; a part total of 2
    // against a largest of 80 gives 0.025, printed as 2.50%.
    const double share = thin.categoryLargest > 0 ? thin.partTotal / thin.categoryLargest : 0.0;
    return rowName(assessment, thin.row) + "的对应部分总量 " + formatShortest(thin.partTotal) +
           " 只有同类最大值 " + formatShortest(thin.categoryLargest) + " 的 " +
           percent(share * 100) + "，但它的得分只看自身的应用比例：最低成本方案靠它以直接成本 " +
           money(thin.directCost) + " 提高预制装配率 " + percent(thin.ratePoints) + "。";
}

std::string schemeFiguresText(const RatedScheme &scheme, double target)
{
    return "预制装配率 " + percent(scheme.rate) + "（余量 " + percent(scheme.rate - target) +
           "），直接成本增量 " + money(scheme.directCost) + "，合计成本增量 " +
           money(scheme.totalCost);
}

std::string optimiserSummaryText(const Assessment &assessment, const OptimiserResult &result)
{
    // The free-row line is added only when the target is reachable and at least one row is free.
    std::string out = "目标预制装配率 " + percent(result.target) + "：";
    out += result.reachable() ? "可以达到" : "达不到";
    out += "，各项取允许的最高比例时预制装配率为 " + percent(result.highestRate);
    if (result.reachable() && !result.freeRows.empty())
        out += "\n价差为 0 的项不增加成本，按最高比例采用：" +
               rowListText(assessment, result.freeRows);
    return out;
}

std::string optimiserTextReport(const Assessment &assessment, const OptimiserResult &result)
{
    std::string out = optimiserSummaryText(assessment, result) + "\n";
    // The first scheme is titled as the cheapest; later ones are 方案 2, 方案 3 and so on, their
    // position plus one.
    for (std::size_t k = 0; k < result.schemes.size(); ++k)
        appendSchemeText(out, assessment, result.schemes[k], result.target,
                         k == 0 ? "最低成本方案" : "方案 " + std::to_string(k + 1));
    for (const ThinRow &thin : result.thinRows)
        out += "注意：" + thinRowText(assessment, thin) + "\n";
    // The without-thin-rows scheme is reported only when thin rows were found; when it is absent,
    // one line says the target cannot be reached without them.
    if (!result.thinRows.empty()) {
        const std::string without = withoutThinRowsTitle(assessment, result);
        if (result.withoutThinRows)
            appendSchemeText(out, assessment, *result.withoutThinRows, result.target,
                             without + "的最低成本方案");
        else
            out += without + "则达不到目标\n";
    }
    return out;
}

std::string optimiserJsonReport(const Assessment &assessment, const OptimiserResult &result)
{
    std::string out = "{\"target\": ";
    appendNumber(out, result.target);
    out += ", \"reachable\": ";
    out += result.reachable() ? "true" : "false";
    out += ", \"highestRate\": ";
    appendNumber(out, result.highestRate);
    out += ", \"freeRows\": ";
    appendRows(out, result.freeRows);
    out += ", \"schemes\": [";
    for (std::size_t k = 0; k < result.schemes.size(); ++k) {
        out += k ? ", " : "";
        appendScheme(out, assessment, result.schemes[k], result.target);
    }
    out += "], \"thinRows\": [";
    for (std::size_t k = 0; k < result.thinRows.size(); ++k) {
        const ThinRow &thin = result.thinRows[k];
        out += k ? ", " : "";
        out += "{\"row\": " + std::to_string(thin.row) + ", \"name\": ";
        // The row name is the only text in the report, so only it goes through JSON string
        // escaping.
        appendJsonString(out, rowName(assessment, thin.row));
        out += ", \"partTotal\": ";
        appendNumber(out, thin.partTotal);
        out += ", \"categoryLargest\": ";
        appendNumber(out, thin.categoryLargest);
        out += ", \"ratePoints\": ";
        appendNumber(out, thin.ratePoints);
        out += ", \"directCost\": ";
        appendNumber(out, thin.directCost);
        out += '}';
    }
    // An absent scheme is written as null, so the key is present in every report.
    out += "], \"withoutThinRows\": ";
    if (result.withoutThinRows)
        appendScheme(out, assessment, *result.withoutThinRows, result.target);
    else
        out += "null";
    out += "}\n";
    return out;
}

} // namespace tessora
