#pragma once

#include "project.h"

#include <string>

namespace tessora {
struct Assessment;
}

// The calculation sheet as a PDF file, for tessora-calc --pdf. False, with
// the reason, when it cannot be written (or the build has no window library).
bool writeSheetPdf(const std::string &path, const tessora::Assessment &assessment,
                   const tessora::ProjectDetails &details, const std::string &scheme,
                   std::string &error);
