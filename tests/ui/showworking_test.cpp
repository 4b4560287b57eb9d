/*
 * Checks the form's show-working features: tooltips that spell out the equation behind each
 * computed cell, the copy actions of the statistics tree, the configuration grid and the results
 * grid (tab-separated text with group headings, plus HTML), the calculation sheet printed to PDF
 * and read back through pdftotext, and money shown in yuan under any display locale. Each slot
 * builds its own FormDriver and usually chooses the 45% level first so that the models hold
 * results. It then reads tooltips through Qt::ToolTipRole, or drives a view with mouse and key
 * clicks and inspects the clipboard. Expected strings are exact, so any change to rounding,
 * wording or separators in the equations or copies fails here.
 */
#include "formdriver.h"

#include "calculationsheet.h"

#include "ratioeditor.h"
#include "ratiospinbox.h"
#include "statisticsmodel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using tessora::StatisticsTable;

// Every slot builds a fresh FormDriver, but the system clipboard is shared between slots, so each
// copy test reads it straight after its own trigger.
class ShowWorkingTest : public QObject
{
    Q_OBJECT

private slots:
    void statisticsTips();
    void resultsTips();
    void emptyCellsSayWhy();
    void tipsShowPlainDecimals();
    void copySelectedRows();
    void copyAcrossGroups();
    void copySelectedCellsOfTheConfigurationGrid();
    void copyWithNothingSelectedLeavesTheClipboard();
    void copyWholeTable();
    void copyResultsRange();
    void calculationSheetPdf();
    void moneyIsYuanWhateverTheLanguage_data();
    void moneyIsYuanWhateverTheLanguage();

private:
    // Looks up an action added to the view by its object name, so a test can run a command without
    // opening a menu. It returns null when no action matches, which every caller checks with
    // QVERIFY before using the result.
    static QAction *action(QWidget *view, const char *name)
    {
        for (QAction *a : view->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
    // An index without a tooltip gives an empty string; the tests use that to assert that a cell
    // claims no equation.
    static QString tip(const QModelIndex &index) { return index.data(Qt::ToolTipRole).toString(); }
};

// At the 45% level record 3 has an 85% ratio over a 对应部分总量 of 0.92. Its usage is 85 × 0.92 ÷ 100 =
// 0.782, and its score is 75 × 0.782 ÷ 0.92 = 63.75, the same as 75 × 0.85.
void ShowWorkingTest::statisticsTips()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    tessora::StatisticsModel *m = d.statisticsModel();
    const QString q = tip(m->indexOfRecord(3, StatisticsTable::Score));
    QVERIFY2(q.contains(QStringLiteral("Q = 75 × 使用量 ÷ 对应部分总量")), qPrintable(q));
    QVERIFY2(q.contains(QStringLiteral(" ÷ 0.92 = 63.75")), qPrintable(q));
    const QString usage = tip(m->indexOfRecord(3, StatisticsTable::Usage));
    QVERIFY2(usage.contains(QStringLiteral("= 85 × 0.92 ÷ 100 = ")), qPrintable(usage));
    // Record 6 divides by the sum of two weights, 0.5 + 0.75, and its Implemented tip gives the
    // comparison that decides 是.
    const QString envelope = tip(m->indexOfRecord(6, StatisticsTable::Score));
    QVERIFY2(envelope.contains(QStringLiteral("÷ (0.5 + 0.75) = 57")), qPrintable(envelope));
    const QString flag = tip(m->indexOfRecord(6, StatisticsTable::Implemented));
    QVERIFY2(flag.contains(QStringLiteral("95 > 0：是")), qPrintable(flag));
    const QString increment = tip(m->indexOfRecord(3, StatisticsTable::Increment));
    QVERIFY2(increment.contains(QStringLiteral("单方增量 = 工程量 × 价差")), qPrintable(increment));
    // The tip keeps six decimals, 0.052394 × 2529.98 = 132.555772, while the cell and the copies
    // show the rounded ¥132.56.
    QVERIFY2(increment.contains(QStringLiteral("= 0.052394 × ¥2529.98 = ¥132.555772")),
             qPrintable(increment));
    QVERIFY(tip(m->indexOfRecord(3, StatisticsTable::Name)).isEmpty()); // not computed
}

// In the results model rows 0 to 2 are Z1 to Z3 and row 3 is the overall rate. Column 1 holds the
// scores, column 6 the weighted values and column 9 the money.
void ShowWorkingTest::resultsTips()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QAbstractItemModel *m = d.resultsView()->model();
    const QString z1 = tip(m->index(0, 1));
    QVERIFY2(z1.contains(QStringLiteral("0.4 × Q(水平板类构件(㎡)) 63.75")), qPrintable(z1));
    QVERIFY2(z1.contains(QStringLiteral("Q(剪力墙(m³或㎡))")), qPrintable(z1));
    QVERIFY2(!z1.contains(QStringLiteral("Q(柱")), qPrintable(z1)); // not implemented
    // The tip must end at the total, with nothing appended after the result.
    QVERIFY2(z1.endsWith(QStringLiteral("= 29.1")), qPrintable(z1));
    // Z3 = 0.35 × 100 + 0.25 × 0 + 0.3 × 100 + 0.1 × 0 = 35 + 30 = 65. Terms scoring 0 still
    // appear in the sum.
    const QString z3 = tip(m->index(2, 1));
    QVERIFY2(z3.contains(QStringLiteral("0.35 × Q(全装修) 100 + 0.25 × Q(卫生间、厨房) 0 + 0.3 × "
                                        "Q(干式工法楼地面) 100 + 0.1 × Q(管线分离) 0")),
             qPrintable(z3));
    QVERIFY2(z3.endsWith(QStringLiteral("= 65")), qPrintable(z3));
    // The rate is the sum of the three weighted scores: 14.55 + 14.25 + 16.25 = 45.05. That is the
    // 45.05% that the results copy and the PDF show.
    const QString rate = tip(m->index(3, 6));
    QVERIFY2(rate.contains(QStringLiteral("= 14.55 + 14.25 + 16.25 = 45.05")), qPrintable(rate));
    const QString weighted = tip(m->index(1, 6));
    QVERIFY2(weighted.contains(QStringLiteral("Z2α2 = Z2 × α2\n= 57 × 0.25 = 14.25")),
             qPrintable(weighted));
    // Row 3 of column 9 adds the direct increment to the two ¥35 amounts. Row 1 of the same column
    // explains how its ¥35 was reached and ends with 故 = ¥35.
    const QString total = tip(m->index(3, 9));
    QVERIFY2(total.contains(QStringLiteral("= ¥604.647424 + ¥35 + ¥35 = ¥674.647424")),
             qPrintable(total));
    const QString indirect = tip(m->index(1, 9));
    QVERIFY2(indirect.contains(QStringLiteral("故 = ¥35")), qPrintable(indirect));
    QVERIFY(tip(m->index(0, 0)).isEmpty()); // a label
}

