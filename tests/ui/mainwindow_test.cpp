#include "formdriver.h"

#include "assessmentsnapshot.h"
#include "celldelegate.h"
#include "itemroles.h"
#include "ratioeditor.h"
#include "ratiospinbox.h"
#include "scheme.h"
#include "statisticsmodel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <QToolButton>
#include <QTreeView>
#include <bit>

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
    void levelShownOnlyWhileItsRatiosStand_data();
    void levelShownOnlyWhileItsRatiosStand();
    void untickingZeroesTheRow();
    void tickingAnEmptyRowUnticksItself_data();
    void tickingAnEmptyRowUnticksItself();
    void eachClickRunsTheOperationOnce();
    void spaceTogglesTheBoxLikeAClick();
    void ratioCommit_data();
    void ratioCommit();
    void typeAheadLandsWhereItWasTyped_data();
    void typeAheadLandsWhereItWasTyped();
    void clickOnTheCurrentCellKeepsTheKeys_data();
    void clickOnTheCurrentCellKeepsTheKeys();
    void deleteClearsSelectedRatios_data();
    void deleteClearsSelectedRatios();
    void tabSkipsTheMergedColumn();
    void undoAndRedoEveryAction();
    void undoInsideAnEditorUndoesTheTyping();
    void arrowKeysMoveWithoutEditing();
    void openEditorShowsOperationWrites();
    void itemNameEditChangesNoResult();
    void groupsAndRecordIndices();
    void calculationErrorIsShownAndTheWindowGoesOn();
    void closingWithEditorsAndTipsOpen_data();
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
    // Below the menu bar, the designed client area.
    auto *menu = d.form().findChild<QMenuBar *>(QStringLiteral("mainMenu"));
    QVERIFY(menu);
    QCOMPARE(d.form().size(), QSize(1304, 627 + menu->height()));
    QCOMPARE(
        d.form().findChild<QWidget *>(QStringLiteral("Varnholt"))->mapTo(&d.form(), QPoint()).y(),
        menu->height());
    auto *title = d.form().findChild<QWidget *>(QStringLiteral("Varnholt"));
    QVERIFY(title);
    QCOMPARE(title->height(), 57);
    QCOMPARE(title->findChild<QLabel *>()->text(), QStringLiteral("Varnholt"));
    QCOMPARE(title->findChild<QLabel *>()->font().pixelSize(), 24);
    QCOMPARE(d.form().findChild<QWidget *>(QStringLiteral("方案配置选项"))->width(), 353);
    QCOMPARE(d.form().findChild<QWidget *>(QStringLiteral("计算成果"))->height(), 184);
    QCOMPARE(d.resultsView()->width(), 703);
    // The unit of the costs, said once, in the results box.
    const auto *results = d.form().findChild<QWidget *>(QStringLiteral("计算成果"));
    QStringList units;
    for (const QLabel *label : results->findChildren<QLabel *>())
        if (label->text().contains(QStringLiteral("元/㎡")) && label->isVisible())
            units << label->text();
    QCOMPARE(units, QStringList{QStringLiteral("成本增量单位：元/㎡")});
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

    // Back to the recommended scheme: the hand-made selection stays, and no
    // level is shown chosen, for none is what the figures are.
    d.clickSelectionCheckBox(0);
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("0%"));
    QCOMPARE(d.chosenLevel(), QString());
    d.clickRadio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("采用推荐配置"));
    QVERIFY(!d.selectionView()->isEnabled());
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("0%"));
    // So a click on the level chosen before applies it again.
    d.chooseLevel(QStringLiteral("45%"));
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("6%"));
    QCOMPARE(d.chosenLevel(), QStringLiteral("45%"));
    d.chooseLevel(QStringLiteral("50%"));
    QCOMPARE(d.selectionText(0, 3), QStringLiteral("23%"));
}

