/*
 * Drives the form through `FormDriver` and inspects it only through Qt accessibility interfaces.
 * It checks each grid's name, role and size, and that every cell's name and description match its
 * shown text and tooltip. It covers child numbering used in events, the toggle action on tick
 * boxes, editable ratio text, disabled grids and focus. The statistics grid is a tree whose group
 * rows count as rows, so accessible row r is not record r; `shownIndex` does that mapping.
 */
#include "formdriver.h"

#include "celldelegate.h"
#include "statisticsmodel.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using tessora::StatisticsTable;

// The window as assistive technology sees it, through Qt's accessibility
// interfaces (what a screen reader's bridge reads and calls).
class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void gridsHaveNames_data();
    void gridsHaveNames();
    void cellsSayWhatTheyShow();
    void childrenAreNumberedAsTheViewsNumberThem();
    void toggleTicksLikeSpace();
    void ratioCellsAreEditableText();
    void disabledGridTakesNothing();
    void focusedOnlyWhileTheGridHasFocus();

private:
    static QAccessibleInterface *grid(QWidget *view)
    {
        // Returns null if the widget was not found, which the callers' `QVERIFY` catches.
        return QAccessible::queryAccessibleInterface(view);
    }
    // The model index a grid shows in a row: a tree's rows in display order.
    static QModelIndex shownIndex(QAbstractItemView *view, int row, int column)
    {
        auto *tree = qobject_cast<QTreeView *>(view);
        if (!tree)
            return view->model()->index(row, column);
        // `indexBelow` steps through visible rows only, starting from the first group. This
        // matches the accessible row numbers only while every group is expanded, as the 14-row
        // count below requires.
        QModelIndex index = tree->model()->index(0, 0);
        for (int r = 0; r < row; ++r)
            index = tree->indexBelow(index);
        return index.siblingAtColumn(column);
    }
    static QAccessibleInterface *cell(QWidget *view, int row, int column)
    {
        QAccessibleInterface *g = grid(view);
        // Null when the grid is missing or exposes no table interface, so a bad lookup fails a
        // check instead of crashing here.
        return g && g->tableInterface() ? g->tableInterface()->cellAt(row, column) : nullptr;
    }
};

void AccessibilityTest::gridsHaveNames_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Statistics: 14 rows are the 3 group rows plus 11 records, shown as a Tree role. The other
    // two grids are plain tables.
    QTest::newRow("selection") << "cxGrid2"
                               << "技术配置" << int(QAccessible::Table) << 11 << 4;
    // Three group rows and the eleven records under them.
    QTest::newRow("statistics") << "cxGrid1"
                                << "附录B 装配式建筑预制装配率统计表" << int(QAccessible::Tree)
                                << 14 << 12;
    QTest::newRow("results") << "cxGrid3"
                             << "计算成果" << int(QAccessible::Table) << 4 << 10;
}

void AccessibilityTest::gridsHaveNames()
{
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(int, rows);
    QFETCH(int, columns);
    FormDriver d;
    QAccessibleInterface *g = grid(d.form().findChild<QWidget *>(objectName));
    QVERIFY(g);
    QCOMPARE(g->text(QAccessible::Name), name);
    QCOMPARE(int(g->role()), role);
    QVERIFY(g->tableInterface());
    QCOMPARE(g->tableInterface()->rowCount(), rows);
    QCOMPARE(g->tableInterface()->columnCount(), columns);
}

