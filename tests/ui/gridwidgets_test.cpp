/*
 * Checks the grid pieces of the form one by one. The three table adapters must pass Qt's model
 * tester, write to their tables, report changes and give the right flags and alignments. The
 * banded header's bands must follow their columns, the selection grid's category cells must merge
 * runs of equal rows, and each column object must name its item and width. RatioSpinBox parsing,
 * stepping and round trips are checked along with money display in several locales. The project's
 * own GroupBox, RadioButton and LayoutFence must paint, take clicks and lay out exactly as Qt's
 * own widgets or a column without the fence do, compared pixel by pixel or position by position.
 */
#include "formdriver.h"

#include "bandedheaderview.h"
#include "cellvariant.h"
#include "gridcolumn.h"
#include "groupbox.h"
#include "itemroles.h"
#include "layoutfence.h"
#include "mergedcellstableview.h"
#include "radiobutton.h"
#include "ratiospinbox.h"
#include "resultsmodel.h"
#include "scheme.h"
#include "selectionmodel.h"
#include "statisticsmodel.h"

#include <QAbstractItemModelTester>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>

using namespace tessora;

class GridWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void adaptersPassTheModelTester();
    void adaptersReadThroughAndReportChanges();
    void statisticsModelFlags();
    void resultsLabelsAlignRight();
    void bandedHeader();
    void bandFollowsResizedColumns();
    void mergedCategoryCells();
    void columnObjectsNameTheirItems();
    void ratioSpinBox_data();
    void ratioSpinBox();
    void ratioSpinSteps();
    void moneyIsYuanInEveryLocale_data();
    void moneyIsYuanInEveryLocale();
    void groupBoxRepaintsLikeQt_data();
    void groupBoxRepaintsLikeQt();
    void radioButtonTakesClicksWhereQtDoes_data();
    void radioButtonTakesClicksWhereQtDoes();
    void layoutFencePlacesLikeNoFence_data();
    void layoutFencePlacesLikeNoFence();
};

