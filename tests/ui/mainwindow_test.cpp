#include "formdriver.h"

#include "celldelegate.h"
#include "itemroles.h"
#include "ratioeditor.h"
#include "ratiospinbox.h"
#include "scheme.h"
#include "statisticsmodel.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <QToolButton>
#include <QTreeView>

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using tessora::StatisticsTable;

namespace {

using Cells = std::set<std::pair<int, int>>; // (row, item) of a table

// Every cell of the three tables, in table order.
std::array<std::vector<tessora::CellValue>, 3> snapshot(tessora::Assessment &a)
{
    std::array<std::vector<tessora::CellValue>, 3> cells;
    const tessora::Table *tables[] = {&a.statistics, &a.selection, &a.results};
    for (std::size_t t = 0; t < 3; ++t)
        for (int r = 0; r < tables[t]->rowCount(); ++r)
            for (int i = 0; i < tables[t]->itemCount(); ++i)
                cells[t].push_back(tables[t]->cell(r, i));
    return cells;
}

Cells changedCells(const std::vector<tessora::CellValue> &before,
                   const std::vector<tessora::CellValue> &after, int itemCount)
{
    Cells changed;
    for (std::size_t k = 0; k < before.size(); ++k)
        if (!before[k].isIdenticalTo(after[k]))
            changed.insert({int(k) / itemCount, int(k) % itemCount});
    return changed;
}

// The table cells named by a model's dataChanged signals, each as often as it
// is named; the grouped model's rows are mapped to their records.
std::vector<std::pair<int, int>> reportedCells(const QSignalSpy &spy)
{
    std::vector<std::pair<int, int>> reported;
    for (const QList<QVariant> &signal : spy) {
        const QModelIndex topLeft = signal[0].toModelIndex();
        const QModelIndex bottomRight = signal[1].toModelIndex();
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            for (int column = topLeft.column(); column <= bottomRight.column(); ++column)
                reported.emplace_back(topLeft.model()
                                          ->index(row, column, topLeft.parent())
                                          .data(tessora::RecordIndexRole)
                                          .toInt(),
                                      column);
    }
    return reported;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void windowFrame();
    void levelShowsResults_data();
    void levelShowsResults();
    void levelFillsStatistics();
    void manualModeKeepsSelection();
    void untickingZeroesTheRow();
    void tickingAnEmptyRowUnticksItself();
    void eachClickRunsTheOperationOnce();
    void spaceTogglesTheBoxLikeAClick();
    void ratioCommit_data();
    void ratioCommit();
    void arrowKeysMoveWithoutEditing();
    void openEditorShowsOperationWrites();
    void itemNameEditChangesNoResult();
    void groupsAndRecordIndices();
    void calculationErrorIsShownAndTheWindowGoesOn();
    void closingWithEditorsAndTipsOpen();
    void levelClickReportsOnlyTheChangedCells_data();
    void levelClickReportsOnlyTheChangedCells();
    void identicalWritesReportNothing();
    void repaintingTheChangedCellsLeavesWhatAFullRepaintShows();
};

void MainWindowTest::startState()
{
    FormDriver d;
    QVERIFY(!d.selectionView()->isEnabled());
    QVERIFY(d.levelGroup()->isEnabled());
    QVERIFY(
        d.radio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("采用推荐配置"))->isChecked());
    QVERIFY(d.radio(QStringLiteral("推荐装配式比例"), QStringLiteral("0%"))->isChecked());
    // Results: only the labels and the three weights.
    QCOMPARE(d.resultText(0, 0), QStringLiteral("Z1="));
    QCOMPARE(d.resultText(0, 3), QStringLiteral("0.50"));
    QCOMPARE(d.resultText(1, 3), QStringLiteral("0.25"));
    QCOMPARE(d.resultText(2, 3), QStringLiteral("0.25"));
    QCOMPARE(d.resultText(3, 5), QStringLiteral("预制装配率"));
    for (int r = 0; r < 4; ++r)
        for (const int item : {1, 6, 9})
            QCOMPARE(d.resultText(r, item), QString());
    // Statistics: empty ratios, zero quantities, unticked boxes.
    for (int r = 0; r < 11; ++r) {
        QCOMPARE(d.statisticsText(r, StatisticsTable::Ratio), QString());
        QCOMPARE(d.statisticsText(r, StatisticsTable::Usage), QStringLiteral("0.000"));
        QCOMPARE(d.statisticsText(r, StatisticsTable::Score), QStringLiteral("0.00%"));
        QCOMPARE(d.statisticsCheck(r), Qt::Unchecked);
    }
    QCOMPARE(d.statisticsText(0, StatisticsTable::PriceDifference), QStringLiteral("¥2,697.39"));
}