void MainWindowTest::levelShownOnlyWhileItsRatiosStand_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("edit");  // "tick", or the ratio typed and entered
    QTest::addColumn<QString>("shown"); // the level shown chosen afterwards
    // After going back to the recommended scheme and clicking the level
    // chosen before: the slab's ratio and the rate.
    QTest::addColumn<QString>("slab");
    QTest::addColumn<QString>("rate");

    QTest::newRow("hand ratio") << "50%" << 3 << "60"
                                << ""
                                << "85%"
                                << "50.15%";
    QTest::newRow("same ratio typed again") << "45%" << 3 << "85"
                                            << "45%"
                                            << "85%"
                                            << "45.05%";
    // The box does not stick on a ratio of 0: the selection is the level's.
    QTest::newRow("refused tick") << "45%" << 1 << "tick"
                                  << "45%"
                                  << "85%"
                                  << "45.05%";
    // The start shows "0%" with nothing computed; a hand edit is not "0%".
    QTest::newRow("hand ratio at the start") << "" << 3 << "45"
                                             << ""
                                             << "0%"
                                             << "0.00%";
}

void MainWindowTest::levelShownOnlyWhileItsRatiosStand()
{
    QFETCH(QString, level);
    QFETCH(int, row);
    QFETCH(QString, edit);
    QFETCH(QString, shown);
    QFETCH(QString, slab);
    QFETCH(QString, rate);

    FormDriver d;
    if (!level.isEmpty())
        d.chooseLevel(level);
    const QString levelBefore = d.chosenLevel();
    d.chooseManualMode();
    if (edit == QLatin1String("tick")) {
        d.clickSelectionCheckBox(row);
        QTRY_VERIFY(d.ratioEditor(row));
        QTest::keyClick(d.ratioEditor(row)->spinBox(), Qt::Key_Escape);
    } else {
        d.typeIntoEditor(d.openRatioEditor(row), edit);
        QTest::keyClick(d.ratioEditor(row)->spinBox(), Qt::Key_Return);
    }
    QTRY_VERIFY(!d.ratioEditor(row));
    QCOMPARE(d.chosenLevel(), shown);

    // In the recommended scheme a click on the level chosen before applies it
    // when the figures are no longer its own, and changes nothing when they are.
    d.clickRadio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("采用推荐配置"));
    d.chooseLevel(levelBefore);
    QCOMPARE(d.chosenLevel(), levelBefore);
    QCOMPARE(d.selectionText(3, 3), slab);
    QCOMPARE(d.resultText(3, 6), rate);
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

void MainWindowTest::tickingAnEmptyRowUnticksItself_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("ratio"); // what the row shows

    QTest::newRow("empty ratio") << "" << 5 << "";
    QTest::newRow("ratio 0") << "45%" << 1 << "0%";
}

