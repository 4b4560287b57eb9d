#pragma once

#include "project.h"
#include "rowdefinitions.h"

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessora {

struct Assessment;

// A project file that cannot be read or written; the message, in Chinese,
// names what is wrong.
class ProjectFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Everything a project file holds, read and checked, not yet applied.
struct ProjectState
{
    struct Row
    {
        std::u16string name;     // 技术配置项
        std::u16string category; // the selection's 分类
        std::u16string subItem;  // the selection's 分项
        double partTotal = 0.0;
        double coefficient = 0.0;
        double priceDifference = 0.0;
        bool enabled = false;
        std::optional<double> ratio; // the selection's ratio; empty is null
    };
    ProjectDetails details;
    SchemeControls controls;
    bool computed = false; // false: the start state, nothing calculated yet
    std::array<Row, kRowCount> rows;
    // The figures as shown when saved, for readers of the file; checked
    // against the recomputed ones on opening.
    std::array<std::optional<double>, 8> figures;
};

constexpr const char *kProjectFormat = "tessora-project";
constexpr int kProjectVersion = 1;
constexpr std::size_t kMaxProjectFileBytes = 1 << 20;
constexpr const char *kProjectExtension = ".tessora";

// The project as UTF-8 JSON: every row's data (built-in or not), the scheme
// and the figures; numbers in the shortest form that reads back to the same
// double.
std::string projectJson(const Assessment &assessment, const ProjectDetails &details,
                        const SchemeControls &controls);

// Reads and checks a project: format, version, types, ranges, 11 rows,
// texts. Throws ProjectFileError naming the first problem.
ProjectState parseProject(std::string_view json);

// Replaces the assessment's tables with the project's: its data, texts and
// selection, and the calculation run on them when the file was computed.
// Gives the same tables, bit for bit, as when the file was saved.
void applyProject(Assessment &assessment, const ProjectState &project);

// Empty when the recomputed figures equal the stored ones; else a message
// naming the first difference.
std::string figuresMismatch(const Assessment &assessment, const ProjectState &project);

// Reads a file of at most kMaxProjectFileBytes.
std::string readProjectFile(const std::filesystem::path &path);
// Writes atomically: a temporary file beside the target, flushed to disk,
// then renamed over it. On failure the old file is left as it was.
void writeProjectFile(const std::filesystem::path &path, const std::string &text);

} // namespace tessora