void MainWindowTest::windowFrame()
{
    FormDriver d;
    QCOMPARE(d.form().windowTitle(), QStringLiteral("装配式建筑"));
    QCOMPARE(d.form().size(), QSize(1304, 627));
    auto *title = d.form().findChild<QWidget *>(QStringLiteral("Varnholt"));
    QVERIFY(title);
    QCOMPARE(title->height(), 57);
    QCOMPARE(title->findChild<QLabel *>()->text(), QStringLiteral("Varnholt"));
    QCOMPARE(title->findChild<QLabel *>()->font().pixelSize(), 24);
    QCOMPARE(d.form().findChild<QWidget *>(QStringLiteral("方案配置选项"))->width(), 353);
    QCOMPARE(d.form().findChild<QWidget *>(QStringLiteral("计算成果"))->height(), 184);
    QCOMPARE(d.resultsView()->width(), 703);
    QCOMPARE(d.resultsView()->rowHeight(0), 40);
    QVERIFY(d.resultsView()->horizontalHeader()->isHidden());
    for (const char *name :
         {"cxGrid1", "cxGrid2", "cxGrid3", "cxGroupBox_Center", "cxGrid1BandedTableView1Column13",
          "cxGrid2TableView1Column4", "cxGrid3TableView1Column10"})
        QVERIFY2(d.form().findChild<QObject *>(QString::fromUtf8(name)), name);
}

void MainWindowTest::levelShowsResults_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<QStringList>("scores"); // Z1, Z2, Z3
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("costs"); // direct, indirect, measures, total

    QTest::newRow("30%") << "30%" << QStringList{"13.50%", "51.00%", "65.00%"} << "35.75%"
                         << QStringList{"¥468.68", "¥35.00", "¥35.00", "¥538.68"};
    QTest::newRow("40%") << "40%" << QStringList{"19.50%", "57.00%", "65.00%"} << "40.25%"
                         << QStringList{"¥546.75", "¥35.00", "¥35.00", "¥616.75"};
    QTest::newRow("45%") << "45%" << QStringList{"29.10%", "57.00%", "65.00%"} << "45.05%"
                         << QStringList{"¥604.65", "¥35.00", "¥35.00", "¥674.65"};
    QTest::newRow("50%") << "50%" << QStringList{"39.30%", "57.00%", "65.00%"} << "50.15%"
                         << QStringList{"¥680.31", "¥35.00", "¥35.00", "¥750.31"};
}

void MainWindowTest::levelShowsResults()
{
    QFETCH(QString, level);
    QFETCH(QStringList, scores);
    QFETCH(QString, rate);
    QFETCH(QStringList, costs);
    FormDriver d;
    d.chooseLevel(level);
    for (int r = 0; r < 3; ++r)
        QCOMPARE(d.resultText(r, 1), scores[r]);
    QCOMPARE(d.resultText(3, 6), rate);
    for (int r = 0; r < 4; ++r)
        QCOMPARE(d.resultText(r, 9), costs[r]);

    // "0%" afterwards clears the selection and every result.
    d.chooseLevel(QStringLiteral("0%"));
    QCOMPARE(d.resultText(3, 6), QStringLiteral("0.00%"));
    QCOMPARE(d.resultText(3, 9), QStringLiteral("¥0.00"));
    QCOMPARE(d.selectionText(3, 3), QStringLiteral("0%"));
}

