#include "formdriver.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeView>

// The window driven with the keyboard alone: every key goes to the widget
// that has the focus, as it would for a user.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void focusIsVisibleFromTheStart();
    void tabOrder_data();
    void tabOrder();
    void arrowsMoveInsideAGrid();
    void shiftF10OpensTheContextMenu();
    void keyboardOnlyRun();

private:
    static QWidget *focus() { return QApplication::focusWidget(); }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QVERIFY(focus());
        QTest::keyClick(focus(), Qt::Key(key), modifiers);
    }
    // After a dialog or menu closes, the window system activates the window
    // below again; offscreen, that may need asking for.
    static void reactivate(QWidget *window)
    {
        window->activateWindow();
        QTRY_VERIFY(window->isAncestorOf(QApplication::focusWidget()));
    }
    // Tabs until `target` has the focus; false when it never comes.
    static bool tabTo(QWidget *target)
    {
        for (int i = 0; i < 12 && focus() != target; ++i)
            QTest::keyClick(focus(), Qt::Key_Tab);
        return focus() == target;
    }
};

void KeyboardTest::focusIsVisibleFromTheStart()
{
    FormDriver d;
    QRadioButton *first =
        d.radio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("采用推荐配置"));
    QCOMPARE(focus(), first);
    const QImage focused = first->grab().toImage();
    press(Qt::Key_Tab);
    QVERIFY(focus() != first);
    QVERIFY2(first->grab().toImage() != focused, "the focus was not drawn at start");

    // A grid shows the focus on its current cell.
    QTreeView *statistics = d.statisticsView();
    QVERIFY(tabTo(statistics));
    const QImage withFocus = statistics->viewport()->grab().toImage();
    press(Qt::Key_Tab);
    QVERIFY(focus() != statistics);
    QVERIFY2(statistics->viewport()->grab().toImage() != withFocus, "no focus drawn in the grid");
}

void KeyboardTest::tabOrder_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QStringList>("order"); // after the scheme radio, one Tab each
    QTest::newRow("recommended") << false
                                 << QStringList{"0%", "cxGrid1", "cxGrid3", "optimiseButton",
                                                "采用推荐配置"};
    QTest::newRow("manual") << true
                            << QStringList{"cxGrid2", "cxGrid1", "cxGrid3", "optimiseButton",
                                           "手动配置"};
}

void KeyboardTest::tabOrder()
{
    QFETCH(bool, manual);
    QFETCH(QStringList, order);
    FormDriver d;
    if (manual)
        d.chooseManualMode();
    QRadioButton *scheme =
        d.radio(QStringLiteral("cxRadioGroup_AUTO"),
                manual ? QStringLiteral("手动配置") : QStringLiteral("采用推荐配置"));
    scheme->setFocus(Qt::TabFocusReason);
    const auto name = [](QWidget *w) {
        if (auto *radio = qobject_cast<QRadioButton *>(w))
            return radio->text();
        return w ? w->objectName() : QStringLiteral("(none)");
    };
    QStringList forward;
    for (int i = 0; i < order.size(); ++i) {
        press(Qt::Key_Tab);
        forward << name(focus());
    }
    QCOMPARE(forward, order);
    // Shift+Tab walks back the same way.
    QStringList backward;
    for (int i = 0; i < order.size(); ++i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        backward << name(focus());
    }
    QStringList expected = order;
    expected.removeLast();
    std::reverse(expected.begin(), expected.end());
    expected << name(scheme);
    QCOMPARE(backward.mid(0), expected);
}

void KeyboardTest::arrowsMoveInsideAGrid()
{
    FormDriver d;
    QTableView *results = d.resultsView();
    QVERIFY(tabTo(results));
    QCOMPARE(results->currentIndex(), results->model()->index(0, 0));
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    QCOMPARE(focus(), results);
    QCOMPARE(results->currentIndex(), results->model()->index(1, 1));
}

