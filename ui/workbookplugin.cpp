#include "workbookplugin.h"

#include "workbookexport.h"

namespace tessora {

// The error becomes a message here: an exception's type is not shared across
// the module's edge.
std::optional<std::string> WorkbookPlugin::write(const std::string &path,
                                                 const Assessment &assessment,
                                                 const ProjectDetails &details,
                                                 const std::string &scheme)
{
    try {
        writeWorkbook(path, assessment, details, scheme);
    } catch (const ExportError &e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace tessora
