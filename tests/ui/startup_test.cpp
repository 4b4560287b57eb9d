// What the window does at start. It asks no image-format plug-in whether it
// reads an image, so none of them (each a shared library to map and relocate)
// is loaded before the first paint; nor does it map the libraries of the
// features it loads on first use. The style that makes this so changes no
// pixel.
#include "formdriver.h"

#include "startupimages.h"
#include "startupstyle.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QStyleFactory>
#include <QTest>

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingLoadedAtStart();
    void styleLooksTheSame();
};

namespace {

// The shared objects mapped into this process whose path holds `part`.
QStringList loadedLibraries(const QByteArray &part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains(part))
            found << QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1));
    found.removeDuplicates();
    return found;
}

const QString kQtImage =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-%1.png");

QImage extensionIcon(const QStyle &style)
{
    return style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
        .pixmap(QSize(16, 16))
        .toImage();
}

} // namespace

void StartupTest::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("the loaded libraries are read from /proc/self/maps");
    // As the program's main does, before any widget.
    tessora::StartupStyle::install();
}

void StartupTest::nothingLoadedAtStart()
{
    QVERIFY(loadedLibraries("/imageformats/").isEmpty());
    // Qt's own images of three sizes; the fourth file does not exist.
    const QIcon icon = tessora::pngIcon(kQtImage, {16, 32, 128, 999});
    const QList<QSize> sizes = icon.availableSizes();
    QCOMPARE(sizes.size(), 3);
    for (const QSize &size : sizes)
        QVERIFY(!icon.pixmap(size).isNull());
    {
        FormDriver d;
        QVERIFY(!d.form().grab().isNull()); // every widget painted, group boxes too
        for (const QByteArray &part : {QByteArray("/imageformats/"), QByteArray("libQt6Charts"),
                                       QByteArray("libQt6PrintSupport"),
                                       QByteArray("libxlsxwriter"), QByteArray("tessora-")}) {
            const QStringList loaded = loadedLibraries(part);
            QVERIFY2(loaded.isEmpty(), qPrintable(loaded.join(QLatin1Char(' '))));
        }
    }
    // An image loaded the usual way asks them all, and the check sees it.
    QVERIFY(!QPixmap(kQtImage.arg(16)).isNull());
    QVERIFY(!loadedLibraries("/imageformats/").isEmpty());
}

void StartupTest::styleLooksTheSame()
{
    auto *startup = qobject_cast<tessora::StartupStyle *>(QApplication::style());
    QVERIFY(startup);
    const QString baseName = startup->baseStyle()->name();
    QVERIFY(!baseName.isEmpty());
    const QImage deferredIcon = extensionIcon(*startup);
    QImage withStartupStyle;
    {
        FormDriver d;
        withStartupStyle = d.form().grab().toImage();
    }
    QApplication::setStyle(QStyleFactory::create(baseName));
    QVERIFY(!qobject_cast<tessora::StartupStyle *>(QApplication::style()));
    QVERIFY(!deferredIcon.isNull());
    QCOMPARE(deferredIcon, extensionIcon(*QApplication::style()));
    FormDriver d;
    QCOMPARE(withStartupStyle, d.form().grab().toImage());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
