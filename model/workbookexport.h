#pragma once

#include "project.h"

#include <stdexcept>
#include <string>

namespace tessora {

struct Assessment;

// An export that could not be written; the message says why, in Chinese.
class ExportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The calculation as an .xlsx workbook with one sheet: the project details,
// the statistics table with its bands and group rows and the results, as
// numbers with number formats (percent points keep a literal "%"), and the
// target check.
void writeWorkbook(const std::string &path, const Assessment &assessment,
                   const ProjectDetails &details, const std::string &scheme);

} // namespace tessora