void GridWidgetsTest::adaptersPassTheModelTester()
{
    Assessment a;
    // Lenient null conversion lets the level changes below run without stopping on empty cells.
    a.nullConversion = NullConversion::Lenient;
    StatisticsModel statistics(a.statistics);
    SelectionModel selection(a.selection);
    ResultsModel results(a.results);
    // The testers are built before the changes below, so they check every signal each change
    // sends.
    QAbstractItemModelTester t1(&statistics,
                                QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t2(&selection, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester t3(&results, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // All six levels in turn rewrite the selection and the results while the testers watch.
    for (int level = 0; level < 6; ++level)
        ApplyRecommendedLevel(a, level);
    setItemEnabled(a, 3, false);
    setSelectedRatio(a, 3, CellValue());
    // A category change regroups the statistics rows.
    a.statistics.setCell(4, StatisticsTable::Category, CellValue::text(u"外维护结构Z2"));
    // After the category change, the second group holds three records, and record 4 sits under it.
    QCOMPARE(statistics.rowCount(statistics.index(1, 0)), 3);
    QCOMPARE(statistics.indexOfRecord(4, 0).parent().row(), 1);
}

void GridWidgetsTest::adaptersReadThroughAndReportChanges()
{
    Assessment a;
    SelectionModel selection(a.selection);
    QSignalSpy changed(&selection, &QAbstractItemModel::dataChanged);
    a.selection.setCell(6, SelectionTable::Ratio, CellValue::integer(85));
    // One change to a table sends exactly one dataChanged, at model column 3 for
    // SelectionTable::Ratio.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed[0][0].toModelIndex(), selection.index(6, 3));
    QCOMPARE(selection.index(6, 3).data().toString(), QStringLiteral("85%"));
    QCOMPARE(selection.index(6, 3).data(Qt::EditRole).toDouble(), 85.0);
    // An empty ratio has no edit value at all, not a zero.
    QVERIFY(!selection.index(5, 3).data(Qt::EditRole).isValid());

    // Writes through the adapter go to the table and raise no calculation.
    QVERIFY(selection.setData(selection.index(5, 3), 12.5));
    QCOMPARE(a.selection.cell(5, SelectionTable::Ratio).floatValue(), 12.5);
    QVERIFY(a.statistics.cell(5, StatisticsTable::Ratio).isNull());
    QVERIFY(selection.setData(selection.index(5, 3), QVariant()));
    QVERIFY(a.selection.cell(5, SelectionTable::Ratio).isNull());
    // The check box writes the Enabled item through the check-state role.
    QVERIFY(selection.setData(selection.index(5, 2), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(a.selection.cell(5, SelectionTable::Enabled).booleanValue());
    // The same cell refuses a plain edit value.
    QVERIFY(!selection.setData(selection.index(5, 2), 1.0, Qt::EditRole));

    StatisticsModel statistics(a.statistics);
    statistics.setLocale(QLocale(QLocale::Chinese, QLocale::China));
    QSignalSpy statisticsChanged(&statistics, &QAbstractItemModel::dataChanged);
    a.statistics.setCell(7, StatisticsTable::Increment, CellValue::real(1234.5));
    QCOMPARE(statisticsChanged.count(), 1);
    // StatisticsTable::Increment shows in model column 10 of record 7's row.
    QCOMPARE(statisticsChanged[0][0].toModelIndex(), statistics.indexOfRecord(7, 10));
    QCOMPARE(statistics.indexOfRecord(7, 10).data().toString(), QStringLiteral("¥1,234.50"));
}

void GridWidgetsTest::statisticsModelFlags()
{
    Assessment a;
    StatisticsModel model(a.statistics);
    const QModelIndex group = model.index(0, 0);
    // Top-level rows are category groups: enabled, but not selectable or editable.
    QCOMPARE(model.flags(group), Qt::ItemIsEnabled);
    QVERIFY(model.flags(model.indexOfRecord(0, 0)) & Qt::ItemIsEditable);
    // The building's own data takes edits; what the calculation fills does not.
    const QList<int> data{StatisticsTable::PartTotal, StatisticsTable::Coefficient,
                          StatisticsTable::PriceDifference};
    // Item 0, the name, is editable too (checked above); from item 1 on only the three data items
    // are.
    for (int item = 1; item < StatisticsTable::ItemCount; ++item) {
        const Qt::ItemFlags f = model.flags(model.indexOfRecord(0, item));
        QCOMPARE(bool(f & Qt::ItemIsEditable), data.contains(item));
        QVERIFY(!(f & Qt::ItemIsUserCheckable));
    }
    QCOMPARE(model.indexOfRecord(2, 1).data(Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::Unchecked);
    // An empty cell still reports an unchecked state, while its text stays empty.
    QCOMPARE(model.indexOfRecord(2, 1).data().toString(), QString());
}

void GridWidgetsTest::resultsLabelsAlignRight()
{
    Assessment a;
    ResultsModel model(a.results);
    // Columns 0, 2 and 5 hold labels; they align right so they sit against the values after them.
    for (const int item : {0, 2, 5})
        QCOMPARE(model.index(0, item).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
    for (int item = 0; item < model.columnCount(); ++item)
        QVERIFY(!(model.flags(model.index(0, item)) & Qt::ItemIsEditable));
}

void GridWidgetsTest::bandedHeader()
{
    FormDriver d;
    auto *header = qobject_cast<BandedHeaderView *>(d.statisticsView()->header());
    QVERIFY(header);
    // The header must have an even height.
    QCOMPARE(header->sizeHint().height() % 2, 0);
    for (int item = 0; item <= 5; ++item)
        QCOMPARE(header->bandCaption(item), QStringLiteral("附录B 装配式建筑预制装配率统计表"));
    for (int item = 6; item <= 10; ++item)
        QCOMPARE(header->bandCaption(item), QStringLiteral("成本指标测算表"));
    // Sections 0 to 5 share a single band, so their band rectangles are equal.
    const QRect rate = header->bandRect(0);
    QCOMPARE(header->bandRect(5), rate);
    QCOMPARE(rate.left(), header->sectionViewportPosition(0));
    QCOMPARE(rate.right() + 1, header->sectionViewportPosition(5) + header->sectionSize(5));
    // 138 + 82 + 137 + 80 + 87 + 50 and the group indent: 591 where "100.00%"
    // fits in 50 pixels; the score column grows for a wider font.
    const int widths[] = {138 + 17, 82, 137, 80, 87};
    int sum = 0;
    for (int item = 0; item < 5; ++item) {
        QCOMPARE(header->sectionSize(item), widths[item]);
        sum += widths[item];
    }
    QVERIFY(header->sectionSize(5) >= 50);
    QCOMPARE(rate.width(), sum + header->sectionSize(5));
    const QRect cost = header->bandRect(6);
    QCOMPARE(cost.left(), rate.right() + 1);
    QCOMPARE(cost.right() + 1, header->sectionViewportPosition(10) + header->sectionSize(10));
    // The category column is hidden, and a hidden section has no band.
    QVERIFY(header->bandRect(StatisticsTable::Category).isNull()); // hidden
    QCOMPARE(d.statisticsView()->model()->headerData(5, Qt::Horizontal).toString(),
             QStringLiteral("Q"));
}

void GridWidgetsTest::bandFollowsResizedColumns()
{
    FormDriver d;
    auto *header = qobject_cast<BandedHeaderView *>(d.statisticsView()->header());
    // Section 3 keeps its width of 80 here, so widening it to 100 must widen the band by exactly
    // 20.
    header->resizeSection(2, 150);
    const int before = header->bandRect(0).width();
    header->resizeSection(3, 100);
    QCOMPARE(header->bandRect(0).width(), before - 80 + 100);
    QCOMPARE(header->bandRect(6).left(), header->sectionViewportPosition(6));
    // Scrolled sideways, bands move with their columns.
    d.statisticsView()->resize(400, 300);
    // A 100-pixel offset moves section 0, and so its band, to x = -100.
    header->setOffset(100);
    QCOMPARE(header->bandRect(0).left(), header->sectionViewportPosition(0));
    QCOMPARE(header->bandRect(0).left(), -100);
}

void GridWidgetsTest::mergedCategoryCells()
{
    FormDriver d;
    QTableView *view = d.selectionView();
    // Category runs span rows 0–4, 5–6 and 7–10; column 1 never merges.
    QCOMPARE(view->rowSpan(0, 0), 5);
    QCOMPARE(view->rowSpan(5, 0), 2);
    QCOMPARE(view->rowSpan(7, 0), 4);
    QCOMPARE(view->rowSpan(0, 1), 1);
    // An edited category splits its run.
    view->model()->setData(view->model()->index(6, 0), QStringLiteral("Z9"));
    QCOMPARE(view->rowSpan(5, 0), 1);
    QCOMPARE(view->rowSpan(7, 0), 4);
    QCOMPARE(d.form().assessment().selection.cell(6, 0).textValue(), u"Z9");
}

void GridWidgetsTest::columnObjectsNameTheirItems()
{
    FormDriver d;
    // Object names do not follow item order, for example Column10 holds item 8, so each pair is
    // listed.
    const struct
    {
        const char *name;
        int item;
    } columns[] = {
        {"cxGrid1BandedTableView1Column1", 0},   {"cxGrid1BandedTableView1Column8", 7},
        {"cxGrid1BandedTableView1Column10", 8},  {"cxGrid1BandedTableView1Column12", 10},
        {"cxGrid1BandedTableView1Column13", 11}, {"cxGrid2TableView1Column4", 3},
        {"cxGrid3TableView1Column10", 9},
    };
    for (const auto &c : columns) {
        auto *column = d.form().findChild<GridColumn *>(QString::fromUtf8(c.name));
        QVERIFY2(column, c.name);
        QCOMPARE(column->item(), c.item);
    }
    QCOMPARE(d.selectionView()->columnWidth(3), 89);
    QCOMPARE(d.resultsView()->columnWidth(8), 105);
}

namespace {

// What a spin box's text reads as; a text that is no ratio reads as "refused".
QVariant readRatio(const RatioSpinBox &spin)
{
    // ratio() returns nullopt when the text is no ratio, and an invalid QVariant when the box is
    // empty.
    return spin.ratio().value_or(QVariant(QStringLiteral("refused")));
}

} // namespace

void GridWidgetsTest::ratioSpinBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("ratio");
    QTest::newRow("whole") << "45" << QVariant(45.0);
    QTest::newRow("decimals") << "33.33" << QVariant(33.33);
    QTest::newRow("percent sign") << "30%" << QVariant(30.0);
    QTest::newRow("empty") << "" << QVariant();
    QTest::newRow("maximum") << "100" << QVariant(100.0);
    QTest::newRow("tiny") << "0.00001" << QVariant(0.00001);
    // Values this small have to appear in full decimals; the round trip later checks that no
    // exponent is written.
    QTest::newRow("tinier") << "0.000000000000000004" << QVariant(0.000000000000000004);
    QTest::newRow("above 100") << "101" << QVariant(QStringLiteral("refused"));
    QTest::newRow("letters") << "4a" << QVariant(QStringLiteral("refused"));
}

void GridWidgetsTest::ratioSpinBox()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, ratio);
    RatioSpinBox spin;
    // Starting from 12 makes the clearing keys below take effect before the typed text.
    spin.setRatio(12.0);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    QLineEdit *line = spin.findChild<QLineEdit *>();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, typed);
    QTest::keyClick(line, Qt::Key_Return);
    // Every key stays in the text, whether or not it makes a ratio.
    QCOMPARE(spin.text(), typed);
    QCOMPARE(readRatio(spin), ratio);
    int pos = 0;
    QString text = spin.text();
    // Acceptable only when the text reads as a ratio, otherwise Intermediate and never Invalid,
    // which is why refused keys stay in the text.
    QCOMPARE(spin.validate(text, pos),
             spin.ratio() ? QValidator::Acceptable : QValidator::Intermediate);
    if (!spin.ratio())
        return;
    // What the box shows for the value reads back as exactly the same value.
    spin.setRatio(ratio);
    // isShowing must accept the text the box wrote for this exact value.
    QVERIFY(spin.isShowing(ratio));
    QCOMPARE(readRatio(spin), ratio);
    QVERIFY(!spin.text().contains(QLatin1Char('e')));
}

void GridWidgetsTest::ratioSpinSteps()
{
    RatioSpinBox spin;
    QCOMPARE(readRatio(spin), QVariant());
    QCOMPARE(spin.text(), QString());
    // An empty box steps from 0, so +1 gives 1.
    spin.stepBy(1);
    QCOMPARE(readRatio(spin), QVariant(1.0));
    // Steps clamp to 0..100: 1 − 5 gives 0 and 95 + 10 gives 100.
    spin.stepBy(-5);
    QCOMPARE(readRatio(spin), QVariant(0.0)); // never below 0, never back to empty
    spin.setRatio(95.0);
    spin.stepBy(10);
    QCOMPARE(readRatio(spin), QVariant(100.0));
    spin.setRatio(QVariant());
    spin.stepBy(-10);
    QCOMPARE(readRatio(spin), QVariant(0.0));
    spin.setRatio(33.33);
    spin.stepBy(10);
    // Compared with the double sum 33.33 + 10, so the step adds without rounding to the display.
    QCOMPARE(readRatio(spin), QVariant(33.33 + 10));
    // A text that is no ratio is not stepped into one: it is refused.
    QSignalSpy refused(&spin, &RatioSpinBox::stepRefused);
    spin.show();
    QVERIFY(QTest::qWaitForWindowExposed(&spin));
    QLineEdit *line = spin.findChild<QLineEdit *>();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    // Replaces the 43.33 with 150, which is above the maximum and so no ratio.
    QTest::keyClicks(line, QStringLiteral("150"));
    QTest::keyClick(&spin, Qt::Key_Down);
    QCOMPARE(spin.text(), QStringLiteral("150"));
    // The down arrow leaves the text as typed and sends stepRefused exactly once.
    QCOMPARE(refused.count(), 1);
}

void GridWidgetsTest::moneyIsYuanInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    // The desktop's language gives the separators, never the currency sign.
    QTest::newRow("en_US") << "en_US" << 680.3149 << "¥680.31";
    QTest::newRow("en_US thousands") << "en_US" << 2697.39 << "¥2,697.39";
    // German writes '.' for thousands and ',' for decimals, and the yuan sign still leads.
    QTest::newRow("de_DE") << "de_DE" << 2697.39 << "¥2.697,39";
    QTest::newRow("de_DE millions") << "de_DE" << 1234567.891 << "¥1.234.567,89";
    QTest::newRow("C") << "C" << 2697.39 << "¥2,697.39";
    QTest::newRow("zh_CN") << "zh_CN" << 2697.39 << "¥2,697.39";
    // The minus goes before the yuan sign.
    QTest::newRow("negative") << "de_DE" << -5.0 << "-¥5,00";
    // An exact half rounds away from zero, as tessora-calc rounds it.
    QTest::newRow("half") << "en_US" << 0.125 << "¥0.13";
    // −0.001 rounds to zero, which shows without a minus.
    QTest::newRow("no -0") << "en_US" << -0.001 << "¥0.00";
}

void GridWidgetsTest::moneyIsYuanInEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(double, amount);
    QFETCH(QString, text);
    // displayText takes the locale only for separators.
    QCOMPARE(displayText(CellValue::real(amount), DisplayFormat::Currency, QLocale(locale)), text);
}

void GridWidgetsTest::groupBoxRepaintsLikeQt_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("flat");
    QTest::addColumn<QRect>("exposed");
    // Fusion draws the frame from an image below a margin of its own; the
    // Windows style draws lines, broken where the title is.
    for (const char *style : {"Fusion", "Windows"}) {
        // Each row renders the 260×120 box and exposes only the given rectangle.
        QTest::addRow("%s, all", style) << style << false << false << QRect(0, 0, 260, 120);
        QTest::addRow("%s, below the title", style)
            << style << false << false << QRect(10, 40, 120, 30);
        QTest::addRow("%s, the frame's edges", style)
            << style << false << false << QRect(0, 30, 260, 90);
        QTest::addRow("%s, across the title", style)
            << style << false << false << QRect(4, 2, 60, 40);
        // A region one pixel high at the very top.
        QTest::addRow("%s, title's last row", style)
            << style << false << false << QRect(0, 0, 260, 1);
        QTest::addRow("%s, checkable, all", style)
            << style << true << false << QRect(0, 0, 260, 120);
        QTest::addRow("%s, checkable, below", style)
            << style << true << false << QRect(0, 50, 260, 40);
        QTest::addRow("%s, flat, below", style) << style << false << true << QRect(0, 30, 260, 90);
    }
}

