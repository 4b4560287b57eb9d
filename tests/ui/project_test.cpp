/*
 * Tests the project side of the window: menu layout and shortcuts, keyboard edits of statistics
 * cells with recalculation, refused input, restoring the built-in data, saving and reopening a
 * project file, a truncated file, the unsaved-changes question and the number checks in the
 * details dialog. Tests work through FormDriver and the form's project controller, compare
 * assessments with sameTables and read results as displayed strings. Modal questions are answered
 * by answerNextBox, which must be armed before the action that opens the box. initTestCase turns
 * on QStandardPaths test mode before any test runs.
 */
#include "formdriver.h"

#include "mainmenu.h"
#include "projectcontroller.h"
#include "projectdetailsdialog.h"
#include "projectfile.h"
#include "sametables.h"
#include "scheme.h"
#include "statisticsmodel.h"

#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>

#include <functional>

using tessora::StatisticsTable;

namespace {

// Answers the next modal message box with the button of that text, once it is up.
void answerNextBox(QObject *context, const QString &button)
{
    // The timer is a child of the context, so it is deleted with it. Polling every 10 ms lets it
    // fire inside the event loop of a modal box that blocks the caller.
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, button] {
        // While no modal message box is active, it waits for the next tick.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons())
            if (b->text() == button) {
                // Stopping before the click makes sure only one box is answered; if no button has
                // that text, the timer keeps polling.
                timer->stop();
                b->click();
                return;
            }
    });
    timer->start(10);
}

QAction *formAction(tessora::TForm_ZPS &form, const char *name)
{
    // Returns null if the form has no action with that object name.
    return form.findChild<QAction *>(QString::fromUtf8(name));
}

} // namespace

class ProjectTest : public QObject
{
    Q_OBJECT

private slots:
    // With test mode on, QStandardPaths resolves writable locations to test directories for every
    // test in this class.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void menuBar();
    void dataEditsThroughKeys_data();
    void dataEditsThroughKeys();
    void refusedValueKeepsTheOldOne();
    void zeroTotalLeavesTheScoreEmptyWithoutAnError();
    void restoreBuiltInData();
    void saveQuitAndOpen();
    void damagedFileChangesNothing();
    void unsavedChangesPrompt();
    void detailsDialogChecksNumbers();
};

void ProjectTest::menuBar()
{
    FormDriver d;
    auto *menu = d.form().findChild<tessora::MainMenu *>();
    QVERIFY(menu);
    // An empty QKeySequence in this table means the action must have no shortcut at all.
    const struct
    {
        const char *menu;
        const char *action;
        QKeySequence keys;
    } expected[] = {
        {"fileMenu", "newProject", QKeySequence(QStringLiteral("Ctrl+N"))},
        {"fileMenu", "openProject", QKeySequence(QStringLiteral("Ctrl+O"))},
        {"fileMenu", "saveProject", QKeySequence(QStringLiteral("Ctrl+S"))},
        {"fileMenu", "saveProjectAs", QKeySequence(QStringLiteral("Ctrl+Shift+S"))},
        {"fileMenu", "projectDetails", QKeySequence()},
        {"fileMenu", "printCalculationSheet", QKeySequence(QStringLiteral("Ctrl+P"))},
        {"fileMenu", "quit", QKeySequence(QKeySequence::Quit)},
        {"editMenu", "copyGrid", QKeySequence()},
        {"editMenu", "copyWholeGrid", QKeySequence()},
        {"editMenu", "restoreBuiltInData", QKeySequence()},
        {"editMenu", "undoAction", QKeySequence(QKeySequence::Undo)},
        {"toolsMenu", "optimiseAction", QKeySequence()},
        {"helpMenu", "about", QKeySequence()},
    };
    for (const auto &e : expected) {
        QMenu *m = menu->menu(QString::fromUtf8(e.menu));
        QVERIFY2(m, e.menu);
        QAction *found = nullptr;
        // Actions are matched by object name, so visible text and translations don't matter here.
        for (QAction *a : m->actions())
            if (a->objectName() == QLatin1String(e.action))
                found = a;
        QVERIFY2(found, e.action);
        QCOMPARE(found->shortcut(), e.keys);
    }
    auto *recent = d.form().findChild<QMenu *>(QStringLiteral("recentProjects"));
    QVERIFY(recent);
    // The recent-projects submenu must be reachable from the file menu through its menu action.
    QVERIFY(menu->menu(QStringLiteral("fileMenu"))->actions().contains(recent->menuAction()));
}