void AccessibilityTest::cellsSayWhatTheyShow()
{
    FormDriver d;
    // The 45% level in manual mode gives computed values to compare against, such as the 45.05%
    // rate and the ticked rows below.
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();

    // Every cell of every grid: its shown text (a tick box's 是 or 否) and its
    // tip.
    for (QAbstractItemView *view : std::initializer_list<QAbstractItemView *>{
             d.selectionView(), d.statisticsView(), d.resultsView()}) {
        QAccessibleTableInterface *table = grid(view)->tableInterface();
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                const QModelIndex index = shownIndex(view, r, c);
                QAccessibleInterface *iface = table->cellAt(r, c);
                QVERIFY(iface);
                const QVariant check = index.data(Qt::CheckStateRole);
                // A valid check state marks a tick box. Its accessible name is 是 or 否, not the
                // cell's display text, which may be empty.
                const QString shown = !check.isValid() ? index.data().toString()
                                      : check.value<Qt::CheckState>() == Qt::Checked
                                          ? QStringLiteral("是")
                                          : QStringLiteral("否");
                QCOMPARE(iface->text(QAccessible::Name), shown);
                QCOMPARE(iface->text(QAccessible::Description),
                         index.data(Qt::ToolTipRole).toString());
                QCOMPARE(iface->tableCellInterface()->rowIndex(), r);
                QCOMPARE(iface->tableCellInterface()->columnIndex(), c);
            }
        }
    }
    // Selection row 3 is ticked with an 85% ratio; row 1 is unticked.
    QAccessibleInterface *ratio = cell(d.selectionView(), 3, 3);
    QCOMPARE(ratio->text(QAccessible::Name), QStringLiteral("85%"));
    QAccessibleInterface *ticked = cell(d.selectionView(), 3, 2);
    QCOMPARE(ticked->text(QAccessible::Name), QStringLiteral("是"));
    QVERIFY(ticked->state().checkable);
    QVERIFY(ticked->state().checked);
    QAccessibleInterface *unticked = cell(d.selectionView(), 1, 2);
    QCOMPARE(unticked->text(QAccessible::Name), QStringLiteral("否"));
    QVERIFY(unticked->state().checkable);
    QVERIFY(!unticked->state().checked);
    QVERIFY(!ratio->state().checkable);

    // The statistics tree: row 0 is the first group, row 4 the slab record.
    QCOMPARE(cell(d.statisticsView(), 0, 0)->text(QAccessible::Name),
             QStringLiteral("分类 : 主体结构Z1"));
    // Accessible row 4 is record 3, the slab record, because row 0 is the first group's header
    // row.
    QAccessibleInterface *score = cell(d.statisticsView(), 4, StatisticsTable::Score);
    QCOMPARE(score->text(QAccessible::Name), QStringLiteral("63.75%"));
    const QString scoreTip = score->text(QAccessible::Description);
    QVERIFY2(scoreTip.contains(QStringLiteral("Q = 75 × 使用量 ÷ 对应部分总量")),
             qPrintable(scoreTip));
    QCOMPARE(cell(d.statisticsView(), 4, StatisticsTable::Implemented)->text(QAccessible::Name),
             QStringLiteral("是"));
    QAccessibleInterface *implemented = cell(d.statisticsView(), 4, StatisticsTable::Implemented);
    QVERIFY(implemented->state().checked);
    QVERIFY(implemented->state().readOnly); // computed: no toggle ticks it
    // Toggling a computed tick must not untick it; the next line confirms it stays checked.
    implemented->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(implemented->state().checked);

    // Results row 3 holds the totals: column 6 is the assessed rate and column 9 the total cost
    // increment.
    QAccessibleInterface *rate = cell(d.resultsView(), 3, 6);
    QCOMPARE(rate->text(QAccessible::Name), QStringLiteral("45.05%"));
    QCOMPARE(rate->text(QAccessible::Description),
             d.resultsView()->model()->index(3, 6).data(Qt::ToolTipRole).toString());
    QVERIFY(rate->text(QAccessible::Description).contains(QStringLiteral("预制装配率 =")));
    QCOMPARE(cell(d.resultsView(), 3, 9)->text(QAccessible::Name), QStringLiteral("¥674.65"));
    // A computed rate is read-only and offers no editable-text interface.
    QVERIFY(rate->state().readOnly);
    QVERIFY(!rate->state().editable);
    QVERIFY(!rate->editableTextInterface());

    // Column headers name the columns.
    const QList<QAccessibleInterface *> heads = score->tableCellInterface()->columnHeaderCells();
    QCOMPARE(heads.size(), 1);
    QCOMPARE(heads[0]->role(), QAccessible::ColumnHeader);
    QCOMPARE(heads[0]->text(QAccessible::Name), QStringLiteral("Q"));
}

