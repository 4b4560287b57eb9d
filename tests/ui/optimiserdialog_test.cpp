/*
 * Checks the optimiser dialog against figures worked by hand from the built-in data: its target
 * check, scheme list, row limits, Apply and Close, and its frontier chart. DialogDriver opens the
 * dialog with a click on the form's button, waits for it to be exposed and attaches a
 * QAbstractItemModelTester to the models of both grids for as long as the driver lives. Tests read
 * cells as display strings or check states through the views' models. After Apply or Close they
 * wait until the form no longer has the dialog as a child before they read the window back.
 */
#include "formdriver.h"

#include "featuremodules.h"
#include "optimiserdialog.h"
#include "rowlimitsmodel.h"
#include "schemesmodel.h"
#include "targetcheck.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <QChart>
#include <QChartView>
#include <QLineSeries>

using tessora::OptimiserDialog;
using tessora::RowLimitsModel;
using tessora::SchemesModel;

namespace {

// The optimiser opened as a user opens it, by a click on "达标方案…"; its
// two grids get model testers.
class DialogDriver
{
public:
    // On failure, QVERIFY only returns from this constructor, so the driver is left with whatever
    // m_dialog holds at that point.
    explicit DialogDriver(FormDriver &form)
    {
        auto *button = form.form().findChild<QPushButton *>(QStringLiteral("optimiseButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY((m_dialog = form.form().findChild<OptimiserDialog *>()));
        // The dialog must be exposed before any click, because the cell clicks rely on visualRect,
        // which needs laid-out views.
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        // Each tester watches its model for the rest of the test and reports an inconsistent
        // signal or index as a QtTest failure.
        for (QTableView *view : {limitsView(), schemesView()})
            m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
                view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    OptimiserDialog *dialog() const { return m_dialog; }
    // Each accessor looks its widget up by object name on every call; findChild returns null if
    // the dialog has no such child.
    QTableView *limitsView() const { return child<QTableView>("rowLimitsView"); }
    QTableView *schemesView() const { return child<QTableView>("schemesView"); }
    QPushButton *applyButton() const { return child<QPushButton>("applyButton"); }
    // The label is dereferenced without a check, so summaryLabel must exist.
    QString summary() const { return child<QLabel>("summaryLabel")->text(); }
    QString scheme(int row, int column) const
    {
        return schemesView()->model()->index(row, column).data().toString();
    }
    // A cell without a check state gives an invalid variant, which converts to 0, that is
    // Qt::Unchecked.
    Qt::CheckState limit(int row, int column) const
    {
        return limitsView()
            ->model()
            ->index(row, column)
            .data(Qt::CheckStateRole)
            .value<Qt::CheckState>();
    }
    void clickLimit(int row, int column)
    {
        FormDriver::clickCheckBox(limitsView(), limitsView()->model()->index(row, column));
    }
    void clickScheme(int row)
    {
        QTableView *view = schemesView();
        // visualRect is in viewport coordinates, so the click goes to the viewport, at the centre
        // of the row's first column.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    // Selects the text of a spin box and types over it.
    static void typeInto(QAbstractSpinBox *box, const QString &text)
    {
        // Ctrl+A selects the spin box's current text, so the typed text replaces it, and Return
        // commits it.
        QLineEdit *line = box->findChild<QLineEdit *>();
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    template <typename T> T *child(const char *name) const
    {
        // The name is converted with fromUtf8 so callers can pass plain string literals.
        return m_dialog->findChild<T *>(QString::fromUtf8(name));
    }

private:
    OptimiserDialog *m_dialog = nullptr;
    // The driver is declared after the FormDriver in each test, so these testers are destroyed
    // before the form and its dialog.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
};

} // namespace

class OptimiserDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void targetCheckFollowsTheRate_data();
    void targetCheckFollowsTheRate();
    void applyWritesTheCheapestScheme();
    void applyWritesTheChosenScheme();
    void closeChangesNothing();
    void excludingTheThinRow();
    void lockedAndCappedRows();
    void unreachableTarget();
    void chartDrawnOffscreen();
};

// Shared by the data rows and by the final check once the level is lowered to 30 %; the chart test
// counts pixels near this same red.
const QColor kMissed(0xc0, 0x26, 0x1d);

void OptimiserDialogTest::targetCheckFollowsTheRate_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<double>("target");
    QTest::addColumn<QString>("text");
    // An empty level means no level is chosen, which leaves the rate uncalculated.
    QTest::addColumn<QColor>("colour"); // invalid: the label's usual colour
    const QColor met(0x1b, 0x7d, 0x2a);
    // Rates 45.05 and 50.15 of the levels, less the target.
    QTest::newRow("nothing calculated") << QString() << 50.0 << "目标 50.00%：尚未计算" << QColor();
    // 50 − 45.05 = 4.95 short.
    QTest::newRow("45% short of 50") << "45%" << 50.0 << "目标 50.00%：不满足，差 4.95%" << kMissed;
    // 50.15 − 50 = 0.15 to spare.
    QTest::newRow("50% above 50") << "50%" << 50.0 << "目标 50.00%：满足，余量 0.15%" << met;
    // 45.05 − 45 = 0.05 to spare.
    QTest::newRow("45% above 45") << "45%" << 45.0 << "目标 45.00%：满足，余量 0.05%" << met;
}

void OptimiserDialogTest::targetCheckFollowsTheRate()
{
    QFETCH(QString, level);
    QFETCH(double, target);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    FormDriver d;
    auto *check = d.form().findChild<tessora::TargetCheck *>(QStringLiteral("targetCheck"));
    QVERIFY(check);
    QVERIFY(check->isVisible());
    // The usual colour is read before anything changes, so rows with an invalid colour can be
    // compared against it.
    const QColor usual = check->palette().color(QPalette::WindowText);
    // The target is set before the level is chosen, so the check is first computed with the new
    // target.
    d.form().setTarget(target);
    if (!level.isEmpty())
        d.chooseLevel(level);
    QCOMPARE(check->text(), text);
    QCOMPARE(check->palette().color(QPalette::WindowText), colour.isValid() ? colour : usual);
    // It follows each later change of the rate: level "30%" gives 35.75.
    d.chooseLevel(QStringLiteral("30%"));
    // The expected text is built with two decimals: target 50 gives a shortfall of 14.25 and
    // target 45 gives 9.25. Every row falls short here, so kMissed is expected in all of them.
    QCOMPARE(check->text(), QStringLiteral("目标 %1%：不满足，差 %2%")
                                .arg(target, 0, 'f', 2)
                                .arg(target - 35.75, 0, 'f', 2));
    QCOMPARE(check->palette().color(QPalette::WindowText), kMissed);
}

// Worked by hand from the built-in data: 柱 100 % and 水平板类构件 25 %, with
// the free 全装修 and 干式工法楼地面 at 100 %, reach 50.00 % for a direct cost
// of ¥2.69739 + ¥38.9869918 and a total of ¥111.68.
void OptimiserDialogTest::applyWritesTheCheapestScheme()
{
    FormDriver d;
    // From 45 % (rate 45.05) the cheapest scheme is in row 0 of the list.
    d.chooseLevel(QStringLiteral("45%"));
    DialogDriver o(d);
    QCOMPARE(o.scheme(0, SchemesModel::Rate), QStringLiteral("50.00%"));
    QCOMPARE(o.scheme(0, SchemesModel::TotalCost), QStringLiteral("¥111.68"));
    QVERIFY(o.summary().contains(QStringLiteral("全装修、干式工法楼地面")));
    QTest::mouseClick(o.applyButton(), Qt::LeftButton);
    // QTRY lets the event loop run until the dialog is gone from the form's children.
    QTRY_VERIFY(!d.form().findChild<OptimiserDialog *>());

    // Applying switches the form to manual configuration: the selection grid becomes editable and
    // the level group is disabled.
    QVERIFY(d.radio(QStringLiteral("cxRadioGroup_AUTO"), QStringLiteral("手动配置"))->isChecked());
    QVERIFY(d.selectionView()->isEnabled());
    QVERIFY(!d.levelGroup()->isEnabled());
    // Index 1 (柱) is 100 %, index 3 (水平板类构件) is 25 %, and the other two 100 % entries are the free
    // rows; a row is ticked exactly when its ratio isn't 0 %.
    const QStringList ratios{"0%", "100%", "0%", "25%",  "0%", "0%",
                             "0%", "100%", "0%", "100%", "0%"};
    for (int r = 0; r < 11; ++r) {
        QCOMPARE(d.selectionText(r, 3), ratios[r]);
        QCOMPARE(d.selectionCheck(r), ratios[r] == "0%" ? Qt::Unchecked : Qt::Checked);
    }
    QCOMPARE(d.resultText(3, 6), QStringLiteral("50.00%"));
    // Direct cost is ¥2.69739 + ¥38.9869918 = ¥41.68, and ¥111.68 − ¥41.68 = ¥70 makes up the rest
    // of the total.
    QCOMPARE(d.resultText(0, 9), QStringLiteral("¥41.68"));
    QCOMPARE(d.resultText(3, 9), QStringLiteral("¥111.68"));
    QCOMPARE(d.form().findChild<QLabel *>(QStringLiteral("targetCheck"))->text(),
             QStringLiteral("目标 50.00%：满足，余量 0.00%"));
}

// Another row of the list, picked by a click, is what the window then shows.
void OptimiserDialogTest::applyWritesTheChosenScheme()
{
    FormDriver d;
    DialogDriver o(d);
    // Row 2 must exist for the click below.
    QVERIFY(o.schemesView()->model()->rowCount() >= 3);
    o.clickScheme(2);
    const QString rate = o.scheme(2, SchemesModel::Rate);
    const QString direct = o.scheme(2, SchemesModel::DirectCost);
    const QString total = o.scheme(2, SchemesModel::TotalCost);
    // Row 2 has to differ from row 0 in rate or total; otherwise the checks after Apply could not
    // tell which row was written.
    QVERIFY(rate != o.scheme(0, SchemesModel::Rate) ||
            total != o.scheme(0, SchemesModel::TotalCost));
    QTest::mouseClick(o.applyButton(), Qt::LeftButton);
    QTRY_VERIFY(!d.form().findChild<OptimiserDialog *>());
    // The form's result cells show the same strings as the chosen scheme's cells.
    QCOMPARE(d.resultText(3, 6), rate);
    QCOMPARE(d.resultText(0, 9), direct);
    QCOMPARE(d.resultText(3, 9), total);
}

void OptimiserDialogTest::closeChangesNothing()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    // The window's action opens the same dialog as the button.
    auto *action = d.form().findChild<QAction *>(QStringLiteral("optimiseAction"));
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("达标方案…"));
    action->trigger();
    OptimiserDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = d.form().findChild<OptimiserDialog *>()));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("closeButton")),
                      Qt::LeftButton);
    QTRY_VERIFY(!d.form().findChild<OptimiserDialog *>());
    // After Close, the level group is still enabled and the rate and row 3's 85 % are unchanged.
    QVERIFY(d.levelGroup()->isEnabled());
    QCOMPARE(d.resultText(3, 6), QStringLiteral("45.05%"));
    QCOMPARE(d.selectionText(3, 3), QStringLiteral("85%"));
}