void MainWindowTest::levelFillsStatistics()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    const struct
    {
        int record, item;
        const char *text;
    } cells[] = {
        {0, StatisticsTable::Ratio, "6%"},          {0, StatisticsTable::Usage, "0.010"},
        {0, StatisticsTable::Score, "6.00%"},       {0, StatisticsTable::Increment, "¥26.70"},
        {3, StatisticsTable::Ratio, "85%"},         {3, StatisticsTable::Usage, "0.782"},
        {3, StatisticsTable::Score, "63.75%"},      {3, StatisticsTable::WorkQuantity, "0.052"},
        {3, StatisticsTable::Increment, "¥132.56"}, {6, StatisticsTable::Score, "57.00%"},
        {6, StatisticsTable::Increment, "¥445.39"}, {7, StatisticsTable::Score, "100.00%"},
        {8, StatisticsTable::Ratio, "0%"},
    };
    for (const auto &c : cells)
        QCOMPARE(d.statisticsText(c.record, c.item), QString::fromUtf8(c.text));
    for (const int r : {0, 3, 6, 7, 9})
        QCOMPARE(d.statisticsCheck(r), Qt::Checked);
    for (const int r : {1, 2, 4, 5, 8, 10})
        QCOMPARE(d.statisticsCheck(r), Qt::Unchecked);
}

void MainWindowTest::manualModeKeepsSelection()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    QVERIFY(d.selectionView()->isEnabled());
    QVERIFY(!d.levelGroup()->isEnabled());
    QCOMPARE(d.selectionText(3, 3), QStringLiteral("85%"));
    QCOMPARE(d.selectionCheck(3), Qt::Checked);
    QCOMPARE(d.resultText(3, 6), QStringLiteral("45.05%"));

    // Back to the recommended scheme: the hand-made selection stays.
    d.clickSelectionCheckBox(0);
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("0%"));
    d.clickRadio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("采用推荐配置"));
    QVERIFY(!d.selectionView()->isEnabled());
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("0%"));
    // Clicking the level already chosen raises nothing.
    d.chooseLevel(QStringLiteral("45%"));
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("0%"));
    d.chooseLevel(QStringLiteral("50%"));
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("23%"));
}

void MainWindowTest::untickingZeroesTheRow()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    d.clickSelectionCheckBox(3);
    QCOMPARE(d.selectionCheck(3), Qt::Unchecked);
    QCOMPARE(d.selectionText(3, 3), QStringLiteral("0%"));
    QCOMPARE(d.statisticsText(3, StatisticsTable::Ratio), QStringLiteral("0%"));
    QCOMPARE(d.statisticsCheck(3), Qt::Unchecked);
    QCOMPARE(d.resultText(0, 1), QStringLiteral("3.60%"));
    QCOMPARE(d.resultText(0, 9), QStringLiteral("¥472.09"));
}

void MainWindowTest::tickingAnEmptyRowUnticksItself()
{
    FormDriver d;
    d.chooseManualMode();
    d.clickSelectionCheckBox(5);
    QCOMPARE(d.selectionCheck(5), Qt::Unchecked);
    QCOMPARE(d.selectionText(5, 3), QString());
    QCOMPARE(d.statisticsText(5, StatisticsTable::Ratio), QString());
    // Every other unticked row's empty ratio became 0.
    QCOMPARE(d.selectionText(4, 3), QStringLiteral("0%"));
    QCOMPARE(d.statisticsText(6, StatisticsTable::Ratio), QStringLiteral("0%"));
}