void AccessibilityTest::childrenAreNumberedAsTheViewsNumberThem()
{
    // The views name a cell in their focus and selection events by a child
    // number: tables count a header row and a row-header column, trees a
    // header row; the children must be the cells those numbers mean.
    FormDriver d;
    const struct
    {
        QAbstractItemView *view;
        bool tree;
    } grids[] = {{d.selectionView(), false}, {d.statisticsView(), true}, {d.resultsView(), false}};
    for (const auto &g : grids) {
        QAccessibleInterface *iface = grid(g.view);
        QAccessibleTableInterface *table = iface->tableInterface();
        const int columns = table->columnCount();
        // A table counts one extra header row and one row-header column; a tree counts only the
        // header row. Selection at 11×4 gives 12 × 5 = 60 children, with cell (0, 0) at number 1 ×
        // 5 + 0 + 1 = 6. Statistics at 14×12 gives 15 × 12 = 180, with cell (0, 0) at 12.
        QCOMPARE(iface->childCount(), (table->rowCount() + 1) * (columns + (g.tree ? 0 : 1)));
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < columns; ++c) {
                const int number = g.tree ? (r + 1) * columns + c : (r + 1) * (columns + 1) + c + 1;
                QAccessibleInterface *byNumber = iface->child(number);
                QCOMPARE(byNumber, table->cellAt(r, c));
                QCOMPARE(iface->indexOfChild(byNumber), number);
                QCOMPARE(byNumber->parent(), iface);
            }
        }
        // In a table, child 0 is the corner cell, so the first column header is child 1; a tree
        // has no corner.
        const int firstHeader = g.tree ? 0 : 1;
        QCOMPARE(iface->child(firstHeader)->role(), QAccessible::ColumnHeader);
        QCOMPARE(iface->child(firstHeader)->text(QAccessible::Name),
                 g.view->model()->headerData(0, Qt::Horizontal).toString());
    }
    // The current cell is the focus child.
    QTableView *results = d.resultsView();
    results->setCurrentIndex(results->model()->index(2, 5));
    // The focus child follows the view's current index.
    QCOMPARE(grid(results)->focusChild(), cell(results, 2, 5));
}

void AccessibilityTest::toggleTicksLikeSpace()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    auto *delegate = qobject_cast<tessora::CellDelegate *>(d.selectionView()->itemDelegate());
    // Counts `checkToggled` signals, to check that toggle works like a keyboard tick and that
    // toggling a plain cell sends none.
    QSignalSpy toggled(delegate, &tessora::CellDelegate::checkToggled);
    QAccessibleInterface *box = cell(d.selectionView(), 6, 2);
    QAccessibleActionInterface *actions = box->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(toggled.count(), 1);
    // Row 6 starts ticked at 95% in this scheme, so toggling unticks it.
    QCOMPARE(d.selectionCheck(6), Qt::Unchecked);
    QVERIFY(!box->state().checked);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("否"));
    // What unticking does: the ratio becomes 0 and Z2 loses the row.
    QCOMPARE(d.selectionText(6, 3), QStringLiteral("0%"));
    QCOMPARE(d.resultText(1, 1), QStringLiteral("0.00%"));
    // The selection is left as it was.
    QVERIFY(
        !d.selectionView()->selectionModel()->isSelected(d.selectionView()->model()->index(6, 2)));

    // On a cell without a box, toggle selects.
    QAccessibleInterface *name = cell(d.selectionView(), 6, 1);
    name->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(name->state().selected);
    // Still one signal: selecting a cell is not a tick.
    QCOMPARE(toggled.count(), 1);
}