// 柱's part total is 0.11 % of 水平板类构件's, yet its full ratio counts: the
// cheapest scheme leans on it. Without it: 剪力墙 62 %, 水平梁类构件 2 % and
// 水平板类构件 100 %, ¥434.51 direct, ¥504.51 in all (worked by hand).
void OptimiserDialogTest::excludingTheThinRow()
{
    FormDriver d;
    DialogDriver o(d);
    auto *note = o.child<QLabel>("thinRowNote");
    // The note is visible from the start because 柱's part total is so small next to the others.
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains(QStringLiteral("柱(m³或m)的对应部分总量 0.001")));
    const int rows = o.schemesView()->model()->rowCount();
    // The last scheme is the alternative without 柱; ¥504.51 − ¥434.51 is the same ¥70 as in the
    // cheapest scheme.
    QCOMPARE(o.scheme(rows - 1, SchemesModel::Title), QStringLiteral("不用柱(m³或m)"));
    QCOMPARE(o.scheme(rows - 1, SchemesModel::TotalCost), QStringLiteral("¥504.51"));

    // Excluding 柱 ticks 排除 in limits row 1 and recomputes, so that alternative becomes the
    // cheapest, row 0.
    QTest::mouseClick(o.child<QPushButton>("excludeThinRow"), Qt::LeftButton);
    QCOMPARE(o.limit(1, RowLimitsModel::Excluded), Qt::Checked);
    QCOMPARE(o.scheme(0, SchemesModel::TotalCost), QStringLiteral("¥504.51"));
    QVERIFY(!o.scheme(0, SchemesModel::Used).contains(QStringLiteral("柱(m³或m)")));
    QTRY_VERIFY(!note->isVisible());
    // The button is not merely hidden: findChild must stop finding it at all.
    QTRY_VERIFY(!o.child<QPushButton>("excludeThinRow"));
}

