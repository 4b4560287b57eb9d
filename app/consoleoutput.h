#pragma once

#include <string_view>

namespace tessora {

// Writes a text the user asked for (help, version) to standard output. When it
// cannot be written, as on a closed or full output, says so on standard error:
// "PROGRAM: the text could not be written". Returns the exit status: 0 when
// written, else 1.
int printText(std::string_view text, const char *program);

} // namespace tessora
