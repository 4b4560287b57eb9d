/*
 * Loads PNG images with the format named and detection off, so QImageReader decodes each one as
 * PNG and probes no other format; pngIcon adds one pixmap per size whose file decodes, and
 * fusionGroupBoxFrame reads one fixed Qt resource path.
 */
#include "startupimages.h"

#include <QImageReader>
#include <QPixmap>

namespace tessora {
namespace {

QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QIcon pngIcon(const QString &pattern, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        const QImage image = readPng(pattern.arg(size));
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QPixmap fusionGroupBoxFrame()
{
    return QPixmap::fromImage(
        readPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")));
}

} // namespace tessora
