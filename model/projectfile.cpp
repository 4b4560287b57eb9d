/*
 * Saves an assessment with its project details and scheme controls as a JSON project file, and
 * reads one back. projectJson writes the rows, the controls and the result figures, with keys in
 * insertion order. parseProject checks every field and fills a ProjectState without touching any
 * assessment, throwing ProjectFileError with a Chinese message that names the place and the field.
 * applyProject rebuilds the tables from that state, and figuresMismatch compares the saved figures
 * with the results the assessment holds. readProjectFile and writeProjectFile move the text to and
 * from disk, the writer through a temporary file renamed over the target.
 */
#include "projectfile.h"

#include "assessment.h"
#include "scheme.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tessora {
namespace {

using json = nlohmann::ordered_json;
using S = StatisticsTable;
using Sel = SelectionTable;
using R = ResultsTable;

// One result figure: its JSON key, the caption used in mismatch messages, and the results cell it
// is read from.
struct Figure
{
    const char *key;
    const char *caption;
    int row;
    int item;
};

// The order is the order of ProjectState::figures: parseProject and figuresMismatch index both by
// position.
constexpr Figure kFigures[] = {
    {"Z1", "Z1", R::MainStructure, R::Score},
    {"Z2", "Z2", R::Envelope, R::Score},
    {"Z3", "Z3", R::FitOut, R::Score},
    {"rate", "预制装配率", R::Totals, R::Weighted},
    {"directCost", "直接成本增量", R::MainStructure, R::Cost},
    {"indirectCost", "间接成本增量", R::Envelope, R::Cost},
    {"measuresCost", "措施费增量", R::FitOut, R::Cost},
    {"totalCost", "合计成本增量", R::Totals, R::Cost},
};
// Keeps this table and the state's figure array the same length.
static_assert(std::size(kFigures) == std::tuple_size_v<decltype(ProjectState::figures)>);

// The JSON reader has checked the UTF-8 already.
std::u16string text16(const std::string &utf8)
{
    // An invalid sequence would become an empty text rather than an error.
    return fromUtf8(utf8).value_or(std::u16string());
}

// Empty cells save as null; any other cell as its strict numeric value.
json numberOrNull(const CellValue &value)
{
    if (value.isNull())
        return nullptr;
    return value.toFloat(NullConversion::Strict);
}

std::string text(const Table &table, int row, int item)
{
    const CellValue &value = table.cell(row, item);
    // Empty cells save as an empty string.
    return value.isNull() ? std::string() : toUtf8(value.textValue());
}

// Reading: every access names the field it was looking for.
[[noreturn]] void fail(const std::string &message)
{
    throw ProjectFileError(message);
}

const json &field(const json &object, const char *key, const std::string &where)
{
    // A missing key fails with the place and the key, for example 项目信息缺少“name”.
    const auto it = object.find(key);
    if (it == object.end())
        fail(where + "缺少“" + key + "”");
    return *it;
}

const json &objectField(const json &object, const char *key, const std::string &where)
{
    const json &value = field(object, key, where);
    if (!value.is_object())
        fail(where + "的“" + key + "”应为对象");
    return value;
}

std::string textField(const json &object, const char *key, const std::string &where)
{
    const json &value = field(object, key, where);
    if (!value.is_string())
        fail(where + "的“" + key + "”应为文字");
    std::string s = value.get<std::string>();
    // The limit counts UTF-8 bytes, so a text of Chinese characters, three bytes each, reaches it
    // at about a third of kMaxTextBytes characters.
    if (s.size() > limits::kMaxTextBytes)
        fail(where + "的“" + key + "”过长");
    return s;
}

double numberField(const json &object, const char *key, const std::string &where)
{
    const json &value = field(object, key, where);
    if (!value.is_number())
        fail(where + "的“" + key + "”应为数字");
    const double x = value.get<double>();
    // A value the reader could only hold as infinity or NaN is refused here too.
    if (!std::isfinite(x))
        fail(where + "的“" + key + "”不是有限的数");
    return x;
}

std::optional<double> optionalNumberField(const json &object, const char *key,
                                          const std::string &where)
{
    // Only an explicit null is empty; a missing key still fails inside field.
    if (field(object, key, where).is_null())
        return std::nullopt;
    return numberField(object, key, where);
}

int integerField(const json &object, const char *key, const std::string &where, int low, int high)
{
    const json &value = field(object, key, where);
    // Only integers are taken: 1.0 reads as a floating-point number and fails. The range is
    // checked on the long long before the narrowing cast, so a huge value cannot wrap into range.
    if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high)
        fail(where + "的“" + key + "”应为 " + std::to_string(low) + " 到 " + std::to_string(high) +
             " 的整数");
    return static_cast<int>(value.get<long long>());
}