void MainWindowTest::eachClickRunsTheOperationOnce()
{
    FormDriver d;
    d.chooseManualMode();
    auto *delegate = qobject_cast<tessora::CellDelegate *>(d.selectionView()->itemDelegate());
    QSignalSpy toggled(delegate, &tessora::CellDelegate::checkToggled);
    d.clickSelectionCheckBox(2);
    QCOMPARE(toggled.count(), 1);
    d.clickSelectionCheckBox(2);
    QCOMPARE(toggled.count(), 2);
    // A click on the cell's text beside the box toggles nothing.
    QTableView *view = d.selectionView();
    const QRect cell = view->visualRect(view->model()->index(2, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(cell.right() - 3, cell.center().y()));
    QCOMPARE(toggled.count(), 2);
}

void MainWindowTest::spaceTogglesTheBoxLikeAClick()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    auto *delegate = qobject_cast<tessora::CellDelegate *>(d.selectionView()->itemDelegate());
    QSignalSpy toggled(delegate, &tessora::CellDelegate::checkToggled);
    QTableView *view = d.selectionView();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(6, 2));
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(d.selectionCheck(6), Qt::Unchecked);
    QCOMPARE(d.selectionText(6, 3), QStringLiteral("0%"));
    QCOMPARE(d.resultText(1, 1), QStringLiteral("0.00%"));
}

namespace {

// How a typed ratio leaves its editor.
enum class Commit
{
    Enter,
    Tab,
    ClickAway, // a click into the statistics grid takes the focus
    Print,     // Ctrl+P: the print preview commits first
};

// Notes what a figure reads when the print preview is about to draw the sheet,
// and closes the preview as soon as it is up (it runs its own event loop).
class PreviewWatcher : public QObject
{
public:
    PreviewWatcher(QWidget *form, std::function<QString()> figure) : m_figure(std::move(figure))
    {
        form->installEventFilter(this);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        timer->start(20);
    }
    QString figureAtPreview() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished &&
            qobject_cast<QPrintPreviewDialog *>(static_cast<QChildEvent *>(event)->child()))
            m_seen = m_figure();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QString()> m_figure;
    QString m_seen;
};

} // namespace

Q_DECLARE_METATYPE(Commit)

void MainWindowTest::ratioCommit_data()
{
    QTest::addColumn<QString>("level"); // chosen first, then manual mode
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed"); // "=" types nothing
    QTest::addColumn<int>("fastSteps"); // clicks on ±10 after typing
    QTest::addColumn<Commit>("commit");
    QTest::addColumn<QVariant>("stored"); // the selection's ratio after the commit
    QTest::addColumn<int>("resultRow");
    QTest::addColumn<int>("resultItem");
    QTest::addColumn<QString>("result");

    QTest::newRow("enter") << QString() << 6 << "95" << 0 << Commit::Enter << QVariant(95.0) << 1
                           << 1 << "57.00%";
    // Decimals are kept and shown rounded.
    QTest::newRow("enter decimals")
        << QString() << 3 << "33.33" << 0 << Commit::Enter << QVariant(33.33) << 0 << 1 << "10.00%";
    // Spin buttons change only the shown value until the cell is left: the 65
    // of level "40%" with row 0 still at 6.
    QTest::newRow("fast buttons, tab")
        << "45%" << 3 << "=" << -2 << Commit::Tab << QVariant(65.0) << 0 << 1 << "23.10%";
    // The fast button keeps the focus inside the editor; a click elsewhere
    // commits (100 is the top already).
    QTest::newRow("click away") << QString() << 7 << "100" << 1 << Commit::ClickAway
                                << QVariant(100.0) << 2 << 1 << "35.00%";
    QTest::newRow("print") << "45%" << 0 << "23" << 0 << Commit::Print << QVariant(23.0) << 3 << 6
                           << "50.15%";
    // An emptied cell stores null; row 0 still counts in Z1 without the slab.
    QTest::newRow("cleared") << "45%" << 3 << "" << 0 << Commit::Enter << QVariant() << 0 << 1
                             << "3.60%";
}

