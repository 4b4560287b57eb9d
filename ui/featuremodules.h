#pragma once

#include "frontierchartmodule.h"
#include "printmodule.h"
#include "workbookmodule.h"

#include <QString>

class QImage;
class QObject;
class QSize;

namespace tessora {

// The window's large features come as modules loaded on first use (see
// FrontierChartModule, PrintModule and WorkbookModule). A module is looked for in
// <prefix>/lib/tessora beside the programs (the build tree has the same
// layout), then in Qt's plug-in folders, QT_PLUGIN_PATH among them, as every
// Qt plug-in is. Once loaded it stays for the life of the process.
namespace featureModules {

// The module's entry object, or nullptr with the reason in `error`.
QObject *load(const QString &name, QString *error);

// nullptr with the reason in `error` when the module is missing or broken.
FrontierChartModule *frontierChart(QString *error = nullptr);
PrintModule *print(QString *error = nullptr);
WorkbookModule *workbook(QString *error = nullptr);

// The chart drawn on white, or a null image with the reason in `error`.
QImage frontierChartImage(const FrontierChartData &data, const QSize &size,
                          QString *error = nullptr);

} // namespace featureModules
} // namespace tessora