// A part of the box repainted by itself (as when a button in it changes)
// gives the pixels Qt's own group box gives there, title or no title.
void GridWidgetsTest::groupBoxRepaintsLikeQt()
{
    QFETCH(QString, style);
    QFETCH(bool, checkable);
    QFETCH(bool, flat);
    QFETCH(QRect, exposed);
    // The style is declared before both boxes, so it is destroyed after them.
    const std::unique_ptr<QStyle> drawing(QStyleFactory::create(style));
    QVERIFY(drawing);
    const auto paint = [&](QGroupBox &box) {
        box.setStyle(drawing.get());
        box.setCheckable(checkable);
        box.setFlat(flat);
        auto *layout = new QVBoxLayout(&box);
        layout->addWidget(new QRadioButton(QStringLiteral("45%"), &box));
        box.resize(260, 120);
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        // Magenta marks pixels the render leaves untouched; they must match in both images.
        image.fill(Qt::magenta);
        // Only the exposed region is painted, as when just a part of the box is repainted.
        box.render(&image, QPoint(), QRegion(exposed));
        return image;
    };
    const QString title = QStringLiteral("推荐装配式比例：");
    QGroupBox qt(title);
    tessora::GroupBox ours(title);
    const QImage expected = paint(qt);
    QCOMPARE(paint(ours), expected);
    // The part drawn holds more than the background the box was given.
    QImage blank(expected.size(), expected.format());
    blank.fill(Qt::magenta);
    // A drawing that painted nothing would match trivially, so the region must hold more than
    // magenta.
    QVERIFY(expected != blank);
}

