#include "sheetoutput.h"

// A build without the window library has no PDF engine.
bool writeSheetPdf(const std::string &, const tessora::Assessment &,
                   const tessora::ProjectDetails &, const std::string &, std::string &error)
{
    error = "PDF export is not part of this build";
    return false;
}