bool booleanField(const json &object, const char *key, const std::string &where)
{
    const json &value = field(object, key, where);
    if (!value.is_boolean())
        fail(where + "的“" + key + "”应为 true 或 false");
    return value.get<bool>();
}

void check(const std::string &problem, const std::string &where)
{
    // The problem text from the shared checks is prefixed with the place.
    if (!problem.empty())
        fail(where + "：" + problem);
}

ProjectDetails readDetails(const json &project)
{
    const std::string where = "项目信息";
    ProjectDetails d;
    d.name = textField(project, "name", where);
    d.building = textField(project, "building", where);
    d.client = textField(project, "client", where);
    d.designer = textField(project, "designer", where);
    d.structureType = textField(project, "structureType", where);
    d.floorArea = optionalNumberField(project, "floorArea", where);
    // An empty floor area is allowed and skips the range check.
    if (d.floorArea)
        check(floorAreaProblem(*d.floorArea), where);
    d.targetRate = numberField(project, "targetRate", where);
    check(targetRateProblem(d.targetRate), where);
    d.calculator = textField(project, "calculator", where);
    d.checker = textField(project, "checker", where);
    d.reviewer = textField(project, "reviewer", where);
    d.date = textField(project, "date", where);
    // An empty date is allowed; a non-empty one must be a real calendar day.
    if (!d.date.empty())
        check(dateProblem(d.date), where);
    return d;
}

} // namespace