void MainWindowTest::tickingAnEmptyRowUnticksItself()
{
    QFETCH(QString, level);
    QFETCH(int, row);
    QFETCH(QString, ratio);

    FormDriver d;
    if (!level.isEmpty())
        d.chooseLevel(level);
    d.chooseManualMode();
    d.clickSelectionCheckBox(row);
    QCOMPARE(d.selectionCheck(row), Qt::Unchecked);
    QCOMPARE(d.selectionText(row, 3), ratio);
    QCOMPARE(d.statisticsText(row, StatisticsTable::Ratio), ratio);
    if (level.isEmpty()) {
        // Every other unticked row's empty ratio became 0.
        QCOMPARE(d.selectionText(4, 3), QStringLiteral("0%"));
        QCOMPARE(d.statisticsText(6, StatisticsTable::Ratio), QStringLiteral("0%"));
    }

    // The same click opens the row's ratio, saying what to do.
    QTRY_VERIFY(d.ratioEditor(row));
    tessora::RatioEditor *editor = d.ratioEditor(row);
    const QString hint = QStringLiteral("输入选用比例以启用此项");
    QVERIFY(editor->message());
    QVERIFY(editor->message()->isVisible());
    QCOMPARE(editor->message()->text(), hint);
    QCOMPARE(editor->spinBox()->placeholderText(), hint);
    QCOMPARE(QApplication::focusWidget(), editor->spinBox());
    QTest::keyClick(editor->spinBox(), Qt::Key_Escape);
    QTRY_VERIFY(!d.ratioEditor(row));

    // Keys typed straight after the click, before it is handled, go there.
    d.clickSelectionCheckBox(row);
    d.postKeys(QStringLiteral("40\n"));
    QTRY_COMPARE(d.selectionText(row, 3), QStringLiteral("40%"));
    QCOMPARE(d.selectionCheck(row), Qt::Checked);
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
    Close,     // the window is closed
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
    bool previewed() const { return m_previewed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildPolished &&
            qobject_cast<QPrintPreviewDialog *>(static_cast<QChildEvent *>(event)->child())) {
            m_seen = m_figure();
            m_previewed = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QString()> m_figure;
    QString m_seen;
    bool m_previewed = false;
};

// The default locale for as long as it lives; the widgets made meanwhile
// take it as theirs.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QString &name) : m_saved(QLocale())
    {
        if (!name.isEmpty())
            QLocale::setDefault(QLocale(name));
    }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    QLocale m_saved;
};

bool identical(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// The stored value of a typed text that is refused: the cell keeps its own.
const QVariant kRefused = QStringLiteral("refused");

} // namespace

Q_DECLARE_METATYPE(Commit)