void GridWidgetsTest::radioButtonTakesClicksWhereQtDoes_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("as made") << QString();
    QTest::newRow("resized") << QStringLiteral("resize");
    QTest::newRow("larger font") << QStringLiteral("font");
    QTest::newRow("right to left") << QStringLiteral("rtl");
    QTest::newRow("new caption") << QStringLiteral("text");
}

// After each change that moves the caption, the button takes clicks at the
// points Qt's own radio button takes them, having measured before the change.
void GridWidgetsTest::radioButtonTakesClicksWhereQtDoes()
{
    QFETCH(QString, change);
    const auto hits = [&](QRadioButton &button) {
        button.resize(120, 24);
        // The 140×30 map reaches past the 120×24 button, so points outside it, which must not
        // press it, are tested as well.
        QImage map(140, 30, QImage::Format_Mono);
        const auto press = [&] {
            map.fill(0);
            for (int y = 0; y < map.height(); ++y)
                for (int x = 0; x < map.width(); ++x) {
                    QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, y), QPointF(x, y),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    // Resets the pressed state so each pixel is judged on its own press.
                    button.setDown(false);
                    QApplication::sendEvent(&button, &event);
                    // A set bit means a press at that point made the button down.
                    map.setPixel(x, y, button.isDown() ? 1 : 0);
                }
        };
        // Measuring first makes the button place its caption before the change, so the second pass
        // shows whether that place is updated.
        press(); // measures the place before the change
        if (change == QLatin1String("resize"))
            button.resize(60, 30);
        else if (change == QLatin1String("font"))
            button.setFont(QFont(button.font().family(), 20));
        else if (change == QLatin1String("rtl"))
            button.setLayoutDirection(Qt::RightToLeft);
        else if (change == QLatin1String("text"))
            button.setText(QStringLiteral("推荐装配式比例"));
        // The map after the change is the one returned and compared.
        press();
        return map;
    };
    QRadioButton qt(QStringLiteral("45%"));
    RadioButton ours(QStringLiteral("45%"));
    const QImage expected = hits(qt);
    QCOMPARE(hits(ours), expected);
    // The place is something, not all.
    QImage none(expected.size(), expected.format());
    none.fill(0);
    // Neither all empty nor all hit, so the comparison means something.
    QVERIFY(expected != none);
    none.fill(1);
    QVERIFY(expected != none);
}