void KeyboardTest::shiftF10OpensTheContextMenu()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    QTreeView *statistics = d.statisticsView();
    QVERIFY(tabTo(statistics));
    press(Qt::Key_Down);
    QStringList items;
    QPoint at;
    whenModalOpens([&](QWidget *popup) {
        if (auto *menu = qobject_cast<QMenu *>(popup)) {
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    items << a->text();
            at = menu->pos();
        }
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    press(Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(items, (QStringList{"复制", "复制全部表格", "打印计算书…"}));
    // The menu opens at the current cell.
    const QRect cell = statistics->visualRect(statistics->currentIndex());
    const QPoint centre = statistics->viewport()->mapToGlobal(cell.center());
    QCOMPARE(at, centre);
    reactivate(&d.form());
    QCOMPARE(focus(), statistics);
}

void KeyboardTest::keyboardOnlyRun()
{
    FormDriver d;
    // A level, with the arrow keys in the level group: 0% → 35% → 45%.
    press(Qt::Key_Tab);
    QCOMPARE(focus(), d.radio(QStringLiteral("推荐装配式比例"), QStringLiteral("0%")));
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    QVERIFY(d.radio(QStringLiteral("推荐装配式比例"), QStringLiteral("45%"))->isChecked());
    QCOMPARE(d.resultText(3, 6), QStringLiteral("45.05%"));

    // The manual scheme.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Right);
    QVERIFY(d.radio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("手动配置"))->isChecked());
    QVERIFY(d.selectionView()->isEnabled());

    // Untick 内隔墙构件 (row 6) with Space, then type its ratio.
    QTableView *selection = d.selectionView();
    press(Qt::Key_Tab);
    QCOMPARE(focus(), selection);
    // The grid is entered on its first cell that takes input: past the merged 分类.
    QCOMPARE(selection->currentIndex(), selection->model()->index(0, 1));
    press(Qt::Key_Right);
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Down);
    QCOMPARE(selection->currentIndex(), selection->model()->index(6, 2));
    press(Qt::Key_Space);
    QCOMPARE(d.selectionCheck(6), Qt::Unchecked);
    QCOMPARE(d.resultText(1, 1), QStringLiteral("0.00%"));
    press(Qt::Key_Right);
    press(Qt::Key_9); // opens the editor with the 9
    press(Qt::Key_5);
    press(Qt::Key_Return);
    QTRY_COMPARE(d.selectionText(6, 3), QStringLiteral("95%"));
    QCOMPARE(d.selectionCheck(6), Qt::Checked);
    QCOMPARE(d.resultText(1, 1), QStringLiteral("57.00%"));

    // Copy the cell: Enter went on to the next row's ratio, so back up one.
    QTRY_COMPARE(focus(), selection);
    QCOMPARE(selection->currentIndex(), selection->model()->index(7, 3));
    press(Qt::Key_Up);
    QApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("95%\n"));

    // Print: Ctrl+P opens the preview, where Ctrl+P reaches 打印 and Escape
    // closes what was opened.
    QString previewTitle;
    bool printDialogOpened = false;
    whenModalOpens([&](QWidget *preview) {
        previewTitle = preview->windowTitle();
        if (!qobject_cast<QPrintPreviewDialog *>(preview)) {
            QTest::keyClick(preview, Qt::Key_Escape);
            return;
        }
        QVERIFY(QTest::qWaitForWindowActive(preview));
        QTRY_VERIFY(preview->isAncestorOf(QApplication::focusWidget()));
        whenModalOpens([&](QWidget *dialog) {
            printDialogOpened = qobject_cast<QPrintDialog *>(dialog) != nullptr;
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTRY_VERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        reactivate(preview);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(previewTitle, QStringLiteral("打印计算书"));
    QVERIFY(printDialogOpened);

    // And Tab leaves the grid.
    reactivate(&d.form());
    QCOMPARE(focus(), selection);
    press(Qt::Key_Tab);
    QCOMPARE(focus(), d.statisticsView());
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
