// tessora-calc: the assessment without a window, for scripts and checks.
#include "actionscript.h"
#include "assessment.h"
#include "calculationerror.h"
#include "optimiser.h"
#include "optimiserreport.h"
#include "report.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

const char *const kHelp =
    "Usage: tessora-calc [--json] [ACTION ...]\n"
    "       tessora-calc [--json] [ACTION ...] optimise TARGET [--json]\n"
    "\n"
    "Runs the prefabrication assessment (装配式建筑预制装配率) from its start state,\n"
    "applies the actions in order, exactly as the window applies the same user\n"
    "actions, and prints the result.\n"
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
    "  --json          print the three tables as one JSON object instead of the report\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Options go before the actions; --json may also follow the target.\n"
    "\n"
    "Exit status: 0 on success, 1 when the calculation fails or the report cannot be\n"
    "written, 2 on bad input.\n";

} // namespace

int main(int argc, char **argv)
{
    // Options come before the actions; after the first action every word
    // belongs to an action, so a misplaced option is reported as bad input.
    std::vector<std::string> words;
    bool json = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--help" || word == "-h") {
            std::fputs(kHelp, stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (word == "--version") {
            std::printf("%s %s\n", TESSORA_NAME, TESSORA_VERSION);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (word != "--json")
            break;
        json = true;
    }
    for (; i < argc; ++i)
        words.emplace_back(argv[i]);

    try {
        const std::optional<double> target = tessora::takeOptimiseRequest(words, json);
        const std::vector<tessora::Action> actions = tessora::parseActions(words);
        tessora::Assessment assessment;
        assessment.nullConversion = tessora::NullConversion::Lenient;
        for (const tessora::Action &action : actions)
            tessora::applyAction(assessment, action);
        std::string out;
        if (target) {
            tessora::Optimiser optimiser(assessment, tessora::OptimiserLimits{});
            const tessora::OptimiserResult result = optimiser.optimise(*target);
            out = json ? tessora::optimiserJsonReport(assessment, result)
                       : tessora::optimiserTextReport(assessment, result);
        } else {
            out = json ? tessora::jsonReport(assessment) : tessora::textReport(assessment);
        }
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
            std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tessora-calc: the report could not be written\n");
            return 1;
        }
        return 0;
    } catch (const tessora::ActionSyntaxError &e) {
        std::fprintf(stderr, "tessora-calc: %s\n", e.what());
        return 2;
    } catch (const tessora::CalculationError &e) {
        std::fprintf(stderr, "tessora-calc: %s\n", e.what());
        return 1;
    }
}