namespace {

// The room under the button; counts the times the column is laid out.
struct CountingStretch : QSpacerItem
{
    int count = 0;
    // Expanding vertically takes the room left under the button.
    CountingStretch() : QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding) {}
    void setGeometry(const QRect &rect) override
    {
        // Counts each layout pass that places the column.
        ++count;
        QSpacerItem::setGeometry(rect);
    }
};

// A narrow column: a word-wrapped label, a button under it, then room.
struct LabelColumn
{
    QWidget window;
    QLabel *label = new QLabel;
    QPushButton *button = new QPushButton(QStringLiteral("达标方案…"));
    CountingStretch *stretch = new CountingStretch;

    explicit LabelColumn(bool fenced)
    {
        label->setWordWrap(true);
        label->setText(QStringLiteral("目标 50.00%：满足，余量 0.15%"));
        auto *layout = new QVBoxLayout(&window);
        if (fenced)
            layout->addWidget(new LayoutFence(label, &window));
        else
            layout->addWidget(label);
        layout->addWidget(button);
        layout->addItem(stretch);
        // The fixed width of 150 makes the label wrap.
        window.setFixedSize(150, 200);
        window.show();
        // Lets the pending layout finish before anything is measured.
        QApplication::processEvents();
    }
    // The times the column was laid out for the new text.
    int setText(const QString &text)
    {
        // Only the passes caused by the new text are counted.
        stretch->count = 0;
        label->setText(text);
        QApplication::processEvents();
        return stretch->count;
    }
    // In window coordinates, so the fenced label, one widget deeper, compares directly with the
    // plain one.
    QRect labelPlace() const { return QRect(label->mapTo(&window, QPoint()), label->size()); }
};

} // namespace