void OptimiserDialogTest::lockedAndCappedRows()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    DialogDriver o(d);
    // 水平板类构件 locked at its 85 % of the level.
    o.clickLimit(3, RowLimitsModel::Locked);
    QCOMPARE(o.limit(3, RowLimitsModel::Locked), Qt::Checked);
    // Ticking 排除 unticks 锁定.
    o.clickLimit(3, RowLimitsModel::Excluded);
    QCOMPARE(o.limit(3, RowLimitsModel::Locked), Qt::Unchecked);
    o.clickLimit(3, RowLimitsModel::Locked);
    QCOMPARE(o.limit(3, RowLimitsModel::Excluded), Qt::Unchecked);

    // 柱 capped at 50 % through its cell editor.
    QTableView *view = o.limitsView();
    const QModelIndex cap = view->model()->index(1, RowLimitsModel::Cap);
    // Clicking selects the cell and F2 opens its editor, which indexWidget then returns.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cap).center());
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QSpinBox *>(view->indexWidget(cap));
    QVERIFY(editor);
    DialogDriver::typeInto(editor, QStringLiteral("50"));
    // QTRY, because the new cap reaches the model only once the delegate commits the editor.
    QTRY_COMPARE(cap.data().toString(), QStringLiteral("50%"));

    // The dialog's result is read directly; every scheme must keep row 3 at exactly 85, keep 柱 at
    // or below its 50 % cap (an absent ratio counts as 0) and still reach 50.
    const tessora::OptimiserResult &result = o.dialog()->result();
    QVERIFY(result.reachable());
    for (const tessora::RatedScheme &scheme : result.schemes) {
        QCOMPARE(scheme.ratios[3], 85.0);
        QVERIFY(scheme.ratios[1].value_or(0) <= 50.0);
        QVERIFY(scheme.rate >= 50.0);
    }
    for (int row = 0; row < int(result.schemes.size()); ++row)
        QVERIFY(o.scheme(row, SchemesModel::Used).contains(QStringLiteral("水平板类构件(㎡) 85%")));
}