void ProjectTest::dataEditsThroughKeys_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    // The built-in value the cell's tooltip has to name.
    QTest::addColumn<QString>("builtIn"); // named in the tip
    QTest::addColumn<int>("resultRow");
    QTest::addColumn<QString>("result");

    // Level "45%" and row 3's total 1.2: 85 % of 1.2 × 0.067 × 2529.98 =
    // 172.8988 in place of 132.5558, so the total grows by 40.343.
    QTest::newRow("total") << 3 << int(StatisticsTable::PartTotal) << "1.2" << 1.2 << "0.92" << 3
                           << "¥714.99";
    // Row 6's coefficient 0.2: 95 % of 0.75 × 0.2 × 3572.03 = 509.0143.
    QTest::newRow("coefficient") << 6 << int(StatisticsTable::Coefficient) << "0.2" << 0.2
                                 << "0.175" << 3 << "¥738.27";
    // Row 0's price 3000 typed with full-width digits: 6 % of 0.165 × 3000 = 29.7.
    QTest::newRow("price") << 0 << int(StatisticsTable::PriceDifference) << "３０００" << 3000.0
                           << "2697.39" << 3 << "¥677.64";
}

void ProjectTest::dataEditsThroughKeys()
{
    QFETCH(int, record);
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, builtIn);
    QFETCH(int, resultRow);
    QFETCH(QString, result);

    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    // ¥674.65 is the total at level 45 % before any edit.
    QCOMPARE(d.resultText(3, 9), QStringLiteral("¥674.65"));
    d.typeIntoStatistics(record, item, typed);
    // QTRY, because the results are recalculated after the edit is committed.
    QTRY_COMPARE(d.resultText(resultRow, 9), result);
    QCOMPARE(d.form().assessment().statistics.cell(record, item).floatValue(), stored);
    // The building's own value stands out and its tip names the built-in one.
    const QModelIndex cell = d.statisticsModel()->indexOfRecord(record, item);
    // Only the edited cell gets a font: the same record's usage cell has no font role at all, not
    // just a non-bold one.
    QVERIFY(cell.data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!d.statisticsModel()
                 ->indexOfRecord(record, StatisticsTable::Usage)
                 .data(Qt::FontRole)
                 .isValid());
    QVERIFY2(cell.data(Qt::ToolTipRole).toString().contains(QStringLiteral("内置数据：") + builtIn),
             qPrintable(cell.data(Qt::ToolTipRole).toString()));
    QVERIFY(d.form().project().isModified());
    QVERIFY(d.form().windowTitle().endsWith(QLatin1Char('*')));
}

void ProjectTest::refusedValueKeepsTheOldOne()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    // Each of these texts must be refused with the same tooltip.
    const QStringList refused{QStringLiteral("-1"), QStringLiteral("abc"), QStringLiteral("1e12"),
                              QStringLiteral("1,5")};
    for (const QString &text : refused) {
        // The editor is reopened on every pass, because Escape closes it at the end of the pass.
        QLineEdit *line = d.openStatisticsEditor(3, StatisticsTable::PartTotal);
        QVERIFY(line);
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // The editor stays with the typed text and says why.
        QVERIFY2(QToolTip::isVisible(), qPrintable(text));
        QVERIFY2(QToolTip::text().contains(QStringLiteral("对应部分总量须为不小于 0")),
                 qPrintable(QToolTip::text()));
        // A refused value leaves the editor open with the typed text still in it.
        QCOMPARE(line->text(), text);
        QVERIFY(d.statisticsView()->indexWidget(
            d.statisticsModel()->indexOfRecord(3, StatisticsTable::PartTotal)));
        QTest::keyClick(line, Qt::Key_Escape);
        QTRY_VERIFY(!d.statisticsView()->indexWidget(
            d.statisticsModel()->indexOfRecord(3, StatisticsTable::PartTotal)));
        // The stored value stays at the built-in 0.92.
        QCOMPARE(d.form().assessment().statistics.cell(3, StatisticsTable::PartTotal).floatValue(),
                 0.92);
    }
    QCOMPARE(d.resultText(3, 6), QStringLiteral("45.05%"));
    // Choosing a level may already have marked the project as modified; the title must show '*'
    // whenever that is the case.
    QVERIFY(!d.form().project().isModified() || d.form().windowTitle().endsWith('*'));
}