std::string projectJson(const Assessment &a, const ProjectDetails &details,
                        const SchemeControls &controls)
{
    json rows = json::array();
    for (int r = 0; r < kRowCount; ++r) {
        // Every row saves every key, empty numbers as null; the enabled tick saves as a boolean,
        // an empty cell read leniently.
        rows.push_back({
            {"name", text(a.statistics, r, S::Name)},
            {"category", text(a.selection, r, Sel::Category)},
            {"subItem", text(a.selection, r, Sel::SubItem)},
            {"partTotal", numberOrNull(a.statistics.cell(r, S::PartTotal))},
            {"coefficient", numberOrNull(a.statistics.cell(r, S::Coefficient))},
            {"priceDifference", numberOrNull(a.statistics.cell(r, S::PriceDifference))},
            {"enabled", a.selection.cell(r, Sel::Enabled).toBoolean(NullConversion::Lenient)},
            {"ratio", numberOrNull(a.selection.cell(r, Sel::Ratio))},
        });
    }
    // Figures are keyed by their short names, in table order.
    json figures = json::object();
    for (const Figure &f : kFigures)
        figures[f.key] = numberOrNull(a.results.cell(f.row, f.item));
    const json document = {
        {"format", kProjectFormat},
        {"version", kProjectVersion},
        {"project",
         {
             {"name", details.name},
             {"building", details.building},
             {"client", details.client},
             {"designer", details.designer},
             {"structureType", details.structureType},
             {"floorArea", details.floorArea ? json(*details.floorArea) : json(nullptr)},
             {"targetRate", details.targetRate},
             {"calculator", details.calculator},
             {"checker", details.checker},
             {"reviewer", details.reviewer},
             {"date", details.date},
         }},
        {"scheme",
         {{"mode", controls.mode}, {"level", controls.level}, {"computed", isComputed(a)}}},
        {"rows", rows},
        {"figures", figures},
    };
    // Invalid UTF-8 cannot come from the window; replace rather than fail.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

ProjectState parseProject(std::string_view text)
{
    // The size is checked before parsing, so an oversized text is never parsed.
    if (text.size() > kMaxProjectFileBytes)
        fail("文件过大，不是 Tessora 项目文件");
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error &e) {
        // e.byte is the parser's byte position of the error; empty input gets its own message.
        fail(text.empty() ? std::string("文件是空的")
                          : "文件不是有效的 JSON（第 " + std::to_string(e.byte) + " 字节处）");
    } catch (const json::exception &) {
        // A number beyond any double, for one.
        fail("文件中有无法读取的数");
    }
    if (!document.is_object())
        fail("文件不是 Tessora 项目文件");
    const auto format = document.find("format");
    if (format == document.end() || !format->is_string() ||
        format->get<std::string>() != kProjectFormat)
        fail("文件不是 Tessora 项目文件（格式名不符）");
    // Versions from 1 up to kProjectVersion are read; a newer one is refused with a request for a
    // newer program.
    const json &version = field(document, "version", "文件");
    if (!version.is_number_integer() || version.get<long long>() < 1)
        fail("文件的版本号无效");
    if (version.get<long long>() > kProjectVersion)
        fail("文件版本 " + std::to_string(version.get<long long>()) + " 比本程序支持的版本 " +
             std::to_string(kProjectVersion) + " 新，请使用新版 Tessora");

    ProjectState state;
    state.details = readDetails(objectField(document, "project", "文件"));

    const json &scheme = objectField(document, "scheme", "文件");
    // mode is 0 or 1; level runs from -1, for no chosen level, to the last level index.
    state.controls.mode = integerField(scheme, "mode", "方案", 0, 1);
    state.controls.level = integerField(scheme, "level", "方案", -1, kLevelCount - 1);
    state.computed = booleanField(scheme, "computed", "方案");

    const json &rows = field(document, "rows", "文件");
    // Exactly kRowCount rows; a value that is not an array is reported as 0 rows.
    if (!rows.is_array() || rows.size() != kRowCount)
        fail("文件应有 " + std::to_string(kRowCount) + " 行技术配置项，实有 " +
             (rows.is_array() ? std::to_string(rows.size()) : std::string("0")) + " 行");
    for (int r = 0; r < kRowCount; ++r) {
        const json &row = rows[std::size_t(r)];
        // Places are numbered from 1 for the user; the index stays 0-based.
        const std::string where = "第 " + std::to_string(r + 1) + " 行";
        if (!row.is_object())
            fail(where + "应为对象");
        ProjectState::Row &out = state.rows[std::size_t(r)];
        out.name = text16(textField(row, "name", where));
        out.category = text16(textField(row, "category", where));
        out.subItem = text16(textField(row, "subItem", where));
        out.partTotal = numberField(row, "partTotal", where);
        check(dataValueProblem(S::PartTotal, out.partTotal), where);
        out.coefficient = numberField(row, "coefficient", where);
        check(dataValueProblem(S::Coefficient, out.coefficient), where);
        out.priceDifference = numberField(row, "priceDifference", where);
        check(dataValueProblem(S::PriceDifference, out.priceDifference), where);
        out.enabled = booleanField(row, "enabled", where);
        out.ratio = optionalNumberField(row, "ratio", where);
        // A ratio is a percentage from 0 to 100 inclusive.
        if (out.ratio && (*out.ratio < 0.0 || *out.ratio > 100.0))
            fail(where + "的选用比例须在 0 到 100 之间");
        // A file marked as not computed must hold the start state's empty selection, so any ratio
        // or tick contradicts it.
        if (!state.computed && (out.ratio || out.enabled))
            fail(where + "有选用比例，但方案标为尚未计算");
    }

    // Figures are for readers; a missing or odd one is only not compared.
    const auto figures = document.find("figures");
    // A figure keeps its empty default when absent or not a number, and the whole object may be
    // missing.
    if (figures != document.end() && figures->is_object()) {
        for (std::size_t f = 0; f < std::size(kFigures); ++f) {
            const auto it = figures->find(kFigures[f].key);
            if (it != figures->end() && it->is_number())
                state.figures[f] = it->get<double>();
        }
    }
    return state;
}

