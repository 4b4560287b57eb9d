// What the window does at start. It asks no image-format plug-in whether it
// reads an image, so none of them (each a shared library to map and relocate)
// is loaded before the first paint; nor does it map the libraries of the
// features it loads on first use. The style that makes this so changes no
// pixel, and the places it gives grid cells without measuring their text are
// the base style's.
#include "formdriver.h"

#include "applicationstyle.h"
#include "startupimages.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

// nothingLoadedAtStart must run before any step that loads an image the usual way, since its first
// check expects no image plug-in mapped; it loads one on purpose only at its end.
// styleLooksTheSame leaves the base style as the application's, so the slots after it build their
// own ApplicationStyle over Fusion.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void nothingLoadedAtStart();
    void styleLooksTheSame();
    void cellLayoutIsTheBaseStyles_data();
    void cellLayoutIsTheBaseStyles();
    void groupBoxFrameIsFusions_data();
    void groupBoxFrameIsFusions();
    void cellTextIsFusions_data();
    void cellTextIsFusions();
};

namespace {

// The shared objects mapped into this process whose path holds `part`.
QStringList loadedLibraries(const QByteArray &part)
{
    // Each line of /proc/self/maps ends with the mapped file's path after its last space. A
    // library is mapped once per segment, hence removeDuplicates. A file that cannot be opened
    // gives an empty list, which callers would read as nothing loaded.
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

// %1 takes a pixel size, giving paths to Qt's built-in images, so the test ships no image of its
// own.
const QString kQtImage =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/standardbutton-apply-%1.png");

// The toolbar extension icon as a 16 × 16 image, compared between the application style and its
// base.
QImage extensionIcon(const QStyle &style)
{
    return style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
        .pixmap(QSize(16, 16))
        .toImage();
}

// What `paint` draws on white through the application's style and through
// its base: the same, and more than white.
template <typename Paint>
void expectBaseStylesPixels(const tessora::ApplicationStyle &style, QSize size, Paint paint)
{
    // Both renders start from the same white image in the same format, so any pixel difference
    // comes from the style alone.
    const auto draw = [&](const QStyle &drawing) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(drawing, painter);
        return image;
    };
    const QImage expected = draw(*style.baseStyle());
    QCOMPARE(draw(style), expected);
    // Without this check, two styles that both drew nothing would compare equal and pass.
    QImage blank(size, expected.format());
    blank.fill(Qt::white);
    QVERIFY(expected != blank);
}

// A cell of `view` as a grid paints it: its text in `font`, filling it.
QStyleOptionViewItem gridCell(const QTableView &view, const QRect &rect, const QString &text,
                              const QFont &font)
{
    // initFrom takes the state, direction, palette and font from the view; rect, font and text are
    // then set for this one cell.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.rect = rect;
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.text = text;
    option.showDecorationSelected = true;
    // HasDisplay is set only for non-empty text, so the empty-text rows exercise a cell with no
    // text element.
    if (!text.isEmpty())
        option.features |= QStyleOptionViewItem::HasDisplay;
    return option;
}

} // namespace

void StartupTest::initTestCase()
{
    // Without /proc/self/maps every loadedLibraries call is empty and each check would pass
    // without testing anything, so the whole test is skipped.
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("the loaded libraries are read from /proc/self/maps");
    // As the program's main does, before any widget.
    tessora::ApplicationStyle::install();
}

// Order matters here. First no plug-in is mapped. Then Qt's PNGs are read for three sizes, the 999
// file being skipped. Then a whole form is painted. Last, an ordinary QPixmap load maps the
// plug-ins, which shows the check can see them.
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
        // Each entry is a substring of a library path; any match puts the offending paths in the
        // failure message.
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
    // The style installed in initTestCase must still be the application's; its base style's name
    // lets the same look be rebuilt without it.
    auto *startup = qobject_cast<tessora::ApplicationStyle *>(QApplication::style());
    QVERIFY(startup);
    const QString baseName = startup->baseStyle()->name();
    QVERIFY(!baseName.isEmpty());
    const QImage deferredIcon = extensionIcon(*startup);
    QImage withApplicationStyle;
    {
        // This form is destroyed before the style changes, so the second form is built and painted
        // under the base style alone.
        FormDriver d;
        withApplicationStyle = d.form().grab().toImage();
    }
    // The base style stays in place for the remaining slots.
    QApplication::setStyle(QStyleFactory::create(baseName));
    QVERIFY(!qobject_cast<tessora::ApplicationStyle *>(QApplication::style()));
    QVERIFY(!deferredIcon.isNull());
    QCOMPARE(deferredIcon, extensionIcon(*QApplication::style()));
    FormDriver d;
    QCOMPARE(withApplicationStyle, d.form().grab().toImage());
}

