#include "startupimages.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

namespace tessora {
namespace {

QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// A number as QPixmap::load writes it into its cache keys: byte by byte in
// memory order, the low hex digit first.
template <typename T> QString keyDigits(T value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    QString text;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        const auto byte = static_cast<unsigned>((value >> (8 * i)) & 0xff);
        text += QLatin1Char(kDigits[byte & 0xf]);
        text += QLatin1Char(kDigits[byte >> 4]);
    }
    return text;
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

void preloadGroupBoxFrame()
{
    const QFileInfo frame(
        QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
    if (!frame.exists())
        return;
    const QImage image = readPng(frame.filePath());
    if (image.isNull())
        return;
    // The key of QPixmap::load: path, modification time, size and pixel type
    // (0, a pixmap). Should it ever differ, the frame is loaded as before.
    const QString key = QStringLiteral("qt_pixmap") + frame.absoluteFilePath() +
                        keyDigits(static_cast<quint32>(frame.lastModified().toSecsSinceEpoch())) +
                        keyDigits(static_cast<quint64>(frame.size())) + keyDigits(quint32{0});
    QPixmapCache::insert(key, QPixmap::fromImage(image));
}

} // namespace tessora