void MainWindowTest::ratioCommit()
{
    QFETCH(QString, level);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, fastSteps);
    QFETCH(Commit, commit);
    QFETCH(QVariant, stored);
    QFETCH(int, resultRow);
    QFETCH(int, resultItem);
    QFETCH(QString, result);

    FormDriver d;
    if (!level.isEmpty())
        d.chooseLevel(level);
    d.chooseManualMode();
    const QString before = d.resultText(resultRow, resultItem);
    const QString shownBefore = d.selectionText(row, 3);
    tessora::RatioEditor *editor = d.openRatioEditor(row);
    QVERIFY(editor);
    if (typed != QLatin1String("="))
        d.typeIntoEditor(editor, typed);
    for (int i = 0; i < std::abs(fastSteps); ++i)
        QTest::mouseClick(fastSteps > 0 ? editor->fastUpButton() : editor->fastDownButton(),
                          Qt::LeftButton);
    QTest::qWait(20);
    // Nothing is computed while the editor is open.
    QCOMPARE(d.resultText(resultRow, resultItem), before);
    QCOMPARE(d.selectionText(row, 3), shownBefore);

    auto *delegate = qobject_cast<tessora::CellDelegate *>(d.selectionView()->itemDelegate());
    QSignalSpy committed(delegate, &tessora::CellDelegate::valueCommitted);
    switch (commit) {
    case Commit::Enter:
        QTest::keyClick(editor->spinBox(), Qt::Key_Return);
        break;
    case Commit::Tab:
        QTest::keyClick(editor->spinBox(), Qt::Key_Tab);
        break;
    case Commit::ClickAway: {
        QTreeView *statistics = d.statisticsView();
        QTest::mouseClick(
            statistics->viewport(), Qt::LeftButton, {},
            statistics->visualRect(d.statisticsModel()->indexOfRecord(0, 0)).center());
        break;
    }
    case Commit::Print: {
        PreviewWatcher watcher(&d.form(), [&] { return d.resultText(resultRow, resultItem); });
        QTest::keyClick(editor->spinBox(), Qt::Key_P, Qt::ControlModifier);
        // The sheet is drawn from the typed value, committed before the preview.
        QCOMPARE(watcher.figureAtPreview(), result);
        break;
    }
    }
    QTRY_COMPARE(d.resultText(resultRow, resultItem), result);
    QCOMPARE(committed.count(), 1);
    QTRY_VERIFY(!d.selectionView()->indexWidget(d.selectionView()->model()->index(row, 3)));

    const tessora::Assessment &a = d.form().assessment();
    const tessora::CellValue &ratio = a.selection.cell(row, 3);
    if (stored.isValid()) {
        QCOMPARE(ratio.floatValue(), stored.toDouble());
        QCOMPARE(a.statistics.cell(row, StatisticsTable::Ratio).floatValue(), stored.toDouble());
        QCOMPARE(d.selectionText(row, 3), QString::number(qRound(stored.toDouble())) + '%');
    } else {
        QVERIFY(ratio.isNull());
        QVERIFY(a.statistics.cell(row, StatisticsTable::Ratio).isNull());
        QCOMPARE(d.selectionText(row, 3), QString());
    }
    QCOMPARE(d.selectionCheck(row), stored.toDouble() > 0 ? Qt::Checked : Qt::Unchecked);
    // A hand-typed ratio leaves the other rows' empty ratios empty.
    if (level.isEmpty())
        QCOMPARE(d.selectionText(row == 5 ? 4 : 5, 3), QString());
}

void MainWindowTest::arrowKeysMoveWithoutEditing()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    QTableView *view = d.selectionView();
    const QModelIndex ratio = view->model()->index(3, 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(ratio).center());
    QVERIFY(!view->indexWidget(ratio)); // a single click selects, it does not edit
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(view->currentIndex().row(), 5);
    QCOMPARE(d.selectionText(3, 3), QStringLiteral("85%"));
    QCOMPARE(d.resultText(3, 6), QStringLiteral("45.05%"));
    // Typing on a selected cell opens its editor with what was typed.
    // The first key opens the editor; the next ones go where the focus now is.
    QTest::keyClick(view, Qt::Key_3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0);
    auto *editor = qobject_cast<tessora::RatioEditor *>(view->indexWidget(view->currentIndex()));
    QVERIFY(editor);
    QTest::keyClick(editor->spinBox(), Qt::Key_Return);
    QTRY_COMPARE(d.selectionText(5, 3), QStringLiteral("30%"));
}