void MainWindowTest::ratioCommit_data()
{
    QTest::addColumn<QString>("level"); // chosen first, then manual mode
    QTest::addColumn<int>("row");
    // "=" types nothing; texts of more than 40 characters are pasted.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("fastSteps"); // clicks on ±10 after typing
    QTest::addColumn<Commit>("commit");
    // The selection's ratio after the commit, bit for bit, or kRefused.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("resultRow");
    QTest::addColumn<int>("resultItem");
    QTest::addColumn<QString>("result"); // not looked at when refused
    QTest::addColumn<QString>("locale"); // the default locale; empty: the machine's

    const QString none;
    QTest::newRow("enter") << none << 6 << "95" << 0 << Commit::Enter << QVariant(95.0) << 1 << 1
                           << "57.00%" << none;
    // Decimals are kept and shown rounded.
    QTest::newRow("enter decimals") << none << 3 << "33.33" << 0 << Commit::Enter << QVariant(33.33)
                                    << 0 << 1 << "10.00%" << none;
    // Spin buttons change only the shown value until the cell is left: the 65
    // of level "40%" with row 0 still at 6.
    QTest::newRow("fast buttons, tab")
        << "45%" << 3 << "=" << -2 << Commit::Tab << QVariant(65.0) << 0 << 1 << "23.10%" << none;
    // The fast button keeps the focus inside the editor; a click elsewhere
    // commits (100 is the top already).
    QTest::newRow("click away") << none << 7 << "100" << 1 << Commit::ClickAway << QVariant(100.0)
                                << 2 << 1 << "35.00%" << none;
    QTest::newRow("print") << "45%" << 0 << "23" << 0 << Commit::Print << QVariant(23.0) << 3 << 6
                           << "50.15%" << none;
    // An emptied cell stores null; row 0 still counts in Z1 without the slab.
    QTest::newRow("cleared") << "45%" << 3 << "" << 0 << Commit::Enter << QVariant() << 0 << 1
                             << "3.60%" << none;

    // Row 6 alone makes Z2 = 100 × (r × 0.75 / 100) / (0.5 + 0.75) = 0.6 r.
    QTest::newRow("full-width digits") << none << 6 << "５０" << 0 << Commit::Enter
                                       << QVariant(50.0) << 1 << 1 << "30.00%" << none;
    QTest::newRow("full-width point") << none << 6 << "１２．５" << 0 << Commit::Tab
                                      << QVariant(12.5) << 1 << 1 << "7.50%" << none;
    QTest::newRow("ideographic point") << none << 6 << "12。5" << 0 << Commit::ClickAway
                                       << QVariant(12.5) << 1 << 1 << "7.50%" << none;
    QTest::newRow("percent sign") << none << 6 << "30%" << 0 << Commit::Close << QVariant(30.0) << 1
                                  << 1 << "18.00%" << none;
    // The double nearest the decimal, not one rounded to some decimals first.
    QTest::newRow("tiny") << none << 6 << "0.000000000000000004" << 0 << Commit::Print
                          << QVariant(0.000000000000000004) << 1 << 1 << "0.00%" << none;
    QTest::newRow("long decimal pasted")
        << none << 6 << "12.3456789012345678901234567890123456789012345" << 0 << Commit::Close
        << QVariant(12.3456789012345678901234567890123456789012345) << 1 << 1 << "7.41%" << none;
    QTest::newRow("below every double pasted")
        << none << 6 << "0." + QString(3000, QLatin1Char('0')) + "1" << 0 << Commit::Enter
        << QVariant(0.0) << 1 << 1 << "0.00%" << none;
    // A "." is the decimal point whatever the locale's own.
    QTest::newRow("point under de_DE")
        << none << 6 << "0.050" << 0 << Commit::Enter << QVariant(0.05) << 1 << 1 << "0.03%"
        << "de_DE";
    QTest::newRow("digits under de_DE")
        << none << 6 << "５０" << 0 << Commit::Tab << QVariant(50.0) << 1 << 1 << "30.00%"
        << "de_DE";

    // What is no ratio from 0 to 100 is refused, however it is committed.
    QTest::newRow("above 100, enter")
        << "45%" << 3 << "150" << 0 << Commit::Enter << kRefused << 0 << 1 << none << none;
    QTest::newRow("exponent, tab")
        << "45%" << 3 << "1e3" << 0 << Commit::Tab << kRefused << 0 << 1 << none << none;
    QTest::newRow("negative, click away")
        << "45%" << 3 << "-5" << 0 << Commit::ClickAway << kRefused << 0 << 1 << none << none;
    QTest::newRow("just above 100, print")
        << "45%" << 3 << "100.0000001" << 0 << Commit::Print << kRefused << 0 << 1 << none << none;
    QTest::newRow("letters, close")
        << none << 6 << "abc" << 0 << Commit::Close << kRefused << 1 << 1 << none << none;
    QTest::newRow("long number pasted") << "45%" << 3 << QString(60, QLatin1Char('9')) << 0
                                        << Commit::Enter << kRefused << 0 << 1 << none << none;
    QTest::newRow("comma under de_DE")
        << "45%" << 3 << "0,05" << 0 << Commit::Enter << kRefused << 0 << 1 << none << "de_DE";
    // A fast button does not step a text that is no ratio into one.
    QTest::newRow("above 100, fast button")
        << "45%" << 3 << "150" << -1 << Commit::Tab << kRefused << 0 << 1 << none << none;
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
    QFETCH(QString, locale);

    const DefaultLocale defaultLocale(locale);
    FormDriver d;
    if (!level.isEmpty())
        d.chooseLevel(level);
    d.chooseManualMode();
    const QString before = d.resultText(resultRow, resultItem);
    const QString shownBefore = d.selectionText(row, 3);
    const tessora::CellValue storedBefore = d.form().assessment().selection.cell(row, 3);
    QPointer<tessora::RatioEditor> editor = d.openRatioEditor(row);
    QVERIFY(editor);
    if (typed.size() > 40)
        d.pasteIntoEditor(editor, typed);
    else if (typed != QLatin1String("="))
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
    const QModelIndex cell = d.selectionView()->model()->index(row, 3);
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
        // The sheet is drawn from the typed value, committed before the
        // preview; a refused text opens no preview at all.
        QCOMPARE(watcher.previewed(), stored != kRefused);
        if (stored != kRefused)
            QCOMPARE(watcher.figureAtPreview(), result);
        break;
    }
    case Commit::Close:
        // The committed value is an unsaved change: the window asks first.
        if (stored != kRefused)
            whenModalOpens([](QWidget *box) {
                for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                    if (b->text() == QStringLiteral("不保存"))
                        b->click();
            });
        d.form().close();
        break;
    }

    const tessora::Assessment &a = d.form().assessment();
    const tessora::CellValue &ratio = a.selection.cell(row, 3);
    if (stored == kRefused) {
        // The editor stays, with the text as typed and the reason beside it.
        QTest::qWait(20);
        QCOMPARE(d.selectionView()->indexWidget(cell), editor.data());
        QCOMPARE(editor->spinBox()->text(), typed);
        QVERIFY(editor->message());
        QVERIFY(editor->message()->isVisible());
        QCOMPARE(editor->message()->text(), QStringLiteral("选用比例须在 0 到 100 之间"));
        QCOMPARE(committed.count(), 0);
        QVERIFY(ratio.isIdenticalTo(storedBefore));
        QCOMPARE(d.resultText(resultRow, resultItem), before);
        QVERIFY(d.form().isVisible());
        // Escape gives up the text: the cell shows its value again.
        QTest::keyClick(editor->spinBox(), Qt::Key_Escape);
        QTRY_VERIFY(!d.selectionView()->indexWidget(cell));
        QCOMPARE(d.selectionText(row, 3), shownBefore);
        QVERIFY(a.selection.cell(row, 3).isIdenticalTo(storedBefore));
        QCOMPARE(committed.count(), 0);
        return;
    }

    QTRY_COMPARE(d.resultText(resultRow, resultItem), result);
    QCOMPARE(committed.count(), 1);
    QTRY_VERIFY(!d.selectionView()->indexWidget(cell));
    if (stored.isValid()) {
        QVERIFY2(identical(ratio.floatValue(), stored.toDouble()),
                 qPrintable(QString::number(ratio.floatValue(), 'g', 17)));
        QVERIFY(identical(a.statistics.cell(row, StatisticsTable::Ratio).floatValue(),
                          stored.toDouble()));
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
    // Enter moves on to the ratio below.
    if (commit == Commit::Enter)
        QCOMPARE(d.selectionView()->currentIndex(), cell.siblingAtRow(row + 1));
}

