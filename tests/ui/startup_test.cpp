// What the window does at start. It asks no image-format plug-in whether it
// reads an image, so none of them (each a shared library to map and relocate)
// is loaded before the first paint.
#include "formdriver.h"

#include "startupimages.h"

#include <QFile>
#include <QPixmap>
#include <QTest>

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void noImagePlugInAtStart();
};

namespace {

// The image-format plug-ins mapped into this process.
QStringList loadedImagePlugIns()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            found << QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1));
    found.removeDuplicates();
    return found;
}

const QString kQtImage =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-%1.png");

} // namespace

void StartupTest::noImagePlugInAtStart()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("the loaded libraries are read from /proc/self/maps");
    QVERIFY(loadedImagePlugIns().isEmpty());
    // Qt's own images of three sizes; the fourth file does not exist.
    const QIcon icon = tessora::pngIcon(kQtImage, {16, 32, 128, 999});
    const QList<QSize> sizes = icon.availableSizes();
    QCOMPARE(sizes.size(), 3);
    for (const QSize &size : sizes)
        QVERIFY(!icon.pixmap(size).isNull());
    {
        FormDriver d;
        QVERIFY(!d.form().grab().isNull()); // every widget painted, group boxes too
        const QStringList loaded = loadedImagePlugIns();
        QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(QLatin1Char(' '))));
    }
    // An image loaded the usual way asks them all, and the check sees it.
    QVERIFY(!QPixmap(kQtImage.arg(16)).isNull());
    QVERIFY(!loadedImagePlugIns().isEmpty());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