void ProjectTest::zeroTotalLeavesTheScoreEmptyWithoutAnError()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("50%"));
    d.typeIntoStatistics(0, StatisticsTable::PartTotal, QStringLiteral("0"));
    // Z1 is the slab's 0.4 × 63.75 alone.
    QTRY_COMPARE(d.resultText(0, 1), QStringLiteral("25.50%"));
    // A zero total leaves the score cell empty, and the reason is given in its tooltip.
    QCOMPARE(d.statisticsText(0, StatisticsTable::Score), QString());
    const QString tip = d.statisticsModel()
                            ->indexOfRecord(0, StatisticsTable::Score)
                            .data(Qt::ToolTipRole)
                            .toString();
    QVERIFY2(tip.contains(QStringLiteral("对应部分总量为 0")), qPrintable(tip));
    // The short wait lets any deferred error box appear before the check that there is none.
    QTest::qWait(20);
    QVERIFY(!d.form().findChild<QMessageBox *>(QStringLiteral("errorMessage")));
}

void ProjectTest::restoreBuiltInData()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    d.typeIntoStatistics(3, StatisticsTable::PartTotal, QStringLiteral("1.2"));
    d.typeIntoStatistics(6, StatisticsTable::PriceDifference, QStringLiteral("3000"));
    // QTRY waits until both edits have changed the total.
    QTRY_VERIFY(d.resultText(3, 9) != QStringLiteral("¥674.65"));
    formAction(d.form(), "restoreBuiltInData")->trigger();
    // Restoring takes effect right away, so no QTRY is needed; the bold font of the own value goes
    // with it.
    QCOMPARE(d.resultText(3, 9), QStringLiteral("¥674.65"));
    QVERIFY(!tessora::hasOwnData(d.form().assessment().statistics));
    QVERIFY(!d.statisticsModel()
                 ->indexOfRecord(3, StatisticsTable::PartTotal)
                 .data(Qt::FontRole)
                 .value<QFont>()
                 .bold());
}

void ProjectTest::saveQuitAndOpen()
{
    QTemporaryDir dir;
    // The name has non-ASCII characters, a space and '#', and readProjectFile receives it as a
    // UTF-16 string.
    const QString path = dir.filePath(QStringLiteral("滨江花园 3#楼.tessora"));
    // The expected assessment is kept on the heap so it outlives the first window, which closes at
    // the end of the block.
    auto saved = std::make_unique<tessora::Assessment>();
    {
        FormDriver d;
        tessora::ProjectDetails details = tessora::newProjectDetails();
        details.name = "滨江花园";
        details.building = "3#楼";
        details.targetRate = 45;
        d.form().project().setDetails(details);
        d.typeIntoStatistics(3, StatisticsTable::PartTotal, QStringLiteral("1.2"));
        d.typeIntoStatistics(6, StatisticsTable::PartTotal, QStringLiteral("0.8"));
        d.typeIntoStatistics(6, StatisticsTable::PriceDifference, QStringLiteral("3000"));
        d.chooseLevel(QStringLiteral("45%"));
        // Saving takes the title from the details' name and building.
        QVERIFY(d.form().project().saveTo(path));
        QCOMPARE(d.form().windowTitle(), QStringLiteral("装配式建筑 - 滨江花园 3#楼"));
        // The file is read back without going through the form, which shows that what was written
        // matches the tables in memory.
        tessora::applyProject(
            *saved, tessora::parseProject(tessora::readProjectFile(path.toStdU16String())));
        QVERIFY(sameTables(*saved, d.form().assessment()));
        // No answerNextBox is armed here, so close can only succeed because saving cleared the
        // modified flag.
        QVERIFY(d.form().close()); // nothing unsaved: no question
    }
    FormDriver d;
    QVERIFY(d.form().project().openFile(path));
    QVERIFY(sameTables(*saved, d.form().assessment()));
    QCOMPARE(d.form().windowTitle(), QStringLiteral("装配式建筑 - 滨江花园 3#楼"));
    QCOMPARE(d.form().project().details().targetRate, 45.0);
    // The target check beside the results takes the project's target.
    const QString check = d.form().findChild<QLabel *>(QStringLiteral("targetCheck"))->text();
    // The reopened form takes target 45 from the file, and its rate meets it.
    QVERIFY2(check.startsWith(QStringLiteral("目标 45.00%：满足")), qPrintable(check));
    QVERIFY(d.radio(QStringLiteral("推荐装配式比例"), QStringLiteral("45%"))->isChecked());
    QVERIFY(d.statisticsModel()
                ->indexOfRecord(6, StatisticsTable::PartTotal)
                .data(Qt::FontRole)
                .value<QFont>()
                .bold());
    // A freshly opened project counts as unmodified, even though it restores a level and the
    // user's own values.
    QVERIFY(!d.form().project().isModified());
}