namespace {

// The ratio column as shown, from row 0 to 5.
QStringList shownRatios(const FormDriver &d)
{
    QStringList shown;
    for (int r = 0; r < 6; ++r)
        shown << d.selectionText(r, 3);
    return shown;
}

} // namespace

void MainWindowTest::typeAheadLandsWhereItWasTyped_data()
{
    QTest::addColumn<QString>("keys"); // typed on the first ratio cell
    QTest::addColumn<QStringList>("shown");

    // Enter commits and moves to the row below.
    QTest::newRow("enter") << "11\n12\n13\n" << QStringList{"11%", "12%", "13%", "", "", ""};
    QTest::newRow("enter, down") << "11\n↓12\n↓13\n"
                                 << QStringList{"11%", "", "12%", "", "13%", ""};
    QTest::newRow("backspace in the editor") << "115⌫\n22\n"
                                             << QStringList{"11%", "22%", "", "", "", ""};
    QTest::newRow("delete after enter") << "11\n12\n↑⌦\n" << QStringList{"11%", "", "", "", "", ""};
}

void MainWindowTest::typeAheadLandsWhereItWasTyped()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));

    // Keys queued while the program is busy, all posted before any is handled.
    FormDriver busy;
    busy.chooseManualMode();
    busy.clickSelectionCell(0, 3);
    busy.postKeys(keys);
    QTRY_COMPARE(shownRatios(busy), shown);
    QTest::qWait(50);
    QCOMPARE(shownRatios(busy), shown);

    // They do what the same keys typed one at a time do, bit for bit.
    FormDriver idle;
    idle.chooseManualMode();
    idle.clickSelectionCell(0, 3);
    idle.typeKeys(keys);
    QVERIFY(tessora::AssessmentSnapshot(busy.form().assessment())
                .isIdenticalTo(tessora::AssessmentSnapshot(idle.form().assessment())));
    QCOMPARE(busy.selectionView()->currentIndex().row(),
             idle.selectionView()->currentIndex().row());
}