void MainWindowTest::openEditorShowsOperationWrites()
{
    FormDriver d;
    d.chooseManualMode();
    tessora::RatioEditor *editor = d.openRatioEditor(4);
    QVERIFY(editor);
    QCOMPARE(editor->spinBox()->text(), QString());
    // An operation writes the row under the open editor.
    d.form().cxGrid2TableView1Column3PropertiesChange();
    QCOMPARE(editor->spinBox()->text(), QStringLiteral("0"));
    QCOMPARE(d.selectionText(4, 3), QStringLiteral("0%"));
}

void MainWindowTest::itemNameEditChangesNoResult()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QTreeView *view = d.statisticsView();
    const QModelIndex name = d.statisticsModel()->indexOfRecord(3, StatisticsTable::Name);
    view->setCurrentIndex(name);
    view->edit(name);
    auto *line = qobject_cast<QLineEdit *>(view->indexWidget(name));
    QVERIFY(line);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Slab A"));
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(d.statisticsText(3, StatisticsTable::Name), QStringLiteral("Slab A"));
    QCOMPARE(d.resultText(3, 6), QStringLiteral("45.05%"));
    // Computed cells take no edit.
    QVERIFY(!(d.statisticsModel()->indexOfRecord(3, StatisticsTable::Ratio).flags() &
              Qt::ItemIsEditable));
}

void MainWindowTest::groupsAndRecordIndices()
{
    FormDriver d;
    QTreeView *view = d.statisticsView();
    QAbstractItemModel *model = view->model();
    QCOMPARE(model->rowCount(), 3);
    const QStringList groups{"分类 : 主体结构Z1", "分类 : 外维护结构Z2", "分类 : 装修和设备管线Z3"};
    const QList<QList<int>> records{{0, 1, 2, 3, 4}, {5, 6}, {7, 8, 9, 10}};
    for (int g = 0; g < 3; ++g) {
        const QModelIndex group = model->index(g, 0);
        QCOMPARE(group.data().toString(), groups[g]);
        QVERIFY(view->isExpanded(group));
        QVERIFY(view->isFirstColumnSpanned(g, {}));
        QCOMPARE(model->rowCount(group), records[g].size());
        for (int p = 0; p < records[g].size(); ++p)
            QCOMPARE(model->index(p, 0, group).data(tessora::RecordIndexRole).toInt(),
                     records[g][p]);
    }
    QCOMPARE(d.statisticsText(0, StatisticsTable::Name), QStringLiteral("剪力墙(m³或㎡)"));
    QVERIFY(view->isColumnHidden(StatisticsTable::Category));
}

void MainWindowTest::calculationErrorIsShownAndTheWindowGoesOn()
{
    FormDriver d;
    // Data beyond what the editors take: the work quantity overflows.
    tessora::StatisticsTable &st = d.form().assessment().statistics;
    st.setCell(0, StatisticsTable::PartTotal, tessora::CellValue::real(1e300));
    st.setCell(0, StatisticsTable::Coefficient, tessora::CellValue::real(1e300));
    d.chooseLevel(QStringLiteral("45%"));
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = d.form().findChild<QMessageBox *>(QStringLiteral("errorMessage"))));
    QCOMPARE(box->text(), QStringLiteral("Floating point overflow"));
    box->accept();
    QVERIFY(d.form().isVisible());
    // A later action works as before once the data is sound again.
    st.setCell(0, StatisticsTable::PartTotal, tessora::CellValue::real(0.165));
    st.setCell(0, StatisticsTable::Coefficient, tessora::CellValue::real(1.0));
    d.chooseLevel(QStringLiteral("50%"));
    QCOMPARE(d.resultText(3, 6), QStringLiteral("50.15%"));
}