// Before any level is chosen, the results and the statistics start values report 尚未计算. Once record
// 5 is edited by hand, record 0's usage tip names the empty ratio of 剪力墙 instead of giving an
// equation.
void ShowWorkingTest::emptyCellsSayWhy()
{
    FormDriver d;
    QVERIFY(tip(d.resultsView()->model()->index(0, 1)).contains(QStringLiteral("尚未计算")));
    // The start values are not results: no equation is claimed for them.
    const QString start = tip(d.statisticsModel()->indexOfRecord(0, StatisticsTable::Usage));
    QVERIFY2(start.contains(QStringLiteral("尚未计算")), qPrintable(start));
    d.chooseManualMode();
    tessora::RatioEditor *editor = d.openRatioEditor(5);
    QVERIFY(editor);
    d.typeIntoEditor(editor, QStringLiteral("30"));
    QTest::keyClick(editor->spinBox(), Qt::Key_Return);
    // QTRY_COMPARE polls until the 30% reaches the model, so the tip below is read only after the
    // edit is committed.
    QTRY_COMPARE(d.statisticsText(5, StatisticsTable::Ratio), QStringLiteral("30%"));
    const QString usage = tip(d.statisticsModel()->indexOfRecord(0, StatisticsTable::Usage));
    QVERIFY2(usage.contains(QStringLiteral("「剪力墙(m³或㎡)」的应用比例为空")), qPrintable(usage));
}

