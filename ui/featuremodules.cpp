/*
 * Loads optional feature modules as Qt plug-ins and casts their entry objects to the interfaces
 * the window uses. load tries the module folder relative to the program's directory, then the bare
 * name, and reports why it failed. loadAs adds the interface check. frontierChartImage paints the
 * chart module's output on a white image.
 */
#include "featuremodules.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPluginLoader>

namespace tessora::featureModules {
namespace {

template <class Interface> Interface *loadAs(const QString &name, QString *error)
{
    QObject *entry = load(name, error);
    if (!entry)
        return nullptr;
    auto *module = qobject_cast<Interface *>(entry);
    // A module that loads but lacks the interface gives nullptr with its own reason.
    if (!module && error)
        *error = QStringLiteral("模块 %1 的接口不符").arg(name);
    return module;
}

} // namespace

QObject *load(const QString &name, QString *error)
{
    // A loader resolves the file (suffix and all) when given its name; an
    // empty file name means there is none. A relative name is looked for in
    // Qt's plug-in folders.
    const QString besideThePrograms = QDir(QCoreApplication::applicationDirPath())
                                          .filePath(QStringLiteral("../" TESSORA_MODULE_DIR "/"));
    // The not-found reason stays unless a candidate resolves and then fails to load; that
    // failure's message replaces it.
    QString reason = QStringLiteral("找不到模块 %1").arg(name);
    for (const QString &candidate : {besideThePrograms + name, name}) {
        QPluginLoader loader(candidate);
        if (loader.fileName().isEmpty())
            continue;
        if (QObject *entry = loader.instance())
            return entry;
        reason = QStringLiteral("无法载入模块 %1：%2").arg(name, loader.errorString());
    }
    if (error)
        *error = reason;
    return nullptr;
}

FrontierChartModule *frontierChart(QString *error)
{
    return loadAs<FrontierChartModule>(QStringLiteral("tessora-chart"), error);
}

PrintModule *print(QString *error)
{
    return loadAs<PrintModule>(QStringLiteral("tessora-print"), error);
}

WorkbookModule *workbook(QString *error)
{
    return loadAs<WorkbookModule>(QStringLiteral("tessora-workbook"), error);
}

QImage frontierChartImage(const FrontierChartData &data, const QSize &size, QString *error)
{
    FrontierChartModule *module = frontierChart(error);
    if (!module)
        return {};
    // The image is filled before painting, so the module draws over white.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    module->paint(painter, QRectF(QPointF(0, 0), QSizeF(size)), data);
    return image;
}

} // namespace tessora::featureModules