void AccessibilityTest::ratioCellsAreEditableText()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.chooseManualMode();
    QAccessibleInterface *ratio = cell(d.selectionView(), 6, 3);
    QVERIFY(ratio->state().editable);
    QVERIFY(!ratio->state().readOnly);
    QAccessibleTextInterface *text = ratio->textInterface();
    QAccessibleEditableTextInterface *edit = ratio->editableTextInterface();
    QVERIFY(text);
    QVERIFY(edit);
    // The edit text is the bare number, without the % the cell shows.
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("95"));
    QCOMPARE(ratio->text(QAccessible::Value), QStringLiteral("95"));

    // 内隔墙构件 at 85%: usage 0.75 × 85 ÷ 100 = 0.6375, Q = 100 × 0.6375 ÷
    // (0.5 + 0.75) = 51, so Z2 = 51.
    edit->replaceText(0, text->characterCount(), QStringLiteral("85"));
    QCOMPARE(d.selectionText(6, 3), QStringLiteral("85%"));
    QCOMPARE(d.resultText(1, 1), QStringLiteral("51.00%"));
    // Typing a digit after it: 855 is no ratio and changes nothing.
    edit->insertText(2, QStringLiteral("5"));
    QCOMPARE(d.selectionText(6, 3), QStringLiteral("85%"));
    edit->insertText(2, QStringLiteral(".5"));
    QCOMPARE(d.form().assessment().selection.cell(6, 3).floatValue(), 85.5);
    // Emptied, the ratio is null and the row unticked.
    edit->deleteText(0, text->characterCount());
    QVERIFY(d.form().assessment().selection.cell(6, 3).isNull());
    QCOMPARE(d.selectionCheck(6), Qt::Unchecked);
    // With 95: usage 0.75 × 95 ÷ 100 = 0.7125, and Q = 100 × 0.7125 ÷ 1.25 = 57. The row counts in
    // Z2 again after being emptied.
    ratio->setText(QAccessible::Value, QStringLiteral("95"));
    QCOMPARE(d.resultText(1, 1), QStringLiteral("57.00%"));
}

// In the recommended scheme the selection grid reports itself disabled down to its cells. Both the
// toggle action and a text replace are ignored, so row 6 stays ticked at 95%. Other grids stay
// enabled, and switching to manual mode re-enables the same cell interfaces.
void AccessibilityTest::disabledGridTakesNothing()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    // The recommended scheme: the selection grid is disabled, and says so.
    QAccessibleInterface *box = cell(d.selectionView(), 6, 2);
    QAccessibleInterface *ratio = cell(d.selectionView(), 6, 3);
    QVERIFY(grid(d.selectionView())->state().disabled);
    QVERIFY(box->state().disabled);
    QVERIFY(ratio->state().disabled);
    box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ratio->editableTextInterface()->replaceText(0, 2, QStringLiteral("10"));
    QCOMPARE(d.selectionCheck(6), Qt::Checked);
    QCOMPARE(d.selectionText(6, 3), QStringLiteral("95%"));
    QVERIFY(!cell(d.statisticsView(), 4, StatisticsTable::Score)->state().disabled);
    d.chooseManualMode();
    QVERIFY(!box->state().disabled);
}

void AccessibilityTest::focusedOnlyWhileTheGridHasFocus()
{
    FormDriver d;
    QTreeView *statistics = d.statisticsView();
    statistics->setFocus(Qt::TabFocusReason);
    // Record 0 is accessible row 1, under the first group's header row.
    statistics->setCurrentIndex(d.statisticsModel()->indexOfRecord(0, StatisticsTable::Name));
    QAccessibleInterface *current = cell(statistics, 1, StatisticsTable::Name);
    QVERIFY(current->state().focused);
    QCOMPARE(grid(statistics)->focusChild(), current);
    // Tab leaves the tree for the results grid. Focus state follows the widget: the old current
    // cell loses it and the results grid's current cell (0, 0) gains it.
    QTest::keyClick(statistics, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.resultsView());
    QVERIFY(!current->state().focused);
    QVERIFY(cell(d.resultsView(), 0, 0)->state().focused);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