void MainWindowTest::clickOnTheCurrentCellKeepsTheKeys_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("first"); // typed at once
    QTest::addColumn<int>("wait");      // milliseconds, then
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("shown");

    const int pause = QApplication::doubleClickInterval() + 100;
    QTest::newRow("key during the double-click wait") << false << "6" << pause << "2\n"
                                                      << "62%";
    QTest::newRow("no key: the click edits") << false << "" << pause << "7\n"
                                             << "7%";
    QTest::newRow("double click edits at once") << true << "3" << pause << "9\n"
                                                << "39%";
}

void MainWindowTest::clickOnTheCurrentCellKeepsTheKeys()
{
    QFETCH(bool, doubleClick);
    QFETCH(QString, first);
    QFETCH(int, wait);
    QFETCH(QString, then);
    QFETCH(QString, shown);

    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    QTableView *view = d.selectionView();
    const QPoint centre = view->visualRect(view->model()->index(3, 3)).center();
    d.clickSelectionCell(3, 3);
    QVERIFY(!d.ratioEditor(3));
    if (doubleClick)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    else
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    d.typeKeys(first);
    QTest::qWait(wait);
    QVERIFY(d.ratioEditor(3));
    d.typeKeys(then);
    QTRY_COMPARE(d.selectionText(3, 3), shown);
    QVERIFY(!d.ratioEditor(3));
}

void MainWindowTest::deleteClearsSelectedRatios_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("item"); // the column of the selected cells
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QString>("z1");

    // As clearing the typed text does: row 0 alone counts in Z1, 6 × 0.6.
    QTest::newRow("delete") << int(Qt::Key_Delete) << 3 << 3 << 3 << "3.60%";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 3 << 3 << 3 << "3.60%";
    // Every ratio of Z1 empty: an empty score adds nothing.
    QTest::newRow("range") << int(Qt::Key_Delete) << 3 << 0 << 4 << "0.00%";
    // Not a ratio: nothing to clear.
    QTest::newRow("check boxes") << int(Qt::Key_Delete) << 2 << 3 << 3 << "29.10%";
}

void MainWindowTest::deleteClearsSelectedRatios()
{
    QFETCH(int, key);
    QFETCH(int, item);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(QString, z1);

    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    auto *delegate = qobject_cast<tessora::CellDelegate *>(d.selectionView()->itemDelegate());
    QSignalSpy committed(delegate, &tessora::CellDelegate::valueCommitted);
    d.selectSelectionRange(firstRow, item, lastRow, item);
    QTest::keyClick(d.selectionView(), Qt::Key(key));
    QCOMPARE(d.resultText(0, 1), z1);
    QVERIFY(!d.ratioEditor(lastRow));
    const bool ratios = item == 3;
    QCOMPARE(committed.count(), ratios ? 1 : 0); // one operation, one undo step
    for (int r = 0; r < 11; ++r) {
        const bool cleared = ratios && r >= firstRow && r <= lastRow;
        QCOMPARE(d.form().assessment().selection.cell(r, 3).isNull(), cleared);
        QCOMPARE(d.form().assessment().statistics.cell(r, StatisticsTable::Ratio).isNull(),
                 cleared);
    }
}