void GridWidgetsTest::layoutFencePlacesLikeNoFence_data()
{
    QTest::addColumn<QString>("text");
    // True when the new text changes the label's line count.
    QTest::addColumn<bool>("moves"); // the button moves, as the label's height changes
    // The column holds about ten of these characters in a line.
    QTest::newRow("same width, new figure")
        << QStringLiteral("目标 50.00%：满足，余量 5.15%") << false;
    QTest::newRow("one line more")
        << QStringLiteral("目标 50.00%：不满足，差 12.34%，另需三项") << true;
    QTest::newRow("one line") << QStringLiteral("目标") << true;
}

// The label and the button under it end where they would without the fence,
// and the window is laid out again only when the label's height changes.
void GridWidgetsTest::layoutFencePlacesLikeNoFence()
{
    QFETCH(QString, text);
    QFETCH(bool, moves);
    LabelColumn plain(false);
    LabelColumn fenced(true);
    QCOMPARE(fenced.labelPlace(), plain.labelPlace());
    const QRect before = fenced.button->geometry();
    // Without the fence, any new text lays the column out again.
    QVERIFY(plain.setText(text) > 0);
    const int fencedLayouts = fenced.setText(text);
    QCOMPARE(fenced.labelPlace(), plain.labelPlace());
    QCOMPARE(fenced.button->geometry(), plain.button->geometry());
    // The button moves only when the label's height changes.
    QCOMPARE(fenced.button->geometry() != before, moves);
    // With the fence, the column is laid out again only when the button has to move.
    QCOMPARE(fencedLayouts > 0, moves);
}

// Builds the application that the widgets need and runs every private slot, each _data row in
// turn.
QTEST_MAIN(GridWidgetsTest)
#include "gridwidgets_test.moc"