void ShowWorkingTest::tipsShowPlainDecimals()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    // 柱: 60% of its 对应部分总量 0.001 is a usage of 0.0006, a score of 60.
    tessora::RatioEditor *editor = d.openRatioEditor(1);
    QVERIFY(editor);
    d.typeIntoEditor(editor, QStringLiteral("60"));
    QTest::keyClick(editor->spinBox(), Qt::Key_Return);
    QTRY_COMPARE(d.statisticsText(1, StatisticsTable::Ratio), QStringLiteral("60%"));
    tessora::StatisticsModel *m = d.statisticsModel();
    const QString score = tip(m->indexOfRecord(1, StatisticsTable::Score));
    QVERIFY2(score.contains(QStringLiteral("= 100 × 0.0006 ÷ 0.001 = 60")), qPrintable(score));
    const QString usage = tip(m->indexOfRecord(1, StatisticsTable::Usage));
    QVERIFY2(usage.contains(QStringLiteral("= 60 × 0.001 ÷ 100 = 0.0006")), qPrintable(usage));

    // No tip of any cell shows an exponent or more than six decimals.
    const QRegularExpression exponent(QStringLiteral("\\de[-+]?\\d"));
    const QRegularExpression longFraction(QStringLiteral("\\.\\d{7}"));
    QStringList tips;
    // Every cell of both models is scanned, label columns included. A label's empty tip passes
    // both checks.
    for (int r = 0; r < tessora::kRowCount; ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            tips << tip(m->indexOfRecord(r, c));
    QAbstractItemModel *results = d.resultsView()->model();
    for (int r = 0; r < results->rowCount(); ++r)
        for (int c = 0; c < results->columnCount(); ++c)
            tips << tip(results->index(r, c));
    // At least one money tip must be present, so the loop cannot pass on empty strings alone.
    QVERIFY(tips.join(QString()).contains(QStringLiteral("¥")));
    for (const QString &t : tips) {
        QVERIFY2(!t.contains(exponent), qPrintable(t));
        QVERIFY2(!t.contains(longFraction), qPrintable(t));
    }
}

// A click on record 3, column 0, and a shift-click on record 4, column 3, select both records. The
// copy prefixes their group heading, giving three lines. The cells carry the displayed rounding
// (0.782, ¥2,529.98), not the tips' six decimals.
void ShowWorkingTest::copySelectedRows()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QTreeView *view = d.statisticsView();
    tessora::StatisticsModel *m = d.statisticsModel();
    const QRect first = view->visualRect(m->indexOfRecord(3, 0));
    const QRect last = view->visualRect(m->indexOfRecord(4, 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, last.center());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // SkipEmptyParts drops the empty piece after the trailing newline, so the count covers only
    // headings and rows.
    const QStringList lines = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QStringLiteral("分类 : 主体结构Z1")); // the group goes with its rows
    QCOMPARE(lines[1],
             QStringLiteral("水平板类构件(㎡)\t是\t0.782\t85%\t0.920\t63.75%\tm³\t0.067\t0.052\t"
                            "¥2,529.98\t¥132.56"));
    QVERIFY(lines[2].startsWith(QStringLiteral("支撑类构件(m)\t否\t0.000\t0%\t")));
    QVERIFY(data->html().contains(QStringLiteral("<td>水平板类构件(㎡)</td>")));
}

// Records 4 to 7 span three groups, giving 7 lines: the Z1 heading and record 4, the Z2 heading
// and records 5 and 6, then the Z3 heading and record 7. In the HTML each heading is bold.
void ShowWorkingTest::copyAcrossGroups()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QTreeView *view = d.statisticsView();
    tessora::StatisticsModel *m = d.statisticsModel();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(m->indexOfRecord(4, 0)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(m->indexOfRecord(7, 0)).center());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines =
        QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QStringLiteral("分类 : 主体结构Z1"));
    QVERIFY(lines[1].startsWith(QStringLiteral("支撑类构件(m)\t")));
    QCOMPARE(lines[2], QStringLiteral("分类 : 外维护结构Z2"));
    QCOMPARE(lines[5], QStringLiteral("分类 : 装修和设备管线Z3"));
    QVERIFY(lines[6].startsWith(QStringLiteral("全装修\t是\t1.000\t100%")));
    QVERIFY(QApplication::clipboard()->mimeData()->html().contains(
        QStringLiteral("<b>分类 : 外维护结构Z2</b>")));
}

// The configuration grid copies three rows of three cells, each row ended by a newline, with no
// group heading, unlike the statistics tree.
void ShowWorkingTest::copySelectedCellsOfTheConfigurationGrid()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    d.selectSelectionRange(2, 1, 4, 3);
    QTest::keyClick(d.selectionView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(
        QApplication::clipboard()->text(),
        QStringLiteral(
            "水平梁类构件(㎡或m)\t否\t0%\n水平板类构件(㎡)\t是\t85%\n支撑类构件(m)\t否\t0%\n"));
}

