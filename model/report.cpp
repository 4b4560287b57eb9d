/*
 * Renders an assessment's tables as two reports: plain text aligned for a terminal, and JSON. The
 * text path measures each cell in terminal columns (displayWidth) and pads it (padded). It prints
 * the statistics rows grouped by category, then the results rows in fixed widths. cellText is
 * where a cell becomes text, using the table's display formats. The JSON path writes each table as
 * nested arrays of cells: appendJsonCell picks the JSON form by cell kind, and appendJsonString
 * does the escaping.
 */
#include "report.h"

#include "assessment.h"
#include "categorygroups.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tessora {
namespace {

using S = StatisticsTable;
using R = ResultsTable;

// Columns of a terminal: East Asian wide characters take two.
int displayWidth(const std::string &utf8)
{
    int width = 0;
    // A text that fromUtf8 rejects becomes empty here, so its width is 0 and padding fills the
    // whole column.
    const std::u16string text = fromUtf8(utf8).value_or(std::u16string());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        // A high surrogate with a following unit is combined with it into one code point,
        // consuming both; e.g. 0xd840 then 0xdc00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000,
        // which counts as wide.
        if (cp >= 0xd800 && cp < 0xdc00 && i + 1 < text.size())
            cp = 0x10000 + ((cp - 0xd800) << 10) + (text[++i] - 0xdc00);
        const bool wide = (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0xa4cf) ||
                          (cp >= 0xac00 && cp <= 0xd7a3) || (cp >= 0xf900 && cp <= 0xfaff) ||
                          (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
                          (cp >= 0xffe0 && cp <= 0xffe6) || cp >= 0x20000;
        width += wide ? 2 : 1;
    }
    return width;
}

std::string padded(const std::string &text, int width, bool right)
{
    // The fill is never negative: a text already wider than the column is not cut, it just
    // overflows. E.g. "12" padded to width 5 gets three spaces.
    const std::string fill(static_cast<std::size_t>(std::max(0, width - displayWidth(text))), ' ');
    return right ? fill + text : text + fill;
}

std::string cellText(const Table &table, int row, int item)
{
    const CellValue &value = table.cell(row, item);
    // A null boolean falls through to formatCell instead of showing an unchecked box.
    if (table.itemKind(item) == ItemKind::Boolean && !value.isNull())
        return value.booleanValue() ? "[x]" : "[ ]";
    return formatCell(value, table.itemInfo(item).format);
}

void appendStatistics(std::string &out, const StatisticsTable &st)
{
    // The hidden Category item is left out here; its captions appear as the group headings
    // instead.
    const int shown[] = {S::Name,         S::Implemented,     S::Usage,         S::Ratio,
                         S::PartTotal,    S::Score,           S::IndicatorUnit, S::Coefficient,
                         S::WorkQuantity, S::PriceDifference, S::Increment};
    std::vector<int> widths;
    for (const int item : shown) {
        // Each column is as wide as its widest text, caption included, so the header and every row
        // line up.
        int w = displayWidth(st.itemInfo(item).caption);
        for (int r = 0; r < st.rowCount(); ++r)
            w = std::max(w, displayWidth(cellText(st, r, item)));
        widths.push_back(w);
    }
    const auto line = [&](auto &&textOf) {
        std::string l = " ";
        for (std::size_t c = 0; c < std::size(shown); ++c) {
            const int item = shown[c];
            // Float columns are right-aligned; text and boolean columns are left-aligned.
            const bool right = st.itemKind(item) == ItemKind::Float;
            l += ' ';
            l += padded(textOf(item), widths[c], right);
        }
        out += l + "\n";
    };
    out += std::string(StatisticsTable::kRateTitle) + " / " + StatisticsTable::kCostTitle + "\n";
    line([&](int item) { return std::string(st.itemInfo(item).caption); });
    // Rows are printed in group order, each group under its category's heading line, not in plain
    // record order.
    for (const CategoryGroup &group : groupByCategory(st)) {
        out += toUtf8(group.category) + "\n";
        for (const int r : group.rows)
            line([&](int item) { return cellText(st, r, item); });
    }
}

void appendResults(std::string &out, const ResultsTable &results)
{
    out += "\n计算成果\n";
    for (int r = 0; r < results.rowCount(); ++r) {
        std::string l;
        const int items[] = {R::ScoreLabel,    R::Score,    R::WeightLabel, R::Weight,
                             R::WeightedLabel, R::Weighted, R::CostLabel,   R::Cost};
        // Fixed widths in terminal columns; the two spacer items are not printed at all.
        const int widths[] = {4, 8, 4, 6, 12, 8, 14, 14};
        for (std::size_t c = 0; c < std::size(items); ++c) {
            const bool label = results.itemKind(items[c]) == ItemKind::String;
            // Numbers are always right-aligned, and so are the three labels before them (c < 6).
            // Only the cost label at c = 6 is left-aligned, so a six-character Chinese label (12
            // columns) gets two trailing spaces in its 14.
            l += padded(cellText(results, r, items[c]), widths[c], !label || c < 6) + " ";
        }
        // Trailing padding, such as after a left-aligned cost label or an empty cell, is trimmed
        // from each line.
        while (!l.empty() && l.back() == ' ')
            l.pop_back();
        out += "  " + l + "\n";
    }
}

} // namespace

void appendJsonString(std::string &out, const std::string &utf8)
{
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    out += '"';
}

namespace {

void appendJsonCell(std::string &out, const CellValue &value)
{
    switch (value.kind()) {
    case CellValue::Kind::Null:
        out += "null";
        return;
    case CellValue::Kind::Boolean:
        out += value.booleanValue() ? "true" : "false";
        return;
    case CellValue::Kind::String:
        appendJsonString(out, toUtf8(value.textValue()));
        return;
    default:
        break;
    }
    // Every remaining kind is read as a double with strict null conversion.
    const double x = value.toFloat(NullConversion::Strict);
    if (!std::isfinite(x)) { // JSON has no such number; never produced by the calculation
        appendJsonString(out, formatFixed(x, 0));
        return;
    }
    out += formatShortest(x);
}

void appendJsonTable(std::string &out, const Table &table)
{
    out += '[';
    for (int r = 0; r < table.rowCount(); ++r) {
        // Rows are separated by ", " with no trailing separator; a table with no rows gives [].
        out += r ? ", [" : "[";
        for (int i = 0; i < table.itemCount(); ++i) {
            if (i)
                out += ", ";
            appendJsonCell(out, table.cell(r, i));
        }
        out += ']';
    }
    out += ']';
}

} // namespace

std::string textReport(const Assessment &assessment)
{
    std::string out;
    appendStatistics(out, assessment.statistics);
    appendResults(out, assessment.results);
    return out;
}

std::string jsonReport(const Assessment &assessment)
{
    // Keys come in a fixed order, and the selection table appears only here, not in the text
    // report.
    std::string out = "{\"statistics\": ";
    appendJsonTable(out, assessment.statistics);
    out += ", \"selection\": ";
    appendJsonTable(out, assessment.selection);
    out += ", \"results\": ";
    appendJsonTable(out, assessment.results);
    out += "}\n";
    return out;
}

} // namespace tessora