// Without 剪力墙 and 柱 the rate tops out at 132.5 − 30 − 30 = 72.5 %.
void OptimiserDialogTest::unreachableTarget()
{
    FormDriver d;
    DialogDriver o(d);
    // Rows 0 and 1 are excluded before the target is raised to 80, above the 72.5 % that is still
    // possible.
    o.clickLimit(0, RowLimitsModel::Excluded);
    o.clickLimit(1, RowLimitsModel::Excluded);
    DialogDriver::typeInto(o.child<QDoubleSpinBox>("targetSpin"), QStringLiteral("80"));
    // QTRY, because the summary only changes once the spin box has committed 80 and the dialog has
    // recomputed.
    QTRY_VERIFY(o.summary().contains(QStringLiteral("达不到")));
    QVERIFY(o.summary().contains(QStringLiteral("72.50%")));
    QCOMPARE(o.schemesView()->model()->rowCount(), 0);
    QVERIFY(!o.applyButton()->isEnabled());
}

void OptimiserDialogTest::chartDrawnOffscreen()
{
    FormDriver d;
    d.chooseLevel(QStringLiteral("45%"));
    DialogDriver o(d);
    const tessora::FrontierChartData &data = o.dialog()->chartData();
    // The chart data must have more than 10 frontier points and both a current and a chosen
    // scheme.
    QVERIFY(data.frontier.size() > 10);
    QVERIFY(data.current.has_value());
    QVERIFY(data.chosen.has_value());

    // The frontier as a staircase, six levels, the current and the chosen
    // scheme, the target line.
    auto *view = o.child<QChartView>("frontierChart");
    const QList<QAbstractSeries *> series = view->chart()->series();
    // 1 staircase + 6 levels + current + chosen + target line = 10 series.
    QCOMPARE(series.size(), 10);
    auto *frontier = qobject_cast<QLineSeries *>(series.front());
    QVERIFY(frontier);
    // The staircase gives each frontier point two vertices.
    QCOMPARE(frontier->count(), 2 * qsizetype(data.frontier.size()));
    auto *target = qobject_cast<QLineSeries *>(series.back());
    QVERIFY(target);
    // Both ends of the target line sit at x = 50, so it is vertical at the target rate on the x
    // axis.
    QCOMPARE(target->at(0).x(), 50.0);
    QCOMPARE(target->at(1).x(), 50.0);

    // Drawn to an image: a good part of it is ink, some in the frontier's
    // blue and some in the target's red.
    QString error;
    const QImage image = tessora::featureModules::frontierChartImage(data, QSize(640, 420), &error);
    // On failure the image is null and the error string filled in is printed.
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), QSize(640, 420));
    // A pixel counts as a colour when the summed RGB differences are under 60, which lets
    // antialiased edges count; alpha is ignored.
    const auto near = [](QRgb pixel, QRgb colour) {
        return std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                   std::abs(qBlue(pixel) - qBlue(colour)) <
               60;
    };
    int ink = 0;
    int blue = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Each comparison adds 1 when true, so any pixel that is not pure white counts as ink.
            ink += pixel != qRgb(255, 255, 255);
            blue += near(pixel, qRgb(0x1f, 0x5f, 0xa8));
            red += near(pixel, qRgb(0xc0, 0x26, 0x1d));
        }
    // Ink has to cover more than 1/50 of the image: 640 × 420 / 50 = 5376 pixels.
    QVERIFY2(ink > image.width() * image.height() / 50, qPrintable(QString::number(ink)));
    QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
    QVERIFY2(red > 40, qPrintable(QString::number(red)));
}

QTEST_MAIN(OptimiserDialogTest)
#include "optimiserdialog_test.moc"
