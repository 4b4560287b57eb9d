/*
 * Writes an assessment to an .xlsx file through libxlsxwriter, as one worksheet. It holds the
 * project details, the statistics table under two banded headings with category group rows, the
 * results rows, the target check and a sign-off line. Sheet wraps the worksheet: it makes its
 * fixed formats once, makes number formats per display format on first use, and turns table cells
 * into typed workbook cells. writeWorkbook fills the sheet from top to bottom with a running row
 * counter, writing into a temporary file that replaces the target only once the workbook has
 * closed without error.
 */
#include "workbookexport.h"

#include "assessment.h"
#include "categorygroups.h"
#include "targetstatus.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>
#include <vector>

namespace tessora {
namespace {

using S = StatisticsTable;
using R = ResultsTable;

// The number format of a display format; the values are percent points, so
// the "%" is a literal sign and nothing is scaled by 100.
const char *numberFormat(DisplayFormat format)
{
    switch (format) {
    case DisplayFormat::Fixed2:
        return "0.00";
    case DisplayFormat::Fixed3:
        return "0.000";
    case DisplayFormat::Percent0:
        return "0.##\"%\"";
    case DisplayFormat::Percent2:
        return "0.00\"%\"";
    case DisplayFormat::Currency:
        return "\"¥\"#,##0.00";
    // Any other display format falls back to the library's General format.
    default:
        return "General";
    }
}

class Sheet
{
public:
    // The formats are created on the workbook, so they belong to it. Sheet keeps only pointers to
    // them and frees nothing itself.
    Sheet(lxw_workbook *book, lxw_worksheet *sheet) : m_book(book), m_sheet(sheet)
    {
        m_bold = workbook_add_format(book);
        format_set_bold(m_bold);
        m_header = workbook_add_format(book);
        format_set_bold(m_header);
        format_set_align(m_header, LXW_ALIGN_CENTER);
        format_set_bg_color(m_header, 0xE8E8E8);
        format_set_border(m_header, LXW_BORDER_THIN);
        m_group = workbook_add_format(book);
        format_set_bold(m_group);
        format_set_bg_color(m_group, 0xF2F2F2);
        m_title = workbook_add_format(book);
        format_set_bold(m_title);
        format_set_font_size(m_title, 14);
    }

    // A lazy cache indexed by the enum's value. The vector grows up to that key, and each display
    // format gets one shared format, so many cells reuse it.
    lxw_format *numbers(DisplayFormat format)
    {
        const auto key = static_cast<std::size_t>(format);
        if (m_formats.size() <= key)
            m_formats.resize(key + 1, nullptr);
        if (!m_formats[key]) {
            m_formats[key] = workbook_add_format(m_book);
            format_set_num_format(m_formats[key], numberFormat(format));
        }
        return m_formats[key];
    }

    void text(int row, int column, const std::string &s, lxw_format *format = nullptr)
    {
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), s.c_str(), format);
    }

    // A cell of a table: numbers as numbers with their format, booleans as
    // booleans, texts as texts; empty cells stay blank.
    void cell(int row, int column, const Table &table, int r, int item)
    {
        const CellValue &value = table.cell(r, item);
        switch (value.kind()) {
        // Empty cells return before any write, so they stay blank in the sheet.
        case CellValue::Kind::Null:
            return;
        case CellValue::Kind::Boolean:
            worksheet_write_boolean(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                    value.booleanValue(), nullptr);
            return;
        // String cells go through toUtf8 before reaching the library, which takes UTF-8.
        case CellValue::Kind::String:
            text(row, column, toUtf8(value.textValue()));
            return;
        // Every remaining kind is numeric. Null has already returned, so the strict conversion
        // only ever sees a number here.
        default:
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column),
                                   value.toFloat(NullConversion::Strict),
                                   numbers(table.itemInfo(item).format));
        }
    }

    lxw_worksheet *sheet() const { return m_sheet; }
    lxw_format *bold() const { return m_bold; }
    lxw_format *header() const { return m_header; }
    lxw_format *group() const { return m_group; }
    lxw_format *title() const { return m_title; }

private:
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    lxw_format *m_bold;
    lxw_format *m_header;
    lxw_format *m_group;
    lxw_format *m_title;
    std::vector<lxw_format *> m_formats;
};

} // namespace

