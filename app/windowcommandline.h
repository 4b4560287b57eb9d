#pragma once

#include <optional>

namespace tessora {

// What the window program does with its command line before Qt starts:
// --help and --version print their text, and without a display to open the
// window on it says so in one line. Returns the exit status in those cases,
// nothing when the window is to start (Qt reads its own options then).
std::optional<int> handleWindowCommandLine(int argc, char **argv);

} // namespace tessora
