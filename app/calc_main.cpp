// tessora-calc: the assessment without a window, for scripts and checks.
#include "actionscript.h"
#include "assessment.h"
#include "calculationerror.h"
#include "consoleoutput.h"
#include "optimiser.h"
#include "optimiserreport.h"
#include "projectfile.h"
#include "report.h"
#include "sheetoutput.h"
#ifdef TESSORA_HAS_WORKBOOK
#include "workbookexport.h"
#endif

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed verbatim by --help or -h, and its exit statuses are the ones main returns: 0 at the end,
// 1 for a failed calculation or write, and 2 for a missing option file, a bad action or a bad
// project file.
const char *const kHelp =
    "Usage: tessora-calc [--project FILE] [--save FILE] [--pdf FILE] [--xlsx FILE] [--json]\n"
    "                    [ACTION ...] [optimise TARGET [--json]]\n"
    "\n"
    "Runs the prefabrication assessment (装配式建筑预制装配率) from its start state,\n"
    "or from a project file, applies the actions in order, exactly as the window\n"
    "applies the same user actions, and prints the result.\n"
    "\n"
    "Actions:\n"
    "  level N         choose recommended level N: 0 to 5 for 0%, 30%, 35%, 40%, 45%, 50%\n"
    "  tick ROW        tick the \"是否启用\" box of ROW (0 to 10)\n"
    "  untick ROW      untick the \"是否启用\" box of ROW\n"
    "  set ROW VALUE   commit the selected ratio VALUE (a decimal number, 0 to 100) in ROW\n"
    "  clear ROW       clear the ratio cell of ROW (it becomes empty)\n"
    "\n"
    "optimise TARGET finds, after the actions, the selections that reach the rate\n"
    "TARGET (percent, 0 to 100) at the least total cost increment, each checked with\n"
    "the real calculation, and prints them instead of the report.\n"
    "\n"
    "Options:\n"
    "  --project FILE  start from the data and scheme of a project file (.tessora)\n"
    "  --save FILE     write the resulting project to FILE\n"
    "  --pdf FILE      write the calculation sheet as PDF to FILE\n"
    "  --xlsx FILE     write the calculation sheet as an Excel workbook to FILE\n"
    "  --json          print the three tables as one JSON object instead of the report\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Options go before the actions; --json may also follow the target.\n"
    "\n"
    "Exit status: 0 on success, 1 when the calculation fails or the report or the\n"
    "project cannot be written, 2 on bad input (a bad action or project file).\n";

} // namespace