void writeWorkbook(const std::string &path, const Assessment &a, const ProjectDetails &details,
                   const std::string &scheme)
{
    // Written beside the target and renamed over it: a failure leaves no
    // half-written workbook, and an unwritable folder is found before the
    // library would report it on its own.
    std::random_device random;
    // The random suffix gives this export its own temporary name beside the target, in the same
    // folder, so that the final rename stays within that folder.
    const std::string temporary = path + ".tmp-" + std::to_string(random());
    if (std::FILE *probe = std::fopen(temporary.c_str(), "wb"))
        std::fclose(probe);
    else
        throw ExportError("无法在所选文件夹中写入“" + path + "”：" +
                          std::error_code(errno, std::generic_category()).message());
    // The library writes into the probed temporary file. If it cannot start, that file is removed
    // before throwing.
    lxw_workbook *book = workbook_new(temporary.c_str());
    if (!book) {
        std::remove(temporary.c_str());
        throw ExportError("无法创建工作簿“" + path + "”");
    }
    lxw_worksheet *worksheet = workbook_add_worksheet(book, "计算书");
    Sheet out(book, worksheet);
    int row = 0;
    out.text(row++, 0, "装配式建筑预制装配率计算书", out.title());

    const std::pair<const char *, const std::string *> texts[] = {
        {"项目名称", &details.name},          {"单体编号", &details.building},
        {"建设单位", &details.client},        {"设计单位", &details.designer},
        {"结构类型", &details.structureType},
    };
    for (const auto &[label, value] : texts) {
        out.text(row, 0, label, out.bold());
        out.text(row++, 1, *value);
    }
    // With no floor area, the value cell stays blank, but the row still advances.
    out.text(row, 0, "地上建筑面积（m²）", out.bold());
    if (details.floorArea)
        worksheet_write_number(worksheet, lxw_row_t(row), 1, *details.floorArea,
                               out.numbers(DisplayFormat::Fixed2));
    ++row;
    out.text(row, 0, "目标预制装配率", out.bold());
    // The target is written as a number in percent points under Percent0, so 50 is stored as 50
    // and shown with a literal "%".
    worksheet_write_number(worksheet, lxw_row_t(row++), 1, details.targetRate,
                           out.numbers(DisplayFormat::Percent0));
    out.text(row, 0, "方案", out.bold());
    out.text(row++, 1, scheme);
    out.text(row, 0, "计算数据", out.bold());
    out.text(row++, 1, hasOwnData(a.statistics) ? "项目数据" : "内置数据");
    ++row;

    // The statistics table: bands, captions, group rows, records.
    const StatisticsTable &st = a.statistics;
    // The category is shown in the group rows, not as a column. Column c therefore shows items[c],
    // and the items after Category move one column to the left.
    std::vector<int> items;
    for (int item = 0; item < S::ItemCount; ++item)
        if (item != S::Category)
            items.push_back(item);
    const int last = int(items.size()) - 1;
    // The rate band spans column 0 up to the column numbered S::Score. The cost band runs from the
    // column numbered S::IndicatorUnit to the last column.
    worksheet_merge_range(worksheet, lxw_row_t(row), 0, lxw_row_t(row), lxw_col_t(S::Score),
                          S::kRateTitle, out.header());
    worksheet_merge_range(worksheet, lxw_row_t(row), lxw_col_t(S::IndicatorUnit), lxw_row_t(row),
                          lxw_col_t(last), S::kCostTitle, out.header());
    ++row;
    for (int c = 0; c <= last; ++c)
        out.text(row, c, st.itemInfo(items[std::size_t(c)]).caption, out.header());
    ++row;
    // Each category gets a merged row across all columns, captioned "<category item caption> :
    // <category>", followed by its own record rows.
    for (const CategoryGroup &g : groupByCategory(st)) {
        const std::string caption =
            std::string(st.itemInfo(S::Category).caption) + " : " + toUtf8(g.category);
        worksheet_merge_range(worksheet, lxw_row_t(row), 0, lxw_row_t(row), lxw_col_t(last),
                              caption.c_str(), out.group());
        ++row;
        for (const int r : g.rows) {
            for (int c = 0; c <= last; ++c)
                out.cell(row, c, st, r, items[std::size_t(c)]);
            ++row;
        }
    }
    ++row;

    // The results, and the target check.
    const ResultsTable &res = a.results;
    out.text(row++, 0, "计算成果", out.bold());
    for (int r = 0; r < res.rowCount(); ++r) {
        int c = 0;
        // Eight items are written in this fixed order, which leaves c at 8 for the unit text after
        // them.
        for (const int item : {R::ScoreLabel, R::Score, R::WeightLabel, R::Weight, R::WeightedLabel,
                               R::Weighted, R::CostLabel, R::Cost})
            out.cell(row, c++, res, r, item);
        out.text(row, c, "元/㎡");
        ++row;
    }
    // The rate checked against the target is the totals row's Weighted cell.
    const CellValue &rate = res.cell(R::Totals, R::Weighted);
    out.text(row, 0, "目标检查", out.bold());
    out.text(row++, 1, targetSheetLine(details.targetRate, rate));
    // The sign-off line fills columns 0 to 7 as label and value pairs. The row is not advanced
    // because nothing follows it.
    out.text(row, 0, "计算", out.bold());
    out.text(row, 1, details.calculator);
    out.text(row, 2, "校对", out.bold());
    out.text(row, 3, details.checker);
    out.text(row, 4, "审核", out.bold());
    out.text(row, 5, details.reviewer);
    out.text(row, 6, "日期", out.bold());
    out.text(row, 7, details.date);

    worksheet_set_column(worksheet, 0, 0, 22, nullptr);
    worksheet_set_column(worksheet, 1, lxw_col_t(last), 13, nullptr);
    // The rename runs only if closing succeeded. On either failure the temporary file is removed,
    // and the message gives the rename's reason if the rename failed, otherwise the library's
    // error text.
    const lxw_error error = workbook_close(book);
    std::error_code renamed;
    if (error == LXW_NO_ERROR)
        std::filesystem::rename(temporary, path, renamed);
    if (error != LXW_NO_ERROR || renamed) {
        std::remove(temporary.c_str());
        throw ExportError("无法写入“" + path + "”：" +
                          (renamed ? renamed.message() : std::string(lxw_strerror(error))));
    }
}

} // namespace tessora