void MainWindowTest::tabSkipsTheMergedColumn()
{
    FormDriver d;
    d.chooseManualMode();
    QTableView *view = d.selectionView();
    tessora::RatioEditor *editor = d.openRatioEditor(4);
    d.typeIntoEditor(editor, QStringLiteral("5"));
    QTest::keyClick(editor->spinBox(), Qt::Key_Tab);
    // Committed; the next cell to type into is the next row's 分项, not the
    // 分类 that row 5 shares with row 6.
    QTRY_COMPARE(d.selectionText(4, 3), QStringLiteral("5%"));
    QCOMPARE(view->currentIndex(), view->model()->index(5, 1));
    QWidget *name = view->indexWidget(view->currentIndex());
    QVERIFY(name);
    // Back: the ratio just committed.
    QTest::keyClick(name, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(view->currentIndex(), view->model()->index(4, 3));
    QVERIFY(d.ratioEditor(4));
    // The last ratio goes round to the first row's 分项.
    QTest::keyClick(d.ratioEditor(4)->spinBox(), Qt::Key_Escape);
    editor = d.openRatioEditor(10);
    QTest::keyClick(editor->spinBox(), Qt::Key_Tab);
    QCOMPARE(view->currentIndex(), view->model()->index(0, 1));
}

namespace {

// What the user sees and the tables hold, bit for bit.
struct WindowState
{
    tessora::AssessmentSnapshot tables;
    QString mode;
    QString level;
    bool selectionEnabled;
    bool levelsEnabled;

    explicit WindowState(FormDriver &d)
        : tables(d.form().assessment()), mode(d.chosen(QStringLiteral("cxRadioGroup_AUTO"))),
          level(d.chosenLevel()), selectionEnabled(d.selectionView()->isEnabled()),
          levelsEnabled(d.levelGroup()->isEnabled())
    {
    }
    bool operator==(const WindowState &other) const
    {
        return tables.isIdenticalTo(other.tables) && mode == other.mode && level == other.level &&
               selectionEnabled == other.selectionEnabled && levelsEnabled == other.levelsEnabled;
    }
};

// Keys go to the focus widget, or to the window when no widget has the focus
// (an undone mode switch disables the level button that had it).
void pressShortcut(QWidget *window, const QKeySequence &keys)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : window, keys);
}

} // namespace