void ProjectTest::damagedFileChangesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.tessora"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The JSON stops right after "project":, so parsing fails.
    file.write("{\"format\": \"tessora-project\", \"version\": 1, \"project\": ");
    file.close();
    FormDriver d;
    d.chooseLevel(QStringLiteral("50%"));
    tessora::Assessment before;
    // The reference state that the failed open has to leave untouched.
    tessora::ApplyRecommendedLevel(before, 5);
    QVERIFY(!d.form().project().openFile(path));
    QMessageBox *box = nullptr;
    // openFile returns false and reports the problem in a box that names the file and the parse
    // error.
    QTRY_VERIFY((box = d.form().findChild<QMessageBox *>(QStringLiteral("projectMessage"))));
    QVERIFY2(box->text().contains(QStringLiteral("damaged.tessora")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(QStringLiteral("不是有效的 JSON")), qPrintable(box->text()));
    box->accept();
    QVERIFY(sameTables(before, d.form().assessment()));
    QCOMPARE(d.resultText(3, 6), QStringLiteral("50.15%"));
}

void ProjectTest::unsavedChangesPrompt()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    // Choosing a level is enough to mark the project as modified and add " *" to the title.
    QVERIFY(d.form().project().isModified());
    QCOMPARE(d.form().windowTitle(), QStringLiteral("装配式建筑 *"));

    // 取消 keeps everything; closing the window is refused too.
    answerNextBox(&d.form(), QStringLiteral("取消"));
    formAction(d.form(), "newProject")->trigger();
    QCOMPARE(d.resultText(3, 6), QStringLiteral("45.05%"));
    answerNextBox(&d.form(), QStringLiteral("取消"));
    // Cancelling refuses the close: close returns false and the window stays visible.
    QVERIFY(!d.form().close());
    QVERIFY(d.form().isVisible());

    // 不保存 starts afresh.
    answerNextBox(&d.form(), QStringLiteral("不保存"));
    formAction(d.form(), "newProject")->trigger();
    tessora::Assessment start;
    QVERIFY(sameTables(start, d.form().assessment()));
    QCOMPARE(d.resultText(3, 6), QString());
    QCOMPARE(d.form().windowTitle(), QStringLiteral("装配式建筑"));
    QVERIFY(!d.form().project().isModified());
    QVERIFY(d.radio(QStringLiteral("推荐装配式比例"), QStringLiteral("0%"))->isChecked());
}

void ProjectTest::detailsDialogChecksNumbers()
{
    tessora::ProjectDetails details = tessora::newProjectDetails();
    tessora::ProjectDetailsDialog dialog(details);
    // The dialog is shown so the key clicks reach its line edits.
    dialog.show();
    auto *area = dialog.findChild<QLineEdit *>(QStringLiteral("floorArea"));
    auto *areaMessage = dialog.findChild<QLabel *>(QStringLiteral("floorAreaMessage"));
    auto *target = dialog.findChild<QLineEdit *>(QStringLiteral("targetRate"));
    auto *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QVERIFY(area && areaMessage && target && ok);
    QCOMPARE(target->text(), QStringLiteral("50"));
    QVERIFY(ok->isEnabled()); // the area may stay empty

    QTest::keyClicks(area, QStringLiteral("-3"));
    // A negative area shows a message and disables Ok.
    QVERIFY(!areaMessage->text().isEmpty());
    QVERIFY(!ok->isEnabled());
    area->clear();
    // A valid area clears the message.
    QTest::keyClicks(area, QStringLiteral("12500.5"));
    QVERIFY(areaMessage->text().isEmpty());
    target->clear();
    // A target of 101 disables Ok and 45 enables it again.
    QTest::keyClicks(target, QStringLiteral("101"));
    QVERIFY(!ok->isEnabled());
    target->clear();
    QTest::keyClicks(target, QStringLiteral("45"));
    QVERIFY(ok->isEnabled());

    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("name"));
    // details() trims the spaces around the name but keeps the one inside it.
    typeText(name, QStringLiteral("  滨江花园 Ⅱ期 "));
    const tessora::ProjectDetails entered = dialog.details();
    QCOMPARE(QString::fromStdString(entered.name), QStringLiteral("滨江花园 Ⅱ期"));
    QCOMPARE(entered.floorArea.value(), 12500.5);
    QCOMPARE(entered.targetRate, 45.0);
    // The date defaults to today, in ISO format.
    QCOMPARE(QString::fromStdString(entered.date), QDate::currentDate().toString(Qt::ISODate));
}

QTEST_MAIN(ProjectTest)
#include "project_test.moc"