// Four decoration positions × three cells give 12 rows. The narrow 12 × 9 cell is smaller than any
// of the texts.
void StartupTest::cellLayoutIsTheBaseStyles_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QRect>("cell");
    using Item = QStyleOptionViewItem;
    for (const auto &[name, position] : {std::pair{"left", Item::Left},
                                         {"right", Item::Right},
                                         {"top", Item::Top},
                                         {"bottom", Item::Bottom}}) {
        QTest::addRow("%s, ltr", name) << int(position) << Qt::LeftToRight << QRect(10, 20, 80, 24);
        QTest::addRow("%s, rtl", name) << int(position) << Qt::RightToLeft << QRect(10, 20, 80, 24);
        QTest::addRow("%s, narrow", name) << int(position) << Qt::LeftToRight << QRect(3, 4, 12, 9);
    }
}

void StartupTest::cellLayoutIsTheBaseStyles()
{
    QFETCH(int, position);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QRect, cell);
    // Its own over Fusion, whose placing of cells it repeats.
    tessora::ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QTableView view;
    QFont large = view.font();
    large.setPointSize(large.pointSize() * 2);
    // 2 fonts × 3 texts × 3 alignments × 2 wrap settings give 36 options. With 4 sub-elements
    // each, that is 144 rectangle comparisons per data row. The large font doubles the point size.
    for (const QFont &font : {view.font(), large})
        for (const QString &text : {QString(), QStringLiteral("12.50"),
                                    QStringLiteral("预制叠合楼板、预制楼梯、预制阳台板")})
            for (const Qt::Alignment alignment :
                 {Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter),
                  Qt::Alignment(Qt::AlignRight | Qt::AlignTop), Qt::Alignment(Qt::AlignCenter)})
                for (const bool wrap : {false, true}) {
                    QStyleOptionViewItem option = gridCell(view, cell, text, font);
                    option.direction = direction;
                    option.displayAlignment = alignment;
                    option.decorationPosition = QStyleOptionViewItem::Position(position);
                    if (wrap)
                        option.features |= QStyleOptionViewItem::WrapText;
                    for (const QStyle::SubElement element :
                         {QStyle::SE_ItemViewItemCheckIndicator, QStyle::SE_ItemViewItemDecoration,
                          QStyle::SE_ItemViewItemText, QStyle::SE_ItemViewItemFocusRect})
                        QCOMPARE(style.subElementRect(element, &option, &view),
                                 style.baseStyle()->subElementRect(element, &option, &view));
                }
}

// The four kinds of box differ in the margin above the frame: titled, untitled, checkable without
// a title, and no widget passed at all.
void StartupTest::groupBoxFrameIsFusions_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("withWidget");
    QTest::newRow("titled") << QStringLiteral("推荐装配式比例：") << false << true;
    QTest::newRow("bare") << QString() << false << true;
    QTest::newRow("checkable, untitled") << QString() << true << true;
    QTest::newRow("no widget") << QString() << false << false;
}

// The frame drawn from the image decoded once is Fusion's, pixel for pixel,
// with the margin above it for each kind of box.
void StartupTest::groupBoxFrameIsFusions()
{
    QFETCH(QString, title);
    QFETCH(bool, checkable);
    QFETCH(bool, withWidget);
    tessora::ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QGroupBox box(title);
    box.setCheckable(checkable);
    box.resize(200, 90);
    QStyleOptionFrame frame;
    frame.initFrom(&box);
    // The 190 × 80 frame starts at (5, 4) inside a 200 × 90 image, so all four edges are drawn
    // within it.
    frame.rect = QRect(5, 4, 190, 80);
    expectBaseStylesPixels(style, box.size(), [&](const QStyle &drawing, QPainter &painter) {
        // Passing nullptr drives the path where the style cannot consult the box itself.
        drawing.drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter,
                              withWidget ? &box : nullptr);
    });
}