void applyProject(Assessment &a, const ProjectState &project)
{
    // Starting from the start state means every cell the loop does not write, results included,
    // holds what a fresh assessment holds.
    resetToStart(a);
    {
        // Both tables batch their updates until the block ends, before any propagation runs.
        const Table::UpdateBatch statistics(a.statistics);
        const Table::UpdateBatch selection(a.selection);
        for (int r = 0; r < kRowCount; ++r) {
            const ProjectState::Row &row = project.rows[std::size_t(r)];
            a.statistics.setCell(r, S::Name, CellValue::text(row.name));
            a.statistics.setCell(r, S::PartTotal, CellValue::real(row.partTotal));
            a.statistics.setCell(r, S::Coefficient, CellValue::real(row.coefficient));
            a.statistics.setCell(r, S::PriceDifference, CellValue::real(row.priceDifference));
            a.selection.setCell(r, Sel::Category, CellValue::text(row.category));
            a.selection.setCell(r, Sel::SubItem, CellValue::text(row.subItem));
            // An empty saved ratio leaves the cell null instead of 0.
            a.selection.setCell(r, Sel::Ratio,
                                row.ratio ? CellValue::real(*row.ratio) : CellValue());
        }
    }
    // Every calculation leaves the statistics ratios equal to the selection's
    // and the ticks derived from them, so one propagation restores them all.
    if (project.computed)
        PropagateSelection(a);
}

std::string figuresMismatch(const Assessment &a, const ProjectState &project)
{
    for (std::size_t f = 0; f < std::size(kFigures); ++f) {
        const std::optional<double> &stored = project.figures[f];
        const CellValue &now = a.results.cell(kFigures[f].row, kFigures[f].item);
        // A figure missing from the file is not compared.
        if (!stored)
            continue;
        // Exact comparison: the first figure that differs, or is empty now, gives the message, and
        // later figures are not checked.
        if (now.isNull() || now.toFloat(NullConversion::Strict) != *stored)
            return std::string("文件中保存的") + kFigures[f].caption + "为 " +
                   formatShortest(*stored) + "，重新计算为 " +
                   (now.isNull() ? std::string("空")
                                 : formatShortest(now.toFloat(NullConversion::Strict)));
    }
    return {};
}

std::string readProjectFile(const std::filesystem::path &path)
{
    std::error_code ec;
    // The size comes from the file system first, so an oversized file is refused before any read.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        fail("无法打开文件：" + ec.message());
    if (size > kMaxProjectFileBytes)
        fail("文件过大，不是 Tessora 项目文件");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("无法打开文件");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A short read, such as a file shrinking after its size was taken, fails instead of returning
    // text padded with zero bytes.
    if (in.gcount() != static_cast<std::streamsize>(size))
        fail("无法读取文件");
    return text;
}

void writeProjectFile(const std::filesystem::path &path, const std::string &text)
{
    std::random_device random;
    // The temporary sits beside the target with a random suffix, so the rename stays within one
    // folder and the existing file is untouched until the write completes.
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(random());
    std::FILE *file = std::fopen(temporary.string().c_str(), "wb");
    if (!file)
        fail("无法在所选文件夹中写入：" +
             std::error_code(errno, std::generic_category()).message());
    // The data must be written in full, flushed, then forced to disk (_commit on Windows, fsync
    // elsewhere) before the rename.
    bool written =
        std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
#ifdef _WIN32
    written = written && _commit(_fileno(file)) == 0;
#else
    written = written && fsync(fileno(file)) == 0;
#endif
    // errno is saved before fclose, so the close cannot replace the cause of a failed write.
    const int error = errno;
    // fclose is evaluated before written, so the handle is closed even after a failed write.
    written = std::fclose(file) == 0 && written;
    std::error_code ec;
    if (!written) {
        // The partial temporary is removed; a failed removal is only recorded in ec.
        std::filesystem::remove(temporary, ec);
        fail("文件未能写完：" + std::error_code(error, std::generic_category()).message());
    }
    // The original is replaced only now, after the data has reached the disk.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        fail("无法替换原文件：" + ec.message());
    }
}

} // namespace tessora
