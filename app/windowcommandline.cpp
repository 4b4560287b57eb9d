/*
 * Decides, before any Qt object exists, whether the window program stops at once. Help and version
 * are looked for across all arguments. On Unix other than macOS, a missing display ends the
 * program with status 1. Returning nullopt hands the unchanged arguments on to QApplication.
 */
#include "windowcommandline.h"

#include "consoleoutput.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tessora {
namespace {

const char *const kProgram = "tessora";

const char *const kHelp =
    "Usage: tessora [--help] [--version] [Qt options]\n"
    "\n"
    "Opens the window of the prefabrication assessment (装配式建筑预制装配率): choose a\n"
    "recommended level or configure the technology items by hand, and read the\n"
    "statistics table, the category scores Z1 to Z3, the precast assembly rate and\n"
    "the cost increments in 元/㎡.\n"
    "\n"
    "Options:\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "Qt's own options, such as -platform or -style, are passed on to Qt.\n"
    "\n"
    "For the assessment without a window, run tessora-calc (see tessora-calc --help).\n"
    "\n"
    "Exit status: 0 when the window is closed or a text was shown, 1 when there is\n"
    "no display or the text cannot be written.\n";

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    // An empty variable counts as unset, so "DISPLAY= tessora" is treated as having no display.
    return value && *value;
}

// True when the command line names a Qt platform plugin itself.
bool choosesPlatform(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Both Qt spellings are accepted, with the plugin as the next word or after '='.
        if (word == "-platform" || word == "--platform" || word.starts_with("-platform=") ||
            word.starts_with("--platform="))
            return true;
    }
    return false;
}

} // namespace

std::optional<int> handleWindowCommandLine(int argc, char **argv)
{
    // The whole command line is scanned, so "tessora file.tessora --help" still prints help. The
    // first of --help and --version wins.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h")
            return printText(kHelp, kProgram);
        if (word == "--version")
            return printText(std::string(TESSORA_NAME) + " " + TESSORA_VERSION + "\n", kProgram);
    }
#if defined(__unix__) && !defined(__APPLE__)
    // Qt would abort without a display; a user gets a sentence instead.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM") &&
        !choosesPlatform(argc, argv)) {
        std::fprintf(stderr,
                     "%s: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                     "unset); for the assessment without a window, run tessora-calc\n",
                     kProgram);
        return 1;
    }
#endif
    return std::nullopt;
}

} // namespace tessora
