#pragma once

#include "workbookmodule.h"

#include <QObject>

namespace tessora {

// The workbook module's entry: the window writes workbooks only through this.
class WorkbookPlugin : public QObject, public WorkbookModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TESSORA_WORKBOOK_MODULE_IID)
    Q_INTERFACES(tessora::WorkbookModule)

public:
    std::optional<std::string> write(const std::string &path, const Assessment &assessment,
                                     const ProjectDetails &details,
                                     const std::string &scheme) override;
};

} // namespace tessora
