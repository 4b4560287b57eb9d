#pragma once

#include "project.h"

#include <QtPlugin>

#include <optional>
#include <string>

namespace tessora {

struct Assessment;

// What the workbook module (libxlsxwriter, and through it OpenSSL's crypto
// library) offers. It is loaded at the first Excel export, so that starting
// the window maps none of those libraries.
class WorkbookModule
{
public:
    virtual ~WorkbookModule() = default;
    // Writes the .xlsx workbook; the reason, in Chinese, when it could not.
    virtual std::optional<std::string> write(const std::string &path, const Assessment &assessment,
                                             const ProjectDetails &details,
                                             const std::string &scheme) = 0;
};

} // namespace tessora

#define TESSORA_WORKBOOK_MODULE_IID "org.tessora.WorkbookModule/1"
Q_DECLARE_INTERFACE(tessora::WorkbookModule, TESSORA_WORKBOOK_MODULE_IID)