// A copy with an empty selection must leave the clipboard untouched. The text "kept", placed
// beforehand, must survive the trigger.
void ShowWorkingTest::copyWithNothingSelectedLeavesTheClipboard()
{
    FormDriver d;
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QAction *copy = action(d.resultsView(), "copy");
    QVERIFY(copy);
    d.resultsView()->clearSelection();
    copy->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

void ShowWorkingTest::copyWholeTable()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QAction *all = action(d.statisticsView(), "copyAll");
    QVERIFY(all);
    QCOMPARE(all->text(), QStringLiteral("复制全部表格"));
    QVERIFY(action(d.statisticsView(), "copy"));
    all->trigger();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const QStringList lines = data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3 + 11);
    QCOMPARE(lines[0], QStringLiteral("分类 : 主体结构Z1"));
    QCOMPARE(lines[6], QStringLiteral("分类 : 外维护结构Z2"));
    QVERIFY(lines[13].startsWith(QStringLiteral("管线分离\t否\t")));
    const QString html = data->html();
    QVERIFY(
        html.contains(QStringLiteral("<th colspan=\"6\">附录B 装配式建筑预制装配率统计表</th>")));
    QVERIFY(html.contains(QStringLiteral("<th colspan=\"5\">成本指标测算表</th>")));
    QVERIFY(html.contains(QStringLiteral("<th>单方增量</th>")));
    QVERIFY(html.contains(QStringLiteral("<b>分类 : 装修和设备管线Z3</b>")));
    QVERIFY(!html.contains(QStringLiteral("<th>分类</th>"))); // the hidden column stays out
}

// Cells (2, 5) to (3, 6) copy as two rows, each a label and its value separated by a tab.
void ShowWorkingTest::copyResultsRange()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QTableView *view = d.resultsView();
    QAbstractItemModel *m = view->model();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(m->index(2, 5)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view->visualRect(m->index(3, 6)).center());
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Z3α3=\t16.25%\n预制装配率\t45.05%\n"));
}

// Prints the sheet to an A4 landscape PDF and converts it with pdftotext to standard output ("-"),
// keeping the layout. pdftotext ends each page with a form feed, so one '\f' means one page. The
// unit 元/㎡ must appear exactly once, and all 11 record names must appear.
void ShowWorkingTest::calculationSheetPdf()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QVERIFY(action(d.resultsView(), "printCalculationSheet"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    d.form().printCalculationSheet(printer);
    QVERIFY(QFile::exists(pdf));

    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Waits at most 30 000 ms; a hung pdftotext fails the test instead of blocking it.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("装配式建筑预制装配率计算书")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("45.05%")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("推荐装配式比例 45%")), qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("元/㎡")), 1);
    for (int r = 0; r < 11; ++r) {
        const QString name = d.statisticsText(r, StatisticsTable::Name);
        QVERIFY2(text.contains(name), qPrintable(name));
    }
    QCOMPARE(text.count(QLatin1Char('\f')), 1); // one page
}

// The same two amounts formatted for each locale. en_US and C use a comma for thousands and a
// point for decimals, de_DE swaps them, and the ¥ sign stays in every case.
void ShowWorkingTest::moneyIsYuanWhateverTheLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("direct"); // 直接成本增量 at "50%"
    QTest::addColumn<QString>("price");  // 价差 of 剪力墙
    QTest::newRow("en_US") << "en_US"
                           << "¥680.31"
                           << "¥2,697.39";
    QTest::newRow("de_DE") << "de_DE"
                           << "¥680,31"
                           << "¥2.697,39";
    QTest::newRow("C") << "C"
                       << "¥680.31"
                       << "¥2,697.39";
}

void ShowWorkingTest::moneyIsYuanWhateverTheLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, direct);
    QFETCH(QString, price);
    FormDriver d;
    // The locale is set before the level is chosen, so the results are formatted in it from the
    // start.
    d.form().setDisplayLocale(QLocale(locale));
    d.chooseLevel(QStringLiteral("50%"));
    QCOMPARE(d.resultText(0, 9), direct);
    QCOMPARE(d.statisticsText(0, StatisticsTable::PriceDifference), price);

    QAction *all = action(d.statisticsView(), "copyAll");
    QVERIFY(all);
    all->trigger();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.contains(price), qPrintable(copied));
    // The sheet is a document: yuan as tessora-calc prints them, in any language.
    const QString html = d.form().calculationSheet().html();
    QVERIFY2(html.contains(QStringLiteral("¥680.31")), qPrintable(html));
    for (const QString &text : {copied, html}) {
        QVERIFY(!text.contains(QLatin1Char('$')));
        QVERIFY(!text.contains(QStringLiteral("€")));
    }
}

QTEST_MAIN(ShowWorkingTest)
#include "showworking_test.moc"
