/*
 * Writes a requested text to standard output and flushes it, reporting a short write, failed flush
 * or stream error on standard error.
 */
#include "consoleoutput.h"

#include <cstdio>

namespace tessora {

int printText(std::string_view text, const char *program)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (written && std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "%s: the text could not be written\n", program);
    return 1;
}

} // namespace tessora