// The order is fixed: read options, split off an optimise request, parse every action, load the
// project, apply the actions, then write PDF, workbook and project in that order, and print the
// report last. The first output that fails returns 1 before any later one is written.
int main(int argc, char **argv)
{
    // Options come before the actions; after the first action every word
    // belongs to an action, so a misplaced option is reported as bad input.
    std::vector<std::string> words;
    bool json = false;
    std::string projectPath;
    std::string savePath;
    std::string pdfPath;
    std::string xlsxPath;
    // Declared outside the loop so that the second loop starts at the first word that is not an
    // option.
    int i = 1;
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h")
            return tessora::printText(kHelp, "tessora-calc");
        if (word == "--version")
            return tessora::printText(std::string(TESSORA_NAME) + " " + TESSORA_VERSION + "\n",
                                      "tessora-calc");
        // Points at the path that the next argument fills. It is nullptr for words that take no
        // file.
        std::string *file = word == "--project" ? &projectPath
                            : word == "--save"  ? &savePath
                            : word == "--pdf"   ? &pdfPath
                            : word == "--xlsx"  ? &xlsxPath
                                                : nullptr;
        // A repeated option overwrites the earlier path, so "--pdf a.pdf --pdf b.pdf" writes only
        // b.pdf.
        if (file && i + 1 < argc) {
            *file = argv[++i];
            continue;
        }
        if (file) {
            std::fprintf(stderr, "tessora-calc: %s needs a file\n", word.c_str());
            return 2;
        }
        // Any other word, including an unknown option such as "--foo", ends option reading. It
        // then becomes the first action word, which parseActions rejects with status 2.
        if (word != "--json")
            break;
        json = true;
    }
    for (; i < argc; ++i)
        words.emplace_back(argv[i]);

    try {
        // Runs before parseActions because it erases "optimise" and every word after it, which
        // parseActions would otherwise reject. It may also turn json on.
        const std::optional<double> target = tessora::takeOptimiseRequest(words, json);
        // Every action is parsed before any is applied, so a syntax error anywhere exits 2 before
        // the project is read or any file is written.
        const std::vector<tessora::Action> actions = tessora::parseActions(words);
        tessora::Assessment assessment;
        assessment.nullConversion = tessora::NullConversion::Lenient;
        tessora::ProjectDetails details;
        tessora::SchemeControls controls;
        // Without a project, details and controls keep their default values.
        if (!projectPath.empty()) {
            const tessora::ProjectState project =
                tessora::parseProject(tessora::readProjectFile(projectPath));
            tessora::applyProject(assessment, project);
            details = project.details;
            controls = project.controls;
        }
        for (const tessora::Action &action : actions) {
            tessora::applyAction(assessment, action);
            // The same switches as the window: a level is chosen in the
            // recommended mode; a hand edit is made in the manual one and
            // leaves no level shown chosen.
            const bool level = action.type == tessora::Action::Type::Level;
            controls.mode = level ? 0 : 1;
            // Only the last action decides the controls. After "level 4 tick 3" they end in mode 1
            // with level -1.
            controls.level = level ? action.index : -1;
        }
        // Built once and shared by the PDF and the workbook.
        const std::string scheme =
            tessora::schemeDescription(controls, tessora::isComputed(assessment));
        if (!pdfPath.empty()) {
            std::string error;
            if (!writeSheetPdf(pdfPath, assessment, details, scheme, error)) {
                std::fprintf(stderr, "tessora-calc: %s: %s\n", pdfPath.c_str(), error.c_str());
                return 1;
            }
        }
        if (!xlsxPath.empty()) {
#ifdef TESSORA_HAS_WORKBOOK
            try {
                tessora::writeWorkbook(xlsxPath, assessment, details, scheme);
            } catch (const tessora::ExportError &e) {
                std::fprintf(stderr, "tessora-calc: %s\n", e.what());
                return 1;
            }
#else
            // In this build, asking for --xlsx always ends with status 1, after any PDF has
            // already been written.
            std::fprintf(stderr, "tessora-calc: %s: Excel export is not part of this build\n",
                         xlsxPath.c_str());
            return 1;
#endif
        }
        if (!savePath.empty()) {
            try {
                // The saved project holds the assessment after the actions, together with the
                // details and controls worked out above.
                tessora::writeProjectFile(savePath,
                                          tessora::projectJson(assessment, details, controls));
            } catch (const tessora::ProjectFileError &e) {
                std::fprintf(stderr, "tessora-calc: %s: %s\n", savePath.c_str(), e.what());
                return 1;
            }
        }
        std::string out;
        if (target) {
            // The search starts from the assessment after all actions, with default limits.
            tessora::Optimiser optimiser(assessment, tessora::OptimiserLimits{});
            const tessora::OptimiserResult result = optimiser.optimise(*target);
            out = json ? tessora::optimiserJsonReport(assessment, result)
                       : tessora::optimiserTextReport(assessment, result);
        } else {
            out = json ? tessora::jsonReport(assessment) : tessora::textReport(assessment);
        }
        // A short write or a failed flush, as on a closed or full output, turns a finished
        // calculation into status 1.
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
            std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tessora-calc: the report could not be written\n");
            return 1;
        }
        return 0;
    } catch (const tessora::ProjectFileError &e) {
        std::fprintf(stderr, "tessora-calc: %s: %s\n", projectPath.c_str(), e.what());
        return 2;
    } catch (const tessora::ActionSyntaxError &e) {
        std::fprintf(stderr, "tessora-calc: %s\n", e.what());
        return 2;
    } catch (const tessora::CalculationError &e) {
        std::fprintf(stderr, "tessora-calc: %s\n", e.what());
        return 1;
    }
}