// Rows default to a 90 × 24 cell, enabled and active, left to right, unwrapped and unclipped.
// "inactive" drops State_Active, and "disabled" sets no state at all.
void StartupTest::cellTextIsFusions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("clipped");
    const QString number = QStringLiteral("12.50");
    const QString name = QStringLiteral("预制楼梯");
    const QString longName = QStringLiteral("预制叠合楼板、预制楼梯、预制阳台板、预制空调板");
    const QString twoLines =
        QStringLiteral("预制楼梯") + QChar::LineSeparator + QStringLiteral("12.50");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const int normal = QStyle::State_Enabled | QStyle::State_Active;
    const auto row = [&](const char *tag, const QString &text, Qt::Alignment alignment,
                         QSize size = QSize(90, 24),
                         int state = QStyle::State_Enabled | QStyle::State_Active,
                         bool wrap = false, Qt::LayoutDirection direction = Qt::LeftToRight,
                         bool clipped = false) {
        QTest::newRow(tag) << text << alignment << size << state << wrap << direction << clipped;
    };
    row("number", number, right);
    row("name", name, left);
    row("centred", name, Qt::AlignCenter);
    row("top", name, Qt::AlignLeft | Qt::AlignTop, QSize(90, 40));
    row("bottom", name, Qt::AlignRight | Qt::AlignBottom, QSize(90, 40));
    // A 9 px cell is shorter than one line of text, so the text overflows it.
    row("too tall for the cell", name, left, QSize(90, 9));
    row("elided", longName, left);
    row("two lines, both fit", twoLines, left, QSize(90, 60));
    // Two lines separated by QChar::LineSeparator: 60 px holds both, 24 px holds one.
    row("two lines, one fits", twoLines, left, QSize(90, 24));
    row("two lines at the top, one fits", twoLines, Qt::AlignLeft | Qt::AlignTop, QSize(90, 24));
    row("wrapped", longName, left, QSize(90, 80), normal, true);
    row("right to left", name, left, QSize(90, 24), normal, false, Qt::RightToLeft);
    row("selected", number, right, QSize(90, 24), normal | QStyle::State_Selected);
    row("inactive", number, right, QSize(90, 24), QStyle::State_Enabled | QStyle::State_Selected);
    row("disabled", number, right, QSize(90, 24), QStyle::State_None);
    row("focused", number, right, QSize(90, 24), normal | QStyle::State_HasFocus);
    row("clipped", name, left, QSize(90, 24), normal, false, Qt::LeftToRight, true);
}

// A cell's text drawn from the layout that found it fits is what Fusion
// draws, and a cell it does not fit is drawn by Fusion as ever.
void StartupTest::cellTextIsFusions()
{
    QFETCH(QString, text);
    QFETCH(Qt::Alignment, alignment);
    QFETCH(QSize, size);
    QFETCH(int, state);
    QFETCH(bool, wrap);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, clipped);
    tessora::ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QTableView view;
    // The cell sits at (6, 5), and the image is the size plus (12, 10). With the default size that
    // is 6 + 90 + 6 = 102 by 5 + 24 + 5 = 34, leaving a white margin on every side.
    QStyleOptionViewItem option = gridCell(view, QRect(QPoint(6, 5), size), text, view.font());
    option.state = QStyle::State(state);
    option.direction = direction;
    option.displayAlignment = alignment;
    if (wrap)
        option.features |= QStyleOptionViewItem::WrapText;
    expectBaseStylesPixels(
        style, size + QSize(12, 10), [&](const QStyle &drawing, QPainter &painter) {
            if (clipped)
                painter.setClipRect(QRect(0, 0, 40, 20));
            drawing.drawControl(QStyle::CE_ItemViewItem, &option, &painter, &view);
        });
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