void MainWindowTest::undoAndRedoEveryAction()
{
    FormDriver d;
    auto *undo = d.form().findChild<QAction *>(QStringLiteral("undoAction"));
    auto *redo = d.form().findChild<QAction *>(QStringLiteral("redoAction"));
    QVERIFY(undo && redo);
    QVERIFY(d.form().actions().contains(undo) && d.form().actions().contains(redo));
    QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    const std::vector<std::function<void()>> actions = {
        [&] { d.chooseLevel(QStringLiteral("45%")); },
        [&] { d.chooseManualMode(); },
        [&] { d.clickSelectionCheckBox(3); }, // untick: the slab's 85 goes
        [&] {
            d.typeIntoEditor(d.openRatioEditor(6), QStringLiteral("12.5"));
            QTest::keyClick(d.ratioEditor(6)->spinBox(), Qt::Key_Return);
        },
        [&] {
            d.clickSelectionCell(0, 3);
            QTest::keyClick(d.selectionView(), Qt::Key_Delete);
        },
        [&] {
            // An edit of the building's data, in the statistics grid.
            QTreeView *view = d.statisticsView();
            const QModelIndex name = d.statisticsModel()->indexOfRecord(2, StatisticsTable::Name);
            view->setCurrentIndex(name);
            view->edit(name);
            auto *line = qobject_cast<QLineEdit *>(view->indexWidget(name));
            QVERIFY(line);
            line->selectAll();
            QTest::keyClicks(line, QStringLiteral("Beam B"));
            QTest::keyClick(line, Qt::Key_Return);
        },
        [&] { d.clickRadio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("采用推荐配置")); },
        [&] { d.chooseLevel(QStringLiteral("50%")); },
    };
    std::vector<WindowState> states{WindowState(d)};
    for (const auto &action : actions) {
        action();
        QTRY_VERIFY(!(WindowState(d) == states.back()));
        states.emplace_back(d);
    }
    QCOMPARE(d.chosenLevel(), QStringLiteral("50%"));

    for (std::size_t s = states.size() - 1; s > 0; --s) {
        QVERIFY(undo->isEnabled());
        pressShortcut(&d.form(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY2(WindowState(d) == states[s - 1], qPrintable(QString::number(s - 1)));
        if (s - 1 == 2) // the untick undone: the 85 is back
            QCOMPARE(d.selectionText(3, 3), QStringLiteral("85%"));
    }
    QVERIFY(!undo->isEnabled());
    QCOMPARE(d.chosenLevel(), QStringLiteral("0%"));
    QCOMPARE(d.resultText(3, 6), QString()); // nothing computed, as at the start

    for (std::size_t s = 1; s < states.size(); ++s) {
        QVERIFY(redo->isEnabled());
        pressShortcut(&d.form(), s % 2 ? QKeySequence(Qt::CTRL | Qt::Key_Y)
                                       : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY2(WindowState(d) == states[s], qPrintable(QString::number(s)));
    }
    QVERIFY(!redo->isEnabled());

    // A new action after an undo leaves nothing to redo.
    pressShortcut(&d.form(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    d.chooseLevel(QStringLiteral("30%"));
    QVERIFY(!redo->isEnabled());
    pressShortcut(&d.form(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(WindowState(d) == states[states.size() - 2]);
}

void MainWindowTest::undoInsideAnEditorUndoesTheTyping()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    auto *undo = d.form().findChild<QAction *>(QStringLiteral("undoAction"));
    QSignalSpy undone(undo, &QAction::triggered);
    const WindowState before(d);
    tessora::RatioEditor *editor = d.openRatioEditor(3);
    d.typeIntoEditor(editor, QStringLiteral("12"));
    QTest::keySequence(editor->spinBox(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(undone.count(), 0);
    QVERIFY(editor->spinBox()->text() != QStringLiteral("12"));
    QVERIFY(d.ratioEditor(3));
    QVERIFY(WindowState(d) == before);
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

void MainWindowTest::closingWithEditorsAndTipsOpen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a ratio") << "12";
    // Refused when the name's editor takes the focus: it stays open, with its
    // message beside the cell.
    QTest::newRow("no ratio") << "12x";
}

void MainWindowTest::closingWithEditorsAndTipsOpen()
{
    QFETCH(QString, typed);
    // The grids, their open editors and tips go before the tables they read;
    // under the sanitizers any later touch of a table would be reported.
    auto d = std::make_unique<FormDriver>();
    d->chooseLevel(QStringLiteral("45%"));
    d->chooseManualMode();
    QPointer<tessora::RatioEditor> ratio = d->openRatioEditor(3);
    QVERIFY(ratio);
    d->typeIntoEditor(ratio, typed);
    QTreeView *statistics = d->statisticsView();
    const QModelIndex name = d->statisticsModel()->indexOfRecord(0, StatisticsTable::Name);
    statistics->edit(name);
    QPointer<QWidget> nameEditor = statistics->indexWidget(name);
    QVERIFY(nameEditor);
    QPointer<QLabel> message = ratio ? ratio->message() : nullptr;
    QCOMPARE(bool(message), typed == QLatin1String("12x"));
    const QModelIndex score = d->statisticsModel()->indexOfRecord(3, StatisticsTable::Score);
    QToolTip::showText(statistics->viewport()->mapToGlobal(statistics->visualRect(score).center()),
                       score.data(Qt::ToolTipRole).toString(), statistics->viewport());
    QTRY_VERIFY(QToolTip::isVisible());
    d.reset();
    QVERIFY(!ratio);
    QVERIFY(!nameEditor);
    QVERIFY(!message);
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