void MainWindowTest::closingWithEditorsAndTipsOpen()
{
    // The grids, their open editors and tips go before the tables they read;
    // under the sanitizers any later touch of a table would be reported.
    auto d = std::make_unique<FormDriver>();
    d->chooseLevel(QStringLiteral("45%"));
    d->chooseManualMode();
    QPointer<tessora::RatioEditor> ratio = d->openRatioEditor(3);
    QVERIFY(ratio);
    d->typeIntoEditor(ratio, QStringLiteral("12"));
    QTreeView *statistics = d->statisticsView();
    const QModelIndex name = d->statisticsModel()->indexOfRecord(0, StatisticsTable::Name);
    statistics->edit(name);
    QPointer<QWidget> nameEditor = statistics->indexWidget(name);
    QVERIFY(nameEditor);
    const QModelIndex score = d->statisticsModel()->indexOfRecord(3, StatisticsTable::Score);
    QToolTip::showText(statistics->viewport()->mapToGlobal(statistics->visualRect(score).center()),
                       score.data(Qt::ToolTipRole).toString(), statistics->viewport());
    QTRY_VERIFY(QToolTip::isVisible());
    d.reset();
    QVERIFY(!ratio);
    QVERIFY(!nameEditor);
}

void MainWindowTest::levelClickReportsOnlyTheChangedCells_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("30% to 45%") << "30%"
                                << "45%";
    QTest::newRow("45% to 50%") << "45%"
                                << "50%";
    QTest::newRow("50% to 0%") << "50%"
                               << "0%";
}

void MainWindowTest::levelClickReportsOnlyTheChangedCells()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    FormDriver d;
    d.chooseLevel(from);
    tessora::Assessment &a = d.form().assessment();
    const auto before = snapshot(a);
    const QAbstractItemModel *models[] = {d.statisticsView()->model(), d.selectionView()->model(),
                                          d.resultsView()->model()};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QAbstractItemModel *model : models)
        spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::dataChanged));
    d.chooseLevel(to);
    const auto after = snapshot(a);
    const int itemCounts[] = {a.statistics.itemCount(), a.selection.itemCount(),
                              a.results.itemCount()};
    for (std::size_t t = 0; t < 3; ++t) {
        const Cells changed = changedCells(before[t], after[t], itemCounts[t]);
        const auto reported = reportedCells(*spies[t]);
        const Cells once(reported.begin(), reported.end());
        QVERIFY(!changed.empty());
        QCOMPARE(once.size(), reported.size()); // no cell twice
        QVERIFY2(once == changed, qPrintable(QStringLiteral("table %1: %2 reported, %3 changed")
                                                 .arg(t)
                                                 .arg(once.size())
                                                 .arg(changed.size())));
    }
}

void MainWindowTest::identicalWritesReportNothing()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QAbstractItemModel *selection = d.selectionView()->model();
    const QAbstractItemModel *models[] = {d.statisticsView()->model(), selection,
                                          d.resultsView()->model()};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QAbstractItemModel *model : models)
        spies.push_back(std::make_unique<QSignalSpy>(model, &QAbstractItemModel::dataChanged));
    // The same level once more, the same ratio typed, the same box state: every
    // write finds its value in place.
    tessora::ApplyRecommendedLevel(d.form().assessment(), 4);
    QVERIFY(selection->setData(selection->index(3, 3), 85.0));
    QVERIFY(selection->setData(selection->index(3, 2), Qt::Checked, Qt::CheckStateRole));
    d.form().cxGrid2TableView1Column4PropertiesEditValueChanged();
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    // A changed value is reported, once.
    QVERIFY(selection->setData(selection->index(3, 3), 84.0));
    QCOMPARE(spies[1]->count(), 1);
}

void MainWindowTest::repaintingTheChangedCellsLeavesWhatAFullRepaintShows()
{
    FormDriver d;
    QScreen *screen = d.form().screen();
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return screen->grabWindow(d.form().winId()).toImage();
    };
    d.chooseLevel(QStringLiteral("30%"));
    const QImage before = shown();
    // Only the changed cells (and the radios) are repainted: rows 0, 3 and 6
    // of the grids, some results.
    d.chooseLevel(QStringLiteral("45%"));
    const QImage partly = shown();
    // Every widget painted anew, every cell with it.
    d.form().update();
    for (QWidget *widget : d.form().findChildren<QWidget *>())
        widget->update();
    const QImage fully = shown();
    QVERIFY(!before.isNull());
    QVERIFY(partly != before);
    QCOMPARE(partly, fully);
}

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
